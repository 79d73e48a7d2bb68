/*
 * Reduces an entry's two texts to a 64-bit fingerprint and looks it up in one of 64
 * open-addressing tables, the top six bits choosing the table and the low bits the first slot to
 * probe. The texts themselves are never compared, so equal fingerprints count as equal entries. A
 * lookup always comes first; only a miss may grow the table and insert. The first table that would
 * pass its limit sets full_, which stops insertion into all tables while lookups go on.
 */
#include "tools/import/import_duplicates.h"

namespace {

constexpr std::size_t FirstSlots = 1024;
constexpr std::size_t MaxSlots = 65536;  // of one table, by default
// Leaves 24 bits for the file, so file numbers must stay below 16,777,216.
constexpr int LineBits = 40;
constexpr std::uint64_t LineMask = (std::uint64_t{1} << LineBits) - 1;

// 64-bit FNV-1a of the two texts, apart by a byte that no text holds, then
// mixed (the finalizer of SplitMix64) so that every bit depends on all.
std::uint64_t Fingerprint(std::string_view quotation, std::string_view author) {
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001B3u;
    };
    for (const char c : quotation) add(static_cast<unsigned char>(c));
    add(0xFF);
    for (const char c : author) add(static_cast<unsigned char>(c));
    hash ^= hash >> 30;
    hash *= 0xBF58476D1CE4E5B9u;
    hash ^= hash >> 27;
    hash *= 0x94D049BB133111EBu;
    hash ^= hash >> 31;
    // 0 marks an empty slot, so no entry may have it.
    return hash == 0 ? 1 : hash;
}

}  // namespace

const long KeptEntries::MaxKeptEntries = 64 * static_cast<long>(MaxSlots / 4 * 3);

// Needs a table with a power-of-two size and at least one empty slot, or the probe would never
// end. It does not look for an equal fingerprint.
void KeptEntries::Put(Table& table, const Slot& slot) {
    const std::size_t mask = table.slots.size() - 1;
    std::size_t at = slot.fingerprint & mask;
    while (table.slots[at].fingerprint != 0) at = (at + 1) & mask;
    table.slots[at] = slot;
    ++table.used;
}

std::optional<KeptPlace> KeptEntries::FindOrKeep(std::string_view quotation,
                                                 std::string_view author, KeptPlace place) {
    const std::uint64_t fingerprint = Fingerprint(quotation, author);
    // The top bits choose the table, the low ones the slot.
    Table& table = tables_[fingerprint >> 58];
    if (!table.slots.empty()) {
        const std::size_t mask = table.slots.size() - 1;
        // Nothing is ever removed, so an empty slot proves that the fingerprint is absent.
        for (std::size_t at = fingerprint & mask; table.slots[at].fingerprint != 0;
             at = (at + 1) & mask) {
            if (table.slots[at].fingerprint != fingerprint) continue;
            const std::uint64_t where = table.slots[at].place;
            return KeptPlace{static_cast<std::uint32_t>(where >> LineBits),
                             static_cast<long>(where & LineMask)};
        }
    }
    if (full_) return std::nullopt;
    // With 1024 slots the 768th entry still fits (3072 > 3072 is false); the 769th doubles the
    // table first.
    if (table.slots.empty() || (table.used + 1) * 4 > table.slots.size() * 3) {
        const std::size_t size = table.slots.empty() ? FirstSlots : table.slots.size() * 2;
        if (size > max_slots_) {
            full_ = true;
            return std::nullopt;
        }
        Table grown;
        grown.slots.assign(size, Slot{0, 0});
        // A larger mask gives other starting slots, so each entry is placed anew rather than
        // copied across.
        for (const Slot& slot : table.slots) {
            if (slot.fingerprint != 0) Put(grown, slot);
        }
        table = std::move(grown);
    }
    const auto line = static_cast<std::uint64_t>(place.line) & LineMask;
    Put(table, {fingerprint, static_cast<std::uint64_t>(place.file) << LineBits | line});
    return std::nullopt;
}
