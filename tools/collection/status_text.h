// Status texts for people: what vesk-data says where vesk300 would show only
// a runtime error code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/io_status.h"

// "code 2, file not found" and the like; any code the table lacks is named
// by its number alone.
std::string DescribeCode(std::uint16_t code);
inline std::string DescribeStatus(const IoStatus& status) { return DescribeCode(status.code); }

// A byte as "0x" and two upper-case hexadecimal digits, or with another prefix
// ("\\x" for list's escapes).
std::string HexByte(std::uint8_t byte, const char* prefix = "0x");

// True for the bytes a collection text shows as they are: blank to '~'.
constexpr bool PrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// part / whole as a percentage with one decimal ("38.5%"); "0.0%" for an
// empty whole.
std::string Percent(long part, long whole);

// A character as a person can tell it: "U+0009 (a tab)", "U+0007 (a control
// character)", "U+201C (“)". `bytes` is the character as written (its UTF-8
// sequence), shown for any character but a control.
std::string CharacterName(char32_t code_point, std::string_view bytes);
