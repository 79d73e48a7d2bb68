// The view: how the console's screen reaches standard output.
//
// When standard output is not a terminal, nothing is written until the end of
// the run; FinishView() then writes the final screen as 25 lines of text (code
// page 437 glyphs as UTF-8, trailing blanks removed, no control byte), with
// bells left out.
#pragma once

#include <cstdint>

// Chooses the view from standard output; called once at console start-up.
void StartView();

// Draws what the screen changed since the last draw (end of a write statement).
// Returns 0, or 101 when a write to standard output failed.
std::uint16_t DrawView();

// Brings standard output up to date with the screen at the end of a run,
// before the runtime error message. Returns 0 or 101.
std::uint16_t FinishView();
