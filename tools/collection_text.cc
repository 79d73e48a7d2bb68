#include "tools/collection_text.h"

namespace {

constexpr std::string_view AuthorPrefix = "-- ";

struct Line {
    std::string_view text;
    int number;
};

void FinishEntry(std::vector<Line>& lines, std::vector<CollectionEntry>& entries) {
    while (!lines.empty() && lines.back().text.empty()) lines.pop_back();
    std::size_t first = 0;
    while (first < lines.size() && lines[first].text.empty()) ++first;
    lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
    if (lines.empty()) return;
    CollectionEntry entry;
    entry.first_line = lines.front().number;
    std::size_t quotation_end = lines.size();
    if (lines.back().text.starts_with(AuthorPrefix)) {
        entry.author = std::string(lines.back().text.substr(AuthorPrefix.size()));
        entry.author_line = lines.back().number;
        --quotation_end;
    }
    for (std::size_t i = 0; i < quotation_end; ++i) {
        if (i > 0) entry.quotation += ' ';
        entry.quotation_lines.push_back({lines[i].number, entry.quotation.size()});
        entry.quotation += lines[i].text;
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
    FinishEntry(lines, entries);
    return entries;
}

int LineOfOffset(const CollectionEntry& entry, std::size_t offset) {
    int line = entry.first_line;
    for (const SourceLine& source : entry.quotation_lines) {
        if (source.offset > offset) break;
        line = source.number;
    }
    return line;
}

std::string FormatEntry(std::string_view quotation, std::string_view author) {
    std::string text;
    text.reserve(quotation.size() + author.size() + 5);
    text += quotation;
    text += '\n';
    text += AuthorPrefix;
    text += author;
    text += '\n';
    return text;
}
