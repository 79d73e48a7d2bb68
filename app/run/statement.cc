/*
 * Turns a statement's console outcome into LastIoResult or the run's end.
 */
#include "app/run/statement.h"

#include "app/run/run_end.h"
#include "console/console.h"

void EndWriteStatement(std::source_location here) {
    const StatementEnd end = EndStatement();
    // An earlier unchecked failure stays, keeping its own location.
    if (end.status != 0 && LastIoResult.Ok()) LastIoResult = {end.status, true, here};
    if (end.broken && end.status == 0) EndRun(255);
}

void EndLineAndCheck(std::source_location here) {
    EndLine();
    EndWriteStatement(here);
    CheckIoResult(here);
}
