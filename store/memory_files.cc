/*
 * Plays the part of a folder of data files, with failures and short reads set per file. A handle
 * is the file's position in files_. Files are never removed and a deque keeps its elements in
 * place when it grows at the end, so handles and references stay good. Close just counts; a closed
 * handle can still be read.
 */
#include "store/memory_files.h"

#include <algorithm>
#include <cstring>

#include "store/host_errors.h"

MemoryFile& MemoryFiles::Add(const std::string& name, std::string bytes) {
    // Replacing overwrites the same slot, so earlier references and handles now see the new file.
    // Its errors, hole and counters start afresh.
    if (MemoryFile* file = Find(name)) {
        *file = MemoryFile{};
        file->name = name;
        file->bytes = std::move(bytes);
        return *file;
    }
    files_.push_back(MemoryFile{});
    files_.back().name = name;
    files_.back().bytes = std::move(bytes);
    return files_.back();
}

MemoryFile* MemoryFiles::Find(const std::string& name) {
    for (MemoryFile& file : files_) {
        if (file.name == name) return &file;
    }
    return nullptr;
}

MemoryFile* MemoryFiles::At(FileHandle handle) {
    if (handle < 0 || static_cast<std::size_t>(handle) >= files_.size()) return nullptr;
    return &files_[static_cast<std::size_t>(handle)];
}

std::uint16_t MemoryFiles::Open(const ShortText& name, FileHandle& handle) {
    const std::string wanted(name.View());
    // Runs before the lookup, so files the hook adds or makes fail take effect in this same open.
    if (before_open) before_open(*this, wanted);
    open_order_.push_back(wanted);
    MemoryFile* file = Find(wanted);
    if (file == nullptr) return FileNotFound;
    if (file->open_error != 0) return file->open_error;
    ++file->opens;
    handle = 0;
    while (&files_[static_cast<std::size_t>(handle)] != file) ++handle;
    return 0;
}

std::uint16_t MemoryFiles::Size(FileHandle handle, std::uint64_t& size) {
    MemoryFile* file = At(handle);
    if (file == nullptr) return GeneralFailure;
    if (file->size_error != 0) return file->size_error;
    size = file->hole + file->bytes.size();
    return 0;
}

std::uint16_t MemoryFiles::ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                  std::size_t count, std::size_t& got) {
    got = 0;
    MemoryFile* file = At(handle);
    if (file == nullptr) return GeneralFailure;
    ++file->reads;
    const std::uint64_t size = file->hole + file->bytes.size();
    // The end is tested before the error, so a read at the end gives 0 bytes even where an error
    // is set. With 10 bytes and read_error_from 6, reading 8 at offset 2 gives 4 bytes, and the
    // next read, at 6, fails.
    if (offset >= size) return 0;
    if (offset >= file->read_error_from) return file->read_error;
    std::uint64_t end = std::min<std::uint64_t>(offset + std::min(count, file->longest_read),
                                                file->read_error_from);
    end = std::min(end, size);
    if (end <= offset) return 0;
    got = static_cast<std::size_t>(end - offset);
    for (std::uint64_t at = offset; at < end; ++at) {
        buffer[at - offset] =
            at < file->hole ? 0 : static_cast<std::uint8_t>(file->bytes[at - file->hole]);
    }
    file->highest_byte_read = std::max(file->highest_byte_read, end);
    return 0;
}

void MemoryFiles::Close(FileHandle handle) {
    if (MemoryFile* file = At(handle)) ++file->closes;
}

bool MemoryFiles::ReleaseFolder(bool tell_replaced) {
    ++folder_releases;
    const bool replaced = folder_replaced;
    // Cleared even when the caller did not ask, so one replacement is reported at most once.
    folder_replaced = false;
    return tell_replaced && replaced;
}
