// The view: how the console's screen reaches standard output.
//
// When standard output is a terminal (and TERM is not "dumb"), the screen is
// painted when the run asks for it: each paint sends the cells changed since
// the last one, the cursor and the colours, and the pending bells, in one
// write (console/terminal_view.h). Otherwise nothing is written until the end
// of the run; FinishView() then writes the final screen as 25 lines of text
// (code page 437 glyphs as UTF-8, trailing blanks removed, no control byte),
// with bells left out.
#pragma once

#include <cstdint>

// Chooses the view from standard output and TERM, and reads a terminal's
// size; called once at console start-up.
void StartView();

// Paints what the screen changed since the last paint, before the run waits
// on something slower than memory. Returns 0, or 101 when a write to standard
// output failed.
std::uint16_t PaintView();

// Brings standard output up to date with the screen at the end of a run,
// before the runtime error message: on a terminal the last paint, otherwise
// the final screen as text. Returns 0 or 101.
std::uint16_t FinishView();
