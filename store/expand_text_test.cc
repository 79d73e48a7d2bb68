// The fragment table and the expansion of stored texts.
#include "store/expand_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "store/data_set_limits.h"
#include "store/fragment_table.h"

namespace {

std::string Bytes(const ShortText& text) { return std::string(text.View()); }

// Gives the text the full maximum of 255, so that the cases near the limit are not cut before
// ExpandText sees them.
ShortText Stored(const std::string& bytes) { return ShortText(bytes, ShortText::Limit); }

std::string Expand(const std::string& bytes) { return Bytes(ExpandText(Stored(bytes))); }

// The table as it is written down, eight codes a row from 0x80, joined.
// clang-format off
constexpr const char* TranscribedTable =
    " and" " is " " of " " you" "ing " "the " " a " " an"  // 0x80
    " be" " ha" " in" " is" " it" " ma" " no" " of"        // 0x88
    " on" " th" " to" " wh" " wi" "The" "and" "e a"        // 0x90
    "e i" "e t" "er " "es " "hat" "her" "hin" "in "        // 0x98
    "ing" "is " "ll " "n t" "nd " "ng " "not" "of "        // 0xA0
    "re " "s a" "s t" "st " "t i" "t t" "tha" "the"        // 0xA8
    "thi" "to " "ut " "ve " "ver" "you" " a" " b"          // 0xB0
    " c" " d" " e" " f" " g" " h" " i" " l"                // 0xB8
    " m" " n" " o" " p" " s" " t" " w" ", "                // 0xC0
    "a " "al" "an" "ar" "as" "at" "be" "d "                // 0xC8
    "e " "ea" "ed" "en" "er" "es" "f " "g "                // 0xD0
    "ha" "he" "hi" "ho" "in" "is" "it" "l "                // 0xD8
    "le" "li" "ll" "ma" "me" "n " "nd" "ne"                // 0xE0
    "ng" "no" "nt" "o " "of" "on" "or" "ot"                // 0xE8
    "ou" "r " "re" "s " "se" "st" "t " "te"                // 0xF0
    "th" "ti" "to" "ut" "ve" "wh" "y ";                    // 0xF8
// clang-format on

TEST(FragmentTable, CodesInOrderGiveTheTranscribedTable) {
    std::string joined;
    std::set<std::string> distinct;
    for (int code = 0x80; code <= 0xFE; ++code) {
        const std::string_view fragment = Fragment(static_cast<std::uint8_t>(code));
        // Six fragments of four letters (0x80 to 0x85), 48 of three (up to 0xB5) and 73 of two
        // make the 127. The joined text alone would not notice a letter that moved from one
        // fragment to its neighbour; the lengths do.
        const std::size_t expected_length = code <= 0x85 ? 4 : code <= 0xB5 ? 3 : 2;
        EXPECT_EQ(fragment.size(), expected_length) << std::hex << code;
        for (const char letter : fragment) {
            // A letter of 0x80 or more would itself be a code, and the scan, which goes on through
            // the inserted letters, would expand it again.
            EXPECT_LT(static_cast<std::uint8_t>(letter), 0x80) << std::hex << code;
        }
        joined += fragment;
        distinct.emplace(fragment);
    }
    EXPECT_EQ(joined, TranscribedTable);
    EXPECT_EQ(distinct.size(), 127u) << "every fragment differs from the others";
}

TEST(FragmentTable, BytesWithoutAFragmentGiveTheEmptyText) {
    // Both ends of the literal range, one byte inside it, and the byte just behind the last code.
    for (int byte : {0x00, 0x41, 0x7F, 0xFF}) {
        EXPECT_FALSE(IsFragmentCode(static_cast<std::uint8_t>(byte)));
        EXPECT_TRUE(Fragment(static_cast<std::uint8_t>(byte)).empty());
    }
}

// One stored text and its expected expansion; `name` is printed when they differ.
struct ExpansionCase {
    const char* name;
    std::string stored;
    std::string expanded;
};

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(ExpandText, Cases) {
    const std::string x253 = Repeat('x', 253);
    // The cases near the limit follow from inserting before deleting. With 253 letters and 0x80, "
    // and" goes in at position 255, where only its blank fits; removing the code leaves 254
    // characters. With 254 letters and 0xB6 nothing fits behind the code, so it just disappears.
    // Some literals are split in two because a following letter such as 'e' or 'b' is a hex digit
    // and would be read as part of the escape.
    const ExpansionCase cases[] = {
        {"empty", "", ""},
        {"literal text unchanged", "Hello, world.", "Hello, world."},
        {"255 literal characters unchanged", Repeat('q', 255), Repeat('q', 255)},
        {"every literal byte stands for itself", "\x01\x1f\x7f", "\x01\x1f\x7f"},
        {"five codes make fourteen characters", "\x95\xB8\xCD\x81\x9D", "The cat is her"},
        {"a literal after codes follows unchanged", "\x95\xB8\xCD\x81\x9Ds", "The cat is hers"},
        {"no separator between fragments", "\xC5\xD9", " the"},
        {"a code and a literal join",
         "\x91"
         "e",
         " the"},
        {"blanks at both ends of a fragment", "\x81", " is "},
        {"comma and blank", "\xC7", ", "},
        {"fragment letters are never codes again", "\xAF\xAF", "thethe"},
        {"code at the end of a 255 text vanishes", Repeat('a', 254) + "\xB6", Repeat('a', 254)},
        {"254 text ending in 0x80 keeps one blank", Repeat('a', 253) + "\x80",
         Repeat('a', 253) + " "},
        {"253 text ending in 0xB6 fits whole", Repeat('a', 252) + "\xB6", Repeat('a', 252) + " a"},
        {"254 text ending in 0xB6 is cut", Repeat('a', 253) + "\xB6", Repeat('a', 253) + " "},
        {"0xFF is dropped",
         "a\xFF"
         "b\xFF",
         "ab"},
        {"0xFF between codes", "\x95\xFF\xB8", "The c"},
        {"only 0xFF", "\xFF\xFF\xFF", ""},
    };
    for (const ExpansionCase& c : cases) {
        EXPECT_EQ(Expand(c.stored), c.expanded) << c.name;
    }
}

TEST(ExpandText, DenseTextIsCutAt254AndLaterCodesAreDropped) {
    // 100 codes of four characters: 400 characters in full. The scan reaches
    // the cut with codes still ahead of it; none of them may survive.
    std::string dense;
    // Cycles through 0x80 to 0x85, the codes with four-letter fragments.
    for (int i = 0; i < 100; ++i) dense += static_cast<char>(0x80 + i % 6);
    std::string full;
    for (unsigned char code : dense) full += Fragment(code);
    const std::string expanded = Expand(dense);
    EXPECT_EQ(expanded.size(), std::size_t{MaxCodedExpansion});
    // The first 63 codes give 252 characters, and the 64th, 0x83, adds only the "in" of "ing ".
    // The 36 codes behind it are pushed out at the end as the text grows.
    EXPECT_EQ(expanded, full.substr(0, MaxCodedExpansion));
    // The bytes are taken as unsigned: where char is signed, a leftover code would be negative and
    // pass this comparison.
    for (unsigned char c : expanded) EXPECT_LT(c, 0x80);
}

TEST(ExpandText, ExpansionJustOver254IsCutTo254) {
    // 127 two-character codes: 254 in full, nothing cut; one more literal
    // makes 255 in full, which is cut back to 254.
    const std::string codes = Repeat('\xC8', 127);
    EXPECT_EQ(Expand(codes), [] {
        std::string s;
        for (int i = 0; i < 127; ++i) s += "a ";
        return s;
    }());
    const std::string longer = Expand(codes + "z");
    EXPECT_EQ(longer.size(), std::size_t{MaxCodedExpansion});
    // The last insertion pushes the 'z' out, so the text ends with the blank of the last "a ".
    EXPECT_EQ(longer.back(), ' ');
}

TEST(ExpandText, ArgumentOfAnyMaximumGivesMaximum255) {
    // Ten codes that grow to 28 characters, in a text with a smaller maximum of its own. The
    // result takes its maximum from the working copy and not from the argument.
    const ShortText author("\x95\xB8\xCD\x81\x9D\x95\xB8\xCD\x81\x9D", MaxAuthorBytes);
    const ShortText expanded = ExpandText(author);
    EXPECT_EQ(expanded.Maximum(), ShortText::Limit);
    EXPECT_EQ(Bytes(expanded), "The cat is herThe cat is her");
    EXPECT_EQ(Bytes(author), "\x95\xB8\xCD\x81\x9D\x95\xB8\xCD\x81\x9D");
}

}  // namespace

namespace {

// store/FORMAT.md lists the table for people; it must say what the code does.
TEST(FragmentTable, TheFormatNotesShowTheSameTable) {
    // VESK_SOURCE_DIR comes from the build, so the notes are found whatever directory the test
    // runs in.
    std::ifstream notes(std::string(VESK_SOURCE_DIR) + "/store/FORMAT.md");
    ASSERT_TRUE(notes.good());
    std::string line;
    int rows = 0;
    while (std::getline(notes, line)) {
        // Rows of the table: "| `88` | `␣be` | ... |", ten bars.
        unsigned start = 0;
        // Both conditions must hold for a table row: ten bars, and a first cell with a two-digit
        // hex code in backquotes. Other lines of the notes are passed over.
        if (std::count(line.begin(), line.end(), '|') != 10 ||
            std::sscanf(line.c_str(), "| `%2X` |", &start) != 1) {
            continue;
        }
        ++rows;
        // The bar that closes the first cell. Starting there keeps the backquotes around the row's
        // own code from being taken for a fragment.
        std::size_t at = line.find('|', 1);
        // The last row starts at 0xF8 and is compared only up to 0xFE, as 0xFF has no fragment.
        for (unsigned code = start; code < start + 8 && code <= 0xFE; ++code) {
            const std::size_t open = line.find('`', at);
            const std::size_t close = line.find('`', open + 1);
            // Stops at a row with too few quoted cells before substr would work with positions
            // that were not found.
            ASSERT_NE(close, std::string::npos) << line;
            std::string cell = line.substr(open + 1, close - open - 1);
            // The notes show a blank as a visible mark of three UTF-8 bytes. Each pass turns one
            // mark into a real blank, until none is left.
            for (std::size_t blank; (blank = cell.find("\xE2\x90\xA3")) != std::string::npos;) {
                cell.replace(blank, 3, " ");
            }
            EXPECT_EQ(cell, Fragment(static_cast<std::uint8_t>(code))) << std::hex << code;
            at = close + 1;
        }
    }
    // 16 rows of eight cover 0x80 to 0xFF. Without this count, notes whose rows are no longer
    // recognised would pass with nothing compared.
    EXPECT_EQ(rows, 16);
}

}  // namespace
