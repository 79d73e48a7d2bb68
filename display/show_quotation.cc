/*
 * Shows one quotation in a window, then makes the whole screen the window again. LoadQuotation
 * must run before the layout, since it fills QuoteText and AuthorText; the loop then takes
 * QuoteText apart, CutLine measuring each line and Delete removing it.
 */
#include "display/show_quotation.h"

#include <cstdint>

#include "console/console.h"
#include "display/line_cut.h"
#include "display/load_quotation.h"
#include "run/colors.h"
#include "run/run_end.h"
#include "run/statement.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"

namespace {

constexpr ShortText WindowTitle{" Pellamor;"};
constexpr int EmptyRowsAfterTitle = 5;
constexpr std::uint8_t Blank = ' ';
constexpr std::uint8_t Bell = 7;

}  // namespace

void ShowQuotation() {
    bool last_line = false;
    ShortText AuthorText(MaxAuthorBytes);

    SetTextWindow(20, 5, 60, 20);
    SetColors(QuotationColors.foreground, QuotationColors.background);
    ClearTextWindow();
    // The title and notice show at once, however slow the disk.
    PaintScreen();
    CheckIoResult();
    LoadQuotation(AuthorText);
    ClearTextWindow();

    PutText(WindowTitle, 0);
    EndLineAndCheck();
    for (int row = 0; row < EmptyRowsAfterTitle; ++row) EndLineAndCheck();

    // For 50 characters without a blank, the first pass writes 38 and deletes them; the second
    // writes the other 12 and ends the loop.
    while (!last_line) {
        const LineCut cut = CutLine(QuoteText);
        last_line = cut.last;
        PutChar(Blank, 0);
        PutText(Copy(QuoteText, 1, cut.length), 0);
        EndLineAndCheck();
        if (!last_line) Delete(QuoteText, 1, cut.length);
    }

    EndLineAndCheck();
    // LoadQuotation leaves the author's codes unexpanded, so they are expanded here.
    PutText(ExpandText(AuthorText), AuthorFieldWidth);
    PutChar(Bell, 0);
    PutChar(Bell, 0);
    EndLineAndCheck();

    CloseQuotationFile();

    SetTextWindow(1, 1, ScreenColumns, ScreenRows);
    SetColors(TitleColors.foreground, TitleColors.background);
    MoveCursor(1, 22);
}
