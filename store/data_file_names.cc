/*
 * Builds data-file names, cuts them back to their leaf and compares them.
 */
#include "store/data_file_names.h"

ShortText DataFileName(const ShortText& version, std::string_view suffix) {
    // Skips the second character, the point, so the version needs exactly one digit before it.
    ShortText versionDigits = Join(Copy(version, 1, 1), Copy(version, 3, 2));
    ShortText name(64);
    name.Store(Join(Join(ShortText(DataFileNamePrefix), versionDigits), ShortText(suffix)));
    return name;
}

ShortText DataFileLeaf(const ShortText& name) {
    // Positions count from 1: "\vesk" has 5 characters, so the leaf starts at 7, after the second
    // backslash.
    return Copy(name, static_cast<int>(SetFolderName.size()) + 2, ShortText::Limit);
}

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}
