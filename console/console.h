// The console: an 80x25 text screen of cells kept in memory, with an output
// window, a cursor and the current colours.
//
// Every console effect happens on this screen; the terminal (or the plain text
// written at the end of a run) is only a view of it (console/view.h). Writes
// act at the cursor:
// - 7 (bell) is counted for the view, nothing moves;
// - 8 (backspace) moves one column left unless in the window's left column;
// - 13 (carriage return) goes to the window's left column;
// - 10 (line feed) goes one row down, or scrolls the window up one row on its
//   bottom row (the new bottom row is blank in the current colours);
// - any other byte is put in the cursor's cell in the current colours and the
//   cursor moves right; past the window's right column it goes at once to the
//   left column with a line feed.
// A write statement is closed by EndStatement(), the only operation that acts
// on a recorded break request. Nothing here writes: the view paints the
// screen when the run asks it to (console/view.h).
#pragma once

#include <csignal>
#include <cstdint>

#include "base/short_text.h"

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;

// A character in its colours. No defaults: the screen is all zeros until
// ResetConsole(), so that it needs no code to start.
struct Cell {
    std::uint8_t character;
    std::uint8_t foreground;
    std::uint8_t background;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// Screen coordinates, counted from 1.
struct Rectangle {
    int left, top, right, bottom;
};

// The console's state, one value. screen[row - 1][column - 1] is the cell at
// (column, row); the cursor is in screen coordinates and always inside the
// window.
struct ConsoleState {
    Cell screen[ScreenRows][ScreenColumns];
    Rectangle window;
    int cursor_column, cursor_row;
    std::uint8_t foreground, background;  // the current colours
};

// What the console changed since the view last took its changes.
struct ConsoleChanges {
    std::uint32_t rows = 0;  // bit r - 1 for each row r whose cells may have changed
    int bells = 0;           // bells written
};

// The console as it stands, read-only: every change goes through the
// operations below.
const ConsoleState& Console();

// The changes since the last call, which the console then forgets: the
// view's one hand-off.
ConsoleChanges TakeConsoleChanges();

// Set (only) by the SIGINT handler; acted upon by EndStatement().
extern volatile std::sig_atomic_t BreakRequest;

// The state of a console that has just started: blank screen in light grey on
// black, the whole screen as window, cursor at the top-left; every row
// counts as changed, and no bell is pending.
void ResetConsole();

// Taken only when 1 <= x1 <= x2 <= 80 and 1 <= y1 <= y2 <= 25; then the
// cursor goes to the window's top-left cell. Otherwise nothing changes.
void SetTextWindow(int x1, int y1, int x2, int y2);

// Every cell of the window becomes a blank in the current colours; the cursor
// goes to window position (1, 1).
void ClearTextWindow();

// Window-relative, from 1; done only when the cell lies inside the window.
void MoveCursor(int column, int row);

void SetForeground(std::uint8_t colour);  // 0 to 15
void SetBackground(std::uint8_t colour);  // 0 to 7

// The text, preceded by the blanks it lacks to end in the field's last column
// when it is shorter than `width`. A text is never cut.
void PutText(const ShortText& text, int width);
void PutChar(std::uint8_t character, int width);

// A carriage return, then a line feed.
void EndLine();

// Closes a write statement: acts on a recorded break request (discards the
// waiting keys, then writes "^C" and a line end in the current colours).
// Returns true when it acted on one; the run must then end.
[[nodiscard]] bool EndStatement();
