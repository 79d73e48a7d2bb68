/*
 * Turns a compiler source location into the short code of a runtime error message. A path is
 * matched by its ending against a fixed list whose order gives the number, and file and line are
 * then written as four hexadecimal digits each.
 */
#include "run/check_location.h"

#include <string_view>

namespace {

// Every source file that holds a check or an operation that reports a status.
// Append new files at the end: a file's number must stay the same.
constexpr std::string_view SourceFiles[] = {
    "app/run_sequence.cc",        // 1
    "run/statement.cc",           // 2
    "app/title_line.cc",          // 3
    "app/notice.cc",              // 4
    "display/show_quotation.cc",  // 5
    "display/load_quotation.cc",  // 6
    "store/file_services.cc",     // 7
    "store/read_text.cc",         // 8
    "run/run_end.cc",             // 9
    "run/random.cc",              // 10
    "run/names_and_date.cc",      // 11
};

bool EndsWithFile(std::string_view path, std::string_view file) {
    if (path.size() < file.size() || path.substr(path.size() - file.size()) != file) return false;
    // The match must start at a folder boundary: "src/run/random.cc" matches "run/random.cc",
    // "xrun/random.cc" does not.
    return path.size() == file.size() || path[path.size() - file.size() - 1] == '/';
}

char HexDigit(unsigned value) { return "0123456789ABCDEF"[value & 15]; }

}  // namespace

std::uint16_t SourceFileNumber(const char* path) {
    std::uint16_t number = 1;
    for (std::string_view file : SourceFiles) {
        if (EndsWithFile(path, file)) return number;
        ++number;
    }
    return 0;
}

CheckLocation LocationOf(const std::source_location& where) {
    return {SourceFileNumber(where.file_name()), static_cast<std::uint16_t>(where.line())};
}

ShortText FormatLocation(CheckLocation location) {
    char text[9];
    for (int i = 0; i < 4; ++i) {
        text[i] = HexDigit(location.file >> (12 - 4 * i));
        text[5 + i] = HexDigit(location.line >> (12 - 4 * i));
    }
    text[4] = ':';
    return ShortText(std::string_view(text, 9));
}
