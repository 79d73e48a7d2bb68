/*
 * Looks up cells by 1-based column and row, and joins their glyphs into row text.
 */
#include "tests/support/terminal_screen.h"

const TerminalCell& TerminalScreen::At(int column, int row) const {
    // A coordinate of 0 wraps to a huge index, so at() throws std::out_of_range, as it does past
    // the far edge.
    return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string TerminalScreen::RowText(int row) const { return RowText(row, 1, columns); }

std::string TerminalScreen::RowText(int row, int from, int to) const {
    std::string text;
    for (int column = from; column <= to; ++column) text += At(column, row).glyph;
    return text;
}

void PrintTo(const TerminalCell& cell, std::ostream* out) {
    *out << "'" << cell.glyph << "' " << cell.foreground << "/" << cell.background
         << (cell.other_attributes ? " +attributes" : "");
}
