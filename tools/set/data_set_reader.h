// DataSetReader: the three data files of a set, opened and read as vesk300
// opens and reads them (through the store's file services and reader), for
// vesk-data's list and check.
//
// Open tries all three files, where vesk300 stops at the first that fails, so
// that every file's trouble can be told; like vesk300 it takes them from one
// and the same set folder and starts over on a set replaced meanwhile. Reads
// return the reader's status; nothing here stops at a failure or ends the
// process.
#pragma once

#include <cstdint>
#include <string>

#include "base/io_status.h"
#include "base/short_text.h"
#include "store/data_file_names.h"
#include "store/file_services.h"
#include "store/index_record.h"

struct SetFileState {
    IoStatus open;              // the outcome of the open
    std::uint64_t bytes = 0;    // the file's size, once open
    std::uint64_t records = 0;  // whole records, once open
};

class DataSetReader {
  public:
    // The set that `files` open; they must outlive the reader.
    explicit DataSetReader(FileServices& files) : services_(files) {}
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

    FileServices& services_;
    DataFile files_[3];
    SetFileState states_[3];
    std::uint32_t next_index_ = 0;  // the record a plain read would give
    bool index_positioned_ = false;
};

// "index file", "quotation file" or "author file".
const char* SetFileRole(DataFileRole file);
// A reader's status or code for people: "code 2, file not found" and the
// like; a code the table lacks is named by its number alone.
std::string DescribeCode(std::uint16_t code);
inline std::string DescribeStatus(const IoStatus& status) { return DescribeCode(status.code); }

// Where the file lies under the drive root `drive`, as people name it: the
// name mapped as vesk300 maps it (store/drive_path.h), under the root less
// its closing slashes: "DIR/vesk/vesk300i.dat".
std::string SetFileHostName(const std::string& drive, DataFileRole file);
