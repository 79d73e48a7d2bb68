// Every sequence this view sends (ESC is 0x1B; r, c, f and b decimal numbers):
//   ESC [ r H          CUP: cursor to column 1 of row r
//   ESC [ r ; c H      CUP: cursor to column c of row r
//   ESC [ c G          CHA: cursor to column c of the cursor's row
//   ESC [ 0 ; f ; b m  SGR: plain attributes, foreground f, background b (the first colours)
//   ESC [ f ; b m      SGR: foreground f and background b
//   ESC [ f m          SGR: foreground f
//   ESC [ b m          SGR: background b
//   BEL (0x07)         the bell
// f is 30-37 or 90-97 and b is 40-47, from AnsiColors below. No erase
// sequence is ever sent (terminals differ in the colour they erase with), nor
// a mode change: every cell is painted with its character.
#include "console/terminal_view.h"

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "console/console.h"
#include "console/cp437.h"

namespace {

// The PC colour number (Black, Blue, Green, Cyan, Red, Magenta, Brown,
// LightGray, then their bright forms) as the terminal's colour number: 0-7 are
// SGR 30-37 / 40-47, 8-15 the bright foregrounds SGR 90-97.
constexpr int AnsiColors[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int ForegroundCode(std::uint8_t colour) {
    const int ansi = AnsiColors[colour & 15];
    return ansi < 8 ? 30 + ansi : 90 + ansi - 8;
}

int BackgroundCode(std::uint8_t colour) { return 40 + AnsiColors[colour & 7]; }

// Bells beyond this many in one update are not sent.
constexpr std::size_t MaxBells = 1024;

// The longest update: every cell with a cursor move (8 bytes), both colours
// (8) and a 3-byte glyph, the first colours' "0;" (2), the final cursor move
// and colours, and the bells.
constexpr std::size_t UpdateRoom = (ScreenRows * ScreenColumns + 1) * (8 + 8 + 3) + 2 + MaxBells;

char Update[UpdateRoom];
std::size_t UpdateLength;

int TerminalColumns = ScreenColumns;
int DrawnColumns = ScreenColumns;  // the screen's columns and rows that fit
int DrawnRows = ScreenRows;

Cell Drawn[ScreenRows][ScreenColumns];  // the cells as the terminal shows them
bool Painted;                           // false until the first update
volatile std::sig_atomic_t RepaintAsked = 0;

bool PenKnown;  // the terminal's colours, once the view has set them
std::uint8_t PenForeground;
std::uint8_t PenBackground;

int AtColumn, AtRow;      // the terminal's cursor during an update; 0 when unknown
int LeftColumn, LeftRow;  // where the last update left it

void Append(std::string_view bytes) {
    if (bytes.size() > UpdateRoom - UpdateLength) return;  // cannot happen: see UpdateRoom
    if (bytes.size() == 1) {
        Update[UpdateLength++] = bytes[0];  // most glyphs: no call to memcpy
        return;
    }
    std::memcpy(Update + UpdateLength, bytes.data(), bytes.size());
    UpdateLength += bytes.size();
}

// n from 0 to 999.
void AppendNumber(int n) {
    char digits[3];
    int count = 0;
    do {
        digits[2 - count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && count < 3);
    Append({digits + 3 - count, static_cast<std::size_t>(count)});
}

int NumberLength(int n) { return n < 10 ? 1 : n < 100 ? 2 : 3; }

// Column from `AtColumn` up to `column` of row `AtRow` are unchanged cells;
// when writing them again is no longer than a cursor move and needs no colour
// change, does so.
bool RepaintGap(int column) {
    const int gap = column - AtColumn;
    if (!PenKnown || gap > 3 + NumberLength(column)) return false;
    const Cell* row = Console().screen[AtRow - 1];
    for (int c = AtColumn; c < column; ++c) {
        const Cell& cell = row[c - 1];
        if (Cp437Glyph(cell.character).size() != 1 || cell.foreground != PenForeground ||
            cell.background != PenBackground) {
            return false;
        }
    }
    for (int c = AtColumn; c < column; ++c) Append(Cp437Glyph(row[c - 1].character));
    AtColumn = column;
    return true;
}

void MoveTo(int column, int row) {
    if (AtRow == row && AtColumn == column) return;
    if (AtRow == row && AtColumn != 0 && AtColumn < column && RepaintGap(column)) return;
    Append("\x1b[");
    if (AtRow == row) {
        AppendNumber(column);
        Append("G");
    } else {
        AppendNumber(row);
        if (column != 1) {
            Append(";");
            AppendNumber(column);
        }
        Append("H");
    }
    AtColumn = column;
    AtRow = row;
}

void SetPen(std::uint8_t foreground, std::uint8_t background) {
    const bool new_foreground = !PenKnown || foreground != PenForeground;
    const bool new_background = !PenKnown || background != PenBackground;
    if (!new_foreground && !new_background) return;
    Append(PenKnown ? "\x1b[" : "\x1b[0;");
    if (new_foreground) AppendNumber(ForegroundCode(foreground));
    if (new_foreground && new_background) Append(";");
    if (new_background) AppendNumber(BackgroundCode(background));
    Append("m");
    PenKnown = true;
    PenForeground = foreground;
    PenBackground = background;
}

void PaintCell(int column, int row, const Cell& cell) {
    MoveTo(column, row);
    SetPen(cell.foreground, cell.background);
    const std::string_view glyph = Cp437Glyph(cell.character);
    Append(glyph);
    if (column == TerminalColumns) {
        // The cursor waits at the last column for a wrap that never comes.
        AtColumn = 0;
        AtRow = 0;
    } else {
        // A terminal may draw a glyph beyond ASCII wider, or as several
        // characters (when it does not read UTF-8); the next cell then gets a
        // cursor move of its own.
        AtColumn = glyph.size() == 1 ? column + 1 : 0;
    }
}

// Printable ASCII (its own glyph) in the colours given.
bool IsPlain(const Cell& cell, std::uint8_t foreground, std::uint8_t background) {
    return cell.foreground == foreground && cell.background == background &&
           static_cast<unsigned>(cell.character - 0x20) < 0x5F;
}

// After PaintCell: the cells from `column` on that need painting and that
// are printable ASCII in the terminal's colours, written as their bytes in
// one tight loop, as PaintCell would write them. The last column is left to
// PaintCell. Returns the column after them.
int PaintPlainRun(int column, int row) {
    if (column != AtColumn || row != AtRow || !PenKnown) return column;
    // Locals, since every byte stored into Update may alias the globals.
    const Cell* cells = Console().screen[row - 1];
    const Cell* drawn = Drawn[row - 1];
    const std::uint8_t foreground = PenForeground;
    const std::uint8_t background = PenBackground;
    const int room = static_cast<int>(UpdateRoom - UpdateLength);
    const int last = std::min({DrawnColumns, TerminalColumns - 1, column - 1 + room});
    const int first = column;
    char* const next = Update + UpdateLength;  // next[c - first]: the byte of column c
    if (Painted) {
        for (; column <= last; ++column) {
            const Cell cell = cells[column - 1];
            if (!IsPlain(cell, foreground, background) || cell == drawn[column - 1]) break;
            next[column - first] = static_cast<char>(cell.character);
        }
    } else {
        // The first paint: every cell.
        for (; column <= last && IsPlain(cells[column - 1], foreground, background); ++column) {
            next[column - first] = static_cast<char>(cells[column - 1].character);
        }
    }
    UpdateLength += static_cast<std::size_t>(column - first);
    AtColumn = column;
    return column;
}

// The first column from `column` on whose cell differs from what was drawn,
// or DrawnColumns + 1: eight cells at a time while they all match.
int NextChangedColumn(const Cell* cells, const Cell* drawn, int column) {
    constexpr int Stride = 8;
    while (column + Stride - 1 <= DrawnColumns &&
           std::memcmp(cells + column - 1, drawn + column - 1, Stride * sizeof(Cell)) == 0) {
        column += Stride;
    }
    while (column <= DrawnColumns && cells[column - 1] == drawn[column - 1]) ++column;
    return column;
}

void ForgetDrawn() {
    Painted = false;
    PenKnown = false;
    LeftColumn = 0;
    LeftRow = 0;
}

}  // namespace

void StartTerminalView(int columns, int rows) {
    TerminalColumns = columns > 0 ? columns : ScreenColumns;
    DrawnColumns = std::min(TerminalColumns, ScreenColumns);
    DrawnRows = std::min(rows > 0 ? rows : ScreenRows, ScreenRows);
    RepaintAsked = 0;
    ForgetDrawn();
}

void AskTerminalRepaint() { RepaintAsked = 1; }

bool TerminalRepaintAsked() { return RepaintAsked != 0; }

std::string_view TerminalUpdate() {
    if (RepaintAsked != 0) {
        RepaintAsked = 0;
        ForgetDrawn();
    }
    const ConsoleState& console = Console();
    const ConsoleChanges changes = TakeConsoleChanges();
    UpdateLength = 0;
    // Keys that the terminal echoed since the last update may have moved its
    // cursor; the colours are only ever set here.
    AtColumn = 0;
    AtRow = 0;
    static_assert(sizeof(Cell) == 3, "rows are compared as bytes");
    for (int row = 1; row <= DrawnRows; ++row) {
        const Cell* cells = console.screen[row - 1];
        // A statement changes a row or a few: the others are skipped whole.
        if (Painted && ((changes.rows >> (row - 1) & 1) == 0 ||
                        std::memcmp(cells, Drawn[row - 1],
                                    static_cast<std::size_t>(DrawnColumns) * sizeof(Cell)) == 0)) {
            continue;
        }
        int column = 1;
        while (column <= DrawnColumns) {
            if (Painted) column = NextChangedColumn(cells, Drawn[row - 1], column);
            if (column > DrawnColumns) break;
            PaintCell(column, row, cells[column - 1]);
            column = PaintPlainRun(column + 1, row);
        }
        std::memcpy(Drawn[row - 1], cells, static_cast<std::size_t>(DrawnColumns) * sizeof(Cell));
    }
    Painted = true;

    // The console's cursor, or the nearest cell of a smaller terminal.
    const int column = std::min(console.cursor_column, DrawnColumns);
    const int row = std::min(console.cursor_row, DrawnRows);
    if (UpdateLength > 0 || column != LeftColumn || row != LeftRow) MoveTo(column, row);
    LeftColumn = column;
    LeftRow = row;
    SetPen(console.foreground, console.background);

    const std::size_t bells = std::min(static_cast<std::size_t>(changes.bells), MaxBells);
    for (std::size_t i = 0; i < bells; ++i) Append("\a");
    return {Update, UpdateLength};
}
