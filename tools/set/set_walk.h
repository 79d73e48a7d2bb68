// SetWalk: a set of data files record by record, as list and check go
// through it.
//
// It opens the three files as the reader opens them (tools/set/
// data_set_reader.h) and hands out the index records that can be drawn, 0 to
// 65,534 at most, in order. The texts they point at are read once per start
// record and kept with what list and check ask of them, so that a text many
// records share is read and expanded once.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/io_status.h"
#include "store/data_file_names.h"
#include "store/file_services.h"
#include "store/index_record.h"
#include "tools/set/data_set_reader.h"

// One stored text at one start record of the quotation or the author file.
struct StoredText {
    IoStatus status;           // of its read
    bool cut = false;          // longer than a record's text may be: what follows holds its start
    int stored_bytes = 0;      // before its zero, or of its start where it is cut
    bool holds_codes = false;  // holds a byte from 0x80 on
    int no_fragment_at = 0;    // the first stored byte without a fragment (from 1); 0: none
    long characters = 0;       // of the whole expansion
    std::string expanded;      // as the window gets it (at most 255 characters)
};

// Of the texts of one file read whole so far.
struct TextTally {
    long texts = 0;
    long stored_bytes = 0;
    long characters = 0;
};

class SetWalk {
  public:
    // Opens the set that `files` hold; they must outlive the walk.
    explicit SetWalk(FileServices& files);

    bool IsOpen(DataFileRole file) const { return set_.IsOpen(file); }
    const SetFileState& State(DataFileRole file) const { return set_.State(file); }
    // Calls unopened(file, status) for each file that did not open: index,
    // quotation, author.
    template <typename Unopened>
    void ForEachUnopened(Unopened&& unopened) const;

    // The whole records of the index file (0 where it did not open), and
    // those of them that can be drawn.
    std::uint64_t Records() const;
    std::uint32_t Drawn() const;
    // Calls visit(record, status, entry) for records 0 to Drawn() - 1 in
    // order; `entry` holds the record where `status` is Ok().
    template <typename Visit>
    void ForEachRecord(Visit&& visit);

    // The text at `start` of the quotation or author file, which must be
    // open: read at the first call, kept for the others.
    const StoredText& Text(DataFileRole file, std::int16_t start);
    const TextTally& Tally(DataFileRole file) const { return tallies_[TextFile(file)]; }

  private:
    static int TextFile(DataFileRole file) { return file == DataFileRole::Quotation ? 0 : 1; }

    DataSetReader set_;
    std::unordered_map<std::int16_t, StoredText> texts_[2];  // by start record
    TextTally tallies_[2];
};

template <typename Unopened>
void SetWalk::ForEachUnopened(Unopened&& unopened) const {
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (!IsOpen(file)) unopened(file, State(file).open);
    }
}

template <typename Visit>
void SetWalk::ForEachRecord(Visit&& visit) {
    const std::uint32_t drawn = Drawn();
    for (std::uint32_t record = 0; record < drawn; ++record) {
        IndexRecord entry{};
        const IoStatus status = set_.ReadIndex(record, entry);
        visit(record, status, entry);
    }
}
