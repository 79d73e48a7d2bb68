// Pictures among classic quotations, for vesk-data import: entries whose
// meaning is their layout, which joining their lines would destroy.
//
// An entry of two or more quotation lines is a picture when
// - two or more of its lines are drawn: they hold at least three drawing
//   characters and more of them than letters and digits (ASCII art:
//   " /\_/\ ", " > ^ < ", a rule of "====="). Drawing characters are
//   / \ | _ - = + * # < > ^ ~ ( ) [ ] { } @ $ % & and the box-drawing,
//   block and geometric characters (U+2500 to U+25FF); blanks and the
//   punctuation of sentences (. , ; : ! ? ' " `) count for neither side; or
// - its lines are aligned in columns: a column is where text starts after a
//   gap inside a line (two blanks or more, or a tab, after a character that
//   does not end a sentence or a label: not . , ; : ! ?), counted in columns
//   of the line as written (tabs to the next multiple of 8), and three such
//   starts or more fall in columns that two lines or more share (a table of
//   three rows, or of two rows and two columns).
// Indentation alone is no picture (a poem keeps its words when its lines are
// joined), nor is a one-line entry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PictureLine {
    std::string_view text;  // UTF-8, as read
    long number;
};

// The column (from 0) after a blank, or a tab, written at `column`: a tab
// runs to the next multiple of 8.
constexpr int ColumnAfter(char32_t blank, int column) {
    return blank == '\t' ? (column / 8 + 1) * 8 : column + 1;
}

// Why the entry of these quotation lines is a picture ("3 lines drawn with
// symbols", ...); empty when it is none.
std::string PictureReason(const std::vector<PictureLine>& lines);
