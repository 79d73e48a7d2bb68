// Write statements and the paints of the screen.
//
// EndWriteStatement closes a write statement: a recorded break request, once
// acted on by the console, ends the run with status 255. The screen reaches
// the terminal only when PaintScreen asks for it and at the end of the run.
#pragma once

#include <source_location>

void EndWriteStatement();

// Ends the line and, with it, the write statement, then checks it; the check
// reports the caller's location.
void EndLineAndCheck(std::source_location here = std::source_location::current());

// Paints the screen now, before the run waits on something slower than
// memory; a failed paint becomes the last input/output result (101) for the
// check that follows, which reports its own location.
void PaintScreen();
