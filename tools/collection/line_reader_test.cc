// The lines of a file and of a text in memory: the same lines either way,
// but for the file's bound on a line's length.
#include "tools/collection/line_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Line {
    std::string text;
    long more;

    friend bool operator==(const Line&, const Line&) = default;
};

// GoogleTest calls this to print a Line when a comparison fails. The cut at 40 characters keeps a
// line of MaxHeldLineBytes from flooding the report, while the byte count still shows a difference
// in length past the cut.
void PrintTo(const Line& line, std::ostream* out) {
    *out << '"' << line.text.substr(0, 40) << (line.text.size() > 40 ? "...\"" : "\"") << " ("
         << line.text.size() << " bytes, " << line.more << " more)";
}

// Copies each view into a string of its own before the next call to Next, so the result does not
// depend on the reader's storage.
std::vector<Line> LinesOf(LineReader& reader) {
    std::vector<Line> lines;
    std::string_view line;
    long more = 0;
    while (reader.Next(line, more)) lines.push_back({std::string(line), more});
    return lines;
}

std::vector<Line> TextLines(const std::string& text) {
    LineReader reader{std::string_view(text)};
    return LinesOf(reader);
}

// The lines of `text` written to a file and read back through its descriptor.
std::vector<Line> FileLines(const std::string& text) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    // The descriptor sees only what has left stdio's buffer, so the bytes are flushed before the
    // reader starts.
    std::fflush(file);
    const int fd = fileno(file);
    // Writing left the file offset at the end; without the rewind the reader would find no lines.
    lseek(fd, 0, SEEK_SET);
    LineReader reader(fd);
    std::vector<Line> lines = LinesOf(reader);
    EXPECT_EQ(reader.Error(), 0);
    // Closes the descriptor too and deletes the temporary file, so fd gets no close of its own.
    std::fclose(file);
    return lines;
}

TEST(LineReader, FileAndTextGiveTheSameLines) {
    // The first read ends in the line's CR, or in its middle.
    const std::string long_line(MaxHeldLineBytes - 1, 'x');
    const struct {
        const char* name;
        std::string text;
        std::vector<Line> lines;
    } cases[] = {
        {"empty", "", {}},
        {"one empty line", "\n", {{"", 0}}},
        {"LF and CR LF", "a\nb\r\n\r\nc\n", {{"a", 0}, {"b", 0}, {"", 0}, {"c", 0}}},
        {"last line without LF", "a\nlast", {{"a", 0}, {"last", 0}}},
        {"a last CR stays", "a\r\nlast\r", {{"a", 0}, {"last\r", 0}}},
        {"a lone CR is no line end", "a\rb\n", {{"a\rb", 0}}},
        {"CR LF across two reads", long_line + "\r\nnext\n", {{long_line, 0}, {"next", 0}}},
        {"a line across two reads", "ab\n" + long_line + "\n", {{"ab", 0}, {long_line, 0}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextLines(c.text), c.lines) << c.name;
        EXPECT_EQ(FileLines(c.text), c.lines) << c.name;
    }
}

TEST(LineReader, AFileHandsOverOnlyTheStartOfALongLine) {
    const std::string text = std::string(MaxHeldLineBytes + 4000, 'a') + "\r\nshort\n" +
                             std::string(3 * MaxHeldLineBytes, 'b');
    // The first line is MaxHeldLineBytes + 4000 letters and a CR. MaxHeldLineBytes of them are
    // handed over, which leaves 4000 letters and the CR, 4001 in all. The last line has no LF and
    // leaves two of its three parts.
    const std::vector<Line> expected = {{std::string(MaxHeldLineBytes, 'a'), 4001},
                                        {"short", 0},
                                        {std::string(MaxHeldLineBytes, 'b'), 2 * MaxHeldLineBytes}};
    EXPECT_EQ(FileLines(text), expected);
    // A text in memory is held already: its lines come whole.
    const std::vector<Line> whole = TextLines(text);
    ASSERT_EQ(whole.size(), 3u);
    EXPECT_EQ(whole[0], (Line{std::string(MaxHeldLineBytes + 4000, 'a'), 0}));
    EXPECT_EQ(whole[2].text.size(), 3 * MaxHeldLineBytes);
}

TEST(LineReader, AFailedReadEndsTheLinesWithItsError) {
    // A folder can be opened for reading, but read on it fails with EISDIR, which gives a failing
    // read without a broken device.
    const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    LineReader reader(folder);
    EXPECT_TRUE(LinesOf(reader).empty());
    EXPECT_EQ(reader.Error(), EISDIR);
    close(folder);
}

}  // namespace
