// Characters and names as vesk-data's messages show them: never a character
// that moves, breaks or colours a terminal's line.
#include "tools/import/import_shown.h"

#include <gtest/gtest.h>

#include "tools/set/set_rules.h"

namespace {

// Each row holds a character, its UTF-8 bytes and the name CharacterName makes of them;
// ShownCharacter is then held to either the bytes or that name.
TEST(ImportShown, CharacterNames) {
    const struct {
        char32_t c;
        std::string bytes;
        std::string name;
    } cases[] = {
        {U'\t', "\t", "U+0009 (a tab)"},
        {U'\a', "\a", "U+0007 (a control character)"},
        {U'\u0085', "\u0085", "U+0085 (a control character)"},
        {U'\u201c', "\u201c", "U+201C (\u201c)"},
        {U'\U0001F600', "\U0001F600", "U+1F600 (\U0001F600)"},
        {U'\u202e', "\u202e", "U+202E (a direction control)"},
        {U'\u2066', "\u2066", "U+2066 (a direction control)"},
        {U'\u200f', "\u200f", "U+200F (a direction control)"},
        {U'\u061c', "\u061c", "U+061C (a direction control)"},
        {U'\u2028', "\u2028", "U+2028 (a line separator)"},
        {U'\u2029', "\u2029", "U+2029 (a paragraph separator)"},
        {U'\u0301', "\u0301", "U+0301 (a combining mark)"},
        {U'\u200b', "\u200b", "U+200B (an invisible character)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterName(c.c, c.bytes), c.name);
        // A name with " (a" in it describes the character in words, where the others hold the
        // character itself. So U+201C is expected as its bytes, and U+200B, "an invisible
        // character", as its name.
        EXPECT_EQ(ShownCharacter(c.c),
                  c.c >= 0xA0 && c.name.find(" (a") == std::string::npos ? c.bytes : c.name);
    }
}

TEST(ImportShown, ShownNames) {
    EXPECT_EQ(ShownName("plain/caf\u00e9.txt"), "plain/caf\u00e9.txt");
    EXPECT_EQ(ShownName("a\nb"), "a\\x0Ab");
    EXPECT_EQ(ShownName("red\x1b[31m"), "red\\x1B[31m");
    // A single character of three bytes, each escaped.
    EXPECT_EQ(ShownName("x\u202ey"), "x\\xE2\\x80\\xAEy");
    // 0xE9 would lead a sequence of three bytes, but the name ends there, so it is no valid UTF-8.
    EXPECT_EQ(ShownName("latin\xe9"), "latin\\xE9");
    EXPECT_EQ(ShownName("del\x7f"), "del\\x7F");
}

}  // namespace
