// vesk-data as a user runs it: usage and exit statuses, and vesk300 reading
// what pack wrote.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/data_set.h"
#include "tests/support/process.h"

namespace {

ProcessResult VeskData(std::vector<std::string> arguments) {
    return RunProcess(VESK_DATA_PATH, {.arguments = std::move(arguments)});
}

TEST(VeskData, HelpAndUsage) {
    const ProcessResult help = VeskData({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("vesk-data pack QUOTES.txt DIR"), std::string::npos);
    DriveRoot drive;
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"unpack", drive.Path()},
        {"list"},
        {"check", drive.Path(), drive.Path()},
        {"pack", drive.Path()},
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
    EXPECT_NE(broken.output.find("record 1: rule 6:"), std::string::npos) << broken.output;
}

TEST(VeskData, BundledCollectionIsWhatVesk300Reads) {
    const ProcessResult checked = VeskData({"check", VESK_BUNDLED_DRIVE});
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
    const ProcessResult run =
        RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" VESK_BUNDLED_DRIVE}});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
}

}  // namespace
