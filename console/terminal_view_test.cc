// The terminal view as a terminal draws it: the bytes of each update go into
// a terminal emulator, whose every cell must then match the console's screen.
#include "console/terminal_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "tests/support/emulated_terminal.h"

namespace {

// The PC colours by number, and by name the SGR codes a terminal shows each
// with: the foreground, and the background (a bright background is shown as
// its dark colour).
enum PcColour : std::uint8_t {
    // The order gives each name its PC number, counted from 0: Brown is 6, Yellow 14 and White 15.
    // Inserting or moving a name would shift the numbers that reach SetColors().
    Black,
    Blue,
    Green,
    Cyan,
    Red,
    Magenta,
    Brown,
    LightGray,
    DarkGray,
    LightBlue,
    LightGreen,
    LightCyan,
    LightRed,
    LightMagenta,
    Yellow,
    White
};

struct SgrCodes {
    PcColour colour;
    int foreground, background;
};

// The codes are written out instead of being taken from the view's AnsiColors, so a wrong entry
// there shows up as a mismatch. Blue, for example, is PC colour 1 but SGR 34, because terminals
// number blue 4.
constexpr SgrCodes ShownAs[] = {
    {Black, 30, 40},    {Blue, 34, 44},         {Green, 32, 42},      {Cyan, 36, 46},
    {Red, 31, 41},      {Magenta, 35, 45},      {Brown, 33, 43},      {LightGray, 37, 47},
    {DarkGray, 90, 40}, {LightBlue, 94, 44},    {LightGreen, 92, 42}, {LightCyan, 96, 46},
    {LightRed, 91, 41}, {LightMagenta, 95, 45}, {Yellow, 93, 43},     {White, 97, 47},
};

// The colour must be 0 to 15: the table has a row for each of these, which is what allows the
// search result to be dereferenced without a check.
const SgrCodes& Shown(std::uint8_t colour) {
    return *std::find_if(std::begin(ShownAs), std::end(ShownAs),
                         [colour](const SgrCodes& c) { return c.colour == colour; });
}

int ExpectedForeground(std::uint8_t colour) { return Shown(colour).foreground; }
int ExpectedBackground(std::uint8_t colour) { return Shown(colour).background; }

// Printable ASCII is expected as its own byte, independently of the view's glyph table. Other
// bytes take their expected glyph from Cp437Glyph(), so the table's own contents are checked only
// where a test spells a glyph out.
std::string ExpectedGlyph(std::uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return std::string(1, static_cast<char>(byte));
    return std::string(Cp437Glyph(byte));
}

void Put(const std::string& text) { PutText(ShortText(text), 0); }

void SetColors(std::uint8_t foreground, std::uint8_t background) {
    SetForeground(foreground);
    SetBackground(background);
}

// A console and a terminal of the given size that shows it.
class TerminalViewTest : public testing::Test {
  protected:
    // The console and the view keep process-wide state, so both are restarted together with the
    // new emulator. Otherwise the view would compare against cells drawn on the previous emulator
    // and skip those that match, leaving them missing on the new one.
    void Start(int columns, int rows) {
        columns_ = columns;
        rows_ = rows;
        terminal_ = std::make_unique<EmulatedTerminal>(columns, rows);
        ResetConsole();
        StartTerminalView(columns, rows);
    }

    // One update, as the end of a write statement sends it.
    std::string Draw() {
        // Copied because the returned view points into a buffer that the next TerminalUpdate()
        // overwrites, while tests keep the bytes for later checks.
        const std::string bytes(TerminalUpdate());
        terminal_->Feed(bytes);
        return bytes;
    }

    // Every cell that fits shows the console's cell; the cursor and the
    // colours of the next character are the console's.
    void ExpectShowsConsole(const std::string& where) {
        // Taken once for the whole comparison, so that all cells and the cursor come from the same
        // moment.
        const TerminalScreen shown = terminal_->Screen();
        int wrong = 0;
        for (int row = 1; row <= std::min(rows_, ScreenRows); ++row) {
            for (int column = 1; column <= std::min(columns_, ScreenColumns); ++column) {
                const Cell& cell = Console().screen[row - 1][column - 1];
                const TerminalCell expected{ExpectedGlyph(cell.character),
                                            ExpectedForeground(cell.foreground),
                                            ExpectedBackground(cell.background), false};
                // The count rises only for a cell that differs, and only the first five are
                // described, so that a shifted screen does not print up to 2000 messages. The
                // check after the loops reports the total.
                if (shown.At(column, row) != expected && ++wrong <= 5) {
                    ADD_FAILURE() << where << ": cell (" << column << ", " << row << ") shows '"
                                  << shown.At(column, row).glyph << "' "
                                  << shown.At(column, row).foreground << "/"
                                  << shown.At(column, row).background << ", not '" << expected.glyph
                                  << "' " << expected.foreground << "/" << expected.background;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << where;
        // On a smaller terminal the cursor is expected in the nearest visible cell: console column
        // 60 on a 40-column terminal becomes column 40.
        EXPECT_EQ(shown.cursor_column, std::min(Console().cursor_column, columns_)) << where;
        EXPECT_EQ(shown.cursor_row, std::min(Console().cursor_row, rows_)) << where;
        const TerminalCell pen = terminal_->Pen();
        EXPECT_EQ(pen.foreground, ExpectedForeground(Console().foreground)) << where;
        EXPECT_EQ(pen.background, ExpectedBackground(Console().background)) << where;
        EXPECT_FALSE(pen.other_attributes) << where;
        // A wrap after the bottom-right cell would scroll the terminal and move the picture up by
        // a row, so no line may have scrolled off.
        EXPECT_EQ(terminal_->ScrolledLines(), 0) << where;
        EXPECT_FALSE(terminal_->UsedAlternateScreen()) << where;
    }

    int columns_ = 0, rows_ = 0;
    // Null until Start() runs, so a test has to call Start() before Draw() or
    // ExpectShowsConsole().
    std::unique_ptr<EmulatedTerminal> terminal_;
};

// The screen of a run: title, notice, a quotation window that scrolls, the
// bells, the whole screen handed back.
const std::vector<std::function<void()>> RunLikeStatements = {
    [] {
        // Set before the clear, because the clear fills the window with blanks in the current
        // colours.
        SetColors(Yellow, Blue);
        ClearTextWindow();
        Put("Brovane Enterprises     VESK300 Ver: 3.00 05/25/88           Run date: 03/05/01");
    },
    [] {
        MoveCursor(1, 3);
        Put("Produced by Brovane Enterprises");
        EndLine();
    },
    [] {
        Put("  Support Shareware");
        EndLine();
    },
    [] {
        SetTextWindow(20, 5, 60, 20);
        SetColors(Black, LightGray);
        ClearTextWindow();
        for (int line = 1; line <= 20; ++line) {
            Put("line " + std::to_string(line) + " of a quotation that runs long");
            EndLine();
        }
    },
    [] {
        // A field of 40 in a window 41 columns wide ends in screen column 59, so the text neither
        // wraps nor scrolls the window.
        PutText(ShortText("-- An Author"), 40);
        PutChar(7, 0);
        PutChar(7, 0);
    },
    [] {
        // Widening the window and changing colours leave the cells alone, so this statement gives
        // the view only a cursor move and new colours to send.
        SetTextWindow(1, 1, 80, 25);
        SetColors(Yellow, Blue);
        MoveCursor(1, 22);
    },
};

TEST_F(TerminalViewTest, EveryCellMatchesAfterEveryStatement) {
    // Besides the exact fit, the sizes cover a terminal one short in each direction, a single
    // cell, one cut only in height and one larger than the screen.
    const struct {
        int columns, rows;
    } sizes[] = {{80, 25}, {40, 10}, {79, 24}, {1, 1}, {80, 5}, {120, 40}};
    for (const auto& size : sizes) {
        Start(size.columns, size.rows);
        int statement = 0;
        for (const auto& run : RunLikeStatements) {
            run();
            Draw();
            ExpectShowsConsole(std::to_string(size.columns) + "x" + std::to_string(size.rows) +
                               ", statement " + std::to_string(++statement));
        }
        // Both bells come from the fifth statement and must arrive whatever part of the screen
        // fits.
        EXPECT_EQ(terminal_->Bells(), 2);
    }
}

TEST_F(TerminalViewTest, EveryByteAndColourShowsItsGlyphInItsColours) {
    Start(80, 25);
    for (int byte = 0; byte < 256; ++byte) {
        // Bell, backspace, line feed and carriage return act on the console instead of being put
        // in a cell, so they have no glyph to compare.
        if (byte == 7 || byte == 8 || byte == 10 || byte == 13) continue;
        // The low four bits choose the foreground and the next three the background. Bytes 128 to
        // 255 repeat the 128 pairs, so the pairs of the four skipped bytes are still drawn.
        SetColors(static_cast<std::uint8_t>(byte % 16), static_cast<std::uint8_t>(byte / 16 % 8));
        PutChar(static_cast<std::uint8_t>(byte), 0);
    }
    Draw();
    ExpectShowsConsole("all bytes");
    EXPECT_EQ(terminal_->Bells(), 0);
    // The glyphs themselves, for a few bytes.
    const TerminalScreen shown = terminal_->Screen();
    // Byte 0x00 takes column 1, so 0x01 is in column 2. Past the four skipped bytes the position
    // shifts: 0x91 is 145, the 142nd cell, hence column 142 - 80 = 62 of row 2.
    EXPECT_EQ(shown.At(2, 1).glyph, "\u263A");   // 0x01
    EXPECT_EQ(shown.At(1, 1).glyph, " ");        // 0x00
    EXPECT_EQ(shown.At(44, 2).glyph, "\u2302");  // 0x7F, the 124th cell
    EXPECT_EQ(shown.At(62, 2).glyph, "\u00E6");  // 0x91
}

TEST_F(TerminalViewTest, BottomRightCellAndLastColumnsNeverScrollTheTerminal) {
    // With 80 columns the screen ends at the terminal's edge, where a further character would
    // wrap; with 81 one column is spare, and with 40 half of each row is cut off.
    for (int columns : {80, 81, 40}) {
        Start(columns, 25);
        SetColors(White, Red);
        // Each text fills a row and wraps at once, so the console scrolls from the 25th on. Rows 1
        // to 24 end up with texts 7 to 30, and row 25 is blank.
        for (int row = 0; row < 30; ++row) Put(std::string(80, static_cast<char>('a' + row % 26)));
        Draw();
        ExpectShowsConsole("full screen, " + std::to_string(columns) + " columns");
        MoveCursor(80, 25);
        Put("Z");  // the bottom-right cell: the console scrolls at once
        Draw();
        ExpectShowsConsole("after the corner, " + std::to_string(columns) + " columns");
    }
}

TEST_F(TerminalViewTest, BellsSoundOncePerBellAfterTheirCells) {
    Start(80, 25);
    // Sends the first full paint now, so that the next update holds just the two new cells and the
    // bells.
    Draw();
    Put("a\a\a\ab");
    const std::string bytes = Draw();
    EXPECT_EQ(terminal_->Bells(), 3);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 3);
    // The bells close the update, so even the last painted cell comes before the first of them.
    EXPECT_LT(bytes.find('b'), bytes.find('\a'));
    ExpectShowsConsole("bells");
    Draw();
    EXPECT_EQ(terminal_->Bells(), 3);  // a bell sounds once
}

// Random statements of every console operation, on terminals of a few sizes.
TEST_F(TerminalViewTest, RandomStatementsKeepTheTerminalEqualToTheConsole) {
    for (int size = 0; size < 3; ++size) {
        // The three rounds use 80x25, 33x25 and 80x7, so that clipping is tried in width and in
        // height separately.
        const int columns = size == 1 ? 33 : 80, rows = size == 2 ? 7 : 25;
        Start(columns, rows);
        // A fixed seed replays the same statements on each run of the same build, so the size and
        // statement number in a failure message are enough to find it again.
        std::mt19937 random(1234 + size);
        auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int statement = 0; statement < 150; ++statement) {
            const int operations = 1 + below(6);
            for (int i = 0; i < operations; ++i) {
                switch (below(8)) {
                    case 0: {
                        const int x1 = 1 + below(80), y1 = 1 + below(25);
                        // The random parts keep the right edge between x1 and 80 and the bottom
                        // edge between y1 and 25, so the window is always accepted.
                        SetTextWindow(x1, y1, x1 + below(81 - x1), y1 + below(26 - y1));
                        break;
                    }
                    case 1:
                        ClearTextWindow();
                        break;
                    case 2:
                        // The position is drawn from the whole screen but counts from the window's
                        // corner, so in a small window many of these moves fall outside and must
                        // change nothing.
                        MoveCursor(1 + below(80), 1 + below(25));
                        break;
                    case 3:
                        SetColors(static_cast<std::uint8_t>(below(16)),
                                  static_cast<std::uint8_t>(below(8)));
                        break;
                    case 4:
                        EndLine();
                        break;
                    case 5:
                        PutChar(static_cast<std::uint8_t>(below(256)), 0);
                        break;
                    // Cases 6 and 7 both come here, making text the most frequent operation.
                    default: {
                        std::string text;
                        const int length = below(120);
                        for (int c = 0; c < length; ++c) {
                            // About one character in five may be any byte, so control bytes and
                            // glyphs beyond ASCII turn up inside ordinary text.
                            text += static_cast<char>(below(5) == 0 ? below(256) : 'a' + below(26));
                        }
                        PutText(ShortText(text), below(60));
                    }
                }
            }
            Draw();
            ExpectShowsConsole("size " + std::to_string(size) + ", statement " +
                               std::to_string(statement));
            // Each update builds on what was drawn before, so one wrong cell could be reported
            // again after every later statement.
            if (HasFailure()) return;
        }
    }
}

// The control sequences in `bytes`: each CSI's final byte, and whether any
// had a private marker; any other escape counts as '?'.
std::string SequenceFinals(const std::string& bytes, bool& private_mode) {
    std::string finals;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\x1b') continue;
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
            finals += '?';
            continue;
        }
        std::size_t end = i + 2;
        // The view starts its parameters with a digit, so any other first byte counts as private.
        // The flag is only ever set here, never cleared, so the caller has to start it at false.
        if (end < bytes.size() && (bytes[end] < '0' || bytes[end] > ';')) private_mode = true;
        while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;
        // Whatever follows the parameter bytes is taken as the final one. A sequence cut off at
        // the end of the text adds nothing.
        if (end < bytes.size()) finals += bytes[end];
        i = end;
    }
    return finals;
}

TEST_F(TerminalViewTest, OnlyCursorMovesAndColoursAreSent) {
    Start(80, 25);
    std::string all;
    for (const auto& run : RunLikeStatements) {
        run();
        all += Draw();
    }
    bool private_mode = false;
    const std::string finals = SequenceFinals(all, private_mode);
    EXPECT_FALSE(private_mode);
    // H and G are the two cursor moves and m sets colours; an erase, a mode change or an escape
    // without a bracket would leave some other character here.
    EXPECT_EQ(finals.find_first_not_of("HGm"), std::string::npos) << finals;
}

TEST_F(TerminalViewTest, LaterUpdatesSendOnlyWhatChanged) {
    Start(80, 25);
    RunLikeStatements[0]();
    const std::string first = Draw();
    // Each cell needs at least one byte for its glyph, so a full paint cannot be shorter than 2000
    // bytes.
    EXPECT_GE(first.size(), 80u * 25u);  // every cell

    const std::string line = "A line of forty characters, more or les";
    MoveCursor(1, 13);
    Put(line);
    EndLine();
    const std::string one_line = Draw();
    // The spaces in the line equal the blanks already drawn, yet the text must arrive unbroken:
    // the view rewrites a gap of one cell because a cursor move would be longer.
    EXPECT_NE(one_line.find(line), std::string::npos);
    // The 39 characters need a five-byte move to row 13 before them and another to row 14 after
    // them, 49 bytes in all; the colours are already set.
    EXPECT_LE(one_line.size(), line.size() + 16) << one_line;
    ExpectShowsConsole("one line");

    EXPECT_EQ(Draw(), "");  // nothing changed

    MoveCursor(5, 5);
    EXPECT_EQ(Draw(), "\x1b[5;5H");  // only the cursor moved

    // Two changes close together on one row: the unchanged cells between are
    // written again rather than jumped over.
    MoveCursor(1, 1);
    Put("b");
    MoveCursor(4, 1);
    Put("e");
    const std::string close = Draw();
    // The bytes are a four-byte move to row 1, "b", the two unchanged cells between, then "e":
    // eight in all. The cursor already stands in column 5, so no closing move is needed.
    EXPECT_LE(close.size(), 4u + 4u + 8u) << close;
    ExpectShowsConsole("close changes");

    SetColors(Black, Green);
    // The cursor has not moved and no cell differs, so a single sequence carries both colours.
    EXPECT_EQ(Draw(), "\x1b[30;42m");  // colours for what comes next
}

TEST_F(TerminalViewTest, StartingAgainPaintsEveryCell) {
    Start(80, 25);
    Draw();
    EXPECT_EQ(Draw(), "");
    // The console has not changed since the last update, so only the view's forgetting what it
    // drew can cause the full paint.
    StartTerminalView(80, 25);
    EXPECT_GE(Draw().size(), 80u * 25u);
}

TEST_F(TerminalViewTest, LargerTerminalKeepsWhatLiesOutsideTheScreen) {
    Start(100, 30);
    std::string before;
    for (int row = 1; row <= 30; ++row) {
        // Each row is filled to the terminal's full width; the move that opens the next row keeps
        // the text from wrapping.
        before += "\x1b[" + std::to_string(row) + ";1H" + std::string(100, 'x');
    }
    // Fed straight to the emulator, past the view, which knows nothing of these characters and
    // must still cover those inside its 80x25 area.
    terminal_->Feed(before);
    Put("hello");
    Draw();
    ExpectShowsConsole("larger");
    const TerminalScreen shown = terminal_->Screen();
    // Three cells outside the screen are sampled: just right of its first row, the terminal's far
    // corner, and just below its last row.
    EXPECT_EQ(shown.At(81, 1).glyph, "x");
    EXPECT_EQ(shown.At(100, 30).glyph, "x");
    EXPECT_EQ(shown.At(1, 26).glyph, "x");
}

}  // namespace
