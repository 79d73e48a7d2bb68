// SetColors: the colours of every later write and clear; cells already on the
// screen keep theirs.
#pragma once

#include <cstdint>

void SetColors(std::uint8_t foreground, std::uint8_t background);
