/*
 * Takes the run straight through from start-up to EndRun(0), with names and date prepared before
 * ShowTitleLine, which needs RunDate already filled.
 */
#include "app/run_sequence.h"

#include "app/notice.h"
#include "app/run/colors.h"
#include "app/run/names_and_date.h"
#include "app/run/random.h"
#include "app/run/run_end.h"
#include "app/run/runtime.h"
#include "app/title_line.h"
#include "display/show_quotation.h"

void RunSequence() {
    StartRun();
    SeedGenerator();
    PrepareNamesAndDate();
    SetColors(TitleColors.foreground, TitleColors.background);
    ShowTitleLine();
    ShowNotice();
    ShowQuotation();
    EndRun(0);
}
