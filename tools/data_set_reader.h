// DataSetReader: the three data files under a drive root, opened and read as
// vesk300 opens and reads them (the store's file services and reader), for
// vesk-data's list and check.
//
// Open tries all three files, where vesk300 stops at the first that fails, so
// that every file's trouble can be told. Reads return the reader's status;
// nothing here stops at a failure or ends the process.
#pragma once

#include <cstdint>
#include <string>

#include "base/io_status.h"
#include "base/short_text.h"
#include "store/file_services.h"
#include "store/index_record.h"
#include "store/names/data_file_names.h"
#include "store/posix_files.h"

struct SetFileState {
    IoStatus open;              // the outcome of the open
    std::uint64_t bytes = 0;    // the file's size, once open
    std::uint32_t records = 0;  // whole records, once open
};

class DataSetReader {
  public:
    explicit DataSetReader(std::string drive);
    ~DataSetReader();
    DataSetReader(const DataSetReader&) = delete;
    DataSetReader& operator=(const DataSetReader&) = delete;

    void Open();

    const SetFileState& State(DataFileRole file) const { return states_[static_cast<int>(file)]; }
    bool IsOpen(DataFileRole file) const { return State(file).open.Ok(); }

    // Index record `record` (below State(DataFileRole::Index).records). Records
    // read in order are fetched a block at a time.
    IoStatus ReadIndex(std::uint32_t record, IndexRecord& entry);
    // The stored texts at a start record: at most 255 bytes for a quotation,
    // 39 for an author; `cut` tells a longer text.
    IoStatus ReadQuotation(std::int16_t start, ShortText& text, bool& cut);
    IoStatus ReadAuthor(std::int16_t start, ShortText& text, bool& cut);

  private:
    DataFile& File(DataFileRole file) { return files_[static_cast<int>(file)]; }

    std::string drive_;
    PosixFiles services_;
    DataFile files_[3];
    SetFileState states_[3];
    std::uint32_t next_index_ = 0;  // the record a plain read would give
    bool index_positioned_ = false;
};

// "index file", "quotation file" or "author file".
const char* SetFileRole(DataFileRole file);
// The file's DOS name, "\vesk\vesk300i.dat" and so on.
ShortText SetFileDosName(DataFileRole file);
