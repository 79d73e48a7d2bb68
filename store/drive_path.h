// Where a data file's DOS name lies on this host.
//
// The drive root is VESK_DRIVE when it is set and not empty, the build's
// default root otherwise. A name such as "\vesk\vesk300q.dat" maps to the root
// followed by the name with every backslash turned into '/'.
//
// Files copied from old disks often carry upper-case names, so a component of
// the name (never of the root) that does not exist as written is looked up in
// its directory case-insensitively (ASCII letters only). Exactly one match is
// taken; none, or two or more, is "file not found" (2) for the file and "path
// not found" (3) for a directory on the way. A mapped path that does not fit
// HostPath gives 3 before anything is looked at.
//
// The search reads its directory with a fixed buffer: nothing is allocated.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "base/short_text.h"
#include "store/host_errors.h"

inline constexpr std::size_t HostPathSize = 4096;  // bytes, with the closing NUL

struct HostPath {
    char text[HostPathSize] = {};
    std::size_t length = 0;
};

// VESK_DRIVE, or the build's default root.
const char* CurrentDriveRoot();

// `root` followed by `name` with backslashes as slashes; 0, or 3 when it does
// not fit.
std::uint16_t MapDataFileName(const char* root, const ShortText& name, HostPath& path);
// The same mapping into the `size` bytes at `text`, written with a closing
// NUL only when it fits there (`text` may then be null for a size of 0); its
// length either way.
std::size_t MapDataFileName(const char* root, const ShortText& name, char* text, std::size_t size);

// Maps `name` under `root` and finds each of its components, through the
// case-insensitive search where needed; the last one is of kind `last` (a
// file, or the folder of a set). On 0, `path` names it and `info` is its
// stat(). Otherwise the code of the first component that failed.
std::uint16_t FindDataPath(const char* root, const ShortText& name, HostObject last, HostPath& path,
                           struct stat& info);
// FindDataPath for a file.
std::uint16_t FindDataFile(const char* root, const ShortText& name, HostPath& path,
                           struct stat& info);

// Finds the entry `name` (`length` bytes, NUL-terminated) in the open folder
// `folder`: as written, else the one entry that matches it ignoring case,
// whose spelling then replaces the name's. On 0, `info` is its fstatat();
// otherwise the code for a missing or ambiguous `object`, or the host's
// code. `folder` need not be open for reading (O_PATH will do): only the
// search ignoring case opens it again to list it.
std::uint16_t FindInFolder(int folder, char* name, std::size_t length, HostObject object,
                           struct stat& info);
