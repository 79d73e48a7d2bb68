#include "tools/set/set_rules.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool Within(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// What a character that a message may not show as itself is; nullptr for any
// other.
const char* Unshown(char32_t c) {
    if (c == 0x2028) return "a line separator";
    if (c == 0x2029) return "a paragraph separator";
    if (c == 0x061C || c == 0x200E || c == 0x200F || Within(c, 0x202A, 0x202E) ||
        Within(c, 0x2066, 0x2069)) {
        return "a direction control";
    }
    if (Within(c, 0x0300, 0x036F) || Within(c, 0x1AB0, 0x1AFF) || Within(c, 0x1DC0, 0x1DFF) ||
        Within(c, 0x20D0, 0x20FF) || Within(c, 0xFE20, 0xFE2F)) {
        return "a combining mark";
    }
    if (c == 0x00AD || Within(c, 0x200B, 0x200D) || Within(c, 0x2060, 0x2064) || c == 0xFEFF ||
        Within(c, 0xFE00, 0xFE0F) || Within(c, 0xFFF9, 0xFFFB)) {
        return "an invisible character";
    }
    return nullptr;
}

}  // namespace

std::string CharacterName(char32_t code_point, std::string_view bytes) {
    std::string name = "U+";
    const int first = code_point > 0xFFFFF ? 20 : code_point > 0xFFFF ? 16 : 12;
    for (int shift = first; shift >= 0; shift -= 4) {
        name += HexDigits[code_point >> shift & 0xF];
    }
    switch (code_point) {
        case '\t':
            return name + " (a tab)";
        case '\r':
            return name + " (a carriage return)";
        case 0x7F:
            return name + " (delete)";
        default:
            break;
    }
    if (ControlCharacter(code_point)) return name + " (a control character)";
    if (ShownAsItself(code_point)) return name + " (" + std::string(bytes) + ")";
    return name + " (" + Unshown(code_point) + ")";
}

bool ShownAsItself(char32_t code_point) {
    return code_point >= 0xA0 && Unshown(code_point) == nullptr;
}
