// The PC text palette entries in use, the run's two colour pairs, and
// SetColors: the colours of every later write and clear; cells already on the
// screen keep theirs.
#pragma once

#include <cstdint>

inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t LightGray = 7;
inline constexpr std::uint8_t Yellow = 14;

struct ColorPair {
    std::uint8_t foreground, background;
};
inline constexpr ColorPair TitleColors{Yellow, Blue};
inline constexpr ColorPair QuotationColors{Black, LightGray};

void SetColors(std::uint8_t foreground, std::uint8_t background);
