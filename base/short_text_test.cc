#include "base/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string S(const ShortText& t) { return std::string(t.View()); }
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

TEST(ShortText, StoringKeepsTheFirstCharactersUpToTheMaximum) {
    struct Case {
        std::string text;
        int maximum;
        std::string kept;
    } cases[] = {
        {"", 8, ""},
        {"12/31/99", 8, "12/31/99"},
        {"12/31/1999", 8, "12/31/19"},
        {Repeat('x', 300), 255, Repeat('x', 255)},
        {"abc", 0, "a"},  // the maximum is at least 1
        {"abc", 999, "abc"},
    };
    for (const auto& c : cases) {
        ShortText t(c.text, c.maximum);
        EXPECT_EQ(S(t), c.kept) << c.text.size() << " into " << c.maximum;
        EXPECT_LE(t.Length(), t.Maximum());
    }
    ShortText small(3);
    small.Store(ShortText("abcdef"));
    EXPECT_EQ(S(small), "abc");
}

TEST(ShortText, JoinCopyInsertDelete) {
    const ShortText a200(Repeat('a', 200));
    const ShortText b100(Repeat('b', 100));
    EXPECT_EQ(S(Join(a200, b100)), Repeat('a', 200) + Repeat('b', 55));
    EXPECT_EQ(S(Join(ShortText("ab"), ShortText("cd"))), "abcd");

    struct CopyCase {
        std::string text;
        int p, n;
        std::string part;
    } copies[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 5, 9, "ef"}, {"abcdef", 7, 1, ""},
        {"abcdef", 99, 1, ""},   {"abcdef", 0, 2, "ab"}, {"abcdef", 3, 0, ""},
    };
    for (const auto& c : copies) {
        EXPECT_EQ(S(Copy(ShortText(c.text), c.p, c.n)), c.part)
            << c.text << " " << c.p << " " << c.n;
    }

    struct InsertCase {
        std::string inserted, target;
        int maximum, p;
        std::string result;
    } inserts[] = {
        {"XY", "abcd", 255, 3, "abXYcd"},
        {"XY", "abcd", 255, 1, "XYabcd"},
        {"XY", "abcd", 255, 5, "abcdXY"},
        {"XY", "abcd", 255, 40, "abcdXY"},
        {"XY", "abcd", 5, 2, "aXYbc"},  // cut to the target's maximum
        {Repeat('i', 10), Repeat('t', 250), 255, 250, Repeat('t', 249) + Repeat('i', 6)},
    };
    for (const auto& c : inserts) {
        ShortText target(c.target, c.maximum);
        Insert(ShortText(c.inserted), target, c.p);
        EXPECT_EQ(S(target), c.result) << c.target << " at " << c.p;
    }

    struct DeleteCase {
        std::string target;
        int p, n;
        std::string result;
    } deletes[] = {
        {"abcdef", 2, 2, "adef"},   {"abcdef", 4, 99, "abc"}, {"abcdef", 7, 1, "abcdef"},
        {"abcdef", 0, 1, "abcdef"}, {"abcdef", 1, 6, ""},     {"abcdef", 3, 0, "abcdef"},
    };
    for (const auto& c : deletes) {
        ShortText target(c.target);
        Delete(target, c.p, c.n);
        EXPECT_EQ(S(target), c.result) << c.target << " " << c.p << " " << c.n;
    }
}

TEST(ShortText, HoldsAnyByteValue) {
    const std::string bytes("\x00\x80\xff", 3);
    ShortText t(bytes);
    ASSERT_EQ(t.Length(), 3);
    EXPECT_EQ(t.At(1), 0x00);
    EXPECT_EQ(t.At(2), 0x80);
    EXPECT_EQ(t.At(3), 0xFF);
}

}  // namespace
