// What import reads a line's bytes as: UTF-8 only when all of it is valid,
// else code page 1252.
#include "tools/import/import_charset.h"

#include <gtest/gtest.h>

#include "base/utf8.h"

namespace {

TEST(ImportCharset, ValidUtf8) {
    for (const char* text : {"", "plain ASCII\n", "caf\xc3\xa9", "\xe2\x80\x94", "\xf0\x9f\x98\x80",
                             "\xf4\x8f\xbf\xbf", "\xed\x9f\xbf"}) {
        EXPECT_TRUE(IsUtf8(text)) << text;
    }
}

TEST(ImportCharset, InvalidUtf8) {
    for (const char* text : {
             "caf\xe9",              // a Latin-1 letter
             "\x93quoted\x94",       // code page 1252 quotes
             "\xc3",                 // cut short at the end
             "\xe2\x80 x",           // cut short inside
             "\xc0\xaf",             // overlong
             "\xe0\x80\xaf",         // overlong
             "\xf0\x80\x80\xaf",     // overlong
             "\xed\xa0\x80",         // a surrogate
             "\xf4\x90\x80\x80",     // past U+10FFFF
             "\xf8\x88\x80\x80\x80"  // a five-byte form
             "\x80",                 // a lone continuation byte
         }) {
        EXPECT_FALSE(IsUtf8(text)) << text;
    }
}

TEST(ImportCharset, OtherBytesAreLatin1AndCodePage1252) {
    EXPECT_EQ(Windows1252AsUtf8("caf\xe9 \xff"), "caf\u00e9 \u00ff");
    EXPECT_EQ(Windows1252AsUtf8("\x93q\x94 \x91s\x92 \x96 \x97 \x85 \x80"),
              "\u201cq\u201d \u2018s\u2019 \u2013 \u2014 \u2026 \u20ac");
    // The five bytes that code page 1252 leaves undefined stay C1 controls.
    EXPECT_EQ(Windows1252AsUtf8("\x81\x8d\x8f\x90\x9d\xe9"),
              "\u0081\u008d\u008f\u0090\u009d\u00e9");
}

// A line held up to a byte count may end inside a character: only that
// character's start goes, so that the rest can still be told valid.
TEST(ImportCharset, ACutSequenceAtTheEndGoes) {
    const struct {
        std::string_view bytes;
        std::string_view kept;
    } cases[] = {
        {"abc", "abc"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"caf\xc3", "caf"},
        {"x\xe2\x80", "x"},
        {"x\xe2\x80\x94", "x\xe2\x80\x94"},
        {"x\xf0\x9f\x98", "x"},
        {"x\xf0\x9f\x98\x80", "x\xf0\x9f\x98\x80"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(WithoutCutSequence(c.bytes), c.kept) << c.bytes;
}

TEST(ImportCharset, CharactersRoundTrip) {
    for (const char32_t c : {U'A', U'\u00e9', U'\u07ff', U'\u0800', U'\u2014', U'\uffff',
                             U'\U00010000', U'\U0001f600', U'\U0010ffff'}) {
        std::string text;
        AppendUtf8(text, c);
        EXPECT_TRUE(IsUtf8(text));
        std::size_t at = 0;
        EXPECT_EQ(NextCharacter(text, at), c);
        EXPECT_EQ(at, text.size());
    }
}

}  // namespace
