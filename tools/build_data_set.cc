#include "tools/build_data_set.h"

#include <cstdio>
#include <unordered_map>

#include "display/line_cut.h"
#include "tools/minimal_coding.h"

namespace {

constexpr std::string_view AuthorPrefix = "-- ";

std::string Format(const char* format, long a, long b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool Printable(char c) { return c >= ' ' && c <= '~'; }

// One text file of the set being built: distinct texts laid over records.
class TextFile {
  public:
    explicit TextFile(int record_size) : record_size_(record_size) {}

    // The start record of `stored`, laying it out when it is new; -1 when a new
    // text would start past the last record a start can name.
    long StartOf(const std::string& stored, long& characters, long& bytes) {
        const auto known = starts_.find(stored);
        if (known != starts_.end()) return known->second;
        const long start = static_cast<long>(bytes_.size()) / record_size_;
        if (start > MaxStartRecord) return -1;
        bytes_ += stored;
        bytes_ += '\0';
        while (bytes_.size() % static_cast<std::size_t>(record_size_) != 0) bytes_ += '\0';
        starts_.emplace(stored, start);
        characters += static_cast<long>(FullExpansionLength(stored));
        bytes += static_cast<long>(stored.size());
        return start;
    }

    long Count() const { return static_cast<long>(starts_.size()); }
    std::string Take() { return std::move(bytes_); }

  private:
    int record_size_;
    std::string bytes_;
    std::unordered_map<std::string, long> starts_;
};

// The offset of the first piece the window's line cut cannot break, or -1.
long UnbreakableOffset(const std::string& quotation) {
    ShortText remaining(quotation);
    long offset = 0;
    for (;;) {
        const LineCut cut = CutLine(remaining);
        if (cut.forced) return offset;
        if (cut.last) return -1;
        Delete(remaining, 1, cut.length);
        offset += cut.length;
    }
}

// Refusals for characters that cannot be stored: the first one of each line.
void CheckCharacters(const CollectionEntry& entry, std::vector<PackMessage>& refusals) {
    int reported_line = 0;
    for (std::size_t i = 0; i < entry.quotation.size(); ++i) {
        if (Printable(entry.quotation[i])) continue;
        const int line = LineOfOffset(entry, i);
        if (line == reported_line) continue;
        reported_line = line;
        std::size_t line_offset = 0;
        for (const SourceLine& source : entry.quotation_lines) {
            if (source.number == line) line_offset = source.offset;
        }
        refusals.push_back({line, Format("character 0x%02lX in column %ld cannot be stored "
                                         "(only printable ASCII, blank to '~', can)",
                                         static_cast<unsigned char>(entry.quotation[i]),
                                         static_cast<long>(i - line_offset + 1))});
    }
    for (std::size_t i = 0; i < entry.author.size(); ++i) {
        if (Printable(entry.author[i])) continue;
        refusals.push_back(
            {entry.author_line, Format("character 0x%02lX in column %ld cannot be stored "
                                       "(only printable ASCII, blank to '~', can)",
                                       static_cast<unsigned char>(entry.author[i]),
                                       static_cast<long>(i + AuthorPrefix.size() + 1))});
        break;
    }
}

// The stored quotation, or a refusal.
bool CodeQuotation(const CollectionEntry& entry, std::string& stored,
                   std::vector<PackMessage>& refusals) {
    const auto length = static_cast<long>(entry.quotation.size());
    if (length > MaxQuotationBytes) {
        refusals.push_back({entry.first_line, Format("quotation of %ld characters; at most %ld fit",
                                                     length, MaxQuotationBytes)});
        return false;
    }
    const long unbreakable = UnbreakableOffset(entry.quotation);
    if (unbreakable >= 0) {
        refusals.push_back({LineOfOffset(entry, static_cast<std::size_t>(unbreakable)),
                            Format("the window cannot cut this quotation into lines: from "
                                   "character %ld on, its first %ld characters hold no blank",
                                   unbreakable + 1, QuotationLineLength)});
        return false;
    }
    // Any code in a text of 255 characters would have the expansion cut it.
    stored = length == MaxQuotationBytes ? entry.quotation : MinimalCoding(entry.quotation);
    return true;
}

bool CodeAuthor(const CollectionEntry& entry, std::string& stored,
                std::vector<PackMessage>& refusals, std::vector<PackMessage>& warnings) {
    stored = MinimalCoding(entry.author);
    const auto bytes = static_cast<long>(stored.size());
    if (bytes > MaxAuthorBytes) {
        refusals.push_back(
            {entry.author_line, Format("author of %ld characters needs %ld bytes coded; at most "
                                       "39 fit",
                                       static_cast<long>(entry.author.size()), bytes)});
        return false;
    }
    if (static_cast<long>(entry.author.size()) > AuthorFieldWidth) {
        warnings.push_back(
            {entry.author_line, Format("author of %ld characters is wider than the window's "
                                       "author field of %ld and takes another row",
                                       static_cast<long>(entry.author.size()), AuthorFieldWidth)});
    }
    return true;
}

}  // namespace

BuiltDataSet BuildDataSet(const std::vector<CollectionEntry>& entries) {
    BuiltDataSet built;
    if (entries.empty()) {
        built.refusals.push_back({0, "the collection holds no entries"});
        return built;
    }
    TextFile quotations(QuotationRecordSize);
    TextFile authors(AuthorRecordSize);
    PackSummary& summary = built.summary;
    for (const CollectionEntry& entry : entries) {
        ++summary.entries;
        if (summary.entries == MaxIndexRecords + 1) {
            built.refusals.push_back(
                {entry.first_line, Format("entry %ld: the index holds at most %ld entries",
                                          summary.entries, MaxIndexRecords)});
        }
        const std::size_t refused = built.refusals.size();
        CheckCharacters(entry, built.refusals);
        if (built.refusals.size() != refused) continue;
        std::string quotation, author;
        const bool coded = CodeQuotation(entry, quotation, built.refusals);
        if (!CodeAuthor(entry, author, built.refusals, built.warnings) || !coded) continue;
        const long quote_start =
            quotations.StartOf(quotation, summary.text_characters, summary.text_bytes);
        const long author_start =
            authors.StartOf(author, summary.text_characters, summary.text_bytes);
        if (quote_start < 0) {
            built.refusals.push_back(
                {entry.first_line,
                 Format("the quotation file is full: a new quotation must "
                        "start within records 0 to %ld (%ld bytes)",
                        MaxStartRecord, (MaxStartRecord + 1) * QuotationRecordSize)});
        }
        if (author_start < 0) {
            built.refusals.push_back(
                {entry.author_line != 0 ? entry.author_line : entry.first_line,
                 Format("the author file is full: a new author must start within records 0 to "
                        "%ld (%ld bytes)",
                        MaxStartRecord, (MaxStartRecord + 1) * AuthorRecordSize)});
        }
        if (quote_start < 0 || author_start < 0) continue;
        AppendRecordNumber(built.files.index, static_cast<std::int16_t>(quote_start));
        AppendRecordNumber(built.files.index, static_cast<std::int16_t>(author_start));
    }
    summary.quotations = quotations.Count();
    summary.authors = authors.Count();
    if (built.Refused()) {
        built.files = {};
        return built;
    }
    built.files.quotations = quotations.Take();
    built.files.authors = authors.Take();
    return built;
}
