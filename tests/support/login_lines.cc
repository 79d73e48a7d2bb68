#include "tests/support/login_lines.h"

#include <fstream>

namespace {

// The lines of `path` between the first line equal to `start` after the line
// `heading` and the next line equal to `end`, each with its line feed; empty
// when any of the three is missing.
std::string Between(const std::string& path, const std::string& heading, const std::string& start,
                    const std::string& end) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line) && line != heading) {
    }
    while (std::getline(in, line) && line != start) {
    }
    std::string block;
    while (std::getline(in, line)) {
        if (line == end) return block;
        block += line + "\n";
    }
    return "";
}

}  // namespace

std::string ReadmeLoginLines(const std::string& readme_path) {
    return Between(readme_path, "## A quotation at each login", "```sh", "```");
}

std::string ManualLoginLines(const std::string& page_path) {
    std::string shown = Between(page_path, ".SH EXAMPLES", ".EX", ".EE");
    for (std::size_t at = 0; (at = shown.find("\\-", at)) != std::string::npos; ++at) {
        shown.erase(at, 1);
    }
    return shown;
}
