// MinimalCoding: the stored form of a text with the fewest bytes.
//
// A stored text is a sequence of literal bytes (below 0x80) and fragment codes
// (0x80..0xFE, store/fragment_table.h). Every way of covering a text with
// literals and fragments is a path through its positions; MinimalCoding takes a
// shortest one (fewest bytes), found by dynamic programming from the text's end,
// so it never does worse than any greedy choice. Among codings of equal length
// it takes, at each position, the longest fragment that keeps the minimum, and
// a literal only when no fragment does: the same text always gets the same
// bytes.
//
// The text may be of any length and hold any bytes; bytes of 0x80 and above
// cannot be literals, so they are copied unchanged (the packer refuses them
// before coding). Expanding the result gives the text back whenever the full
// expansion fits the expander's limit (254 characters once codes are present).
#pragma once

#include <string>
#include <string_view>

std::string MinimalCoding(std::string_view text);

// The number of characters a stored text stands for, with no length limit:
// each literal counts 1, each code its fragment's length, 0xFF nothing.
std::size_t FullExpansionLength(std::string_view stored);

// True when a stored text holds at least one fragment code.
bool HoldsCodes(std::string_view stored);
