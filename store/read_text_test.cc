// Reading zero-terminated texts over records, with small fixture files held
// in memory: where texts end, which records are read, and how every way of
// running off the data ends.
#include "store/read_text.h"

#include <gtest/gtest.h>

#include <string>

#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/memory_files.h"
#include "tests/support/data_set.h"

namespace {

const ShortText Name("\\vesk\\test.dat");

std::string S(const ShortText& text) { return std::string(text.View()); }
std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// What one Read gives back: the status, a copy of the text, and how far the file was read. On a
// failure records_read stays 0 and says nothing about the reads made.
struct ReadResult {
    IoStatus status;
    std::string text;
    bool cut = false;
    std::uint64_t records_read = 0;  // from the start record on
};

// Reads the text at `start` of a file holding `bytes`, into a text of
// `maximum`, with the host answering at most `longest_read` bytes a call.
ReadResult Read(const std::string& bytes, int record_size, std::int16_t start, int maximum,
                std::size_t longest_read = ReadBlockSize, MemoryFile** kept = nullptr,
                MemoryFiles* files_in = nullptr) {
    // The local set ends with this function. A caller that asks for `kept` must therefore pass its
    // own `files_in`, or the pointer would outlive the file it points to.
    MemoryFiles local;
    MemoryFiles& files = files_in != nullptr ? *files_in : local;
    MemoryFile& file = files.Add(std::string(Name.View()), bytes);
    file.longest_read = longest_read;
    if (kept != nullptr) *kept = &file;
    DataFile data;
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which a function
    // with a result does not allow.
    EXPECT_TRUE(OpenDataFile(data, files, Name, record_size).Ok());
    ShortText text(maximum);
    ReadResult result;
    result.status = ReadTerminatedText(data, start, text, &result.cut);
    result.text = S(text);
    // For a negative start this value is meaningless, but such a read fails and the line below
    // then leaves it unused.
    const std::uint64_t first =
        static_cast<std::uint32_t>(start) * static_cast<std::uint32_t>(record_size);
    // The position stands after the last record read. For "abcde" at record 7 it is 36, less 28 is
    // 8, and 8 / 4 gives 2 records.
    if (result.status.Ok()) result.records_read = (data.position - first) / record_size;
    return result;
}

// One row of the table below: a file's bytes, how to read them and what must come out. For a
// failure, `text` is what was read before it, and records_read is not compared.
struct TextCase {
    const char* name;
    std::string file;
    int record_size;
    std::int16_t start;
    int maximum;
    std::uint16_t code;  // 0 for success
    std::string text;
    std::uint64_t records_read;
};

TEST(ReadTerminatedText, Cases) {
    DataSet set;
    set.AddQuote("first");
    // 28 filler bytes make records 0 to 6. The text, its zero and two more bytes fill records 7
    // and 8 exactly, so the file has no short final piece.
    const std::string five_at_seven = std::string(28, 'z') + "abcde" + std::string("\0yy", 3);
    const std::string q255 = Repeat('q', MaxQuotationBytes);
    const std::string a39 = Repeat('a', MaxAuthorBytes);
    // The failing rows show that bytes arrive in whole records. 255 bytes without a zero are 63
    // records of 4 and 3 bytes over, so the text holds 252 when the file ends. In the 7-byte file
    // the zero lies in the 3 bytes after record 0; that piece is not delivered, and the text stays
    // "abcd". The rows with 255 and 39 bytes and a zero sit right at the maximum: 256 / 4 = 64 and
    // 40 / 2 = 20 records.
    const TextCase cases[] = {
        // The 5-byte text at record 7: bytes 28..32, zero at 33, records 7 and 8.
        {"crosses a record", five_at_seven, QuotationRecordSize, 7, MaxQuotationBytes, 0, "abcde",
         2},
        {"zero ends the file exactly", std::string("abc\0", 4), QuotationRecordSize, 0,
         MaxQuotationBytes, 0, "abc", 1},
        {"zero is a record's last byte", std::string("abc\0", 4) + "more", QuotationRecordSize, 0,
         MaxQuotationBytes, 0, "abc", 1},
        {"empty text", std::string("\0abc", 4), QuotationRecordSize, 0, MaxQuotationBytes, 0, "",
         1},
        {"empty author text", std::string("\0a", 2), AuthorRecordSize, 0, MaxAuthorBytes, 0, "", 1},
        {"four bytes need the next record", std::string("abcd\0", 5) + "xyz", QuotationRecordSize,
         0, MaxQuotationBytes, 0, "abcd", 2},
        {"four bytes and the file ends", "abcd", QuotationRecordSize, 0, MaxQuotationBytes, 100,
         "abcd", 0},
        {"bytes after the zero ignored", std::string("ab\0\xFF", 4), QuotationRecordSize, 0,
         MaxQuotationBytes, 0, "ab", 1},
        {"bytes after the zero ignored too", std::string("ab\0\x01", 4), QuotationRecordSize, 0,
         MaxQuotationBytes, 0, "ab", 1},
        {"author text over records", std::string("xxabc\0", 6), AuthorRecordSize, 1, MaxAuthorBytes,
         0, "abc", 2},
        {"255-byte quotation whole", q255 + '\0', QuotationRecordSize, 0, MaxQuotationBytes, 0,
         q255, 64},
        {"39-byte author whole", a39 + '\0', AuthorRecordSize, 0, MaxAuthorBytes, 0, a39, 20},
        {"255 bytes and the file ends", q255, QuotationRecordSize, 0, MaxQuotationBytes, 100,
         Repeat('q', 252), 0},
        {"start at the record count", std::string("abc\0", 4), QuotationRecordSize, 1,
         MaxQuotationBytes, 100, "", 0},
        {"start -1 (stored 0xFFFF)", std::string("abc\0", 4), QuotationRecordSize, -1,
         MaxQuotationBytes, 100, "", 0},
        {"start -32768 (stored 0x8000)", std::string("abc\0", 4), QuotationRecordSize, -32768,
         MaxQuotationBytes, 100, "", 0},
        {"runs into the end of the file", "abcdefgh", QuotationRecordSize, 0, MaxQuotationBytes,
         100, "abcdefgh", 0},
        {"zero in the short final piece", std::string("abcdef\0", 7), QuotationRecordSize, 0,
         MaxQuotationBytes, 100, "abcd", 0},
        {"empty file", "", QuotationRecordSize, 0, MaxQuotationBytes, 100, "", 0},
        {"coded bytes copied as stored", std::string("\x95\xB8\xFF\0", 4), QuotationRecordSize, 0,
         MaxQuotationBytes, 0, "\x95\xB8\xFF", 1},
        {"fixture writer's first text", set.quotes, QuotationRecordSize, 0, MaxQuotationBytes, 0,
         "first", 2},
    };
    for (const TextCase& c : cases) {
        // A host may answer with fewer bytes than asked for. Answers of 1 and 3 bytes do not line
        // up with records of 4 and split them over several calls, yet the outcome must be the
        // same.
        for (std::size_t longest : {ReadBlockSize, std::size_t{1}, std::size_t{3}}) {
            const ReadResult result = Read(c.file, c.record_size, c.start, c.maximum, longest);
            EXPECT_EQ(result.status.code, c.code) << c.name << " reads of " << longest;
            EXPECT_EQ(result.text, c.text) << c.name << " reads of " << longest;
            // No row is cut: those that reach the maximum have their zero as the very next byte,
            // and the failing ones end before it.
            EXPECT_FALSE(result.cut) << c.name;
            if (c.code == 0) {
                EXPECT_EQ(result.records_read, c.records_read) << c.name << " reads of " << longest;
            }
        }
    }
}

TEST(ReadTerminatedText, ZeroAtARecordEndNeedsNoFurtherRecord) {
    // Everything past record 0 fails; a text whose zero is record 0's last
    // byte must not touch it, a text one byte longer must.
    for (const auto& [bytes, code] :
         {std::pair{std::string("abc\0zzzz", 8), 0}, std::pair{std::string("abcd\0zzz", 8), 154}}) {
        MemoryFile* file = nullptr;
        MemoryFiles files;
        MemoryFile& made = files.Add(std::string(Name.View()), bytes);
        // Byte 4 is the first of record 1. "abc" has its zero at byte 3 and must succeed, while
        // "abcd" has it at byte 4 and must fail with 154.
        made.read_error_from = 4;
        made.read_error = 154;
        file = &made;
        DataFile data;
        ASSERT_TRUE(OpenDataFile(data, files, Name, QuotationRecordSize).Ok());
        ShortText text(MaxQuotationBytes);
        EXPECT_EQ(ReadTerminatedText(data, 0, text).code, code) << bytes;
        // The value is an end, not an index: 4 means that bytes 0 to 3 were delivered and nothing
        // from record 1.
        EXPECT_LE(file->highest_byte_read, 4u);
    }
}

TEST(ReadTerminatedText, FailuresCarryTheirOperationsLocation) {
    // An empty file fails before the copying loop begins; "abcd" fills record 0 and fails in the
    // loop, where record 1 is needed. Both give 100, so the location alone tells them apart.
    const ReadResult first = Read("", QuotationRecordSize, 0, MaxQuotationBytes);
    const ReadResult later = Read("abcd", QuotationRecordSize, 0, MaxQuotationBytes);
    ASSERT_EQ(first.status.code, 100);
    ASSERT_EQ(later.status.code, 100);
    ASSERT_TRUE(first.status.located);
    ASSERT_TRUE(later.status.located);
    EXPECT_NE(first.status.where.line(), later.status.where.line());
    // The location must name the file that asked for the operation, not the one that carries it
    // out.
    for (const IoStatus& status : {first.status, later.status}) {
        EXPECT_TRUE(std::string(status.where.file_name()).ends_with("store/read_text.cc"));
    }
    // A device failure in a later record is reported there, with its code.
    MemoryFiles files;
    MemoryFile* file = nullptr;
    // Called to put the 9 bytes into `files` and get a pointer to them; its result is not looked
    // at. The error is set afterwards and the file opened anew, so the second read meets it.
    Read(std::string("abcdefgh\0", 9), QuotationRecordSize, 0, MaxQuotationBytes, ReadBlockSize,
         &file, &files);
    // Byte 6 lies in the middle of record 1. Record 0 still arrives whole, and the two good bytes
    // of record 1 must not show up in the text.
    file->read_error_from = 6;
    file->read_error = 161;
    DataFile data;
    ASSERT_TRUE(OpenDataFile(data, files, Name, QuotationRecordSize).Ok());
    ShortText text(MaxQuotationBytes);
    const IoStatus failed = ReadTerminatedText(data, 0, text);
    EXPECT_EQ(failed.code, 161);
    // The same read in the loop failed as for "abcd", so the line is the same although the code is
    // not.
    EXPECT_EQ(failed.where.line(), later.status.where.line());
    EXPECT_EQ(S(text), "abcd");
}

// The reading must be bounded by the text's maximum and not by the file's size, so files of 300
// bytes and of a megabyte are held to the same limit as those one byte too long.
TEST(ReadTerminatedText, OverlongTextsAreCutWithBoundedReading) {
    struct Overlong {
        std::string file;
        int record_size;
        int maximum;
    };
    const Overlong cases[] = {
        {Repeat('x', MaxQuotationBytes + 1) + '\0', QuotationRecordSize,
         MaxQuotationBytes},  // one byte too many, zero present
        {Repeat('x', 300), QuotationRecordSize, MaxQuotationBytes},  // no zero before the end
        {Repeat('x', 1 << 20), QuotationRecordSize,
         MaxQuotationBytes},  // a megabyte without a zero
        {Repeat('y', MaxAuthorBytes + 1) + '\0', AuthorRecordSize,
         MaxAuthorBytes},                                          // author one byte too long
        {Repeat('y', 1 << 20), AuthorRecordSize, MaxAuthorBytes},  // author file without a zero
    };
    for (const Overlong& c : cases) {
        MemoryFile* file = nullptr;
        MemoryFiles files;
        const ReadResult result =
            Read(c.file, c.record_size, 0, c.maximum, ReadBlockSize, &file, &files);
        // A cut text is a success; `cut` is the one sign that something was left out.
        EXPECT_TRUE(result.status.Ok()) << c.file.size();
        EXPECT_TRUE(result.cut) << c.file.size();
        EXPECT_EQ(result.text, c.file.substr(0, static_cast<std::size_t>(c.maximum)));
        // The maximum and one more byte, in whole records, in one host read.
        const auto needed = static_cast<std::uint64_t>((c.maximum + 1 + c.record_size - 1) /
                                                       c.record_size * c.record_size);
        // The limit is 259 / 4 * 4 = 256 bytes for quotations and 41 / 2 * 2 = 40 for authors.
        EXPECT_LE(file->highest_byte_read, needed) << c.file.size();
        EXPECT_EQ(file->reads, 1) << c.file.size();
    }
}

TEST(ReadTerminatedText, OneHostReadForAWholeQuotation) {
    MemoryFile* file = nullptr;
    MemoryFiles files;
    // The 40 bytes in front are records 0 to 9, so the text starts at record 10. The 1000 bytes
    // behind it would show any reading past its zero.
    std::string bytes =
        std::string(40, '-') + Repeat('q', MaxQuotationBytes) + '\0' + Repeat('-', 1000);
    const ReadResult result =
        Read(bytes, QuotationRecordSize, 10, MaxQuotationBytes, ReadBlockSize, &file, &files);
    ASSERT_TRUE(result.status.Ok());
    EXPECT_EQ(result.text, Repeat('q', MaxQuotationBytes));
    // The text spans 64 records, and one call to the host must bring them all.
    EXPECT_EQ(file->reads, 1);
    // 40 + 255 + 1 = 296 is the end of the record that holds the zero. The match is exact: less
    // would miss the zero, more would be reading ahead for nothing.
    EXPECT_EQ(file->highest_byte_read, 40u + MaxQuotationBytes + 1);
}

}  // namespace

namespace {

// A negative start lies before the file, never at the bytes below 4 GiB of a
// larger one.
TEST(ReadTerminatedText, ANegativeStartFailsWhateverTheFileSize) {
    // -1 and -2 are the starts nearest the file, -32768 the lowest an int16_t can hold.
    for (std::int16_t start : {-1, -2, -32768}) {
        MemoryFiles files;
        // The content has no zero byte on purpose: a wrapped position would find 255 bytes of text
        // and return success with a cut text, so the mistake could not pass for the expected 100.
        // With records of 4, the three wrapped positions would be 4294967292, 4294967288 and
        // 4294836224, all above the hole's size of 4294443008.
        MemoryFile& file = files.Add(std::string(Name.View()), std::string(1 << 20, 't'));
        // The text at byte 2^32 + 4 * start, had the position wrapped.
        file.hole = (1ULL << 32) - (1 << 19);
        DataFile data;
        ASSERT_TRUE(OpenDataFile(data, files, Name, 4).Ok());
        ShortText text(255);
        const IoStatus status = ReadTerminatedText(data, start, text);
        EXPECT_EQ(status.code, 100) << start;
        // The start is refused before the host is asked for anything, so neither the file's size
        // nor its content can change the outcome.
        EXPECT_EQ(file.reads, 0) << start;
        EXPECT_EQ(text.Length(), 0) << start;
    }
}

}  // namespace
