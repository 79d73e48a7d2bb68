// Tests that only root can run: becoming another user, or opening a file that
// its mode denies. They run as root (as CI does) and skip otherwise, with
// the reason in one line of the output.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

inline bool RunningAsRoot() { return geteuid() == 0; }

// Skips the current test, saying `why` it needs root, unless it runs as root.
#define SKIP_UNLESS_ROOT(why) \
    if (!RunningAsRoot()) GTEST_SKIP() << "needs root to " << why
