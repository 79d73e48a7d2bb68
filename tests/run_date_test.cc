// The run's clock, whole runs with a frozen one: the date on the title line
// and the quotation drawn right on both sides of the last second a 32-bit
// time_t holds (2038-01-19 03:14:07 UTC) and far beyond, and a clock that
// cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/vesk_screens.h"

namespace {

// The lines of a plain run's output after its first.
std::string AfterTheTitle(const std::string& output) { return output.substr(output.find('\n')); }

TEST(RunDate, RightOnEitherSideOf2038) {
    DataSet set;
    for (int i = 0; i < 50; ++i) {
        set.Add("Quotation number " + std::to_string(i) + ".", "Author " + std::to_string(i));
    }
    const DriveRoot drive(set);
    const struct {
        const char* when;
        const char* date;
        const char* same_time_of_day;  // in 2026, when every clock held it
    } cases[] = {
        {"2038-01-19 03:14:07.25", "01/19/38", "2026-03-05 03:14:07.25"},
        {"2038-01-19 03:14:08.00", "01/19/38", "2026-03-05 03:14:08.00"},
        {"2038-01-19 03:14:08.51", "01/19/38", "2026-03-05 03:14:08.51"},
        {"2038-02-28 23:59:59.99", "02/28/38", "2026-03-05 23:59:59.99"},
        {"2099-12-31 13:45:07.25", "12/31/99", "2026-03-05 13:45:07.25"},
        {"2106-02-07 06:28:16.00", "02/07/06", "2026-03-05 06:28:16.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        const ProcessResult run = RunVeskToFile(drive, {.when = c.when});
        const ProcessResult before = RunVeskToFile(drive, {.when = c.same_time_of_day});
        ASSERT_EQ(run.exit_status, 0) << run.output;
        ASSERT_EQ(before.exit_status, 0) << before.output;
        const std::string title = run.output.substr(0, run.output.find('\n'));
        EXPECT_EQ(title, TitleRow.substr(0, TitleRow.size() - 8) + c.date);
        EXPECT_NE(run.output.find("Quotation number"), std::string::npos);
        EXPECT_EQ(AfterTheTitle(run.output), AfterTheTitle(before.output))
            << "the same time of day draws the same quotation";
    }
}

// A clock the host cannot read ends the run at its first read, before the
// title line, with the host's error as the code.
TEST(RunDate, ClockThatCannotBeReadIsARuntimeError) {
    const ProcessResult run = RunProcess(
        Vesk300Path(), {.environment = {std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY,
                                        "VESK_CLOCK_ERROR=22"}});
    EXPECT_EQ(run.exit_status, 22);
    EXPECT_EQ(run.output.find("Brovane"), std::string::npos);
    EXPECT_NE(run.output.find("Runtime error 022 at 000A:"), std::string::npos) << run.output;
}

}  // namespace
