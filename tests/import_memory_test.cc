// vesk-data import under a memory limit (ulimit -v in a shell): a line far
// longer than any buffer, and other hostile inputs of tens of megabytes, are
// imported within 100 MB of address space, and running out of memory is a
// message and status 1, never an abort.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/data_set.h"
#include "tests/support/emulation.h"
#include "tests/support/memory_limit.h"
#include "tests/support/process.h"

namespace {

constexpr long Limit = 100 * 1024;  // kilobytes

constexpr const char* AddressSpace =
    "which reserves the guest's whole address space at start, no program runs within the limit";

// `input` (a shell command) into vesk-data import under `ulimit -v` of
// `kilobytes`, the collection thrown away; the output is the first and the
// last lines of the report, the status import's.
ProcessResult ImportUnderLimit(const DriveRoot& drive, long kilobytes, const std::string& input,
                               const std::string& arguments = "-") {
    const std::string report = drive.Path() + "/report.txt";
    return RunProcess(
        "/bin/sh",
        {.arguments = {"-c", input + " | (ulimit -v " + std::to_string(kilobytes) +
                                 "; exec '" VESK_DATA_PATH "' import " + arguments +
                                 " > /dev/null 2> '" + report + "'); status=$?; head -n 5 '" +
                                 report + "'; tail -n 20 '" + report + "'; exit $status"}});
}

struct Hostile {
    const char* name;
    std::string input;  // a shell command that writes it
    const char* says;   // a part of the report
};

TEST(ImportMemory, ALongLineAndOtherHostileInputsWithin100MB) {
    SKIP_UNDER_EMULATOR(AddressSpace);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit; the "
                    "plain build runs this";
#endif
    const Hostile inputs[] = {
        {"one line of 300 MB", "head -c 314572800 /dev/zero | tr '\\0' x",
         "-:1: left out: line 1 has 314572800 bytes; at most 255 characters fit"},
        {"one line of 300 MB of blanks ending in a CR",
         "(head -c 314572800 /dev/zero | tr '\\0' ' '; printf '\\r')",
         "-:1: left out: line 1 has 314572800 bytes"},
        {"an entry of 3 million lines",
         "yes 'a line of an entry that never ends' | head -n 3000000",
         "-:1: left out: lines 1 to 3000000 hold more than 65536 bytes"},
        {"50 MB of empty lines", "head -c 52428800 /dev/zero | tr '\\0' '\\n'",
         "1 file, 0 entries read"},
        {"20 MB of one entry again and again",
         "yes 'Said again.#%' | tr '#' '\\n' | head -n 3000000",
         "1 file, 1500000 entries read: 1 kept (0 changed), 1499999 left out"},
        {"30 MB of distinct entries",
         "awk 'BEGIN { for (n = 0; n < 500000; n++) printf \"Quotation %d of many\\n-- "
         "Author %d\\n%%\\n\", n, n % 1000 }'",
         "1 file, 500000 entries read: 500000 kept (0 changed), 0 left out"},
    };
    DriveRoot drive;
    for (const Hostile& input : inputs) {
        const ProcessResult imported = ImportUnderLimit(drive, Limit, input.input);
        EXPECT_EQ(imported.exit_status, 0) << input.name << '\n' << imported.output.substr(0, 2000);
        EXPECT_NE(imported.output.find(input.says), std::string::npos)
            << input.name << '\n'
            << imported.output.substr(0, 2000);
    }
}

// From a limit it imports all of a collection under down to one the program
// cannot even be loaded under, every run reads it all or says it ran out of
// memory, with status 1.
TEST(ImportMemory, RunningOutIsAMessageAndStatus1) {
    SKIP_UNDER_EMULATOR(AddressSpace);
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer runtime reserves more address space than the limit; the "
                    "plain build runs this";
#endif
    DriveRoot drive;
    const std::string file = drive.Path() + "/many.txt";
    std::string collection;
    for (int i = 0; i < 20000; ++i) {
        // In Latin-1: "naïve, café".
        collection += "Quotation number " + std::to_string(i) +
                      " na\xefve, caf\xe9\n-- Author \xe9 " + std::to_string(i % 500) + "\n%\n";
    }
    WriteHostFile(file, collection);
    const int out_of_memory = ShrinkingLimits(
        512,
        [&](long kilobytes) {
            return ImportUnderLimit(drive, kilobytes, "true",
                                    "--encoding ISO-8859-1 --language de " + file);
        },
        [](const ProcessResult& imported) {
            return imported.exit_status == 0 &&
                   imported.output.find("20000 entries read: 20000 kept") != std::string::npos;
        });
    EXPECT_GT(out_of_memory, 0);
    unlink(file.c_str());
}

}  // namespace
