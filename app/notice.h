// ShowNotice: the request for a contribution, with the maker's address, on
// rows 3 to 12 in the current colours.
//
// Expects what ShowTitleLine leaves (cursor at column 1, row 3). Ten lines,
// each one write statement of at most one right-aligned text and a line end;
// leaves the cursor at column 1, row 13.
#pragma once

#include "base/short_text.h"

inline constexpr ShortText NoticePrefix{"Produced by "};
inline constexpr ShortText ContributionRequest{"Support Shareware"};
inline constexpr ShortText AddressHeading{"Send a contribution to:"};
inline constexpr ShortText StreetLine{"207 Larchmont Ridge Road"};
inline constexpr ShortText CityLine{"Marrowby, WY 82999"};
inline constexpr ShortText Thanks{"Thank you for your support"};

void ShowNotice();
