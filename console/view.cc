#include "console/view.h"

#include <sys/ioctl.h>
#include <unistd.h>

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
    OnTerminal = isatty(STDOUT_FILENO) == 1;
    if (!OnTerminal) return;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = {};
    StartTerminalView(size.ws_col, size.ws_row);
}

std::uint16_t DrawView() {
    if (OnTerminal) return Send(TerminalUpdate());
    TakeConsoleChanges();  // bells are left out of the text
    return 0;
}

std::uint16_t FinishView() {
    if (OnTerminal) return DrawView();
    return Send({PlainText, FormatPlainScreen()});
}
