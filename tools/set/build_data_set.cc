/*
 * Checks collection entries for what can be stored and lays them out in memory as an index, a
 * quotation file and an author file. Add does both in one step; Check and Lay split them, so that
 * entries can be checked first and laid out later. Both ways end in LayOut, where a text stored
 * before is reused by its start, so repeating it costs no more than an index record. Troubles are
 * appended to the caller's list, while a lack of room is kept in no_room_ and told by the outcome.
 */
#include "tools/set/build_data_set.h"

#include "base/utf8.h"
#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/minimal_coding.h"

namespace {

void AppendIndexRecord(std::string& index, const IndexRecord& record) {
    std::uint8_t bytes[IndexRecordSize];
    EncodeIndexRecord(record, bytes);
    index.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A refusal of pack's own rule: a collection's texts are printable ASCII.
Trouble NotAscii(const TextPlace& place, std::string text) {
    // The false marks a refusal, which makes Refused reject the entry; Layout passes true for a
    // warning.
    return {"ascii", false, place.line, place.column, std::move(text)};
}

constexpr const char* WhatFits = " cannot be stored (only printable ASCII, blank to '~', can)";

// Each character of a text that cannot be stored is a refusal; a control
// character written as an escape is a warning.
void CheckCharacters(const EntryText& text, std::vector<Trouble>& troubles) {
    const std::string& bytes = text.text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (PrintableAscii(bytes[i])) continue;
        // `places` runs parallel to the bytes of the text, one place for each byte, so a byte
        // offset finds its line and column.
        const TextPlace& place = text.places[i];
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        // An escaped byte is judged by itself, not as part of a UTF-8 character: \x07 gives a
        // warning, \x00 and \xE9 are refusals.
        if (place.escaped) {
            // A zero would end the stored text.
            if (byte != 0 && ControlByte(byte)) {
                troubles.push_back(ControlAsWritten(byte, place.line, place.column));
            } else {
                troubles.push_back(NotAscii(place, "byte " + HexByte(byte, "\\x") +
                                                       " cannot be stored (only printable ASCII "
                                                       "and the control characters \\x01 to "
                                                       "\\x1F and \\x7F can)"));
            }
            continue;
        }
        const std::string_view rest = std::string_view{bytes}.substr(i);
        const Utf8Character character = DecodeUtf8(rest);
        if (character.length > 0) {
            troubles.push_back(NotAscii(
                place,
                "character " +
                    CharacterName(character.code_point,
                                  rest.substr(0, static_cast<std::size_t>(character.length))) +
                    WhatFits));
            // Skips the rest of the character so that it is refused once. For a two-byte character
            // at 4, i becomes 5 here and the loop's own step moves it to 6.
            i += static_cast<std::size_t>(character.length) - 1;
        } else if (byte < 0x80) {
            troubles.push_back(NotAscii(place, "character " + CharacterName(byte, {}) + WhatFits));
        } else {
            troubles.push_back(NotAscii(place, "byte " + HexByte(byte) +
                                                   ", not part of a UTF-8 character, cannot be "
                                                   "stored (only printable ASCII, blank to '~', "
                                                   "can)"));
        }
    }
}

void CheckQuotation(const CollectionEntry& entry, std::vector<Trouble>& troubles) {
    const EntryText& quotation = entry.quotation;
    if (auto trouble = QuotationLengthTrouble(quotation.characters, entry.first_line)) {
        troubles.push_back(std::move(*trouble));
        return;
    }
    // The length rule above goes by characters, this one by bytes; a text over the byte limit gets
    // no cut test.
    if (quotation.text.size() > static_cast<std::size_t>(MaxQuotationBytes)) return;
    const int at = FirstUncuttable(quotation.text);
    if (at < 0) return;
    const TextPlace& place = quotation.places[static_cast<std::size_t>(at)];
    // Uncuttable is given just the text and an offset, so the place in the collection is filled in
    // afterwards.
    Trouble trouble = Uncuttable(quotation.text, at);
    trouble.line = place.line;
    trouble.column = place.column;
    troubles.push_back(std::move(trouble));
}

// A warning of pack's own: a line that looks meant otherwise.
Trouble Layout(int line, std::string text) { return {"layout", true, line, 0, std::move(text)}; }

void CheckLayout(const CollectionEntry& entry, std::vector<Trouble>& troubles) {
    for (int line : entry.separator_like_lines) {
        troubles.push_back(Layout(line,
                                  "this line is not a separator (only \"%\" alone is, with "
                                  "nothing after it); it is packed as quotation text"));
    }
    if (entry.misplaced_author_line != 0) {
        troubles.push_back(Layout(entry.misplaced_author_line,
                                  "this line looks like an author line, but only a last line "
                                  "that starts with \"-- \" is one; it is packed as quotation "
                                  "text"));
    }
}

// The stored form of an author not stored yet, or a refusal (false).
bool CodeAuthor(const CollectionEntry& entry, std::string& stored, std::vector<Trouble>& troubles) {
    const EntryText& author = entry.author;
    // An author that is not whole is refused uncoded; -1 stands where the coded size would be.
    if (!author.whole) {
        troubles.push_back(AuthorTooLong(author.characters, -1, entry.author_line));
        return false;
    }
    stored = MinimalCoding(author.text);
    const auto bytes = static_cast<long>(stored.size());
    // The limit applies to the coded size, not the character count, so the coding has to come
    // first.
    if (AuthorFits(bytes)) return true;
    troubles.push_back(AuthorTooLong(author.characters, bytes, entry.author_line));
    return false;
}

// `from` skips troubles already in the list; without it, one refused entry would make each later
// entry look refused as well.
bool Refused(const std::vector<Trouble>& troubles, std::size_t from) {
    for (std::size_t i = from; i < troubles.size(); ++i) {
        if (!troubles[i].lesser) return true;
    }
    return false;
}

// Every trouble of `entry`, and its author coded unless `author_known`;
// false when one of them is a refusal.
bool Checked(const CollectionEntry& entry, bool author_known, std::string& coded_author,
             std::vector<Trouble>& troubles) {
    const std::size_t before = troubles.size();
    // The checks do not stop at the first refusal, so one pass reports troubles of the quotation,
    // the author and the layout together.
    CheckCharacters(entry.quotation, troubles);
    CheckCharacters(entry.author, troubles);
    CheckQuotation(entry, troubles);
    // A known author passed the size test when it was stored, so it is not coded again and
    // coded_author stays empty. An author refused for its size gets no width warning on top.
    if ((author_known || CodeAuthor(entry, coded_author, troubles)) &&
        WiderThanAuthorField(entry.author.characters)) {
        troubles.push_back(WideAuthor("author", entry.author.characters, entry.author_line));
    }
    CheckLayout(entry, troubles);
    return !Refused(troubles, before);
}

}  // namespace

long DataSetBuilder::TextFile::Known(const std::string& text) const {
    const auto known = starts.find(text);
    // Unknown is -1 because 0 is a real start, that of the first text.
    return known == starts.end() ? -1 : known->second;
}

bool DataSetBuilder::TextFile::Room() const {
    return StartFits(static_cast<long>(bytes.size()) / record_size);
}

long DataSetBuilder::TextFile::Add(const std::string& text, const std::string& stored) {
    // Starts count records, not bytes. With a record size of 4, a 5-byte text at start 0 takes 6
    // bytes with its zero and is padded to 8, so the next start is 2. The padding keeps this
    // division exact.
    const long start = static_cast<long>(bytes.size()) / record_size;
    bytes += stored;
    bytes += '\0';
    while (bytes.size() % static_cast<std::size_t>(record_size) != 0) bytes += '\0';
    // Keyed by the plain text, not the coded form, because Known looks texts up before they are
    // coded.
    starts.emplace(text, start);
    return start;
}

bool DataSetBuilder::Fits(const TextFile& file, long known, const char* what, int line) {
    // A known text adds nothing to its file, so it passes even when the file is full.
    if (known >= 0 || file.Room()) return true;
    no_room_ = TextFileFull(what, file.record_size, line);
    return false;
}

long DataSetBuilder::Store(TextFile& file, const std::string& text, const std::string& stored) {
    // Runs once for each new text, so repeats do not count. The bytes leave out the ending zero
    // and the padding.
    summary_.text_characters += static_cast<long>(FullExpansionLength(stored));
    summary_.text_bytes += static_cast<long>(stored.size());
    return file.Add(text, stored);
}

EntryOutcome DataSetBuilder::Add(const CollectionEntry& entry, std::vector<Trouble>& troubles) {
    // An author that is not whole is not looked up, since its partial text could match another
    // author.
    const long author_start = entry.author.whole ? authors_.Known(entry.author.text) : -1;
    std::string author;
    if (!Checked(entry, author_start >= 0, author, troubles)) return EntryOutcome::Refused;
    return LayOut(entry.quotation.text, entry.author.text, author_start, author, entry.first_line,
                  entry.author_line != 0 ? entry.author_line : entry.first_line);
}

bool DataSetBuilder::Check(const CollectionEntry& entry, std::vector<Trouble>& troubles) {
    std::string author;
    // Passing false has the author coded each time, so its size is tested; the coded form is then
    // dropped and the builder stays unchanged.
    return Checked(entry, false, author, troubles);
}

// Tests neither characters nor lengths, so the texts must have passed Check before.
EntryOutcome DataSetBuilder::Lay(const std::string& quotation, const std::string& author,
                                 int first_line, int author_line) {
    const long author_start = authors_.Known(author);
    return LayOut(quotation, author, author_start,
                  author_start >= 0 ? std::string() : MinimalCoding(author), first_line,
                  author_line);
}

EntryOutcome DataSetBuilder::LayOut(const std::string& quotation, const std::string& author,
                                    long author_start, const std::string& coded_author,
                                    int first_line, int author_line) {
    if (summary_.entries == MaxIndexRecords) {
        no_room_ = IndexFull(first_line);
        return EntryOutcome::NoRoom;
    }
    long quote_start = quotations_.Known(quotation);
    // Both files are asked before either is changed, so an entry without room leaves no quotation
    // behind that no index record points to.
    if (!Fits(quotations_, quote_start, "quotation", first_line) ||
        !Fits(authors_, author_start, "author", author_line)) {
        return EntryOutcome::NoRoom;
    }
    if (quote_start < 0) quote_start = Store(quotations_, quotation, StoredQuotation(quotation));
    if (author_start < 0) author_start = Store(authors_, author, coded_author);
    // The casts would silently change a start too large for 16 bits, so they rely on the StartFits
    // test that Room makes before a new text is stored.
    AppendIndexRecord(
        index_, {static_cast<std::int16_t>(quote_start), static_cast<std::int16_t>(author_start)});
    ++summary_.entries;
    // These count distinct texts, while entries counts records: the same entry packed twice gives
    // 2 entries, 1 quotation and 1 author.
    summary_.quotations = static_cast<long>(quotations_.starts.size());
    summary_.authors = static_cast<long>(authors_.starts.size());
    return EntryOutcome::Packed;
}

DataSetFiles DataSetBuilder::Files() const { return {index_, quotations_.bytes, authors_.bytes}; }
