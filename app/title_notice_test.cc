#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/notice.h"
#include "app/title_line.h"
#include "console/console.h"
#include "console/view.h"
#include "run/colors.h"
#include "run/names_and_date.h"
#include "tests/support/console_rows.h"
#include "tests/support/exit_output.h"

namespace {

// `text` placed so that it starts in `column`, on an 80-column row of blanks.
std::string At(int column, const std::string& text) {
    std::string row(80, ' ');
    row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return row;
}

const std::string Blank80(80, ' ');

// Every cell of the screen and the current colours are yellow on blue, and
// the cursor stands at (column, row).
void ExpectYellowOnBlueWithCursorAt(int column, int row) {
    for (const auto& screen_row : Console().screen) {
        for (const Cell& cell : screen_row) {
            ASSERT_EQ(cell.foreground, Yellow);
            ASSERT_EQ(cell.background, Blue);
        }
    }
    EXPECT_EQ(Console().cursor_column, column);
    EXPECT_EQ(Console().cursor_row, row);
    EXPECT_EQ(Console().foreground, Yellow);
    EXPECT_EQ(Console().background, Blue);
}

void ShowFirstScreen() {
    ResetConsole();
    // Whatever the screen held before the run must go.
    SetForeground(4);
    SetBackground(2);
    for (int cell = 1; cell < ScreenColumns * ScreenRows; ++cell) PutChar('#', 0);
    RunDate.Store("03/05/26");
    ShowTitleLine();
}

TEST(TitleLine, ColumnsOfEveryField) {
    ShowFirstScreen();
    const std::string title = ConsoleRow(1);
    EXPECT_EQ(title,
              "Brovane Enterprises     VESK300 Ver: 3.00 05/25/88           Run date: "
              "03/05/26 ");
    struct Field {
        int first, last;
        const char* text;
    } fields[] = {
        {1, 19, "Brovane Enterprises"},
        {25, 31, "VESK300"},
        {33, 36, "Ver:"},
        {38, 41, "3.00"},
        {43, 50, "05/25/88"},
        {62, 70, "Run date:"},
        {72, 79, "03/05/26"},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(title.substr(f.first - 1, f.last - f.first + 1), f.text) << f.first;
        if (f.first > 1) {
            EXPECT_EQ(title[f.first - 2], ' ') << f.first;
        }
    }
    EXPECT_EQ(title[79], ' ');
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(ConsoleRow(row), Blank80) << row;
    ExpectYellowOnBlueWithCursorAt(1, 3);
}

TEST(Notice, RowsThreeToTwelve) {
    ShowFirstScreen();
    ShowNotice();
    const std::string expected[] = {
        At(25, "Produced by Brovane Enterprises"),
        Blank80,
        At(26, "Support Shareware"),
        At(26, "Send a contribution to:"),
        Blank80,
        At(26, "Brovane Enterprises"),
        At(26, "207 Larchmont Ridge Road"),
        At(26, "Marrowby, WY 82999"),
        Blank80,
        At(26, "Thank you for your support"),
    };
    for (int line = 0; line < 10; ++line) EXPECT_EQ(ConsoleRow(3 + line), expected[line]) << line;
    EXPECT_EQ(ConsoleRow(2), Blank80);
    for (int row = 13; row <= 25; ++row) EXPECT_EQ(ConsoleRow(row), Blank80) << row;
    ExpectYellowOnBlueWithCursorAt(1, 13);
}

// A break recorded before a write statement lets that statement be shown
// whole, then "^C" and a line end, and nothing of the next.
TEST(BreakRequest, EndsTheRunAfterTheStatementInProgress) {
    const std::string before_title = OutputOfExit(
        [] {
            StartView();
            ResetConsole();
            RunDate.Store("03/05/26");
            BreakRequest = 1;
            ShowTitleLine();
            ShowNotice();
        },
        255);
    // The title line leaves the cursor in column 80: "^" ends row 1, "C" wraps.
    EXPECT_EQ(before_title,
              "Brovane Enterprises     VESK300 Ver: 3.00 05/25/88           Run date: 03/05/26^\n"
              "C\n" +
                  std::string(23, '\n'));

    const std::string before_notice = OutputOfExit(
        [] {
            StartView();
            ResetConsole();
            RunDate.Store("03/05/26");
            ShowTitleLine();
            BreakRequest = 1;
            ShowNotice();
        },
        255);
    EXPECT_EQ(before_notice,
              "Brovane Enterprises     VESK300 Ver: 3.00 05/25/88           Run date: 03/05/26\n"
              "\n" +
                  std::string(24, ' ') + "Produced by Brovane Enterprises\n^C\n" +
                  std::string(21, '\n'));
}

}  // namespace
