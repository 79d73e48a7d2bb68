// vesk-data import as a user runs it: the fixtures under tests/fixtures/import
// made into a collection that pack takes whole and vesk300 shows, standard
// input, exit statuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tools/collection/collection_text.h"

namespace {

// Runs the built vesk-data as a child process and checks its exit status, standard output and
// standard error against fixed texts and fixture files. VeskData and ShellRun both go through Run,
// which sends standard error to errors.txt in the test's own DriveRoot and reads it back once the
// program has ended. The runs of a test share that file and each overwrites it, so its text is
// copied into the ToolRun. Tests that pack keep their set in the sub-folder "set" of the same
// DriveRoot.
const std::string Fixtures = std::string(VESK_SOURCE_DIR) + "/tests/fixtures/import/";

struct ToolRun {
    ProcessResult result;
    std::string errors;  // what it wrote to standard error
};

// `program` with `arguments`, its standard error kept in a file under `drive`
// and its standard input read from `input` (when not empty).
ToolRun Run(const DriveRoot& drive, const std::string& program, std::vector<std::string> arguments,
            std::vector<std::string> environment = {}, const std::string& input = "") {
    const std::string errors = drive.Path() + "/errors.txt";
    ProcessOptions options{.arguments = std::move(arguments),
                           .environment = std::move(environment)};
    // Done in the child, so the redirections leave the test's own descriptors as they are. Both
    // strings are captured by reference, which holds because RunProcess is called before Run
    // returns.
    options.in_child = [&errors, &input] {
        // O_TRUNC matters as several runs share one DriveRoot: without it a short report would be
        // followed by the tail of a longer earlier one.
        const int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        if (!input.empty()) dup2(open(input.c_str(), O_RDONLY), STDIN_FILENO);
    };
    // The report is read in a second step because the file is complete only once the program has
    // ended.
    ToolRun run{RunProcess(program, options), ""};
    run.errors = ReadHostFile(errors);
    return run;
}

ToolRun VeskData(const DriveRoot& drive, std::vector<std::string> arguments,
                 std::vector<std::string> environment = {}, const std::string& input = "") {
    return Run(drive, VESK_DATA_PATH, std::move(arguments), std::move(environment), input);
}

// `command` run by sh, its standard error kept as VeskData keeps it.
ToolRun ShellRun(const DriveRoot& drive, const std::string& command) {
    // The programs of a pipe inherit the shell's redirected standard error, and the exit status is
    // that of the pipe's last program.
    return Run(drive, "/bin/sh", {"-c", command});
}

TEST(VeskDataImport, FixturesImportedPackedAndShown) {
    DriveRoot drive;
    drive.RemoveVesk();
    // The one text that two outputs must equal: what import writes here, and what list gives back
    // once that has been packed.
    const std::string expected = ReadHostFile(Fixtures + "classic.collection");
    // The user's locale changes nothing.
    for (const char* locale : {"LC_ALL=C", "LC_ALL=C.UTF-8", "LC_ALL=POSIX"}) {
        const ToolRun imported = VeskData(
            drive, {"import", Fixtures + "classic.txt", Fixtures + "latin1.txt"}, {locale});
        EXPECT_EQ(imported.result.exit_status, 0) << locale;
        EXPECT_EQ(imported.result.output, expected) << locale;
        EXPECT_NE(imported.errors.find(
                      "classic.txt:27: left out: U+042D (\u042d) on line 27 has no ASCII form"),
                  std::string::npos)
            << imported.errors;
        // Entries left out do not make the run fail: the status above is 0 although 7 of the 24
        // are dropped. The 17 kept are the number pack must report below.
        EXPECT_NE(imported.errors.find("2 files, 24 entries read: 17 kept (5 changed), 7 left out"),
                  std::string::npos)
            << imported.errors;
    }
    // As the manual shows it: import into pack, through a pipe.
    const std::string root = drive.Path() + "/set";
    const std::string tool = VESK_DATA_PATH;
    // Import's own reports go to /dev/null, so packed.errors holds what pack says; otherwise
    // import's "left out" lines would fail the searches below. The status is pack's alone: an
    // import that went wrong would show in the count of 17.
    const ToolRun packed =
        ShellRun(drive, "'" + tool + "' import '" + Fixtures + "classic.txt' '" + Fixtures +
                            "latin1.txt' 2>/dev/null | '" + tool + "' pack --fit - '" + root + "'");
    ASSERT_EQ(packed.result.exit_status, 0) << packed.errors;
    EXPECT_NE(packed.result.output.find("packed 17 entries"), std::string::npos);
    EXPECT_EQ(packed.errors.find("warning"), std::string::npos) << packed.errors;
    EXPECT_EQ(packed.errors.find("left out"), std::string::npos) << packed.errors;
    // The set holds every entry as import wrote it, and passes check.
    const ToolRun listed = VeskData(drive, {"list", root});
    EXPECT_EQ(listed.result.exit_status, 0) << listed.errors;
    EXPECT_EQ(listed.result.output, expected);
    EXPECT_EQ(VeskData(drive, {"check", root}).result.exit_status, 0);
    const ProcessResult shown = RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" + root}});
    EXPECT_EQ(shown.exit_status, 0);
    EXPECT_EQ(shown.output.find("Runtime error"), std::string::npos) << shown.output;
}

// The documented pipe with --sample: entries of every file fill the set,
// each file with about its share of the entries read, and the seed said
// chooses the same again.
TEST(VeskDataImport, PipedIntoPackSampleEveryFileHasItsShare) {
    DriveRoot drive;
    // The sizes differ so that neither an equal split nor the first entries of the pipe would
    // pass: of 10500 entries A has 0.286, B 0.143 and C 0.571.
    const std::vector<std::pair<std::string, int>> files = {{"A", 3000}, {"B", 1500}, {"C", 6000}};
    std::string names;
    for (const auto& [name, count] : files) {
        std::string classic;
        for (int i = 0; i < count; ++i) {
            // The number makes each quotation of a file distinct; the author carries the file's
            // name, by which the entries are counted after packing.
            classic += "Quotation " + std::to_string(i) + " of file " + name +
                       ", with words enough to take room.\n\t\t-- Writer " + name + "\n%\n";
        }
        const std::string path = drive.Path() + "/" + name + ".txt";
        WriteHostFile(path, classic);
        names += " '" + path + "'";
    }
    const std::string tool = VESK_DATA_PATH;
    const std::string root = drive.Path() + "/set";
    // Packs the same files into the same folder at each call, so a second call replaces the first
    // set. With empty options pack picks the seed itself and reports it.
    const auto pack = [&](const std::string& options) {
        return ShellRun(drive, "'" + tool + "' import" + names + " 2>/dev/null | '" + tool +
                                   "' pack --fit --sample " + options + " - '" + root + "'");
    };
    const ToolRun packed = pack("");
    ASSERT_EQ(packed.result.exit_status, 0) << packed.errors;
    const std::string says = " of 10500 entries at random to fill the set, with seed ";
    const std::size_t said = packed.errors.find(says);
    ASSERT_NE(said, std::string::npos) << packed.errors;
    // The seed is the text from the end of the phrase to the next blank: "with seed 42 ..." would
    // give "42".
    const std::size_t from = said + says.size();
    const std::string seed = packed.errors.substr(from, packed.errors.find(' ', from) - from);
    // Kept before the second pack, which overwrites the set it is compared with.
    const std::string listing = VeskData(drive, {"list", root}).result.output;
    const std::vector<CollectionEntry> entries = ParseCollection(listing);
    // More than 2000 entries keep the chance spread of a share small, about 0.011 at one standard
    // deviation for independent draws. Fewer than 10500 shows that a choice was made; with all of
    // them kept the shares would be exact and prove nothing.
    ASSERT_GT(entries.size(), 2000u);
    ASSERT_LT(entries.size(), 10500u);
    for (const auto& [name, count] : files) {
        const auto of_file = std::count_if(
            entries.begin(), entries.end(),
            [&](const CollectionEntry& entry) { return entry.author.text == "Writer " + name; });
        // For C the share must lie between 0.541 and 0.601, as 6000 / 10500.0 is 0.571. The
        // decimal point in the divisor keeps this from being an integer division, which would give
        // 0.
        EXPECT_NEAR(static_cast<double>(of_file) / static_cast<double>(entries.size()),
                    count / 10500.0, 0.03)
            << name << ": " << of_file << " of " << entries.size();
    }
    EXPECT_EQ(VeskData(drive, {"check", root}).result.exit_status, 0);
    ASSERT_EQ(pack("--seed " + seed).result.exit_status, 0);
    // Compared inside EXPECT_TRUE so that a failure prints the seed, not two listings of thousands
    // of lines.
    EXPECT_TRUE(VeskData(drive, {"list", root}).result.output == listing) << seed;
}

TEST(VeskDataImport, StandardInput) {
    DriveRoot drive;
    const ToolRun imported = VeskData(drive, {"import", "-"}, {}, Fixtures + "latin1.txt");
    EXPECT_EQ(imported.result.exit_status, 0) << imported.errors;
    EXPECT_EQ(imported.result.output,
              "Cafe creme, s'il vous plait.\n-- Francois\n%\n"
              "\"Windows quotes\" and a dash--are read as code page 1252.\n-- Code page 1252\n");
    EXPECT_NE(imported.errors.find("-: 2 entries read: 2 kept (1 changed), 0 left out; not UTF-8"),
              std::string::npos)
        << imported.errors;
    // With --verbose a change is also reported by its place: "-" stands for standard input and 1
    // for the line.
    const ToolRun verbose =
        VeskData(drive, {"import", "--verbose", "-"}, {}, Fixtures + "latin1.txt");
    EXPECT_NE(verbose.errors.find("-:1: changed: made ASCII: "), std::string::npos)
        << verbose.errors;
}

// Without --language, the locale's language; LC_ALL before LC_CTYPE before
// LANG, as the C library reads them.
TEST(VeskDataImport, TheLocalesLanguage) {
    DriveRoot drive;
    const std::string german = Fixtures + "german.txt";
    // "kuerzer" shows that German spelling was used, "kurzer" that it was not. An empty setting
    // counts as not set, so in the first case LANG decides; in the third LC_ALL=C hides a German
    // LANG. The last two set --language against the locale, once each way, and the option wins.
    const struct {
        std::vector<std::string> environment;
        std::vector<std::string> options;
        const char* first;  // the first line written
    } cases[] = {
        {{"LC_ALL=", "LC_CTYPE=", "LANG=de_DE.UTF-8"},
         {},
         "Wer kuerzer gemaeht hat, maeht frueher.\n"},
        {{"LC_ALL=", "LC_CTYPE=de_CH.UTF-8", "LANG=en_GB.UTF-8"},
         {},
         "Wer kuerzer gemaeht hat, maeht frueher.\n"},
        {{"LC_ALL=C", "LANG=de_DE.UTF-8"}, {}, "Wer kurzer gemaht hat, maht fruher.\n"},
        {{"LC_ALL=C"}, {"--language", "de"}, "Wer kuerzer gemaeht hat, maeht frueher.\n"},
        {{"LANG=de_DE.UTF-8", "LC_ALL="},
         {"--language=en"},
         "Wer kurzer gemaht hat, maht fruher.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"import"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(german);
        const ToolRun imported = VeskData(drive, arguments, c.environment);
        EXPECT_EQ(imported.result.exit_status, 0) << imported.errors;
        // Only the first line is compared, so the fixture can grow below it.
        EXPECT_TRUE(imported.result.output.starts_with(c.first)) << c.environment.back() << '\n'
                                                                 << imported.result.output;
    }
}

// What Debian's packages of classic files hold, in small: a folder of text
// files, their index files beside them, links to them, sub-folders.
TEST(VeskDataImport, AFolder) {
    DriveRoot drive;
    // The exact output shows that the link's entries are not written twice and that the sub-folder
    // is read. Skipped files leave the status at 0.
    const ToolRun imported = VeskData(drive, {"import", Fixtures + "folder"});
    EXPECT_EQ(imported.result.exit_status, 0) << imported.errors;
    EXPECT_EQ(imported.result.output,
              "The first file of the folder.\n-- A\n%\nIts second entry.\n-- A\n%\n"
              "A file in a folder inside the folder.\n-- E\n");
    EXPECT_NE(imported.errors.find("b-index.dat: skipped: not text"), std::string::npos)
        << imported.errors;
    EXPECT_NE(imported.errors.find("c-link.txt: skipped: the same file as "), std::string::npos)
        << imported.errors;
}

TEST(VeskDataImport, ExitStatuses) {
    DriveRoot drive;
    const std::string missing = drive.Path() + "/missing.txt";
    // The missing file comes first, so the output also shows that import goes on to the next one
    // after a failure.
    const ToolRun unread = VeskData(drive, {"import", missing, Fixtures + "latin1.txt"});
    EXPECT_EQ(unread.result.exit_status, 1);
    EXPECT_NE(unread.result.output.find("Cafe creme"), std::string::npos);
    EXPECT_NE(unread.errors.find(missing + ": cannot be read: No such file or directory"),
              std::string::npos)
        << unread.errors;
    // The type is written out because nested braces give a range-for nothing to deduce it from.
    // Three cases name a file that does not exist, yet expect 2 and not the 1 of an unreadable
    // file: bad usage is found first.
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"import"},
                                               {"import", "--fit", missing},
                                               {"import", "--encoding", "NO-SUCH", missing},
                                               {"import", "--language", "german", missing}}) {
        const ToolRun bad = VeskData(drive, arguments);
        EXPECT_EQ(bad.result.exit_status, 2) << arguments.back();
        EXPECT_EQ(bad.result.output, "");
        // The leading line break shows that the hint is a line of its own, after the reason.
        EXPECT_NE(bad.errors.find("\nTry 'vesk-data import --help' for more information.\n"),
                  std::string::npos)
            << bad.errors;
    }
}

}  // namespace
