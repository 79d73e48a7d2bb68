// The data files on this host's file system.
//
// The files of one folder are opened from one and the same folder: the first
// open of a name in a folder ("\vesk") finds the folder (store/drive_path.h)
// and holds it with an O_PATH open, which asks for no right to list it (a
// folder that others may search but not read serves them; only a name that
// must be looked up ignoring case needs a listing). Every later open of a
// name in it looks in that folder, whatever becomes of its path meanwhile,
// until ReleaseFolder. Where the folder is not found, it is looked for again
// for about ten milliseconds before the open gives 3: a writer that cannot
// swap two folders in one step leaves a moment between its two renames in
// which there is none.
//
// Then the file is found in the folder and, in this order:
// - anything but a regular file is refused with 5 without being opened, so a
//   FIFO, socket or device can never block or be touched;
// - a file with no write bit at all (chmod a-w) is "marked read-only": 5,
//   whoever runs the program;
// - the file is opened for reading and writing (O_RDWR | O_NOCTTY |
//   O_NONBLOCK | O_CLOEXEC); where that is refused only because this user may
//   not write it (EACCES, EPERM, EROFS), because another process holds a
//   lease on it (EAGAIN, EWOULDBLOCK) or because it is a program running now
//   (ETXTBSY), it is opened read-only instead, so a collection installed by
//   root serves every user.
// Nothing is ever written to the file. Reads retry on EINTR; every other
// failure becomes its code through HostErrorCode. Nothing is allocated.
//
// The size of a file comes from the check that follows its open, without a
// further call to the host (only when more than a few files are open at
// once does Size ask the host).
#pragma once

#include <sys/types.h>

#include "store/drive_path.h"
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
    bool ReleaseFolder(bool tell_replaced) override;

  private:
    // Finds and opens the folder `folder_name` under `root` as the held one.
    std::uint16_t HoldFolder(const char* root, const ShortText& folder_name);

    const char* drive_root_;
    int folder_ = -1;          // the held folder, or -1
    ShortText folder_name_;    // its DOS name
    HostPath folder_path_;     // where it was found
    dev_t folder_device_ = 0;  // and what it was there
    ino_t folder_inode_ = 0;

    // The sizes of the files open now, as their opens found them.
    struct OpenedSize {
        FileHandle handle = NoFile;
        std::uint64_t size = 0;
    };
    OpenedSize sizes_[4] = {};
};
