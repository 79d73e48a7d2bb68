// What a write of a set holds open on a drive root that other users may
// share, and the checks it makes through it (tools/set/set_disk.h): a handle
// closed at its end, whether a name still holds the entry that was looked
// at (the same device and inode), and the removal of a held folder that
// checks so before each step. Also the few texts their messages share.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "tools/set/set_disk.h"

// What RemoveHeldFolder gives when the name no longer holds the folder.
inline constexpr int NotThere = -1;

// A handle of `disk`, closed at the end.
class Handle {
  public:
    explicit Handle(SetDisk& disk) : disk_(disk) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    int& Fd() { return fd_; }
    int Get() const { return fd_; }
    bool Open() const { return fd_ >= 0; }
    // What the close said; 0 when nothing was open.
    int Close() {
        const int result = fd_ >= 0 ? disk_.Close(fd_) : 0;
        fd_ = -1;
        return result;
    }

  private:
    SetDisk& disk_;
    int fd_ = -1;
};

bool SameEntry(const struct stat& a, const struct stat& b);

// Whether `name` in `folder` holds the entry `held` was looked at as.
bool StillAt(SetDisk& disk, int folder, const std::string& name, const struct stat& held);

// Removes the files `files` of the held folder `held` (looked at as
// `info`), then the folder from `name` in `folder`, each only while `name`
// holds it. 0, the first errno met, or NotThere.
int RemoveHeldFolder(SetDisk& disk, int folder, const std::string& name, int held,
                     const struct stat& info, const std::vector<std::string>& files);

// Whether `name` in `folder` is a data file: a regular file (never a link)
// named as one of the three data files, in any case; `info` holds what
// stands there.
bool IsDataFile(SetDisk& disk, int folder, const std::string& name, struct stat& info);

// What an entry is, for a message: "a symbolic link", "a folder", ...
const char* KindOf(const struct stat& info);
// `folder`/`name`, for a message.
std::string PathIn(const std::string& folder, std::string_view name);
// "what: the errno's text".
std::string Reason(const std::string& what, int error);
