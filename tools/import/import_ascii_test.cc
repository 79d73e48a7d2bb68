// The ASCII forms import gives characters beyond ASCII.
#include "tools/import/import_ascii.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

struct Case {
    char32_t character;
    AsciiKind kind;
    std::string text;
};

TEST(ImportAscii, Forms) {
    const Case cases[] = {
        {U'\u201c', AsciiKind::Punctuation, "\""},
        {U'\u201d', AsciiKind::Punctuation, "\""},
        {U'\u201e', AsciiKind::Punctuation, "\""},
        {U'\u00ab', AsciiKind::Punctuation, "\""},
        {U'\u2018', AsciiKind::Punctuation, "'"},
        {U'\u2019', AsciiKind::Punctuation, "'"},
        {U'\u2032', AsciiKind::Punctuation, "'"},
        {U'\u2033', AsciiKind::Punctuation, "\""},
        {U'\u2013', AsciiKind::Punctuation, "-"},
        {U'\u2212', AsciiKind::Punctuation, "-"},
        {U'\u2014', AsciiKind::Punctuation, "--"},
        {U'\u2015', AsciiKind::Punctuation, "--"},
        {U'\u2026', AsciiKind::Punctuation, "..."},
        {U'\u00a0', AsciiKind::Punctuation, " "},
        {U'\u2009', AsciiKind::Punctuation, " "},
        {U'\u3000', AsciiKind::Punctuation, " "},
        {U'\u00ad', AsciiKind::Punctuation, ""},
        {U'\ufeff', AsciiKind::Punctuation, ""},
        {U'\uff21', AsciiKind::Punctuation, "A"},
        {U'\uff1f', AsciiKind::Punctuation, "?"},
        {U'\u00e9', AsciiKind::Transliterated, "e"},
        {U'\u00c5', AsciiKind::Transliterated, "A"},
        {U'\u00df', AsciiKind::Transliterated, "ss"},
        {U'\u0153', AsciiKind::Transliterated, "oe"},
        {U'\u0142', AsciiKind::Transliterated, "l"},
        {U'\u2122', AsciiKind::Transliterated, "(TM)"},
        {U'\u20ac', AsciiKind::Transliterated, "EUR"},
        {U'\u042d', AsciiKind::None, ""},
        {U'\u4e2d', AsciiKind::None, ""},
        {U'\u00bf', AsciiKind::None, ""},
        {U'\u00b0', AsciiKind::None, ""},
        {U'\U0001f600', AsciiKind::None, ""},
    };
    for (const Case& c : cases) {
        const AsciiForm form = AsciiFormOf(c.character);
        EXPECT_EQ(form.kind, c.kind) << static_cast<unsigned>(c.character);
        EXPECT_EQ(form.text, c.text) << static_cast<unsigned>(c.character);
        // Asked again, the same.
        EXPECT_EQ(AsciiFormOf(c.character).text, c.text);
    }
}

// The C library spells letters by the tables of a locale; import uses one of
// its own, whatever the process's locale is. The C locale, which knows no
// accented letters, would give "?".
TEST(ImportAscii, TheProcessLocaleDoesNotMatter) {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(AsciiFormOf(U'\u00f1').text, "n");  // asked nowhere else
    EXPECT_EQ(AsciiFormOf(U'\u00f1').kind, AsciiKind::Transliterated);
}

}  // namespace
