// ImportReport: what vesk-data import tells a person on standard error.
//
// As the import goes: NAME:LINE: left out: REASON for each entry left out,
// NAME:LINE: changed: WHAT for each change when verbose, NAME: skipped: WHY
// and NAME: cannot be read: ERROR, and after each file its summary line:
// NAME: N entries read: K kept (C changed), L left out, then how it was read
// when not as UTF-8 alone. At the end the totals: the files, the entries
// read, kept, changed and left out, the files skipped and those that could
// not be read; then how many were left out for each reason and changed for
// each kind of change (the letters spelt, the most frequent first). Names are
// shown as ShownName (tools/import/import_shown.h) makes them.
#pragma once

#include <array>
#include <map>
#include <ostream>
#include <string>

#include "tools/import/import_classic.h"
#include "tools/import/import_reader.h"

class ImportReport {
  public:
    ImportReport(std::ostream& report, bool verbose) : report_(report), verbose_(verbose) {}

    // An entry of file `name` as it was judged.
    void Entry(const std::string& name, const ImportedEntry& entry);
    void FileRead(const std::string& name, const FileReading& reading);
    void Skipped(const std::string& name, const std::string& why);
    // `line`: 0 when nothing of the file was read.
    void Unreadable(const std::string& name, long line, int error);
    // A note of its own: NAME:LINE: TEXT.
    void Note(const std::string& name, long line, const std::string& text);
    // The totals; `language` is said when not empty.
    void Totals(const std::string& language);

    bool AnyUnreadable() const { return unreadable_ > 0; }

  private:
    struct Counts {
        long entries = 0;
        long kept = 0;
        long changed = 0;
    };

    std::ostream& report_;
    bool verbose_;
    Counts file_;
    Counts all_;
    long files_ = 0;
    long skipped_ = 0;
    long unreadable_ = 0;
    std::array<long, ImportFateCount> by_fate_{};
    std::array<long, ImportChangeCount> by_change_{};
    std::map<std::pair<char32_t, std::string>, long> spelt_;  // entries for each spelling
};
