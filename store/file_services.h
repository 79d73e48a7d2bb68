// The data files as fixed-size records over the host's file services.
//
// FileServices is the small interface to the host: open a data file by its
// DOS name, its size, read bytes at an offset, close, and let go of the
// folder the opens took their files from. PosixFiles
// (store/posix_files.h) is the real one; MemoryFiles (store/memory_files.h)
// lets tests and fuzz targets stand in any bytes and any failure.
//
// A DataFile adds what the reader needs: a record size, a position, and the
// record buffer that ReadRecord fills. Every operation returns a status whose
// failure carries `where`, its caller's location, so the check that reports it
// names the operation that failed. Nothing here ends the process, allocates,
// or writes to a file.
//
// Reads: the host is asked for bytes only when a record that is not already
// fetched is read, and then for the rest of the span that SeekRecord announced
// (at most ReadBlockSize bytes), in as few calls as it answers with. A record
// therefore fails exactly when it would fail read on its own: 100 when fewer
// than record-size bytes remain at its position, the host's code when the
// host fails there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

#include "base/io_status.h"
#include "base/short_text.h"

using FileHandle = int;
inline constexpr FileHandle NoFile = -1;

class FileServices {
  public:
    // Opens the data file `name` (a DOS path such as "\vesk\vesk300q.dat")
    // for reading. Returns 0 and sets `handle`, or returns an error code.
    virtual std::uint16_t Open(const ShortText& name, FileHandle& handle) = 0;
    // The size of an open file in bytes; 0 or an error code.
    virtual std::uint16_t Size(FileHandle handle, std::uint64_t& size) = 0;
    // Reads up to `count` (> 0) bytes at byte `offset` into `buffer`; `got` is
    // how many came, 0 only at the end of the file. 0 or an error code.
    virtual std::uint16_t ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                 std::size_t count, std::size_t& got) = 0;
    virtual void Close(FileHandle handle) = 0;
    // The files of one set are taken from one and the same folder, held from
    // the first open in it on. This lets go of it (the files stay open) and,
    // with `tell_replaced`, tells whether it is still the one at its path:
    // true when it was replaced or removed since (a writer swapped in a new
    // set), so that a reader whose open failed may start over on the new one.
    // Without `tell_replaced` it asks the host nothing and gives false.
    virtual bool ReleaseFolder(bool tell_replaced) = 0;

  protected:
    ~FileServices() = default;
};

// How often a reader starts over on a set replaced while it opens its files.
inline constexpr int MaximumSetStarts = 16;

// Ends start number `start` (from 1) of the opens of a set: lets go of its
// folder, and tells whether the reader starts over, which it does only when
// an open `failed` because the set was replaced meanwhile, fewer than
// MaximumSetStarts times.
bool StartSetOver(FileServices& files, bool failed, int start);

inline constexpr int MaximumRecordSize = 4;
inline constexpr std::size_t ReadBlockSize = 256;

struct DataFile {
    FileServices* services = nullptr;
    FileHandle handle = NoFile;
    int record_size = 0;
    std::uint64_t position = 0;                   // byte position of the next record
    bool before_start = false;                    // positioned at a negative record
    std::uint8_t record[MaximumRecordSize] = {};  // the record last read

    // Bytes fetched from the host: the file's bytes from block_start on.
    std::uint64_t block_start = 0;
    std::size_t block_length = 0;
    std::uint64_t span_end = 0;  // where the announced span ends
    std::uint8_t block[ReadBlockSize] = {};
};

// Opens `name` through `services` with `record_size` (1 to 4) bytes a record.
IoStatus OpenDataFile(DataFile& file, FileServices& services, const ShortText& name,
                      int record_size,
                      std::source_location where = std::source_location::current());

// The number of whole records: the size divided by the record size, dropping
// any remainder, as a 32-bit number. The position does not change.
IoStatus RecordCount(DataFile& file, std::uint32_t& count,
                     std::source_location where = std::source_location::current());

// Positions at record `record`: byte record * record size. Never fails; a
// position at or past the end shows at the next read, and so does a negative
// record, which lies before the file's start whatever the file's size: the
// next read fails with 100. `span` is how many records from here the reader
// may go on to need; they are fetched together.
IoStatus SeekRecord(DataFile& file, std::int32_t record, int span = 1,
                    std::source_location where = std::source_location::current());

// Reads the record at the position into file.record and advances past it;
// fewer bytes than one record: 100.
IoStatus ReadRecord(DataFile& file, std::source_location where = std::source_location::current());

// Closes the file, if open; never fails.
void CloseDataFile(DataFile& file);
