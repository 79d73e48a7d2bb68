/*
 * Reads fixed-size records through a small block buffer in the DataFile, which holds all the
 * state. OpenDataFile comes first, as the other operations on the file use the services and record
 * size it sets. SeekRecord only computes the position and the span and empties the block; the host
 * is first asked for bytes when ReadRecord finds its record outside the block and calls
 * FetchBlock. Host codes and short reads come back as a failed IoStatus with the caller's
 * location.
 */
#include "store/file_services.h"

#include <algorithm>

#include "store/host_errors.h"

namespace {

// The whole record must lie in the block. With 3-byte records a block of 256 holds 85 and one byte
// over, so the 86th is fetched anew from byte 255.
bool RecordIsFetched(const DataFile& file) {
    return file.position >= file.block_start &&
           file.position + static_cast<std::uint64_t>(file.record_size) <=
               file.block_start + file.block_length;
}

// Fetches the bytes from the position to the end of the span (at least one
// record, at most a block), asking the host again after a partial answer
// until a record is there, the file ends or the host fails.
IoStatus FetchBlock(DataFile& file, std::source_location where) {
    const auto record_size = static_cast<std::size_t>(file.record_size);
    std::size_t wanted = record_size;
    if (file.span_end > file.position) {
        wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(ReadBlockSize, file.span_end - file.position));
        wanted = std::max(wanted, record_size);
    }
    file.block_start = file.position;
    // If the fetch fails, fewer bytes than a record are counted here, so a repeated read asks the
    // host again.
    file.block_length = 0;
    while (file.block_length < record_size) {
        std::size_t got = 0;
        const std::uint16_t code =
            file.services->ReadAt(file.handle, file.position + file.block_length,
                                  file.block + file.block_length, wanted - file.block_length, got);
        if (code != 0) return Fail(code, where);
        if (got == 0) return Fail(ShortRead, where);
        // Never counts more than was asked for, which keeps block_length within the buffer.
        file.block_length += std::min(got, wanted - file.block_length);
    }
    return Success();
}

}  // namespace

IoStatus OpenDataFile(DataFile& file, FileServices& services, const ShortText& name,
                      int record_size, std::source_location where) {
    // Forgets any earlier handle without closing it, so a file that is still open must be closed
    // first.
    file = DataFile{};
    file.services = &services;
    // Keeps the size within the record buffer and above 0, since RecordCount divides by it.
    file.record_size = std::clamp(record_size, 1, MaximumRecordSize);
    FileHandle handle = NoFile;
    const std::uint16_t code = services.Open(name, handle);
    if (code != 0) return Fail(code, where);
    file.handle = handle;
    return Success();
}

IoStatus RecordCount(DataFile& file, std::uint32_t& count, std::source_location where) {
    std::uint64_t size = 0;
    const std::uint16_t code = file.services->Size(file.handle, size);
    if (code != 0) return Fail(code, where);
    count = static_cast<std::uint32_t>(size / static_cast<std::uint64_t>(file.record_size));
    return Success();
}

IoStatus SeekRecord(DataFile& file, std::int32_t record, int span, std::source_location) {
    file.before_start = record < 0;
    file.position = file.before_start ? 0
                                      : static_cast<std::uint64_t>(record) *
                                            static_cast<std::uint64_t>(file.record_size);
    file.block_length = 0;
    // Record 10 of 4 bytes with a span of 100 starts at byte 40 and ends at 440: the first fetch
    // asks for 256 bytes, the next for the remaining 144.
    file.span_end = file.position + static_cast<std::uint64_t>(std::max(span, 1)) *
                                        static_cast<std::uint64_t>(file.record_size);
    return Success();
}

IoStatus ReadRecord(DataFile& file, std::source_location where) {
    if (file.before_start) return Fail(ShortRead, where);
    if (!RecordIsFetched(file)) {
        const IoStatus fetched = FetchBlock(file, where);
        if (!fetched.Ok()) return fetched;
    }
    const std::size_t from = static_cast<std::size_t>(file.position - file.block_start);
    for (int i = 0; i < file.record_size; ++i)
        file.record[i] = file.block[from + static_cast<std::size_t>(i)];
    // Moves on only after success; a failed read leaves the position where it was.
    file.position += static_cast<std::uint64_t>(file.record_size);
    return Success();
}

void CloseDataFile(DataFile& file) {
    if (file.handle == NoFile) return;
    file.services->Close(file.handle);
    file.handle = NoFile;
}

bool StartSetOver(FileServices& files, bool failed, int start) {
    // The folder is let go in either case. Start 15 may still lead to another, start 16 may not.
    return files.ReleaseFolder(failed && start < MaximumSetStarts);
}
