#include "tools/set/set_rules.h"

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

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
    return name + " (" + std::string(bytes) + ")";
}
