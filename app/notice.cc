#include "app/notice.h"

#include <source_location>

#include "app/title_line.h"
#include "console/console.h"
#include "run/statement.h"

namespace {

// One notice line: `text` right-aligned to end in column `width`, then the
// line end; the check after it reports the caller's location.
void NoticeLine(const ShortText& text, int width,
                std::source_location here = std::source_location::current()) {
    PutText(text, width);
    EndLineAndCheck(here);
}

}  // namespace

void ShowNotice() {
    NoticeLine(Join(NoticePrefix, MakerName), 55);
    EndLineAndCheck();
    NoticeLine(ContributionRequest, 42);
    NoticeLine(AddressHeading, 48);
    EndLineAndCheck();
    NoticeLine(MakerName, 44);
    NoticeLine(StreetLine, 49);
    NoticeLine(CityLine, 43);
    EndLineAndCheck();
    NoticeLine(Thanks, 51);
}
