#include "console/view.h"

#include <unistd.h>

#include <cstring>

#include "base/write_all.h"
#include "console/console.h"
#include "console/cp437.h"

namespace {

constexpr std::uint16_t DiskWriteError = 101;

// 25 rows of at most 80 glyphs of at most 3 UTF-8 bytes, each row with its LF.
char PlainText[ScreenRows * (ScreenColumns * 3 + 1)];

std::size_t FormatPlainScreen() {
    std::size_t length = 0;
    for (const auto& row : Screen) {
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

}  // namespace

void StartView() {}

std::uint16_t DrawView() {
    PendingBells = 0;
    return 0;
}

std::uint16_t FinishView() {
    PendingBells = 0;
    return WriteAll(STDOUT_FILENO, PlainText, FormatPlainScreen()) ? 0 : DiskWriteError;
}
