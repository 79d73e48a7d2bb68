// ExpandText: a stored text with its fragment codes replaced by their letters.
//
// Bytes 0x00..0x7F stand for themselves; each code 0x80..0xFE becomes its
// fragment (store/fragment_table.h). The byte 0xFF has no fragment: it is
// dropped, as if its fragment were empty, so nothing of it reaches the screen
// and the lookup never leaves the table.
//
// The scan inserts each fragment behind its code and then removes the code, so
// a step whose result would exceed 254 characters keeps exactly its first 254,
// and codes in the part cut off are never expanded. Over a whole text:
// - a text without codes comes back unchanged (up to 255 characters);
// - one whose full expansion exceeds 254 characters gives the first 254 of it;
// - any other gives its full expansion.
// The argument is left unchanged; the result has maximum 255; no memory is
// allocated and the work is bounded by 255 steps of at most 255 bytes each.
#pragma once

#include "base/short_text.h"

ShortText ExpandText(const ShortText& text);

// The longest expansion of a text that holds a code.
inline constexpr int MaxCodedExpansion = ShortText::Limit - 1;
