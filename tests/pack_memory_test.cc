// vesk-data pack under a memory limit (ulimit -v in a shell): hostile inputs
// of tens of megabytes pack, or are refused, within 100 MB of address space,
// and running out of memory is a message and status 1, never an abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/data_set.h"
#include "tests/support/emulation.h"
#include "tests/support/memory_limit.h"
#include "tests/support/process.h"

namespace {

// vesk-data under `ulimit -v` of `kilobytes`, standard error into the output.
ProcessResult PackUnderLimit(long kilobytes, const std::string& arguments) {
    return RunProcess(
        "/bin/sh", {.arguments = {"-c", "ulimit -v " + std::to_string(kilobytes) +
                                            "; exec 2>&1 '" VESK_DATA_PATH "' pack " + arguments}});
}

std::string Repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    return text;
}

// Distinct entries, far more than a set holds.
std::string ManyEntries(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 64);
    for (long i = 0; text.size() < bytes; ++i) {
        text += "Quotation number " + std::to_string(i) + " of a large collection\n-- Author " +
                std::to_string(i % 20000) + "\n%\n";
    }
    return text;
}

struct Hostile {
    const char* name;
    std::string collection;
    const char* options;
    int status;
    const char* says;  // a part of the output
};

constexpr long Limit = 100 * 1024;  // kilobytes

constexpr const char* AddressSpace =
    "which reserves the guest's whole address space at start, no program runs within the limit";

TEST(PackMemory, HostileInputsWithin100MB) {
    SKIP_UNDER_EMULATOR(AddressSpace);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit; the "
                    "plain build runs this";
#endif
    constexpr std::size_t Megabytes20 = 20u << 20;
    const Hostile inputs[] = {
        {"50 MB of empty lines", std::string(50u << 20, '\n'), "", 1,
         "nothing written: the collection holds no entries"},
        {"one line of 20 MB", std::string(Megabytes20, 'x'), "", 1,
         "hostile.txt:1: a line of more than 1021 bytes"},
        {"20 MB of short entries", Repeated("q\n%\n", Megabytes20), "", 1,
         ":131071: entry 65536: a set holds at most 65535 entries"},
        {"20 MB of separators", Repeated("%\n", Megabytes20), "", 1, "holds no entries"},
        {"20 MB of distinct entries", ManyEntries(Megabytes20), "--fit", 0, "entries from here on"},
        {"20 MB of distinct entries, sampled", ManyEntries(Megabytes20), "--sample --seed 1", 0,
         "entries at random to fill the set, with seed 1"},
    };
    DriveRoot drive;
    const std::string file = drive.Path() + "/hostile.txt";
    for (const Hostile& input : inputs) {
        WriteHostFile(file, input.collection);
        const ProcessResult packed =
            PackUnderLimit(Limit, std::string(input.options) + " " + file + " " + drive.Path());
        EXPECT_EQ(packed.exit_status, input.status) << input.name << '\n' << packed.output;
        EXPECT_NE(packed.output.find(input.says), std::string::npos)
            << input.name << '\n'
            << packed.output.substr(0, 2000);
    }
    unlink(file.c_str());
}

// From a limit it reads all of a collection under down to one the program
// cannot even be loaded under, every run reads it all (and refuses its last
// entry, so that no run spends its time writing) or says it ran out of
// memory, with status 1.
TEST(PackMemory, RunningOutIsAMessageAndStatus1) {
    SKIP_UNDER_EMULATOR(AddressSpace);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit; the "
                    "plain build runs this";
#endif
    DriveRoot drive;
    const std::string file = drive.Path() + "/many.txt";
    WriteHostFile(file, ManyEntries(256u << 10) + "bad\t\n");
    const int out_of_memory = ShrinkingLimits(
        256, [&](long kilobytes) { return PackUnderLimit(kilobytes, file + " " + drive.Path()); },
        [](const ProcessResult& packed) {
            return packed.output.ends_with("nothing written: 1 refusal\n");
        });
    EXPECT_GT(out_of_memory, 0);
    unlink(file.c_str());
}

}  // namespace
