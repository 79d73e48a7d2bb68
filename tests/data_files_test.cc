// The built program against data files on disk: every way a data set can
// fail, the code and the location each one reports, and that the files are
// never changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tests/support/root_only.h"
#include "tests/support/user_run.h"

namespace {

// What a run left behind, as Parse reads it. Parse fills status and signal by position, so they
// must stay the first two members, in this order. An empty message and location mean that the
// output did not end in a well-formed message.
struct Outcome {
    int status = -1;
    int signal = 0;
    std::string message;   // "Runtime error NNN at XXXX:YYYY.\r\n", or ""
    std::string location;  // "XXXX:YYYY"
    int screen_lines = 0;  // lines before the message
};

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// True when `text` is exactly "Runtime error NNN at XXXX:YYYY.\r\n".
bool IsRuntimeErrorMessage(const std::string& text) {
    // In this pattern d is a decimal digit and h an upper-case hex digit, which works because the
    // message's fixed words contain neither letter. The code starts at offset 14 and the
    // nine-character location at offset 21; Parse cuts them out there.
    const std::string form = "Runtime error ddd at hhhh:hhhh.\r\n";
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < form.size(); ++i) {
        const bool ok = form[i] == 'd'   ? (text[i] >= '0' && text[i] <= '9')
                        : form[i] == 'h' ? IsUpperHex(text[i])
                                         : text[i] == form[i];
        if (!ok) return false;
    }
    return true;
}

Outcome Parse(const ProcessResult& run) {
    Outcome outcome{run.exit_status, run.signal};
    std::string screen = run.output;
    // The last occurrence counts only if it runs to the very end of the output. Otherwise message
    // and location stay empty, and the text is counted with the screen's lines.
    const std::size_t at = run.output.rfind("Runtime error ");
    if (at != std::string::npos && IsRuntimeErrorMessage(run.output.substr(at))) {
        outcome.message = run.output.substr(at);
        outcome.location = outcome.message.substr(21, 9);
        screen = run.output.substr(0, at);
        // The form check has already shown these three characters to be digits, so stoi cannot
        // throw; "002" gives 2.
        EXPECT_EQ(std::stoi(outcome.message.substr(14, 3)), run.exit_status)
            << "the status is the code";
    }
    for (char c : screen) outcome.screen_lines += c == '\n';
    return outcome;
}

// Runs vesk300 on `drive`; a run that blocks is ended after ten seconds.
Outcome RunOn(const DriveRoot& drive, std::function<void()> in_child = {}) {
    return Parse(
        RunProcess(Vesk300Path(), {.environment = {drive.Environment()}, .in_child = [in_child] {
                                       // A pending alarm survives exec, so it ends the program
                                       // itself, and the run then shows a signal, which
                                       // ExpectFailure refuses. Opening a FIFO, as two cases do,
                                       // can wait for a peer.
                                       alarm(10);
                                       if (in_child) in_child();
                                   }}));
}

// Built afresh at each call, so a test can damage its copy on disk and still ask here for the
// undamaged contents. In "\x95o" the escape ends at the o, which is no hex digit; a letter from a
// to f would be taken into it.
DataSet GoodSet() {
    DataSet set;
    set.Add("\x95\xB8\xCD\x81\x9D.", "Anon");
    set.Add("Two.", "\x95o");
    return set;
}

// The code is checked in two places: here as the exit status, and in Parse as the digits in the
// message.
void ExpectFailure(const Outcome& outcome, int code, const std::string& case_name) {
    EXPECT_EQ(outcome.signal, 0) << case_name;
    EXPECT_EQ(outcome.status, code) << case_name;
    EXPECT_FALSE(outcome.message.empty()) << case_name;
    EXPECT_EQ(outcome.screen_lines, 25) << case_name << ": the final screen comes first";
}

TEST(DataFiles, AGoodSetRunsToTheEnd) {
    DriveRoot drive(GoodSet());
    const Outcome outcome = RunOn(drive);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.screen_lines, 25);
}

// One row: a way to damage the good set, the code it gives, and the
// operation whose location it must report.
struct FailureCase {
    const char* name;
    std::function<void(DriveRoot&)> damage;
    int code;
    // A label for grouping, not compared with the output: cases with the same label must report
    // one location, and different labels different ones.
    const char* operation;
};

TEST(DataFiles, EachFailureHasItsCodeAndItsOperationsLocation) {
    using R = DataFileRole;
    // Where several files are damaged, the result shows the order of the opens: a missing
    // quotation file hides what is wrong with the author file, and a missing author file what is
    // wrong with the index. Quotation and author cases share the labels "first read" and "later
    // read", so both texts must fail at the same places.
    const FailureCase cases[] = {
        {"quotation file missing", [](DriveRoot& d) { d.Remove(R::Quotation); }, 2,
         "quotation open"},
        {"all three missing",
         [](DriveRoot& d) {
             d.Remove(R::Quotation);
             d.Remove(R::Author);
             d.Remove(R::Index);
         },
         2, "quotation open"},
        {"quotation missing, author read-only",
         [](DriveRoot& d) {
             d.Remove(R::Quotation);
             d.MarkReadOnly(R::Author);
         },
         2, "quotation open"},
        {"author missing, index read-only",
         [](DriveRoot& d) {
             d.Remove(R::Author);
             d.MarkReadOnly(R::Index);
         },
         2, "author open"},
        {"index missing", [](DriveRoot& d) { d.Remove(R::Index); }, 2, "index open"},
        {"directory missing", [](DriveRoot& d) { d.RemoveVesk(); }, 3, "quotation open"},
        {"quotation read-only", [](DriveRoot& d) { d.MarkReadOnly(R::Quotation); }, 5,
         "quotation open"},
        {"author is a directory", [](DriveRoot& d) { d.ReplaceWithDirectory(R::Author); }, 5,
         "author open"},
        {"index is a FIFO", [](DriveRoot& d) { d.ReplaceWithFifo(R::Index); }, 5, "index open"},
        {"quotation is a FIFO", [](DriveRoot& d) { d.ReplaceWithFifo(R::Quotation); }, 5,
         "quotation open"},
        {"index of 0 bytes", [](DriveRoot& d) { d.Write(R::Index, ""); }, 100, "index read"},
        {"index of 1 byte", [](DriveRoot& d) { d.Write(R::Index, std::string(1, '\0')); }, 100,
         "index read"},
        {"index of 2 bytes", [](DriveRoot& d) { d.Write(R::Index, std::string(2, '\0')); }, 100,
         "index read"},
        {"index of 3 bytes", [](DriveRoot& d) { d.Write(R::Index, std::string(3, '\0')); }, 100,
         "index read"},
        {"negative QuoteStart", [](DriveRoot& d) { d.Write(R::Index, IndexRecordBytes(-1, 0)); },
         100, "first read"},
        {"QuoteStart 0x8000", [](DriveRoot& d) { d.Write(R::Index, IndexRecordBytes(-32768, 0)); },
         100, "first read"},
        {"QuoteStart at the record count",
         [](DriveRoot& d) {
             // Starts count 4-byte records from 0, so the count itself is the first start past the
             // last whole record: 16 bytes hold records 0 to 3, and a start of 4 leaves the first
             // read nothing.
             d.Write(R::Index,
                     IndexRecordBytes(static_cast<std::int16_t>(GoodSet().quotes.size() / 4), 0));
         },
         100, "first read"},
        {"negative AuthorStart", [](DriveRoot& d) { d.Write(R::Index, IndexRecordBytes(0, -2)); },
         100, "first read"},
        {"quotation runs into the end of its file",
         [](DriveRoot& d) {
             d.Write(R::Index, IndexRecordBytes(0, 0));
             // Twelve bytes make three whole records without a zero, so the first read succeeds
             // and the one after the third finds the end of the file.
             d.Write(R::Quotation, "no zero here");
         },
         100, "later read"},
        {"zero in the short final piece",
         [](DriveRoot& d) {
             d.Write(R::Index, IndexRecordBytes(0, 0));
             // The explicit length keeps the zero in the string. Seven bytes are one whole record,
             // "abcd", and the three bytes "ef\0": the zero is there, but a short record still
             // fails.
             d.Write(R::Quotation, std::string("abcdef\0", 7));
         },
         100, "later read"},
        {"author runs into the end of its file",
         [](DriveRoot& d) {
             d.Write(R::Index, IndexRecordBytes(0, 0));
             d.Write(R::Author, "Anonymous");
         },
         100, "later read"},
    };
    std::map<std::string, std::set<std::string>> locations;  // operation -> locations seen
    for (const FailureCase& c : cases) {
        DriveRoot drive(GoodSet());
        c.damage(drive);
        const Outcome outcome = RunOn(drive);
        ExpectFailure(outcome, c.code, c.name);
        locations[c.operation].insert(outcome.location);
    }
    // Each operation always reports the same place, and no two share one.
    std::set<std::string> all;
    for (const auto& [operation, seen] : locations) {
        EXPECT_EQ(seen.size(), 1u) << operation;
        all.insert(*seen.begin());
    }
    EXPECT_EQ(all.size(), locations.size());
    // The key must be spelled as in the table, since operator[] makes an empty set for a new name
    // and begin() would then have no element to read. Only the location's first half is fixed
    // here.
    EXPECT_EQ(locations["quotation open"].begin()->substr(0, 5), "0006:");
    EXPECT_EQ(locations["first read"].begin()->substr(0, 5), "0008:");
}

TEST(DataFiles, TooManyOpenFilesAtTheOpenThatRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own; the plain build runs this";
#endif
    DriveRoot drive(GoodSet());
    // The loader needs one free descriptor to start the program. With
    // standard input closed it takes that one, and start-up then fills it
    // with /dev/null, so three descriptors leave none for the data files.
    // While the files are opened, their set folder is open too: five leave
    // two, the folder's and the quotation file's.
    auto with_limit = [](rlim_t descriptors, bool close_input) {
        return [descriptors, close_input] {
            // Inherited descriptors from 3 up would occupy numbers below the limit and upset the
            // counts.
            close_range(3, ~0U, 0);
            if (close_input) close(STDIN_FILENO);
            // A limit of n allows the numbers 0 to n - 1. The soft and hard limits are equal, so a
            // program without privileges cannot raise its own again.
            const struct rlimit limit { descriptors, descriptors };
            setrlimit(RLIMIT_NOFILE, &limit);
        };
    };
    const Outcome none_left = RunOn(drive, with_limit(3, true));
    const Outcome folder_only = RunOn(drive, with_limit(4, false));
    const Outcome two_left = RunOn(drive, with_limit(5, false));
    ExpectFailure(none_left, 4, "no descriptor for the set folder");
    ExpectFailure(folder_only, 4, "no descriptor for the quotation file");
    ExpectFailure(two_left, 4, "no descriptor for the author file");
    // A failure to open the folder is reported as a failure of the quotation open, the first one
    // to need it.
    EXPECT_EQ(none_left.location, folder_only.location);
    EXPECT_NE(none_left.location, two_left.location);

    DriveRoot missing_quotation(GoodSet());
    missing_quotation.Remove(DataFileRole::Quotation);
    // A run with the file missing fails at a known open, so its location serves as the reference
    // and no offset has to be written down here.
    EXPECT_EQ(none_left.location, RunOn(missing_quotation).location);
    DriveRoot missing_author(GoodSet());
    missing_author.Remove(DataFileRole::Author);
    EXPECT_EQ(two_left.location, RunOn(missing_author).location);
    // With 6, the folder, the quotation and the author take 3, 4 and 5; with 7, the index gets 6.
    EXPECT_EQ(RunOn(drive, with_limit(6, false)).status, 4) << "the index file finds none";
    EXPECT_EQ(RunOn(drive, with_limit(7, false)).status, 0) << "the folder and three files fit";
}

TEST(DataFiles, UpperCaseNamesAreFoundAndAnAmbiguousPairIsRefused) {
    DriveRoot drive(GoodSet());
    drive.RenameVesk("VESK");
    drive.RenameFile(DataFileRole::Quotation, "VESK300Q.DAT");
    drive.RenameFile(DataFileRole::Author, "Vesk300A.Dat");
    drive.RenameFile(DataFileRole::Index, "VESK300I.DAT");
    EXPECT_EQ(RunOn(drive).status, 0);

    // The contents equal those of VESK300Q.DAT, so only the doubled name can cause the failure.
    // The host's file system must tell upper from lower case for both files to exist.
    WriteHostFile(drive.Path() + "/VESK/vesk300Q.dat", GoodSet().quotes);
    ExpectFailure(RunOn(drive), 2, "two spellings of the quotation file");
}

TEST(DataFiles, APathTooLongForTheBufferIsCode3) {
    DriveRoot drive(GoodSet());
    // Repeated slashes still name the same folder, so length is the only thing wrong with this
    // root; 5000 is beyond Linux's path limit of 4096 bytes.
    const std::string long_root = drive.Path() + std::string(5000, '/');
    const Outcome outcome =
        Parse(RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" + long_root}}));
    ExpectFailure(outcome, 3, "path too long");
    // The same root, short enough, is fine: the slashes themselves do no harm.
    EXPECT_EQ(
        Parse(RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" + drive.Path() + "///"}}))
            .status,
        0);
}

TEST(DataFiles, ARootOwnedCollectionServesAnotherUser) {
    SKIP_UNLESS_ROOT("run vesk300 as another user on files that root owns");
    DriveRoot drive(GoodSet());  // root-owned, 0644, in a 0755 folder
    const FileState before = drive.State(DataFileRole::Quotation);
    // AsUser gives a whole command line: its first element is the program to start, the rest are
    // the arguments. The drive is captured by reference, so the second call sees the author file
    // marked read-only.
    const auto as_user = [&] {
        const std::vector<std::string> line = AsUser(Vesk300ForUser(), {drive.Environment()});
        return Parse(RunProcess(line[0], {.arguments = {line.begin() + 1, line.end()}}));
    };
    const Outcome outcome = as_user();
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(drive.State(DataFileRole::Quotation), before);

    drive.MarkReadOnly(DataFileRole::Author);
    // Another user has no write permission on root's 0644 files, yet the first run ended with 0.
    // It is the read-only mark that gives 5, not the missing permission.
    ExpectFailure(as_user(), 5, "read-only author as another user");
}

// A set folder that others may search but not list (mode 0711) serves them:
// the names are exact, so no listing is needed.
TEST(DataFiles, ASearchOnlySetFolderServesAnotherUser) {
    SKIP_UNLESS_ROOT("run vesk300 as another user in a folder only root may list");
    DriveRoot drive(GoodSet());
    ASSERT_EQ(chmod(drive.VeskPath().c_str(), 0711), 0);
    const std::vector<std::string> line = AsUser(Vesk300ForUser(), {drive.Environment()});
    const Outcome outcome =
        Parse(RunProcess(line[0], {.arguments = {line.begin() + 1, line.end()}}));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.message, "");
}

TEST(DataFiles, TheDataFilesAreNeverChanged) {
    using R = DataFileRole;
    DriveRoot drive(GoodSet());
    // This order gives before[] its meaning: 0 is the index, 1 the quotation, 2 the author. The
    // last two checks rely on it.
    const R roles[] = {R::Index, R::Quotation, R::Author};
    std::vector<FileState> before;
    for (R role : roles) before.push_back(drive.State(role));
    // Let the clock move past the files' times, so that a write would show.
    usleep(20000);
    // With descriptor 1 free, a data file could be given that number when opened, and the screen
    // would be written into it.
    const auto closed_output = [] { close(STDOUT_FILENO); };
    EXPECT_EQ(RunOn(drive).status, 0);
    EXPECT_EQ(Parse(RunProcess(Vesk300Path(), {.environment = {drive.Environment()},
                                               .in_child = closed_output,
                                               .capture_output = false}))
                  .status,
              0);
    // One comparison after both runs is enough, since a change made by either would still show.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(drive.State(roles[i]), before[i]) << i;

    // With standard output closed and the index missing, the run fails on
    // the index; the quotation and author files it opened stay as they were.
    drive.Remove(R::Index);
    const ProcessResult failed = RunProcess(
        Vesk300Path(),
        {.environment = {drive.Environment()}, .in_child = closed_output, .capture_output = false});
    EXPECT_EQ(failed.exit_status, 2);
    EXPECT_EQ(drive.State(R::Quotation), before[1]);
    EXPECT_EQ(drive.State(R::Author), before[2]);
}

}  // namespace
