// KeptEntries: an entry kept before is found by its texts, with its place.
#include "tools/import/import_duplicates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ImportDuplicates, FindsTheEntryKeptBefore) {
    KeptEntries kept;
    EXPECT_FALSE(kept.FindOrKeep("Brevity.", "Shakespeare", {0, 4}));
    EXPECT_FALSE(kept.FindOrKeep("Brevity.", "", {0, 9}));             // another author
    EXPECT_FALSE(kept.FindOrKeep("Brevity", "Shakespeare", {1, 1}));   // another quotation
    EXPECT_FALSE(kept.FindOrKeep("Brevity.Shakespeare", "", {1, 3}));  // the texts apart
    const std::optional<KeptPlace> again = kept.FindOrKeep("Brevity.", "Shakespeare", {7, 100});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, 0U);
    EXPECT_EQ(again->line, 4);
    const std::optional<KeptPlace> third = kept.FindOrKeep("Brevity.", "", {2, 2});
    ASSERT_TRUE(third);
    EXPECT_EQ(third->line, 9);
    EXPECT_FALSE(kept.Full());
}

// Past what it can hold it holds no more, and says so; what it holds it
// still finds. (Tables of 2048 slots: the default's rules, in less time.)
TEST(ImportDuplicates, HoldsAtMostItsLimit) {
    EXPECT_EQ(KeptEntries().Capacity(), KeptEntries::MaxKeptEntries);
    KeptEntries kept(2048);
    long held = 0;
    for (long i = 0; !kept.Full(); ++i) {
        ASSERT_FALSE(kept.FindOrKeep(std::to_string(i), "", {3, i + 1})) << i;
        held = i;
    }
    EXPECT_LE(held, kept.Capacity());
    EXPECT_GT(held, kept.Capacity() * 9 / 10);
    const std::optional<KeptPlace> first = kept.FindOrKeep("0", "", {4, 1});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->file, 3U);
    EXPECT_EQ(first->line, 1);
    EXPECT_FALSE(kept.FindOrKeep("not held", "", {4, 2}));
    EXPECT_FALSE(kept.FindOrKeep("not held", "", {4, 3}));
}

}  // namespace
