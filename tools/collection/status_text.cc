/*
 * Turns codes, bytes, ratios and characters into short texts for messages. The functions keep no
 * state and each returns a new string; the hexadecimal ones share one digit table, indexed by four
 * bits at a time.
 */
#include "tools/collection/status_text.h"

#include "store/host_errors.h"

std::string DescribeCode(std::uint16_t code) {
    const char* meaning = nullptr;
    switch (code) {
        case FileNotFound:
            meaning = "file not found";
            break;
        case PathNotFound:
            meaning = "path not found";
            break;
        case TooManyOpenFiles:
            meaning = "too many open files";
            break;
        case AccessDenied:
            meaning = "access denied (not a regular file, marked read-only, or not readable)";
            break;
        case ShortRead:
            meaning = "a record cannot be read whole";
            break;
        case DeviceNotReady:
            meaning = "drive not ready";
            break;
        case GeneralFailure:
            meaning = "general failure";
            break;
        default:
            break;
    }
    std::string text = "code " + std::to_string(code);
    if (meaning != nullptr) text += std::string(", ") + meaning;
    return text;
}

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace

std::string HexByte(std::uint8_t byte, const char* prefix) {
    std::string text(prefix);
    text += HexDigits[byte >> 4];
    text += HexDigits[byte & 15];
    return text;
}

std::string Percent(long part, long whole) {
    if (whole <= 0) return "0.0%";
    // Works in tenths of a percent, and adding half of `whole` rounds a positive share to the
    // nearest: 5 of 13 gives (5000 + 6) / 13 = 385, shown as "38.5%".
    const long tenths = (part * 1000 + whole / 2) / whole;
    const long magnitude = tenths < 0 ? -tenths : tenths;
    std::string text;
    // The sign is written apart because the whole part may be 0: -3 tenths must read "-0.3%", and
    // -3 / 10 alone would lose the minus.
    if (tenths < 0) text += '-';
    text += std::to_string(magnitude / 10);
    text += '.';
    text += static_cast<char>('0' + magnitude % 10);
    text += '%';
    return text;
}

std::string CharacterName(char32_t code_point, std::string_view bytes) {
    std::string name = "U+";
    // The shift of the highest digit: 12 gives at least four digits, 16 five and 20 six. U+1F600
    // starts at 16 and yields 1, F, 6, 0, 0.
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
    // Both control ranges are named without their bytes, which could upset a terminal.
    if (code_point < ' ' || (code_point >= 0x80 && code_point < 0xA0)) {
        return name + " (a control character)";
    }
    return name + " (" + std::string(bytes) + ")";
}
