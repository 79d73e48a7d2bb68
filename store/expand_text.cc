/*
 * Expands a working copy in place from front to back, so the caller's text stays as it was and
 * each inserted letter is passed over as a literal.
 */
#include "store/expand_text.h"

#include "store/fragment_table.h"

ShortText ExpandText(const ShortText& text) {
    ShortText working(ShortText::Limit);
    working.Store(text);
    int i = 1;
    while (i <= working.Length()) {
        const std::uint8_t b = working.At(i);
        if (b == NoFragmentByte) {
            // The next byte moves down to position i, so i must not advance.
            Delete(working, i, 1);
            continue;
        }
        if (IsFragmentCode(b)) {
            Insert(Fragment(b), working, i + 1);
            Delete(working, i, 1);
        }
        ++i;
    }
    return working;
}
