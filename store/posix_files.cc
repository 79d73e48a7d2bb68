#include "store/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/drive_path.h"
#include "store/host_errors.h"

namespace {

constexpr int OpenFlags = O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

int OpenRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool OnlyWriteRefused(int error) { return error == EACCES || error == EPERM || error == EROFS; }

}  // namespace

std::uint16_t PosixFiles::Open(const ShortText& name, FileHandle& handle) {
    HostPath path;
    struct stat info {};
    const char* root = drive_root_ != nullptr ? drive_root_ : CurrentDriveRoot();
    if (const std::uint16_t code = FindDataFile(root, name, path, info); code != 0) return code;
    if (!S_ISREG(info.st_mode) || (info.st_mode & AnyWriteBit) == 0) return AccessDenied;

    int fd = OpenRetrying(path.text, O_RDWR | OpenFlags);
    if (fd < 0 && OnlyWriteRefused(errno)) fd = OpenRetrying(path.text, O_RDONLY | OpenFlags);
    if (fd < 0) return HostErrorCode(errno, HostObject::File);

    // The name may have been replaced between the stat and the open.
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        close(fd);
        return AccessDenied;
    }
    handle = fd;
    return 0;
}

std::uint16_t PosixFiles::Size(FileHandle handle, std::uint64_t& size) {
    struct stat info {};
    if (fstat(handle, &info) != 0) return HostErrorCode(errno);
    size = static_cast<std::uint64_t>(info.st_size);
    return 0;
}

std::uint16_t PosixFiles::ReadAt(FileHandle handle, std::uint64_t offset, std::uint8_t* buffer,
                                 std::size_t count, std::size_t& got) {
    got = 0;
    ssize_t result;
    do {
        result = pread(handle, buffer, count, static_cast<off_t>(offset));
    } while (result < 0 && errno == EINTR);
    if (result < 0) return HostErrorCode(errno);
    got = static_cast<std::size_t>(result);
    return 0;
}

void PosixFiles::Close(FileHandle handle) { close(handle); }
