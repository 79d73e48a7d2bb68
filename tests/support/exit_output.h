// What a run of the program's own code wrote before it ended the process.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Runs `run` in a death-test child whose standard output is a file, expects
// the child to exit with `status`, and returns what it wrote there.
inline std::string OutputOfExit(void (*run)(), int status) {
    char path[] = "/tmp/vesk-exit-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_EXIT(
        {
            dup2(fd, STDOUT_FILENO);
            run();
        },
        testing::ExitedWithCode(status), "");
    std::string written(8192, '\0');
    written.resize(static_cast<std::size_t>(pread(fd, written.data(), written.size(), 0)));
    close(fd);
    unlink(path);
    return written;
}
