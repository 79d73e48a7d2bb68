// The whole program on a pseudo-terminal: what a terminal shows after the
// run, and the terminal left as it was found. The screen is compared with the
// plain text of a run with the same clock and data, so these tests hold
// whatever the screen holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"
#include "tests/support/text.h"

namespace {

std::vector<std::string> RunEnvironment(const DriveRoot& drive) {
    std::vector<std::string> environment = FrozenClock();
    environment.push_back(drive.Environment());
    return environment;
}

DataSet OneQuotation() {
    DataSet set;
    set.Add("A quotation that is short.", "An Author");
    return set;
}

// Glyphs of row `row`, columns 1 to `columns`, of the 25 plain lines.
std::string PlainRow(const std::vector<std::string>& lines, int row, int columns) {
    std::string text;
    const std::string& line = lines.at(static_cast<std::size_t>(row - 1));
    int column = 0;
    for (std::size_t i = 0; i < line.size() && column < columns; ++column) {
        const unsigned char lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = Utf8Length(lead);
        text += line.substr(i, length);
        i += length;
    }
    return text;
}

TEST(TerminalRun, ScreenEqualsThePlainScreenAndTheTerminalIsGivenBack) {
    const DriveRoot drive(OneQuotation());
    const ProcessResult plain = RunProcess(Vesk300Path(), {.environment = RunEnvironment(drive)});
    ASSERT_EQ(plain.exit_status, 0);
    const std::vector<std::string> lines = Lines(plain.output);
    ASSERT_EQ(lines.size(), 25u);

    const struct { int columns, rows; } sizes[] = {{80, 25}, {132, 43}, {50, 12}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const PtyResult run = RunOnPty(
            Vesk300Path(),
            {.environment = RunEnvironment(drive), .columns = size.columns, .rows = size.rows});
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exit_status, 0);
        ASSERT_FALSE(run.settings_before.empty());
        EXPECT_EQ(run.settings_after, run.settings_before);
        EXPECT_EQ(run.scrolled_lines, 0);
        EXPECT_FALSE(run.used_alternate_screen);
        for (int row = 1; row <= std::min(size.rows, 25); ++row) {
            EXPECT_EQ(Trimmed(run.screen.RowText(row)), Trimmed(PlainRow(lines, row, size.columns)))
                << "row " << row;
        }
        // Handed back in yellow on blue, cursor at column 1 of row 22 (or as
        // near as the terminal allows).
        EXPECT_EQ(run.screen.cursor_column, 1);
        EXPECT_EQ(run.screen.cursor_row, std::min(22, size.rows));
        EXPECT_EQ(run.pen.foreground, 93);
        EXPECT_EQ(run.pen.background, 44);
        // The last cell that fits is painted: light grey inside the quotation
        // window (columns 20 to 60, rows 5 to 20), blue outside it.
        const int last_row = std::min(25, size.rows);
        const int last_column = std::min(80, size.columns);
        const bool in_window =
            last_column >= 20 && last_column <= 60 && last_row >= 5 && last_row <= 20;
        EXPECT_EQ(run.screen.At(last_column, last_row).background, in_window ? 47 : 44);
        if (size.columns > 80) {
            EXPECT_EQ(run.screen.At(81, 1).background, 49);  // left alone
        }
    }
}

// In a shell with job control a background run must not stop on SIGTTOU: it
// leaves the terminal's settings alone and still draws.
TEST(TerminalRun, BackgroundRunDoesNotStop) {
    const DriveRoot drive(OneQuotation());
    std::vector<std::string> environment = RunEnvironment(drive);
    environment.push_back("VESK300=" + Vesk300Path());
    const PtyResult run =
        RunOnPty("/bin/bash", {.arguments = {"--norc", "--noprofile", "-ic",
                                             "\"$VESK300\" & wait $!; echo \"[status $?]\"; "
                                             "kill -9 %1 2>/dev/null; exit 0"},
                               .environment = environment});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_NE(run.output.find("[status 0]"), std::string::npos) << run.output;
    EXPECT_EQ(run.screen.At(80, 25).background, 44);  // it drew
    EXPECT_EQ(run.settings_after, run.settings_before);
}

}  // namespace
