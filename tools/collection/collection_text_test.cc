// The collection text format: how lines become entries, and the entry lines
// that list writes.
#include "tools/collection/collection_text.h"

#include <gtest/gtest.h>

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup, in the namespace of TextPlace. A failed comparison then shows a place as "5:2 escaped".
void PrintTo(const TextPlace& place, std::ostream* out) {
    *out << place.line << ':' << place.column << (place.escaped ? " escaped" : "");
}

namespace {

// An empty `author` with a non-zero `author_line` means a bare "-- " line; with 0 the entry had no
// author line.
struct Expected {
    std::string quotation;
    std::string author;
    int first_line;
    int author_line;
};

struct Case {
    const char* name;
    std::string text;
    std::vector<Expected> entries;
};

TEST(ParseCollection, LinesBecomeEntries) {
    const Case cases[] = {
        {"empty file", "", {}},
        {"separators only", "%\n%\r\n%", {}},
        {"empty lines only", "\n\n%\n\n", {}},
        {"one entry without line end", "Be brief.\n-- Anon", {{"Be brief.", "Anon", 1, 2}}},
        {"no author line", "Be brief.\n", {{"Be brief.", "", 1, 0}}},
        {"lines joined with one blank, kept as they stand",
         "  Two  \nlines \n-- A. Writer\n",
         {{"  Two   lines ", "A. Writer", 1, 3}}},
        {"CR LF loses only the pair", "Odd\r\n-- Me\r\n", {{"Odd", "Me", 1, 2}}},
        {"a lone CR stays in the line", "Odd\r \n", {{"Odd\r ", "", 1, 0}}},
        {"CR at the end of the file stays", "Odd\r", {{"Odd\r", "", 1, 0}}},
        {"author alone, empty author", "-- \n", {{"", "", 1, 1}}},
        {"empty quotation line then author", "\n-- X\n", {{"", "X", 2, 2}}},
        {"empty lines before the author line are layout",
         "Quote\n\n\n-- X\n",
         {{"Quote", "X", 1, 4}}},
        {"empty lines inside the quotation join", "A\n\nB\n\n-- X\n", {{"A  B", "X", 1, 5}}},
        {"only the last line is the author", "-- a\n-- b\n", {{"-- a", "b", 1, 2}}},
        {"-- without blank is text", "Fine\n--\n", {{"Fine --", "", 1, 0}}},
        {"author line needs the blank", "Fine\n--X\n", {{"Fine --X", "", 1, 0}}},
        {"% with blanks is text", "A\n % \n", {{"A  % ", "", 1, 0}}},
        {"empty lines at the edges are layout",
         "%\n\nFirst\n\nhalf\n-- A\n\n%\nSecond\n-- B\n%\n",
         {{"First  half", "A", 3, 6}, {"Second", "B", 9, 10}}},
        {"escapes: a backslash and bytes",
         "a\\\\b \\x41\\x7e\\x0A\n-- \\\\x25 \\xc3\\xA9\n",
         {{"a\\b A~\n", "\\x25 \xC3\xA9", 1, 2}}},
        {"a backslash before anything else stays",
         "\\x4 \\xg1 \\q \\\n\\x\n",
         {{"\\x4 \\xg1 \\q \\ \\x", "", 1, 0}}},
        {"no escape spans lines", "\\x4\n1\n", {{"\\x4 1", "", 1, 0}}},
        {"an escaped separator or author line is text",
         "\\x25\n\\x2D- x\n",
         {{"% -- x", "", 1, 0}}},
        {"entries in order, separators anywhere",
         "%\nOne\n%\n%\nTwo\n-- T\n%",
         {{"One", "", 2, 0}, {"Two", "T", 5, 6}}},
    };
    for (const Case& c : cases) {
        const std::vector<CollectionEntry> entries = ParseCollection(c.text);
        // Must stop the test on a mismatch, since the loop below indexes the expected entries by
        // the size of the parsed ones.
        ASSERT_EQ(entries.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].quotation.text, c.entries[i].quotation) << c.name;
            EXPECT_EQ(entries[i].author.text, c.entries[i].author) << c.name;
            EXPECT_EQ(entries[i].first_line, c.entries[i].first_line) << c.name;
            EXPECT_EQ(entries[i].author_line, c.entries[i].author_line) << c.name;
        }
    }
}

TEST(ParseCollection, EveryByteKnowsItsLineAndColumn) {
    const std::vector<CollectionEntry> entries =
        ParseCollection("%\nab\ncd\n\n\xC3\xA9\\x41\\\\z\n-- A\\x42\n");
    ASSERT_EQ(entries.size(), 1u);
    const CollectionEntry& entry = entries[0];
    // Split in two literals, because an "A" right after \xA9 would be read as a further digit of
    // that escape.
    EXPECT_EQ(entry.quotation.text,
              "ab cd  \xC3\xA9"
              "A\\z");
    // Twelve places for eleven characters: the two bytes of the accented letter share 5:1, while
    // `characters` counts them once.
    const std::vector<TextPlace> quotation = {
        {2, 1},       {2, 2},       {2, 3},  // "ab" and the blank that joins line 3
        {3, 1},       {3, 2},       {3, 3},  // "cd" and the blank after it
        {4, 1},                              // the blank that joins the empty line 4 to line 5
        {5, 1},       {5, 1},                // one character of two bytes
        {5, 2, true}, {5, 3, true}, {5, 4},
    };
    EXPECT_EQ(entry.quotation.places, quotation);
    EXPECT_EQ(entry.quotation.characters, 11);
    EXPECT_TRUE(entry.quotation.whole);
    EXPECT_EQ(entry.author.text, "AB");
    // The author's text starts in column 4, after the three bytes of "-- ", and \x42 takes the
    // single column 5.
    EXPECT_EQ(entry.author.places, (std::vector<TextPlace>{{6, 4}, {6, 5, true}}));
}

// Both flags are hints only: the flagged lines still belong to the quotation, and the entry count
// stays at one.
TEST(ParseCollection, FlagsLinesThatLookMeantOtherwise) {
    struct Flags {
        const char* text;
        std::vector<int> separator_like;
        int misplaced_author;
    };
    // A separator-like line has to start with "%", so " %" is not flagged, nor is "% x" with its
    // further text. A dash needs something after it other than blanks and dashes, which rules out
    // "--" and "----". "--Name" on the first of two lines is not flagged, because only an entry's
    // last line is judged as an author.
    const Flags cases[] = {
        {"One\n% \nTwo\n%\t\n-- A\n", {2, 4}, 0},
        {"%\n% x\n %\n", {}, 0},
        {"Quote\n--Name\n", {}, 2},
        {"Quote\n  -- Name\n", {}, 2},
        {"Quote\n\t\t-- Mark Twain\n\n", {}, 2},
        {"Quote\n\xE2\x80\x94 Name\n", {}, 2},
        {"Quote\n\xE2\x80\x95Name\n", {}, 2},  // a horizontal bar, the quotation dash
        {"Quote\n\xE2\x80\x94\xE2\x80\x95 -\n", {}, 0},
        {"Quote\n-- Name\n", {}, 0},
        {"Quote\n--\n", {}, 0},
        {"Quote\n----\n", {}, 0},
        {"--Name\nQuote\n", {}, 0},
    };
    for (const Flags& c : cases) {
        const std::vector<CollectionEntry> entries = ParseCollection(c.text);
        ASSERT_EQ(entries.size(), 1u) << c.text;
        EXPECT_EQ(entries[0].separator_like_lines, c.separator_like) << c.text;
        EXPECT_EQ(entries[0].misplaced_author_line, c.misplaced_author) << c.text;
    }
}

// Shows that counting goes on after storing has stopped, and that quotation and author are each
// limited on their own.
TEST(CollectionParser, HoldsOnlyTheStartOfATextTooLongToStore) {
    CollectionParser parser;
    for (int i = 0; i < 100000; ++i) EXPECT_FALSE(parser.TakeLine("word"));
    // Stands for a line of 5004 bytes of which the reader handed over 4.
    EXPECT_FALSE(parser.TakeLine("tail", 5000));
    EXPECT_FALSE(parser.TakeLine("-- " + std::string(2000, 'a'), 7));
    ASSERT_TRUE(parser.End());
    const CollectionEntry& entry = parser.Entry();
    EXPECT_EQ(entry.quotation.text.size(), MaxHeldTextBytes);
    EXPECT_EQ(entry.quotation.places.size(), MaxHeldTextBytes);
    EXPECT_FALSE(entry.quotation.whole);
    // The 100000 words of 4 characters are each followed by a joining blank, the last one by the
    // blank before "tail"; then come its 4 characters and the 5000 bytes not handed over, 505004
    // in all.
    EXPECT_EQ(entry.quotation.characters, 100000L * 5 + 4 + 5000);
    // 2000 letters and the 7 bytes not handed over; the "-- " is not part of the author's text.
    EXPECT_EQ(entry.author.characters, 2007);
    EXPECT_FALSE(entry.author.whole);
    EXPECT_EQ(entry.author_line, 100002);
    EXPECT_EQ(parser.Lines(), 100002);
}

TEST(FormatEntry, ReadsBackAsTheSameEntry) {
    // Each pair holds something the parser would treat specially if it were written raw: "%" would
    // be taken as a separator and the quotation come back empty, a raw LF would come back as a
    // joining blank, and a raw backslash could start an escape. The pair of empty texts still
    // makes an entry, because its author line is written all the same.
    const std::pair<std::string, std::string> texts[] = {
        {"", ""},
        {" lead and trail ", " spaced "},
        {"-- looks like an author", ""},
        {"%%", "%"},
        {"x", "-- y"},
        {"%", ""},
        {"%   ", "%"},
        {"\\", "\\"},
        {"\\x41 \\\\ \\", "end \\"},
        {"bell \a tab \t CR \r LF \n DEL \x7F", "\x01\x1F"},
        {"\x80 \xFF", "\xC3\xA9"},
        {"   ", " "},
    };
    std::string collection;
    // All pairs go into one collection, so the test also covers entries that follow one another.
    for (const auto& [quotation, author] : texts) {
        collection += FormatEntry(quotation, author);
        collection += EntrySeparatorLine;
    }
    const std::vector<CollectionEntry> entries = ParseCollection(collection);
    // Needed before the loop, which uses the parsed count to index `texts`.
    ASSERT_EQ(entries.size(), std::size(texts)) << collection;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].quotation.text, texts[i].first) << i;
        EXPECT_EQ(entries[i].author.text, texts[i].second) << i;
    }
}

TEST(FormatEntry, WritesEscapesOnlyWhereNeeded) {
    // A "%" or "--" inside the text stays as it is, since the parser looks for them only at the
    // start of a line.
    EXPECT_EQ(FormatEntry("Plain % text -- ok", "A. Writer"), "Plain % text -- ok\n-- A. Writer\n");
    EXPECT_EQ(FormatEntry("%", ""), "\\x25\n-- \n");
    // Only the quotation's "%" is escaped; the author's comes after "-- " on its line and cannot
    // form a separator.
    EXPECT_EQ(FormatEntry("% ", "%"), "\\x25 \n-- %\n");
    // The leading blank already keeps this line from being a separator.
    EXPECT_EQ(FormatEntry(" %", ""), " %\n-- \n");
    EXPECT_EQ(FormatEntry("a\\b\tc", "\x7F"), "a\\\\b\\x09c\n-- \\x7F\n");
}

}  // namespace
