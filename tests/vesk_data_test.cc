// vesk-data as a user runs it: help, version, usage and exit statuses, the
// end of options, set folders given for drive roots, and vesk300 reading
// what pack wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tests/support/user_run.h"

namespace {

// Runs the built vesk-data, and vesk300 on what it wrote, as child processes and checks exit
// statuses, outputs and the folders left behind. VeskData keeps standard output only, VeskDataIn
// keeps both outputs apart and runs inside a given folder, and VeskDataShell merges them for
// pipes. Across the tests, status 0 is success, 1 a refused pack or a broken set, and 2 bad usage
// or a folder that cannot serve. Each test that needs files makes its own DriveRoot, so the tests
// share no state and can run in any order.
ProcessResult VeskData(std::vector<std::string> arguments) {
    return RunProcess(VESK_DATA_PATH, {.arguments = std::move(arguments)});
}

// A run with both of its outputs: standard error through a file.
struct Ran {
    int status;
    std::string out;
    std::string err;
};

// Runs vesk-data with `folder` as its working directory, so relative names such as "-odd.txt" or
// "." mean files there. The folder must be an absolute path: the error file's name is built from
// it but opened after the chdir.
Ran VeskDataIn(const std::string& folder, const std::vector<std::string>& arguments) {
    const std::string errors = folder + "/.errors";
    const ProcessResult run = RunProcess(
        VESK_DATA_PATH, {.arguments = arguments, .in_child = [&] {
                             // _exit ends the child without running the test program's exit
                             // handlers or flushing its copied buffers. 120 is a status no test
                             // expects, so a failed chdir cannot pass for an answer of vesk-data.
                             if (chdir(folder.c_str()) != 0) _exit(120);
                             dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                                  STDERR_FILENO);
                         }});
    // The file must be read before it is removed; removing it leaves the folder as vesk-data left
    // it.
    Ran ran{run.exit_status, run.output, ReadHostFile(errors)};
    unlink(errors.c_str());
    return ran;
}

// The help test goes through these names, so a command added here must have its usage line and its
// entry in the help texts.
const char* const Commands[] = {"pack", "list", "check", "import"};

TEST(VeskData, VersionAndHelpGoToStandardOutput) {
    const DriveRoot drive;
    const Ran version = VeskDataIn(drive.Path(), {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vesk-data (vesk300) 3.00\n");
    EXPECT_EQ(version.err, "");

    const Ran help = VeskDataIn(drive.Path(), {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with"; the search does not run on through the text.
    EXPECT_EQ(
        help.out.rfind("usage: vesk-data pack [--fit] [--sample] [--seed N] FILE... DIR\n", 0), 0u)
        << help.out;
    EXPECT_EQ(VeskDataIn(drive.Path(), {"-h"}).out, help.out);
    // "extra" is no command, so the whole help is given; a command's name in that place gives that
    // command's help, as the loop below shows.
    EXPECT_EQ(VeskDataIn(drive.Path(), {"--help", "extra"}).out, help.out);

    for (const std::string command : Commands) {
        SCOPED_TRACE(command);
        const Ran own = VeskDataIn(drive.Path(), {command, "--help"});
        EXPECT_EQ(own.status, 0);
        EXPECT_EQ(own.err, "");
        const std::string usage = "usage: vesk-data " + command + " ";
        ASSERT_EQ(own.out.rfind(usage, 0), 0u) << own.out;
        // Its usage line is the one the whole help gives for it.
        const std::string line = own.out.substr(0, own.out.find('\n'));
        // "usage: " is cut off so that a line which the whole help gives without that word matches
        // too. The added line break makes the match reach the end of the line: a usage line cut
        // short in one of the two would fail.
        EXPECT_NE(help.out.find(line.substr(std::string("usage: ").size()) + "\n"),
                  std::string::npos)
            << line;
        EXPECT_NE(own.out.find("\n  " + command + " "), std::string::npos) << own.out;
        EXPECT_EQ(VeskDataIn(drive.Path(), {"--help", command}).out, own.out);
        // --help wins over what follows it, not over a fault before it.
        EXPECT_EQ(VeskDataIn(drive.Path(), {command, "x", "--help", "--no-such"}).out, own.out);
        EXPECT_EQ(VeskDataIn(drive.Path(), {command, "--no-such", "--help"}).status, 2);
    }
}

// Bad usage: status 2, nothing on standard output, and on standard error the
// one thing wrong and where --help says more.
TEST(VeskData, BadUsageNamesTheOneThingWrong) {
    const DriveRoot drive;
    const std::string d = drive.Path();
    // The test never writes quotes.txt, so the arguments must be judged before a FILE is opened.
    // An option before the command belongs to vesk-data itself, hence the empty command for "--fit
    // pack". A lone operand of pack counts as FILE, which is why the DIR is said to be missing
    // after it. 18446744073709551615 is the largest 64-bit number; one more must be refused, not
    // wrapped round to 0.
    const struct {
        std::vector<std::string> arguments;
        std::string command;  // "" for vesk-data's own
        std::string why;
    } cases[] = {
        {{}, "", "no command given"},
        {{"--"}, "", "no command given"},
        {{"unpack", d}, "", "unknown command unpack"},
        {{"--fit", "pack"}, "", "unknown option --fit"},
        {{"--verbose=1"}, "", "unknown option --verbose"},
        {{"list"}, "list", "no DIR given"},
        {{"check", d, d + "/x"}, "check", "one DIR only: " + d + "/x is one too many"},
        {{"list", "--fit", d}, "list", "unknown option --fit"},
        {{"pack"}, "pack", "no FILE and no DIR given"},
        {{"pack", d}, "pack", "no DIR after " + d},
        {{"pack", "--fit", d}, "pack", "no DIR after " + d},
        {{"pack", "--fast", "quotes.txt", d}, "pack", "unknown option --fast"},
        {{"pack", "--fit=yes", "quotes.txt", d}, "pack", "--fit takes no value"},
        {{"pack", "--seed", "1", "quotes.txt", d}, "pack", "--seed goes with --sample"},
        {{"pack", "--sample", "--seed", "x1", "quotes.txt", d},
         "pack",
         "--seed takes a number from 0 to 18446744073709551615"},
        {{"pack", "--sample", "--seed=18446744073709551616", "quotes.txt", d},
         "pack",
         "--seed takes a number from 0 to 18446744073709551615"},
        {{"pack", "--sample", "quotes.txt", "--seed"}, "pack", "--seed needs its N (--seed N)"},
        {{"import"}, "import", "no FILE given"},
        {{"import", "--fit", "quotes.txt"}, "import", "unknown option --fit"},
        {{"import", "-x"}, "import", "unknown option -x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Ran ran = VeskDataIn(d, c.arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        const std::string named = c.command.empty() ? "vesk-data" : "vesk-data " + c.command;
        // The whole text is compared, so a second complaint would fail. For "list" alone it is
        // "vesk-data list: no DIR given", then "Try 'vesk-data list --help' for more information."
        EXPECT_EQ(ran.err,
                  named + ": " + c.why + "\nTry '" + named + " --help' for more information.\n");
    }
}

// A DIR that cannot serve: status 2 and one line, without the usage.
TEST(VeskData, ADriveRootThatCannotServeIsOneLine) {
    const DriveRoot drive;
    const std::string d = drive.Path();
    // A file that exists, to be given where a folder is needed.
    const std::string file = drive.FilePath(DataFileRole::Index);
    // pack can make a missing drive root, but not the folders above it: for "no-such-folder/below"
    // the message names the missing parent. quotes.txt does not have to exist, as the DIR is
    // judged first.
    const struct {
        std::vector<std::string> arguments;
        std::string line;
    } cases[] = {
        {{"list", d + "/no-such-folder"}, d + "/no-such-folder does not exist"},
        {{"check", d + "/no-such-folder"}, d + "/no-such-folder does not exist"},
        {{"pack", "quotes.txt", d + "/no-such-folder/below"}, d + "/no-such-folder does not exist"},
        {{"pack", "quotes.txt", file}, file + " is not a folder"},
        {{"check", file}, file + " is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Ran ran = VeskDataIn(d, c.arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        // Even for a command's run the line begins with plain "vesk-data: ", unlike the messages
        // about bad usage.
        EXPECT_EQ(ran.err, "vesk-data: " + c.line + "\n");
    }
}

// "--" ends the options of every command: what follows may start with "-".
TEST(VeskData, DoubleDashEndsTheOptionsOfEveryCommand) {
    DriveRoot drive;
    drive.RemoveVesk();
    const std::string d = drive.Path();
    WriteHostFile(d + "/-odd.txt", "A quotation in an odd file.\n-- Its author\n");
    WriteHostFile(d + "/-classic.txt", "A classic one.\n\t\t-- Its author\n");
    // After "--" the last operand is the DIR, so pack makes a folder that is really called "--fit"
    // below the working directory. The list and check that follow read that folder.
    const Ran packed = VeskDataIn(d, {"pack", "--", "-odd.txt", "--fit"});
    EXPECT_EQ(packed.status, 0) << packed.err;
    EXPECT_NE(packed.out.find("packed 1 entry"), std::string::npos) << packed.out;
    EXPECT_EQ(VeskDataIn(d, {"list", "--", "--fit"}).out,
              "A quotation in an odd file.\n-- Its author\n");
    EXPECT_EQ(VeskDataIn(d, {"check", "--", "--fit"}).status, 0);
    // Before "--" the same word is still the option, and "." makes the drive root the working
    // directory itself.
    EXPECT_EQ(VeskDataIn(d, {"pack", "--fit", "--", "-odd.txt", "."}).status, 0);
    const Ran imported = VeskDataIn(d, {"import", "--", "-classic.txt"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    // The tabs before the author's dashes are gone: import writes the plain form that pack reads.
    EXPECT_EQ(imported.out, "A classic one.\n-- Its author\n");
}

// The set folder given for the drive root: said so, the drive root meant
// named, and no set written inside the set.
TEST(VeskData, ASetFolderGivenForTheDriveRootIsRefused) {
    DataSet set;
    set.Add("The old quotation.", "Old");
    const DriveRoot drive(set);
    const std::string d = drive.Path();
    // The suggestion gives the path with its links resolved, while the start of the message
    // repeats the path as typed. Without canonical the test would fail wherever the temporary
    // folder is reached through a link.
    const std::string real = std::filesystem::canonical(d).string();
    WriteHostFile(d + "/new.txt", "The new quotation.\n-- New\n");
    const std::string meant = "did you mean " + real + "?";
    for (const char* command : {"pack", "list", "check"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> arguments = {command, d + "/vesk"};
        // pack needs a FILE before the DIR; without it the run would stop at bad usage, also with
        // status 2, and never reach the refusal meant here.
        if (std::string(command) == "pack") arguments.insert(arguments.begin() + 1, "new.txt");
        const Ran ran = VeskDataIn(d, arguments);
        EXPECT_EQ(ran.status, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(ran.err.rfind("vesk-data: " + d +
                                    "/vesk is a set folder, not a drive root (it "
                                    "holds vesk300",
                                0),
                  0u)
            << ran.err;
        EXPECT_NE(ran.err.find(meant), std::string::npos) << ran.err;
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
    }
    // The word struct is needed, as stat is also the name of the function called next. That call
    // must fail: success would mean that a vesk folder exists inside the set.
    struct stat info {};
    EXPECT_NE(stat((d + "/vesk/vesk").c_str(), &info), 0) << "a set was written inside the set";
    // The drive root meant takes the pack as ever.
    EXPECT_EQ(VeskDataIn(d, {"pack", "new.txt", real}).status, 0);
    // Only the new quotation is listed, so pack replaced the old set and did not add to it.
    EXPECT_EQ(VeskDataIn(d, {"list", real}).out, "The new quotation.\n-- New\n");
}

TEST(VeskData, PackThenVesk300ReadsIt) {
    DriveRoot base;
    base.RemoveVesk();
    const std::string quotes = base.Path() + "/mine.txt";
    WriteHostFile(quotes, "Brevity is the soul of wit.\n-- William Shakespeare\n");
    // pack makes a drive root that does not exist yet.
    const std::string root = base.Path() + "/new-root";
    const ProcessResult packed = VeskData({"pack", quotes, root});
    ASSERT_EQ(packed.exit_status, 0);
    EXPECT_NE(packed.output.find("packed 1 entry (1 quotation, 1 author)"), std::string::npos)
        << packed.output;

    // check and list are tried before vesk300, so a failure tells whether the set itself is at
    // fault or the way vesk300 reads it.
    const ProcessResult checked = VeskData({"check", root});
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
    const ProcessResult listed = VeskData({"list", root});
    EXPECT_EQ(listed.exit_status, 0);
    EXPECT_EQ(listed.output, "Brevity is the soul of wit.\n-- William Shakespeare\n");

    const ProcessResult run = RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" + root}});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
}

// Runs a shell command line with its standard error into standard output.
ProcessResult VeskDataShell(const std::string& command) {
    // An exec with nothing but a redirection changes the shell's own standard error, which every
    // program of the pipe then inherits. A 2>&1 written after the command would reach only the
    // last of them.
    return RunProcess("/bin/sh", {.arguments = {"-c", "exec 2>&1; " + command}});
}

TEST(VeskData, PackReadsStandardInputAmongItsFiles) {
    DriveRoot base;
    base.RemoveVesk();
    const std::string first = base.Path() + "/first.txt";
    WriteHostFile(first, "First.\n-- A\n");
    // The path is joined to the text by placing literals side by side, so VESK_DATA_PATH must be a
    // string literal. "-" stands after first.txt, and the listing must keep that order: First,
    // then Second.
    const ProcessResult packed =
        VeskDataShell("printf 'Second.\\n-- B\\n' | '" VESK_DATA_PATH "' pack --fit '" + first +
                      "' - '" + base.Path() + "'");
    ASSERT_EQ(packed.exit_status, 0) << packed.output;
    EXPECT_EQ(VeskData({"list", base.Path()}).output, "First.\n-- A\n%\nSecond.\n-- B\n");
    const ProcessResult refused = VeskDataShell(
        "printf 'ok\\n%%\\nbad\\t\\n' | '" VESK_DATA_PATH "' pack - '" + base.Path() + "'");
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.output,
              "(standard input):3:4: character U+0009 (a tab) cannot be stored (only printable "
              "ASCII, blank to '~', can)\nnothing written: 1 refusal\n");
}

TEST(VeskData, CheckStatusFollowsTheFindings) {
    DataSet set;
    set.Add("fine", "");
    DriveRoot drive(set);
    EXPECT_EQ(VeskData({"check", drive.Path()}).exit_status, 0);
    set.Add(std::string(40, 'x'), "");
    // All three files are written again from the same DataSet; leaving one as it was would mix two
    // sets, and check could report that instead.
    drive.Write(DataFileRole::Quotation, set.quotes);
    drive.Write(DataFileRole::Author, set.authors);
    drive.Write(DataFileRole::Index, set.index);
    const ProcessResult broken = VeskData({"check", drive.Path()});
    EXPECT_EQ(broken.exit_status, 1);
    // Records count from 0, so the one added second is record 1. Its 40 letters are quoted as the
    // first 30 and "...".
    EXPECT_NE(broken.output.find("record 1 \"" + std::string(30, 'x') + "...\": rule 6:"),
              std::string::npos)
        << broken.output;
}

TEST(VeskData, EverySetPackWritesPassesCheck) {
    DriveRoot drive;
    const std::string quotes = drive.Path() + "/lesser.txt";
    // The doubled backslash puts the four characters \x07 into the file, and pack reads them as
    // one control character. "A bell: " is 8 characters long, so the warning points to column 9.
    // The author is ten times "the " and an x: 41 characters.
    WriteHostFile(quotes, "A bell: \\x07\n-- the the the the the the the the the the x\n");
    const ProcessResult packed =
        VeskDataShell("'" VESK_DATA_PATH "' pack '" + quotes + "' '" + drive.Path() + "'");
    // Both troubles are warnings, not refusals, so the set is written and the status is 0.
    ASSERT_EQ(packed.exit_status, 0) << packed.output;
    EXPECT_NE(packed.output.find("lesser.txt:1:9: warning: \\x07 is a control character"),
              std::string::npos)
        << packed.output;
    EXPECT_NE(packed.output.find("lesser.txt:2: warning: author of 41 characters"),
              std::string::npos);
    const ProcessResult checked = VeskData({"check", drive.Path()});
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
    EXPECT_NE(checked.output.find("record 0 \"A bell: \\x07\": print: "), std::string::npos)
        << checked.output;
    EXPECT_NE(checked.output.find("record 0 \"A bell: \\x07\": width: author \"the the"),
              std::string::npos);
    // The two findings are the print and the width lines above. Lesser troubles leave check's
    // status at 0; broken rules make it 1, as CheckStatusFollowsTheFindings shows.
    EXPECT_NE(checked.output.find("findings: 2 (0 broken rules, 2 lesser troubles)\n"),
              std::string::npos);
}

TEST(VeskData, BundledCollectionIsWhatVesk300Reads) {
    const ProcessResult checked = VeskData({"check", VESK_BUNDLED_DRIVE});
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
    // vesk300 gets the very folder that check has just passed, with no copy between them.
    const ProcessResult run =
        RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" VESK_BUNDLED_DRIVE}});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
}

// One line that never ends: pack refuses it as soon as it is longer than
// any entry can be, and ends.
TEST(VeskData, PackOfALineThatNeverEndsEndsAtOnce) {
    DriveRoot base;
    base.RemoveVesk();
    const std::string errors = base.Path() + "/errors.txt";
    const ProcessResult packed = RunProcess(
        VESK_DATA_PATH,
        {.arguments = {"pack", "/dev/zero", base.Path() + "/drive"}, .in_child = [&errors] {
             // A pending alarm survives the exec, so a pack that reads on for ever is ended by
             // SIGALRM. The run then reports a signal, and the first expectation below fails
             // instead of the test hanging.
             alarm(20);  // a watchdog, not a measure
             dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
         }});
    EXPECT_EQ(packed.signal, 0) << "it did not end by itself";
    EXPECT_EQ(packed.exit_status, 1);
    EXPECT_EQ(ReadHostFile(errors),
              "/dev/zero:1: a line of more than 1021 bytes, longer than any entry can be; the "
              "rest is not read\nnothing written: 1 refusal\n");
    struct stat info {};
    EXPECT_NE(stat((base.Path() + "/drive").c_str(), &info), 0) << "nothing made";
}

// A refused pack writes nothing, not even the drive root it would have made.
TEST(VeskData, ARefusedPackLeavesNoNewFolder) {
    DriveRoot base;
    const std::string quotes = base.Path() + "/bad.txt";
    WriteHostFile(quotes, std::string(300, 'a') + "\n-- Too long for the window\n");
    const std::string root = base.Path() + "/new-root";
    // Only a missing folder shows the order of the work: the input must be judged before the drive
    // root is made.
    EXPECT_EQ(VeskData({"pack", quotes, root}).exit_status, 1);
    struct stat info {};
    EXPECT_NE(stat(root.c_str(), &info), 0) << root << " was left behind";
}

// Standard output that cannot be written does not undo a set already
// replaced: pack says so on standard error and exits 0.
TEST(VeskData, APackThatReplacedTheSetSaysSoWhenItsSummaryIsLost) {
    // The old set must be there first, since the message speaks of a set that is replaced.
    DataSet old;
    old.Add("old", "old");
    DriveRoot drive(old);
    const std::string quotes = drive.Path() + "/mine.txt";
    WriteHostFile(quotes, "Brevity is the soul of wit.\n-- William Shakespeare\n");
    const std::string errors = drive.Path() + "/errors.txt";
    const ProcessResult packed =
        RunProcess(VESK_DATA_PATH, {.arguments = {"pack", quotes, drive.Path()},
                                    .in_child =
                                        [&errors] {
                                            // Every write to /dev/full fails as on a full disk.
                                            // Standard output is set here by the test, which is
                                            // why capture_output is off below.
                                            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
                                            dup2(open(errors.c_str(), O_WRONLY | O_CREAT, 0644),
                                                 STDERR_FILENO);
                                        },
                                    .capture_output = false});
    // A failure status would let a script believe that the old set still stands; the listing at
    // the end shows that it does not.
    EXPECT_EQ(packed.exit_status, 0);
    EXPECT_EQ(ReadHostFile(errors), "vesk-data: the set under " + drive.Path() +
                                        " is replaced, but its summary cannot be written\n");
    const ProcessResult listed = VeskData({"list", drive.Path()});
    EXPECT_EQ(listed.output, "Brevity is the soul of wit.\n-- William Shakespeare\n");
}

// A drive root that this user may not look into is "permission denied",
// whoever runs the test (as root, through user nobody).
TEST(VeskData, AFolderThatCannotBeReadIsPermissionDenied) {
    DriveRoot base;
    const std::string locked = base.Path() + "/locked";
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    // The inner folder has to be made before the outer one loses its permissions, or an ordinary
    // user could no longer make it.
    ASSERT_EQ(mkdir((locked + "/drive").c_str(), 0755), 0);
    // Without search permission on this folder nothing below it can be looked up, not even whether
    // "drive" exists. The answer must therefore be "permission denied" and not "does not exist".
    // Root is not held back by the mode, hence AsUser below.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    for (const char* command : {"check", "list"}) {
        // AsUser gives a whole command line, while RunProcess takes the program and its arguments
        // apart. The first word is copied out before it is erased, and the command and DIR for
        // vesk-data go at the end, after whatever AsUser put there.
        std::vector<std::string> line = AsUser(ForUser(VESK_DATA_PATH), {});
        const std::string program = line.front();
        line.erase(line.begin());
        line.insert(line.end(), {command, locked + "/drive"});
        const std::string errors = base.Path() + "/errors.txt";
        const ProcessResult run =
            RunProcess(program, {.arguments = line, .in_child = [&errors] {
                                     dup2(open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666),
                                          STDERR_FILENO);
                                 }});
        EXPECT_EQ(run.exit_status, 2) << command;
        // Only the start of the report is compared, so lines after the first are allowed.
        EXPECT_EQ(
            ReadHostFile(errors).rfind("vesk-data: " + locked + "/drive: permission denied\n", 0),
            0u)
            << command << ": " << ReadHostFile(errors);
    }
    // Gives the folder its permissions back so that an ordinary user can remove it and what it
    // holds. The loop uses EXPECT, which goes on after a failure, so this line is still reached.
    chmod(locked.c_str(), 0755);
}

// Where a file cannot be opened, check and list name it by its host path.
TEST(VeskData, MessagesNameHostPaths) {
    DriveRoot drive;
    // The other files of the set stay, so the message must single out the author file.
    drive.Remove(DataFileRole::Author);
    const ProcessResult checked = VeskData({"check", drive.Path()});
    EXPECT_NE(checked.output.find("author file: rule 1: " + drive.Path() +
                                  "/vesk/vesk300a.dat cannot be opened"),
              std::string::npos)
        << checked.output;
}

}  // namespace
