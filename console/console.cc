#include "console/console.h"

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

void ScrollWindowUp() {
    for (int row = TextWindow.top; row < TextWindow.bottom; ++row) {
        for (int column = TextWindow.left; column <= TextWindow.right; ++column) {
            CellAt(column, row) = CellAt(column, row + 1);
        }
    }
    const Cell blank = Blank();
    for (int column = TextWindow.left; column <= TextWindow.right; ++column) {
        CellAt(column, TextWindow.bottom) = blank;
    }
    MarkRows(TextWindow.top, TextWindow.bottom);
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
    for (auto& row : Screen) {
        for (auto& cell : row) cell = Blank();
    }
    MarkRows(1, ScreenRows);
    TextWindow = {1, 1, ScreenColumns, ScreenRows};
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
    // Each cell stored may alias the colours: the blank is made once.
    const Cell blank = Blank();
    for (int row = TextWindow.top; row <= TextWindow.bottom; ++row) {
        for (int column = TextWindow.left; column <= TextWindow.right; ++column) {
            CellAt(column, row) = blank;
        }
    }
    MarkRows(TextWindow.top, TextWindow.bottom);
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
    for (int p = 1; p <= text.Length(); ++p) WriteByte(text.At(p));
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
