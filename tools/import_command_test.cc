// vesk-data import on files: the fixtures under tests/fixtures/import, one
// for each kind of file import meets, what it reports, and pack taking what
// it writes without a refusal or a warning.
#include "tools/import_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <sstream>

#include "tests/support/data_set.h"
#include "tools/collection/collection_text.h"
#include "tools/set/pack_loop.h"

namespace {

// VESK_SOURCE_DIR comes from the build, so the tests find the fixtures from whatever directory
// they run in. The trailing slash lets a file name be appended directly. The same string turns up
// in the expected reports, because import names files by the path it was given.
const std::string Fixtures = std::string(VESK_SOURCE_DIR) + "/tests/fixtures/import/";

// What one run of import gave: its return value, the collection text it wrote and the report, kept
// apart so that a test can compare the first two exactly and search the third.
struct Imported {
    int status;
    std::string out;
    std::string report;
};

// Runs import as the command line would, from argument parsing to the written text. EXPECT is used
// because a function that returns a value cannot hold an ASSERT; a refused argument therefore
// fails the test but still runs the import with whatever the request holds by then.
Imported Import(const std::vector<std::string>& arguments) {
    ImportRequest request;
    const std::string why = ParseImportArguments(arguments, request);
    EXPECT_EQ(why, "");
    std::ostringstream out, report;
    const int status = ImportFiles(request, out, report);
    return {status, out.str(), report.str()};
}

// The report's lines that start with `prefix`, whole.
std::vector<std::string> LinesStarting(const std::string& report, const std::string& prefix) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        // The prefix is cut off what is returned. With the prefix "classic.txt:", a line
        // "classic.txt:27: left out: ..." comes back as "27: left out: ...", so expectations need
        // not repeat the long path.
        if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
    }
    return lines;
}

// Plain substring search. A part that spans several lines, newlines included, therefore also
// checks that those lines follow one another in that order.
bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Pack takes every entry of `collection` without a refusal or a warning.
void ExpectPackTakesAll(const std::string& collection, const std::string& what) {
    // Packs in memory, with no set written to a drive root by the test, so the check is cheap
    // enough to follow each import.
    const PackedText packed = PackText(collection);
    EXPECT_TRUE(packed.packable) << what;
    EXPECT_EQ(packed.report, "") << what;
    // The count comes from a separate parse of the same text, so an entry that pack dropped
    // without a word would show here even though the report is empty.
    EXPECT_EQ(packed.summary.entries, static_cast<long>(ParseCollection(collection).size()))
        << what;
}

// Reads two files in one run, so that the totals over both can be checked as well as the counts of
// each.
TEST(ImportFiles, TheClassicFixtures) {
    const Imported imported =
        Import({"--language", "en", Fixtures + "classic.txt", Fixtures + "latin1.txt"});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, ReadHostFile(Fixtures + "classic.collection"));
    const std::string c = Fixtures + "classic.txt:";
    // Only what is left out has a line of its own.
    std::vector<std::string> left_out;
    // The prefix ends in a colon, which both kinds of line share: an entry's line goes on with its
    // line number, the file's summary with a blank. The blank is what tells them apart below.
    for (const std::string& line : LinesStarting(imported.report, c)) {
        if (line.starts_with(' ')) continue;  // the file's summary
        // Keeps what stands before the first ": ", which is the line number: "27: left out: ..."
        // gives "27".
        left_out.push_back(line.substr(0, line.find(": ")));
        EXPECT_TRUE(Holds(line, ": left out: ")) << line;
    }
    // Seven lines in the order of the file, to agree with the "7 left out" of the summary checked
    // next.
    EXPECT_EQ(left_out, (std::vector<std::string>{"27", "30", "43", "49", "58", "68", "74"}));
    // The numbers have to add up: 15 kept and 7 left out make 22, the 2 of the second file make
    // 24, and 15 + 2 kept make 17. The reasons below them, 1 + 1 + 1 + 1 + 2 + 1, give the 7
    // again. The text stops after "(2), " because the other letters on that line are not pinned.
    EXPECT_TRUE(Holds(imported.report,
                      Fixtures + "classic.txt: 22 entries read: 15 kept (4 changed), 7 left out\n" +
                          Fixtures +
                          "latin1.txt: 2 entries read: 2 kept (1 changed), 0 left out; "
                          "not UTF-8 (first on line 1): such lines read as "
                          "Windows-1252 (--encoding names the file's encoding)\n"
                          "2 files, 24 entries read: 17 kept (5 changed), 7 left out\n"
                          "  1 left out: control character\n"
                          "  1 left out: character with no ASCII form\n"
                          "  1 left out: no quotation\n"
                          "  1 left out: quotation over 255 characters\n"
                          "  2 left out: run of non-blanks the window cannot cut\n"
                          "  1 left out: author too long even cut\n"
                          "  2 changed: letters spelt in ASCII: \u00e9 as e (2), "))
        << imported.report;
    // These lines are checked apart from the block above, since the rest of the letters line
    // stands between the two.
    EXPECT_TRUE(Holds(imported.report,
                      "  1 changed: overstrikes read as the characters that stay\n"
                      "  2 changed: author cut where the name ends\n"))
        << imported.report;
    ExpectPackTakesAll(imported.out, "classic");
}

// With --verbose each changed entry gets a line of its own, where the default report gives totals
// by kind. The entries listed are four, as many as the summary of this fixture counts as changed
// in the test above.
TEST(ImportFiles, VerboseListsEveryChange) {
    const Imported imported = Import({"--verbose", Fixtures + "classic.txt"});
    const std::vector<std::string> changed =
        LinesStarting(imported.report, Fixtures + "classic.txt:");
    std::vector<std::string> changes;
    for (const std::string& line : changed) {
        // The same prefix also starts the summary and the left-out lines, so the changes have to
        // be picked out by their wording.
        if (Holds(line, ": changed: ")) changes.push_back(line);
    }
    // An author has two limits, 39 bytes once coded and 40 characters. Both authors cut here break
    // both: the first needs 43 bytes and has 60 characters. The message gives both measures, so
    // the numbers change if the coding of texts does.
    EXPECT_EQ(changes,
              (std::vector<std::string>{
                  "24: changed: made ASCII: \u00e9 as e, \u00e0 as a, \u00ef as i, \u00eb as e",
                  "52: changed: author cut to \"Mark Twain\" where the name ends (\"Mark Twain, "
                  "\"Pudd'nhead Wilson's Calendar for the year 1894\"\" needs 43 bytes coded and "
                  "has 60 characters; at most 39 bytes coded and 40 characters fit)",
                  "55: changed: author cut to \"Milton Berle\" where the name ends (\"Milton "
                  "Berle, television host and comedian, in an interview with a magazine\" needs "
                  "44 bytes coded and has 75 characters; at most 39 bytes coded and 40 "
                  "characters fit)",
                  "71: changed: overstrikes read as the characters that stay on line 71",
              }))
        << imported.report;
}

// One fixture for each kind of file: what import writes of it, and a line of
// what it reports.
TEST(ImportFiles, EachKindOfFile) {
    // Two fixtures appear twice with different options, to show what the option decides. The
    // German one spells its umlauts "ue" under de and "u" under en. The Latin-2 one keeps both
    // entries when its encoding is named, but loses one when its bytes are read as Windows-1252.
    // `out` is the whole output, while `says` need only occur in the report.
    const struct {
        std::vector<std::string> options;
        const char* file;
        std::string out;
        std::string says;  // a part of the report
    } cases[] = {
        {{"--language", "de"},
         "german.txt",
         "Wer kuerzer gemaeht hat, maeht frueher.\n-- Ein Sprichwort\n%\n"
         "Ich bin die Koenigin von Rumaenien.\n-- Dorothy Parker\n%\n"
         "UEBERALL GRUESSE AUS OESTERREICH.\n-- Eine Postkarte\n%\n"
         "Lernen, lernen und nochmals lernen.\n-- Wladimir Iljitsch Lenin\n%\n"
         "Die Grenzen meiner Sprache bedeuten die Grenzen meiner Welt.\n-- Ludwig Wittgenstein\n%\n"
         "Uebung macht den Meister.\n-- Ueberliefert\n",
         "  spelling: German (de, from --language)\n"},
        {{"--language", "en"},
         "german.txt",
         "Wer kurzer gemaht hat, maht fruher.\n-- Ein Sprichwort\n%\n"
         "Ich bin die Konigin von Rumanien.\n-- Dorothy Parker\n%\n"
         "UBERALL GRUSSE AUS OSTERREICH.\n-- Eine Postkarte\n%\n"
         "Lernen, lernen und nochmals lernen.\n-- Wladimir Iljitsch Lenin\n%\n"
         "Die Grenzen meiner Sprache bedeuten die Grenzen meiner Welt.\n-- Ludwig Wittgenstein\n%\n"
         "Ubung macht den Meister.\n-- Uberliefert\n",
         "german.txt: 6 entries read: 6 kept (6 changed), 0 left out\n"},
        {{"--encoding", "ISO-8859-2"},
         "latin2.txt",
         "Zazolc gesla jazn.\n-- Lukasz, przyklad z klawiatury\n%\nDzien dobry.\n-- Powitanie\n",
         "latin2.txt: 2 entries read: 2 kept (2 changed), 0 left out\n"},
        {{},
         "latin2.txt",
         "Dzien dobry.\n-- Powitanie\n",
         "latin2.txt: 2 entries read: 1 kept (1 changed), 1 left out; not UTF-8 (first on line "
         "1): such lines read as Windows-1252 (--encoding names the file's encoding)\n"},
        {{"--language", "de"},
         "utf16.txt",
         "One line in UTF-16, read with its byte-order mark.\n-- Two bytes a character\n%\n"
         "Gruesse aus der Ferne.\n-- Eine Karte\n",
         "utf16.txt: 2 entries read: 2 kept (1 changed), 0 left out; UTF-16LE by its "
         "byte-order mark\n"},
        {{},
         "cr-only.txt",
         "Lines that end in a CR alone come from old Macintosh files.\n-- An old Mac\n%\n"
         "They are lines all the same.\n-- A reader\n",
         "cr-only.txt: 2 entries read: 2 kept (0 changed), 0 left out\n"},
        {{},
         "dashes.txt",
         "--- REALITY.SYS corrupted. Reboot UNIVERSE [Y/n]? ----\n-- \n%\n"
         "-- I have seen the FUN --\n-- \n%\n"
         "\"It's like deja vu all over again.\"\n-- Yogi Berra\n%\n"
         "Never trust a computer you can't throw out a window.\n-- Steve Wozniak\n%\n"
         "This line -- with dashes inside -- is all quotation.\n-- \n",
         "dashes.txt: 5 entries read: 5 kept (0 changed), 0 left out\n"},
        {{},
         "overstrike.txt",
         "This is underlined and this is bold.\n-- A line printer\n%\n"
         "NAME ls - list directory contents\n-- A manual page\n",
         "  2 changed: overstrikes read as the characters that stay\n"},
        {{},
         "picture.txt",
         "Roses are red, violets are blue; this poem is indented and kept, words and all.\n"
         "-- A poem\n%\nQ: What is a picture? A: Not this.\n-- Questions and answers\n%\n"
         "=^..^=   <- a cat on one line\n-- \n",
         "picture.txt:6: left out: a picture: its lines are aligned in columns (lines 6 to 8, at "
         "column 17); joined into one line they would mean nothing\n"},
        {{},
         "duplicates.txt",
         "Brevity is the soul of wit.\n-- William Shakespeare\n%\n"
         "A line said once.\n-- Someone\n%\nA line said once.\n-- Someone else\n",
         "duplicates.txt:7: left out: a duplicate of " + Fixtures + "duplicates.txt:1\n"},
    };
    for (const auto& c : cases) {
        // A copy, because the table is const; the file goes after its options, as a user would
        // type it.
        std::vector<std::string> arguments = c.options;
        arguments.push_back(Fixtures + c.file);
        const Imported imported = Import(arguments);
        // Entries left out, such as pictures and duplicates, do not make the run a failure: the
        // status stays 0.
        EXPECT_EQ(imported.status, 0) << c.file;
        EXPECT_EQ(imported.out, c.out) << c.file << '\n' << imported.report;
        EXPECT_TRUE(Holds(imported.report, c.says)) << c.file << '\n' << imported.report;
        // Import and pack must agree on what can be stored. If one changes its limits without the
        // other, this fails even where the text itself is as expected.
        ExpectPackTakesAll(imported.out, c.file);
    }
}

// A folder: the text files under it in the order of their names, its
// sub-folders too; a binary file and a link to a file read already are
// skipped with a note each, a hidden file without one.
TEST(ImportFiles, AFolder) {
    const std::string folder = Fixtures + "folder";
    const Imported imported = Import({folder});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out,
              "The first file of the folder.\n-- A\n%\nIts second entry.\n-- A\n%\n"
              "A file in a folder inside the folder.\n-- E\n");
    // The prefix ends in a slash, so this takes the lines of files under the folder and leaves out
    // the totals. Names keep their sub-folder, as "d-sub/e-inner.txt" does, and stand in sorted
    // order.
    EXPECT_EQ(LinesStarting(imported.report, folder + "/"),
              (std::vector<std::string>{
                  "a-first.txt: 2 entries read: 2 kept (0 changed), 0 left out",
                  "b-index.dat: skipped: not text (a NUL among its first 65536 bytes)",
                  "c-link.txt: skipped: the same file as " + folder + "/a-first.txt, read already",
                  "d-sub/e-inner.txt: 1 entry read: 1 kept (0 changed), 0 left out",
              }));
    // The two skipped files are the binary one and the link. The hidden one is missing from the
    // count too, not just from the notes.
    EXPECT_TRUE(Holds(imported.report,
                      "2 files, 3 entries read: 3 kept (0 changed), 0 left out; "
                      "2 files skipped\n"))
        << imported.report;
    EXPECT_FALSE(Holds(imported.report, "hidden")) << imported.report;
}

// Each file once, however often it is named; each entry once, in whichever
// files it stands.
TEST(ImportFiles, NoEntryTwice) {
    const std::string a = Fixtures + "folder/a-first.txt";
    // The order matters. The file is named before its folder, so the folder's copy is the one
    // skipped; duplicates.txt comes before classic.txt, so the entry they share is kept from the
    // former and left out of the latter.
    const Imported imported =
        Import({a, Fixtures + "folder", a, Fixtures + "duplicates.txt", Fixtures + "classic.txt"});
    EXPECT_EQ(imported.status, 0);
    // Once in the folder, once named again; the link is met in the folder.
    EXPECT_EQ(LinesStarting(imported.report, Fixtures + "folder/a-first.txt: skipped: "),
              (std::vector<std::string>(2, "the same file as " + a + ", read already")));
    EXPECT_TRUE(Holds(imported.report, Fixtures + "folder/c-link.txt: skipped: the same file as " +
                                           a + ", read already\n"))
        << imported.report;
    EXPECT_TRUE(Holds(imported.report, Fixtures + "classic.txt:5: left out: a duplicate of " +
                                           Fixtures + "duplicates.txt:1\n"))
        << imported.report;
    const std::vector<CollectionEntry> entries = ParseCollection(imported.out);
    // Compares each entry with all those before it. Quotation and author must both match to count
    // as the same entry: duplicates.txt keeps one quotation twice because its authors differ.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(entries[i].quotation.text == entries[j].quotation.text &&
                         entries[i].author.text == entries[j].author.text)
                << entries[i].quotation.text;
        }
    }
}

TEST(ImportFiles, AFileThatCannotBeReadDoesNotStopTheOthers) {
    DriveRoot drive;
    const std::string one = drive.Path() + "/one.txt";
    // The tab before the dashes is a common way to indent an attribution; the output below has it
    // stripped.
    WriteHostFile(one, "One.\n\t-- First\n");
    const std::string missing = drive.Path() + "/missing.txt";
    const Imported imported = Import({missing, one});
    // One unreadable file is enough for status 1, yet the entries of the others are still written.
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.out, "One.\n-- First\n");
    EXPECT_TRUE(Holds(imported.report, missing + ": cannot be read: No such file or directory\n"))
        << imported.report;
    // The missing file is not among the "1 file" that was read; it has a count of its own at the
    // end of the totals.
    EXPECT_TRUE(Holds(imported.report,
                      "1 file, 1 entry read: 1 kept (0 changed), 0 left out; "
                      "1 file cannot be read\n"))
        << imported.report;
}

// A name that holds a control character or one that reorders a line reaches
// the report as escapes.
TEST(ImportFiles, NamesAreShownSafely) {
    DriveRoot drive;
    const std::string folder = drive.Path() + "/in";
    // ASSERT, since without the folder nothing after this line can work.
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The name holds an escape character and U+202E, which is the three bytes E2 80 AE in UTF-8.
    // The content is an attribution without a quotation, so that import has something to report
    // and must print the name.
    WriteHostFile(folder + "/red\x1b[31m\u202e.txt", "\t\t-- Only an attribution\n");
    const Imported imported = Import({folder});
    EXPECT_TRUE(Holds(imported.report,
                      folder + "/red\\x1B[31m\\xE2\\x80\\xAE.txt:1: left out: no quotation, "
                               "nothing but an attribution\n"))
        << imported.report;
    // The escapes being present is not enough: the raw characters must not appear anywhere else in
    // the report either, such as in a summary line.
    EXPECT_FALSE(Holds(imported.report, "\x1b")) << imported.report;
    EXPECT_FALSE(Holds(imported.report, "\u202e")) << imported.report;
}

TEST(ImportFiles, NothingToImport) {
    DriveRoot drive;
    const std::string empty = drive.Path() + "/empty.txt";
    WriteHostFile(empty, "");
    const Imported imported = Import({empty});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "");
    // Compared whole. An empty file is read without error, gives its own zero counts and still
    // counts as one file in the totals, so the status is 0.
    EXPECT_EQ(imported.report, empty +
                                   ": 0 entries read: 0 kept (0 changed), 0 left out\n"
                                   "1 file, 0 entries read: 0 kept (0 changed), 0 left out\n");
}

TEST(ImportFiles, BadUsage) {
    // `why` is the start of the message, not all of it, so a message may go on with advice without
    // breaking the test.
    const struct {
        std::vector<std::string> arguments;
        const char* why;
    } cases[] = {
        {{}, "no FILE given"},
        {{"--fit", "x"}, "unknown option --fit"},
        {{"--language", "deu", "x"}, "--language takes a language's two-letter code"},
        {{"--language"}, "--language needs its LL (--language LL)"},
        {{"--encoding", "NO-SUCH-ENCODING", "x"}, "unknown encoding NO-SUCH-ENCODING"},
        {{"--encoding=", "x"}, "unknown encoding"},
    };
    for (const auto& c : cases) {
        // A new request for each case, so nothing set by one refused command line can reach the
        // next.
        ImportRequest request;
        EXPECT_TRUE(ParseImportArguments(c.arguments, request).starts_with(c.why)) << c.why;
    }
    ImportRequest request;
    // Covers the "--name=value" form. After "--" nothing is an option, so "--verbose" is taken as
    // a file name and the flag stays false. The language code is put in lower case, while the
    // encoding name is kept as typed.
    EXPECT_EQ(
        ParseImportArguments({"--encoding=latin2", "--language=DE", "--", "--verbose"}, request),
        "");
    EXPECT_EQ(request.encoding, "latin2");
    EXPECT_EQ(request.language.code, "de");
    EXPECT_EQ(request.files, std::vector<std::string>{"--verbose"});
    EXPECT_FALSE(request.verbose);
}

}  // namespace
