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

// An interactive tmux pane for tests of job control: a private server whose
// one pane, of 80x25, runs `command` (a shell, typically) with exactly the
// environment given (plus TERM from tmux). Keys are typed as a user types
// them; the screen can be read at any time. The server and its folder go
// with the session.
class TmuxSession {
  public:
    TmuxSession(const std::vector<std::string>& command,
                const std::vector<std::string>& environment);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool Started() const { return started_; }
    // A folder of the session's own for the test's files.
    const std::string& Folder() const { return folder_; }
    // The pane's terminal device, for reading its settings.
    std::string TerminalPath();

    // tmux send-keys: each key name ("C-z", "Enter") or literal text.
    void Type(const std::vector<std::string>& keys);
    // Types `text` literally, then Enter.
    void TypeLine(const std::string& text);

    TerminalScreen Screen();
    // Waits up to `seconds` for some row of the screen to hold `text`.
    bool WaitForText(const std::string& text, int seconds = 20);

  private:
    std::string folder_, server_;
    bool started_ = false;
};

// Parses capture-pane -p -e -N output into a screen of the given size; cells
// that tmux left out are blanks in default colours.
TerminalScreen ParseCapture(const std::string& capture, int columns, int rows);

// Quotes `word` for /bin/sh.
std::string ShellQuote(const std::string& word);
