#include "display/line_cut.h"

LineCut CutLine(const ShortText& remaining) {
    if (remaining.Length() <= QuotationLineLength) return {remaining.Length(), true, false};
    int p = QuotationLineLength;
    while (p >= 1 && remaining.At(p) != ' ') --p;
    if (p == 0) return {QuotationLineLength, false, true};
    return {p, false, false};
}

LineCount CountLines(const ShortText& text) {
    LineCount count{0, 0};
    ShortText remaining = text;
    for (;;) {
        const LineCut cut = CutLine(remaining);
        ++count.lines;
        if (cut.forced) ++count.forced_cuts;
        if (cut.last) return count;
        Delete(remaining, 1, cut.length);
    }
}
