// The console's screen drawn on a terminal with ECMA-48 sequences.
//
// The view remembers what it last drew. Each update holds only the cells that
// differ from that (the first holds every cell that fits), painted with their
// characters in their colours (code page 437 glyphs as UTF-8), then puts the
// terminal's cursor and colours where the console's stand, then one BEL per
// bell written since the last update. The screen is drawn from the terminal's
// top-left corner; on a terminal smaller than 80x25 nothing outside it is
// drawn and nothing wraps. Nothing here writes: the caller sends the bytes.
#pragma once

#include <string_view>

// A view on a terminal of `columns` x `rows` cells (a size of 0 counts as
// unknown and is taken as 80 or 25). Forgets what was drawn: the next update
// paints every cell.
void StartTerminalView(int columns, int rows);

// Forgets what was drawn, so that the next update paints every cell: for a
// run continued after a stop (the shell may have written over the screen).
// Safe to call from a signal handler.
void AskTerminalRepaint();

// Whether a repaint was asked since the last update began.
bool TerminalRepaintAsked();

// The bytes that bring the terminal up to date with the console; empty when
// it already is. Consumes the pending bells and records the screen as drawn.
// The bytes stay valid until the next call.
std::string_view TerminalUpdate();
