// UTF-8 sequences: reading one character, and writing one.
#pragma once

#include <string>
#include <string_view>

struct Utf8Character {
    char32_t code_point = 0;
    int length = 0;  // in bytes; 0 when the text does not start with a valid sequence
};

// The character of the UTF-8 sequence of two to four bytes at the start of
// `text`. Overlong forms, surrogates, code points beyond U+10FFFF, cut
// sequences and plain ASCII bytes give length 0.
Utf8Character DecodeUtf8(std::string_view text);

// `c` (at most U+10FFFF) written in UTF-8 at the end of `text`.
void AppendUtf8(std::string& text, char32_t c);
