#include "display/show_quotation.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/run/colors.h"
#include "app/run/names_and_date.h"
#include "app/run/random.h"
#include "console/console.h"
#include "store/load_quotation.h"
#include "tests/support/data_set.h"

namespace {

// Shows `quote` and `author` (the only record) on a screen whose every cell
// holds a mark, so that what the window leaves alone can be told apart.
void ShowOnMarkedScreen(const std::string& quote, const std::string& author) {
    DataSet set;
    set.Add(quote, author);
    const DriveRoot drive(set);
    setenv("VESK_DRIVE", drive.Path().c_str(), 1);
    PrepareNamesAndDate();
    GeneratorState = 0;
    ResetConsole();
    for (auto& row : Screen) {
        for (Cell& cell : row) cell = {'#', Yellow, Blue};
    }
    ShowQuotation();
    unsetenv("VESK_DRIVE");
}

bool InsideWindow(int column, int row) {
    return column >= 20 && column <= 60 && row >= 5 && row <= 20;
}

TEST(ShowQuotation, HandsBackTheWholeScreenAndLeavesTheRestAlone) {
    ShowOnMarkedScreen("Brevity is the soul of wit.", "William Shakespeare");
    EXPECT_EQ(TextWindow.left, 1);
    EXPECT_EQ(TextWindow.top, 1);
    EXPECT_EQ(TextWindow.right, 80);
    EXPECT_EQ(TextWindow.bottom, 25);
    EXPECT_EQ(CurrentForeground, Yellow);
    EXPECT_EQ(CurrentBackground, Blue);
    EXPECT_EQ(CursorColumn, 1);
    EXPECT_EQ(CursorRow, 22);
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            const Cell& cell = Screen[row - 1][column - 1];
            if (InsideWindow(column, row)) {
                ASSERT_EQ(cell.foreground, Black) << column << "," << row;
                ASSERT_EQ(cell.background, LightGray) << column << "," << row;
            } else {
                ASSERT_EQ(cell, (Cell{'#', Yellow, Blue})) << column << "," << row;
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
