/*
 * Converts between the text of a collection and its entries. ParseCollection gathers raw lines
 * until a separator, and FinishEntry trims them, splits off the author and decodes the rest,
 * noting where each line begins in the joined quotation. LineOfOffset uses those notes to lead
 * from a character back to its source line. FormatEntry goes the other way and escapes whatever
 * the parser would otherwise read differently.
 */
#include "tools/collection_text.h"

#include "tools/status_text.h"

namespace {

constexpr std::string_view AuthorPrefix = "-- ";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text of one line with its escapes decoded: "\\" is one backslash,
// "\xHH" the byte HH; any other backslash stays as typed.
std::string Decoded(std::string_view line) {
    std::string text;
    text.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            if (line[i + 1] == '\\') {
                text += '\\';
                // Skipping the second backslash keeps it from starting an escape: two backslashes
                // and "x41" become one backslash and "x41", not "A".
                ++i;
                continue;
            }
            // The length is checked before the digits are read, so a cut-off "\x4" at the end of a
            // line stays as typed. "\x41" gives 4 * 16 + 1 = 65, the letter A.
            if (line[i + 1] == 'x' && i + 3 < line.size() && HexDigit(line[i + 2]) >= 0 &&
                HexDigit(line[i + 3]) >= 0) {
                text += static_cast<char>(HexDigit(line[i + 2]) * 16 + HexDigit(line[i + 3]));
                i += 3;
                continue;
            }
        }
        text += line[i];
    }
    return text;
}

bool Printable(char c) { return c >= ' ' && c <= '~'; }

void AppendEscaped(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c == '\\') {
            out += "\\\\";
        } else if (Printable(c)) {
            out += c;
        } else {
            out += HexByte(static_cast<std::uint8_t>(c), "\\x");
        }
    }
}

// True for "%" followed by nothing but blanks: a separator, or a line that
// looks like one.
bool LooksLikeSeparator(std::string_view text) {
    return text.starts_with('%') && text.find_first_not_of(' ', 1) == std::string_view::npos;
}

// The text is a view into ParseCollection's argument, still undecoded; FinishEntry makes the
// copies.
struct Line {
    std::string_view text;
    int number;
};

// Leaves `lines` empty on both ways out, so the next entry starts afresh. Only lines of no bytes
// are trimmed; a line of blanks stays.
void FinishEntry(std::vector<Line>& lines, std::vector<CollectionEntry>& entries) {
    while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].text.empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    if (lines.empty()) return;
    CollectionEntry entry;
    entry.first_line = lines.front().number;
    std::size_t quotation_end = lines.size();
    // Tested before decoding, so a line typed as "\x2D- x" remains part of the quotation.
    if (lines.back().text.starts_with(AuthorPrefix)) {
        entry.author = Decoded(lines.back().text.substr(AuthorPrefix.size()));
        entry.author_line = lines.back().number;
        --quotation_end;
    }
    for (std::size_t i = 0; i < quotation_end; ++i) {
        if (i > 0) entry.quotation += ' ';
        // Noted after the joining blank and before the text: lines "ab" and "cd" give "ab cd" with
        // offsets 0 and 3.
        entry.quotation_lines.push_back({lines[i].number, entry.quotation.size()});
        entry.quotation += Decoded(lines[i].text);
    }
    entries.push_back(std::move(entry));
    lines.clear();
}

}  // namespace

std::vector<CollectionEntry> ParseCollection(std::string_view text) {
    std::vector<CollectionEntry> entries;
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (end < text.size() && line.ends_with('\r')) line.remove_suffix(1);
        ++number;
        if (line == "%") {
            FinishEntry(lines, entries);
        } else {
            lines.push_back({line, number});
        }
        start = next;
    }
    // The last entry needs no separator after it; if nothing but empty lines is left, this adds no
    // entry.
    FinishEntry(lines, entries);
    return entries;
}

int LineOfOffset(const CollectionEntry& entry, std::size_t offset) {
    int line = entry.first_line;
    for (const SourceLine& source : entry.quotation_lines) {
        // Offsets ascend, so the last one not past `offset` wins. With offsets 0 and 3, offset 2
        // (the joining blank) belongs to the first line.
        if (source.offset > offset) break;
        line = source.number;
    }
    return line;
}

std::string FormatEntry(std::string_view quotation, std::string_view author) {
    std::string text;
    text.reserve(quotation.size() + author.size() + 5);
    if (LooksLikeSeparator(quotation)) {
        // Written straight to the text, since AppendEscaped would double the backslash and would
        // leave a "%" bare.
        text += "\\x25";
        quotation.remove_prefix(1);
    }
    AppendEscaped(quotation, text);
    text += '\n';
    // Since this line comes last, a quotation that itself starts with "-- " is not taken for the
    // author when read back.
    text += AuthorPrefix;
    AppendEscaped(author, text);
    text += '\n';
    return text;
}
