/*
 * Prepares the environment for runs of the program on a pseudo-terminal that are interrupted or
 * have their writes steered, and supplies the sample data. RunSteeredVesk passes a temporary log
 * file to the preloaded library by name, and WriteEnds turns that log into output offsets once
 * RunOnPty has returned. Options are taken by value, so the added settings do not reach the
 * caller's copy.
 */
#include "tests/support/fault_runs.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/process.h"

namespace {

std::vector<std::size_t> WriteEnds(const std::string& log) {
    std::vector<std::size_t> ends;
    std::istringstream lines(log);
    std::size_t offset = 0, pending = 0, written = 0, requested = 0;
    while (lines >> written >> requested) {
        // A write finished in several parts counts as one, ending where its first request is used
        // up. The lines "3 10", "7 7" and "4 4" leave 7 pending, then 0, and give the ends 10 and
        // 14.
        if (pending == 0) pending = requested;
        offset += written;
        pending -= written < pending ? written : pending;
        if (pending == 0) ends.push_back(offset);
    }
    return ends;
}

}  // namespace

PtyResult RunVeskBreakingInStatement(PtyOptions options, int statement) {
    options.environment.push_back("VESK_BREAK_STATEMENT=" + std::to_string(statement));
    return RunOnPty(VESK300_BREAKING_PATH, options);
}

DataSet SampleCollection() {
    DataSet set;
    set.Add("Short and sweet.", "Anon");
    set.Add(
        "The long nights come before the quiet of morning, and the town sleeps "
        "under a grey sky while the river keeps its own counsel.",
        "A \x85river\xe5keeper");
    std::string long_quote;
    while (long_quote.size() < 240) long_quote += "Many words make a long line here. ";
    // Eight repeats of the 34-character phrase make 272, cut here to exactly 240.
    long_quote.resize(240);
    set.Add(long_quote, "Someone Who Writes Very Long Names");
    return set;
}

PtyResult RunSteeredVesk(PtyOptions options, const std::vector<std::string>& steering,
                         std::vector<std::size_t>* write_ends) {
    std::vector<std::string>& environment = options.environment;
    char log_path[] = "/tmp/vesk-writes-XXXXXX";
    if (write_ends != nullptr) {
        const int log = mkstemp(log_path);
        if (log < 0) std::abort();
        // Only the name is needed: the file stays, empty, for the run to fill.
        close(log);
        environment.push_back(std::string("VESK_WRITE_LOG=") + log_path);
    }
    if (write_ends != nullptr || !steering.empty()) {
        environment.insert(environment.end(), steering.begin(), steering.end());
        bool preloaded = false;
        for (std::string& setting : environment) {
            if (setting.starts_with("LD_PRELOAD=")) {
                // 11 is the length of "LD_PRELOAD=". The library goes in front of those already
                // listed, such as the one freezing the clock, because a second LD_PRELOAD entry
                // would compete with the first.
                setting.insert(11, std::string(VESK_STEER_WRITES_LIBRARY) + ":");
                preloaded = true;
            }
        }
        if (!preloaded)
            environment.push_back(std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY);
    }
    PtyResult run = RunOnPty(Vesk300Path(), options);
    if (write_ends != nullptr) {
        *write_ends = WriteEnds(ReadHostFile(log_path));
        unlink(log_path);
    }
    return run;
}
