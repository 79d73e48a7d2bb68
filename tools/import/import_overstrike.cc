/*
 * Lays the characters of a line out in cells, one to a column, with a cursor that a backspace
 * moves back, then joins the cells.
 */
#include "tools/import/import_overstrike.h"

#include <vector>

#include "tools/import/import_charset.h"

bool ReadOverstrikes(std::string_view line, std::string& read) {
    if (line.find('\b') == std::string_view::npos) return false;
    std::vector<std::string_view> cells;
    std::size_t cursor = 0;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = at;
        NextCharacter(line, at);
        const std::string_view character = line.substr(start, at - start);
        if (character == "\b") {
            if (cursor > 0) --cursor;
            continue;
        }
        if (cursor == cells.size()) {
            cells.push_back(character);
        } else if (cells[cursor] == " " || (character != " " && character != "_")) {
            cells[cursor] = character;
        }
        ++cursor;
    }
    // The cells still point into `line`, so `line` must not be a view of `read`.
    read.clear();
    for (const std::string_view cell : cells) read += cell;
    return true;
}
