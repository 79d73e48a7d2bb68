/*
 * Checks line cutting on fixed texts with known lines and flags, and on generated texts against
 * rules that hold for every layout. The fixed table goes through Lines(), which repeats the cut,
 * copy and delete steps until a cut is marked last. The generated texts run the same steps inline,
 * so that each cut can be checked as it is made, and CountLines() must then agree with the totals
 * of that loop.
 */
#include "display/line_cut.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines of `text` as the window writes them: cut, write, delete the cut.
std::vector<std::string> Lines(const std::string& text) {
    ShortText remaining(text);
    std::vector<std::string> lines;
    for (;;) {
        const LineCut cut = CutLine(remaining);
        // The copy comes before the delete, which removes these characters. An empty text gives
        // one cut of length 0 marked last, hence one empty string.
        lines.emplace_back(Copy(remaining, 1, cut.length).View());
        if (cut.last) return lines;
        Delete(remaining, 1, cut.length);
    }
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// Lengths around the limit: a blank appended to A37 is at position 38 and still ends the line,
// while one appended to A38 is at 39 and does not count.
const std::string A36 = Repeat('a', 36), A37 = Repeat('a', 37), A38 = Repeat('a', 38);

TEST(LineCut, TableOfRemainingTexts) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty quotation: one empty line", "", {""}},
        {"short text whole", "Brevity is wit.", {"Brevity is wit."}},
        {"38 characters, no blank, one line", A38, {A38}},
        {"38 characters, blanks, one line",
         "a b c d e f g h i j k l m n o p q r s ",
         {"a b c d e f g h i j k l m n o p q r s "}},
        {"38 characters ending in blanks, whole", A36 + "  ", {A36 + "  "}},
        {"blank at 38: a line of 38 ending with it", A37 + " b", {A37 + " ", "b"}},
        {"37-character word, then more text",
         A37 + " more words here",
         {A37 + " ", "more words here"}},
        {"38-character word, then more text: forced cut after 38", A38 + " more", {A38, " more"}},
        {"blank at 39 only: cut at the earlier blank",
         "ab " + Repeat('c', 35) + " dd",
         {"ab ", Repeat('c', 35) + " dd"}},
        {"blank at 39 and none before: forced", A38 + " d", {A38, " d"}},
        {"run of blanks across 38/39: from 39 on they begin the next line",
         A36 + "    bb",
         {A36 + "  ", "  bb"}},
        {"run of blanks before 38 stays on its line",
         "ab     " + Repeat('c', 32) + " end",
         {"ab     ", Repeat('c', 32) + " end"}},
        {"run of blanks ending at 38 stays on its line",
         Repeat('a', 34) + "    zz",
         {Repeat('a', 34) + "    ", "zz"}},
        {"39 characters without a blank", A38 + "a", {A38, "a"}},
        {"long word in the middle",
         "hi " + Repeat('x', 50) + " yo",
         {"hi ", Repeat('x', 38), Repeat('x', 12) + " yo"}},
        {"only blanks beyond 38", Repeat(' ', 40), {Repeat(' ', 38), "  "}},
        {"ordinary prose",
         "The only thing we have to fear is fear itself, and the rest of it is weather.",
         {"The only thing we have to fear is ", "fear itself, and the rest of it is ", "weather."}},
    };
    for (const auto& c : cases) EXPECT_EQ(Lines(c.text), c.lines) << c.what;
}

TEST(LineCut, FlagsOfOneCut) {
    const LineCut whole = CutLine(ShortText(A38));
    EXPECT_EQ(whole.length, 38);
    EXPECT_TRUE(whole.last);
    EXPECT_FALSE(whole.forced);

    // 41 characters with the only blank at position 3, so the search runs from 38 back to 3.
    const LineCut at_blank = CutLine(ShortText("ab " + A38));
    EXPECT_EQ(at_blank.length, 3);
    EXPECT_FALSE(at_blank.last);
    EXPECT_FALSE(at_blank.forced);

    const LineCut forced = CutLine(ShortText(A38 + " b"));
    EXPECT_EQ(forced.length, 38);
    EXPECT_FALSE(forced.last);
    EXPECT_TRUE(forced.forced);
}

// Beyond position 38 a longer text is never looked at: what lies there cannot
// change the cut.
TEST(LineCut, ReadsNothingBeyondPosition38) {
    // Each head is exactly 38 characters long, so every tail starts at position 39. The expected
    // cuts are 38 (forced), 38, 2 and 38.
    const std::vector<std::string> heads = {A38, A37 + " ", "a " + A36, Repeat(' ', 38)};
    const std::vector<std::string> tails = {" ", "   ", "xyz abc", Repeat(' ', 200)};
    for (const std::string& head : heads) {
        // The extra character makes 39, the shortest length that is not taken whole. Without it "a
        // " + A36 would be a last line of 38 instead of a cut after 2.
        const LineCut reference = CutLine(ShortText(head + "x"));
        for (const std::string& tail : tails) {
            const LineCut cut = CutLine(ShortText(head + tail));
            EXPECT_EQ(cut.length, reference.length) << head << "|" << tail;
            EXPECT_EQ(cut.forced, reference.forced) << head << "|" << tail;
        }
    }
}

// Every text of up to 255 characters is laid out in lines of at most 38
// characters that together give the text back, each non-last line ending with
// a blank unless its cut was forced.
TEST(LineCut, EveryLayoutEndsAndKeepsTheText) {
    // A fixed start value gives the same 3000 texts on every run, so a failure can be repeated.
    std::uint32_t state = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Lengths run from 0 to 255. The first round has 12345 % 256 = 57 characters and a blank
        // about once in 1 + 48 = 49; a blank_every of 1 gives only blanks.
        const int length = static_cast<int>(state % 256);
        const int blank_every = 1 + static_cast<int>((state >> 8) % 60);
        for (int i = 0; i < length; ++i) {
            state = state * 1103515245u + 12345u;
            // The upper half of the state is used because the low bits of such a generator repeat
            // after short periods.
            text += (state >> 16) % static_cast<std::uint32_t>(blank_every) == 0 ? ' ' : 'w';
        }
        // An empty text leaves the state untouched in the loop above; without this step all later
        // rounds would repeat that empty text.
        state = state * 1103515245u + 12345u;

        ShortText remaining(text);
        std::string joined;
        int lines = 0, forced = 0;
        for (;;) {
            // Stops a layout that makes no progress: at one character or more per line, 255
            // characters can't need more than 256 lines.
            ASSERT_LE(++lines, 256);
            const LineCut cut = CutLine(remaining);
            ASSERT_LE(cut.length, QuotationLineLength);
            // Only a last line may be empty; any other cut of length 0 would leave the remaining
            // text unchanged.
            ASSERT_TRUE(cut.last || cut.length >= 1);
            const ShortText line = Copy(remaining, 1, cut.length);
            if (!cut.last && !cut.forced) {
                ASSERT_EQ(line.At(line.Length()), ' ') << text;
            }
            if (cut.forced) ++forced;
            joined += line.View();
            if (cut.last) break;
            Delete(remaining, 1, cut.length);
        }
        EXPECT_EQ(joined, text);
        const LineCount count = CountLines(ShortText(text));
        EXPECT_EQ(count.lines, lines);
        EXPECT_EQ(count.forced_cuts, forced);
    }
}

TEST(LineCut, CountsLines) {
    EXPECT_EQ(CountLines(ShortText("")).lines, 1);
    EXPECT_EQ(CountLines(ShortText(A38)).lines, 1);
    EXPECT_EQ(CountLines(ShortText(A37 + " b")).lines, 2);
    EXPECT_EQ(CountLines(ShortText(A37 + " b")).forced_cuts, 0);
    EXPECT_EQ(CountLines(ShortText(Repeat('z', 255))).lines, 7);  // 6 x 38 + 27
    EXPECT_EQ(CountLines(ShortText(Repeat('z', 255))).forced_cuts, 6);
    EXPECT_EQ(CountLines(ShortText(A37 + " b")).first_forced, -1);
    EXPECT_EQ(CountLines(ShortText(Repeat('z', 255))).first_forced, 0);
    // The long word starts the second line, after the cut at the blank.
    EXPECT_EQ(CountLines(ShortText("a few words " + Repeat('z', 40))).first_forced, 12);
}

}  // namespace
