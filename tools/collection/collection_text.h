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
// - Empty lines at the start and at the end of an entry are not part of it, nor
//   are those between the quotation and the author line, so entries may be set
//   apart by empty lines; a stretch of nothing but empty lines (before the first
//   "%", after the last one, between two "%" in a row) is not an entry.
//
// CollectionParser takes a collection a line at a time and holds only the entry
// it is in, and of a text only its first MaxHeldTextBytes bytes (more than any
// text that can be stored), so that any input is read in bounded memory.
// ParseCollection parses a whole text at once. Neither judges what may be
// stored: that is the packer's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a byte of an entry's text was written: its line (from 1) and the
// column of its character in that line (from 1, counting a UTF-8 sequence or
// an escape as one character and any other byte as one). The bytes of one
// character share one place; a joining blank takes the column after the end
// of the line it follows.
struct TextPlace {
    int line = 0;
    int column = 0;
    bool escaped = false;  // written as \xHH or "\\"

    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

inline constexpr std::size_t MaxHeldTextBytes = 1024;

// One text of an entry, its escapes decoded.
struct EntryText {
    std::string text;               // the first MaxHeldTextBytes bytes at most
    std::vector<TextPlace> places;  // one per byte of `text`
    long characters = 0;            // of the whole text, counted as columns are
    bool whole = true;              // `text` holds the whole text
};

struct CollectionEntry {
    EntryText quotation;
    EntryText author;
    int first_line = 0;   // line number of the entry's first line
    int author_line = 0;  // of the author line; 0 when the entry has none
    // The entry's last line when it is no author line but looks like one that
    // was meant ("--Name", an indented "-- Name", "\u2015Name": after blanks
    // and tabs, an AttributionDash, any dashes, and then more than blanks and
    // dashes); 0 when it does not.
    int misplaced_author_line = 0;
    // Quotation lines that look like separators: "%" and blanks or tabs.
    std::vector<int> separator_like_lines;
};

class CollectionParser {
  public:
    // Takes the next line, without its line end; `more` counts the bytes of
    // the line beyond `line` that the reader did not hand over. True when the
    // line ends an entry: Entry() holds it until the next call.
    bool TakeLine(std::string_view line, long more = 0);
    // The end of the text; true when it ends an entry.
    bool End();
    const CollectionEntry& Entry() const { return done_; }
    int Lines() const { return line_number_; }

  private:
    bool Finish();
    void AppendPending();

    CollectionEntry entry_;
    CollectionEntry done_;
    int line_number_ = 0;
    bool in_entry_ = false;
    bool quotation_started_ = false;
    // The entry's last non-empty line so far: it may turn out to be the author.
    std::string pending_;
    long pending_more_ = 0;
    int pending_line_ = 0;
    int empty_before_pending_ = 0;  // empty lines between it and the line before
    int empty_after_pending_ = 0;
};

std::vector<CollectionEntry> ParseCollection(std::string_view text);

// The dash that starts an attribution, in this format's misplaced author
// lines as in import's classic files: "--", an em dash (U+2014) or a
// horizontal bar (U+2015, the quotation dash) at the start of `text`. Its
// length in bytes; 0 when `text` starts with none.
std::size_t AttributionDash(std::string_view text);
// `text` past every dash it starts with: '-', em dashes and horizontal bars.
std::string_view AfterDashes(std::string_view text);

// True for the bytes a collection text shows as they are: blank to '~'.
constexpr bool PrintableAscii(char c) { return c >= ' ' && c <= '~'; }

// A byte as "0x" and two upper-case hexadecimal digits, or with another
// prefix ("\\x" for the format's escapes).
std::string HexByte(std::uint8_t byte, const char* prefix = "0x");

// `text` with the format's escapes, so that it reads back as it was given:
// every backslash as "\\", every byte outside blank to '~' as "\xHH".
std::string EscapeText(std::string_view text);

// The lines of one entry in this format: the quotation on one line (even when
// empty), then the author line, always present ("-- " alone for an empty
// author). Without the separator. Any texts read back as they were given:
// they are written with EscapeText, and the "%" of a quotation that is "%"
// and blanks as "\x25".
std::string FormatEntry(std::string_view quotation, std::string_view author);

// The line that separates entries, with its line end.
inline constexpr std::string_view EntrySeparatorLine = "%\n";
