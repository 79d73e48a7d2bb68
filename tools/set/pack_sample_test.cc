// EntrySample: entries chosen at random fill a set with every source's
// share, alike for the same seed, within the set's measures.
#include "tools/set/pack_sample.h"

#include <gtest/gtest.h>

#include <string>

#include "store/data_set_limits.h"

namespace {

CollectionEntry Entry(const std::string& quotation, const std::string& author) {
    CollectionEntry entry;
    entry.quotation.text = quotation;
    entry.author.text = author;
    entry.first_line = 1;
    return entry;
}

// `counts[i]` distinct entries of source i, in that order, offered to a sample.
EntrySample Offered(std::uint64_t seed, const std::vector<long>& counts) {
    EntrySample sample(seed);
    for (std::size_t source = 0; source < counts.size(); ++source) {
        for (long i = 0; i < counts[source]; ++i) {
            sample.Offer(Entry("Entry " + std::to_string(i) + " of source " +
                                   std::to_string(source) + ", long enough to take room.",
                               "Author " + std::to_string(i % 50)),
                         source);
        }
    }
    return sample;
}

DataSetFiles LaidOut(const EntrySample& sample, PackSummary* summary = nullptr) {
    DataSetBuilder builder;
    sample.LayOut(builder);
    if (summary != nullptr) *summary = builder.Summary();
    return builder.Files();
}

std::string Laid(const EntrySample& sample, PackSummary* summary = nullptr) {
    const DataSetFiles files = LaidOut(sample, summary);
    return files.index + files.quotations + files.authors;
}

TEST(EntrySample, EverySourceHasItsShare) {
    const EntrySample sample = Offered(12345, {3000, 1500, 6000});
    EXPECT_EQ(sample.Offered(), 10500);
    ASSERT_LT(sample.Chosen(), sample.Offered());
    const std::vector<SourceShare> shares = sample.Shares();
    ASSERT_EQ(shares.size(), 3u);
    const double part = static_cast<double>(sample.Chosen()) / sample.Offered();
    long chosen = 0;
    for (const SourceShare& share : shares) {
        EXPECT_NEAR(static_cast<double>(share.chosen) / static_cast<double>(share.offered), part,
                    0.03);
        chosen += share.chosen;
    }
    EXPECT_EQ(chosen, sample.Chosen());
    // Every entry chosen finds room, and they fill the quotation file.
    PackSummary summary;
    const DataSetFiles files = LaidOut(sample, &summary);
    EXPECT_EQ(summary.entries, sample.Chosen());
    // Full to within a quotation of the longest.
    EXPECT_LE(files.quotations.size(), (MaxStartRecord + 1) * 4u);
    EXPECT_GT(files.quotations.size(), (MaxStartRecord + 1) * 4u - 256);
}

TEST(EntrySample, TheSameSeedChoosesAlike) {
    const std::string laid = Laid(Offered(1, {4000, 4000}));
    EXPECT_EQ(Laid(Offered(1, {4000, 4000})), laid);
    EXPECT_NE(Laid(Offered(2, {4000, 4000})), laid);
}

TEST(EntrySample, AllAreChosenWhenAllFit) {
    const EntrySample sample = Offered(9, {10, 20});
    EXPECT_EQ(sample.Chosen(), 30);
    PackSummary summary;
    Laid(sample, &summary);
    EXPECT_EQ(summary.entries, 30);
}

// Texts stored once count once: the index's 65,535 records are the bound for
// entries that share their texts.
TEST(EntrySample, SharedTextsTakeRoomOnce) {
    EntrySample sample(3);
    for (long i = 0; i < 70000; ++i) sample.Offer(Entry("The same words.", "Someone"), 0);
    EXPECT_EQ(sample.Chosen(), MaxIndexRecords);
    PackSummary summary;
    Laid(sample, &summary);
    EXPECT_EQ(summary.entries, MaxIndexRecords);
    EXPECT_EQ(summary.quotations, 1);
}

}  // namespace
