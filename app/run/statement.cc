#include "app/run/statement.h"

#include "app/run/run_end.h"
#include "console/console.h"

void EndWriteStatement(std::source_location here) {
    std::uint16_t status = 0;
    const bool broken = EndStatement(status);
    if (status != 0 && LastIoResult.Ok()) LastIoResult = {status, true, here};
    if (broken && status == 0) EndRun(255);
}

void EndLineAndCheck(std::source_location here) {
    EndLine();
    EndWriteStatement(here);
    CheckIoResult(here);
}
