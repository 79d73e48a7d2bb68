/*
 * Decides whether an entry's lines would lose their meaning when joined, and words the reason.
 * PictureReason tries the symbols first, and looks for columns shared between lines if fewer than
 * two lines are drawn. Both tests decode a line character by character with NextCharacter, and
 * nothing is kept between calls.
 */
#include "tools/import/import_picture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "tools/import/import_charset.h"

namespace {

constexpr std::string_view DrawingAscii = "/\\|_-=+*#<>^~()[]{}@$%&";
constexpr std::string_view SentenceEnds = ".,;:!?";

bool Blank(char32_t c) { return c == ' ' || c == '\t'; }

bool Drawing(char32_t c) {
    if (c < 0x80) return DrawingAscii.find(static_cast<char>(c)) != std::string_view::npos;
    return c >= 0x2500 && c <= 0x25FF;
}

// Past ASCII, whatever is not ruled out counts as a letter: é does, while a dash such as U+2014
// counts for neither side.
bool LetterOrDigit(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Not a space or general punctuation either.
    return !Drawing(c) && c != 0xA0 && (c < 0x2000 || c > 0x206F);
}

bool Drawn(std::string_view line) {
    int drawing = 0;
    int words = 0;
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = NextCharacter(line, at);
        if (Drawing(c)) {
            ++drawing;
        } else if (LetterOrDigit(c)) {
            ++words;
        }
    }
    // A tie is not enough: "if (x) {" has three symbols and three letters.
    return drawing >= 3 && drawing > words;
}

// The columns (from 0) where text starts after a gap inside the line.
std::set<int> ColumnStarts(std::string_view line) {
    std::set<int> starts;
    int column = 0;
    bool seen_text = false;
    char32_t before_gap = 0;  // the character before the current gap
    int gap_columns = 0;
    bool gap_has_tab = false;
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = NextCharacter(line, at);
        if (Blank(c)) {
            const int next = ColumnAfter(c, column);
            // Blanks before the first text are indentation and open no gap.
            if (seen_text) {
                gap_columns += next - column;
                gap_has_tab = gap_has_tab || c == '\t';
            }
            column = next;
            continue;
        }
        // Without the check for ASCII the cast would cut U+012E to 0x2E and take that letter for a
        // full stop.
        const bool after_sentence =
            before_gap < 0x80 &&
            SentenceEnds.find(static_cast<char>(before_gap)) != std::string_view::npos;
        // A tab is a gap even when it spans one column, as after seven characters.
        if (seen_text && (gap_columns >= 2 || gap_has_tab) && !after_sentence)
            starts.insert(column);
        seen_text = true;
        before_gap = c;
        gap_columns = 0;
        gap_has_tab = false;
        ++column;
    }
    return starts;
}

// Needs at least one line; PictureReason has returned by then for fewer than two.
std::string LinesText(const std::vector<PictureLine>& lines) {
    return "lines " + std::to_string(lines.front().number) + " to " +
           std::to_string(lines.back().number);
}

}  // namespace

std::string PictureReason(const std::vector<PictureLine>& lines) {
    if (lines.size() < 2) return {};
    const auto drawn = std::count_if(lines.begin(), lines.end(),
                                     [](const PictureLine& line) { return Drawn(line.text); });
    if (drawn >= 2) {
        return "a picture: " + std::to_string(drawn) + " of its lines are drawn with symbols (" +
               LinesText(lines) + "); joined into one line they would mean nothing";
    }
    std::map<int, int> lines_at;
    for (const PictureLine& line : lines) {
        for (const int column : ColumnStarts(line.text)) ++lines_at[column];
    }
    // Counts starts, not columns: three rows sharing one column give 3 and two rows sharing two
    // give 4, but two rows sharing one give 2, too few.
    int aligned = 0;
    std::string columns;
    for (const auto& [column, count] : lines_at) {
        if (count < 2) continue;
        aligned += count;
        columns += (columns.empty() ? "" : ", ") + std::to_string(column + 1);
    }
    if (aligned < 3) return {};
    return "a picture: its lines are aligned in columns (" + LinesText(lines) + ", at column" +
           (columns.find(',') == std::string::npos ? " " : "s ") + columns +
           "); joined into one line they would mean nothing";
}
