// Laying a collection out as data files, through the loop pack runs: the
// layout, shared texts, and every refusal with its line.
#include "tools/set/build_data_set.h"

#include <gtest/gtest.h>

#include <sstream>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/index_record.h"
#include "store/minimal_coding.h"
#include "tools/set/pack_loop.h"

namespace {

// `offset` counts bytes, not records, and the caller keeps it within the file. An index record is
// four bytes, the quotation's start and then the author's, so entry 1 has its two numbers at
// offsets 4 and 6.
std::int16_t RecordNumberAt(const std::string& bytes, std::size_t offset) {
    return DecodeRecordNumber(reinterpret_cast<const std::uint8_t*>(bytes.data() + offset));
}

// A line of the loop's report: "text:LINE:COLUMN: [warning: ]TEXT".
struct Message {
    // Line and column count from 1; 0 stands for a place the report line does not give.
    int line = 0;
    int column = 0;
    std::string text;
};

struct Built {
    PackedText packed;
    std::vector<Message> refusals, warnings;

    // True for a text without entries as well, and `refusals` is then empty.
    bool Refused() const { return !packed.packable; }
    const DataSetFiles& files() const { return packed.files; }
};

// A place's number after a ':' at `at`, or 0 where none follows.
int PlaceNumber(const std::string& line, std::size_t& at) {
    // `at` moves only when a number is read, so a call that finds none leaves it on the ':' of the
    // closing ": ". In "text:4:4: x" two calls take it from 4 to 6 and then 8; in "text:5: x" the
    // second call meets a blank after the ':' and gives 0.
    if (at + 1 >= line.size() || line[at] != ':' || !std::isdigit(line[at + 1])) return 0;
    std::size_t end = at + 1;
    while (end < line.size() && std::isdigit(line[end])) ++end;
    const int number = std::stoi(line.substr(at + 1, end - at - 1));
    at = end;
    return number;
}

// Packs `text` and sorts the lines of the report into refusals and warnings, in report order. It
// also expects each line to have the form "text:LINE:COLUMN: ", so a test that only looks at the
// files still checks the report.
Built Build(const std::string& text) {
    Built built{PackText(text), {}, {}};
    std::istringstream report(built.packed.report);
    for (std::string line; std::getline(report, line);) {
        EXPECT_EQ(line.rfind("text", 0), 0u) << line;
        std::size_t at = 4;
        Message message;
        message.line = PlaceNumber(line, at);
        message.column = PlaceNumber(line, at);
        EXPECT_EQ(line.compare(at, 2, ": "), 0) << line;
        message.text = line.substr(at + 2);
        const bool warning = message.text.starts_with("warning: ");
        // The nine characters of "warning: " go, so that both lists hold the bare message.
        if (warning) message.text.erase(0, 9);
        (warning ? built.warnings : built.refusals).push_back(message);
    }
    // A refusal reported but not counted, or counted but not reported, fails here.
    EXPECT_EQ(static_cast<long>(built.refusals.size()), built.packed.refusals);
    return built;
}

// The stored text at record `start` of a file of `record_size`-byte records.
std::string StoredAt(const std::string& file, int record_size, std::int16_t start) {
    // A start is a record number: record 5 of the quotation file, with its 4-byte records, begins
    // at byte 20.
    const std::size_t from =
        static_cast<std::size_t>(start) * static_cast<std::size_t>(record_size);
    // The text ends before its first zero, which leaves the padding out; were there no zero, the
    // rest of the file would come back.
    return file.substr(from, file.find('\0', from) - from);
}

// Entries 0 and 2 share a quotation, entries 0 and 1 an author, so each text file must hold two
// texts for three entries.
TEST(BuildDataSet, LaysTextsOverWholeRecordsAndSharesThem) {
    const Built built = Build("Be brief.\n-- Anon\n%\nxyz\n-- Anon\n%\nBe brief.\n-- Other\n");
    ASSERT_FALSE(built.Refused());
    const DataSetFiles& files = built.files();
    ASSERT_EQ(files.index.size(), 3u * IndexRecordSize);
    EXPECT_EQ(files.quotations.size() % QuotationRecordSize, 0u);
    EXPECT_EQ(files.authors.size() % AuthorRecordSize, 0u);
    // Each entry takes four bytes of the index: quotation start first, author start two bytes
    // later.
    const std::int16_t q0 = RecordNumberAt(files.index, 0), a0 = RecordNumberAt(files.index, 2);
    const std::int16_t q1 = RecordNumberAt(files.index, 4), a1 = RecordNumberAt(files.index, 6);
    const std::int16_t q2 = RecordNumberAt(files.index, 8), a2 = RecordNumberAt(files.index, 10);
    EXPECT_EQ(q0, 0);
    EXPECT_EQ(q2, q0);  // the same quotation, stored once
    EXPECT_EQ(a1, a0);  // the same author, stored once
    EXPECT_NE(q1, q0);
    EXPECT_NE(a2, a0);
    EXPECT_EQ(StoredAt(files.quotations, 4, q0), MinimalCoding("Be brief."));
    EXPECT_EQ(StoredAt(files.quotations, 4, q1), "xyz");
    // Authors may be stored coded, so the text is expanded before it is compared.
    EXPECT_EQ(ExpandText(ShortText(StoredAt(files.authors, 2, a2))).View(), "Other");
    // "xyz" and its zero fill exactly one record; nothing follows the last text.
    EXPECT_EQ(files.quotations.size(), static_cast<std::size_t>(q1 + 1) * 4);
    EXPECT_EQ(built.packed.summary.entries, 3);
    EXPECT_EQ(built.packed.summary.quotations, 2);
    EXPECT_EQ(built.packed.summary.authors, 2);
}

TEST(BuildDataSet, QuotationOf255CharactersIsStoredWithoutCodes) {
    // "the and " has 8 characters, so the loop stops at 256 and the resize drops the last blank.
    // The text is rich in codable words, which shows that the longest quotation stays uncoded for
    // its length and not for want of codes.
    std::string long_text;
    while (long_text.size() < MaxQuotationBytes) long_text += "the and ";
    long_text.resize(MaxQuotationBytes);
    std::string shorter = long_text.substr(0, MaxQuotationBytes - 1);
    const Built built = Build(long_text + "\n%\n" + shorter + "\n");
    ASSERT_FALSE(built.Refused());
    const std::string first = StoredAt(built.files().quotations, QuotationRecordSize,
                                       RecordNumberAt(built.files().index, 0));
    const std::string second = StoredAt(built.files().quotations, QuotationRecordSize,
                                        RecordNumberAt(built.files().index, IndexRecordSize));
    EXPECT_EQ(first, long_text);
    EXPECT_FALSE(HoldsCodes(first));
    EXPECT_EQ(ExpandText(ShortText(first)).View(), long_text);
    // One character less and the quotation is coded: fewer bytes are stored, and they still expand
    // to all 254 characters.
    EXPECT_TRUE(HoldsCodes(second));
    EXPECT_LT(second.size(), shorter.size());
    EXPECT_EQ(ExpandText(ShortText(second)).View(), shorter);
}

TEST(BuildDataSet, AuthorsUpTo39StoredBytesAndWideOnesWarned) {
    // The first author is at the limit of 39 bytes and within the window's 40 columns, so it draws
    // no warning. The second has 43 characters, eleven words and ten blanks, but its coded form
    // fits the 39 bytes: it is packed, with a warning at its author line, the fifth of the text.
    const std::string author39(MaxAuthorBytes, 'x');
    const std::string coded_wide = "the the the the the the the the the the the";  // 43 characters
    const Built built = Build("a\n-- " + author39 + "\n%\nb\n-- " + coded_wide + "\n");
    ASSERT_FALSE(built.Refused());
    ASSERT_EQ(built.warnings.size(), 1u);
    EXPECT_EQ(built.warnings[0].line, 5);
    EXPECT_NE(built.warnings[0].text.find("43 characters"), std::string::npos);
}

struct Refusal {
    const char* name;
    std::string text;
    int line;
    // Counted in characters of the line as written, "-- " included; 0 when the fault is a text's
    // length and not one place in it.
    int column;
    const char* reason;  // a part of the message
};

TEST(BuildDataSet, RefusesWithTheLineAndColumnAndWritesNothing) {
    const std::string run38(QuotationLineLength, 'w');
    // The columns follow from the input: "short words then " has 17 characters, so the run after
    // it begins at 18, and in "-- A\x7F" the delete is the fifth character. An escape is placed at
    // its backslash.
    const Refusal refusals[] = {
        {"tab in a quotation", "ok\n%\nfine\nbad\there\n-- A\n", 4, 4, "U+0009 (a tab)"},
        {"UTF-8 letter", "caf\xC3\xA9\n", 1, 4, "character U+00E9 (\xC3\xA9) cannot be stored"},
        {"columns count characters", "\xE2\x80\x9CHi\xE2\x80\x9D\n", 1, 1, "U+201C (\xE2\x80\x9C)"},
        {"a Latin-1 byte", "caf\xE9 au lait\n", 1, 4, "byte 0xE9, not part of a UTF-8 character"},
        {"DEL in an author", "x\n-- A\x7F\n", 2, 5, "U+007F (delete)"},
        {"an escaped byte from 0x80", "x\n-- A\\x80\n", 2, 5, "byte \\x80 cannot be stored"},
        {"an escaped zero", "x\\x00\n", 1, 2, "byte \\x00 cannot be stored"},
        {"quotation of 256 characters", "ok\n%\n" + std::string(MaxQuotationBytes + 1, 'a') + "\n",
         3, 0, "256 characters"},
        {"author of 40 uncodable bytes", "x\n-- " + std::string(MaxAuthorBytes + 1, 'q') + "\n", 2,
         0, "needs 40 bytes"},
        {"a run of 39 non-blanks",
         "short words then " + std::string(QuotationLineLength + 1, 'z') + "\n", 1, 18,
         "cannot cut"},
        {"a run of 38 that does not end the text",
         "ab\n" + run38 + " end of text after it, long enough\n", 2, 1, "cannot cut"},
    };
    for (const Refusal& r : refusals) {
        // Only the first refusal is compared, so a case fixes which fault comes first and not how
        // many there are.
        const Built built = Build(r.text);
        ASSERT_TRUE(built.Refused()) << r.name;
        EXPECT_EQ(built.refusals[0].line, r.line) << r.name;
        EXPECT_EQ(built.refusals[0].column, r.column) << r.name;
        EXPECT_NE(built.refusals[0].text.find(r.reason), std::string::npos)
            << r.name << ": " << built.refusals[0].text;
    }
    // Nothing to refuse, and nothing to write.
    const Built empty = Build("%\n\n%\n");
    // Separators and blank lines make no entry: there is nothing to pack, yet no refusal is
    // reported either.
    EXPECT_TRUE(empty.Refused());
    EXPECT_EQ(empty.packed.report, "");
}

TEST(BuildDataSet, EveryFaultOfAnEntryInOnePass) {
    // The first line has 16 characters, the tab and both curly quotes counting one each. Joined by
    // a blank to the 250 of the next line, it makes the 267 characters named below.
    const std::string text = "\tTabbed \xE2\x80\x9Cquoted\xE2\x80\x9D\n" + std::string(250, 'x') +
                             "\n-- caf\xC3\xA9 " + std::string(40, 'q') + "\n%\nfine\n";
    const Built built = Build(text);
    // The whole list is compared, so a missing, extra or misplaced refusal fails. The run of 250
    // characters adds no "cannot cut" refusal to the faults expected here.
    std::vector<std::pair<int, int>> places;
    for (const Message& refusal : built.refusals) places.emplace_back(refusal.line, refusal.column);
    // In the order of their places.
    const std::vector<std::pair<int, int>> expected = {
        {1, 0},                   // the quotation's length
        {1, 1}, {1, 9}, {1, 16},  // the tab and the two curly quotes
        {3, 0},                   // the author's length
        {3, 7},                   // the author's letter
    };
    EXPECT_EQ(places, expected);
    // Stops the test before the first refusal is read from a list that may be empty.
    ASSERT_EQ(built.refusals.size(), expected.size());
    EXPECT_NE(built.refusals[0].text.find("quotation of 267 characters"), std::string::npos)
        << built.refusals[0].text;
}

struct Warning {
    const char* name;
    std::string text;
    std::string quotation;  // as stored, expanded
    int line;
    int column;
    const char* reason;
};

TEST(BuildDataSet, WarnsAndPacksAsWritten) {
    // Lines of a quotation are joined by one blank and keep their own: "% " before "Two" gives two
    // blanks, and three blanks before "-- Name" become four. An escape is stored as the character
    // itself, hence the real tab and bell in the expected texts.
    const Warning warnings[] = {
        {"separator with a blank after it", "One\n% \nTwo\n-- A\n", "One %  Two", 2, 0,
         "not a separator"},
        {"a tab written as an escape", "One\n%\\x09\n", "One %\t", 2, 2, "control character"},
        {"--Name", "Quote\n--Name\n", "Quote --Name", 2, 0, "looks like an author line"},
        {"indented author", "Quote\n   -- Name\n", "Quote    -- Name", 2, 0,
         "looks like an author line"},
        {"an escaped bell", "Ring \\x07!\n", "Ring \x07!", 1, 6, "control character"},
    };
    for (const Warning& w : warnings) {
        const Built built = Build(w.text);
        ASSERT_FALSE(built.Refused()) << w.name << ": " << built.refusals[0].text;
        // Exactly one warning, so the "%" followed by an escaped tab is told as a control
        // character and not as a separator too.
        ASSERT_EQ(built.warnings.size(), 1u) << w.name;
        EXPECT_EQ(built.warnings[0].line, w.line) << w.name;
        EXPECT_EQ(built.warnings[0].column, w.column) << w.name;
        EXPECT_NE(built.warnings[0].text.find(w.reason), std::string::npos)
            << w.name << ": " << built.warnings[0].text;
        const std::string stored =
            StoredAt(built.files().quotations, 4, RecordNumberAt(built.files().index, 0));
        EXPECT_EQ(ExpandText(ShortText(stored)).View(), w.quotation) << w.name;
    }
}

TEST(BuildDataSet, RunsOf38AtTheEndAndOf37AnywhereAreAccepted) {
    // A run of 38 fills a window line and passes only at the end of the text; a run of 37 leaves
    // room for the blank after it. Blanks are no run, so 38 of them before a letter pass as well.
    const std::string run38(QuotationLineLength, 'w'), run37(QuotationLineLength - 1, 'v');
    const std::string texts[] = {
        run38,
        "starts with short words and ends " + run38,
        run37 + " " + run37 + " " + run37,
        std::string(QuotationLineLength, ' ') + "x",
    };
    for (const std::string& text : texts) {
        EXPECT_FALSE(Build(text + "\n").Refused()) << text;
    }
}

TEST(BuildDataSet, IndexHoldsAtMost65535Entries) {
    std::string many;
    // The entries share the quotation "q", so the text files stay tiny and only the index fills
    // up.
    for (int i = 0; i < MaxIndexRecords; ++i) many += "q\n%\n";
    EXPECT_FALSE(Build(many).Refused());
    const Built over = Build(many + "last one\n");
    ASSERT_EQ(over.refusals.size(), 1u);
    EXPECT_EQ(over.refusals[0].line, 2 * MaxIndexRecords + 1);
    EXPECT_NE(over.refusals[0].text.find("65535"), std::string::npos);
}

TEST(BuildDataSet, TextsMustStartWithinRecord32767) {
    // Distinct quotations of 11 characters take 3 records each with their zero.
    std::string collection;
    // The last turn, i = 10,923, is the one entry too many. The fixed-width number keeps all texts
    // at 11 characters, and the shared author "A" keeps the author file from filling.
    for (int i = 0; 3L * i <= MaxStartRecord + 3; ++i) {
        char text[24];
        std::snprintf(text, sizeof text, "Q%06dxyzw", i);
        collection += std::string(text) + "\n-- A\n%\n";
    }
    const Built built = Build(collection);
    ASSERT_TRUE(built.Refused());
    // Texts start at 0, 3, ..., 32766; the next would start at 32769.
    EXPECT_EQ(built.refusals[0].line, 3 * (32766 / 3 + 1) + 1);
    EXPECT_NE(built.refusals[0].text.find("quotation file is full"), std::string::npos);

    // Distinct authors of 6 characters take 4 two-byte records with their zero:
    // they start at 0, 4, ..., 32764; the next would start at 32768.
    std::string authors;
    // Now the quotation is shared and the authors differ. Six characters and a zero take 7 bytes,
    // padded to 8, and i = 8,192 is the author that no longer fits.
    for (int i = 0; 4L * i <= MaxStartRecord + 4; ++i) {
        char text[24];
        std::snprintf(text, sizeof text, "Z%05d", i);
        authors += "Same quotation.\n-- " + std::string(text) + "\n%\n";
    }
    const Built full = Build(authors);
    ASSERT_EQ(full.refusals.size(), 1u);
    EXPECT_EQ(full.refusals[0].line, 3 * (32764 / 4 + 1) + 2);  // its author line
    EXPECT_NE(full.refusals[0].text.find("author file is full"), std::string::npos);
}

}  // namespace
