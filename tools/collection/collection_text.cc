/*
 * Reads collection lines into entries and writes entries back as lines. The parser holds back the
 * latest non-empty line, because only a separator or the end of the text shows whether it was the
 * entry's last and so perhaps its author. When another line comes first, the held one joins the
 * quotation, with its escapes decoded and a place recorded for each stored byte. Finishing an
 * entry settles the held line and moves the result to where the caller reads it. The writing half
 * escapes text so that this parser gives it back unchanged.
 */
#include "tools/collection/collection_text.h"

#include <algorithm>

#include "base/utf8.h"
#include "tools/collection/line_reader.h"

namespace {

constexpr std::string_view AuthorPrefix = "-- ";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `text` and `places` grow together, so places[i] belongs to text[i]. Past the limit just `whole`
// changes, and what is held stays a prefix of the text.
void Append(EntryText& text, char byte, const TextPlace& place) {
    if (text.text.size() < MaxHeldTextBytes) {
        text.text += byte;
        text.places.push_back(place);
    } else {
        text.whole = false;
    }
}

// Appends one line (or the rest of an author line, from `column` on) with its
// escapes decoded: "\\" is one backslash, "\xHH" the byte HH; any other
// backslash stays as typed. `more` bytes of the line were not handed over.
void AppendLine(std::string_view line, int number, int column, long more, EntryText& text) {
    // `i` steps by bytes and `column` by characters: \x41\\z puts `i` at 0, 4 and 6, but the
    // columns are 1, 2 and 3.
    for (std::size_t i = 0; i < line.size(); ++column) {
        ++text.characters;
        const TextPlace place{number, column, false};
        const std::string_view rest = line.substr(i);
        // Tested before "\x", so that \\x25 gives a backslash and the letters x25, not a percent
        // sign.
        if (rest.starts_with("\\\\")) {
            Append(text, '\\', {number, column, true});
            i += 2;
        } else if (rest.size() >= 4 && rest.starts_with("\\x") && HexDigit(rest[2]) >= 0 &&
                   HexDigit(rest[3]) >= 0) {
            Append(text, static_cast<char>(HexDigit(rest[2]) * 16 + HexDigit(rest[3])),
                   {number, column, true});
            i += 4;
        } else if (const int length = DecodeUtf8(rest).length; length > 0) {
            for (int k = 0; k < length; ++k) Append(text, rest[static_cast<std::size_t>(k)], place);
            i += static_cast<std::size_t>(length);
        } else {
            Append(text, line[i], place);
            ++i;
        }
    }
    if (more > 0) {
        // The bytes not handed over cannot be decoded here, so each counts as one character.
        text.characters += more;
        text.whole = false;
    }
}

// "%" and then nothing but `blanks`.
bool PercentThen(std::string_view line, const char* blanks) {
    return line.starts_with('%') && line.find_first_not_of(blanks, 1) == std::string_view::npos;
}

bool LooksLikeSeparator(std::string_view line) {
    // PercentThen also accepts "%" alone; the size test leaves that out.
    return line.size() > 1 && PercentThen(line, " \t");
}

constexpr std::string_view EmDash = "\u2014";
constexpr std::string_view HorizontalBar = "\u2015";

// A line that is no author line but reads as one that was meant: after any
// blanks and tabs, an attribution's dash, any dashes, and then more than
// blanks and dashes.
bool LooksLikeAuthor(std::string_view line) {
    if (line.starts_with(AuthorPrefix)) return false;
    // For a line of blanks alone the search gives npos; the minimum keeps remove_prefix within the
    // line.
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return AttributionDash(line) > 0 &&
           AfterDashes(line).find_first_not_of(" \t-") != std::string_view::npos;
}

}  // namespace

std::size_t AttributionDash(std::string_view text) {
    if (text.starts_with("--")) return 2;
    if (text.starts_with(EmDash)) return EmDash.size();
    if (text.starts_with(HorizontalBar)) return HorizontalBar.size();
    return 0;
}

std::string_view AfterDashes(std::string_view text) {
    for (;;) {
        if (text.starts_with('-')) {
            text.remove_prefix(1);
        } else if (text.starts_with(EmDash) || text.starts_with(HorizontalBar)) {
            // One remove_prefix serves both dashes only while their encodings are equally long.
            static_assert(EmDash.size() == HorizontalBar.size());
            text.remove_prefix(EmDash.size());
        } else {
            return text;
        }
    }
}

void CollectionParser::AppendPending() {
    EntryText& quotation = entry_.quotation;
    if (quotation_started_) {
        // A joining blank after the line before and after each empty line.
        const int line_before = pending_line_ - empty_before_pending_ - 1;
        for (int i = 0; i <= empty_before_pending_; ++i) {
            const int column =
                i > 0 || quotation.places.empty() ? 1 : quotation.places.back().column + 1;
            ++quotation.characters;
            Append(quotation, ' ', {line_before + i, column, false});
        }
    }
    quotation_started_ = true;
    AppendLine(pending_, pending_line_, 1, pending_more_, quotation);
}

bool CollectionParser::TakeLine(std::string_view line, long more) {
    ++line_number_;
    // With `more` above 0 the "%" is just the start of a longer line, so it separates nothing.
    if (line == "%" && more == 0) return Finish();
    if (line.empty() && more == 0) {
        if (in_entry_) ++empty_after_pending_;
        return false;
    }
    if (!in_entry_) {
        in_entry_ = true;
        entry_.first_line = line_number_;
    } else {
        // Must run before the held line and its count of empty lines are overwritten below.
        AppendPending();
    }
    // Stops recording once the quotation is cut short, which keeps this list bounded as well.
    if (LooksLikeSeparator(line) && entry_.quotation.whole) {
        entry_.separator_like_lines.push_back(line_number_);
    }
    pending_.assign(line);
    pending_more_ = more;
    pending_line_ = line_number_;
    empty_before_pending_ = empty_after_pending_;
    empty_after_pending_ = 0;
    return false;
}

bool CollectionParser::End() { return Finish(); }

bool CollectionParser::Finish() {
    if (!in_entry_) return false;
    const std::string_view last = pending_;
    // Tested on the line as typed, before decoding, so an escaped dash makes no author line. Empty
    // lines before the author are dropped, since only AppendPending turns them into blanks.
    if (last.starts_with(AuthorPrefix)) {
        entry_.author_line = pending_line_;
        AppendLine(last.substr(AuthorPrefix.size()), pending_line_,
                   static_cast<int>(AuthorPrefix.size()) + 1, pending_more_, entry_.author);
    } else {
        AppendPending();
        if (LooksLikeAuthor(pending_)) entry_.misplaced_author_line = pending_line_;
    }
    done_ = std::move(entry_);
    // A move leaves numbers and flags such as `author_line` and `whole` as they were, so they are
    // reset for the next entry. `pending_` may keep its old line: the next entry's first line
    // replaces it before it is read.
    entry_ = {};
    in_entry_ = false;
    quotation_started_ = false;
    empty_after_pending_ = 0;
    return true;
}

std::vector<CollectionEntry> ParseCollection(std::string_view text) {
    std::vector<CollectionEntry> entries;
    CollectionParser parser;
    LineReader reader(text);
    std::string_view line;
    long more = 0;
    while (reader.Next(line, more)) {
        // Entry() is copied at once, because the next finished entry overwrites it.
        if (parser.TakeLine(line)) entries.push_back(parser.Entry());
    }
    if (parser.End()) entries.push_back(parser.Entry());
    return entries;
}

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendEscaped(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (PrintableAscii(c)) {
            out += c;
        } else {
            // The cast keeps bytes from 0x80 up from turning negative where char is signed.
            out += HexByte(static_cast<std::uint8_t>(c), "\\x");
        }
    }
}

}  // namespace

std::string HexByte(std::uint8_t byte, const char* prefix) {
    std::string text(prefix);
    text += HexDigits[byte >> 4];
    text += HexDigits[byte & 15];
    return text;
}

std::string EscapeText(std::string_view text) {
    std::string escaped;
    AppendEscaped(text, escaped);
    return escaped;
}

std::string FormatEntry(std::string_view quotation, std::string_view author) {
    std::string text;
    // The 5 covers "-- " and two line ends; escapes can make the string grow further.
    text.reserve(quotation.size() + author.size() + 5);
    // Blanks alone suffice here, as a tab is written as \x09 and cannot follow the "%" raw. A
    // quotation starting with "-- " needs no such care, since the author line always comes after
    // it.
    if (PercentThen(quotation, " ")) {
        text += "\\x25";
        quotation.remove_prefix(1);
    }
    AppendEscaped(quotation, text);
    text += '\n';
    text += AuthorPrefix;
    AppendEscaped(author, text);
    text += '\n';
    return text;
}
