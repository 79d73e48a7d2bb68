// Status texts for people: what vesk-data says where vesk300 would show only
// a runtime error code.
#pragma once

#include <cstdint>
#include <string>

#include "base/io_status.h"

// "code 2, file not found" and the like; any code the table lacks is named
// by its number alone.
std::string DescribeCode(std::uint16_t code);
inline std::string DescribeStatus(const IoStatus& status) { return DescribeCode(status.code); }

// A byte as "0x" and two upper-case hexadecimal digits, or with another prefix
// ("\\x" for list's escapes).
std::string HexByte(std::uint8_t byte, const char* prefix = "0x");

// part / whole as a percentage with one decimal ("38.5%"); "0.0%" for an
// empty whole.
std::string Percent(long part, long whole);
