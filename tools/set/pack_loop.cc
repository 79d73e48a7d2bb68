/*
 * Feeds lines to a parser and hands each finished entry to Take, which either lays it out in the
 * builder at once or, with a sample, offers it for a choice that Finish lays out later. Reports go
 * out on the way and are counted, and Packable judges by those counts. Two states outlast a single
 * text: stopped_ ends all reading, while a left_out_ above 0 turns later entries into a mere
 * count.
 */
#include "tools/set/pack_loop.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <sstream>

#include "store/data_set_limits.h"
#include "tools/set/set_rules.h"

PackLoop::PackLoop(bool fit, std::ostream& report, std::optional<std::uint64_t> sample_seed)
    : fit_(fit || sample_seed.has_value()), report_(report) {
    if (sample_seed) sample_.emplace(*sample_seed);
}

// With a sample the builder stays empty until this has run, so Summary and Files mean something
// only afterwards. The guard keeps a second call from laying the same entries out twice.
void PackLoop::Finish() {
    if (finished_) return;
    finished_ = true;
    if (sample_) sample_->LayOut(builder_);
}

void PackLoop::Read(const std::string& name, LineReader& lines) {
    name_ = name;
    names_.push_back(name);
    CollectionParser parser;
    std::string_view line;
    long more = 0;
    while (!stopped_ && lines.Next(line, more)) {
        if (parser.TakeLine(line, more)) Take(parser.Entry());
    }
    if (lines.Error() != 0) {
        // Names the line after the last one taken: a failure after 12 lines is told at 13, one
        // before the first line without a number.
        Unreadable(parser.Lines() > 0 ? parser.Lines() + 1 : 0, lines.Error());
    } else if (lines.TooLong()) {
        Refuse(LineTooLong(parser.Lines() + 1));
        stopped_ = true;
    } else if (!stopped_ && parser.End()) {
        // No further line comes to complete the last entry, so the parser is asked for it here.
        // After a read error it is dropped, since it may be cut short.
        Take(parser.Entry());
    }
}

void PackLoop::Unreadable(const std::string& name, int error) {
    name_ = name;
    Unreadable(0, error);
}

bool PackLoop::Packable() const {
    const long entries = sample_ ? sample_->Chosen() : builder_.Summary().entries;
    return refusals_ == 0 && !unreadable_ && entries > 0;
}

void PackLoop::Take(const CollectionEntry& entry) {
    ++entries_read_;
    if (left_out_ > 0) {
        ++left_out_;
        return;
    }
    // Refused entries count here too, as entries_read_ grows before the entry is checked.
    if (!fit_ && entries_read_ == MaxIndexRecords + 1) {
        Trouble full = IndexFull(entry.first_line);
        full.text = "entry " + std::to_string(entries_read_) + ": " + full.text +
                    " (--fit packs those that fit); the rest is not read";
        Refuse(full);
        stopped_ = true;
        return;
    }
    troubles_.clear();
    if (sample_) {
        // Read has already added this text's name, so the last index in names_ is its source
        // number.
        if (DataSetBuilder::Check(entry, troubles_)) sample_->Offer(entry, names_.size() - 1);
        Print(troubles_);
        return;
    }
    const EntryOutcome outcome = builder_.Add(entry, troubles_);
    Print(troubles_);
    if (outcome != EntryOutcome::NoRoom) return;
    const Trouble& why = builder_.NoRoomReason();
    if (fit_) {
        // Counts this entry and makes Take skip those that follow, even shorter ones that would
        // fit, so the set holds nothing from beyond this point.
        left_out_ = 1;
        left_out_from_ = name_ + ':' + std::to_string(entry.first_line);
        left_out_why_ = why.text;
    } else {
        Trouble refusal = why;
        refusal.text += " (--fit packs the entries before this one); the rest is not read";
        Refuse(refusal);
        stopped_ = true;
    }
}

void PackLoop::Put(const Trouble& trouble) const {
    report_ << name_;
    if (trouble.line > 0) report_ << ':' << trouble.line;
    if (trouble.column > 0) report_ << ':' << trouble.column;
    report_ << ": " << (trouble.lesser ? "warning: " : "") << trouble.text << '\n';
}

// An entry's refusals and warnings, in the order of their places.
void PackLoop::Print(std::vector<Trouble>& troubles) {
    // Stable, so troubles at one place keep the order they were found in; column 0, the line as a
    // whole, comes first on its line.
    std::stable_sort(troubles.begin(), troubles.end(), [](const Trouble& a, const Trouble& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    for (const Trouble& trouble : troubles) {
        Put(trouble);
        if (!trouble.lesser) ++refusals_;
    }
}

void PackLoop::Refuse(const Trouble& trouble) {
    Put(trouble);
    ++refusals_;
}

void PackLoop::Unreadable(int line, int error) {
    report_ << name_;
    if (line > 0) report_ << ':' << line;
    report_ << ": cannot be read: " << std::strerror(error) << '\n';
    unreadable_ = true;
}

PackedText PackText(std::string_view text, bool fit, const std::string& name) {
    std::ostringstream report;
    PackLoop loop(fit, report);
    LineReader lines(text, MaxEntryLineBytes);
    loop.Read(name, lines);
    PackedText packed;
    packed.packable = loop.Packable();
    packed.refusals = loop.Refusals();
    packed.summary = loop.Summary();
    if (packed.packable) packed.files = loop.Files();
    packed.report = report.str();
    return packed;
}
