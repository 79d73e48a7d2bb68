// What the bytes of a classic quotation file mean, for vesk-data import, when
// nothing names its encoding.
//
// A line is UTF-8 when all of it is valid UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF); any other line is read as Windows code
// page 1252: Latin-1, with the bytes 0x80 to 0x9F that code page 1252 gives a
// character (its curly quotes, dashes, ellipsis, euro sign ...) read as that
// character, the five it leaves undefined as the C1 controls Latin-1 makes
// them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool IsUtf8(std::string_view bytes);

// The code page 1252 reading of `bytes`, in UTF-8.
std::string Windows1252AsUtf8(std::string_view bytes);

// `bytes` less the start of a UTF-8 sequence cut short at its end (up to
// three bytes), for a text that was cut at a byte count.
std::string_view WithoutCutSequence(std::string_view bytes);

// The character that starts at text[at] (before text.size()), moving `at`
// past it; a byte that starts no valid UTF-8 sequence is U+FFFD, one byte
// long.
char32_t NextCharacter(std::string_view text, std::size_t& at);

// The character at text[at] without moving past it; 0 at the end of `text`.
char32_t CharacterAt(std::string_view text, std::size_t at);
