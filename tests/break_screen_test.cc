// A Ctrl-C during a run, on the terminal: the write statement in progress is
// shown whole, then "^C" and a line end in the current colours, nothing of the
// next statement, and the run ends with status 255. The key press is simulated
// by a preload library that raises SIGINT at one of the run's calls to the
// host (tests/support/steer_writes_preload.cc): a clock read comes before the
// title line, the first paint and the data files' opens and reads before the
// window's first statement, the last paint in the end steps. Between those
// calls a run only computes, so a break in each of its statements is made by
// a copy of the program that sends itself SIGINT at that statement's end
// (RunVeskBreakingInStatement).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/fault_runs.h"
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
        const char* call;  // the call the signal comes at, and which one of its kind
        int at;
        std::function<ExpectedScreen()> screen;
        int status;
    } cases[] = {
        {"before the title line: '^' in column 80, 'C' wraps", "clock", 1,
         [] {
             ExpectedScreen s(YellowOnBlue);
             s.Write(1, 1, TitleRow + "^");
             s.Write(1, 2, "C");
             s.cursor_column = 1;
             s.cursor_row = 3;
             return s;
         },
         255},
        {"at the first paint: '^C' after the window title", "write", 1,
         [] { return BrokenInWindow(1); }, 255},
        {"while the files are opened", "open", 2, [] { return BrokenInWindow(1); }, 255},
        {"while the files are read", "read", 3, [] { return BrokenInWindow(1); }, 255},
        {"at the last paint: too late, the run completes", "write", 2,
         [] { return CompleteRun(Window); }, 0},
    };
    DataSet set;
    set.Add("Brevity is the soul of wit.", "William Shakespeare");
    const DriveRoot drive(set);
    const std::string shim = ForUser(VESK_STEER_WRITES_LIBRARY);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TmuxResult run =
            RunVeskOnTerminal(drive, {.environment = {"VESK_SIGNAL=2", "VESK_SIGNAL_WHEN=after",
                                                      std::string("VESK_SIGNAL_CALL=") + c.call,
                                                      "VESK_SIGNAL_AT=" + std::to_string(c.at)},
                                      .preload = shim});
        ASSERT_TRUE(run.ran);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(c.screen().Differences(run.screen), "");
    }
}

// The title line and the notice's first `lines` lines, then "^C".
ExpectedScreen BrokenInNotice(int lines) {
    ExpectedScreen screen = TitleAndNotice();
    screen.Fill(1, 3 + lines, 80, 25, YellowOnBlue);
    return WithCaretC(screen, 1, 3 + lines);
}

// A Ctrl-C in each of the run's 20 write statements in turn (1 the title
// line, 2 to 11 the notice, 12 to 20 the window): on the terminal, that
// statement whole, then "^C". With a 21st, the run had already completed.
TEST(BreakScreen, ABreakInEachStatementShowsItWholeThenCaretC) {
    DataSet set;
    set.Add("Brevity is the soul of wit.", "William Shakespeare");
    const DriveRoot drive(set);
    std::vector<std::string> environment = FrozenClock();
    environment.push_back(drive.Environment());
    for (int statement = 1; statement <= 21; ++statement) {
        SCOPED_TRACE("a break in statement " + std::to_string(statement));
        const PtyResult run = RunVeskBreakingInStatement({.environment = environment}, statement);
        ExpectedScreen expected = CompleteRun(Window);
        if (statement == 1) {
            expected = ExpectedScreen(YellowOnBlue);
            expected.Write(1, 1, TitleRow + "^");
            expected.Write(1, 2, "C");
            expected.cursor_column = 1;
            expected.cursor_row = 3;
        } else if (statement <= 11) {
            expected = BrokenInNotice(statement - 1);
        } else if (statement <= 20) {
            expected = BrokenInWindow(static_cast<std::size_t>(statement - 11));
        }
        EXPECT_EQ(run.exit_status, statement <= 20 ? 255 : 0);
        EXPECT_EQ(run.settings_after, run.settings_before);
        EXPECT_EQ(expected.Differences(run.screen), "");
        if (HasFailure()) return;
    }
}

}  // namespace
