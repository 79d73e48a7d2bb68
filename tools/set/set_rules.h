// The rules of a set of data files, in one place: pack's builder lays out
// only entries that keep them, import keeps only entries that do, and check
// reports where a set on disk breaks them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "print", a lesser trouble: a stored byte that is no printable character,
// below blank or DEL. vesk300 shows every other byte (from 0x80 with its code
// page 437 glyph).
constexpr bool ControlByte(std::uint8_t byte) { return byte < ' ' || byte == 0x7F; }

// A character that is no printable one: a ControlByte, or one of the C1
// controls U+0080 to U+009F.
constexpr bool ControlCharacter(char32_t code_point) {
    return code_point < 0x80 ? ControlByte(static_cast<std::uint8_t>(code_point))
                             : code_point < 0xA0;
}

// A character as a person can tell it: "U+0009 (a tab)", "U+0007 (a control
// character)", "U+202E (a direction control)", "U+201C (“)". `bytes` is the
// character as written (its UTF-8 sequence), shown only where
// ShownAsItself(code_point).
std::string CharacterName(char32_t code_point, std::string_view bytes);

// Whether a character beyond ASCII may reach a terminal as it is: false for
// the controls, for what changes the order of a line or breaks it (the
// direction marks, embeddings, overrides and isolates, the line and
// paragraph separators), for combining marks (which join what stands before
// them) and for invisible format characters. A message names those by code
// point.
bool ShownAsItself(char32_t code_point);
