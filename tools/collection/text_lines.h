// The lines of a text file as vesk-data reads them: split at LF, each without
// its LF and without a CR just before it; a last line without an LF is a
// line all the same, and an empty text has none.
#pragma once

#include <string_view>

// Calls line(text, number) for each line in order, numbers from 1.
template <typename LineFunction>
void ForEachLine(std::string_view text, LineFunction&& line) {
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (end < text.size() && piece.ends_with('\r')) piece.remove_suffix(1);
        line(piece, ++number);
        start = next;
    }
}
