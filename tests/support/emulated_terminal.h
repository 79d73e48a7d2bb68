// A terminal emulator inside the test process (libvterm), for seeing bytes as
// a terminal draws them: feed it what a program wrote, then read the screen.
//
// It reads UTF-8 and starts blank, with the cursor at the top-left and the
// default colours. Lines pushed off the top (a scroll or a wrap on the last
// row), bells and switches to the alternate screen are counted.
#pragma once

#include <string_view>

#include "tests/support/terminal_screen.h"

struct VTerm;
struct VTermScreen;

class EmulatedTerminal {
  public:
    EmulatedTerminal(int columns, int rows);
    ~EmulatedTerminal();
    EmulatedTerminal(const EmulatedTerminal&) = delete;
    EmulatedTerminal& operator=(const EmulatedTerminal&) = delete;

    void Feed(std::string_view bytes);

    // The cells (colours as SGR codes, see TerminalCell) and the cursor.
    TerminalScreen Screen() const;

    // The colours (and attributes) the next character written would get.
    TerminalCell Pen() const;

    int Bells() const { return events_.bells; }
    int ScrolledLines() const { return events_.scrolled_lines; }
    bool UsedAlternateScreen() const { return events_.used_alternate_screen; }

    struct Events {
        int bells = 0;
        int scrolled_lines = 0;
        bool used_alternate_screen = false;
    };

  private:
    int columns_, rows_;
    VTerm* terminal_;
    VTermScreen* screen_;
    Events events_;
};

// What `bytes` leave on a fresh terminal of the given size.
TerminalScreen DrawOnTerminal(std::string_view bytes, int columns = 80, int rows = 25);
