// DataSetBuilder: parsed entries laid out as the three data files, one entry
// at a time.
//
// Every entry becomes one index record, in order. Each distinct quotation and
// each distinct author is coded once (MinimalCoding; a quotation whose coded
// form the window would cut is stored as it stands) and stored once, zero-terminated and padded
// with zeros to whole records, in order of first use. Index records point at the shared texts.
//
// An entry is refused, with every fault it has and where it lies, when it
// breaks a rule of the set (tools/set/set_rules.h) or when
// - a character is outside printable ASCII (blank to tilde), unless it is a
//   control character written as an escape (\x01 to \x1F, \x7F), which is
//   stored with a warning, as list writes it;
// - the quotation is longer than 255 characters (rule 4);
// - the author needs more than 39 stored bytes (rule 4);
// - the window's line cut cannot break the quotation (rule 6).
// Warnings, the entry being kept as written: an author wider than the
// window's 40 columns, a last line that looks like a misplaced author, a line
// that looks like a separator with blanks after its "%".
// An entry without faults finds no room when it would be index record 65,536
// or when a new text of it would begin past record 32,767 of its file; the set
// is then as before it.
//
// The builder holds the files (at most about 450 KB) and a lookup key for each
// distinct text it stored, so that its memory is bounded whatever the input.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "store/index_record.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_files.h"
#include "tools/set/set_rules.h"

struct PackSummary {
    long entries = 0;
    long quotations = 0;       // distinct quotation texts
    long authors = 0;          // distinct author texts
    long text_characters = 0;  // of the distinct texts, expanded
    long text_bytes = 0;       // of the distinct texts, stored (zeros not counted)
};

enum class EntryOutcome { Packed, Refused, NoRoom };

class DataSetBuilder {
  public:
    // Checks the next entry and lays it out. Its troubles are appended to
    // `troubles`: refusals (when Refused) and lesser ones, the warnings.
    // NoRoom: NoRoomReason() says why.
    EntryOutcome Add(const CollectionEntry& entry, std::vector<Trouble>& troubles);
    // Checks an entry as Add does, laying nothing out: its troubles are
    // appended to `troubles`; false when it is refused.
    static bool Check(const CollectionEntry& entry, std::vector<Trouble>& troubles);
    // Lays out the texts of an entry that Check took, as Add does: Packed or
    // NoRoom. `first_line` and `author_line` place a NoRoomReason.
    EntryOutcome Lay(const std::string& quotation, const std::string& author, int first_line,
                     int author_line);
    // Why the last entry found no room, at the line of the text that did not
    // fit.
    const Trouble& NoRoomReason() const { return no_room_; }

    const PackSummary& Summary() const { return summary_; }
    // The files as laid out so far.
    DataSetFiles Files() const;

  private:
    // One file of distinct texts laid over records, found by their text.
    struct TextFile {
        int record_size;
        std::string bytes;
        std::unordered_map<std::string, long> starts;

        long Known(const std::string& text) const;
        bool Room() const;
        long Add(const std::string& text, const std::string& stored);
    };

    // Whether a text whose start is `known` (-1 for a new text) finds room.
    bool Fits(const TextFile& file, long known, const char* what, int line);
    long Store(TextFile& file, const std::string& text, const std::string& stored);
    // Lays out texts already checked; `author_start` is the author's start
    // when it is stored already (else -1, and `coded_author` its stored form).
    EntryOutcome LayOut(const std::string& quotation, const std::string& author, long author_start,
                        const std::string& coded_author, int first_line, int author_line);

    TextFile quotations_{QuotationRecordSize, {}, {}};
    TextFile authors_{AuthorRecordSize, {}, {}};
    std::string index_;
    PackSummary summary_;
    Trouble no_room_;
};
