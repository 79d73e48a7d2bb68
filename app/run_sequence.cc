/*
 * Runs the start-up, display and exit steps once, in order.
 */
#include "app/run_sequence.h"

#include "app/notice.h"
#include "app/title_line.h"
#include "display/show_quotation.h"
#include "run/colors.h"
#include "run/names_and_date.h"
#include "run/random.h"
#include "run/run_end.h"
#include "run/runtime.h"

void RunSequence() {
    StartRun();
    SeedGenerator();
    // Must precede ShowTitleLine, which writes RunDate.
    PrepareNamesAndDate();
    SetColors(TitleColors.foreground, TitleColors.background);
    ShowTitleLine();
    ShowNotice();
    ShowQuotation();
    // Must not return, as RunSequence is [[noreturn]].
    EndRun(0);
}
