/*
 * Cuts a line off the front of a text by searching backwards for a blank, and counts lines by
 * repeating that cut on a copy.
 */
#include "display/line_cut.h"

LineCut CutLine(const ShortText& remaining) {
    if (remaining.Length() <= QuotationLineLength) return {remaining.Length(), true, false};
    int p = QuotationLineLength;
    while (p >= 1 && remaining.At(p) != ' ') --p;
    if (p == 0) return {QuotationLineLength, false, true};
    return {p, false, false};
}

LineCount CountLines(const ShortText& text) {
    LineCount count{0, 0, -1};
    ShortText remaining = text;
    for (int offset = 0;;) {
        const LineCut cut = CutLine(remaining);
        ++count.lines;
        if (cut.forced) {
            // Until the cut is added below, offset is still where this line starts.
            if (count.forced_cuts == 0) count.first_forced = offset;
            ++count.forced_cuts;
        }
        if (cut.last) return count;
        Delete(remaining, 1, cut.length);
        offset += cut.length;
    }
}
