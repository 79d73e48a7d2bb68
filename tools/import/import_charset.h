// What the bytes of a classic quotation file mean, for vesk-data import.
//
// A file is UTF-8 when all of it is valid UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF); any other file is read as Latin-1, with
// the bytes 0x80 to 0x9F that Windows code page 1252 gives a character (its
// curly quotes, dashes, ellipsis, euro sign ...) read as that character, the
// five it leaves undefined as the C1 controls Latin-1 makes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool IsUtf8(std::string_view bytes);

// The file as UTF-8 text: `bytes` itself when it is UTF-8, else its Latin-1
// reading.
std::string AsUtf8(std::string bytes);

// The character that starts at text[at] in valid UTF-8 text, moving `at` past
// it.
char32_t NextCharacter(std::string_view text, std::size_t& at);
