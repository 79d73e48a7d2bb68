// ImportClassic: how classic entries split, what becomes of their texts, and
// which are left out, each against what pack takes.
#include "tools/import/import_classic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf8.h"
#include "tools/collection/collection_text.h"
#include "tools/set/pack_loop.h"

namespace {

// What one entry has to come out as. The table tests compare only the fields they are about:
// first_line is read from here by the splitting test alone.
struct Expected {
    int first_line;
    std::string quotation;  // for an entry left out: ignored
    std::string author;     // likewise
    ImportFate fate = ImportFate::Kept;
};

// One small file and the entries it holds, in file order; the name is printed when a check fails.
struct Case {
    const char* name;
    std::string text;
    std::vector<Expected> entries;
};

constexpr ImportFate Kept = ImportFate::Kept;

// Collects copies, as the entry passed to the callback lasts only for the call. The encoding is
// left empty, so the reader has to find it from the bytes.
std::vector<ImportedEntry> Import(std::string_view text, const std::string& language = {}) {
    std::vector<ImportedEntry> entries;
    ImportClassic(
        text, [&](const ImportedEntry& entry) { entries.push_back(entry); }, language);
    return entries;
}

std::vector<std::string> ChangeTexts(const ImportedEntry& entry) {
    std::vector<std::string> texts;
    for (const ImportedChange& change : entry.changes) texts.push_back(change.text);
    return texts;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// 255 characters in words of 4 and a blank, ending without one.
const std::string Text255 = Repeat("abcd ", 51).substr(0, 254) + "e";

// Each file here is kept whole, so the checks are about where an entry starts and where its author
// is split off. A line number counts separators and empty lines too.
TEST(ImportClassic, SplitsEntriesAndFindsAttributions) {
    const std::vector<Case> cases = {
        {"tab-indented attribution",
         "Be yourself.\n\t\t-- Oscar Wilde\n",
         {{1, "Be yourself.", "Oscar Wilde"}}},
        {"blank-indented attribution and quotation",
         "   Be yourself.   \n        --   Oscar Wilde  \n",
         {{1, "Be yourself.", "Oscar Wilde"}}},
        {"dashes without a blank after them",
         "One.\n--Name\n%\nTwo.\n\t---Other\n",
         {{1, "One.", "Name"}, {4, "Two.", "Other"}}},
        {"an em dash or a horizontal bar",
         "One.\n\u2014 Name\n%\nTwo.\n\t\u2015Other\n",
         {{1, "One.", "Name"}, {4, "Two.", "Other"}}},
        {"one hyphen is no attribution", "One.\n- Name\n", {{1, "One. - Name", ""}}},
        {"no attribution", "Just words.\n", {{1, "Just words.", ""}}},
        {"an attribution that is not the last line is quotation",
         "-- said one,\nand the other said nothing.\n",
         {{1, "-- said one, and the other said nothing.", ""}}},
        {"an attribution going on over deeper lines",
         "Words.\n\t\t-- A. Writer, \"A Book With\n\t\t   a Long Title\"\n",
         {{1, "Words.", "A. Writer, \"A Book With a Long Title\""}}},
        {"an attribution going on over lines as deep",
         "Words.\n        -- Name,\n\t\tsecond line\n",
         {{1, "Words.", "Name, second line"}}},
        {"a shallower line after the dashes ends no attribution",
         "Words.\n\t\t-- Name\n\tnot the author\n",
         {{1, "Words. -- Name not the author", ""}}},
        {"a line without indent after the dashes ends no attribution",
         "Words.\n\t\t-- Name\nmore words\n",
         {{1, "Words. -- Name more words", ""}}},
        {"an empty line between the dashes and an indented line",
         "Words.\n\t-- Name\n\n\tmore words\n",
         {{1, "Words. -- Name more words", ""}}},
        {"empty lines before the attribution",
         "Words.\n\n\n\t\t-- Name\n",
         {{1, "Words.", "Name"}}},
        {"separators with blanks, tabs and CR after the %",
         "One.\n% \nTwo.\n%\t\r\nThree.\n%  \t \n",
         {{1, "One.", ""}, {3, "Two.", ""}, {5, "Three.", ""}}},
        {"lines that only look like separators", "One.\n %\n%%\n%x\n", {{1, "One. % %% %x", ""}}},
        {"empty stretches are no entries", "\n%\n%\n \t \n%\nOne.\n%\n\n", {{6, "One.", ""}}},
        {"the first line is the first one with text",
         "%\n\n  \nThe text.\n",
         {{4, "The text.", ""}}},
        {"CR LF line ends",
         "One\r\nline.\r\n\t\t-- Name\r\n%\r\nTwo.\r\n",
         {{1, "One line.", "Name"}, {5, "Two.", ""}}},
        {"CR line ends",
         "One\rline.\r\t\t-- Name\r%\rTwo.\r",
         {{1, "One line.", "Name"}, {5, "Two.", ""}}},
        {"a CR inside a line ends it", "x\ry\n", {{1, "x y", ""}}},
        {"a last line without LF", "Words.\n-- Name", {{1, "Words.", "Name"}}},
    };
    for (const Case& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text);
        // Stops the test on a wrong count, as the loop below indexes both lists.
        ASSERT_EQ(got.size(), c.entries.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].first_line, c.entries[i].first_line) << c.name;
            EXPECT_EQ(got[i].fate, Kept) << c.name << ": " << got[i].reason;
            EXPECT_EQ(got[i].quotation, c.entries[i].quotation) << c.name;
            EXPECT_EQ(got[i].author, c.entries[i].author) << c.name;
            // The em dash and the bar in front of a name are cut off before the conversion, so
            // they leave no change behind.
            EXPECT_TRUE(got[i].changes.empty()) << c.name;
        }
    }
}

TEST(ImportClassic, MakesTheTextsAscii) {
    // Only the ends of a line are trimmed, so the two blanks in "tab,  two" stay. A byte order
    // mark turns into nothing and a no-break space into a blank, which is why both vanish at the
    // ends of a line. An author of a single backslash is still an author.
    const std::vector<Case> cases = {
        {"a poem: lines trimmed and joined, empty lines dropped",
         "  Roses are red,\n\tViolets are blue,\n\n  Sugar is sweet,  \n\tAnd so are you.\n"
         "\t\t-- A rhyme\n",
         {{1, "Roses are red, Violets are blue, Sugar is sweet, And so are you.", "A rhyme"}}},
        {"a tab inside a line is one blank; blanks inside stay",
         "One\ttab,  two blanks.\n-- Tab\tName\n",
         {{1, "One tab,  two blanks.", "Tab Name"}}},
        {"typographic punctuation",
         "\u201cSo,\u201d \u2018he\u2019 said \u2013 or\u2014not\u2026\u00a0ok \u2212 1\u2032\n"
         "-- \u00abName\u00bb\n",
         {{1, "\"So,\" 'he' said - or--not... ok - 1'", "\"Name\""}}},
        {"no-break spaces and a byte order mark at the ends go",
         "\ufeff\u00a0Words.\u00a0\u2009\n--\u00a0Name\u00a0\n",
         {{1, "Words.", "Name"}}},
        {"a soft hyphen is nothing", "Ameri\u00adcan.\n", {{1, "American.", ""}}},
        {"a backslash and a percent sign stay as typed",
         "C:\\DOS\\RUN is 100% \\x41.\n-- \\\n",
         {{1, "C:\\DOS\\RUN is 100% \\x41.", "\\"}}},
    };
    for (const Case& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text);
        ASSERT_EQ(got.size(), 1U) << c.name;
        EXPECT_EQ(got[0].fate, Kept) << c.name << ": " << got[0].reason;
        EXPECT_EQ(got[0].quotation, c.entries[0].quotation) << c.name;
        EXPECT_EQ(got[0].author, c.entries[0].author) << c.name;
        // Dashes, quotes and spaces were replaced in these texts, yet none of that counts as
        // transliteration.
        EXPECT_TRUE(got[0].changes.empty()) << c.name;
    }
}

TEST(ImportClassic, TransliteratedLettersAreReportedAsAChange) {
    const std::vector<ImportedEntry> got =
        Import("D\u00e9j\u00e0 vu, d\u00e9j\u00e0 \u2122.\n\t-- Fran\u00e7ois\n");
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].fate, Kept);
    EXPECT_EQ(got[0].quotation, "Deja vu, deja (TM).");
    EXPECT_EQ(got[0].author, "Francois");
    EXPECT_EQ(ChangeTexts(got[0]),
              std::vector<std::string>{"made ASCII: \u00e9 as e, \u00e0 as a, \u2122 as (TM), "
                                       "\u00e7 as c"});
    // One change covers all the letters, however many were spelt.
    ASSERT_EQ(got[0].changes.size(), 1U);
    EXPECT_EQ(got[0].changes[0].kind, ImportChange::SpeltInAscii);
    ASSERT_EQ(got[0].spelt.size(), 4U);
    EXPECT_EQ(got[0].spelt[0].character, U'\u00e9');
    EXPECT_EQ(got[0].spelt[0].form, "e");
}

// One case or more for each reason an entry can be left out, apart from duplicates, which are for
// the caller to find. The quotation and author in the table stay empty because they are not
// compared.
TEST(ImportClassic, LeavesOutWhatPackCannotStore) {
    const std::string run38 = std::string(38, 'x');
    // The long cases sit just past a limit. Text255 and one letter make 256, and 253 characters
    // with an ellipsis also make 256 once it is three dots. An em dash becomes two hyphens, so 18
    // + 2 + 18 gives a run of 38, which fails only because " c" follows it. Thirteen times "ab "
    // and "yy" make 41 characters of author. Seventy lines of 999 bytes come to 69930, over the
    // 65536 an entry may hold, though no single line is too long.
    const std::vector<Case> cases = {
        {"a bell", "Ring\a.\n", {{1, "", "", ImportFate::ControlCharacter}}},
        {"an escape", "\x1b[1mBold\n", {{1, "", "", ImportFate::ControlCharacter}}},
        {"DEL", "x\x7f\n", {{1, "", "", ImportFate::ControlCharacter}}},
        {"a C1 control", "x\u0085y\n", {{1, "", "", ImportFate::ControlCharacter}}},
        {"a control character in the author",
         "Fine.\n-- Na\x1bme\n",
         {{1, "", "", ImportFate::ControlCharacter}}},
        {"a letter without an ASCII form",
         "\u042d\u0442\u043e.\n",
         {{1, "", "", ImportFate::NoAsciiForm}}},
        {"a sign without an ASCII form in the author",
         "Fine.\n-- 20\u00b0\n",
         {{1, "", "", ImportFate::NoAsciiForm}}},
        {"nothing but an attribution", "\t\t-- Name\n", {{1, "", "", ImportFate::NoQuotation}}},
        {"nothing but spaces that are not blanks",
         "\u00a0\u2003\n",
         {{1, "", "", ImportFate::NoQuotation}}},
        {"a quotation of 256 characters",
         Text255 + "f\n",
         {{1, "", "", ImportFate::QuotationTooLong}}},
        {"a quotation that an ellipsis makes too long",
         Text255.substr(0, 253) + "\u2026\n",
         {{1, "", "", ImportFate::QuotationTooLong}}},
        {"a run of 39", "A " + run38 + "x b.\n", {{1, "", "", ImportFate::UnbreakableRun}}},
        {"a run of 38 that does not end it",
         run38 + " b.\n",
         {{1, "", "", ImportFate::UnbreakableRun}}},
        {"a run that an em dash makes",
         std::string(18, 'a') + "\u2014" + std::string(18, 'b') + " c\n",
         {{1, "", "", ImportFate::UnbreakableRun}}},
        {"a long author with nothing to cut",
         "Fine.\n-- " + Repeat("Qz", 20) + "\n",
         {{1, "", "", ImportFate::AuthorTooLong}}},
        {"a long author whose name alone is too long",
         "Fine.\n-- " + Repeat("Qz", 20) + ", Work\n",
         {{1, "", "", ImportFate::AuthorTooLong}}},
        {"an author of 41 characters in 39 bytes coded, with nowhere to cut",
         "x\n-- " + Repeat("ab ", 13) + "yy\n",
         {{1, "", "", ImportFate::AuthorTooLong}}},
        {"a line longer than a line is held",
         std::string(MaxImportLineBytes + 1, 'x') + "\n",
         {{1, "", "", ImportFate::QuotationTooLong}}},
        {"an entry longer than an entry is held",
         Repeat(std::string(999, 'y') + "\n", 70),
         {{1, "", "", ImportFate::QuotationTooLong}}},
    };
    // A no-break space is not a blank to the line splitter, so the file of such spaces does start
    // an entry; it is empty only after conversion, and so it is left out with a reason and not
    // skipped.
    for (const Case& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text);
        ASSERT_EQ(got.size(), 1U) << c.name;
        EXPECT_EQ(got[0].fate, c.entries[0].fate) << c.name << ": " << got[0].reason;
        EXPECT_FALSE(got[0].reason.empty()) << c.name;
        // An overlong entry reports its first line as well, since that is set before the fate is
        // decided.
        EXPECT_EQ(got[0].first_line, 1) << c.name;
    }
}

// The other side of the limits in LeavesOutWhatPackCannotStore: a change that shifts a limit by
// one should break one of the two tests.
TEST(ImportClassic, KeepsWhatJustFits) {
    const std::string run38 = std::string(38, 'x');
    // Text255 has a blank at index 99. Splitting there puts a line end in its place, and joining
    // the 99 and 155 characters with one blank gives 255 again. A run of 38 passes at the end of a
    // quotation, while one followed by more text has to be 37 or less. The last author has 12
    // times 3 and 4, or 40 characters: the limit is on coded bytes, not on letters.
    const std::vector<Case> cases = {
        {"255 characters", Text255 + "\n", {{1, Text255, ""}}},
        {"255 characters over lines",
         Text255.substr(0, 99) + "\n" + Text255.substr(100) + "\n",
         {{1, Text255, ""}}},
        {"a run of 38 at the end", "A " + run38 + "\n", {{1, "A " + run38, ""}}},
        {"a run of 37", run38.substr(1) + " b.\n", {{1, run38.substr(1) + " b.", ""}}},
        {"a quotation of one run of 38", run38 + "\n", {{1, run38, ""}}},
        {"an author of 39 bytes coded",
         "x\n-- " + std::string(39, 'y') + "\n",
         {{1, "x", std::string(39, 'y')}}},
        {"an author of 40 characters in 39 bytes coded",
         "x\n-- " + Repeat("ab ", 12) + "abcd\n",
         {{1, "x", Repeat("ab ", 12) + "abcd"}}},
    };
    for (const Case& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text);
        ASSERT_EQ(got.size(), 1U) << c.name;
        EXPECT_EQ(got[0].fate, Kept) << c.name << ": " << got[0].reason;
        EXPECT_EQ(got[0].quotation, c.entries[0].quotation) << c.name;
        EXPECT_EQ(got[0].author, c.entries[0].author) << c.name;
    }
}

TEST(ImportClassic, CutsALongAuthorWhereTheNameEnds) {
    // Without fragments but ", ": the name takes 18 bytes coded, a part 11.
    const std::string name = Repeat("Qz", 9);
    // The name and one part take 18 + 11 = 29 bytes, and a second part makes 40, one more than the
    // 39 that KeepsWhatJustFits shows to fit.
    const std::string part = ", " + Repeat("Jx", 5);
    // The author as written in the file, and what has to be left of it.
    struct CutCase {
        std::string author;
        std::string cut;
    };
    const std::vector<CutCase> cases = {
        {name + part + part, name + part},         // the last part goes
        {name + part + part + part, name + part},  // as many as fit stay
        {name + part + "  " + part, name + part},  // blanks before a cut go
        {name + ", " + Repeat("Jx", 15), name},    // down to the name
    };
    // The text before the author is the same plain "Words." each time, so the cut is the only
    // change to expect.
    for (const CutCase& c : cases) {
        const std::vector<ImportedEntry> got = Import("Words.\n-- " + c.author + "\n");
        ASSERT_EQ(got.size(), 1U);
        EXPECT_EQ(got[0].fate, Kept) << c.author << ": " << got[0].reason;
        EXPECT_EQ(got[0].author, c.cut) << c.author;
        ASSERT_EQ(got[0].changes.size(), 1U) << c.author;
        EXPECT_EQ(got[0].changes[0].kind, ImportChange::AuthorCut);
        // Compares just the start, up to the closing quote: that pins down the whole cut name but
        // leaves the explanation after it free.
        EXPECT_TRUE(got[0].changes[0].text.starts_with("author cut to \"" + c.cut + "\""))
            << got[0].changes[0].text;
    }
}

// Lines of dashes around text are quotation; an attribution at the end of
// the last line, after a gap, is the author.
TEST(ImportClassic, FramedDashesAndInlineAttributions) {
    // Pairs that differ in one detail show the rule. Three blanks, two blanks or one tab before
    // the dashes give an author, one blank does not. Dashes with no name after them, or with a
    // name that ends in dashes again, stay in the quotation, blanks and all. With an attribution
    // line present, the end of the line above is never searched, so "Not him" stays. In the last
    // case the gap is on the first of two lines, and only the last one is looked at.
    const std::vector<Case> cases = {
        {"dashes framing a line",
         "--- REALITY.SYS corrupted. Reboot UNIVERSE [Y/n]? ----\n",
         {{1, "--- REALITY.SYS corrupted. Reboot UNIVERSE [Y/n]? ----", ""}}},
        {"dashes framing a line after text",
         "Sign on a wall:\n\t-- I have seen the FUN --\n",
         {{1, "Sign on a wall: -- I have seen the FUN --", ""}}},
        {"an em dash framing a line", "\u2014 Framed \u2014\n", {{1, "-- Framed --", ""}}},
        {"an attribution after three blanks",
         "\"It's like deja vu all over again.\"   -- Yogi Berra\n",
         {{1, "\"It's like deja vu all over again.\"", "Yogi Berra"}}},
        {"an attribution after a tab, on the last of two lines",
         "First line,\nsecond line.\t--Name Here\n",
         {{1, "First line, second line.", "Name Here"}}},
        {"an attribution with an em dash after two blanks",
         "Words.  \u2014 Name\n",
         {{1, "Words.", "Name"}}},
        {"one blank before the dashes is quotation",
         "Words -- more words\n",
         {{1, "Words -- more words", ""}}},
        {"a gap and dashes with nothing after them", "Words.   --\n", {{1, "Words.   --", ""}}},
        {"a gap and dashes framing the rest",
         "Words.   -- framed --\n",
         {{1, "Words.   -- framed --", ""}}},
        {"an attribution line wins over the end of a line",
         "Words.   -- Not him\n\t-- Name\n",
         {{1, "Words.   -- Not him", "Name"}}},
        {"only the last line",
         "Words.   -- Not him\nmore.\n",
         {{1, "Words.   -- Not him more.", ""}}},
    };
    // The line number and the changes are not compared here.
    for (const Case& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text);
        ASSERT_EQ(got.size(), 1U) << c.name;
        EXPECT_EQ(got[0].fate, Kept) << c.name << ": " << got[0].reason;
        EXPECT_EQ(got[0].quotation, c.entries[0].quotation) << c.name;
        EXPECT_EQ(got[0].author, c.entries[0].author) << c.name;
    }
}

// An underscore, a backspace and "u" read as "u", and a letter struck over itself reads as that
// letter once. The backspaces are gone before the conversion, which would otherwise refuse them as
// control characters.
TEST(ImportClassic, OverstrikesReadAsTheLettersThatStay) {
    const std::vector<ImportedEntry> got = Import(
        "This is _\bu_\bn_\bd_\be_\br_\bl_\bi_\bn_\be_\bd,\nthis b\bbo\bol\bld\bd.\n"
        "\t\t-- O\bOv\bve\ber\brs\bst\btr\bri\bik\bke\be\n");
    ASSERT_EQ(got.size(), 1U);
    EXPECT_EQ(got[0].fate, Kept) << got[0].reason;
    EXPECT_EQ(got[0].quotation, "This is underlined, this bold.");
    // The dashes on the third line are found as usual, since the overstrikes are read before the
    // entry is split.
    EXPECT_EQ(got[0].author, "Overstrike");
    ASSERT_EQ(got[0].changes.size(), 1U);
    EXPECT_EQ(got[0].changes[0].kind, ImportChange::Overstrikes);
    // All three lines are listed, the author's too, although the two texts are checked apart.
    EXPECT_EQ(got[0].changes[0].text,
              "overstrikes read as the characters that stay on lines 1, 2 and 3");
}

// With a language, its readers' spelling; without one, the C library's.
TEST(ImportClassic, SpellsLettersAsTheLanguageDoes) {
    const struct {
        const char* language;
        std::string text;
        std::string quotation;
    } cases[] = {
        {"", "k\u00fcrzer gem\u00e4ht", "kurzer gemaht"},
        {"de", "k\u00fcrzer gem\u00e4ht", "kuerzer gemaeht"},
        {"de", "K\u00f6nigin von Rum\u00e4nien", "Koenigin von Rumaenien"},
        {"de", "\u00c4rger, \u00d6l, \u00dcbel, Stra\u00dfe", "Aerger, Oel, Uebel, Strasse"},
        {"de", "\u00c4RGER IM M\u00dc. GR\u00dcN", "AERGER IM MUE. GRUEN"},
        {"de", "Ko\u0308nigin u\u0308ber", "Koenigin ueber"},
        {"de", "Caf\u00e9 und na\u00efv", "Cafe und naiv"},
        {"da", "\u00c6r\u00f8, \u00c5rhus, s\u00f8ster", "Aeroe, Aarhus, soester"},
        {"nb", "bl\u00e5b\u00e6r", "blaabaer"},
        {"eo", "\u0108u vi \u015dato\u016d", "Cxu vi sxatoux"},
        {"fr", "\u00e9l\u00e8ve", "eleve"},
        {"sv", "\u00e5 \u00e4 \u00f6", "a a o"},
    };
    for (const auto& c : cases) {
        const std::vector<ImportedEntry> got = Import(c.text + "\n", c.language);
        ASSERT_EQ(got.size(), 1U);
        EXPECT_EQ(got[0].quotation, c.quotation) << c.language << ": " << c.text;
    }
    // Checks that the language's own spellings are reported as changes in the same way as the
    // general ones.
    const std::vector<ImportedEntry> german = Import("gr\u00fc\u00dfe\n", "de");
    ASSERT_EQ(german.size(), 1U);
    EXPECT_EQ(ChangeTexts(german[0]),
              std::vector<std::string>{"made ASCII: \u00fc as ue, \u00df as ss"});
}

TEST(ImportClassic, PicturesAreLeftOutWithTheirReason) {
    // The attribution is split off before the lines are judged, so the cat is three lines of
    // quotation, and two of them are enough for a picture.
    const std::vector<ImportedEntry> cat = Import("  /\\_/\\\n ( o.o )\n  > ^ <\n\t-- A cat\n");
    ASSERT_EQ(cat.size(), 1U);
    EXPECT_EQ(cat[0].fate, ImportFate::Picture);
    // Looks for a part of the reason only, so the rest of its wording may change.
    EXPECT_NE(cat[0].reason.find("a picture: 2 of its lines are drawn"), std::string::npos)
        << cat[0].reason;
    // A picture that is too long anyway says so first.
    const std::vector<ImportedEntry> long_one =
        Import(Repeat("+--------+--------+--------+--------+--------+\n", 6));
    ASSERT_EQ(long_one.size(), 1U);
    // Each of the six lines has 46 characters, and five joining blanks bring them to 281, over
    // 255. The length is judged first, before the unbreakable runs and before the picture test.
    EXPECT_EQ(long_one[0].fate, ImportFate::QuotationTooLong);
    // One line never is a picture.
    const std::vector<ImportedEntry> one = Import("=^..^=   <(*)>   \\o/\n");
    ASSERT_EQ(one.size(), 1U);
    // Kept in spite of its signs, because the picture test needs more than one line to go by.
    EXPECT_EQ(one[0].fate, Kept) << one[0].reason;
}

// What reaches a terminal in a message never reorders or breaks its line.
TEST(ImportClassic, ReasonsNameCharactersThatMoveALine) {
    // A right-to-left override, an isolate, a line separator, a right-to-left mark and a combining
    // accent: printed raw, each could disturb the line around it.
    for (const char32_t c : {U'\u202e', U'\u2066', U'\u2028', U'\u200f', U'\u0301'}) {
        std::string text = "Text ";
        AppendUtf8(text, c);
        text += "here.\n";
        const std::vector<ImportedEntry> got = Import(text);
        ASSERT_EQ(got.size(), 1U);
        // Either fate will do here. What matters is that no message holds the character itself,
        // whether it was converted or refused.
        if (got[0].fate == Kept) {
            for (const ImportedChange& change : got[0].changes) {
                // "Text " takes 5 bytes and "here." with its line end 6, so from 5 on, the size
                // less 11 is exactly the character's bytes in UTF-8.
                EXPECT_EQ(change.text.find(text.substr(5, text.size() - 11)), std::string::npos)
                    << change.text;
            }
            continue;
        }
        EXPECT_EQ(got[0].reason.find(text.substr(5, text.size() - 11)), std::string::npos)
            << got[0].reason;
        // A refusal has to name the character by its code point, as its shape is not shown.
        EXPECT_NE(got[0].reason.find("U+"), std::string::npos) << got[0].reason;
    }
}

// Runs the whole way round: classic file, import, collection text, parser and pack. It guards the
// promise that an entry kept by import is stored without complaint.
TEST(ImportClassic, PackTakesEveryEntryKept) {
    std::string classic;
    // Texts that could be misread on the way: quotes and a continued author, backslashes that look
    // like escapes, a quotation starting with dashes, and a percent sign alone. The tab before
    // that sign keeps it from being a separator here.
    for (const char* text : {"Words.\n\t\t-- A. Writer, \"A Book With\n\t\t   a Long Title\"\n",
                             "C:\\DOS\\RUN is 100% \\x41.\n-- \\\n",
                             "-- said one,\nand the other.\n", "\t%\n\t\t-- A lone percent sign\n",
                             "\u201cCaf\u00e9\u201d\n-- \u00c5ngstr\u00f6m, "
                             "Qzqzqzqzqzqzqzqzqzqzqzqzqzqzqzqzqzqzqzqz\n"}) {
        classic += text;
        classic += "%\n";
    }
    // Has no separator after it, so this entry reaches the list only through End.
    classic += Text255 + "\n";
    const std::vector<ImportedEntry> imported = Import(classic);
    std::string collection;
    for (const ImportedEntry& entry : imported) {
        ASSERT_EQ(entry.fate, Kept) << entry.reason;
        // Goes between entries, not after the last one.
        if (!collection.empty()) collection += EntrySeparatorLine;
        collection += FormatEntry(entry.quotation, entry.author);
    }
    // Trimming leaves the bare sign, which FormatEntry has to write so that the parser does not
    // take it for a separator.
    EXPECT_EQ(imported[3].quotation, "%");
    // Shows the accents spelt out and the overlong part after the comma cut off in the same
    // author.
    EXPECT_EQ(imported[4].author, "Angstrom");
    const std::vector<CollectionEntry> parsed = ParseCollection(collection);
    // A separator read wrongly would show up here as one entry too many or too few.
    ASSERT_EQ(parsed.size(), imported.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i].quotation.text, imported[i].quotation);
        EXPECT_EQ(parsed[i].author.text, imported[i].author);
    }
    const PackedText packed = PackText(collection);
    EXPECT_TRUE(packed.packable);
    // An empty report is asked for on top of packable, so that a mere warning fails the test too.
    EXPECT_EQ(packed.report, "");
}

}  // namespace
