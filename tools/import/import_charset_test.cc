// What import reads a file's bytes as: UTF-8 only when all of it is valid.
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

TEST(ImportCharset, UnknownBytesAreLatin1AndCodePage1252) {
    EXPECT_EQ(AsUtf8("caf\xc3\xa9"), "caf\xc3\xa9");  // UTF-8 stays as it is
    EXPECT_EQ(AsUtf8("caf\xe9 \xff"), "caf\u00e9 \u00ff");
    EXPECT_EQ(AsUtf8("\x93q\x94 \x91s\x92 \x96 \x97 \x85 \x80"),
              "\u201cq\u201d \u2018s\u2019 \u2013 \u2014 \u2026 \u20ac");
    // The five bytes that code page 1252 leaves undefined stay C1 controls.
    EXPECT_EQ(AsUtf8("\x81\x8d\x8f\x90\x9d\xe9"), "\u0081\u008d\u008f\u0090\u009d\u00e9");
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
