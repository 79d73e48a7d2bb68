// A terminal's screen as a test reads it back: every cell's glyph and SGR
// colours, and the cursor. Filled by the tmux harness (tests/support/tmux.h)
// and by the terminal emulator in the test process (tests/support/emulated_terminal.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

// One cell. Colours are SGR codes: 30-37 and 90-97 for the foreground, 40-47
// and 100-107 for the background, 39 and 49 for the terminal's default;
// another form of colour (38;5;n) shows as 1000 + n.
struct TerminalCell {
    std::string glyph = " ";  // UTF-8
    int foreground = 39;
    int background = 49;
    bool other_attributes = false;  // bold, reverse, underline ...

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalScreen {
    int columns = 0, rows = 0;
    std::vector<std::vector<TerminalCell>> cells;  // [row - 1][column - 1]
    int cursor_column = 0, cursor_row = 0;         // counted from 1

    // The cell at (column, row), counted from 1.
    const TerminalCell& At(int column, int row) const;

    // The glyphs of row `row` (from 1), all columns, or columns `from` to `to`.
    std::string RowText(int row) const;
    std::string RowText(int row, int from, int to) const;
};

// For test failure messages: glyph, colours and other attributes.
void PrintTo(const TerminalCell& cell, std::ostream* out);
