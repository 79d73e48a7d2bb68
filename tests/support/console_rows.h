// The console's screen as text, for the tests of the code that writes it.
#pragma once

#include <string>

#include "console/console.h"

// The characters of screen row `row`, columns `from` to `to` (from 1).
inline std::string ConsoleRow(int row, int from = 1, int to = ScreenColumns) {
    std::string text;
    for (int column = from; column <= to; ++column) {
        text += static_cast<char>(Console().screen[row - 1][column - 1].character);
    }
    return text;
}
