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
        // Anything else passes through unchanged.
        {EINVAL, EINVAL, EINVAL},
        {EROFS, EROFS, EROFS},
        {ENOSPC, ENOSPC, ENOSPC},
        {EBADF, EBADF, EBADF},
        {ETXTBSY, ETXTBSY, ETXTBSY},
        {EOVERFLOW, EOVERFLOW, EOVERFLOW},
        {EDOM, EDOM, EDOM},
        {255, 255, 255},
        // Outside the codes a message can show: general failure.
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
