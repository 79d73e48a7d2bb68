/*
 * Runs console operations and compares the screen they leave in memory with expected text, colours
 * and cursor positions. The main test walks a table of cases: it runs a case's operations, reads
 * slices of rows back as text, then checks the cursor in screen coordinates. The console is one
 * shared state, so ResetConsole() has to come before each group of operations. Two further tests
 * look at single cells for their colours, and at the bell count, which is handed over once.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/console_rows.h"

namespace {

void Put(const std::string& text) { PutText(ShortText(text), 0); }

// Both column bounds are included: 19 to 25 is compared with seven characters.
struct RowCheck {
    int row, from, to;
    std::string text;
};

struct Case {
    const char* name;
    std::function<void()> operations;
    std::vector<RowCheck> rows;
    int cursor_column, cursor_row;
};

TEST(Console, EffectsOnCellsAndCursor) {
    const std::string forty_one(41, 'w');
    const Case cases[] = {
        {"text wraps at the window's right column",
         [] {
             // The window is five columns wide, so "abcde" fills row 5 and "fg" goes to row 6,
             // leaving the cursor at 20 + 2 = 22. Columns 19 and 25 are read too, to show that
             // nothing spills outside.
             SetTextWindow(20, 5, 24, 8);
             Put("abcdefg");
         },
         {{5, 19, 25, " abcde "}, {6, 19, 25, " fg    "}},
         22,
         6},
        {"a line as wide as the window, then EndLine, leaves an empty row",
         [&] {
             // Columns 20 to 60 hold exactly 41 characters. The last one already wraps to row 6,
             // so EndLine() moves on to row 7 and row 6 stays empty.
             SetTextWindow(20, 5, 60, 20);
             Put(forty_one);
             EndLine();
             Put("x");
         },
         {{5, 20, 60, forty_one}, {6, 20, 21, "  "}, {7, 20, 21, "x "}},
         21,
         7},
        {"writing the bottom-right cell scrolls at once",
         [] {
             SetTextWindow(1, 1, 3, 2);
             Put("abc");
             Put("def");
         },
         {{1, 1, 4, "def "}, {2, 1, 4, "    "}},
         1,
         2},
        {"a scroll moves only the window's cells",
         [] {
             // Only columns 2 and 3 scroll, twice: once for EndLine() on the bottom row and once
             // when "d" fills the corner. "cd" thus ends on row 1 between the old "l" and "t".
             Put("left");
             MoveCursor(1, 2);
             Put("below");
             SetTextWindow(2, 1, 3, 2);
             Put("ab");
             EndLine();
             Put("cd");
         },
         {{1, 1, 5, "lcdt "}, {2, 1, 5, "b  ow"}},
         2,
         2},
        {"a rejected window and a cursor outside it change nothing",
         [] {
             // The cursor stands at screen (10 + 3 - 1, 10 + 4 - 1) = (12, 13), and the "x" must
             // land there after all the refused calls. The window is 11 by 11, so 12 is the first
             // position outside it.
             SetTextWindow(10, 10, 20, 20);
             MoveCursor(3, 4);
             SetTextWindow(5, 1, 4, 9);
             SetTextWindow(1, 9, 9, 8);
             SetTextWindow(0, 1, 9, 9);
             SetTextWindow(1, 0, 9, 9);
             SetTextWindow(1, 1, 81, 9);
             SetTextWindow(1, 1, 9, 26);
             MoveCursor(12, 1);
             MoveCursor(1, 12);
             MoveCursor(0, 1);
             MoveCursor(1, 0);
             Put("x");
         },
         {{13, 12, 13, "x "}},
         13,
         13},
        {"a right-aligned field is padded and never cuts",
         [] {
             PutText(ShortText("abc"), 6);
             EndLine();
             PutText(ShortText("abcdef"), 3);
             PutChar('!', 0);
         },
         {{1, 1, 7, "   abc "}, {2, 1, 8, "abcdef! "}},
         8,
         2},
        {"backspace stops at the left column and erases nothing; the bell moves nothing",
         [] {
             // After "ab" the cursor is in column 7; three backspaces take it to 6, 5 and 5 again,
             // so "X" replaces "a" while "b" stays.
             SetTextWindow(5, 1, 20, 3);
             Put("ab");
             PutChar(8, 0);
             PutChar(8, 0);
             PutChar(8, 0);
             PutChar(7, 0);
             Put("X");
         },
         {{1, 5, 7, "Xb "}},
         6,
         1},
        {"a line feed on the bottom row scrolls, a carriage return goes to the left column",
         [] {
             SetTextWindow(1, 24, 80, 25);
             Put("one");
             EndLine();
             Put("two");
             EndLine();
             Put("3");
         },
         {{24, 1, 4, "two "}, {25, 1, 2, "3 "}},
         2,
         25},
    };
    for (const Case& c : cases) {
        ResetConsole();
        c.operations();
        for (const RowCheck& check : c.rows) {
            EXPECT_EQ(ConsoleRow(check.row, check.from, check.to), check.text)
                << c.name << ", row " << check.row;
        }
        EXPECT_EQ(Console().cursor_column, c.cursor_column) << c.name;
        EXPECT_EQ(Console().cursor_row, c.cursor_row) << c.name;
    }
}

TEST(Console, ColoursApplyToLaterWritesAndClears) {
    ResetConsole();
    SetForeground(14);
    SetBackground(1);
    ClearTextWindow();
    Put("a");
    SetTextWindow(20, 5, 60, 20);
    SetForeground(0);
    SetBackground(7);
    EXPECT_EQ(Console().screen[0][0], (Cell{'a', 14, 1}));  // earlier cells keep their colours
    ClearTextWindow();
    EXPECT_EQ(Console().screen[4][19], (Cell{' ', 0, 7}));
    // Column 19 lies just left of the window, so it keeps the colours of the earlier full-screen
    // clear.
    EXPECT_EQ(Console().screen[4][18], (Cell{' ', 14, 1}));
    EXPECT_EQ(Console().screen[19][59], (Cell{' ', 0, 7}));
    EXPECT_EQ(Console().screen[20][59], (Cell{' ', 14, 1}));
    EXPECT_EQ(Console().cursor_column, 20);
    EXPECT_EQ(Console().cursor_row, 5);
    EndLine();
    EndLine();
    Put("b");
    EXPECT_EQ(Console().screen[6][19], (Cell{'b', 0, 7}));
}

TEST(Console, BellsAreCountedNotShown) {
    ResetConsole();
    PutChar(7, 0);
    PutChar(7, 0);
    EXPECT_EQ(TakeConsoleChanges().bells, 2);
    EXPECT_EQ(TakeConsoleChanges().bells, 0);  // taken once
    EXPECT_EQ(Console().screen[0][0], (Cell{' ', 7, 0}));
    EXPECT_EQ(Console().cursor_column, 1);
}

}  // namespace
