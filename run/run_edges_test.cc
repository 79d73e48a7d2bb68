// The edges of a run on a terminal: the break request, the end steps and the
// signals. Each run happens in a child process whose controlling terminal,
// standard input and standard output are a pseudo-terminal of its own; the
// test reads back what the terminal drew and its settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "console/console.h"
#include "run/colors.h"
#include "run/run_end.h"
#include "run/runtime.h"
#include "run/statement.h"
#include "tests/support/emulated_terminal.h"
#include "tests/support/pty.h"
#include "tests/support/text.h"

namespace {

int PtyMaster = -1;  // in the child: the keyboard of its terminal

// Runs `run` in a child on a new pseudo-terminal of the given size, its
// standard error left to the test; `run` must end the process.
PtyResult RunOnPtyInChild(void (*run)(), int columns = 80, int rows = 25) {
    return RunOnPty(
        [run](int keyboard) {
            PtyMaster = keyboard;
            run();
            std::_Exit(99);  // `run` did not end the run
        },
        {.columns = columns, .rows = rows, .error_to_terminal = false});
}

[[noreturn]] void RunInChild(int slave, void (*run)()) {
    AttachToPty(slave, false);
    run();
    std::_Exit(99);  // `run` did not end the run
}

void Put(const char* text) { PutText(ShortText(text), 0); }

// Start-up, checked: the terminal no longer echoes keys, nor control keys.
void StartRunOnTerminal() {
    StartRun();
    termios settings{};
    if (tcgetattr(STDIN_FILENO, &settings) != 0 || (settings.c_lflag & (ECHO | ECHOCTL)) != 0) {
        std::_Exit(98);
    }
}

// The first statement of every run here: the title colours, a cleared screen
// and one line; then the screen is painted, as before a data file is opened.
void FirstStatement() {
    SetColors(TitleColors.foreground, TitleColors.background);
    ClearTextWindow();
    Put("first statement");
    EndWriteStatement();
    CheckIoResult();
    PaintScreen();
    CheckIoResult();
}

// Sends `signal_number` as the terminal does for a key: to this process,
// acted upon before the next statement.
void SignalNow(int signal_number) { kill(getpid(), signal_number); }

// Types "abc" and Enter on the terminal, and waits until the line is there
// to be read (and so has been echoed).
void TypeLine() {
    if (write(PtyMaster, "abc\r", 4) != 4) std::_Exit(97);
    pollfd line{STDIN_FILENO, POLLIN, 0};
    if (poll(&line, 1, -1) != 1) std::_Exit(96);
}

// Rows `first` to `last` full of the light shade (byte 0xB0, three bytes
// each on the terminal), painted at once.
void ShadeRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
        MoveCursor(1, row);
        Put(std::string(80, '\xB0').c_str());
        EndWriteStatement();
        CheckIoResult();
    }
    PaintScreen();
    CheckIoResult();
}

void SecondStatement() {
    MoveCursor(1, 5);
    SetColors(QuotationColors.foreground, QuotationColors.background);
    Put("second ");
    Put("statement");
    EndWriteStatement();
    CheckIoResult();
}

// Yellow on blue, black on light grey, as the terminal shows them.
const TerminalCell YellowOnBlue{" ", 93, 44, false};
const TerminalCell BlackOnLightGray{" ", 30, 47, false};

TerminalCell WithGlyph(TerminalCell cell, const std::string& glyph) {
    cell.glyph = glyph;
    return cell;
}

TEST(RunOnTerminal, EveryWayOutPutsBackTheTerminalSettings) {
    const struct {
        const char* name;
        void (*run)();
        int status, signal;  // how the run ends: its status, or the signal that ends it
    } cases[] = {
        {"complete run",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             EndRun(0);
         },
         0, 0},
        {"runtime error",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             LastIoResult = Fail(2);
             CheckIoResult();
         },
         2, 0},
        {"break",
         [] {
             StartRunOnTerminal();
             SignalNow(SIGINT);
             FirstStatement();
         },
         255, 0},
        {"break after the last statement",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             SignalNow(SIGINT);
             EndRun(0);
         },
         0, 0},
        {"SIGTERM",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             SignalNow(SIGTERM);
         },
         -1, SIGTERM},
        {"SIGHUP",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             SignalNow(SIGHUP);
         },
         -1, SIGHUP},
        {"SIGQUIT",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             SignalNow(SIGQUIT);
         },
         -1, SIGQUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PtyResult run = RunOnPtyInChild(c.run);
        EXPECT_EQ(run.exit_status, c.status);
        EXPECT_EQ(run.signal, c.signal);
        ASSERT_FALSE(run.settings_before.empty());
        EXPECT_EQ(run.settings_after, run.settings_before);
        EXPECT_EQ(run.screen.RowText(1).substr(0, 15), "first statement");
        EXPECT_EQ(run.screen.At(80, 25), YellowOnBlue);
    }
}

// Ctrl-C typed while the run waits between two statements: the next
// statement is shown whole, then "^C" where it left the cursor, in its
// colours, then a line end; the status is 255 and nothing else is written.
// The terminal here reads nothing until the run has ended, as a slow one
// lags behind, and the run has painted more than the kernel holds for it
// (4 KiB): the typed key makes the kernel drop the rest of that paint, still
// on its way, and the last paint must draw the screen again.
TEST(RunOnTerminal, TypedBreakEndsTheRunAfterTheNextStatement) {
    const Pty pty = OpenPty(80, 25);
    PtyMaster = pty.master;
    const std::string settings_before = TerminalSettings(pty.master);
    EXPECT_EXIT(RunInChild(pty.slave,
                           [] {
                               StartRunOnTerminal();
                               FirstStatement();
                               ShadeRows(7, 12);
                               sigset_t interrupt, before;
                               sigemptyset(&interrupt);
                               sigaddset(&interrupt, SIGINT);
                               sigprocmask(SIG_BLOCK, &interrupt, &before);
                               if (write(PtyMaster, "\x03", 1) != 1) std::_Exit(97);
                               while (BreakRequest == 0) sigsuspend(&before);
                               sigprocmask(SIG_SETMASK, &before, nullptr);
                               SecondStatement();
                           }),
                testing::ExitedWithCode(255), "");
    close(pty.slave);
    const std::string output = ReadPtyOutput(pty.master);
    EXPECT_EQ(TerminalSettings(pty.master), settings_before);
    close(pty.master);
    EmulatedTerminal terminal(80, 25);
    terminal.Feed(output);
    const TerminalScreen screen = terminal.Screen();
    EXPECT_EQ(Trimmed(screen.RowText(1)), "first statement");
    EXPECT_EQ(Trimmed(screen.RowText(5)), "second statement^C");
    for (int column = 1; column <= 18; ++column) {
        EXPECT_EQ(screen.At(column, 5).background, 47) << column;
    }
    EXPECT_EQ(screen.At(17, 5), WithGlyph(BlackOnLightGray, "^"));
    EXPECT_EQ(screen.At(18, 5), WithGlyph(BlackOnLightGray, "C"));
    EXPECT_EQ(screen.At(19, 5), YellowOnBlue);
    EXPECT_EQ(screen.At(80, 25), YellowOnBlue);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(screen.cursor_row, 6);
    EXPECT_EQ(terminal.Pen(), BlackOnLightGray);  // colours are not reset
    // The terminal echoed no "^C" of its own, and no message followed.
    EXPECT_EQ(output.find("^C"), output.rfind("^C"));
    EXPECT_EQ(output.find("Runtime error"), std::string::npos);
    for (int row : {2, 3, 4, 6}) EXPECT_EQ(Trimmed(screen.RowText(row)), "") << row;
    std::string shade;
    for (int column = 1; column <= 80; ++column) shade += "\u2591";
    for (int row = 7; row <= 12; ++row) EXPECT_EQ(screen.RowText(row), shade) << row;
}

// Keys typed during the run: the terminal does not echo them, they stay
// queued for what runs next, and a break discards them.
TEST(RunOnTerminal, BreakDiscardsWaitingKeys) {
    const struct {
        const char* name;
        void (*run)();
        int status, waiting, cursor_row;
    } cases[] = {
        {"break",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             TypeLine();
             SignalNow(SIGINT);
             SecondStatement();
         },
         255, 0, 6},
        {"no break",
         [] {
             StartRunOnTerminal();
             FirstStatement();
             TypeLine();
             SecondStatement();
             EndRun(0);
         },
         0, 4, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Pty pty = OpenPty(80, 25);
        PtyMaster = pty.master;
        EXPECT_EXIT(RunInChild(pty.slave, c.run), testing::ExitedWithCode(c.status), "");
        int waiting = -1;
        ASSERT_EQ(ioctl(pty.slave, FIONREAD, &waiting), 0);
        EXPECT_EQ(waiting, c.waiting);
        close(pty.slave);
        const std::string output = ReadPtyOutput(pty.master);
        close(pty.master);
        EXPECT_EQ(output.find("abc"), std::string::npos) << "the keys were echoed";
        const TerminalScreen screen = DrawOnTerminal(output);
        EXPECT_EQ(screen.RowText(5).substr(0, 16), "second statement");
        EXPECT_EQ(screen.cursor_row, c.cursor_row);
    }
}

// The message starts where the cleared window put the cursor, after the
// window has been drawn, and is the last thing written.
TEST(RunOnTerminal, RuntimeErrorMessageComesLastAtTheCursor) {
    const PtyResult run = RunOnPtyInChild([] {
        StartRunOnTerminal();
        FirstStatement();
        SetTextWindow(20, 5, 60, 20);
        SetColors(QuotationColors.foreground, QuotationColors.background);
        ClearTextWindow();
        LastIoResult = Fail(2);
        CheckIoResult();
    });
    EXPECT_EQ(run.exit_status, 2);
    const std::string row5 = run.screen.RowText(5);
    EXPECT_EQ(row5.substr(19, 21), "Runtime error 002 at ") << row5;
    EXPECT_EQ(row5.substr(50, 10), std::string(10, ' '));
    EXPECT_EQ(run.screen.At(60, 20), BlackOnLightGray);
    EXPECT_EQ(run.screen.At(61, 20), YellowOnBlue);
    EXPECT_EQ(run.screen.cursor_column, 1);
    EXPECT_EQ(run.screen.cursor_row, 6);
    const std::size_t message = run.output.find("Runtime error 002 at ");
    ASSERT_NE(message, std::string::npos);
    // "... at XXXX:YYYY." and CR LF end the output (the terminal's output
    // processing makes the LF a CR LF).
    EXPECT_EQ(run.output.size(), message + 34);
    EXPECT_EQ(run.output.substr(run.output.size() - 4), ".\r\r\n");
    EXPECT_EQ(run.settings_after, run.settings_before);
}

// The size is read at start-up: on a small terminal only what fits is drawn,
// nothing scrolls, and the cursor goes to the nearest cell.
TEST(RunOnTerminal, SmallTerminalShowsWhatFits) {
    const PtyResult run = RunOnPtyInChild(
        [] {
            StartRunOnTerminal();
            FirstStatement();
            for (int row = 2; row <= 24; ++row) {
                MoveCursor(1, row);
                PutText(ShortText(std::string(80, static_cast<char>('a' + row))), 0);
                EndWriteStatement();
                CheckIoResult();
            }
            MoveCursor(70, 22);
            EndRun(0);
        },
        30, 8);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.scrolled_lines, 0);
    EXPECT_EQ(run.screen.RowText(1), "first statement" + std::string(15, ' '));
    EXPECT_EQ(run.screen.RowText(2), std::string(30, 'c'));
    EXPECT_EQ(run.screen.RowText(8), std::string(30, 'i'));
    EXPECT_EQ(run.screen.At(30, 8), WithGlyph(YellowOnBlue, "i"));
    EXPECT_EQ(run.screen.cursor_column, 30);
    EXPECT_EQ(run.screen.cursor_row, 8);
}

// SIGPIPE stays ignored to the exit: the message, written after the end
// steps to a pipe that nobody reads, fails quietly and the status is the code.
TEST(RunEnd, MessageToAPipeWithoutReaderKeepsTheCode) {
    EXPECT_EXIT(
        {
            int ends[2];
            if (pipe(ends) != 0) std::_Exit(97);
            close(ends[0]);
            dup2(ends[1], STDOUT_FILENO);
            StartRun();
            LastIoResult = Fail(2);
            CheckIoResult();
        },
        testing::ExitedWithCode(2), "");
}

// A signal that was ignored when the run started (a background job of a
// shell without job control, nohup) stays ignored: no break, no end.
TEST(RunEnd, SignalsIgnoredAtStartStayIgnored) {
    EXPECT_EXIT(
        {
            dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
            signal(SIGINT, SIG_IGN);
            signal(SIGHUP, SIG_IGN);
            StartRun();
            SignalNow(SIGINT);
            SignalNow(SIGHUP);
            FirstStatement();
            EndRun(0);
        },
        testing::ExitedWithCode(0), "");
}

// A terminal that goes away during the run: the next statement's write
// fails and its check ends the run with 101.
TEST(RunOnTerminal, FailedTerminalWriteEndsWith101) {
    EXPECT_EXIT(
        {
            const Pty going = OpenPty(80, 25);
            dup2(going.slave, STDOUT_FILENO);
            close(going.slave);
            StartRun();
            close(going.master);
            FirstStatement();
            std::_Exit(99);
        },
        testing::ExitedWithCode(101), "");
}

}  // namespace
