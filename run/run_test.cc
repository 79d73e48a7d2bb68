/*
 * Compares exact results: seeds and draws, date and file-name texts, message bytes and source file
 * numbers are checked in this process, while a failed check, which ends its process, runs through
 * OutputOfExit, which returns what was written. GeneratorState and LastIoResult are program-wide,
 * so a test sets the value it needs first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "run/check_location.h"
#include "run/names_and_date.h"
#include "run/random.h"
#include "run/run_end.h"
#include "tests/support/exit_output.h"

namespace {

std::string S(const ShortText& t) { return std::string(t.View()); }

TEST(Generator, WorkedValues) {
    EXPECT_EQ(SeedFromTime(13, 45, 7, 25), ((7u * 256 + 25) << 16) | (13u * 256 + 45));
    // 59 * 256 + 99 is 0x3B63 and 23 * 256 + 59 is 0x173B.
    EXPECT_EQ(SeedFromTime(23, 59, 59, 99), 0x3B63173Bu);

    GeneratorState = 0;
    // From state 0 the step leaves 1, whose high half is 0.
    EXPECT_EQ(DrawRandom(10), 0);
    EXPECT_EQ(GeneratorState, 1u);
    EXPECT_EQ(DrawRandom(10), 6);  // high half 2056
    EXPECT_EQ(GeneratorState, 134775814u);

    GeneratorState = 12345;
    // A draw with n = 0 returns 0 but still steps the state.
    EXPECT_EQ(DrawRandom(0), 0);
    EXPECT_EQ(GeneratorState, 12345u * 134775813u + 1u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(DrawRandom(1), 0);

    // The state wraps modulo 2^32 and the result is the high half modulo n.
    GeneratorState = 0xFFFFFFFFu;
    // The product wraps to 0xF7F77BFC, so the draw is its high half, 63479.
    const std::uint32_t next = 0xFFFFFFFFu * 134775813u + 1u;
    EXPECT_EQ(DrawRandom(65535), (next >> 16) % 65535);
}

TEST(NamesAndDate, RunDateAndFileNames) {
    // Only the last two digits of the year are shown, so 1999 and 2099 both end in 99.
    struct Case {
        int year, month, day;
        const char* text;
    } cases[] = {
        {2001, 3, 5, "03/05/01"},  {1999, 12, 31, "12/31/99"}, {2000, 1, 1, "01/01/00"},
        {1980, 10, 9, "10/09/80"}, {2099, 7, 20, "07/20/99"},
    };
    for (const auto& c : cases) EXPECT_EQ(S(FormatRunDate(c.year, c.month, c.day)), c.text);

    PrepareNamesAndDate();
    EXPECT_EQ(S(AuthorFileName), "\\vesk\\vesk300a.dat");
    EXPECT_EQ(S(QuotationFileName), "\\vesk\\vesk300q.dat");
    EXPECT_EQ(S(IndexFileName), "\\vesk\\vesk300i.dat");
}

TEST(RuntimeError, MessageByteForByte) {
    // Both halves of the location are upper-case hexadecimal, padded to four digits.
    EXPECT_EQ(S(RuntimeErrorMessage(2, {6, 0x2A})), "Runtime error 002 at 0006:002A.\r\n");
    EXPECT_EQ(S(RuntimeErrorMessage(152, {0xABC, 0xFFFF})), "Runtime error 152 at 0ABC:FFFF.\r\n");
    EXPECT_EQ(S(RuntimeErrorMessage(101, {0, 7})), "Runtime error 101 at 0000:0007.\r\n");
}

TEST(RuntimeError, SourceFilesHaveFixedNumbers) {
    EXPECT_EQ(SourceFileNumber("/home/x/vesk300/app/run_sequence.cc"), 1);
    EXPECT_EQ(SourceFileNumber("display/load_quotation.cc"), 6);  // moved files keep their number
    EXPECT_EQ(SourceFileNumber("/src/vesk300/run/statement.cc"), 2);
    EXPECT_EQ(SourceFileNumber("run/run_end.cc"), 9);
    EXPECT_EQ(SourceFileNumber("/src/xdisplay/load_quotation.cc"), 0);  // not a path component
    EXPECT_EQ(SourceFileNumber("/src/app/unknown.cc"), 0);
}

TEST(RuntimeError, FailedCheckEndsTheRunWithItsCodeAndLocation) {
    // The console starts before any check of a run.
    const std::string first = OutputOfExit(
        [] {
            ResetConsole();
            // This status carries no location, so the message reports the place of the
            // CheckIoResult call below it.
            LastIoResult = {5, false, {}};
            CheckIoResult();
        },
        5);
    const std::string second = OutputOfExit(
        [] {
            ResetConsole();
            LastIoResult = {5, false, {}};
            CheckIoResult();
        },
        5);
    // The message is 33 bytes long, CR LF included, so it is cut from the end of the output.
    EXPECT_EQ(first.substr(first.size() - 33, 20), "Runtime error 005 at");
    EXPECT_EQ(first.substr(first.size() - 3), ".\r\n");
    // The message is the last thing written, after the final screen.
    EXPECT_EQ(first.size(), 25u + 33u);
    EXPECT_NE(first, second);  // two checks, two locations

    // Fail records its own location, and that one must win over the check's. The expected number
    // is taken from __LINE__ - 4, so the distance between the Fail call and that line must not
    // change.
    const std::string located = OutputOfExit(
        [] {
            LastIoResult = Fail(5);
            CheckIoResult();
        },
        5);
    const std::string line = std::to_string(__LINE__ - 4);
    char expected[10];
    std::snprintf(expected, sizeof expected, "%04X", static_cast<unsigned>(std::stoi(line)));
    EXPECT_NE(located.find(std::string(":") + expected + "."), std::string::npos) << located;
}

}  // namespace
