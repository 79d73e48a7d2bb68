#include "tools/set/set_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/write_all.h"

namespace {

int Renameat2(const std::string& from, const std::string& to, unsigned flags) {
    const long result = syscall(SYS_renameat2, AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags);
    return result == 0 ? 0 : errno;
}

int SyncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = fsync(fd) == 0 ? 0 : errno;
    close(fd);
    return result;
}

class Host : public SetDisk {
  public:
    EntryKind Kind(const std::string& path) override {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) return EntryKind::Missing;
        if (S_ISDIR(info.st_mode)) return EntryKind::Folder;
        if (S_ISREG(info.st_mode)) return EntryKind::RegularFile;
        return EntryKind::Other;
    }

    int List(const std::string& folder, std::vector<std::string>& names) override {
        DIR* dir = opendir(folder.c_str());
        if (dir == nullptr) return errno;
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        const int result = errno;
        closedir(dir);
        return result;
    }

    int Mode(const std::string& path, mode_t& mode) override {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0) return errno;
        mode = info.st_mode & 07777;
        return 0;
    }

    int SetMode(const std::string& path, mode_t mode) override {
        return chmod(path.c_str(), mode) == 0 ? 0 : errno;
    }

    int MakeFolder(const std::string& path) override {
        if (mkdir(path.c_str(), 0777) != 0) return errno;
        // The owner must be able to fill it, whatever the umask.
        struct stat info {};
        if (stat(path.c_str(), &info) != 0 ||
            chmod(path.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) {
            return errno;
        }
        return 0;
    }

    int WriteFile(const std::string& path, std::string_view bytes) override {
        const int fd =
            open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) return errno;
        int result = 0;
        struct stat info {};
        // A file with no write bit at all counts as marked read-only, and
        // vesk300 refuses it: keep the owner's write bit whatever the umask.
        if (fstat(fd, &info) != 0 || fchmod(fd, (info.st_mode & 07777) | S_IWUSR) != 0 ||
            !WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0) {
            result = errno != 0 ? errno : EIO;
        }
        if (close(fd) != 0 && result == 0) result = errno;
        return result;
    }

    int SyncFolder(const std::string& path) override {
        return SyncPath(path, O_RDONLY | O_DIRECTORY);
    }

    int Exchange(const std::string& a, const std::string& b) override {
        return Renameat2(a, b, RENAME_EXCHANGE);
    }

    int Rename(const std::string& from, const std::string& to) override {
        const int result = Renameat2(from, to, RENAME_NOREPLACE);
        if (result != EINVAL && result != ENOSYS && result != ENOTSUP) return result;
        // No RENAME_NOREPLACE here: look first, then rename.
        struct stat info {};
        if (lstat(to.c_str(), &info) == 0) return EEXIST;
        return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int RemoveFile(const std::string& path) override {
        return unlink(path.c_str()) == 0 ? 0 : errno;
    }

    int RemoveFolder(const std::string& path) override {
        return rmdir(path.c_str()) == 0 ? 0 : errno;
    }

    int TryLock(const std::string& folder, int& handle) override {
        handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) return errno;
        int result;
        do {
            result = flock(handle, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        } while (result == EINTR);
        if (result == 0) return 0;
        close(handle);
        handle = -1;
        return result == EWOULDBLOCK ? result : 0;
    }

    void Unlock(int handle) override {
        if (handle >= 0) close(handle);
    }
};

}  // namespace

SetDisk& HostDisk() {
    static Host host;
    return host;
}
