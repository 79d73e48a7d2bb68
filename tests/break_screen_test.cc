// A Ctrl-C during a run, on the terminal: the write statement being drawn is
// shown whole, then "^C" and a line end in the current colours, nothing of the
// next statement, and the run ends with status 255. The key press is simulated
// by a preload library that raises SIGINT right after the n-th update
// (tests/support/steer_writes_preload.cc): on a terminal, update n draws
// statement n.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/user_run.h"
#include "tests/support/vesk_screens.h"

namespace {

// The window of the one-line fixture below, row by row as its statements
// write it.
const std::vector<std::string> Window = {" Pellamor;",
                                         "",
                                         "",
                                         "",
                                         "",
                                         "",
                                         " Brevity is the soul of wit.",
                                         "",
                                         RightAligned("William Shakespeare", 40)};

// `screen` with "^C" and a line end written at (column, row).
ExpectedScreen WithCaretC(ExpectedScreen screen, int column, int row) {
    screen.Write(column, row, "^C");
    screen.cursor_column = column;
    screen.cursor_row = row + 1;
    return screen;
}

// The window's first `rows` statements (1 = the title), then "^C".
ExpectedScreen BrokenInWindow(std::size_t rows) {
    return WithCaretC(CompleteRun({Window.begin(), Window.begin() + rows}), 20,
                      5 + static_cast<int>(rows));
}

TEST(BreakScreen, TheStatementInProgressIsShownWholeThenCaretC) {
    struct Case {
        const char* name;
        int update;  // 1 title line, 2-11 notice, 12-20 window, 21 the end steps' update
        std::function<ExpectedScreen()> screen;
        int status;
    } cases[] = {
        {"title line: '^' in column 80, 'C' wraps", 1,
         [] {
             ExpectedScreen s(YellowOnBlue);
             s.Write(1, 1, TitleRow + "^");
             s.Write(1, 2, "C");
             s.cursor_column = 1;
             s.cursor_row = 3;
             return s;
         },
         255},
        {"first notice line", 2,
         [] {
             ExpectedScreen s(YellowOnBlue);
             s.Write(1, 1, TitleRow);
             s.Write(25, 3, "Produced by Brovane Enterprises");
             return WithCaretC(s, 1, 4);
         },
         255},
        {"last notice line", 11, [] { return WithCaretC(TitleAndNotice(), 1, 13); }, 255},
        {"window title: '^C' at screen column 20", 12, [] { return BrokenInWindow(1); }, 255},
        {"last empty row after the title", 17, [] { return BrokenInWindow(6); }, 255},
        {"quotation line", 18, [] { return BrokenInWindow(7); }, 255},
        {"empty row before the author", 19, [] { return BrokenInWindow(8); }, 255},
        {"author line, bells included", 20, [] { return BrokenInWindow(9); }, 255},
        {"after the last statement: too late, the run completes", 21,
         [] { return CompleteRun(Window); }, 0},
    };
    DataSet set;
    set.Add("Brevity is the soul of wit.", "William Shakespeare");
    const DriveRoot drive(set);
    const std::string shim = ForUser(VESK_STEER_WRITES_LIBRARY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TmuxResult run = RunVeskOnTerminal(
            drive, {.environment = {"VESK_SIGNAL=2", "VESK_SIGNAL_WHEN=after",
                                    "VESK_SIGNAL_WRITE=" + std::to_string(c.update)},
                    .preload = shim});
        ASSERT_TRUE(run.ran);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(c.screen().Differences(run.screen), "");
    }
}

}  // namespace
