// The plain text format of a collection, as vesk-data pack reads it and
// vesk-data list writes it.
//
// - A line holding only "%" separates entries. Lines end with LF or CR LF, and
//   lose only that ending; a last line without one is a line all the same.
// - The last line of an entry that starts with "-- " is the author (the rest
//   of that line, which may be empty); an entry without one has an empty author.
// - The other lines of the entry are the quotation, joined with one blank
//   between lines, each kept as it stands (blanks at either end included).
// - A backslash starts an escape: "\\" is one backslash and "\xHH" (two
//   hexadecimal digits) the byte HH; a backslash followed by anything else
//   stays a backslash as typed. Escapes are decoded within each line, after the
//   line is known as a separator, author or quotation line.
// - Empty lines at the start and at the end of an entry are not part of it, so
//   entries may be set apart by empty lines; a stretch of nothing but empty
//   lines (before the first "%", after the last one, between two "%" in a row)
//   is not an entry.
// ParseCollection reads any bytes and never fails; it only splits. What may be
// stored is judged by the packer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Where a joined quotation line came from: its line number (from 1) and the
// offset of its first character in the quotation.
struct SourceLine {
    int number;
    std::size_t offset;
};

struct CollectionEntry {
    std::string quotation;
    std::string author;
    int first_line = 0;                       // line number of the entry's first line
    int author_line = 0;                      // line of the author line, 0 when the entry has none
    std::vector<SourceLine> quotation_lines;  // in order; empty for no quotation line
};

// The line that holds quotation character `offset` (a joining blank counts
// with the line before it); the entry's first line when it has none.
int LineOfOffset(const CollectionEntry& entry, std::size_t offset);

std::vector<CollectionEntry> ParseCollection(std::string_view text);

// The lines of one entry in this format: the quotation on one line (even when
// empty), then the author line, always present ("-- " alone for an empty
// author). Without the separator. Any texts read back as they were given:
// every backslash is written "\\", every byte outside blank to '~' as
// "\xHH", and the "%" of a quotation that is "%" and blanks as "\x25".
std::string FormatEntry(std::string_view quotation, std::string_view author);

// The line that separates entries, with its line end.
inline constexpr std::string_view EntrySeparatorLine = "%\n";
