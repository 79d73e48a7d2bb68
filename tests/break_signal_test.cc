// Breaks and end signals at varied points of whole runs on a pseudo-terminal.
//
// A reference run, its writes logged, gives the output and the screen after
// each of the program's writes. Other runs are each sent one signal after
// their first output has arrived: from inside, just before, part way through
// or just after each of their writes in turn (tests/support/
// steer_writes_preload.cc), and from outside at moments spread over the run,
// with each write followed by a short pause so that a run lasts long enough to
// be hit anywhere.
//
// After SIGINT every run ends either complete (status 0, exactly the reference
// output) or by the break (status 255): its screen is then the screen after
// one whole write of the reference run (the statement the signal fell in)
// with "^C" and a line end written at that write's cursor in the colours of
// its window, and nothing else; there is never a runtime error message. After
// SIGTERM, SIGHUP or SIGQUIT every run ends complete or by that signal, having
// written exactly what it had written when the signal came. Whatever the end,
// the terminal's settings afterwards are those it had before.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/emulated_terminal.h"
#include "tests/support/fault_runs.h"
#include "tests/support/frozen_clock.h"

namespace {

// Runs at random moments, per signal; each takes a few milliseconds.
constexpr int RandomBreakRuns = 200;
constexpr int RandomEndSignalRuns = 50;
// The pause after each write in those runs.
constexpr int PauseMicroseconds = 300;

constexpr int EndSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

struct Window {
    int left, top, right, bottom;
    TerminalCell blank;  // a cleared cell in the window's colours
};
constexpr int ScreenColumns = 80, ScreenRows = 25;
const Window WholeScreen{1, 1, ScreenColumns, ScreenRows, {" ", 93, 44, false}};
const Window QuotationWindow{20, 5, 60, 20, {" ", 30, 47, false}};

struct Reference {
    std::string output;
    std::vector<std::size_t> write_ends;
    std::vector<TerminalScreen> after_write;  // [k - 1]: the screen after write k
    // From the first output to the end, in a run with a pause after each write.
    std::chrono::microseconds paused_length{};

    std::size_t Writes() const { return write_ends.size(); }
    std::size_t End(std::size_t k) const { return k == 0 ? 0 : write_ends[k - 1]; }
};

// Moves `screen`'s cursor to the next row of `window`, scrolling the window's
// rows up by one at its bottom.
void NextRow(TerminalScreen& screen, const Window& window) {
    if (screen.cursor_row < window.bottom) {
        ++screen.cursor_row;
        return;
    }
    for (int row = window.top; row < window.bottom; ++row) {
        for (int column = window.left; column <= window.right; ++column) {
            screen.cells[row - 1][column - 1] = screen.cells[row][column - 1];
        }
    }
    for (int column = window.left; column <= window.right; ++column) {
        screen.cells[window.bottom - 1][column - 1] = window.blank;
    }
}

// `screen` with "^C" and a line end written at its cursor, as the console
// writes them in `window`.
TerminalScreen WithBreakMark(TerminalScreen screen, const Window& window) {
    for (const char* glyph : {"^", "C"}) {
        TerminalCell& cell = screen.cells[screen.cursor_row - 1][screen.cursor_column - 1];
        cell = window.blank;
        cell.glyph = glyph;
        if (++screen.cursor_column > window.right) {
            screen.cursor_column = window.left;
            NextRow(screen, window);
        }
    }
    screen.cursor_column = window.left;
    NextRow(screen, window);
    return screen;
}

void ExpectSameScreen(const TerminalScreen& actual, const TerminalScreen& expected) {
    for (int row = 1; row <= ScreenRows; ++row) {
        for (int column = 1; column <= ScreenColumns; ++column) {
            ASSERT_EQ(actual.At(column, row), expected.At(column, row))
                << "column " << column << ", row " << row << "\n  shown:    " << actual.RowText(row)
                << "\n  expected: " << expected.RowText(row);
        }
    }
    EXPECT_EQ(actual.cursor_column, expected.cursor_column);
    EXPECT_EQ(actual.cursor_row, expected.cursor_row);
}

const char* WhenName(int when) { return when == 0 ? "before" : when == 1 ? "within" : "after"; }

class Breaks : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // One quotation of nine lines: the window scrolls, so a break near
        // its end puts the mark on the window's last row.
        DataSet set;
        std::string quotation;
        while (quotation.size() < 250) quotation += "ninewords ";
        set.Add(quotation, "Someone Who Writes Long Names");
        drive_ = new DriveRoot(set);
        const PtyResult run =
            RunSteeredVesk({.environment = Environment()}, {}, &reference_.write_ends);
        reference_.output = run.output;
        EmulatedTerminal terminal(ScreenColumns, ScreenRows);
        std::size_t fed = 0;
        for (const std::size_t end : reference_.write_ends) {
            if (end > run.output.size()) break;
            terminal.Feed(std::string_view(run.output).substr(fed, end - fed));
            fed = end;
            reference_.after_write.push_back(terminal.Screen());
        }
        const PtyResult paused =
            RunSteeredVesk({.environment = Environment()},
                           {"VESK_WRITE_PAUSE_US=" + std::to_string(PauseMicroseconds)});
        reference_.paused_length = paused.after_first_output;
        reference_ok_ = !run.hung && run.exit_status == 0 && fed == run.output.size() &&
                        run.settings_after == run.settings_before && paused.exit_status == 0 &&
                        paused.output == run.output;
    }
    static void TearDownTestSuite() { delete drive_; }

    void SetUp() override {
        ASSERT_TRUE(reference_ok_) << "the reference runs did not end complete and alike";
        ASSERT_GE(reference_.Writes(), 12u) << "a run makes a write per statement";
    }

    static std::vector<std::string> Environment() {
        std::vector<std::string> environment = FrozenClock();
        environment.push_back(drive_->Environment());
        return environment;
    }

    // A run that sends itself `signal_number` at its k-th write.
    static PtyResult SignalAtWrite(int signal_number, std::size_t k, int when) {
        return RunSteeredVesk({.environment = Environment()},
                              {"VESK_SIGNAL=" + std::to_string(signal_number),
                               "VESK_SIGNAL_WRITE=" + std::to_string(k),
                               std::string("VESK_SIGNAL_WHEN=") + WhenName(when)});
    }

    // The i-th of n runs sent `signal_number` from outside: spread from its
    // first output to a little past the end of a paused run; every other run
    // leaves the terminal unread until the signal.
    static PtyResult SignalAtMoment(int signal_number, int i, int n) {
        return RunSteeredVesk({.environment = Environment(),
                               .signal = signal_number,
                               .delay = reference_.paused_length * 11 / 10 * i / n,
                               .read_while_waiting = i % 2 == 0},
                              {"VESK_WRITE_PAUSE_US=" + std::to_string(PauseMicroseconds)});
    }

    // Checks a run sent SIGINT; returns the number of the reference's writes
    // it showed before the mark, or 0 when it ended complete.
    static std::size_t CheckBreak(const PtyResult& run) {
        EXPECT_FALSE(run.hung);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.settings_after, run.settings_before);
        EXPECT_EQ(run.output.find("Runtime error"), std::string::npos) << run.output;
        if (run.exit_status == 0) {
            EXPECT_EQ(run.output, reference_.output) << "a complete run shows the whole screen";
            return 0;
        }
        EXPECT_EQ(run.exit_status, 255);
        std::size_t same = 0;
        while (same < run.output.size() && same < reference_.output.size() &&
               run.output[same] == reference_.output[same]) {
            ++same;
        }
        std::size_t writes = 0;
        while (writes < reference_.Writes() && reference_.End(writes + 1) <= same) ++writes;
        if (writes == 0) {
            ADD_FAILURE() << "the first statement is not shown whole before the break";
            return 0;
        }
        const TerminalScreen& before = reference_.after_write[writes - 1];
        // Once the quotation window has been cleared it is the window until
        // the end steps.
        const Window& window =
            before.At(QuotationWindow.left, QuotationWindow.top) == QuotationWindow.blank
                ? QuotationWindow
                : WholeScreen;
        ExpectSameScreen(DrawOnTerminal(run.output), WithBreakMark(before, window));
        return writes;
    }

    static DriveRoot* drive_;
    static Reference reference_;
    static bool reference_ok_;
};

DriveRoot* Breaks::drive_ = nullptr;
Reference Breaks::reference_;
bool Breaks::reference_ok_ = false;

// The signal at each write: the break shows that write's statement whole.
// Only the last write, the end steps' own, lets the run end complete.
TEST_F(Breaks, AtEachWriteTheBreakFollowsThatStatement) {
    const std::size_t writes = reference_.Writes();
    for (std::size_t k = 1; k <= writes; ++k) {
        for (int when = k == 1 ? 2 : 0; when <= 2; ++when) {
            SCOPED_TRACE("SIGINT " + std::string(WhenName(when)) + " write " + std::to_string(k) +
                         " of " + std::to_string(writes));
            const PtyResult run = SignalAtWrite(SIGINT, k, when);
            const std::size_t shown = CheckBreak(run);
            if (k < writes) {
                EXPECT_EQ(shown, k);
            } else {
                EXPECT_EQ(run.exit_status, 0) << "the end steps hold the break off";
            }
            if (HasFailure()) return;
        }
    }
}

TEST_F(Breaks, AtRandomMomentsEveryRunEndsWholeOrByTheBreak) {
    std::map<std::size_t, int> breaks_after;  // writes shown before the mark: runs
    int complete = 0;
    for (int i = 0; i < RandomBreakRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const std::size_t shown = CheckBreak(SignalAtMoment(SIGINT, i, RandomBreakRuns));
        if (HasFailure()) return;
        if (shown == 0) {
            ++complete;
        } else {
            ++breaks_after[shown];
        }
    }
    std::string spread;
    for (const auto& [writes, runs] : breaks_after) {
        spread += " " + std::to_string(runs) + "x after write " + std::to_string(writes);
    }
    std::printf("SIGINT at random: %d complete, breaks:%s\n", complete, spread.c_str());
    EXPECT_GE(breaks_after.size(), 2u) << "the breaks did not land at varied points";
}

// The end signals at each write: the run ends by the signal with exactly the
// output written before it, unless the end steps had already begun.
TEST_F(Breaks, EndSignalsAtEachWriteLeaveWhatWasWritten) {
    const std::size_t writes = reference_.Writes();
    for (const int signal_number : EndSignals) {
        for (std::size_t k = 1; k <= writes; ++k) {
            for (int when = k == 1 ? 2 : 0; when <= 2; ++when) {
                SCOPED_TRACE(std::string(strsignal(signal_number)) + " " + WhenName(when) +
                             " write " + std::to_string(k) + " of " + std::to_string(writes));
                const PtyResult run = SignalAtWrite(signal_number, k, when);
                EXPECT_FALSE(run.hung);
                EXPECT_EQ(run.settings_after, run.settings_before);
                if (k == writes) {
                    EXPECT_EQ(run.signal, 0) << "the end steps hold the signal off";
                    EXPECT_EQ(run.exit_status, 0);
                    EXPECT_EQ(run.output, reference_.output);
                } else {
                    EXPECT_EQ(run.signal, signal_number);
                    const std::size_t start = reference_.End(k - 1), end = reference_.End(k);
                    const std::size_t shown = when == 0   ? start
                                              : when == 1 ? start + (end - start) / 2
                                                          : end;
                    EXPECT_EQ(run.output, reference_.output.substr(0, shown));
                }
                if (HasFailure()) return;
            }
        }
    }
}

TEST_F(Breaks, EndSignalsAtRandomMomentsGiveTheTerminalBack) {
    for (const int signal_number : EndSignals) {
        int complete = 0, ended = 0;
        for (int i = 0; i < RandomEndSignalRuns; ++i) {
            SCOPED_TRACE(std::string(strsignal(signal_number)) + ", run " + std::to_string(i));
            const PtyResult run = SignalAtMoment(signal_number, i, RandomEndSignalRuns);
            ASSERT_FALSE(run.hung);
            ASSERT_EQ(run.settings_after, run.settings_before);
            ASSERT_TRUE(reference_.output.starts_with(run.output)) << "nothing but the screen";
            if (run.signal == 0) {
                ASSERT_EQ(run.exit_status, 0);
                ASSERT_EQ(run.output, reference_.output);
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
}

}  // namespace
