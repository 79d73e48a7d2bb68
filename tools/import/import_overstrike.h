// Backspace overstrikes in a line of a classic quotation file, read as a
// printer left them, for vesk-data import.
//
// A backspace moves back one character (at the start of the line it does
// nothing), and what is written next is struck over the character there. Of
// two characters struck over each other the last stays, as `col -b` reads
// them ("x\bx", bold, is x; "_\bx", underlined, is x), except that neither a
// blank nor an underscore strikes out another character: "x\b_", underlined
// the other way round, is x as well.
#pragma once

#include <string>
#include <string_view>

// False when `line` (UTF-8) holds no backspace; else true, with the line as
// it reads in `read`.
bool ReadOverstrikes(std::string_view line, std::string& read);
