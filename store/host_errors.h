// The host's failure reasons as runtime error codes.
//
// HostErrorCode is the one place where an errno becomes a code. The same
// errno can mean different things for a file and for a directory on its way:
// ENOENT is "file not found" (2) for the file itself but "path not found" (3)
// for a directory, so the caller says which one failed.
//   ENOENT                           2 file / 3 directory
//   ENOTDIR, ENAMETOOLONG, ELOOP     3
//   EMFILE, ENFILE                   4
//   EACCES, EPERM                    5
//   ENXIO, ENODEV, ENOMEDIUM         152 (drive not ready)
//   EIO                              162 (general failure)
//   any other errno from 1 to 255    itself; outside that range 162
// EINTR never reaches it: the callers retry.
#pragma once

#include <cstdint>

#include "base/io_status.h"

enum class HostObject { File, Directory };

std::uint16_t HostErrorCode(int error, HostObject object = HostObject::File);
