/*
 * Walks the arguments and the folders under them, and calls back for each file to read, each name
 * skipped and each one that fails. One Walk serves all the arguments, so a file met again is known
 * by its device and inode wherever it turns up; this also ends the walk where a link leads back to
 * a folder above it. What has been opened is judged through its descriptor, since the name may
 * lead elsewhere by then.
 */
#include "tools/import/import_sources.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

namespace {

using FileKey = std::pair<dev_t, ino_t>;

// An inode number is unique only within its file system, so the device belongs to the key.
FileKey KeyOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

class Walk {
  public:
    explicit Walk(const SourceEvents& events) : events_(events) {}

    void Argument(const std::string& name) {
        if (name == "-") {
            struct stat info {};
            // If fstat fails, standard input is read all the same, only without the check for a
            // repeat.
            if (fstat(STDIN_FILENO, &info) == 0 && Seen(name, info)) return;
            events_.read(name, STDIN_FILENO);
            return;
        }
        // A name given outright is opened whatever its kind, so a FIFO can be read, and this waits
        // for its writer. Child skips such kinds in folders.
        const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            events_.unreadable(name, errno);
            return;
        }
        Opened(name, fd);
    }

  private:
    // Whether the file `info` describes was met before; records it if not.
    bool Seen(const std::string& name, const struct stat& info) {
        // emplace leaves a key that is already there as it was, so `known` holds the name met
        // first.
        const auto [known, added] = met_.emplace(KeyOf(info), name);
        if (added) return false;
        events_.skipped(name, std::string("the same ") +
                                  (S_ISDIR(info.st_mode) ? "folder" : "file") + " as " +
                                  known->second + ", read already");
        return true;
    }

    // Reads or walks what `fd` (which this closes) holds.
    void Opened(const std::string& name, int fd) {
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            events_.unreadable(name, errno);
            close(fd);
            return;
        }
        Held(name, fd, info);
    }

    // The same, for an `fd` that `info` describes.
    void Held(const std::string& name, int fd, const struct stat& info) {
        if (Seen(name, info)) {
            close(fd);
        } else if (S_ISDIR(info.st_mode)) {
            Folder(name, fd);
        } else {
            events_.read(name, fd);
            close(fd);
        }
    }

    void Folder(const std::string& name, int fd) {
        // From here the stream owns `fd`, and closedir closes it; only after a failure is it
        // closed by hand.
        DIR* const folder = fdopendir(fd);
        if (folder == nullptr) {
            events_.unreadable(name, errno);
            close(fd);
            return;
        }
        std::vector<std::string> names;
        // readdir returns null both at the end and on an error, and errno tells them apart only if
        // cleared first. After an error the names already listed are still walked.
        errno = 0;
        while (const dirent* entry = readdir(folder)) {
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        }
        if (errno != 0) events_.unreadable(name, errno);
        std::sort(names.begin(), names.end());
        const std::string prefix = name.ends_with('/') ? name : name + '/';
        // Children are opened relative to this folder, so it stays open until they are done: one
        // descriptor for each level of depth.
        for (const std::string& child : names) Child(dirfd(folder), prefix + child, child);
        closedir(folder);
    }

    void Child(int folder, const std::string& name, const std::string& leaf) {
        struct stat info {};
        // With flags 0 a link is followed, so one that leads nowhere is reported as unreadable.
        if (fstatat(folder, leaf.c_str(), &info, 0) != 0) {
            events_.unreadable(name, errno);
            return;
        }
        if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) {
            events_.skipped(name, std::string(KindOf(info.st_mode)) + ", not a file of text");
            return;
        }
        // Not blocking, in case it was replaced by a FIFO since.
        const int fd = openat(folder, leaf.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            events_.unreadable(name, errno);
            return;
        }
        struct stat opened {};
        if (fstat(fd, &opened) != 0 || (!S_ISDIR(opened.st_mode) && !S_ISREG(opened.st_mode))) {
            events_.skipped(name, std::string(KindOf(opened.st_mode)) + ", not a file of text");
            close(fd);
            return;
        }
        Held(name, fd, opened);
    }

    const SourceEvents& events_;
    std::map<FileKey, std::string> met_;
};

}  // namespace

void ForEachSource(const std::vector<std::string>& arguments, const SourceEvents& events) {
    Walk walk(events);
    for (const std::string& argument : arguments) walk.Argument(argument);
}
