// The measuring tool's own footing: a run really sits on its terminal, the
// bytes and the memory are the child's, and the paint yardstick counts what
// one paint of a screen takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/command.h"
#include "bench/one_paint.h"
#include "bench/peak_memory.h"
#include "bench/run_command.h"
#include "tests/support/emulation.h"

namespace {

std::vector<Command> Parse(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    std::vector<Command> commands;
    EXPECT_TRUE(ParseCommands(static_cast<int>(argv.size()), argv.data(), 0, true, commands));
    return commands;
}

TEST(ParseCommands, LabelsSettingsAndArgumentsPerGroup) {
    const std::vector<Command> commands =
        Parse({"--", "a", "X=1", "/bin/echo", "hi", "Y=2", "--", "b", "/bin/true"});
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].label, "a");
    EXPECT_EQ(commands[0].environment, std::vector<std::string>{"X=1"});
    // A NAME=VALUE after the program is one of its arguments.
    EXPECT_EQ(commands[0].arguments, (std::vector<std::string>{"/bin/echo", "hi", "Y=2"}));
    EXPECT_EQ(commands[1].arguments, std::vector<std::string>{"/bin/true"});
    EXPECT_STREQ(commands[1].argv[0], "/bin/true");
    EXPECT_EQ(commands[1].argv.back(), nullptr);
}

TEST(RunOnTerminal, TheCommandOwnsAnEightyByTwentyFiveTerminalInTheForeground) {
    // /dev/tty opens only with a controlling terminal; stty changes settings
    // only from its foreground process group (a background one would stop)
    // and prints the size the run sees; the terminal turns LF into CR LF.
    const std::vector<Command> commands =
        Parse({"sh", "/bin/sh", "-c", ": </dev/tty && stty -echoctl && stty size && echo ok"});
    const RunResult result = RunOnTerminal(commands[0], true);
    EXPECT_EQ(result.wait_status, 0);
    EXPECT_EQ(result.output, "25 80\r\nok\r\n");
    EXPECT_EQ(result.bytes, result.output.size());
    EXPECT_GT(result.wall_ns, 0);
}

TEST(RunOnTerminal, SettingsReachTheCommandAndItsStatusComesBack) {
    const std::vector<Command> commands =
        Parse({"sh", "PROBE=seen", "/bin/sh", "-c", "printf %s \"$PROBE\"; exit 3"});
    const RunResult result = RunOnTerminal(commands[0], true);
    EXPECT_EQ(result.output, "seen");
    EXPECT_EQ(DescribeStatus(result.wait_status), "exit 3");
}

TEST(RunOnTerminal, OutputBeyondTheTerminalsBufferIsAllRead) {
    const std::vector<Command> commands =
        Parse({"dd", "/bin/dd", "if=/dev/zero", "bs=1000", "count=300", "status=none"});
    const RunResult result = RunOnTerminal(commands[0], false);
    EXPECT_EQ(result.wait_status, 0);
    EXPECT_EQ(result.bytes, 300000u);
}

TEST(PeakResidentKib, CountsTheProgramsOwnPages) {
    SKIP_UNDER_EMULATOR("which emulates no ptrace, the peak cannot be read as the program ends");
    const std::vector<Command> commands =
        Parse({"true", "/bin/true", "--", "dd", "/bin/dd", "if=/dev/zero", "of=/dev/null", "bs=32M",
               "count=1", "status=none"});
    const long small = PeakResidentKib(commands[0]);
    const long large = PeakResidentKib(commands[1]);
    EXPECT_GT(small, 0);
    EXPECT_LT(small, 8 * 1024);
    EXPECT_GE(large, 32 * 1024);  // dd's 32 MiB buffer, filled
}

TEST(OnePaintBytes, EveryRowOnceWithColourChangesAndTheCursor) {
    // Row 1: "AB" in yellow on blue, then default blanks; the cursor stops
    // after B, with the yellow-on-blue pen.
    const std::size_t row_moves = 6 * 9 + 7 * 16;  // ESC [ r ; 1 H
    const std::size_t colours = 8 + 8;             // ESC [ 93;44 m, then ESC [ 39;49 m
    const std::size_t glyphs = 80 * 25;
    const std::size_t end = 6 + 8;  // ESC [ 1 ; 3 H, ESC [ 93;44 m
    EXPECT_EQ(OnePaintBytes("\x1b[0;93;44mAB"), row_moves + colours + glyphs + end);
}

TEST(OnePaintBytes, GlyphsCountInUtf8AndScreenNotHistory) {
    // A screen drawn twice over costs one paint; a three-byte glyph three.
    const std::string first = "\x1b[0;93;44mAB";
    const std::size_t once = OnePaintBytes(first);
    EXPECT_EQ(OnePaintBytes(first + "\x1b[1;1H" + first.substr(10)), once);
    EXPECT_EQ(OnePaintBytes("\x1b[0;93;44mA\xe2\x96\x91"), once + 2);
}

}  // namespace
