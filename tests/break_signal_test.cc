// Breaks and end signals at varied points of whole runs on a pseudo-terminal.
//
// The screen is computed in memory and reaches the terminal in two paints (one
// before the data files are opened, one at the end), so a run is steered by
// its calls to the host (tests/support/steer_writes_preload.cc): each of a
// run's clock reads, data-file opens and reads and writes in turn sends it a
// signal, before, during or after that call. Other runs are sent one signal
// from outside at moments spread over the run, with each open, read and write
// followed by a short pause so that a run lasts long enough to be hit anywhere.
//
// After SIGINT every run ends either complete (status 0, exactly the output
// of a reference run) or by the break (status 255): its screen is then the
// complete run's up to the end of one write statement, the statement the
// break fell in, with "^C" and a line end at that statement's cursor in the
// colours of its window, and nothing else; there is never a runtime error
// message. After SIGTERM, SIGHUP or SIGQUIT every run ends complete or by that
// signal, having written exactly what it had written when the signal came.
// Whatever the end, the terminal's settings afterwards are those it had
// before.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/emulated_terminal.h"
#include "tests/support/emulation.h"
#include "tests/support/fault_runs.h"
#include "tests/support/frozen_clock.h"

namespace {

// Runs at random moments, per signal; each takes a few milliseconds.
constexpr int RandomBreakRuns = 200;
constexpr int RandomEndSignalRuns = 50;
// The pause after each open, read and write in those runs.
constexpr int PauseMicroseconds = 300;

constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

struct Window {
    int left, top, right, bottom;
    TerminalCell blank;  // a cleared cell in the window's colours
};
constexpr int ScreenColumns = 80, ScreenRows = 25;
const Window WholeScreen{1, 1, ScreenColumns, ScreenRows, {" ", 93, 44, false}};
const Window QuotationWindow{20, 5, 60, 20, {" ", 30, 47, false}};

// The write statements of the fixture's window, one row each: the title, five
// empty rows, two quotation lines, an empty row and the author.
constexpr int WindowStatements = 10;

// `screen` with "^C" and a line end written at its cursor, as the console
// writes them in `window` (which does not scroll here).
TerminalScreen WithBreakMark(TerminalScreen screen, const Window& window) {
    for (const char* glyph : {"^", "C"}) {
        TerminalCell& cell = screen.cells[screen.cursor_row - 1][screen.cursor_column - 1];
        cell = window.blank;
        cell.glyph = glyph;
        if (++screen.cursor_column > window.right) {
            screen.cursor_column = window.left;
            ++screen.cursor_row;
        }
    }
    screen.cursor_column = window.left;
    ++screen.cursor_row;
    return screen;
}

// `complete` with the window rows below its first `statements` blank, then
// "^C" where the next row starts.
TerminalScreen BrokenInWindow(TerminalScreen complete, int statements) {
    const Window& window = QuotationWindow;
    for (int row = window.top + statements; row <= window.bottom; ++row) {
        for (int column = window.left; column <= window.right; ++column) {
            complete.cells[row - 1][column - 1] = window.blank;
        }
    }
    complete.cursor_column = window.left;
    complete.cursor_row = window.top + statements;
    return WithBreakMark(complete, window);
}

// `complete` with only its title line, then "^C": "^" in column 80, and "C"
// wrapped to the next row.
TerminalScreen BrokenAfterTitle(TerminalScreen complete) {
    for (int row = 2; row <= ScreenRows; ++row) {
        for (TerminalCell& cell : complete.cells[row - 1]) cell = WholeScreen.blank;
    }
    complete.cursor_column = ScreenColumns;
    complete.cursor_row = 1;
    return WithBreakMark(complete, WholeScreen);
}

// Where a break showed its mark: after the title line, after a number of
// the window's statements, or not at all (the run ended complete).
constexpr int AfterTitle = -1, Complete = 0;

std::string OutcomeName(int outcome) {
    return outcome == AfterTitle ? "after the title line"
           : outcome == Complete ? "complete"
                                 : "after window statement " + std::to_string(outcome);
}

bool SameScreen(const TerminalScreen& actual, const TerminalScreen& expected) {
    return actual.cells == expected.cells && actual.cursor_column == expected.cursor_column &&
           actual.cursor_row == expected.cursor_row;
}

std::string ScreenText(const TerminalScreen& screen) {
    std::string text;
    for (int row = 1; row <= ScreenRows; ++row) text += "\n  " + screen.RowText(row);
    return text + "\n  cursor " + std::to_string(screen.cursor_column) + "," +
           std::to_string(screen.cursor_row);
}

struct Steered {
    const char* call;
    int at;
    const char* when;
};

class Breaks : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        DataSet set;
        set.Add("A quotation of two lines: long enough that the window cuts it once.",
                "Someone Who Writes Names");
        drive_ = new DriveRoot(set);
        const PtyResult run = RunSteeredVesk({.environment = Environment()}, {}, &write_ends_);
        output_ = run.output;
        complete_ = DrawOnTerminal(run.output);
        reference_ok_ = !run.hung && run.exit_status == 0 && !write_ends_.empty() &&
                        write_ends_.back() == run.output.size() &&
                        run.settings_after == run.settings_before &&
                        complete_.RowText(QuotationWindow.top + WindowStatements - 1)
                                .substr(QuotationWindow.left - 1, 41)
                                .find("Someone Who Writes Names") != std::string::npos;
    }
    static void TearDownTestSuite() { delete drive_; }

    void SetUp() override {
        ASSERT_TRUE(reference_ok_) << "the reference run did not end complete with the author "
                                      "on the window's last row";
        ASSERT_EQ(write_ends_.size(), 2u) << "a run paints before the opens and at its end";
    }

    static std::vector<std::string> Environment() {
        std::vector<std::string> environment = FrozenClock();
        environment.push_back(drive_->Environment());
        return environment;
    }

    // A run sent `signal_number` at a steered call.
    static PtyResult SignalAt(int signal_number, const Steered& at) {
        return RunSteeredVesk(
            {.environment = Environment()},
            {"VESK_SIGNAL=" + std::to_string(signal_number),
             std::string("VESK_SIGNAL_CALL=") + at.call, "VESK_SIGNAL_AT=" + std::to_string(at.at),
             std::string("VESK_SIGNAL_WHEN=") + at.when});
    }

    // The i-th of n runs sent `signal_number` from outside: spread from its
    // first output to a little past the end of a paused run; every other run
    // leaves the terminal unread until the signal.
    static PtyResult SignalAtMoment(int signal_number, int i, int n) {
        return RunSteeredVesk({.environment = Environment(),
                               .signal = signal_number,
                               .delay = PausedLength() * 11 / 10 * i / n,
                               .read_while_waiting = i % 2 == 0},
                              {"VESK_PAUSE_US=" + std::to_string(PauseMicroseconds)});
    }

    // From the first output to the end of a run with the pauses.
    static std::chrono::microseconds PausedLength() {
        static const std::chrono::microseconds length =
            RunSteeredVesk({.environment = Environment()},
                           {"VESK_PAUSE_US=" + std::to_string(PauseMicroseconds)})
                .after_first_output;
        return length;
    }

    // The bytes a run has written when a signal comes at a call before the
    // end steps: nothing before the first paint, half of it when the signal
    // comes within its write, all of it after.
    static std::size_t Written(const Steered& at) {
        const std::string call = at.call, when = at.when;
        if (call == "clock" || (call == "write" && when == "before")) return 0;
        if (call == "write" && when == "within") return write_ends_[0] / 2;
        return write_ends_[0];
    }

    // Checks a run sent SIGINT; returns where its break showed.
    static int CheckBreak(const PtyResult& run) {
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.settings_after, run.settings_before);
        EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
        if (run.exit_status == 0) {
            // Too late to act on, the break still has the last paint draw the
            // whole screen again, after the first paint as it was.
            EXPECT_TRUE(SameScreen(DrawOnTerminal(run.output), complete_))
                << "a complete run shows the whole screen:"
                << ScreenText(DrawOnTerminal(run.output));
            EXPECT_TRUE(run.output.starts_with(output_.substr(0, write_ends_[0])));
            return Complete;
        }
        EXPECT_EQ(run.exit_status, 255);
        const TerminalScreen shown = DrawOnTerminal(run.output);
        if (SameScreen(shown, BrokenAfterTitle(complete_))) return AfterTitle;
        for (int statements = 1; statements <= WindowStatements; ++statements) {
            if (SameScreen(shown, BrokenInWindow(complete_, statements))) return statements;
        }
        ADD_FAILURE() << "not the screen of a break after any statement:" << ScreenText(shown);
        return Complete;
    }

    static DriveRoot* drive_;
    static std::string output_;
    static std::vector<std::size_t> write_ends_;
    static TerminalScreen complete_;
    static bool reference_ok_;
};

DriveRoot* Breaks::drive_ = nullptr;
std::string Breaks::output_;
std::vector<std::size_t> Breaks::write_ends_;
TerminalScreen Breaks::complete_;
bool Breaks::reference_ok_ = false;

// Every call a run makes that a test can time: the two clock reads before the
// title line, the three opens and three reads of the data files after the
// first paint, and the two paints.
const struct {
    Steered at;
    int outcome;  // of a break there
} SteeredCalls[] = {
    {{"clock", 1, "before"}, AfterTitle},
    {{"clock", 2, "after"}, AfterTitle},
    {{"write", 1, "before"}, 1},
    {{"write", 1, "within"}, 1},
    {{"write", 1, "after"}, 1},
    {{"open", 1, "before"}, 1},
    {{"open", 2, "after"}, 1},
    {{"open", 3, "after"}, 1},
    {{"read", 1, "before"}, 1},
    {{"read", 2, "after"}, 1},
    {{"read", 3, "after"}, 1},
    {{"write", 2, "before"}, Complete},
    {{"write", 2, "within"}, Complete},
    {{"write", 2, "after"}, Complete},
};

std::string Name(const Steered& at) {
    return std::string(at.when) + " " + at.call + " " + std::to_string(at.at);
}

// Before the first data file is opened the screen is painted once: the title
// line, the notice where the window does not cover it, the cleared window and
// the cursor at its top-left; the end of the run paints the rest.
TEST_F(Breaks, TheFirstPaintShowsTheScreenBeforeTheOpens) {
    const TerminalScreen first = DrawOnTerminal(output_.substr(0, write_ends_[0]));
    EXPECT_EQ(first.RowText(1), complete_.RowText(1));
    EXPECT_NE(first.RowText(3).find("Produced by Brovane Enterprises"), std::string::npos);
    EXPECT_EQ(first.RowText(12), complete_.RowText(12).substr(0, 19) + std::string(41, ' ') +
                                     complete_.RowText(12).substr(60));
    for (int row = QuotationWindow.top; row <= QuotationWindow.bottom; ++row) {
        for (int column = QuotationWindow.left; column <= QuotationWindow.right; ++column) {
            ASSERT_EQ(first.At(column, row), QuotationWindow.blank) << column << "," << row;
        }
    }
    EXPECT_EQ(first.cursor_column, QuotationWindow.left);
    EXPECT_EQ(first.cursor_row, QuotationWindow.top);
}

// A break before the title line is shown acts at its end; one during the
// first paint or while the data files are read acts at the end of the
// window's first statement; the end steps, with the last paint, hold it off.
TEST_F(Breaks, AtEachCallTheBreakFollowsTheStatementInProgress) {
    for (const auto& c : SteeredCalls) {
        SCOPED_TRACE("SIGINT " + Name(c.at));
        EXPECT_EQ(OutcomeName(CheckBreak(SignalAt(SIGINT, c.at))), OutcomeName(c.outcome));
        if (HasFailure()) return;
    }
}

TEST_F(Breaks, AtRandomMomentsEveryRunEndsWholeOrByTheBreak) {
    std::map<int, int> outcomes;  // where the break showed: runs
    for (int i = 0; i < RandomBreakRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        ++outcomes[CheckBreak(SignalAtMoment(SIGINT, i, RandomBreakRuns))];
        if (HasFailure()) return;
    }
    std::string spread;
    for (const auto& [outcome, runs] : outcomes) {
        spread += ", " + std::to_string(runs) + "x " + OutcomeName(outcome);
    }
    std::printf("SIGINT at random:%s\n", spread.c_str() + 1);
    EXPECT_GE(outcomes.size(), 2u) << "the breaks did not land at varied points";
}

// The end signals at each call: the run ends by the signal with exactly the
// output written before it, unless the end steps had already begun.
TEST_F(Breaks, EndSignalsAtEachCallLeaveWhatWasWritten) {
    for (const int signal_number : EndSignals) {
        if (signal_number == SIGQUIT && UnderEmulator()) break;  // skipped below
        for (const auto& c : SteeredCalls) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) + " " + Name(c.at));
            const PtyResult run = SignalAt(signal_number, c.at);
            EXPECT_FALSE(run.hung);
            EXPECT_EQ(run.settings_after, run.settings_before);
            if (c.outcome == Complete) {
                EXPECT_EQ(run.signal, 0) << "the end steps hold the signal off";
                EXPECT_EQ(run.exit_status, 0);
                EXPECT_EQ(run.output, output_);
            } else {
                EXPECT_EQ(run.signal, signal_number);
                EXPECT_EQ(run.output, output_.substr(0, Written(c.at)));
            }
            if (HasFailure()) return;
        }
    }
    SKIP_UNDER_EMULATOR(
        "which writes a line of its own when SIGQUIT ends a program, "
        "SIGQUIT is not tried");
}

TEST_F(Breaks, EndSignalsAtRandomMomentsGiveTheTerminalBack) {
    for (const int signal_number : EndSignals) {
        if (signal_number == SIGQUIT && UnderEmulator()) break;  // skipped below
        int complete = 0, ended = 0;
        for (int i = 0; i < RandomEndSignalRuns; ++i) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) + ", run " + std::to_string(i));
            const PtyResult run = SignalAtMoment(signal_number, i, RandomEndSignalRuns);
            ASSERT_FALSE(run.hung);
            ASSERT_EQ(run.settings_after, run.settings_before);
            ASSERT_TRUE(output_.starts_with(run.output)) << "nothing but the screen";
            if (run.signal == 0) {
                ASSERT_EQ(run.exit_status, 0);
                ASSERT_EQ(run.output, output_);
                ++complete;
            } else {
                ASSERT_EQ(run.signal, signal_number);
                ++ended;
            }
        }
        std::printf("%s at random: %d complete, %d ended by it\n", strsignal(signal_number),
                    complete, ended);
        EXPECT_GT(ended, 0) << "no run was ended by the signal";
    }
    SKIP_UNDER_EMULATOR(
        "which writes a line of its own when SIGQUIT ends a program, "
        "SIGQUIT is not tried");
}

}  // namespace
