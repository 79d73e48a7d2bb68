// The mapping of host errors onto runtime error codes, row by row.
#include "store/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct Row {
    int error;
    std::uint16_t file_code;
    std::uint16_t directory_code;
};

TEST(HostErrorCode, EveryRowOfTheTable) {
    const Row rows[] = {
        {ENOENT, 2, 3},
        {ENOTDIR, 3, 3},
        {ENAMETOOLONG, 3, 3},
        {ELOOP, 3, 3},
        {EMFILE, 4, 4},
        {ENFILE, 4, 4},
        {EACCES, 5, 5},
        {EPERM, 5, 5},
        {ENXIO, 152, 152},
        {ENODEV, 152, 152},
        {ENOMEDIUM, 152, 152},
        {EIO, 162, 162},
        // Refusals of the access itself.
        {EROFS, 5, 5},
        {ETXTBSY, 5, 5},
        {EISDIR, 5, 5},
        {EBUSY, 5, 5},
        {EAGAIN, 5, 5},
        {EWOULDBLOCK, 5, 5},
        // Anything else is a general failure: no code the README does not name.
        {EINVAL, 162, 162},
        {ENOSPC, 162, 162},
        {EBADF, 162, 162},
        {EOVERFLOW, 162, 162},
        {ENOMEM, 162, 162},
        {EDOM, 162, 162},
        {255, 162, 162},
        {0, 162, 162},
        {256, 162, 162},
        {-1, 162, 162},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(HostErrorCode(row.error, HostObject::File), row.file_code) << row.error;
        EXPECT_EQ(HostErrorCode(row.error, HostObject::Directory), row.directory_code) << row.error;
    }
    EXPECT_EQ(HostErrorCode(ENOENT), 2) << "a file unless told otherwise";
}

}  // namespace
