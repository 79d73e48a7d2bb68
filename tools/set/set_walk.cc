/*
 * Opens a set once and keeps each text under its start record, so that the tallies count a shared
 * text a single time.
 */
#include "tools/set/set_walk.h"

#include <algorithm>

#include "base/short_text.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/minimal_coding.h"
#include "tools/set/set_rules.h"

SetWalk::SetWalk(FileServices& files) : set_(files) { set_.Open(); }

std::uint64_t SetWalk::Records() const {
    return IsOpen(DataFileRole::Index) ? State(DataFileRole::Index).records : 0;
}

std::uint32_t SetWalk::Drawn() const {
    // An index of 65,546 records gives 65,535, so the last record handed out is 65,534.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(Records(), MaxIndexRecords));
}

const StoredText& SetWalk::Text(DataFileRole file, std::int16_t start) {
    auto [at, fresh] = texts_[TextFile(file)].try_emplace(start);
    // References into an unordered_map survive later insertions, so a caller may hold one text
    // while asking for others.
    StoredText& text = at->second;
    if (!fresh) return text;
    ShortText stored;
    text.status = file == DataFileRole::Quotation ? set_.ReadQuotation(start, stored, text.cut)
                                                  : set_.ReadAuthor(start, stored, text.cut);
    // A failed read stays in the map too: later calls return the same status without another try,
    // and the tallies leave it out.
    if (!text.status.Ok()) return text;
    text.stored_bytes = stored.Length();
    text.holds_codes = HoldsCodes(stored.View());
    text.no_fragment_at = FirstByteWithoutFragment(stored);
    text.characters = static_cast<long>(FullExpansionLength(stored.View()));
    text.expanded = ExpandText(stored).View();
    TextTally& tally = tallies_[TextFile(file)];
    ++tally.texts;
    tally.stored_bytes += text.stored_bytes;
    tally.characters += text.characters;
    return text;
}
