// The whole screen of a run as a user sees it: on a terminal (tmux at 80x25)
// and as the plain text written when standard output is a file. The clock is
// frozen, the data files are fixtures, and the program runs as nobody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/vesk_screens.h"

namespace {

struct WindowCase {
    const char* name;
    std::string stored_quote, stored_author;  // as in the data files, codes included
    std::vector<std::string> lines;           // quotation lines, without their indent
    std::vector<std::string> author_rows;     // the window rows of the author
    int scrolled;                             // window rows gone out at the top
};

std::vector<std::string> WindowRows(const WindowCase& c) {
    std::vector<std::string> rows = {" Pellamor;", "", "", "", "", ""};
    for (const std::string& line : c.lines) rows.push_back(" " + line);
    rows.emplace_back("");
    rows.insert(rows.end(), c.author_rows.begin(), c.author_rows.end());
    rows.erase(rows.begin(), rows.begin() + c.scrolled);
    return rows;
}

const std::string Paine =
    "These are the times that try men's souls. The summer soldier"
    "\x80"
    " "
    "\x85"
    "sunshine patriot will, in this crisis, shrink from the service of their country; but he "
    "that stands by it now, deserves the love and thanks of man and woman.";
const std::vector<std::string> PaineLines = {"These are the times that try men's ",
                                             "souls. The summer soldier and the ",
                                             "sunshine patriot will, in this ",
                                             "crisis, shrink from the service of ",
                                             "their country; but he that stands by ",
                                             "it now, deserves the love and thanks ",
                                             "of man and woman."};

const std::string Dickens =  // 255 characters, the most a quotation holds
    "It was the best of times, it was the worst of times, it was the age of wisdom, it was the "
    "age of foolishness, it was the epoch of belief, it was the epoch of incredulity, it was the "
    "season of Light, it was the season of Darkness, it was the spring of hope";
const std::vector<std::string> DickensLines = {"It was the best of times, it was the ",
                                               "worst of times, it was the age of ",
                                               "wisdom, it was the age of ",
                                               "foolishness, it was the epoch of ",
                                               "belief, it was the epoch of ",
                                               "incredulity, it was the season of ",
                                               "Light, it was the season of Darkness, ",
                                               "it was the spring of hope"};

// Thirteen lines, the most that 255 characters give: every two lines after
// one another hold at least 39 characters.
const std::string Longest =
    "So Long-compound-word-number-one-ABCDE So Second-compounded-word-for-the-test "
    "So Third-very-long-hyphenated-word-xyz So Fourth-long-word-that-fills-a-line! "
    "So Fifth-compound-word-of-thirty-five. So Sixth-and-last-long-compound-word-Z End.";
const std::vector<std::string> LongestLines = {
    "So ", "Long-compound-word-number-one-ABCDE ", "So ", "Second-compounded-word-for-the-test ",
    "So ", "Third-very-long-hyphenated-word-xyz ", "So ", "Fourth-long-word-that-fills-a-line! ",
    "So ", "Fifth-compound-word-of-thirty-five. ", "So ", "Sixth-and-last-long-compound-word-Z ",
    "End."};

// Authors: one of 41 characters and one of 42, both longer than the 39 bytes
// they are stored in.
const std::string Author41 =
    "Sayings"
    "\x82"
    "\x85"
    "Desert Fathers, Volume III";
const std::string Expanded41 = "Sayings of the Desert Fathers, Volume III";
const std::string Author42 =
    "Annals"
    "\x82"
    "\x85"
    "North"
    "\x80"
    " "
    "\x85"
    "South, Book IV";
const std::string Expanded42 = "Annals of the North and the South, Book IV";

const WindowCase WindowCases[] = {
    {"one line",
     "Brevity is the soul of wit.",
     "William Shakespeare",
     {"Brevity is the soul of wit."},
     {RightAligned("William Shakespeare", 40)},
     0},
    {"empty quotation: the indent alone", "", "Nobody", {""}, {RightAligned("Nobody", 40)}, 0},
    {"empty author: a row of blanks",
     "Brevity is the soul of wit.",
     "",
     {"Brevity is the soul of wit."},
     {""},
     0},
    {"seven lines, author of 39: nothing scrolls",
     Paine,
     "Thomas Paine, The American Crisis, 1776",
     PaineLines,
     {RightAligned("Thomas Paine, The American Crisis, 1776", 40)},
     0},
    {"eight lines: the title scrolls out",
     Dickens,
     "Charles Dickens",
     DickensLines,
     {RightAligned("Charles Dickens", 40)},
     1},
    {"thirteen lines: title and empty rows scroll out",
     Longest,
     "Anonymous",
     LongestLines,
     {RightAligned("Anonymous", 40)},
     6},
    {"seven lines, author of 41: it fills its row and the title scrolls out",
     Paine,
     Author41,
     PaineLines,
     {Expanded41, ""},
     1},
    {"seven lines, author of 42: it goes on in the next row",
     Paine,
     Author42,
     PaineLines,
     {Expanded42.substr(0, 41), Expanded42.substr(41)},
     1},
    {"thirteen lines, author of 41: the first quotation line scrolls out",
     Longest,
     Author41,
     LongestLines,
     {Expanded41, ""},
     7},
};

TEST(QuotationScreen, TerminalAndPlainTextOfEveryLayout) {
    for (const WindowCase& c : WindowCases) {
        SCOPED_TRACE(c.name);
        DataSet set;
        set.Add(c.stored_quote, c.stored_author);
        const DriveRoot drive(set);
        ExpectCompleteRunShows(drive, CompleteRun(WindowRows(c)));
    }
}

// Nothing but CSI sequences that move the cursor or set colours (H, G, m).
bool OnlyCursorAndColours(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes.compare(i, 2, "\x1b[") != 0) return false;
        i += 2;
        while (i < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[i])) != 0 || bytes[i] == ';')) {
            ++i;
        }
        if (i == bytes.size() || std::string("HGm").find(bytes[i]) == std::string::npos) {
            return false;
        }
        ++i;
    }
    return true;
}

// XXXX:YYYY in upper-case hexadecimal digits.
bool IsLocation(const std::string& text) {
    if (text.size() != 9 || text[4] != ':') return false;
    for (std::size_t i = 0; i < 9; ++i) {
        if (i != 4 && std::string("0123456789ABCDEF").find(text[i]) == std::string::npos) {
            return false;
        }
    }
    return true;
}

// The bell sounds twice once the author is on the screen, also for an empty
// author: both BEL bytes follow the author's cells, and nothing but the final
// cursor and colours comes after them.
TEST(QuotationScreen, TwoBellsOnceTheAuthorIsShown) {
    for (const std::string author : {"William Shakespeare", ""}) {
        SCOPED_TRACE(author);
        DataSet set;
        set.Add("Brevity is the soul of wit.", author);
        const DriveRoot drive(set);
        const PtyResult run = RunVeskOnPty(drive);
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.bells, 2);
        const std::size_t bells = run.output.find('\a');
        ASSERT_NE(bells, std::string::npos);
        EXPECT_EQ(run.output.substr(bells, 2), "\a\a");
        EXPECT_NE(run.output.rfind("Brevity is the soul of wit.", bells), std::string::npos);
        if (!author.empty()) {
            EXPECT_NE(run.output.rfind(author, bells), std::string::npos);
        }
        // What follows: at most a cursor move and colours, no cell.
        EXPECT_TRUE(OnlyCursorAndColours(run.output.substr(bells + 2)))
            << run.output.substr(bells + 2);
    }
}

// A failed file operation inside LoadQuotation: the window has been cleared,
// the message starts at its top-left corner and the cursor ends below it.
TEST(QuotationScreen, RuntimeErrorWhileLoading) {
    struct Case {
        const char* name;
        void (*damage)(DriveRoot&);
        int code;
    } cases[] = {
        {"quotation file missing", [](DriveRoot& d) { d.Remove(DataFileRole::Quotation); }, 2},
        {"folder missing", [](DriveRoot& d) { d.RemoveVesk(); }, 3},
        {"empty index", [](DriveRoot& d) { d.Write(DataFileRole::Index, ""); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet set;
        set.Add("Never shown.", "Nobody");
        DriveRoot drive(set);
        c.damage(drive);

        ExpectedScreen expected = CompleteRun({});
        const ProcessResult plain = RunVeskToFile(drive);
        EXPECT_EQ(plain.exit_status, c.code);
        const std::string screen_text = expected.PlainText();
        ASSERT_GE(plain.output.size(), screen_text.size());
        EXPECT_EQ(plain.output.substr(0, screen_text.size()), screen_text);
        const std::string message = plain.output.substr(screen_text.size());
        char code[4];
        std::snprintf(code, sizeof code, "%03d", c.code);
        const std::string prefix = std::string("Runtime error ") + code + " at ";
        ASSERT_EQ(message.size(), prefix.size() + 12) << message;
        EXPECT_EQ(message.substr(0, prefix.size()), prefix);
        EXPECT_TRUE(IsLocation(message.substr(prefix.size(), 9))) << message;
        EXPECT_EQ(message.substr(prefix.size() + 9), ".\r\n");

        const TmuxResult terminal = RunVeskOnTerminal(drive);
        ASSERT_TRUE(terminal.ran);
        EXPECT_EQ(terminal.exit_status, c.code);
        expected.Write(20, 5, message.substr(0, message.size() - 2));
        expected.cursor_column = 1;
        expected.cursor_row = 6;
        EXPECT_EQ(expected.Differences(terminal.screen), "");
    }
}

// Fifty quotations; the one shown follows from the frozen time alone. At
// 13:45:07.25 the seed is (7 * 256 + 25) << 16 | (13 * 256 + 45) = 119082285;
// one step gives 119082285 * 134775813 + 1 = 3752883682 (mod 2^32), whose
// high half 57264 is 14 modulo 50. At 23:59:59.99 the seed 0x3B63173B steps
// to 3535921192, high half 53953, which is 3 modulo 50.
TEST(QuotationScreen, TheRecordShownFollowsFromTheTime) {
    DataSet set;
    for (int i = 0; i < 50; ++i) {
        set.Add("Quotation number " + std::to_string(i) + ".", "Author " + std::to_string(i));
    }
    const DriveRoot drive(set);
    struct Case {
        std::string when;
        int record;
    } cases[] = {{FrozenTime, 14}, {"2026-03-05 23:59:59.99", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const std::string n = std::to_string(c.record);
        const ExpectedScreen expected =
            CompleteRun({" Pellamor;", "", "", "", "", "", " Quotation number " + n + ".", "",
                         RightAligned("Author " + n, 40)});
        const ProcessResult first = RunVeskToFile(drive, {.when = c.when});
        const ProcessResult second = RunVeskToFile(drive, {.when = c.when});
        EXPECT_EQ(first.exit_status, 0);
        EXPECT_EQ(first.output, expected.PlainText());
        EXPECT_EQ(second.output, first.output);
    }
}

}  // namespace
