#include "store/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>

#include "store/host_errors.h"

namespace {

constexpr int OpenFlags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr char Backslash = '\\';

// How often a missing folder is looked for, a millisecond apart.
constexpr int FolderLooks = 10;

// A signal can interrupt an open without anything being wrong, so EINTR starts it again; any other
// failure is left in errno for the caller.
int OpenRetrying(int folder, const char* name, int flags) {
    int fd;
    do {
        fd = openat(folder, name, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Refusals that a read-only open may not meet: this user may not write the
// file, another process holds a lease on it, or it is a program running now.
bool OnlyWriteRefused(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EAGAIN ||
           error == EWOULDBLOCK || error == ETXTBSY;
}

// The size of a file as the host gave it; false for a negative one, which no
// file system gives.
bool SizeOf(const struct stat& info, std::uint64_t& size) {
    if (info.st_size < 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// nanosleep writes the time still to wait back into `pause`, so after a signal the loop sleeps
// just the rest and not a whole millisecond again.
void WaitAMillisecond() {
    timespec pause{0, 1000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

}  // namespace

std::uint16_t PosixFiles::HoldFolder(const char* root, const ShortText& folder_name) {
    for (int look = 1;; ++look) {
        struct stat info {};
        std::uint16_t code =
            FindDataPath(root, folder_name, HostObject::Directory, folder_path_, info);
        if (code == 0) {
            // Held to find names in, never to list: a folder others may
            // search but not read serves them.
            const int fd =
                OpenRetrying(AT_FDCWD, folder_path_.text, O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (fd >= 0 && fstat(fd, &info) == 0) {
                folder_ = fd;
                folder_name_ = folder_name;
                folder_device_ = info.st_dev;
                folder_inode_ = info.st_ino;
                return 0;
            }
            code = HostErrorCode(errno, HostObject::Directory);
            if (fd >= 0) close(fd);
        }
        if (code != PathNotFound || look == FolderLooks) return code;
        WaitAMillisecond();
    }
}

std::uint16_t PosixFiles::Open(const ShortText& name, FileHandle& handle) {
    const char* root = drive_root_ != nullptr ? drive_root_ : CurrentDriveRoot();
    HostPath mapped;
    if (const std::uint16_t code = MapDataFileName(root, name, mapped); code != 0) return code;

    // The folder is the name up to its last backslash, the file the rest.
    int last = name.Length();
    while (last > 0 && name.At(last) != Backslash) --last;
    const std::string_view whole = name.View();
    // Cut without substr(), whose range check would link the C++ runtime's
    // exceptions, and their start-up allocation, into vesk300.
    const auto cut = static_cast<std::size_t>(last);
    const ShortText folder_name(std::string_view(whole.data(), cut > 0 ? cut - 1 : 0));
    const std::string_view leaf(whole.data() + cut, whole.size() - cut);
    if (folder_ < 0 || !(folder_name == folder_name_)) {
        ReleaseFolder(false);
        if (const std::uint16_t code = HoldFolder(root, folder_name); code != 0) return code;
    }

    char file[ShortText::Limit + 1] = {};
    std::memcpy(file, leaf.data(), leaf.size());
    struct stat info {};
    if (const std::uint16_t code = FindInFolder(folder_, file, leaf.size(), HostObject::File, info);
        code != 0) {
        return code;
    }
    if (!S_ISREG(info.st_mode) || (info.st_mode & AnyWriteBit) == 0) return AccessDenied;

    int fd = OpenRetrying(folder_, file, O_RDWR | OpenFlags);
    if (fd < 0 && OnlyWriteRefused(errno)) fd = OpenRetrying(folder_, file, O_RDONLY | OpenFlags);
    if (fd < 0) return HostErrorCode(errno, HostObject::File);

    // The name may have been replaced between the stat and the open.
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return AccessDenied;
    }
    std::uint64_t size = 0;
    if (!SizeOf(opened, size)) {
        close(fd);
        return HostErrorCode(EOVERFLOW, HostObject::File);
    }
    // A number the host gives again belongs to a file closed meanwhile.
    for (OpenedSize& entry : sizes_) {
        if (entry.handle == fd) entry = {};
    }
    for (OpenedSize& entry : sizes_) {
        if (entry.handle != NoFile) continue;
        entry = {fd, size};
        break;
    }
    handle = fd;
    return 0;
}

// A held folder counts as replaced when it was removed (no links left), when its path no longer
// leads anywhere, or when the path leads to another device and inode. The check must come before
// the close: while the descriptor is open, the host cannot give the same inode number to a new
// folder. Without `tell_replaced` the path is not looked at and the answer is false.
bool PosixFiles::ReleaseFolder(bool tell_replaced) {
    if (folder_ < 0) return false;
    struct stat held {};
    struct stat now {};
    const bool replaced =
        tell_replaced &&
        (fstat(folder_, &held) != 0 || held.st_nlink == 0 || stat(folder_path_.text, &now) != 0 ||
         now.st_dev != folder_device_ || now.st_ino != folder_inode_);
    close(folder_);
    folder_ = -1;
    return replaced;
}

std::uint16_t PosixFiles::Size(FileHandle handle, std::uint64_t& size) {
    for (const OpenedSize& entry : sizes_) {
        if (entry.handle == handle && handle != NoFile) {
            size = entry.size;
            return 0;
        }
    }
    struct stat info {};
    if (fstat(handle, &info) != 0) return HostErrorCode(errno);
    if (!SizeOf(info, size)) return HostErrorCode(EOVERFLOW);
    return 0;
}

std::uint16_t PosixFiles::ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                 std::size_t count, std::size_t& got) {
    got = 0;
    // No file reaches a position that off_t cannot hold: nothing is there.
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    ssize_t result;
    do {
        result = pread(handle, buffer, count, static_cast<off_t>(offset));
    } while (result < 0 && errno == EINTR);
    if (result < 0) return HostErrorCode(errno);
    got = static_cast<std::size_t>(result);
    return 0;
}

void PosixFiles::Close(FileHandle handle) {
    for (OpenedSize& entry : sizes_) {
        if (entry.handle == handle) entry = {};
    }
    close(handle);
}
