// Pseudo-terminals for tests: a pair of a given size, a process that runs on
// one as its controlling terminal, and the terminal's settings.
#pragma once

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
    std::vector<std::string> arguments;    // after the program's path
    std::vector<std::string> environment;  // NAME=VALUE, added to (or replacing) the test's own
    int columns = 80, rows = 25;
    std::function<void()> in_child;  // runs in the child just before exec
};

struct PtyResult {
    int exit_status = -1;   // or -1 when the program died by a signal
    int signal = 0;         // the signal that ended it, or 0
    std::string output;     // every byte it wrote to the terminal
    TerminalScreen screen;  // `output` as a terminal of the pty's size draws it
    TerminalCell pen;       // the colours its next character would get
    int bells = 0;          // bells that terminal sounded
    int scrolled_lines = 0;
    bool used_alternate_screen = false;
    std::string settings_before, settings_after;  // as TerminalSettings() reads them
};

// Runs `program` on a new pseudo-terminal, as its controlling terminal and
// standard input, output and error, and waits for it (and whatever else holds
// the terminal) to end.
PtyResult RunOnPty(const std::string& program, const PtyOptions& options = {});
