// SetDisk: the file-system operations that replacing a set of data files
// takes, behind a small interface so that tests can fail or interrupt any one
// of them. Each returns 0 or an errno value; paths are whole paths.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

enum class EntryKind { Folder, RegularFile, Other, Missing };

class SetDisk {
  public:
    virtual ~SetDisk() = default;

    // What `path` is, without following a final symbolic link.
    virtual EntryKind Kind(const std::string& path) = 0;
    // The names in a folder, without "." and "..".
    virtual int List(const std::string& folder, std::vector<std::string>& names) = 0;
    // The permission bits of `path` (07777), without following a final link.
    virtual int Mode(const std::string& path, mode_t& mode) = 0;
    // Sets them.
    virtual int SetMode(const std::string& path, mode_t mode) = 0;
    // A new folder, with the usual permissions for the user's umask and
    // always the owner's.
    virtual int MakeFolder(const std::string& path) = 0;
    // Creates a new file (never an existing one), writes all of `bytes`, makes
    // sure its owner may write it, syncs it and closes it.
    virtual int WriteFile(const std::string& path, std::string_view bytes) = 0;
    // Flushes a folder's entries to the disk.
    virtual int SyncFolder(const std::string& path) = 0;
    // Swaps two existing entries in one step; EINVAL, ENOSYS or ENOTSUP where
    // the file system cannot.
    virtual int Exchange(const std::string& a, const std::string& b) = 0;
    // Renames `from` to `to`, which must not exist.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int RemoveFile(const std::string& path) = 0;
    virtual int RemoveFolder(const std::string& path) = 0;
    // Tries to take the lock that writers of sets under `folder` share,
    // without waiting: 0 with a handle to Unlock, EWOULDBLOCK while another
    // holds it, or another errno. Where the file system has no such locks,
    // 0 with the handle -1.
    virtual int TryLock(const std::string& folder, int& handle) = 0;
    virtual void Unlock(int handle) = 0;
};

// The host's file system.
SetDisk& HostDisk();
