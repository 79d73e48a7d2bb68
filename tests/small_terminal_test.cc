// The run on terminals smaller (and larger) than the 80x25 screen, in tmux:
// what fits is exactly the top-left part of the screen of an 80x25 run with
// the same clock and data, nothing wraps or scrolls into view, nothing is
// drawn outside the 80x25 screen, and the status is that of the 80x25 run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/data_set.h"
#include "tests/support/fault_runs.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"
#include "tests/support/tmux.h"

namespace {

struct Size {
    int columns, rows;
};

TmuxResult RunSized(const DriveRoot& drive, Size size) {
    std::vector<std::string> environment = FrozenClock();
    environment.push_back(drive.Environment());
    return RunInTmux({.command = {Vesk300Path()},
                      .environment = environment,
                      .columns = size.columns,
                      .rows = size.rows});
}

// Every cell of `small` that the 80x25 screen covers equals that cell of
// `full`; every other cell of `small` is untouched (a blank in the default
// colours).
// Only rows before `last_row` are compared when it is given.
void ExpectPartOf(const TerminalScreen& full, const TerminalScreen& small, int last_row = 1000) {
    for (int row = 1; row <= small.rows && row < last_row; ++row) {
        for (int column = 1; column <= small.columns; ++column) {
            const TerminalCell& cell = small.cells[row - 1][column - 1];
            if (row <= 25 && column <= 80) {
                ASSERT_EQ(cell, full.cells[row - 1][column - 1])
                    << "column " << column << ", row " << row << ": " << small.RowText(row);
            } else {
                ASSERT_EQ(cell, TerminalCell{})
                    << "drawn outside the screen at column " << column << ", row " << row;
            }
        }
    }
}

const Size Sizes[] = {{79, 25}, {80, 24}, {79, 24}, {60, 20}, {41, 12}, {20, 25},
                      {80, 5},  {10, 3},  {2, 2},   {1, 1},   {100, 30}};

TEST(SmallTerminal, ShowsTheTopLeftOfTheScreenAndTheSameStatus) {
    const DriveRoot drive(SampleCollection());
    const TmuxResult full = RunSized(drive, {80, 25});
    ASSERT_TRUE(full.ran);
    ASSERT_EQ(full.exit_status, 0);
    // The run really drew: the title colours reach the bottom-right corner.
    ASSERT_EQ(full.screen.cells[24][79].background, 44);

    for (const Size size : Sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const TmuxResult small = RunSized(drive, size);
        ASSERT_TRUE(small.ran);
        EXPECT_EQ(small.exit_status, full.exit_status);
        ASSERT_EQ(small.screen.columns, size.columns);
        ASSERT_EQ(small.screen.rows, size.rows);
        ExpectPartOf(full.screen, small.screen);
        if (full.screen.cursor_column <= size.columns && full.screen.cursor_row <= size.rows) {
            EXPECT_EQ(small.screen.cursor_column, full.screen.cursor_column);
            EXPECT_EQ(small.screen.cursor_row, full.screen.cursor_row);
        }
    }
}

// A failing run: the message is the program's own text after the screen,
// written from the cursor at the cleared window's top-left (column 20, row
// 5, or the nearest cell of a smaller terminal). Where the terminal has the
// rows for it, the screen above it is the top-left of the 80x25 one and the
// message reads on from there, wrapping like any text; in fewer rows it
// scrolls the terminal, and only the status is compared.
TEST(SmallTerminal, AFailingRunEndsWithTheSameStatus) {
    DriveRoot drive(SampleCollection());
    drive.Remove(DataFileRole::Index);
    const TmuxResult full = RunSized(drive, {80, 25});
    ASSERT_TRUE(full.ran);
    ASSERT_EQ(full.exit_status, 2);
    const std::string message = "Runtime error 002 at ";
    constexpr int MessageLength = 31;  // "Runtime error 002 at XXXX:YYYY."
    for (const Size size : Sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
        const TmuxResult small = RunSized(drive, size);
        ASSERT_TRUE(small.ran);
        EXPECT_EQ(small.exit_status, full.exit_status);
        const int column = std::min(20, size.columns), row = std::min(5, size.rows);
        const int message_rows = (column - 1 + MessageLength + size.columns - 1) / size.columns;
        if (row + message_rows > size.rows) continue;  // its line end scrolls the terminal
        ExpectPartOf(full.screen, small.screen, row);
        std::string text;
        for (int r = row; r < row + message_rows; ++r) {
            for (int c = r == row ? column : 1; c <= size.columns; ++c) {
                text += small.screen.At(c, r).glyph;
            }
        }
        EXPECT_TRUE(text.starts_with(message)) << text;
    }
}

}  // namespace
