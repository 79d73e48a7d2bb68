#include "display/show_quotation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "console/console.h"
#include "display/load_quotation.h"
#include "run/colors.h"
#include "run/names_and_date.h"
#include "run/random.h"
#include "tests/support/data_set.h"

namespace {

// The screen before ShowQuotation: a mark in every cell but the last (whose
// write would scroll it), so that what the window leaves alone can be told
// apart.
ConsoleState Marked;

// Shows `quote` and `author` (the only record) on the marked screen.
void ShowOnMarkedScreen(const std::string& quote, const std::string& author) {
    DataSet set;
    set.Add(quote, author);
    const DriveRoot drive(set);
    setenv("VESK_DRIVE", drive.Path().c_str(), 1);
    PrepareNamesAndDate();
    GeneratorState = 0;
    ResetConsole();
    SetForeground(Yellow);
    SetBackground(Blue);
    for (int cell = 1; cell < ScreenColumns * ScreenRows; ++cell) PutChar('#', 0);
    Marked = Console();
    ShowQuotation();
    unsetenv("VESK_DRIVE");
}

bool InsideWindow(int column, int row) {
    return column >= 20 && column <= 60 && row >= 5 && row <= 20;
}

TEST(ShowQuotation, HandsBackTheWholeScreenAndLeavesTheRestAlone) {
    ShowOnMarkedScreen("Brevity is the soul of wit.", "William Shakespeare");
    EXPECT_EQ(Console().window.left, 1);
    EXPECT_EQ(Console().window.top, 1);
    EXPECT_EQ(Console().window.right, 80);
    EXPECT_EQ(Console().window.bottom, 25);
    EXPECT_EQ(Console().foreground, Yellow);
    EXPECT_EQ(Console().background, Blue);
    EXPECT_EQ(Console().cursor_column, 1);
    EXPECT_EQ(Console().cursor_row, 22);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = Console().screen[row - 1][column - 1];
            if (InsideWindow(column, row)) {
                ASSERT_EQ(cell.foreground, Black) << column << "," << row;
                ASSERT_EQ(cell.background, LightGray) << column << "," << row;
            } else {
                ASSERT_EQ(cell, Marked.screen[row - 1][column - 1]) << column << "," << row;
            }
        }
    }
}

// The layout consumes QuoteText line by line: what is left is the last line.
TEST(ShowQuotation, QuoteTextKeepsOnlyTheLastLine) {
    struct Case {
        std::string quote, last_line;
    } cases[] = {
        {"Brevity is the soul of wit.", "Brevity is the soul of wit."},
        {"", ""},
        {std::string(37, 'a') + " and then the rest", "and then the rest"},
        {"These are the times that try men's souls. The summer soldier and the sunshine patriot",
         "sunshine patriot"},
    };
    for (const Case& c : cases) {
        ShowOnMarkedScreen(c.quote, "X");
        EXPECT_EQ(std::string(QuoteText.View()), c.last_line) << c.quote;
    }
}

}  // namespace
