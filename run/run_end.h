// The one failure test and the only two ways a run ends.
#pragma once

#include <cstdint>
#include <source_location>

#include "base/io_status.h"
#include "base/short_text.h"
#include "run/check_location.h"

// The last input/output result: 0 while every operation has succeeded; a
// failing operation stores its status here.
extern IoStatus LastIoResult;

// Returns at once when LastIoResult is 0; otherwise ends the run with its code,
// at the location the status carries or, without one, at this call's.
void CheckIoResult(std::source_location here = std::source_location::current());

// Takes `result` as the last input/output result, then checks it.
void CheckIoResult(const IoStatus& result,
                   std::source_location here = std::source_location::current());

// Runs the end steps and exits with `status`; writes nothing. A final view
// that cannot be written whole turns the status into 101.
[[noreturn]] void EndRun(std::uint8_t status);

// Runs the end steps, writes the runtime error message to standard output and
// exits with `code`.
[[noreturn]] void EndRunWithError(std::uint16_t code, CheckLocation where);

// "Runtime error NNN at XXXX:YYYY." followed by CR LF.
ShortText RuntimeErrorMessage(std::uint16_t code, CheckLocation where);
