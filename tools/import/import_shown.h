// Characters and names as vesk-data import's messages show them, so that no
// text of a file, nor a file's name, can move, break or colour a terminal's
// line.
#pragma once

#include <string>
#include <string_view>

// A character beyond ASCII as a list of characters shows it: itself where
// ShownAsItself (tools/set/set_rules.h), else as CharacterName names it.
std::string ShownCharacter(char32_t code_point);

// A file's name as a message may show it: each byte of a control character,
// of a character that is not ShownAsItself and of no valid UTF-8 sequence is
// written as \xHH.
std::string ShownName(std::string_view name);
