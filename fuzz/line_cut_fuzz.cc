// The quotation window's line cut over any text of 0 to 255 bytes.
//
// The text is laid out line by line as the window does it. The bytes of the
// remaining text past its length are poisoned for AddressSanitizer while
// CutLine looks at it, so a look beyond the text is a crash. Every layout
// must end within 255 lines; every line but the last holds 1 to 38
// characters, ends with a blank, and no blank follows it among positions 1 to
// 38 (the last blank was taken), unless the cut was forced, which happens
// only where positions 1 to 38 hold no blank; the last line holds the whole
// remaining text of fewer than 39 characters; the lines joined give the text
// back; and CountLines agrees with the layout.
#include <sanitizer/asan_interface.h>

#include <memory>
#include <string>

#include "base/short_text.h"
#include "display/line_cut.h"
#include "fuzz/fuzz_check.h"

namespace {

// Makes the bytes of `text` past its length unreadable, or readable again
// (nothing without AddressSanitizer). The text lies at the end of its own
// heap block, so the bytes up to the block's end are covered as well.
void Poison(const ShortText& text, bool poisoned) {
    const std::uint8_t* past = text.Bytes() + text.Length();
    const auto count = static_cast<std::size_t>(ShortText::Limit - text.Length());
    if (poisoned) {
        ASAN_POISON_MEMORY_REGION(past, count);
    } else {
        ASAN_UNPOISON_MEMORY_REGION(past, count);
    }
}

bool HasBlank(std::string_view text) { return text.find(' ') != std::string_view::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(ShortText::Limit)) return -1;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const auto held = std::make_unique<ShortText>(text);
    ShortText& remaining = *held;
    std::string joined;
    int lines = 0, forced = 0;
    for (;;) {
        FuzzCheck(++lines <= ShortText::Limit, "the layout ends within 255 lines");
        const std::string before(remaining.View());
        Poison(remaining, true);
        const LineCut cut = CutLine(remaining);
        Poison(remaining, false);

        const std::string_view window = std::string_view(before).substr(0, QuotationLineLength);
        if (cut.last) {
            FuzzCheck(before.size() <= QuotationLineLength,
                      "only a text of fewer than 39 is the last line");
            FuzzCheck(cut.length == static_cast<int>(before.size()), "the last line is whole");
            FuzzCheck(!cut.forced, "the last line is not forced");
            joined += before;
            break;
        }
        FuzzCheck(before.size() > QuotationLineLength, "a text of 39 or more is cut");
        FuzzCheck(cut.length >= 1 && cut.length <= QuotationLineLength, "a line of 1 to 38");
        if (cut.forced) {
            ++forced;
            FuzzCheck(!HasBlank(window), "a forced cut only where 1 to 38 hold no blank");
            FuzzCheck(cut.length == QuotationLineLength, "a forced cut takes 38");
        } else {
            const auto length = static_cast<std::size_t>(cut.length);
            FuzzCheck(before[length - 1] == ' ', "a line ends with its blank");
            FuzzCheck(!HasBlank(window.substr(length)), "the last blank up to 38 is taken");
        }
        joined += before.substr(0, static_cast<std::size_t>(cut.length));
        Delete(remaining, 1, cut.length);
    }
    FuzzCheck(joined == text, "the lines joined give the text back");

    const LineCount count = CountLines(ShortText(text));
    FuzzCheck(count.lines == lines, "CountLines counts the lines of the layout");
    FuzzCheck(count.forced_cuts == forced, "CountLines counts the forced cuts");
    return 0;
}
