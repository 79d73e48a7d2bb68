// The program's fixed texts and colours, shared by the file names, the title
// line and the notice.
#pragma once

#include <cstdint>

#include "base/short_text.h"

inline constexpr ShortText MakerName{"Brovane Enterprises"};
inline constexpr ShortText ProductCode{"VESK300"};
inline constexpr ShortText VersionLabel{" Ver:"};
inline constexpr ShortText VersionText{"3.00"};
inline constexpr ShortText VersionDate{"05/25/88"};
inline constexpr ShortText RunDateLabel{"           Run date:"};

inline constexpr ShortText NoticePrefix{"Produced by "};
inline constexpr ShortText ContributionRequest{"Support Shareware"};
inline constexpr ShortText AddressHeading{"Send a contribution to:"};
inline constexpr ShortText StreetLine{"207 Larchmont Ridge Road"};
inline constexpr ShortText CityLine{"Marrowby, WY 82999"};
inline constexpr ShortText Thanks{"Thank you for your support"};

// The PC text palette entries in use.
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t LightGray = 7;
inline constexpr std::uint8_t Yellow = 14;

struct ColorPair {
    std::uint8_t foreground, background;
};
inline constexpr ColorPair TitleColors{Yellow, Blue};
inline constexpr ColorPair QuotationColors{Black, LightGray};
