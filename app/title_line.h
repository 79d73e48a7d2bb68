// ShowTitleLine: the first thing a run shows.
//
// Clears the whole screen in TitleColors and writes, in one write statement,
// the 79 characters of row 1: maker, product code, version, version date and
// RunDate (which must be filled). Requires the window to be the whole screen;
// leaves TitleColors set and the cursor at column 1, row 3.
#pragma once

#include "base/short_text.h"

inline constexpr ShortText MakerName{"Brovane Enterprises"};
inline constexpr ShortText ProductCode{"VESK300"};
inline constexpr ShortText VersionLabel{" Ver:"};
inline constexpr ShortText VersionDate{"05/25/88"};
inline constexpr ShortText RunDateLabel{"           Run date:"};

void ShowTitleLine();
