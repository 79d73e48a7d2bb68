/*
 * Turns a failed input/output result into the end of the run. CheckIoResult hands a stored failure
 * to EndRunWithError, which runs EndSteps before it writes, so the message follows the final view.
 * EndRun takes the same steps without a message.
 */
#include "run/run_end.h"

#include <unistd.h>

#include <cstdlib>

#include "base/write_all.h"
#include "run/runtime.h"

IoStatus LastIoResult;

namespace {

ShortText ThreeDigits(std::uint16_t code) {
    // Leading zeros are kept, so 2 gives "002".
    const char digits[3] = {static_cast<char>('0' + code / 100 % 10),
                            static_cast<char>('0' + code / 10 % 10),
                            static_cast<char>('0' + code % 10)};
    return ShortText(std::string_view(digits, 3));
}

}  // namespace

ShortText RuntimeErrorMessage(std::uint16_t code, CheckLocation where) {
    return Join(Join(Join(Join(ShortText("Runtime error "), ThreeDigits(code)), ShortText(" at ")),
                     FormatLocation(where)),
                ShortText(".\r\n"));
}

void CheckIoResult(std::source_location here) {
    if (LastIoResult.Ok()) return;
    EndRunWithError(LastIoResult.code,
                    LocationOf(LastIoResult.located ? LastIoResult.where : here));
}

void CheckIoResult(const IoStatus& result, std::source_location here) {
    LastIoResult = result;
    CheckIoResult(here);
}

void EndRun(std::uint8_t status) {
    // A failed last paint replaces even the break status 255.
    if (EndSteps() != 0) status = DiskWriteError;
    std::exit(status);
}

void EndRunWithError(std::uint16_t code, CheckLocation where) {
    // The view's status is dropped here: the error that ended the run decides the exit status.
    EndSteps();
    const ShortText message = RuntimeErrorMessage(code, where);
    WriteAll(STDOUT_FILENO, message.Bytes(), static_cast<std::size_t>(message.Length()));
    std::exit(code);
}
