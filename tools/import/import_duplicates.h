// KeptEntries: the entries vesk-data import has kept, by a fingerprint of
// their texts, so that an entry equal to one kept before is found in
// bounded memory.
//
// Each entry kept takes a fingerprint of 64 bits of its quotation and author
// and the place it was read at: 16 bytes, in 64 tables that grow one at a
// time. Up to MaxKeptEntries entries (about three million) are held, in at
// most 64 MiB; entries kept after that are not held, so their duplicates go
// unnoticed (Full() tells). Two different entries share a fingerprint with a
// chance of about one in 10^13 for a collection of a few thousand.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct KeptPlace {
    std::uint32_t file;  // the caller's number for the file
    long line;           // the entry's first line
};

class KeptEntries {
  public:
    // Each of the 64 tables grows to `table_slots` slots at most (a power of
    // two, 1024 or more); the default holds MaxKeptEntries.
    explicit KeptEntries(std::size_t table_slots = 65536) : max_slots_(table_slots) {}

    // The place of the entry kept before with the same texts; else nothing,
    // and this one is held at `place` while there is room.
    std::optional<KeptPlace> FindOrKeep(std::string_view quotation, std::string_view author,
                                        KeptPlace place);
    // Whether an entry could not be held for want of room.
    bool Full() const { return full_; }

    // The most entries it holds: three quarters of its slots.
    long Capacity() const { return static_cast<long>(tables_.size() * (max_slots_ / 4 * 3)); }

    static const long MaxKeptEntries;

  private:
    struct Slot {
        std::uint64_t fingerprint;  // 0 for an empty slot
        std::uint64_t place;        // file << 40 | line
    };
    struct Table {
        std::vector<Slot> slots;
        std::size_t used = 0;
    };

    static void Put(Table& table, const Slot& slot);

    std::size_t max_slots_;
    std::array<Table, 64> tables_;
    bool full_ = false;
};
