// Pseudo-terminals for tests: a pair of a given size, the terminal's settings,
// and the one runner of the tests that puts a program (or a function of the
// test) on a terminal of its own and reads back what that terminal shows.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/terminal_screen.h"

struct Pty {
    int master = -1;
    int slave = -1;
};

// A new pair whose terminal is `columns` x `rows` (0 x 0: no size set), with
// the system's default settings. Aborts when none can be had.
Pty OpenPty(int columns, int rows);

// For a child process: starts a new session with the slave as its controlling
// terminal, in the foreground, and as standard input and output (and standard
// error when `with_error` is true).
void AttachToPty(int slave, bool with_error);

// Everything written to the terminal: reads the master until every descriptor
// of the slave is closed.
std::string ReadPtyOutput(int master);

// The settings of the terminal behind `fd` (either end), in the form of
// `stty -g`; empty when they cannot be read.
std::string TerminalSettings(int fd);

struct PtyOptions {
    std::vector<std::string> arguments;  // after the program's path
    // The program's whole environment, NAME=VALUE: nothing of the test's own
    // reaches it.
    std::vector<std::string> environment;
    int columns = 80, rows = 25;  // 0 x 0: no size set (the screen is read as 80x25)
    // Runs in the child once the terminal is attached, just before the
    // program or the function.
    std::function<void()> in_child;
    bool error_to_terminal = true;  // false: standard error stays the test's
    // When not 0, sent to the child `delay` after its first output.
    int signal = 0;
    std::chrono::microseconds delay{0};
    bool read_while_waiting = true;  // false: the terminal is not read until the signal
};

struct PtyResult {
    bool hung = false;      // the run outlived the watchdog and was killed
    int exit_status = -1;   // or -1 when the child died by a signal
    int signal = 0;         // the signal that ended it, or 0
    std::string output;     // every byte written to the terminal
    TerminalScreen screen;  // `output` as a terminal of the pty's size draws it
    TerminalCell pen;       // the colours its next character would get
    int bells = 0;          // bells that terminal sounded
    int scrolled_lines = 0;
    bool used_alternate_screen = false;
    std::string settings_before, settings_after;     // as TerminalSettings() reads them
    std::chrono::microseconds after_first_output{};  // from the first output to the end
};

// Runs `program` on a new pseudo-terminal, as its controlling terminal and
// standard input, output and error, without a core file, and waits for it
// (and whatever else holds the terminal) to end. A run that has not ended
// after a generous while (far more than any run needs, even under sanitizers
// on a loaded machine) is killed and marked hung.
PtyResult RunOnPty(const std::string& program, const PtyOptions& options = {});

// The same for `body`, run in a forked copy of the test process in place of a
// program: it must end the process. It is given the master, the terminal's
// keyboard, to type on. `options.arguments` and `environment` are not used.
PtyResult RunOnPty(const std::function<void(int keyboard)>& body, const PtyOptions& options = {});
