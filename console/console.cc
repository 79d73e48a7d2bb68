#include "console/console.h"

#include <cstring>

#include "console/terminal.h"
#include "console/view.h"

Cell Screen[ScreenRows][ScreenColumns];
Rectangle TextWindow;
int CursorColumn;
int CursorRow;
std::uint8_t CurrentForeground;
std::uint8_t CurrentBackground;
int PendingBells;
std::uint32_t ChangedRows;
volatile std::sig_atomic_t BreakRequest = 0;

namespace {

Cell& CellAt(int column, int row) { return Screen[row - 1][column - 1]; }

Cell Blank() { return {' ', CurrentForeground, CurrentBackground}; }

// Rows top to bottom, counted from 1.
void MarkRows(int top, int bottom) {
    ChangedRows |=
        ((std::uint32_t{2} << (bottom - 1)) - 1) & ~((std::uint32_t{1} << (top - 1)) - 1);
}

// Rows top to bottom of the window, its columns only, become blanks in the
// current colours: the first row cell by cell, the others copied from it.
void BlankRows(int top, int bottom) {
    const Rectangle window = TextWindow;  // every cell stored could alias it
    const Cell blank = Blank();
    const std::size_t width = static_cast<std::size_t>(window.right) - window.left + 1;
    Cell* const first = &CellAt(window.left, top);
    for (std::size_t i = 0; i < width; ++i) first[i] = blank;
    for (int row = top + 1; row <= bottom; ++row) {
        std::memcpy(&CellAt(window.left, row), first, width * sizeof(Cell));
    }
    MarkRows(top, bottom);
}

void ScrollWindowUp() {
    const Rectangle window = TextWindow;
    const std::size_t width = static_cast<std::size_t>(window.right) - window.left + 1;
    for (int row = window.top; row < window.bottom; ++row) {
        std::memcpy(&CellAt(window.left, row), &CellAt(window.left, row + 1), width * sizeof(Cell));
    }
    BlankRows(window.bottom, window.bottom);
    MarkRows(window.top, window.bottom);
}

void LineFeed() {
    if (CursorRow < TextWindow.bottom) {
        ++CursorRow;
    } else {
        ScrollWindowUp();
    }
}

void WriteByte(std::uint8_t byte) {
    switch (byte) {
        case 7:
            ++PendingBells;
            return;
        case 8:
            if (CursorColumn > TextWindow.left) --CursorColumn;
            return;
        case 10:
            LineFeed();
            return;
        case 13:
            CursorColumn = TextWindow.left;
            return;
        default:
            CellAt(CursorColumn, CursorRow) = {byte, CurrentForeground, CurrentBackground};
            ChangedRows |= std::uint32_t{1} << (CursorRow - 1);
            if (++CursorColumn > TextWindow.right) {
                CursorColumn = TextWindow.left;
                LineFeed();
            }
    }
}

void PutBlanks(int count) {
    for (int i = 0; i < count; ++i) WriteByte(' ');
}

}  // namespace

void ResetConsole() {
    CurrentForeground = 7;
    CurrentBackground = 0;
    TextWindow = {1, 1, ScreenColumns, ScreenRows};
    BlankRows(1, ScreenRows);
    CursorColumn = 1;
    CursorRow = 1;
    PendingBells = 0;
}

void SetTextWindow(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || x1 > x2 || x2 > ScreenColumns || y1 < 1 || y1 > y2 || y2 > ScreenRows) return;
    TextWindow = {x1, y1, x2, y2};
    CursorColumn = x1;
    CursorRow = y1;
}

void ClearTextWindow() {
    BlankRows(TextWindow.top, TextWindow.bottom);
    CursorColumn = TextWindow.left;
    CursorRow = TextWindow.top;
}

void MoveCursor(int column, int row) {
    const int x = TextWindow.left + column - 1;
    const int y = TextWindow.top + row - 1;
    if (column < 1 || row < 1 || x > TextWindow.right || y > TextWindow.bottom) return;
    CursorColumn = x;
    CursorRow = y;
}

void SetForeground(std::uint8_t colour) { CurrentForeground = colour & 15; }

void SetBackground(std::uint8_t colour) { CurrentBackground = colour & 7; }

void PutText(const ShortText& text, int width) {
    PutBlanks(width - text.Length());
    const std::uint8_t* const bytes = text.Bytes();
    const int length = text.Length();
    int p = 1;
    while (p <= length) {
        // Ordinary bytes that stop short of the window's right column go
        // straight into their cells, as WriteByte would put them there.
        const int row = CursorRow;
        const int right = TextWindow.right;
        const std::uint8_t foreground = CurrentForeground;
        const std::uint8_t background = CurrentBackground;
        Cell* const cells = Screen[row - 1];
        int column = CursorColumn;
        const int first = p;
        for (; p <= length && column < right; ++p, ++column) {
            const std::uint8_t byte = bytes[p - 1];
            if (byte == 7 || byte == 8 || byte == 10 || byte == 13) break;
            cells[column - 1] = {byte, foreground, background};
        }
        if (p > first) {
            CursorColumn = column;
            ChangedRows |= std::uint32_t{1} << (row - 1);
        }
        // A control byte, or the right column's byte with its wrap.
        if (p <= length) WriteByte(bytes[p++ - 1]);
    }
}

void PutChar(std::uint8_t character, int width) {
    PutBlanks(width - 1);
    WriteByte(character);
}

void EndLine() {
    WriteByte(13);
    WriteByte(10);
}

bool EndStatement(std::uint16_t& status) {
    status = DrawView();
    if (status != 0 || BreakRequest == 0) return false;
    DiscardWaitingKeys();
    PutText(ShortText("^C"), 0);
    EndLine();
    status = DrawView();
    return true;
}
