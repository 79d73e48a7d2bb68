#include "tools/set/pack_sample.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "store/data_set_limits.h"
#include "store/minimal_coding.h"

namespace {

// The entry's key: SplitMix64's output for its place in the order, which
// mixes every bit of the seed and of the place into every bit of the key.
std::uint64_t Key(std::uint64_t seed, long order) {
    std::uint64_t z = seed + (static_cast<std::uint64_t>(order) + 1) * 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// Records a file may fill, so that every text starts within them.
constexpr long RecordsFilled = MaxStartRecord + 1;

}  // namespace

void EntrySample::Texts::Add(const std::string& text, bool quotation) {
    const auto [use, added] = uses.try_emplace(text, 0, 0);
    ++use->second.first;
    if (!added) return;
    const std::size_t stored = (quotation ? StoredQuotation(text) : MinimalCoding(text)).size();
    // The text, its zero, and the rest of its last record.
    use->second.second = static_cast<long>((stored + static_cast<std::size_t>(record_size)) /
                                           static_cast<std::size_t>(record_size));
    records += use->second.second;
}

void EntrySample::Texts::Remove(const std::string& text) {
    const auto use = uses.find(text);
    if (use == uses.end() || --use->second.first > 0) return;
    records -= use->second.second;
    uses.erase(use);
}

bool EntrySample::Fits() const {
    return static_cast<long>(chosen_.size()) <= MaxIndexRecords &&
           quotations_.records <= RecordsFilled && authors_.records <= RecordsFilled;
}

void EntrySample::Drop(std::map<std::pair<std::uint64_t, long>, Pick>::iterator last) {
    quotations_.Remove(last->second.quotation);
    authors_.Remove(last->second.author);
    --shares_[last->second.source].chosen;
    chosen_.erase(last);
}

void EntrySample::Offer(const CollectionEntry& entry, std::size_t source) {
    if (shares_.size() <= source) shares_.resize(source + 1);
    ++shares_[source].offered;
    const long order = offered_++;
    const std::pair<std::uint64_t, long> key{Key(seed_, order), order};
    if (key >= bound_) return;
    quotations_.Add(entry.quotation.text, true);
    authors_.Add(entry.author.text, false);
    chosen_.emplace(key, Pick{source, entry.first_line,
                              entry.author_line != 0 ? entry.author_line : entry.first_line,
                              entry.quotation.text, entry.author.text});
    ++shares_[source].chosen;
    // The entries of the largest keys go until the rest fits; none of a key
    // as large or larger is taken again.
    while (!Fits()) {
        const auto last = std::prev(chosen_.end());
        bound_ = last->first;
        Drop(last);
    }
}

void EntrySample::LayOut(DataSetBuilder& builder) const {
    std::vector<std::pair<long, const Pick*>> in_order;
    in_order.reserve(chosen_.size());
    for (const auto& [key, chosen] : chosen_) in_order.emplace_back(key.second, &chosen);
    std::sort(in_order.begin(), in_order.end());
    for (const auto& [order, chosen] : in_order) {
        builder.Lay(chosen->quotation, chosen->author, chosen->first_line, chosen->author_line);
    }
}

std::vector<SourceShare> EntrySample::Shares() const { return shares_; }

std::uint64_t RandomSeed() {
    std::uint64_t seed = 0;
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) {
        return seed;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000007u ^
           static_cast<std::uint64_t>(now.tv_nsec) ^ static_cast<std::uint64_t>(getpid()) << 32;
}
