#include "app/notice.h"

#include <source_location>

#include "app/constants.h"
#include "app/run_end.h"
#include "app/statement.h"
#include "console/console.h"

namespace {

// One notice line: `text` right-aligned to end in column `width`, then the
// line end. The statement's end and check carry the caller's location.
void NoticeLine(const ShortText& text, int width,
                std::source_location here = std::source_location::current()) {
    PutText(text, width);
    EndLine();
    EndWriteStatement(here);
    CheckIoResult(here);
}

// A line that holds only its line end.
void EmptyNoticeLine(std::source_location here = std::source_location::current()) {
    EndLine();
    EndWriteStatement(here);
    CheckIoResult(here);
}

}  // namespace

void ShowNotice() {
    NoticeLine(Join(NoticePrefix, MakerName), 55);
    EmptyNoticeLine();
    NoticeLine(ContributionRequest, 42);
    NoticeLine(AddressHeading, 48);
    EmptyNoticeLine();
    NoticeLine(MakerName, 44);
    NoticeLine(StreetLine, 49);
    NoticeLine(CityLine, 43);
    EmptyNoticeLine();
    NoticeLine(Thanks, 51);
}
