// vesk-data under shrinking memory limits: every run either does its work or
// runs out of memory as vesk-data promises, with a message and status 1.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support/process.h"

// Calls run(kilobytes) for limits from 32 MB down, `step` kilobytes at a
// time, until the loader cannot even start the program (status 127). A run
// that `done` accepts did all its work; any other must have ended with status
// 1 and said it ran out of memory ("vesk-data: out of memory", or a call's
// ENOMEM). Returns how many runs ran out.
inline int ShrinkingLimits(long step, const std::function<ProcessResult(long kilobytes)>& run,
                           const std::function<bool(const ProcessResult&)>& done) {
    int out_of_memory = 0;
    for (long kilobytes = 32 * 1024; kilobytes > 0; kilobytes -= step) {
        const ProcessResult result = run(kilobytes);
        if (result.exit_status == 127) break;
        EXPECT_EQ(result.signal, 0) << kilobytes << " KB\n" << result.output;
        if (result.signal != 0) break;
        if (done(result)) continue;
        EXPECT_EQ(result.exit_status, 1) << kilobytes << " KB\n" << result.output;
        EXPECT_TRUE(result.output.find("vesk-data: out of memory\n") != std::string::npos ||
                    result.output.find(std::strerror(ENOMEM)) != std::string::npos)
            << kilobytes << " KB\n"
            << result.output;
        ++out_of_memory;
    }
    return out_of_memory;
}
