#include "app/run_sequence.h"

#include "app/colors.h"
#include "app/constants.h"
#include "app/names_and_date.h"
#include "app/notice.h"
#include "app/random.h"
#include "app/run_end.h"
#include "app/runtime.h"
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
