/*
 * Turns the command line into a PackRequest and carries it out in two stages: one PackLoop reads
 * the input files, then WriteDataSet writes what the loop built. RunPack checks the arguments and
 * the target folder before an input is opened. PackCollection calls Finish once after the reading,
 * and a refusal, an unreadable file or an empty collection ends the run before the writing starts.
 * Troubles and notes go to `report`; `out` gets just the closing summary, after a successful
 * write.
 */
#include "tools/pack_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>

#include "tools/collection/line_reader.h"
#include "tools/command.h"
#include "tools/drive_root.h"
#include "tools/set/interrupts.h"
#include "tools/set/pack_loop.h"
#include "tools/set/set_rules.h"
#include "tools/set/write_data_set.h"

namespace {

// A seed as --seed gives it: a decimal number below 2^64.
bool SeedValue(const std::string& text, std::uint64_t& seed) {
    // The largest value has 20 digits, so longer text is refused even when the extra digits are
    // leading zeros.
    if (text.empty() || text.size() > 20) return false;
    seed = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap without notice. With
        // seed at 1844674407370955161, a next digit of 5 passes, but 6 makes the right side
        // 1844674407370955160 and is refused.
        if (seed > (UINT64_MAX - digit) / 10) return false;
        seed = seed * 10 + digit;
    }
    return true;
}

// How the entries were chosen: the seed, and each file's share.
void ReportSample(const PackLoop& loop, std::ostream& report) {
    // Dereferenced without a test, so a caller must first see that Sample() is not null.
    const EntrySample& sample = *loop.Sample();
    if (sample.Chosen() == sample.Offered()) {
        report << "all " << Count(sample.Offered(), "entry", "entries")
               << " fit the set: none had to be chosen\n";
        return;
    }
    const std::string seed = std::to_string(sample.Seed());
    report << "chose " << sample.Chosen() << " of " << sample.Offered()
           << " entries at random to fill the set, with seed " << seed << " (--seed " << seed
           << " chooses the same again):\n";
    const std::vector<SourceShare> shares = sample.Shares();
    for (std::size_t i = 0; i < shares.size(); ++i) {
        // Shares and names are matched by position, so both lists must keep the same file order.
        report << "  " << loop.Names()[i] << ": " << shares[i].chosen << " of "
               << Count(shares[i].offered, "entry", "entries") << '\n';
    }
}

constexpr Option PackOptions[] = {
    {"--fit", nullptr,
     "packs the entries in order while they fit the set,\n"
     "and says how many it left out from where on"},
    {"--sample", nullptr,
     "(with or without --fit) chooses at random which\n"
     "entries fill the set, so that each FILE has about\n"
     "its share, and says the seed it chose with"},
    {"--seed", "N", "chooses as --sample --seed N chose before"},
};

int RunPack(const CommandLine& line) {
    PackRequest request;
    request.fit = line.Has("--fit");
    request.sample = line.Has("--sample");
    if (const std::string* value = line.Value("--seed")) {
        std::uint64_t seed = 0;
        if (!SeedValue(*value, seed)) {
            return BadUsage(PackCommand.name,
                            "--seed takes a number from 0 to 18446744073709551615");
        }
        // The optional keeps an explicit --seed 0 apart from no seed at all, so the check below
        // catches --seed 0 without --sample too.
        request.seed = seed;
    }
    if (request.seed && !request.sample) {
        return BadUsage(PackCommand.name, "--seed goes with --sample");
    }
    request.files = line.operands;
    if (request.files.empty()) return BadUsage(PackCommand.name, "no FILE and no DIR given");
    if (request.files.size() == 1) {
        return BadUsage(PackCommand.name, "no DIR after " + request.files[0]);
    }
    // The last operand is the DIR; the two checks above ensure that at least one FILE remains
    // after it is removed.
    request.drive = request.files.back();
    request.files.pop_back();
    // A new drive root is made when the set is written; its parent must be a
    // folder already.
    if (const std::string why = DriveRootTrouble(request.drive, true); !why.empty()) {
        return Failed(why);
    }
    if (const std::string why = SetFolderTrouble(request.drive, true); !why.empty()) {
        return Failed(why + " Nothing is written.");
    }
    const int status = PackCollection(request, std::cout, std::cerr);
    // Flushed here so that a failing output shows up while it can still be told. The status stays
    // 0, because it says whether the set was written, and by now it was.
    if (status == 0 && !std::cout.flush()) {
        std::cerr << "vesk-data: the set under " << request.drive
                  << " is replaced, but its summary cannot be written\n";
        return 0;
    }
    return OutputWritten(status);
}

}  // namespace

// RunPack uses this object's name above its definition; the extern declaration in the header
// allows that and gives the const object external linkage.
const Command PackCommand = {
    "pack",
    "FILE... DIR",
    PackOptions,
    "  pack FILE... DIR     writes the collection in the FILEs (\"-\" is standard\n"
    "                       input), in order, as one set under DIR (made when\n"
    "                       missing), replacing any old set whole; nothing is\n"
    "                       written when any entry is refused\n"
    "                       (FILE:LINE:COLUMN: reason)\n",
    RunPack,
};

int PackCollection(const PackRequest& request, std::ostream& out, std::ostream& report,
                   SetDisk& disk) {
    std::optional<std::uint64_t> seed;
    // The loop gets no separate flag for sampling: a seed that holds a value is what asks for it.
    // A random seed is drawn just when none was given.
    if (request.sample) seed = request.seed ? *request.seed : RandomSeed();
    PackLoop loop(request.fit, report, seed);
    for (const std::string& file : request.files) {
        const bool standard_input = file == "-";
        const std::string name = standard_input ? "(standard input)" : file;
        const int fd = standard_input ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // errno is handed on before another call can change it. The loop then goes on, so
            // troubles in later files show up in the same run.
            loop.Unreadable(name, errno);
            continue;
        }
        LineReader lines(fd, MaxEntryLineBytes);
        loop.Read(name, lines);
        // Closed before the Stopped test, so leaving the loop early does not leak the descriptor.
        // Standard input was not opened here and stays open.
        if (!standard_input) close(fd);
        if (loop.Stopped()) break;
    }
    loop.Finish();
    if (loop.Refusals() > 0 || loop.AnyUnreadable()) {
        report << "nothing written:";
        if (loop.Refusals() > 0) report << ' ' << Count(loop.Refusals(), "refusal", "refusals");
        if (loop.Refusals() > 0 && loop.AnyUnreadable()) report << ',';
        if (loop.AnyUnreadable()) report << " a file cannot be read";
        report << '\n';
        return 1;
    }
    const PackSummary& summary = loop.Summary();
    if (!loop.Packable()) {
        report << "nothing written: the collection holds no entries\n";
        return 1;
    }
    const DataSetFiles files = loop.Files();
    const WriteOutcome outcome = WriteDataSet(request.drive, files, disk, &report);
    for (const std::string& error : outcome.errors) report << error << '\n';
    for (const std::string& warning : outcome.warnings) report << "warning: " << warning << '\n';
    // The flush comes first because a signal that ends the process would lose buffered text.
    if (outcome.interrupted != 0) {
        report << "interrupted by " << sigabbrev_np(outcome.interrupted)
               << ": nothing written; any old set is as it was\n";
        report.flush();
        RaiseAgain(outcome.interrupted);
    }
    if (!outcome.written) {
        // The order of these tests picks the message: once the swap has happened, the old set can
        // no longer be said to be as it was.
        if (outcome.swapped) {
            report << "the new set was written, but is not known to be in place\n";
        } else if (!outcome.old_set_left.empty()) {
            report << "nothing written; the old set is left in " << outcome.old_set_left << '\n';
        } else {
            report << "nothing written; any old set is as it was\n";
        }
        return 1;
    }
    // Reported after the write has succeeded, so the shares and the left-out count describe a set
    // that exists.
    if (loop.Sample() != nullptr) ReportSample(loop, report);
    if (loop.LeftOut() > 0) {
        report << loop.LeftOutFrom() << ": left out " << Count(loop.LeftOut(), "entry", "entries")
               << " from here on: " << loop.LeftOutWhy() << '\n';
    }
    out << "packed " << Count(summary.entries, "entry", "entries") << " ("
        << Count(summary.quotations, "quotation", "quotations") << ", "
        << Count(summary.authors, "author", "authors") << ") into " << outcome.set_folder << ": "
        << files.index.size() + files.quotations.size() + files.authors.size()
        << " bytes; the coding stores " << summary.text_characters << " characters in "
        << summary.text_bytes << " bytes\n";
    return 0;
}
