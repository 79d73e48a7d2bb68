// Locations of checks, as the runtime error message shows them: XXXX:YYYY,
// XXXX the source file's place in the fixed list in check_location.cc (from
// 1; 0 for a file not in it), YYYY its line, both upper-case hexadecimal.
#pragma once

#include <cstdint>
#include <source_location>

#include "base/short_text.h"

struct CheckLocation {
    std::uint16_t file;
    std::uint16_t line;
};

// The place of `path` (as the compiler names it, any leading folders) in the
// program's fixed list of source files; 0 when it is not in the list.
std::uint16_t SourceFileNumber(const char* path);

CheckLocation LocationOf(const std::source_location& where);

// "XXXX:YYYY".
ShortText FormatLocation(CheckLocation location);
