/*
 * Models a text screen in memory: cells with colours, a cursor, and a window that confines
 * writing, wrapping and scrolling. Output passes through PutText and PutChar to WriteByte, with
 * shortcuts that store runs of ordinary cells directly and must leave the same state as WriteByte
 * would. Changed rows and bells accumulate in Changes until TakeConsoleChanges collects them. The
 * cursor is kept in screen coordinates and inside the window, which the unchecked cell access
 * relies on.
 */
#include "console/console.h"

#include <algorithm>
#include <cstring>

#include "console/terminal.h"

// Has the type that a signal handler may write; EndStatement polls it.
volatile std::sig_atomic_t BreakRequest = 0;

namespace {

ConsoleState State;
ConsoleChanges Changes;

// Columns and rows count from 1, and nothing checks the range.
Cell& CellAt(int column, int row) { return State.screen[row - 1][column - 1]; }

Cell Blank() { return {' ', State.foreground, State.background}; }

// Rows top to bottom, counted from 1.
void MarkRows(int top, int bottom) {
    // Row r is bit r - 1: rows 3 to 5 give 31 & ~3 = 28. Shifting 2 by bottom - 1 keeps row 32
    // valid, where the shift wraps to 0 and subtracting 1 sets all bits.
    Changes.rows |=
        ((std::uint32_t{2} << (bottom - 1)) - 1) & ~((std::uint32_t{1} << (top - 1)) - 1);
}

// Rows top to bottom of the window, its columns only, become blanks in the
// current colours: the first row cell by cell, the others copied from it.
void BlankRows(int top, int bottom) {
    const Rectangle window = State.window;  // every cell stored could alias it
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
    const Rectangle window = State.window;
    const std::size_t width = static_cast<std::size_t>(window.right) - window.left + 1;
    // Going downwards, each row is read before it is overwritten. A window of one row skips the
    // loop and is just blanked.
    for (int row = window.top; row < window.bottom; ++row) {
        std::memcpy(&CellAt(window.left, row), &CellAt(window.left, row + 1), width * sizeof(Cell));
    }
    BlankRows(window.bottom, window.bottom);
    MarkRows(window.top, window.bottom);
}

// Leaves the column alone; on the window's bottom row the text moves up instead of the cursor
// moving down.
void LineFeed() {
    if (State.cursor_row < State.window.bottom) {
        ++State.cursor_row;
    } else {
        ScrollWindowUp();
    }
}

void WriteByte(std::uint8_t byte) {
    switch (byte) {
        case 7:
            ++Changes.bells;
            return;
        case 8:
            // Moves back without erasing and stops at the window's left column.
            if (State.cursor_column > State.window.left) --State.cursor_column;
            return;
        case 10:
            LineFeed();
            return;
        case 13:
            State.cursor_column = State.window.left;
            return;
        default:
            CellAt(State.cursor_column, State.cursor_row) = {byte, State.foreground,
                                                             State.background};
            Changes.rows |= std::uint32_t{1} << (State.cursor_row - 1);
            // The wrap happens at once, so filling the window's bottom right cell already scrolls
            // it.
            if (++State.cursor_column > State.window.right) {
                State.cursor_column = State.window.left;
                LineFeed();
            }
    }
}

// As many WriteByte(' '): the blanks that stop short of the window's right
// column go straight into their cells.
void PutBlanks(int count) {
    // With the right column at 80, the cursor at 76 and a count of 10, four blanks fill 76 to 79,
    // WriteByte puts one in 80 and wraps, and five remain for the next pass. A zero or negative
    // count does nothing.
    while (count > 0) {
        const int row = State.cursor_row;
        const int column = State.cursor_column;
        const int run = std::min(count, State.window.right - column);
        const Cell blank = Blank();
        Cell* const cells = &CellAt(column, row);
        for (int i = 0; i < run; ++i) cells[i] = blank;
        if (run > 0) Changes.rows |= std::uint32_t{1} << (row - 1);
        State.cursor_column = column + run;
        count -= run;
        if (count > 0) {
            WriteByte(' ');  // the right column's blank, with its wrap
            --count;
        }
    }
}

}  // namespace

const ConsoleState& Console() { return State; }

ConsoleChanges TakeConsoleChanges() {
    const ConsoleChanges taken = Changes;
    // Cleared on reading, so each change is handed out once.
    Changes = {};
    return taken;
}

void ResetConsole() {
    State.foreground = 7;
    State.background = 0;
    // The colours and the full window must be in place before BlankRows, which uses both.
    State.window = {1, 1, ScreenColumns, ScreenRows};
    BlankRows(1, ScreenRows);
    State.cursor_column = 1;
    State.cursor_row = 1;
    // Pending bells are dropped, while the rows just blanked stay marked as changed.
    Changes.bells = 0;
}

void SetTextWindow(int x1, int y1, int x2, int y2) {
    // Bounds that are out of range or reversed leave the window and cursor as they were.
    if (x1 < 1 || x1 > x2 || x2 > ScreenColumns || y1 < 1 || y1 > y2 || y2 > ScreenRows) return;
    State.window = {x1, y1, x2, y2};
    State.cursor_column = x1;
    State.cursor_row = y1;
}

void ClearTextWindow() {
    BlankRows(State.window.top, State.window.bottom);
    State.cursor_column = State.window.left;
    State.cursor_row = State.window.top;
}

void MoveCursor(int column, int row) {
    // Positions are relative to the window: with its left edge at 10, column 3 is screen column
    // 12. A target outside the window is ignored.
    const int x = State.window.left + column - 1;
    const int y = State.window.top + row - 1;
    if (column < 1 || row < 1 || x > State.window.right || y > State.window.bottom) return;
    State.cursor_column = x;
    State.cursor_row = y;
}

void SetForeground(std::uint8_t colour) { State.foreground = colour & 15; }

// Keeps three bits where the foreground keeps four, so 9 becomes 1 here but stays 9 there.
void SetBackground(std::uint8_t colour) { State.background = colour & 7; }

void PutText(const ShortText& text, int width) {
    // Right-justifies: a two-byte text in width 5 gets three blanks first. A text longer than the
    // width is written whole.
    PutBlanks(width - text.Length());
    const std::uint8_t* const bytes = text.Bytes();
    const int length = text.Length();
    int p = 1;
    while (p <= length) {
        // Ordinary bytes that stop short of the window's right column go
        // straight into their cells, as WriteByte would put them there.
        const int row = State.cursor_row;
        const int right = State.window.right;
        const std::uint8_t foreground = State.foreground;
        const std::uint8_t background = State.background;
        // Looked up again on each pass, because WriteByte may have moved the cursor to another
        // row.
        Cell* const cells = State.screen[row - 1];
        int column = State.cursor_column;
        const int first = p;
        for (; p <= length && column < right; ++p, ++column) {
            const std::uint8_t byte = bytes[p - 1];
            if (byte == 7 || byte == 8 || byte == 10 || byte == 13) break;
            cells[column - 1] = {byte, foreground, background};
        }
        // Nothing was stored if the pass began at a control byte or in the right column.
        if (p > first) {
            State.cursor_column = column;
            Changes.rows |= std::uint32_t{1} << (row - 1);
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
    // The carriage return is needed because LineFeed keeps the column.
    WriteByte(13);
    WriteByte(10);
}

bool EndStatement() {
    // True tells the caller that a break was pending; the request is not reset in this function's
    // own code.
    if (BreakRequest == 0) return false;
    DiscardWaitingKeys();
    PutText(ShortText("^C"), 0);
    EndLine();
    return true;
}
