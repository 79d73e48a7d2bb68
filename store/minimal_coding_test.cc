// The coding is minimal: against an exhaustive search on short texts, and
// against the round trip through the store's expansion on longer ones.
#include "store/minimal_coding.h"

#include <gtest/gtest.h>

#include <random>

#include "store/expand_text.h"
#include "store/fragment_table.h"

namespace {

// The fewest bytes of any coding of text[from..], by trying every one.
std::size_t BruteForceMinimum(std::string_view text, std::size_t from = 0) {
    if (from == text.size()) return 0;
    std::size_t best = 1 + BruteForceMinimum(text, from + 1);
    for (int code = FirstFragmentCode; code <= LastFragmentCode; ++code) {
        const std::string_view fragment = Fragment(static_cast<std::uint8_t>(code));
        if (text.substr(from).starts_with(fragment)) {
            best = std::min(best, 1 + BruteForceMinimum(text, from + fragment.size()));
        }
    }
    return best;
}

std::string Expanded(const std::string& stored) {
    return std::string(ExpandText(ShortText(stored)).View());
}

TEST(MinimalCoding, EqualsTheExhaustiveMinimum) {
    // Texts where a greedy longest-first choice loses, overlapping fragments,
    // and plain prose.
    const char* const texts[] = {
        "",
        "x",
        "the",
        "the ",
        " the",
        " and",
        "and the",
        " is the",
        "hat the",
        "e ather",
        " in the end",
        "there is not",
        "nothing is ",
        ", the tea",
        "  ,  ,",
        "The thing is",
        "notes on it",
        "in it is in",
        "ZZZ qqq",
        "with what to",
        "ing ing ing",
        "stestest",
        "here and there",
    };
    for (const char* text : texts) {
        const std::string stored = MinimalCoding(text);
        EXPECT_EQ(stored.size(), BruteForceMinimum(text)) << '"' << text << '"';
        EXPECT_EQ(Expanded(stored), text) << '"' << text << '"';
    }
}

// The longest fragment at each position, else a literal.
std::string GreedyCoding(std::string_view text) {
    std::string stored;
    for (std::size_t i = 0; i < text.size();) {
        int best_code = 0;
        std::size_t best_length = 0;
        for (int code = FirstFragmentCode; code <= LastFragmentCode; ++code) {
            const std::string_view f = Fragment(static_cast<std::uint8_t>(code));
            if (text.substr(i).starts_with(f) && f.size() > best_length) {
                best_code = code;
                best_length = f.size();
            }
        }
        stored += best_length > 0 ? static_cast<char>(best_code) : text[i];
        i += best_length > 0 ? best_length : 1;
    }
    return stored;
}

TEST(MinimalCoding, RandomTextsAgainstExhaustiveAndGreedy) {
    std::mt19937 random(7);
    const char* const pieces[] = {" the", "and ", "ing", " of ", "er", "e", " ", "t",  "h",
                                  "is ",  "ll",   "o",   "n",    "s",  ",", "a", "at", "ve"};
    int greedy_beaten = 0;
    for (int round = 0; round < 400; ++round) {
        const std::size_t length = round % 2 == 0 ? 1 + random() % 16 : 60 + random() % 190;
        std::string text;
        while (text.size() < length) text += pieces[random() % std::size(pieces)];
        const std::string stored = MinimalCoding(text);
        EXPECT_EQ(Expanded(stored), text);
        const std::string greedy = GreedyCoding(text);
        EXPECT_LE(stored.size(), greedy.size()) << text;
        if (stored.size() < greedy.size()) ++greedy_beaten;
        if (text.size() <= 18) {
            EXPECT_EQ(stored.size(), BruteForceMinimum(text)) << text;
        }
    }
    // The parse is not greedy: on texts like these it sometimes stores fewer.
    EXPECT_GT(greedy_beaten, 0);
}

TEST(MinimalCoding, WhereGreedyLoses) {
    // Greedy takes "the", "n t", "he", " a" and a literal t: 5 bytes. The
    // minimum is "the", "n ", "the " and "at": 4.
    EXPECT_EQ(GreedyCoding("then the at").size(), 5u);
    EXPECT_EQ(MinimalCoding("then the at").size(), 4u);
    EXPECT_EQ(Expanded(MinimalCoding("then the at")), "then the at");
}

TEST(MinimalCoding, SameTextSameBytes) {
    const std::string text = "To be, or not to be: that is the question.";
    EXPECT_EQ(MinimalCoding(text), MinimalCoding(std::string(text)));
}

TEST(MinimalCoding, ExpansionLengthCountsFragmentsAndDropsFF) {
    EXPECT_EQ(FullExpansionLength(""), 0u);
    EXPECT_EQ(FullExpansionLength("abc"), 3u);
    EXPECT_EQ(FullExpansionLength("\x80\x86\xB6"), 4u + 3u + 2u);
    EXPECT_EQ(FullExpansionLength("a\xFF"
                                  "b"),
              2u);
    EXPECT_FALSE(HoldsCodes("plain \xFF"));
    EXPECT_TRUE(HoldsCodes("x\xFE"));
}

}  // namespace
