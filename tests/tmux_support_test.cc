// The tmux harness itself: how a capture becomes cells.
#include <gtest/gtest.h>

#include "tests/support/tmux.h"

namespace {

// Row 1 ends in black on light grey, and "c" on row 2 is expected in those colours, so the pen
// outlives the line break. The unwritten cells after it do not take the pen: they are blanks in 39
// and 49. The three-byte box character fills one cell, and palette colour 200 is held as 1200,
// apart from plain codes such as 93.
TEST(TmuxCapture, ColoursCarryAcrossLinesAndResets) {
    const std::string capture =
        "\033[93m\033[44mAb\033[30;47m \xe2\x94\x8c\n"
        "c\033[0md\033[1mx\033[38;5;200my\n";
    const TerminalScreen screen = ParseCapture(capture, 5, 3);
    ASSERT_EQ(screen.cells.size(), 3u);
    const TerminalCell expected_first[] = {{"A", 93, 44, false},
                                           {"b", 93, 44, false},
                                           {" ", 30, 47, false},
                                           {"\xe2\x94\x8c", 30, 47, false},
                                           {" ", 39, 49, false}};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(screen.cells[0][c], expected_first[c]) << c;
    const TerminalCell expected_second[] = {{"c", 30, 47, false},
                                            {"d", 39, 49, false},
                                            {"x", 39, 49, true},
                                            {"y", 1200, 49, true},
                                            {" ", 39, 49, false}};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(screen.cells[1][c], expected_second[c]) << c;
    EXPECT_EQ(screen.RowText(3), "     ");
    EXPECT_EQ(screen.RowText(1), "Ab \xe2\x94\x8c ");
}

// A quote inside the text closes the quoting, adds an escaped quote and opens it again. Empty text
// must still give '', or the argument would vanish from the command line.
TEST(TmuxCapture, ShellQuoting) {
    EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(ShellQuote(""), "''");
}

TEST(TmuxRun, PaneIsTheAskedSizeAndTheStatusComesBack) {
    // Status 7 cannot be mistaken for a default of 0, and row 3 with column 5 would show swapped
    // cursor coordinates.
    const TmuxResult run = RunInTmux(
        {.command = {"/bin/sh", "-c", "printf '\\033[2J\\033[H\\033[93;44mhi\\033[3;5H'; exit 7"}});
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.exit_status, 7);
    EXPECT_EQ(run.screen.columns, 80);
    EXPECT_EQ(run.screen.rows, 25);
    EXPECT_EQ(run.screen.cells[0][0], (TerminalCell{"h", 93, 44, false}));
    EXPECT_EQ(run.screen.cursor_column, 5);
    EXPECT_EQ(run.screen.cursor_row, 3);
}

}  // namespace
