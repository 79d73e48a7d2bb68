// vesk-data as a user runs it: usage and exit statuses, and vesk300 reading
// what pack wrote.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tests/support/user_run.h"

namespace {

ProcessResult VeskData(std::vector<std::string> arguments) {
    return RunProcess(VESK_DATA_PATH, {.arguments = std::move(arguments)});
}

TEST(VeskData, HelpAndUsage) {
    const ProcessResult help = VeskData({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("vesk-data pack [--fit] [--sample [--seed N]] FILE... DIR"),
              std::string::npos);
    DriveRoot drive;
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"unpack", drive.Path()},
        {"list"},
        {"check", drive.Path(), drive.Path()},
        {"pack", drive.Path()},
        {"pack", "--fit", drive.Path()},
        {"pack", "--fast", "quotes.txt", drive.Path()},
        {"pack", "--seed", "1", "quotes.txt", drive.Path()},  // without --sample
        {"pack", "--sample", "--seed", "x1", "quotes.txt", drive.Path()},
        {"pack", "--sample", "--seed=18446744073709551616", "quotes.txt", drive.Path()},
        {"pack", "--sample", "quotes.txt", "--seed"},
        {"list", drive.Path() + "/no-such-folder"},
        {"check", drive.Path() + "/no-such-folder"},
        {"pack", "quotes.txt", drive.Path() + "/no-such-folder/below"},
        {"pack", "quotes.txt", drive.FilePath(DataFileRole::Index)},
        {"check", drive.FilePath(DataFileRole::Index)},  // a file, not a folder
    };
    for (const std::vector<std::string>& arguments : bad) {
        const ProcessResult result = VeskData(arguments);
        EXPECT_EQ(result.exit_status, 2) << (arguments.empty() ? "" : arguments[0]);
        EXPECT_EQ(result.output, "");
    }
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
    return RunProcess("/bin/sh", {.arguments = {"-c", "exec 2>&1; " + command}});
}

TEST(VeskData, PackReadsStandardInputAmongItsFiles) {
    DriveRoot base;
    base.RemoveVesk();
    const std::string first = base.Path() + "/first.txt";
    WriteHostFile(first, "First.\n-- A\n");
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
    drive.Write(DataFileRole::Quotation, set.quotes);
    drive.Write(DataFileRole::Author, set.authors);
    drive.Write(DataFileRole::Index, set.index);
    const ProcessResult broken = VeskData({"check", drive.Path()});
    EXPECT_EQ(broken.exit_status, 1);
    EXPECT_NE(broken.output.find("record 1 \"" + std::string(30, 'x') + "...\": rule 6:"),
              std::string::npos)
        << broken.output;
}

TEST(VeskData, EverySetPackWritesPassesCheck) {
    DriveRoot drive;
    const std::string quotes = drive.Path() + "/lesser.txt";
    WriteHostFile(quotes, "A bell: \\x07\n-- the the the the the the the the the the x\n");
    const ProcessResult packed =
        VeskDataShell("'" VESK_DATA_PATH "' pack '" + quotes + "' '" + drive.Path() + "'");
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
    EXPECT_NE(checked.output.find("findings: 2 (0 broken rules, 2 lesser troubles)\n"),
              std::string::npos);
}

TEST(VeskData, BundledCollectionIsWhatVesk300Reads) {
    const ProcessResult checked = VeskData({"check", VESK_BUNDLED_DRIVE});
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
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
    EXPECT_EQ(VeskData({"pack", quotes, root}).exit_status, 1);
    struct stat info {};
    EXPECT_NE(stat(root.c_str(), &info), 0) << root << " was left behind";
}

// Standard output that cannot be written does not undo a set already
// replaced: pack says so on standard error and exits 0.
TEST(VeskData, APackThatReplacedTheSetSaysSoWhenItsSummaryIsLost) {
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
                                            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
                                            dup2(open(errors.c_str(), O_WRONLY | O_CREAT, 0644),
                                                 STDERR_FILENO);
                                        },
                                    .capture_output = false});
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
    ASSERT_EQ(mkdir((locked + "/drive").c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    for (const char* command : {"check", "list"}) {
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
        EXPECT_EQ(
            ReadHostFile(errors).rfind("vesk-data: " + locked + "/drive: permission denied\n", 0),
            0u)
            << command << ": " << ReadHostFile(errors);
    }
    chmod(locked.c_str(), 0755);
}

// Where a file cannot be opened, check and list name it by its host path.
TEST(VeskData, MessagesNameHostPaths) {
    DriveRoot drive;
    drive.Remove(DataFileRole::Author);
    const ProcessResult checked = VeskData({"check", drive.Path()});
    EXPECT_NE(checked.output.find("author file: rule 1: " + drive.Path() +
                                  "/vesk/vesk300a.dat cannot be opened"),
              std::string::npos)
        << checked.output;
}

}  // namespace
