// ExpandText on any stored text of 0 to 255 bytes.
//
// The result is checked against the whole-text rules, worked out here from a
// plain left-to-right replacement of every code by its fragment (0xFF by
// nothing): no result is longer than 255, none holds a byte of 0x80 or above,
// every result is the start of the full expansion, a text without codes comes
// back as it was (less its 0xFF bytes), and a text with codes but without
// 0xFF gives its full expansion, or its first 254 characters when that is
// longer. Expanding a result again changes nothing.
#include <string>

#include "base/short_text.h"
#include "fuzz/fuzz_check.h"
#include "store/expand_text.h"
#include "store/fragment_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > static_cast<std::size_t>(ShortText::Limit)) return -1;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ShortText stored(bytes);

    std::string full;
    bool has_code = false, has_byte_without_fragment = false;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        if (IsFragmentCode(b)) {
            has_code = true;
            full += Fragment(b);
        } else if (b == NoFragmentByte) {
            has_byte_without_fragment = true;
        } else {
            full += c;
        }
    }

    const ShortText expanded = ExpandText(stored);
    const std::string_view result = expanded.View();
    FuzzCheck(expanded.Maximum() == ShortText::Limit, "the result has maximum 255");
    FuzzCheck(result.size() <= static_cast<std::size_t>(ShortText::Limit), "at most 255");
    FuzzCheck(stored.View() == bytes, "the argument is unchanged");
    for (const char c : result) {
        FuzzCheck(static_cast<std::uint8_t>(c) < FirstFragmentCode, "no code left in the result");
    }
    FuzzCheck(full.starts_with(result), "the result starts the full expansion");
    if (!has_code) {
        FuzzCheck(result == full, "a text without codes comes back as it was");
    } else {
        FuzzCheck(result.size() <= MaxCodedExpansion, "a text with codes gives at most 254");
        if (!has_byte_without_fragment) {
            FuzzCheck(result == std::string_view(full).substr(0, MaxCodedExpansion),
                      "the full expansion, or its first 254 characters");
        }
    }
    FuzzCheck(ExpandText(expanded) == expanded, "an expanded text expands to itself");
    return 0;
}
