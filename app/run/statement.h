// EndWriteStatement: closes a write statement. The view is drawn; a failed
// write becomes the last input/output result (101) for the check that follows;
// a recorded break request, once acted on by the console, ends the run with
// status 255.
#pragma once

#include <source_location>

void EndWriteStatement(std::source_location here = std::source_location::current());

// Ends the line and, with it, the write statement, then checks it; the
// statement and the check carry the caller's location.
void EndLineAndCheck(std::source_location here = std::source_location::current());
