/*
 * Replays a run's output on an emulated terminal, then adds up how long a plain repaint of the
 * resulting screen would be, without building that repaint. OnePaintBytes walks the cells, and the
 * helpers above it supply the length of each escape sequence.
 */
#include "bench/one_paint.h"

#include <string>

#include "bench/run_command.h"
#include "tests/support/emulated_terminal.h"

namespace {

std::size_t Digits(int number) { return std::to_string(number).size(); }

// One colour's part of a CSI ... m: "93", or "38;5;208" for another form.
std::size_t ColourBytes(int code, bool foreground) {
    // Codes from 1000 up carry a palette index: 1208 costs 5 + 3 = 8 bytes, while 93 costs 2.
    if (code < 1000) return Digits(code);
    return std::string(foreground ? "38;5;" : "48;5;").size() + Digits(code - 1000);
}

std::size_t ColoursBytes(const TerminalCell& cell) {
    // The 4 is ESC, [, the semicolon and m, so 93;44 takes 4 + 2 + 2 = 8.
    return 4 + ColourBytes(cell.foreground, true) + ColourBytes(cell.background, false);
}

std::size_t CursorMoveBytes(int column, int row) { return 4 + Digits(row) + Digits(column); }

bool SameColours(const TerminalCell& a, const TerminalCell& b) {
    return a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

std::size_t OnePaintBytes(std::string_view output) {
    EmulatedTerminal terminal(TerminalColumns, TerminalRows);
    terminal.Feed(output);
    const TerminalScreen screen = terminal.Screen();
    std::size_t bytes = 0;
    // Null until the first cell, which therefore always pays for its colours; later rows carry on
    // from the row before.
    const TerminalCell* colours = nullptr;
    for (int row = 1; row <= screen.rows; ++row) {
        bytes += CursorMoveBytes(1, row);
        for (int column = 1; column <= screen.columns; ++column) {
            const TerminalCell& cell = screen.At(column, row);
            if (colours == nullptr || !SameColours(*colours, cell)) bytes += ColoursBytes(cell);
            colours = &cell;
            bytes += cell.glyph.size();
        }
    }
    bytes += CursorMoveBytes(screen.cursor_column, screen.cursor_row);
    const TerminalCell pen = terminal.Pen();
    if (colours != nullptr && !SameColours(*colours, pen)) bytes += ColoursBytes(pen);
    return bytes;
}
