// ImportReader: where lines end, what encoding a file is read in, and which
// files are text, whatever pieces the reads hand over.
#include "tools/import/import_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Read {
    bool text = false;
    std::vector<std::string> lines;
    std::vector<long long> more;
    FileReading reading;
};

// Runs a reader over the whole input and keeps copies of its lines, as the view in ImportLine
// lasts until the next call. It also checks that the numbers run from 1 without a gap.
Read ReadAll(std::string_view bytes, const std::string& encoding = {}, std::size_t piece = 65536) {
    ImportReader reader(bytes, encoding, piece);
    Read read;
    EXPECT_TRUE(reader.Start());
    read.text = reader.Text();
    ImportLine line;
    long number = 0;
    while (reader.Next(line)) {
        EXPECT_EQ(line.number, ++number);
        read.lines.emplace_back(line.text);
        read.more.push_back(line.more);
    }
    read.reading = reader.Reading();
    return read;
}

using Lines = std::vector<std::string>;

// Writes each unit low byte first and adds no mark; callers put "\xFF\xFE" in front when they want
// one. U+1F600 comes as two units, written in turn.
std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string Utf16Be(std::u16string_view text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

// A CR followed by an LF is one end, but an LF followed by a CR is two: "a\n\rb" has an empty line
// in the middle. A file that ends with a line end has no empty line after it, so "\r\n" is one
// line.
TEST(ImportReader, LinesEndAtLfCrLfAndALoneCr) {
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {"\r\n", {""}},
        {"%\r%\r\n%\n", {"%", "%", "%"}},
    };
    for (const auto& c : cases) {
        // Whole, and a byte at a time: a CR LF split between two reads is one end.
        for (const std::size_t piece : {std::size_t{65536}, std::size_t{1}}) {
            const Read read = ReadAll(c.bytes, {}, piece);
            EXPECT_EQ(read.lines, c.lines) << c.bytes << " in pieces of " << piece;
        }
    }
}

TEST(ImportReader, AByteOrderMarkSelectsTheEncoding) {
    const std::u16string text = u"Gr\u00fc\u00dfe \u2014 \U0001F600\r\n-- Name\r\n";
    const Lines lines = {"Gr\u00fc\u00dfe \u2014 \U0001F600", "-- Name"};
    const struct {
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "\xEF\xBB\xBFGr\u00fc\u00dfe \u2014 \U0001F600\r\n-- Name\r\n"},
        {"UTF-16LE", "\xFF\xFE" + Utf16Le(text)},
        {"UTF-16BE", "\xFE\xFF" + Utf16Be(text)},
    };
    for (const auto& c : cases) {
        for (const std::size_t piece : {std::size_t{65536}, std::size_t{3}}) {
            const Read read = ReadAll(c.bytes, {}, piece);
            EXPECT_TRUE(read.text) << c.encoding;
            EXPECT_EQ(read.lines, lines) << c.encoding;
            EXPECT_EQ(read.reading.encoding, c.encoding);
            EXPECT_TRUE(read.reading.by_byte_order_mark);
            EXPECT_EQ(read.reading.invalid, 0);
        }
    }
    // The mark wins over an encoding named.
    const Read named = ReadAll("\xFF\xFE" + Utf16Le(u"x\n"), "ISO-8859-2");
    EXPECT_EQ(named.lines, Lines{"x"});
    EXPECT_EQ(named.reading.encoding, "UTF-16LE");
}

// The third line's 0xE9 is followed by a blank and so is not UTF-8; the whole line is then read as
// code page 1252, where 0x93 and 0x94 are quotation marks. The fourth is UTF-8 again, as the
// choice is made line by line.
TEST(ImportReader, WithoutAnEncodingEachLineIsUtf8OrWindows1252) {
    const Read read = ReadAll("plain\ncaf\xc3\xa9\ncaf\xe9 \x93quoted\x94\n\xc3\xa9 again\n");
    EXPECT_EQ(read.lines,
              (Lines{"plain", "caf\u00e9", "caf\u00e9 \u201cquoted\u201d", "\u00e9 again"}));
    EXPECT_EQ(read.reading.encoding, "");
    EXPECT_EQ(read.reading.first_windows1252_line, 3);
    EXPECT_EQ(ReadAll("caf\xc3\xa9\n").reading.first_windows1252_line, 0);
}

TEST(ImportReader, AnEncodingNamed) {
    const Read latin2 = ReadAll("Za\xbf\xf3\xb3\xe6\n\xa3ukasz\n", "ISO-8859-2");
    EXPECT_EQ(latin2.lines, (Lines{"Za\u017c\u00f3\u0142\u0107", "\u0141ukasz"}));
    EXPECT_EQ(latin2.reading.encoding, "ISO-8859-2");
    EXPECT_FALSE(latin2.reading.by_byte_order_mark);
    // UTF-16 without a mark holds NULs: text only when it is named.
    const std::string bytes = Utf16Le(u"one\ntwo\n");
    // The high byte of each of these letters is 0, so the text starts "o", NUL, "n", NUL.
    EXPECT_FALSE(ReadAll(bytes).text);
    for (const std::size_t piece : {std::size_t{65536}, std::size_t{1}}) {
        const Read named = ReadAll(bytes, "UTF-16LE", piece);
        EXPECT_TRUE(named.text);
        EXPECT_EQ(named.lines, (Lines{"one", "two"}));
    }
}

TEST(ImportReader, SequencesNotValidInTheEncodingAreReplaced) {
    // A lone surrogate on line 2, and a unit cut short at the end.
    const std::string bytes =
        "\xFF\xFE" + Utf16Le(u"ok\nb") + std::string("\x00\xD8", 2) + Utf16Le(u"d\nend") + "x";
    for (const std::size_t piece : {std::size_t{65536}, std::size_t{1}}) {
        const Read read = ReadAll(bytes, {}, piece);
        // The unit 0xD800 before "d" lacks its second half, and the single byte "x" is half a
        // unit; each becomes one U+FFFD.
        EXPECT_EQ(read.lines, (Lines{"ok", "b\uFFFDd", "end\uFFFD"})) << piece;
        EXPECT_EQ(read.reading.invalid, 2);
        EXPECT_EQ(read.reading.first_invalid_line, 2);
    }
    const Read utf8 = ReadAll("\xEF\xBB\xBFok\ncaf\xe9\n");
    EXPECT_EQ(utf8.lines, (Lines{"ok", "caf\uFFFD"}));
    EXPECT_EQ(utf8.reading.first_windows1252_line, 0);
    EXPECT_EQ(utf8.reading.first_invalid_line, 2);
}

TEST(ImportReader, AFileIsTextUnlessItsStartHoldsANul) {
    EXPECT_TRUE(ReadAll("text\n").text);
    EXPECT_TRUE(ReadAll("").text);
    EXPECT_FALSE(ReadAll(std::string("\0\0\0\2index", 9)).text);
    EXPECT_FALSE(ReadAll(std::string(1000, 'x') + '\0').text);
    // However the reads come.
    EXPECT_FALSE(ReadAll(std::string(1000, 'x') + '\0', {}, 7).text);
    // A NUL after the first bytes read is a character of the text.
    const Read late = ReadAll(std::string(TextSniffBytes, '\n') + std::string("a\0b\n", 4));
    // The line feeds fill the bytes looked at exactly, and the NUL comes two places after them.
    EXPECT_TRUE(late.text);
    EXPECT_EQ(late.lines.back(), std::string("a\0b", 3));
}

TEST(ImportReader, OfALongLineOnlyTheStartIsHeld) {
    const std::string bytes = "short\n" + std::string(MaxImportLineBytes + 1000, 'x') + "\rnext";
    const Read read = ReadAll(bytes, {}, 4096);
    ASSERT_EQ(read.lines.size(), 3U);
    EXPECT_EQ(read.lines[1].size(), MaxImportLineBytes);
    // Start gathers 65536 bytes: "short", its LF and 65530 of the x. The next read brings the
    // other 1006, of which 6 fill the line and 1000 are counted.
    EXPECT_EQ(read.more, (std::vector<long long>{0, 1000, 0}));
    EXPECT_EQ(read.lines[2], "next");
    // A line cut inside a UTF-8 character is not taken for code page 1252.
    const Read cut = ReadAll(std::string(MaxImportLineBytes - 1, 'x') + "\u00e9\u00e9\n");
    // One byte of the first é fits, and the other three bytes are counted in `more`.
    // WithoutCutSequence takes that byte off before the check.
    EXPECT_EQ(cut.reading.first_windows1252_line, 0);
}

TEST(ImportReader, AReadError) {
    const int folder = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    ImportReader reader(folder, {});
    EXPECT_FALSE(reader.Start());
    // A directory can be opened for reading, but read fails on it with EISDIR.
    EXPECT_EQ(reader.Error(), EISDIR);
    close(folder);
}

}  // namespace
