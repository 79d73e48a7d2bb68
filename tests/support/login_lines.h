// The lines that greet a user with a quotation at each login, as the README
// and vesk300(6) give them to copy into ~/.profile, for the tests that run
// them in a login shell.
#pragma once

#include <string>

// The shell lines of the README's "A quotation at each login": its first sh
// block, each line ending in a line feed. Empty when the README has none.
std::string ReadmeLoginLines(const std::string& readme_path);

// The lines of the first example (.EX to .EE) of the manual page's EXAMPLES,
// as the page shows them (`\-` as `-`), each ending in a line feed. Empty
// when the page has none.
std::string ManualLoginLines(const std::string& page_path);
