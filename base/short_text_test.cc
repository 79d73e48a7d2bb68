/*
 * Checks ShortText first with tables of chosen edge cases, then with 2000 pseudo-random rounds
 * that compare Insert and Delete with the same rules spelled out on std::string. The generator
 * starts from a fixed state, so a failing round comes back on the next run. S turns a text into a
 * std::string of the same length, so a wrong length fails a comparison as surely as a wrong byte.
 */
#include "base/short_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
    // Store has a separate overload for a ShortText argument, with its own cut to the maximum; the
    // table above goes through the string_view one.
    small.Store(ShortText("abcdef"));
    EXPECT_EQ(S(small), "abc");
}

TEST(ShortText, JoinCopyInsertDelete) {
    const ShortText a200(Repeat('a', 200));
    const ShortText b100(Repeat('b', 100));
    // The 200 a's leave room for 255 - 200 = 55 b's; Join stops at the first Append that returns
    // false.
    EXPECT_EQ(S(Join(a200, b100)), Repeat('a', 200) + Repeat('b', 55));
    EXPECT_EQ(S(Join(ShortText("ab"), ShortText("cd"))), "abcd");

    // Position 0 counts as 1 without using up any of n, so two characters from 0 are "ab", not
    // "a".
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

    // In the last row 249 characters stand before position 250, which leaves room for 255 - 249 =
    // 6 of the ten i's, and the t that stood at 250 drops off the end.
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

    // Unlike Copy and Insert, Delete does not raise a position below 1 to 1: position 0 removes
    // nothing.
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

// Insert and Delete against the rules written out with strings, over random
// texts, maxima, positions and counts, the inserted text the target itself too.
TEST(ShortText, InsertAndDeleteFollowTheJoinRules) {
    std::uint32_t state = 12345;
    const auto next = [&state](int bound) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped. The result is 0 to bound - 1.
        return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(bound));
    };
    const auto text = [&next](int length) {
        std::string bytes;
        for (int i = 0; i < length; ++i) bytes += static_cast<char>('a' + next(26));
        return bytes;
    };
    for (int round = 0; round < 2000; ++round) {
        const int maximum = 1 + next(255);
        // At most maximum characters, so the constructor cuts nothing and `stored` is exactly what
        // the target holds.
        const std::string stored = text(next(maximum + 1));
        const std::string inserted = text(next(256));
        // Runs from -2 to two past the length, so positions on both sides of the text are drawn.
        const int p = next(stored.size() + 5) - 2;
        const int n = next(300) - 2;

        // Insert: before p, the inserted text, from p on; 255 kept, then the maximum.
        const int at = std::clamp(p, 1, static_cast<int>(stored.size()) + 1);
        std::string joined = stored.substr(0, at - 1) + inserted + stored.substr(at - 1);
        joined = joined.substr(0, 255).substr(0, maximum);
        ShortText target(stored, maximum);
        Insert(ShortText(inserted), target, p);
        EXPECT_EQ(S(target), joined) << stored << " + " << inserted << " at " << p;

        std::string doubled = stored.substr(0, at - 1) + stored + stored.substr(at - 1);
        doubled = doubled.substr(0, maximum);
        ShortText itself(stored, maximum);
        // Here the source bytes are the ones being moved; Insert has to copy them first or it
        // would read shifted text.
        Insert(itself, itself, p);
        EXPECT_EQ(S(itself), doubled) << stored << " into itself at " << p;

        // Delete: before p with what follows p + n; nothing outside the text.
        std::string left = stored;
        if (p >= 1 && p <= static_cast<int>(stored.size()) && n > 0) {
            // substr throws when its start lies beyond the end, so the tail is taken only when it
            // exists: six characters with p 4 and n 99 leave none.
            left = stored.substr(0, p - 1) +
                   (p - 1 + n < static_cast<int>(stored.size()) ? stored.substr(p - 1 + n) : "");
        }
        ShortText shortened(stored, maximum);
        Delete(shortened, p, n);
        EXPECT_EQ(S(shortened), left) << stored << " less " << n << " at " << p;
        EXPECT_EQ(shortened.Maximum(), maximum);
    }
}

TEST(ShortText, HoldsAnyByteValue) {
    // The count of 3 is needed: without it the string would end at the leading zero byte.
    const std::string bytes("\x00\x80\xff", 3);
    ShortText t(bytes);
    ASSERT_EQ(t.Length(), 3);
    EXPECT_EQ(t.At(1), 0x00);
    EXPECT_EQ(t.At(2), 0x80);
    EXPECT_EQ(t.At(3), 0xFF);
}

}  // namespace
