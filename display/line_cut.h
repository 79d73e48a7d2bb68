// Where the next line of a quotation ends in the quotation window.
//
// The window shows a quotation in lines of at most 38 characters, each after
// an indent of one blank. CutLine(remaining) says how many characters of the
// text still to be written the next line takes:
// - a text of fewer than 39 characters is written whole and is the last line
//   (the empty text included: it gives one empty line);
// - otherwise the line ends with the last blank among positions 1 to 38, that
//   blank included; a blank at position 39 does not count;
// - a text of 39 characters or more without a blank among its first 38 is cut
//   after its 38th character, mid-word (`forced`); the next line goes on with
//   the rest of that word.
// CutLine reads only positions 1 to 38 of a text of 39 characters or more,
// and takes at least one character from every non-empty text, so laying a
// text out line by line always ends (after at most 255 lines).
#pragma once

#include "base/short_text.h"

// Characters of a quotation line after its indent, at most.
inline constexpr int QuotationLineLength = 38;
// The window's author field: the author is right-aligned in it, and a wider
// one runs onto another row.
inline constexpr int AuthorFieldWidth = 40;

struct LineCut {
    int length;   // characters of the remaining text that the next line takes
    bool last;    // the line takes the whole remaining text
    bool forced;  // no blank among positions 1 to 38: cut after position 38
};

LineCut CutLine(const ShortText& remaining);

// A whole text laid out: the number of lines, how many of their cuts were
// forced (0 for every text that the data files may hold), and where the first
// line with a forced cut starts.
struct LineCount {
    int lines;
    int forced_cuts;
    int first_forced;  // offset in the text (from 0) of that line, or -1 for none
};

LineCount CountLines(const ShortText& text);
