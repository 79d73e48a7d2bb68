/*
 * Counts what an import did with each entry and file, and writes the lines that say so as it
 * happens. Entry adds to the counts of the file being read; FileRead prints them as that file's
 * summary, adds them to the counts of the whole run and clears them, so it has to come after the
 * file's last entry and before the next file's first. The counts by reason, by kind of change and
 * by spelling gather over the whole run, and Totals prints them once the last file is done.
 */
#include "tools/import/import_report.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/import/import_shown.h"

namespace {

// What the totals say of each reason, in the order of ImportFate.
constexpr std::array<const char*, ImportFateCount> FateLabels = {
    "",
    "control character",
    "character with no ASCII form",
    "no quotation",
    "quotation over 255 characters",
    "run of non-blanks the window cannot cut",
    "picture",
    "author too long even cut",
    "duplicate",
};

// And of each kind of change, in the order of ImportChange.
constexpr std::array<const char*, ImportChangeCount> ChangeLabels = {
    "letters spelt in ASCII",
    "overstrikes read as the characters that stay",
    "author cut where the name ends",
};

// The most spellings the totals name. Those beyond are only counted: 15 different ones list 12 and
// end in "and 3 more".
constexpr std::size_t ListedSpellings = 12;

// "1 entry", "2 entries".
std::string Counted(long n, const char* one, const char* more) {
    return std::to_string(n) + ' ' + (n == 1 ? one : more);
}

// `changed` is a part of `kept`, and what was left out is the difference: 10, 7 and 2 give "10
// entries read: 7 kept (2 changed), 3 left out".
std::string EntriesRead(long entries, long kept, long changed) {
    return Counted(entries, "entry", "entries") + " read: " + std::to_string(kept) + " kept (" +
           std::to_string(changed) + " changed), " + std::to_string(entries - kept) + " left out";
}

// How a file was read, when not as UTF-8 alone: "; ..." or empty.
std::string ReadingText(const FileReading& reading) {
    std::string text;
    if (reading.by_byte_order_mark) text += "; " + reading.encoding + " by its byte-order mark";
    // 0 says that no line was read this way.
    if (reading.first_windows1252_line > 0) {
        text += "; not UTF-8 (first on line " + std::to_string(reading.first_windows1252_line) +
                "): such lines read as Windows-1252 (--encoding names the file's encoding)";
    }
    if (reading.invalid > 0) {
        text += "; " + Counted(reading.invalid, "sequence", "sequences") + " not valid " +
                reading.encoding + " (first on line " + std::to_string(reading.first_invalid_line) +
                ") read as U+FFFD";
    }
    return text;
}

}  // namespace

void ImportReport::Entry(const std::string& name, const ImportedEntry& entry) {
    ++file_.entries;
    // A lambda, so that the place is put into words only for an entry that gets a line of its own.
    const auto place = [&] {
        return ShownName(name) + ':' + std::to_string(entry.first_line) + ": ";
    };
    if (entry.fate != ImportFate::Kept) {
        ++by_fate_[static_cast<std::size_t>(entry.fate)];
        report_ << place() << "left out: " << entry.reason << '\n';
        return;
    }
    ++file_.kept;
    if (entry.changes.empty()) return;
    ++file_.changed;
    for (const ImportedChange& change : entry.changes) {
        // Counts changes where file_.changed counts entries: an entry with two changes adds 1
        // there and 2 here.
        ++by_change_[static_cast<std::size_t>(change.kind)];
        if (verbose_) report_ << place() << "changed: " << change.text << '\n';
    }
    // Character and form together are the key, so a character spelt in two ways has two counts.
    for (const SpeltCharacter& spelt : entry.spelt) ++spelt_[{spelt.character, spelt.form}];
}

void ImportReport::FileRead(const std::string& name, const FileReading& reading) {
    ++files_;
    report_ << ShownName(name) << ": " << EntriesRead(file_.entries, file_.kept, file_.changed)
            << ReadingText(reading) << '\n';
    all_.entries += file_.entries;
    all_.kept += file_.kept;
    all_.changed += file_.changed;
    // Without this the next file's summary, and all_ with it, would count these entries again.
    file_ = {};
}

void ImportReport::Skipped(const std::string& name, const std::string& why) {
    ++skipped_;
    // The reason can quote another file's name just as the folder or the user gave it, so it is
    // made showable too.
    report_ << ShownName(name) << ": skipped: " << ShownName(why) << '\n';
}

void ImportReport::Unreadable(const std::string& name, long line, int error) {
    // A file that fails part way counts here and in files_ as well, since Importer::File still
    // calls FileRead for it; one that cannot be opened counts here alone.
    ++unreadable_;
    report_ << ShownName(name);
    if (line > 0) report_ << ':' << line;
    report_ << ": cannot be read: " << std::strerror(error);
    if (line > 0) report_ << " (the entries before this line are imported)";
    report_ << '\n';
}

void ImportReport::Note(const std::string& name, long line, const std::string& text) {
    report_ << ShownName(name) << ':' << line << ": " << text << '\n';
}

void ImportReport::Totals(const std::string& language) {
    report_ << Counted(files_, "file", "files") << ", "
            << EntriesRead(all_.entries, all_.kept, all_.changed);
    if (skipped_ > 0) report_ << "; " << Counted(skipped_, "file", "files") << " skipped";
    if (unreadable_ > 0) {
        report_ << "; " << Counted(unreadable_, "file", "files") << " cannot be read";
    }
    report_ << '\n';
    // Index 0 has the empty label and stays at zero, because Entry returns to by_fate_ only for
    // entries not kept.
    for (std::size_t fate = 1; fate < FateLabels.size(); ++fate) {
        if (by_fate_[fate] == 0) continue;
        report_ << "  " << by_fate_[fate] << " left out: " << FateLabels[fate] << '\n';
    }
    for (std::size_t kind = 0; kind < ChangeLabels.size(); ++kind) {
        if (by_change_[kind] == 0) continue;
        report_ << "  " << by_change_[kind] << " changed: " << ChangeLabels[kind];
        if (kind == static_cast<std::size_t>(ImportChange::SpeltInAscii)) {
            std::vector<std::pair<std::pair<char32_t, std::string>, long>> spelt(spelt_.begin(),
                                                                                 spelt_.end());
            // The map gives the spellings by character, then form, and a stable sort keeps that
            // order where counts are equal, so the same input lists them the same way each time.
            std::stable_sort(spelt.begin(), spelt.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            for (std::size_t i = 0; i < std::min(spelt.size(), ListedSpellings); ++i) {
                const auto& [spelling, entries] = spelt[i];
                report_ << (i == 0 ? ": " : ", ") << ShownCharacter(spelling.first) << " as "
                        << spelling.second << " (" << entries << ')';
            }
            if (spelt.size() > ListedSpellings) {
                report_ << " and " << spelt.size() - ListedSpellings << " more";
            }
        }
        report_ << '\n';
    }
    if (!language.empty()) report_ << "  " << language << '\n';
}
