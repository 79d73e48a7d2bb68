#include "console/view.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "base/io_status.h"
#include "base/write_all.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal_view.h"

namespace {

bool OnTerminal;

// 25 rows of at most 80 glyphs of at most 3 UTF-8 bytes, each row with its LF.
char PlainText[ScreenRows * (ScreenColumns * 3 + 1)];

std::size_t FormatPlainScreen() {
    std::size_t length = 0;
    for (const auto& row : Console().screen) {
        int used = ScreenColumns;
        while (used > 0 && row[used - 1].character == ' ') --used;
        for (int column = 0; column < used; ++column) {
            const std::string_view glyph = Cp437Glyph(row[column].character);
            std::memcpy(PlainText + length, glyph.data(), glyph.size());
            length += glyph.size();
        }
        PlainText[length++] = '\n';
    }
    return length;
}

std::uint16_t Send(std::string_view bytes) {
    return WriteAll(STDOUT_FILENO, bytes.data(), bytes.size()) ? 0 : DiskWriteError;
}

}  // namespace

void StartView() {
    // The size request fails on anything but a terminal, so it also tells
    // whether standard output is one.
    winsize size{};
    const char* const type = std::getenv("TERM");
    OnTerminal = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
                 (type == nullptr || std::strcmp(type, "dumb") != 0);
    if (OnTerminal) StartTerminalView(size.ws_col, size.ws_row);
}

std::uint16_t PaintView() {
    if (!OnTerminal) return 0;
    // A stop and continue during the paint (the shell may have written over
    // the screen meanwhile) asks for a whole paint at once.
    do {
        if (Send(TerminalUpdate()) != 0) return DiskWriteError;
    } while (TerminalRepaintAsked());
    return 0;
}

std::uint16_t FinishView() {
    if (OnTerminal) return PaintView();
    return Send({PlainText, FormatPlainScreen()});
}
