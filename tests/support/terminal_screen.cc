#include "tests/support/terminal_screen.h"

const TerminalCell& TerminalScreen::At(int column, int row) const {
    return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(column - 1));
}

std::string TerminalScreen::RowText(int row) const {
    std::string text;
    for (const TerminalCell& cell : cells[static_cast<std::size_t>(row - 1)]) text += cell.glyph;
    return text;
}

void PrintTo(const TerminalCell& cell, std::ostream* out) {
    *out << "'" << cell.glyph << "' " << cell.foreground << "/" << cell.background
         << (cell.other_attributes ? " +attributes" : "");
}
