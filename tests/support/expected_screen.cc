/*
 * Holds the expected screen as a grid of characters and colours, and reports how a drawn screen
 * departs from it. The constructor blanks the grid, Fill and Write paint over it in call order, so
 * later calls win, and PlainText and Differences read the result. Positions are counted from 1 for
 * callers and from 0 in cells_.
 */
#include "tests/support/expected_screen.h"

#include <cstdio>

ExpectedScreen::ExpectedScreen(SgrColors colors, int columns, int rows)
    : columns_(columns),
      rows_(rows),
      cells_(static_cast<std::size_t>(rows),
             std::vector<Cell>(static_cast<std::size_t>(columns), Cell{' ', colors})) {}

// Both ends are included, so left 1 and right 80 cover 80 columns; a right below left paints
// nothing. The rectangle must lie within the grid, as these indexes are not range-checked.
void ExpectedScreen::Fill(int left, int top, int right, int bottom, SgrColors colors) {
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = {
                ' ', colors};
        }
    }
}

// The at() calls throw std::out_of_range for a row or text outside the grid; cells before the
// overrun are painted by then.
void ExpectedScreen::Write(int column, int row, const std::string& text, SgrColors colors) {
    auto& cells = cells_.at(static_cast<std::size_t>(row - 1));
    for (std::size_t i = 0; i < text.size(); ++i) {
        cells.at(static_cast<std::size_t>(column - 1) + i) = {text[i], colors};
    }
}

void ExpectedScreen::Write(int column, int row, const std::string& text) {
    Write(column, row, text,
          cells_.at(static_cast<std::size_t>(row - 1))
              .at(static_cast<std::size_t>(column - 1))
              .colors);
}

std::string ExpectedScreen::PlainText() const {
    std::string text;
    for (const auto& row : cells_) {
        std::string line;
        for (const Cell& cell : row) line += cell.character;
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    }
    return text;
}

std::string ExpectedScreen::Differences(const TerminalScreen& screen) const {
    std::string report;
    char line[200];
    // With another size the cells do not correspond, so nothing further is compared.
    if (screen.columns != columns_ || screen.rows != rows_) {
        std::snprintf(line, sizeof line, "size: expected %dx%d, seen %dx%d\n", columns_, rows_,
                      screen.columns, screen.rows);
        return line;
    }
    int rows_reported = 0;
    // The report stops after eight differing rows to stay readable; matching rows do not count.
    for (int row = 1; row <= rows_ && rows_reported < 8; ++row) {
        std::string expected_text, seen_text, first_fault;
        int colour_faults = 0;
        for (int column = 1; column <= columns_; ++column) {
            const Cell& want =
                cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            const TerminalCell& seen = screen.At(column, row);
            expected_text += want.character;
            seen_text += seen.glyph;
            if (seen.foreground == want.colors.foreground &&
                seen.background == want.colors.background && !seen.other_attributes) {
                continue;
            }
            // Only the first wrong cell of a row is described, the rest are counted: wrong colours
            // in columns 5, 6 and 9 give "from column 5" and "(3 cells)".
            if (colour_faults++ == 0) {
                std::snprintf(
                    line, sizeof line, "row %d: from column %d, expected SGR %d;%d, seen %d;%d%s",
                    row, column, want.colors.foreground, want.colors.background, seen.foreground,
                    seen.background, seen.other_attributes ? " with other attributes" : "");
                first_fault = line;
            }
        }
        // Text is compared as whole rows because a seen glyph may take several bytes where an
        // expected cell has one.
        const bool text_differs = expected_text != seen_text;
        if (colour_faults > 0) {
            report += first_fault + " (" + std::to_string(colour_faults) + " cells)\n";
        }
        if (text_differs) {
            report += "row " + std::to_string(row) + " expected [" + expected_text + "]\n";
            report += "row " + std::to_string(row) + "     seen [" + seen_text + "]\n";
        }
        if (colour_faults > 0 || text_differs) ++rows_reported;
    }
    if (rows_reported == 8) report += "(more rows not compared)\n";
    if (screen.cursor_column != cursor_column || screen.cursor_row != cursor_row) {
        std::snprintf(line, sizeof line,
                      "cursor: expected column %d row %d, seen column %d row %d\n", cursor_column,
                      cursor_row, screen.cursor_column, screen.cursor_row);
        report += line;
    }
    return report;
}
