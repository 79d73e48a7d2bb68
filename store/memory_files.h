// Data files held in memory, for tests and fuzz targets: any bytes, and any
// failure at any place.
//
// Files are found by their exact DOS name. A file may start with a hole of
// zeros, as a sparse file does, so tests can have files of gigabytes without
// the memory. Each can be made to fail its open,
// its size, or every read that reaches a given byte of its content (a read
// that starts before that byte returns the bytes up to it, as a disk with a
// bad sector does; a read at the end of the file still finds the end), and
// each read can be limited to a few bytes to exercise partial answers. Every
// call is counted so tests can see what was opened and read.
//
// The files stand in one folder. A test can replace the set while a reader
// opens it: `before_open` runs before every open, and where it says the folder
// was replaced (folder_replaced), the next ReleaseFolder tells the reader so.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "store/file_services.h"

struct MemoryFile {
    std::string name;
    std::string bytes;
    std::uint64_t hole = 0;  // zeros in front of the bytes
    std::uint16_t open_error = 0;
    std::uint16_t size_error = 0;
    std::uint64_t read_error_from = std::numeric_limits<std::uint64_t>::max();
    std::uint16_t read_error = 0;
    std::size_t longest_read = std::numeric_limits<std::size_t>::max();

    // What was done to it.
    int opens = 0;
    int closes = 0;
    int reads = 0;
    std::uint64_t highest_byte_read = 0;  // one past the last byte handed out
};

class MemoryFiles final : public FileServices {
  public:
    // Adds (or replaces) the file `name`; the reference stays valid as long
    // as these files.
    MemoryFile& Add(const std::string& name, std::string bytes);
    // The file `name`, or null.
    MemoryFile* Find(const std::string& name);

    // The names in the order they were opened, failed opens included.
    const std::vector<std::string>& OpenOrder() const { return open_order_; }

    std::uint16_t Open(const ShortText& name, FileHandle& handle) override;
    std::uint16_t Size(FileHandle handle, std::uint64_t& size) override;
    std::uint16_t ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                         std::size_t count, std::size_t& got) override;
    void Close(FileHandle handle) override;
    bool ReleaseFolder(bool tell_replaced) override;

    // Runs before each open, with the name to be opened.
    std::function<void(MemoryFiles&, const std::string&)> before_open;
    // Set to say that the folder was replaced since the last ReleaseFolder.
    bool folder_replaced = false;
    int folder_releases = 0;

  private:
    MemoryFile* At(FileHandle handle);

    std::deque<MemoryFile> files_;
    std::vector<std::string> open_order_;
};
