/*
 * Reads bytes as text in either of two encodings and walks UTF-8 a character at a time. A line
 * that fails IsUtf8 can go through Windows1252AsUtf8, after which NextCharacter and CharacterAt
 * read it like any other. DecodeUtf8 reports a bad sequence as length 0, which IsUtf8 and
 * NextCharacter have to catch, or their position would not move on.
 */
#include "tools/import/import_charset.h"

#include <cstdint>

#include "base/utf8.h"

namespace {

// Code page 1252 at 0x80 to 0x9F; 0 where it defines nothing.
constexpr char16_t Windows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

bool IsUtf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const Utf8Character character = DecodeUtf8(bytes.substr(at));
        if (character.length == 0) return false;
        at += static_cast<std::size_t>(character.length);
    }
    return true;
}

std::string Windows1252AsUtf8(std::string_view bytes) {
    std::string text;
    // The extra eighth is a guess, not a limit: a byte from 0x80 up takes two or three bytes here.
    text.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        const auto b = static_cast<std::uint8_t>(byte);
        if (b < 0x80) {
            text += byte;
        } else if (b < 0xA0 && Windows1252[b - 0x80] != 0) {
            AppendUtf8(text, Windows1252[b - 0x80]);
        } else {
            // A Latin-1 byte equals its code point, so 0xE9 becomes U+00E9; 0x81 has a 0 in the
            // table and comes here too.
            AppendUtf8(text, b);
        }
    }
    return text;
}

std::string_view WithoutCutSequence(std::string_view bytes) {
    // The lead byte of the last sequence, within its longest length.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<std::uint8_t>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // In "x\xe2\x80" the lead byte 0xE2 is met at back 2 and wants 3 bytes, so both bytes go.
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    const Utf8Character character = DecodeUtf8(text.substr(at));
    if (character.length == 0) {
        ++at;
        return 0xFFFD;
    }
    at += static_cast<std::size_t>(character.length);
    return character.code_point;
}

char32_t CharacterAt(std::string_view text, std::size_t at) {
    return at < text.size() ? NextCharacter(text, at) : 0;
}
