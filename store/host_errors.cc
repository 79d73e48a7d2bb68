/*
 * Translates an errno through a table with one column for files and one for directories, and falls
 * back on a range rule for values the table lacks.
 */
#include "store/host_errors.h"

#include <cerrno>

namespace {

struct HostErrorRow {
    int error;
    std::uint16_t file_code;
    std::uint16_t directory_code;
};

constexpr HostErrorRow HostErrorTable[] = {
    {ENOENT, FileNotFound, PathNotFound},         {ENOTDIR, PathNotFound, PathNotFound},
    {ENAMETOOLONG, PathNotFound, PathNotFound},   {ELOOP, PathNotFound, PathNotFound},
    {EMFILE, TooManyOpenFiles, TooManyOpenFiles}, {ENFILE, TooManyOpenFiles, TooManyOpenFiles},
    {EACCES, AccessDenied, AccessDenied},         {EPERM, AccessDenied, AccessDenied},
    {ENXIO, DeviceNotReady, DeviceNotReady},      {ENODEV, DeviceNotReady, DeviceNotReady},
    {ENOMEDIUM, DeviceNotReady, DeviceNotReady},  {EIO, GeneralFailure, GeneralFailure},
};

}  // namespace

std::uint16_t HostErrorCode(int error, HostObject object) {
    for (const HostErrorRow& row : HostErrorTable) {
        if (row.error == error) {
            return object == HostObject::File ? row.file_code : row.directory_code;
        }
    }
    // This must come after the table search. EIO is 5 on Linux and so lies within 1 to 255;
    // testing the range first would return 5 for it instead of 162.
    if (error >= 1 && error <= 255) return static_cast<std::uint16_t>(error);
    return GeneralFailure;
}
