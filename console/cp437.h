// The code page 437 glyph of every byte, as UTF-8 text.
//
// Bytes 0x01 to 0x1F and 0x7F have their graphic glyphs (the smileys, arrows
// and the house); 0x00 and 0xFF show as blanks, as on the PC screen.
#pragma once

#include <cstdint>
#include <string_view>

std::string_view Cp437Glyph(std::uint8_t byte);
