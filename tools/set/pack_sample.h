// EntrySample: which entries fill a set when there are more than it holds,
// chosen at random, so that each source's share of the set is about its
// share of the entries (vesk-data pack --sample).
//
// Each entry offered gets a random key of 64 bits, a function of the seed and
// of the entry's place in the order of offering, so that the same entries in
// the same order with the same seed are chosen alike. The entries chosen are
// those with the smallest keys, as many as fit: taken in the order of their
// keys, every one up to the first that would not fit. Whether they fit is
// judged by the set's own measures: at most 65,535 entries, and the distinct
// quotations and distinct authors, stored as the builder stores them, within
// 32,768 records of their files (so that every text starts within them).
//
// Only the entries chosen so far are held, with their texts: never more than
// one set holds, whatever the number offered.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/index_record.h"
#include "tools/collection/collection_text.h"
#include "tools/set/build_data_set.h"

// Entries of one source, offered and chosen.
struct SourceShare {
    long offered = 0;
    long chosen = 0;
};

class EntrySample {
  public:
    explicit EntrySample(std::uint64_t seed) : seed_(seed) {}

    // Offers the next entry, one that DataSetBuilder::Check took, read from
    // source number `source` (counted from 0).
    void Offer(const CollectionEntry& entry, std::size_t source);
    // Lays the entries chosen out in `builder` (an empty one), in the order
    // they were offered; every one finds room.
    void LayOut(DataSetBuilder& builder) const;

    std::uint64_t Seed() const { return seed_; }
    long Offered() const { return offered_; }
    long Chosen() const { return static_cast<long>(chosen_.size()); }
    // For each source, by its number.
    std::vector<SourceShare> Shares() const;

  private:
    struct Pick {
        std::size_t source;
        int first_line;
        int author_line;
        std::string quotation;
        std::string author;
    };
    // The distinct texts of one file among the entries chosen.
    struct Texts {
        int record_size;
        long records = 0;
        std::unordered_map<std::string, std::pair<long, long>> uses;  // text: entries, records

        // `quotation`: stored as the quotation file stores its texts.
        void Add(const std::string& text, bool quotation);
        void Remove(const std::string& text);
    };

    bool Fits() const;
    void Drop(std::map<std::pair<std::uint64_t, long>, Pick>::iterator last);

    std::uint64_t seed_;
    long offered_ = 0;
    // Keys of this one or more are left out.
    std::pair<std::uint64_t, long> bound_{UINT64_MAX, LONG_MAX};
    std::map<std::pair<std::uint64_t, long>, Pick> chosen_;  // by key, then order
    Texts quotations_{QuotationRecordSize, 0, {}};
    Texts authors_{AuthorRecordSize, 0, {}};
    std::vector<SourceShare> shares_;
};

// A seed of 64 random bits from the system (the clock's, where it has none).
std::uint64_t RandomSeed();
