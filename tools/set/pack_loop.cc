#include "tools/set/pack_loop.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <sstream>

#include "store/data_set_limits.h"

void PackLoop::Read(const std::string& name, LineReader& lines) {
    name_ = name;
    CollectionParser parser;
    std::string_view line;
    long more = 0;
    while (!stopped_ && lines.Next(line, more)) {
        if (parser.TakeLine(line, more)) Take(parser.Entry());
    }
    if (lines.Error() != 0) {
        Unreadable(parser.Lines() > 0 ? parser.Lines() + 1 : 0, lines.Error());
    } else if (!stopped_ && parser.End()) {
        Take(parser.Entry());
    }
}

void PackLoop::Unreadable(const std::string& name, int error) {
    name_ = name;
    Unreadable(0, error);
}

bool PackLoop::Packable() const {
    return refusals_ == 0 && !unreadable_ && builder_.Summary().entries > 0;
}

void PackLoop::Take(const CollectionEntry& entry) {
    ++entries_read_;
    if (left_out_ > 0) {
        ++left_out_;
        return;
    }
    if (!fit_ && entries_read_ == MaxIndexRecords + 1) {
        Refuse({entry.first_line, 0,
                "entry " + std::to_string(entries_read_) + ": a set holds at most " +
                    std::to_string(MaxIndexRecords) +
                    " entries (--fit packs those that fit); the rest is not read"});
        stopped_ = true;
        return;
    }
    refused_.clear();
    warned_.clear();
    const EntryOutcome outcome = builder_.Add(entry, refused_, warned_);
    Print(refused_, warned_);
    if (outcome != EntryOutcome::NoRoom) return;
    const PackMessage& why = builder_.NoRoomReason();
    if (fit_) {
        left_out_ = 1;
        left_out_from_ = name_ + ':' + std::to_string(entry.first_line);
        left_out_why_ = why.text;
    } else {
        Refuse({why.line, 0,
                why.text + " (--fit packs the entries before this one); the rest is not read"});
        stopped_ = true;
    }
}

void PackLoop::Put(const PackMessage& message, const char* kind) const {
    report_ << name_;
    if (message.line > 0) report_ << ':' << message.line;
    if (message.column > 0) report_ << ':' << message.column;
    report_ << ": " << kind << message.text << '\n';
}

// An entry's refusals and warnings, in the order of their places.
void PackLoop::Print(const std::vector<PackMessage>& refused,
                     const std::vector<PackMessage>& warned) {
    std::vector<std::pair<const PackMessage*, const char*>> messages;
    messages.reserve(refused.size() + warned.size());
    for (const PackMessage& message : refused) messages.emplace_back(&message, "");
    for (const PackMessage& message : warned) messages.emplace_back(&message, "warning: ");
    std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) {
        return a.first->line != b.first->line ? a.first->line < b.first->line
                                              : a.first->column < b.first->column;
    });
    for (const auto& [message, kind] : messages) Put(*message, kind);
    refusals_ += static_cast<long>(refused.size());
}

void PackLoop::Refuse(const PackMessage& message) {
    Put(message, "");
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
    LineReader lines(text);
    loop.Read(name, lines);
    PackedText packed;
    packed.packable = loop.Packable();
    packed.refusals = loop.Refusals();
    packed.summary = loop.Summary();
    if (packed.packable) packed.files = loop.Files();
    packed.report = report.str();
    return packed;
}
