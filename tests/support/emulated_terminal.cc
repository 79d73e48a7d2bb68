/*
 * Feeds bytes to libvterm and turns its state into the plain structures that tests compare. Feed
 * drives everything: while it parses, libvterm calls the callbacks below, which count into the
 * object's events_. Screen and Pen change nothing and can be called between feeds, with sequences
 * split across feeds carried on by the parser. DrawOnTerminal takes that path once, on a terminal
 * it then discards.
 */
#include "tests/support/emulated_terminal.h"

#include <vterm.h>

#include "base/utf8.h"

namespace {

// libvterm's colour as an SGR code, in the form TerminalCell keeps.
int SgrCode(const VTermColor& colour, bool foreground) {
    // The default mark is a flag beside the colour's type, so it is tested first; a default colour
    // would otherwise come out as an index or as -1.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return foreground ? 39 : 49;
    }
    // A direct RGB colour has no single SGR code, so -1 stands for it.
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return -1;
    const int index = colour.indexed.idx;
    // As foregrounds, index 3 gives 33, index 11 gives 90 + 11 - 8 = 93, and index 200 gives 1200,
    // clear of the real codes.
    if (index < 8) return (foreground ? 30 : 40) + index;
    if (index < 16) return (foreground ? 90 : 100) + index - 8;
    return 1000 + index;
}

using Events = EmulatedTerminal::Events;

int OnBell(void* user) {
    ++static_cast<Events*>(user)->bells;
    return 1;
}

int OnPushLine(int, const VTermScreenCell*, void* user) {
    ++static_cast<Events*>(user)->scrolled_lines;
    return 1;
}

int OnProperty(VTermProp property, VTermValue* value, void* user) {
    // The property is also reported with false on the way back; ignoring that keeps the flag set
    // once the alternate screen has been used.
    if (property == VTERM_PROP_ALTSCREEN && value->boolean) {
        static_cast<Events*>(user)->used_alternate_screen = true;
    }
    return 1;
}

// libvterm keeps the pointer to this table, so it needs static storage.
const VTermScreenCallbacks Callbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = OnProperty,
    .bell = OnBell,
    .resize = nullptr,
    .sb_pushline = OnPushLine,
    .sb_popline = nullptr,
};

}  // namespace

// vterm_new takes rows first, the reverse of this constructor.
EmulatedTerminal::EmulatedTerminal(int columns, int rows)
    : columns_(columns), rows_(rows), terminal_(vterm_new(rows, columns)) {
    vterm_set_utf8(terminal_, 1);
    screen_ = vterm_obtain_screen(terminal_);
    // libvterm also keeps the address of events_, so the object must stay where it is; its copy
    // operations are deleted.
    vterm_screen_set_callbacks(screen_, &Callbacks, &events_);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

EmulatedTerminal::~EmulatedTerminal() { vterm_free(terminal_); }

void EmulatedTerminal::Feed(std::string_view bytes) {
    vterm_input_write(terminal_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
}

TerminalScreen EmulatedTerminal::Screen() const {
    TerminalScreen screen;
    screen.columns = columns_;
    screen.rows = rows_;
    screen.cells.assign(static_cast<std::size_t>(rows_),
                        std::vector<TerminalCell>(static_cast<std::size_t>(columns_)));
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            VTermScreenCell cell;
            vterm_screen_get_cell(screen_, {row, column}, &cell);
            TerminalCell& out =
                screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            // A cell never written holds no character: a blank.
            if (cell.chars[0] != 0) {
                std::string glyph;
                // A character and its combining marks share one cell. The list ends at a zero or,
                // when full, without one.
                for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
                    AppendUtf8(glyph, cell.chars[i]);
                }
                out.glyph = glyph;
            }
            out.foreground = SgrCode(cell.fg, true);
            out.background = SgrCode(cell.bg, false);
            out.other_attributes = cell.attrs.bold || cell.attrs.underline || cell.attrs.italic ||
                                   cell.attrs.blink || cell.attrs.reverse || cell.attrs.strike;
        }
    }
    VTermPos cursor;
    vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &cursor);
    // libvterm counts from 0, TerminalScreen's cursor from 1.
    screen.cursor_column = cursor.col + 1;
    screen.cursor_row = cursor.row + 1;
    return screen;
}

TerminalCell EmulatedTerminal::Pen() const {
    VTermState* state = vterm_obtain_state(terminal_);
    VTermValue value;
    TerminalCell pen;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    pen.foreground = SgrCode(value.color, true);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    pen.background = SgrCode(value.color, false);
    for (VTermAttr attribute : {VTERM_ATTR_BOLD, VTERM_ATTR_UNDERLINE, VTERM_ATTR_ITALIC,
                                VTERM_ATTR_BLINK, VTERM_ATTR_REVERSE, VTERM_ATTR_STRIKE}) {
        vterm_state_get_penattr(state, attribute, &value);
        // Underline is a numbered style in the value union, the other attributes are booleans, so
        // each is read through its own member.
        if (attribute == VTERM_ATTR_UNDERLINE ? value.number != 0 : value.boolean != 0) {
            pen.other_attributes = true;
        }
    }
    return pen;
}

TerminalScreen DrawOnTerminal(std::string_view bytes, int columns, int rows) {
    EmulatedTerminal terminal(columns, rows);
    terminal.Feed(bytes);
    return terminal.Screen();
}
