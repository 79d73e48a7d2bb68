// The data files on this host's file system.
//
// Open finds the file (store/drive_path.h) and then, in this order:
// - anything but a regular file is refused with 5 without being opened, so a
//   FIFO, socket or device can never block or be touched;
// - a file with no write bit at all (chmod a-w) is "marked read-only": 5,
//   whoever runs the program;
// - the file is opened for reading and writing (O_RDWR | O_NOCTTY |
//   O_NONBLOCK | O_CLOEXEC); where that is refused only because this user may
//   not write it (EACCES, EPERM, EROFS), it is opened read-only instead, so a
//   collection installed by root serves every user.
// Nothing is ever written to the file. Reads retry on EINTR; every other
// failure becomes its code through HostErrorCode.
#pragma once

#include "store/file_services.h"

class PosixFiles final : public FileServices {
  public:
    // Files under `drive_root`, or under CurrentDriveRoot() at each open when
    // it is null. The root must stay valid while the files are used.
    constexpr explicit PosixFiles(const char* drive_root = nullptr) : drive_root_(drive_root) {}

    std::uint16_t Open(const ShortText& name, FileHandle& handle) override;
    std::uint16_t Size(FileHandle handle, std::uint64_t& size) override;
    std::uint16_t ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                         std::size_t count, std::size_t& got) override;
    void Close(FileHandle handle) override;

  private:
    const char* drive_root_;
};
