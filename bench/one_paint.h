// The yardstick for what a run writes to the terminal: the bytes of one plain
// paint of the screen it leaves, as a terminal emulator shows it.
//
// One paint draws every row from its first column after one cursor move
// (CSI row;1H), changes colours only where they change (one CSI fg;bg m,
// always both), writes each cell's glyph in UTF-8 (a blank for an empty
// cell), and ends with a cursor move to where the cursor stands and, where
// the pen differs from the last cell's colours, one colour change.
#pragma once

#include <cstddef>
#include <string_view>

// The bytes of one paint of the screen that `output` leaves on a fresh 80x25
// terminal.
std::size_t OnePaintBytes(std::string_view output);
