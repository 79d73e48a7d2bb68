// Small text helpers of the tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of `text`, without their line feeds.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The length of the UTF-8 sequence that starts with `lead` (1 for a byte
// that starts none).
inline std::size_t Utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// `text` without its trailing blanks.
inline std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// `text` without the blanks at either end.
inline std::string Stripped(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : Trimmed(text.substr(first));
}
