/*
 * Tells whether bytes are UTF-8, turns those that are not into it, and takes characters out of
 * UTF-8 or adds them to it. AsUtf8 decides for the text as a whole: one invalid sequence and all
 * of it is read as Windows-1252. NextCharacter checks nothing, so its text has to be such as
 * IsUtf8 accepts.
 */
#include "tools/import_charset.h"

#include <cstdint>

namespace {

// Code page 1252 at 0x80 to 0x9F; 0 where it defines nothing.
constexpr char16_t Windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool Continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsUtf8(std::string_view bytes) {
    const auto* at = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::uint8_t* const end = at + bytes.size();
    while (at < end) {
        const std::uint8_t lead = *at;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int more;
        char32_t c;
        // 0xC0 and 0xC1 could only lead overlong forms of ASCII, and leads above 0xF4 go past
        // U+10FFFF, so they are refused.
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            c = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            c = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            c = lead & 0x07;
        } else {
            return false;
        }
        // The sequence takes more + 1 bytes; this keeps the loop from reading past the end when it
        // is cut short.
        if (end - at <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if (!Continuation(at[i])) return false;
            c = c << 6 | (at[i] & 0x3F);
        }
        // Refuses overlong forms (E0 80 80 comes to 0, below 0x800), surrogates and what lies past
        // U+10FFFF.
        if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        at += more + 1;
    }
    return true;
}

std::string AsUtf8(std::string bytes) {
    if (IsUtf8(bytes)) return bytes;
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b < 0x80) {
            text += byte;
        } else if (b < 0xA0 && Windows1252[b - 0x80] != 0) {
            AppendUtf8(text, Windows1252[b - 0x80]);
        } else {
            // 0xA0 and up, and the five bytes the table leaves at 0, become the code point of the
            // same number, so no byte fails.
            AppendUtf8(text, b);
        }
    }
    return text;
}

// `at` has to stand on the first byte of a character; it is left on the next one's.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80) return lead;
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    // The mask keeps the lead's own bits: 0x1F, 0x0F or 0x07. For C3 A9 that is 3, then 3 << 6 |
    // 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) c = c << 6 | (static_cast<std::uint8_t>(text[at++]) & 0x3F);
    return c;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | c >> 6);
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | c >> 12);
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | c >> 18);
        text += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}
