// Runs a program inside a private tmux server and reads back the screen that
// tmux drew: every cell's glyph and SGR colours, and the cursor.
//
// Each run gets its own server (its socket and config in a temporary folder
// of its own, no status line), kills it afterwards and removes the folder:
// a run leaves nothing in tmux's socket folder. The
// program starts in a pane of the asked size with exactly the environment
// given (plus TERM from tmux, and VESK_DRIVE naming the fixture collection
// unless the environment given names it); once it has exited, the pane is captured
// before anything else is written to it.
#pragma once

#include <string>
#include <vector>

#include "tests/support/terminal_screen.h"

struct TmuxOptions {
    std::vector<std::string> command;      // program and arguments
    std::vector<std::string> environment;  // NAME=VALUE, the program's whole environment
    int columns = 80, rows = 25;
};

struct TmuxResult {
    bool ran = false;      // tmux started, the program ended and the pane was read
    int exit_status = -1;  // as the shell saw it (128 + n for signal n)
    TerminalScreen screen;
    std::string capture;  // capture-pane -p -e -N, as tmux gave it
};

TmuxResult RunInTmux(const TmuxOptions& options);

// Parses capture-pane -p -e -N output into a screen of the given size; cells
// that tmux left out are blanks in default colours.
TerminalScreen ParseCapture(const std::string& capture, int columns, int rows);

// Quotes `word` for /bin/sh.
std::string ShellQuote(const std::string& word);
