/*
 * Lays parsed entries out as an index and two files of shared texts. BuildDataSet takes an entry
 * through a character check, coding and placing, and an entry refused at one stage does not reach
 * the next. Two TextFile objects and two Codings maps last for the whole run, so a repeated text
 * is coded and placed at most once. Refusals pile up instead of ending the run, so one run can
 * report troubles from many entries. The laid-out texts move into the result only when nothing was
 * refused.
 */
#include "tools/build_data_set.h"

#include <unordered_map>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/minimal_coding.h"
#include "tools/status_text.h"

namespace {

constexpr std::string_view AuthorPrefix = "-- ";

std::string Number(long n) { return std::to_string(n); }

// "32767 (128 KiB)": the last start record and the size of the file up to it.
std::string StartRange(int record_size) {
    // The + 1 turns the last record number into a count of records: with 4-byte records 32768 * 4
    // / 1024 gives 128.
    return Number(MaxStartRecord) + " (" + Number((MaxStartRecord + 1) * record_size / 1024) +
           " KiB)";
}

PackMessage CharacterRefusal(int line, char c, std::size_t column) {
    return {line, "character " + HexByte(static_cast<std::uint8_t>(c)) + " in column " +
                      std::to_string(column) +
                      " cannot be stored (only printable ASCII, blank to '~', can)"};
}

void AppendIndexRecord(std::string& index, const IndexRecord& record) {
    std::uint8_t bytes[IndexRecordSize];
    EncodeIndexRecord(record, bytes);
    // The length is passed because a record may hold zero bytes, at which a plain C string would
    // end.
    index.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Bytes from 0x80 up fail whether char is signed (below blank) or unsigned (above '~').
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
        // The division is exact, since the padding below leaves bytes_ a whole number of records.
        // With 4-byte records a first text of 5 bytes takes 5 + 1 bytes, padded to 8, so the next
        // text starts at record 2.
        const long start = static_cast<long>(bytes_.size()) / record_size_;
        // Tested before anything is appended, so a text turned away changes neither the file nor
        // the tallies. A text already placed was found above and still gets its start when the
        // file is full.
        if (start > MaxStartRecord) return -1;
        bytes_ += stored;
        // The zero goes in before the padding, so a text that fills its records exactly takes one
        // more: 4 bytes become 5, then 8.
        bytes_ += '\0';
        while (bytes_.size() % static_cast<std::size_t>(record_size_) != 0) bytes_ += '\0';
        starts_.emplace(stored, start);
        characters += static_cast<long>(FullExpansionLength(stored));
        bytes += static_cast<long>(stored.size());
        return start;
    }

    long Count() const { return static_cast<long>(starts_.size()); }
    // Moves the bytes out but leaves starts_ as it was, so StartOf must not be called afterwards.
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
        // Looked at before `last`, so a final piece that had to be forced counts as unbreakable
        // too.
        if (cut.forced) return offset;
        if (cut.last) return -1;
        Delete(remaining, 1, cut.length);
        // Counts the characters removed so far, which makes it the 0-based place in the quotation
        // where `remaining` begins.
        offset += cut.length;
    }
}

// Refusals for characters that cannot be stored: the first one of each line.
void CheckCharacters(const CollectionEntry& entry, std::vector<PackMessage>& refusals) {
    int reported_line = 0;
    for (std::size_t i = 0; i < entry.quotation.size(); ++i) {
        if (Printable(entry.quotation[i])) continue;
        const int line = LineOfOffset(entry, i);
        // Offsets only rise, so remembering the last reported line is enough to skip its further
        // characters.
        if (line == reported_line) continue;
        reported_line = line;
        std::size_t line_offset = 0;
        for (const SourceLine& source : entry.quotation_lines) {
            if (source.number == line) line_offset = source.offset;
        }
        // Columns count from 1 within the source line: a line that begins at offset 40 with a bad
        // character at offset 45 gives column 6.
        refusals.push_back(CharacterRefusal(line, entry.quotation[i], i - line_offset + 1));
    }
    for (std::size_t i = 0; i < entry.author.size(); ++i) {
        if (Printable(entry.author[i])) continue;
        // The column counts the prefix that stands before the author in the source, so the
        // author's first character is in column 4.
        refusals.push_back(
            CharacterRefusal(entry.author_line, entry.author[i], i + AuthorPrefix.size() + 1));
        break;
    }
}

// Codings already made, by text: collections repeat their texts.
using Codings = std::unordered_map<std::string, std::string>;

// The reference points into the map. It stays valid when later insertions rehash the map, and ends
// with the map itself.
const std::string& Coded(const std::string& text, Codings& codings) {
    const auto known = codings.find(text);
    if (known != codings.end()) return known->second;
    return codings.emplace(text, MinimalCoding(text)).first->second;
}

// The stored quotation, or a refusal.
bool CodeQuotation(const CollectionEntry& entry, Codings& codings, std::string& stored,
                   std::vector<PackMessage>& refusals) {
    const auto length = static_cast<long>(entry.quotation.size());
    // Comes first, so the line cut and the coding below see no quotation over the limit.
    if (length > MaxQuotationBytes) {
        refusals.push_back({entry.first_line, "quotation of " + Number(length) +
                                                  " characters; at most " +
                                                  Number(MaxQuotationBytes) + " fit"});
        return false;
    }
    const long unbreakable = UnbreakableOffset(entry.quotation);
    if (unbreakable >= 0) {
        refusals.push_back({LineOfOffset(entry, static_cast<std::size_t>(unbreakable)),
                            "the window cannot cut this quotation into lines: from character " +
                                Number(unbreakable + 1) + " on, its first " +
                                Number(QuotationLineLength) + " characters hold no blank"});
        return false;
    }
    // Any code in a text of the longest length would have the expansion cut it.
    stored = length == MaxQuotationBytes ? entry.quotation : Coded(entry.quotation, codings);
    return true;
}

bool CodeAuthor(const CollectionEntry& entry, Codings& codings, std::string& stored,
                std::vector<PackMessage>& refusals, std::vector<PackMessage>& warnings) {
    stored = Coded(entry.author, codings);
    const auto bytes = static_cast<long>(stored.size());
    // The limit is on coded bytes, not characters: an author of 45 characters that codes to 30
    // bytes passes here and gets only the warning below.
    if (bytes > MaxAuthorBytes) {
        refusals.push_back(
            {entry.author_line, "author of " + Number(static_cast<long>(entry.author.size())) +
                                    " characters needs " + Number(bytes) +
                                    " bytes coded; at most " + Number(MaxAuthorBytes) + " fit"});
        return false;
    }
    if (static_cast<long>(entry.author.size()) > AuthorFieldWidth) {
        warnings.push_back(
            {entry.author_line, "author of " + Number(static_cast<long>(entry.author.size())) +
                                    " characters is wider than the window's author field of " +
                                    Number(AuthorFieldWidth) + " and takes another row"});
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
    Codings quotation_codings, author_codings;
    TextFile quotations(QuotationRecordSize);
    TextFile authors(AuthorRecordSize);
    PackSummary& summary = built.summary;
    for (const CollectionEntry& entry : entries) {
        ++summary.entries;
        // Equality rather than "greater than" gives this refusal once, however many entries
        // follow. The entry goes on through the other checks.
        if (summary.entries == MaxIndexRecords + 1) {
            built.refusals.push_back({entry.first_line, "entry " + Number(summary.entries) +
                                                            ": the index holds at most " +
                                                            Number(MaxIndexRecords) + " entries"});
        }
        // Counted after the refusal for too many entries, so that one does not make the test below
        // skip this entry's own checks.
        const std::size_t refused = built.refusals.size();
        CheckCharacters(entry, built.refusals);
        if (built.refusals.size() != refused) continue;
        std::string quotation, author;
        const bool coded = CodeQuotation(entry, quotation_codings, quotation, built.refusals);
        // CodeAuthor stands before `!coded` so that it runs even after a refused quotation, and
        // both troubles are reported together.
        if (!CodeAuthor(entry, author_codings, author, built.refusals, built.warnings) || !coded) {
            continue;
        }
        const long quote_start =
            quotations.StartOf(quotation, summary.text_characters, summary.text_bytes);
        // Asked for even when the quotation found no room, so that two full files are both
        // reported.
        const long author_start =
            authors.StartOf(author, summary.text_characters, summary.text_bytes);
        if (quote_start < 0) {
            built.refusals.push_back(
                {entry.first_line,
                 "the quotation file is full: a new quotation must start within records 0 to " +
                     StartRange(QuotationRecordSize)});
        }
        if (author_start < 0) {
            built.refusals.push_back(
                {entry.author_line != 0 ? entry.author_line : entry.first_line,
                 "the author file is full: a new author must start within records 0 to " +
                     StartRange(AuthorRecordSize)});
        }
        if (quote_start < 0 || author_start < 0) continue;
        // StartOf returned 0 to MaxStartRecord for both, so the casts to 16 bits lose nothing.
        AppendIndexRecord(built.files.index, {static_cast<std::int16_t>(quote_start),
                                              static_cast<std::int16_t>(author_start)});
    }
    summary.quotations = quotations.Count();
    summary.authors = authors.Count();
    if (built.Refused()) {
        // The index may already hold records of accepted entries. It is dropped, while the summary
        // and the messages stay for the caller.
        built.files = {};
        return built;
    }
    built.files.quotations = quotations.Take();
    built.files.authors = authors.Take();
    return built;
}
