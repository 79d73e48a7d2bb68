// Backspace overstrikes read as the characters that stay.
#include "tools/import/import_overstrike.h"

#include <gtest/gtest.h>

namespace {

TEST(ImportOverstrike, TheCharacterThatStays) {
    const struct {
        std::string line;
        std::string read;
    } cases[] = {
        {"_\bu_\bn", "un"},            // underlined
        {"b\bbo\bol\bld\bd", "bold"},  // bold
        {"x\b_", "x"},                 // underlined the other way round
        {"x\b ", "x"},                 // a blank strikes out nothing
        {" \bx", "x"},
        {"a\bb", "b"},  // the last stays
        {"ab\b\bcd", "cd"},
        {"\bx", "x"},                           // nothing to go back over
        {"abc\b", "abc"},                       // going back alone changes nothing
        {"_\b\u00e9t\u00e9", "\u00e9t\u00e9"},  // a character, not a byte
        {"\u00e9\b_", "\u00e9"},
    };
    for (const auto& c : cases) {
        std::string read;
        EXPECT_TRUE(ReadOverstrikes(c.line, read)) << c.line;
        EXPECT_EQ(read, c.read) << c.line;
    }
    std::string read = "untouched";
    EXPECT_FALSE(ReadOverstrikes("no backspace", read));
    EXPECT_EQ(read, "untouched");
}

}  // namespace
