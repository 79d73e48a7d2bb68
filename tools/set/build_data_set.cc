#include "tools/set/build_data_set.h"

#include "base/utf8.h"
#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/minimal_coding.h"
#include "tools/set/set_rules.h"

namespace {

std::string Number(long n) { return std::to_string(n); }

// "32767 (128 KiB)": the last start record and the size of the file up to it.
std::string StartRange(int record_size) {
    return Number(MaxStartRecord) + " (" + Number((MaxStartRecord + 1) * record_size / 1024) +
           " KiB)";
}

void AppendIndexRecord(std::string& index, const IndexRecord& record) {
    std::uint8_t bytes[IndexRecordSize];
    EncodeIndexRecord(record, bytes);
    index.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

constexpr const char* WhatFits = " cannot be stored (only printable ASCII, blank to '~', can)";

// Each character of a text that cannot be stored is a refusal; a control
// character written as an escape is a warning.
void CheckCharacters(const EntryText& text, std::vector<PackMessage>& refusals,
                     std::vector<PackMessage>& warnings) {
    const std::string& bytes = text.text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (PrintableAscii(bytes[i])) continue;
        const TextPlace& place = text.places[i];
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (place.escaped) {
            // A zero would end the stored text.
            if (byte != 0 && ControlByte(byte)) {
                warnings.push_back(
                    {place.line, place.column,
                     HexByte(byte, "\\x") + " is a control character; it is stored as written"});
            } else {
                refusals.push_back({place.line, place.column,
                                    "byte " + HexByte(byte, "\\x") +
                                        " cannot be stored (only printable ASCII and the control "
                                        "characters \\x01 to \\x1F and \\x7F can)"});
            }
            continue;
        }
        const std::string_view rest = std::string_view{bytes}.substr(i);
        const Utf8Character character = DecodeUtf8(rest);
        if (character.length > 0) {
            refusals.push_back(
                {place.line, place.column,
                 "character " +
                     CharacterName(character.code_point,
                                   rest.substr(0, static_cast<std::size_t>(character.length))) +
                     WhatFits});
            i += static_cast<std::size_t>(character.length) - 1;
        } else if (byte < 0x80) {
            refusals.push_back(
                {place.line, place.column, "character " + CharacterName(byte, {}) + WhatFits});
        } else {
            refusals.push_back({place.line, place.column,
                                "byte " + HexByte(byte) +
                                    ", not part of a UTF-8 character, cannot be stored (only "
                                    "printable ASCII, blank to '~', can)"});
        }
    }
}

void CheckQuotation(const CollectionEntry& entry, std::vector<PackMessage>& refusals) {
    const EntryText& quotation = entry.quotation;
    if (quotation.characters > MaxQuotationBytes) {
        refusals.push_back({entry.first_line, 0,
                            "quotation of " + Number(quotation.characters) +
                                " characters; at most " + Number(MaxQuotationBytes) + " fit"});
        return;
    }
    if (quotation.text.size() > static_cast<std::size_t>(MaxQuotationBytes)) return;
    const LineCount lines = CountLines(ShortText(quotation.text));
    if (lines.forced_cuts == 0) return;
    const TextPlace& place = quotation.places[static_cast<std::size_t>(lines.first_forced)];
    refusals.push_back({place.line, place.column,
                        "the window cannot cut this quotation into lines: from here on, its "
                        "first " +
                            Number(QuotationLineLength) + " characters hold no blank"});
}

void CheckLayout(const CollectionEntry& entry, std::vector<PackMessage>& warnings) {
    for (int line : entry.separator_like_lines) {
        warnings.push_back({line, 0,
                            "this line is not a separator (only \"%\" alone is, with nothing "
                            "after it); it is packed as quotation text"});
    }
    if (entry.misplaced_author_line != 0) {
        warnings.push_back({entry.misplaced_author_line, 0,
                            "this line looks like an author line, but only a last line that "
                            "starts with \"-- \" is one; it is packed as quotation text"});
    }
}

// The stored form of an author not stored yet, or a refusal (false).
bool CodeAuthor(const CollectionEntry& entry, std::string& stored,
                std::vector<PackMessage>& refusals) {
    const EntryText& author = entry.author;
    const std::string characters = Number(author.characters);
    if (!author.whole) {
        refusals.push_back({entry.author_line, 0,
                            "author of " + characters + " characters; at most " +
                                Number(MaxAuthorBytes) + " bytes fit, coded"});
        return false;
    }
    stored = MinimalCoding(author.text);
    const auto bytes = static_cast<long>(stored.size());
    if (bytes > MaxAuthorBytes) {
        refusals.push_back({entry.author_line, 0,
                            "author of " + characters + " characters needs " + Number(bytes) +
                                " bytes coded; at most " + Number(MaxAuthorBytes) + " fit"});
        return false;
    }
    return true;
}

void CheckAuthorWidth(const CollectionEntry& entry, std::vector<PackMessage>& warnings) {
    if (entry.author.characters <= AuthorFieldWidth) return;
    warnings.push_back({entry.author_line, 0,
                        "author of " + Number(entry.author.characters) +
                            " characters is wider than the window's author field of " +
                            Number(AuthorFieldWidth) + " and takes another row"});
}

}  // namespace

long DataSetBuilder::TextFile::Known(const std::string& text) const {
    const auto known = starts.find(text);
    return known == starts.end() ? -1 : known->second;
}

bool DataSetBuilder::TextFile::Room() const {
    return static_cast<long>(bytes.size()) / record_size <= MaxStartRecord;
}

long DataSetBuilder::TextFile::Add(const std::string& text, const std::string& stored) {
    const long start = static_cast<long>(bytes.size()) / record_size;
    bytes += stored;
    bytes += '\0';
    while (bytes.size() % static_cast<std::size_t>(record_size) != 0) bytes += '\0';
    starts.emplace(text, start);
    return start;
}

bool DataSetBuilder::Fits(const TextFile& file, long known, const char* what, int line) {
    if (known >= 0 || file.Room()) return true;
    no_room_ = {line, 0,
                std::string("the ") + what + " file is full: a new " + what +
                    " must start within records 0 to " + StartRange(file.record_size)};
    return false;
}

long DataSetBuilder::Store(TextFile& file, const std::string& text, const std::string& stored) {
    summary_.text_characters += static_cast<long>(FullExpansionLength(stored));
    summary_.text_bytes += static_cast<long>(stored.size());
    return file.Add(text, stored);
}

EntryOutcome DataSetBuilder::Add(const CollectionEntry& entry, std::vector<PackMessage>& refusals,
                                 std::vector<PackMessage>& warnings) {
    const std::size_t refused = refusals.size();
    CheckCharacters(entry.quotation, refusals, warnings);
    CheckCharacters(entry.author, refusals, warnings);
    CheckQuotation(entry, refusals);
    long author_start = entry.author.whole ? authors_.Known(entry.author.text) : -1;
    std::string author;
    if (author_start >= 0 || CodeAuthor(entry, author, refusals)) CheckAuthorWidth(entry, warnings);
    CheckLayout(entry, warnings);
    if (refusals.size() != refused) return EntryOutcome::Refused;

    if (summary_.entries == MaxIndexRecords) {
        no_room_ = {entry.first_line, 0,
                    "a set holds at most " + Number(MaxIndexRecords) + " entries"};
        return EntryOutcome::NoRoom;
    }
    const std::string& quotation = entry.quotation.text;
    const int author_line = entry.author_line != 0 ? entry.author_line : entry.first_line;
    long quote_start = quotations_.Known(quotation);
    if (!Fits(quotations_, quote_start, "quotation", entry.first_line) ||
        !Fits(authors_, author_start, "author", author_line)) {
        return EntryOutcome::NoRoom;
    }
    if (quote_start < 0) {
        // Any code in a text of the longest length would have the expansion cut it.
        const bool longest = quotation.size() == static_cast<std::size_t>(MaxQuotationBytes);
        quote_start = Store(quotations_, quotation, longest ? quotation : MinimalCoding(quotation));
    }
    if (author_start < 0) author_start = Store(authors_, entry.author.text, author);
    AppendIndexRecord(
        index_, {static_cast<std::int16_t>(quote_start), static_cast<std::int16_t>(author_start)});
    ++summary_.entries;
    summary_.quotations = static_cast<long>(quotations_.starts.size());
    summary_.authors = static_cast<long>(authors_.starts.size());
    return EntryOutcome::Packed;
}

DataSetFiles DataSetBuilder::Files() const { return {index_, quotations_.bytes, authors_.bytes}; }
