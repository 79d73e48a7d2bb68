#include "app/title_line.h"

#include "console/console.h"
#include "run/colors.h"
#include "run/names_and_date.h"
#include "run/run_end.h"
#include "run/statement.h"

// Columns of the fields: 1-19 maker, 20-31 product code, 32-36 " Ver:",
// 37-41 version, 42-50 version date, 51-70 run-date label, 71-79 run date.
void ShowTitleLine() {
    SetColors(TitleColors.foreground, TitleColors.background);
    ClearTextWindow();
    PutText(MakerName, 0);
    PutText(ProductCode, 12);
    PutText(VersionLabel, 0);
    PutText(VersionText, 5);
    PutText(VersionDate, 9);
    PutText(RunDateLabel, 0);
    PutText(RunDate, 9);
    EndWriteStatement();
    CheckIoResult();
    MoveCursor(1, 3);
}
