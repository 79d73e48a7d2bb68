/*
 * Turns Linux calls on folder and file handles into results of 0 or an errno value. Except in List
 * and Write, a call goes straight through Result or Opened, which read errno right after it, so
 * nothing that may change errno can come between the two. The one object behind HostDisk holds no
 * state: the handles belong to the caller, who gives them back through Close.
 */
#include "tools/set/set_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "base/write_all.h"

namespace {

constexpr int FolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

int Result(int result) { return result == 0 ? 0 : errno; }

// On failure the handle becomes -1, and errno is still the one the open set, because the argument
// is evaluated before this body runs.
int Opened(int fd, int& handle) {
    handle = fd;
    return fd >= 0 ? 0 : errno;
}

class Host : public SetDisk {
  public:
    int OpenDrive(const std::string& path, int& handle) override {
        return Opened(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), handle);
    }

    int OpenFolder(int folder, const std::string& name, int& handle) override {
        return Opened(openat(folder, name.c_str(), FolderFlags), handle);
    }

    int Close(int handle) override { return Result(close(handle)); }

    int Look(int handle, struct stat& info) override { return Result(fstat(handle, &info)); }

    int LookAt(int folder, const std::string& name, struct stat& info) override {
        return Result(fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW));
    }

    // Appends to `names` without clearing it; after an error it may hold part of the folder.
    int List(int folder, std::vector<std::string>& names) override {
        // A handle of its own, read from the start.
        const int fd = openat(folder, ".", FolderFlags);
        if (fd < 0) return errno;
        DIR* dir = fdopendir(fd);
        if (dir == nullptr) {
            const int error = errno;
            close(fd);
            return error;
        }
        // readdir returns null both at the end and on an error; only errno, cleared first, tells
        // them apart.
        errno = 0;
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        const int result = errno;
        // This closes fd too, which the stream has owned since fdopendir. errno is saved before
        // it, as this call may change it.
        closedir(dir);
        return result;
    }

    int MakeFolder(int folder, const std::string& name) override {
        return Result(mkdirat(folder, name.c_str(), 0700));
    }

    int CreateFile(int folder, const std::string& name, int& handle) override {
        return Opened(openat(folder, name.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600),
                      handle);
    }

    int Write(int handle, std::string_view bytes) override {
        if (WriteAll(handle, bytes.data(), bytes.size())) return 0;
        // A failure that left errno at 0 becomes EIO, or the caller would take it for success.
        return errno != 0 ? errno : EIO;
    }

    int SetMode(int handle, mode_t mode) override { return Result(fchmod(handle, mode)); }

    int Sync(int handle) override { return Result(fsync(handle)); }

    int Exchange(int folder, const std::string& a, const std::string& b) override {
        return Result(renameat2(folder, a.c_str(), folder, b.c_str(), RENAME_EXCHANGE));
    }

    int Rename(int folder, const std::string& from, const std::string& to) override {
        const int result =
            Result(renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE));
        if (!FileSystemCannot(result)) return result;
        // No RENAME_NOREPLACE here: look first, then rename.
        struct stat info {};
        // LookAt does not follow links, so even a link whose target is gone counts as standing
        // there.
        if (LookAt(folder, to, info) == 0) return EEXIST;
        return Result(renameat(folder, from.c_str(), folder, to.c_str()));
    }

    int RemoveFile(int folder, const std::string& name) override {
        return Result(unlinkat(folder, name.c_str(), 0));
    }

    int RemoveFolder(int folder, const std::string& name) override {
        return Result(unlinkat(folder, name.c_str(), AT_REMOVEDIR));
    }

    int TryLock(int folder) override {
        int result;
        do {
            // A signal leads to another try; a lock held elsewhere gives EWOULDBLOCK at once and
            // ends the loop.
            result = Result(flock(folder, LOCK_EX | LOCK_NB));
        } while (result == EINTR);
        return result;
    }
};

}  // namespace

bool FileSystemCannot(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

SetDisk& HostDisk() {
    static Host host;
    return host;
}
