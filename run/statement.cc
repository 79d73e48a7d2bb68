/*
 * Closes write statements: a recorded break ends the run here, before EndLineAndCheck looks at any
 * stored failure.
 */
#include "run/statement.h"

#include "console/console.h"
#include "console/view.h"
#include "run/run_end.h"

void EndWriteStatement() {
    if (EndStatement()) EndRun(255);
}

void PaintScreen() {
    const std::uint16_t status = PaintView();
    // An earlier failure is kept for the next check.
    if (status != 0 && LastIoResult.Ok()) LastIoResult = {status, false, {}};
}

void EndLineAndCheck(std::source_location here) {
    EndLine();
    EndWriteStatement();
    CheckIoResult(here);
}
