// The screen a test expects, painted cell by cell from a layout, and compared
// with what a terminal drew or with the plain text of a run.
//
// Colours are SGR codes, as tmux reports them (tests/support/tmux.h); cells
// hold single bytes, so a layout paints ASCII only.
#pragma once

#include <string>
#include <vector>

#include "tests/support/tmux.h"

struct SgrColors {
    int foreground, background;
};

inline constexpr SgrColors YellowOnBlue{93, 44};
inline constexpr SgrColors BlackOnLightGray{30, 47};

class ExpectedScreen {
  public:
    explicit ExpectedScreen(SgrColors colors, int columns = 80, int rows = 25);

    // Every cell of the rectangle (columns left to right, rows top to bottom,
    // from 1) becomes a blank in `colors`.
    void Fill(int left, int top, int right, int bottom, SgrColors colors);

    // `text` from (column, row) on, in `colors`; it must fit in the row.
    void Write(int column, int row, const std::string& text, SgrColors colors);

    // Like Write, in the colours the first cell already has.
    void Write(int column, int row, const std::string& text);

    int cursor_column = 1, cursor_row = 1;

    // Every row, trailing blanks removed, each followed by a line feed: what a
    // run with standard output not a terminal writes.
    std::string PlainText() const;

    // "" when `screen` has the same size, glyphs, colours and cursor; otherwise
    // a description of each difference, expected against seen.
    std::string Differences(const TerminalScreen& screen) const;

  private:
    struct Cell {
        char character;
        SgrColors colors;
    };
    int columns_, rows_;
    std::vector<std::vector<Cell>> cells_;
};
