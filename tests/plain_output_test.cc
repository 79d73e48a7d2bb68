// The run with standard output that is not a terminal: the final screen as
// plain text, and the failures of that output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"

namespace {

TEST(PlainOutput, ArgumentsAreIgnored) {
    // The same time of day shows the same quotation.
    const std::vector<std::string> clock = FrozenClock();
    const ProcessResult plain = RunProcess(Vesk300Path(), {.environment = clock});
    const ProcessResult with_arguments = RunProcess(
        Vesk300Path(), {.arguments = {"--help", "-x", "", "/etc/passwd"}, .environment = clock});
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_EQ(with_arguments.exit_status, 0);
    EXPECT_EQ(with_arguments.output, plain.output);
}

TEST(PlainOutput, FullDeviceEndsWith101) {
    const ProcessResult result = RunProcess(Vesk300Path(), {.in_child =
                                                                [] {
                                                                    const int full =
                                                                        open("/dev/full", O_WRONLY);
                                                                    dup2(full, STDOUT_FILENO);
                                                                },
                                                            .capture_output = false});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 101);
}

TEST(PlainOutput, PipeWithoutReaderEndsWith101NotSigpipe) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    const int writer = ends[1];
    const ProcessResult result = RunProcess(
        Vesk300Path(),
        {.in_child = [writer] { dup2(writer, STDOUT_FILENO); }, .capture_output = false});
    close(writer);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 101);
}

TEST(PlainOutput, ClosedStandardDescriptorsAreHarmless) {
    const ProcessResult result = RunProcess(Vesk300Path(), {.in_child =
                                                                [] {
                                                                    close(STDIN_FILENO);
                                                                    close(STDOUT_FILENO);
                                                                    close(STDERR_FILENO);
                                                                },
                                                            .capture_output = false});
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exit_status, 0);
}

}  // namespace
