// SetDisk: the file-system operations that replacing a set of data files
// takes, behind a small interface so that tests can fail or interrupt any one
// of them. Each returns 0 or an errno value.
//
// Every operation but OpenDrive works through a handle the caller holds (of
// a folder, or of a file) and a name within that folder, never through a
// path, and none follows a symbolic link that stands at the name: in a folder
// where other users make names, what a name leads to is never taken on
// trust, and a handle keeps meaning what was opened, wherever its folder is
// moved.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

class SetDisk {
  public:
    virtual ~SetDisk() = default;

    // Opens the folder at `path`, the drive root that the user named (links
    // on its way followed), for listing.
    virtual int OpenDrive(const std::string& path, int& handle) = 0;
    // Opens the folder `name` of `folder` for listing; ELOOP or ENOTDIR for
    // a link.
    virtual int OpenFolder(int folder, const std::string& name, int& handle) = 0;
    // Lets go of a handle; what the close said.
    virtual int Close(int handle) = 0;
    // What a handle holds: its type, owner, group, mode, device and inode.
    virtual int Look(int handle, struct stat& info) = 0;
    // What stands at `name` in `folder`: a link itself, never its target.
    virtual int LookAt(int folder, const std::string& name, struct stat& info) = 0;
    // The names in a folder, without "." and "..".
    virtual int List(int folder, std::vector<std::string>& names) = 0;
    // A new folder `name` in `folder`, for its owner alone (0700 at most).
    virtual int MakeFolder(int folder, const std::string& name) = 0;
    // A new file `name` in `folder`, never one that stands already, for its
    // owner alone (0600 at most), open for writing.
    virtual int CreateFile(int folder, const std::string& name, int& handle) = 0;
    // Writes all of `bytes` to a file open for writing.
    virtual int Write(int handle, std::string_view bytes) = 0;
    // Sets the permission bits of what a handle holds.
    virtual int SetMode(int handle, mode_t mode) = 0;
    // Flushes a file, or a folder's entries, to the disk.
    virtual int Sync(int handle) = 0;
    // Swaps the entries `a` and `b` of `folder` in one step; EINVAL, ENOSYS
    // or ENOTSUP where the file system cannot.
    virtual int Exchange(int folder, const std::string& a, const std::string& b) = 0;
    // Renames the entry `from` of `folder` to `to`; EEXIST where `to` stands.
    virtual int Rename(int folder, const std::string& from, const std::string& to) = 0;
    // Removes the entry `name` of `folder` that is not a folder (a link goes,
    // never what it leads to).
    virtual int RemoveFile(int folder, const std::string& name) = 0;
    // Removes the empty folder `name` of `folder`.
    virtual int RemoveFolder(int folder, const std::string& name) = 0;
    // Tries to take the lock on a drive root's handle that writers of sets
    // under it share, without waiting; it lasts until the handle is closed.
    // 0, EWOULDBLOCK while another process holds it, or another errno where
    // the file system has no such locks.
    virtual int TryLock(int folder) = 0;
};

// Whether an errno of Exchange (or of a rename with flags) says that the
// file system cannot do it, rather than that it failed.
bool FileSystemCannot(int error);

// The host's file system.
SetDisk& HostDisk();
