// vesk-bench: the measuring half of bench/run. It runs commands as a user's
// terminal runs them and prints raw figures, one line per command, for the
// script to put side by side.
//
//   vesk-bench time ROUNDS [--detached] -- LABEL [NAME=VALUE...] PROGRAM [ARG...] -- ...
//       Runs every command ROUNDS times, interleaved, on a fresh
//       pseudo-terminal each time (--detached: on /dev/null), after one
//       unrecorded warm-up round. Each round runs the commands in an order of
//       its own, shuffled from a fixed seed, so that every command follows
//       every other as often: a run right after a heavy one (fortune) pays for
//       what that one leaves behind. Prints per command:
//       LABEL MEDIAN_NS P10_NS P90_NS MEDIAN_BYTES STATUS
//       where STATUS is "ok" when every run exited 0, else the first other one.
//   vesk-bench memory RUNS -- LABEL [NAME=VALUE...] PROGRAM [ARG...] -- ...
//       Prints per command: LABEL MEDIAN_PEAK_KIB
//   vesk-bench bytes RUNS -- LABEL [NAME=VALUE...] PROGRAM [ARG...] -- ...
//       Prints per command: LABEL MEDIAN_BYTES MEDIAN_PAINT WORST_RATIO, the
//       bytes that reached the terminal in a run, the bytes of one paint of
//       the screen that run left (bench/one_paint.h), and the largest ratio
//       of the two over the runs.
//   vesk-bench once FILE -- [NAME=VALUE...] PROGRAM [ARG...]
//       One run on a pseudo-terminal; what reached the terminal goes to FILE;
//       exits with the command's status.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/command.h"
#include "bench/one_paint.h"
#include "bench/peak_memory.h"
#include "bench/run_command.h"

namespace {

int Usage() {
    (void)std::fputs(
        "usage: vesk-bench time ROUNDS [--detached] -- LABEL [NAME=VALUE...] PROGRAM [ARG...]"
        " [-- ...]\n"
        "       vesk-bench bytes RUNS -- LABEL [NAME=VALUE...] PROGRAM [ARG...] [-- ...]\n"
        "       vesk-bench memory RUNS -- LABEL [NAME=VALUE...] PROGRAM [ARG...] [-- ...]\n"
        "       vesk-bench once FILE -- [NAME=VALUE...] PROGRAM [ARG...]\n",
        stderr);
    return 2;
}

template <typename T>
T Percentile(std::vector<T> values, int percent) {
    std::sort(values.begin(), values.end());
    return values[(values.size() - 1) * static_cast<std::size_t>(percent) / 100];
}

int Time(int rounds, bool detached, const std::vector<Command>& commands) {
    const std::size_t count = commands.size();
    std::vector<std::vector<long long>> walls(count);
    std::vector<std::vector<std::size_t>> bytes(count);
    std::vector<std::string> failures(count);
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::mt19937 shuffler(1);
    for (int round = -1; round < rounds; ++round) {
        std::shuffle(order.begin(), order.end(), shuffler);
        for (const std::size_t which : order) {
            const Command& command = commands[which];
            const RunResult result =
                detached ? RunDetached(command) : RunOnTerminal(command, false);
            if (round < 0) continue;
            walls[which].push_back(result.wall_ns);
            bytes[which].push_back(result.bytes);
            if (result.wait_status != 0 && failures[which].empty()) {
                failures[which] = DescribeStatus(result.wait_status);
            }
        }
    }
    for (std::size_t which = 0; which < count; ++which) {
        std::printf("%s %lld %lld %lld %zu %s\n", commands[which].label.c_str(),
                    Percentile(walls[which], 50), Percentile(walls[which], 10),
                    Percentile(walls[which], 90), Percentile(bytes[which], 50),
                    failures[which].empty() ? "ok" : failures[which].c_str());
    }
    return 0;
}

int Memory(int runs, const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        std::vector<long> peaks;
        peaks.reserve(static_cast<std::size_t>(runs));
        for (int run = 0; run < runs; ++run) peaks.push_back(PeakResidentKib(command));
        std::printf("%s %ld\n", command.label.c_str(), Percentile(peaks, 50));
    }
    return 0;
}

int Bytes(int runs, const std::vector<Command>& commands) {
    for (const Command& command : commands) {
        std::vector<std::size_t> written, paints;
        double worst = 0;
        for (int run = 0; run < runs; ++run) {
            const RunResult result = RunOnTerminal(command, true);
            written.push_back(result.bytes);
            paints.push_back(OnePaintBytes(result.output));
            worst = std::max(
                worst, static_cast<double>(result.bytes) / static_cast<double>(paints.back()));
        }
        std::printf("%s %zu %zu %.2f\n", command.label.c_str(), Percentile(written, 50),
                    Percentile(paints, 50), worst);
    }
    return 0;
}

int Once(const char* path, const std::vector<Command>& commands) {
    const RunResult result = RunOnTerminal(commands.front(), true);
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr ||
        std::fwrite(result.output.data(), 1, result.output.size(), file) != result.output.size() ||
        std::fclose(file) != 0) {
        std::perror(path);
        return 2;
    }
    if (WIFEXITED(result.wait_status)) return WEXITSTATUS(result.wait_status);
    return 128 + WTERMSIG(result.wait_status);
}

}  // namespace

int main(int argc, char** argv) {
    // Children start from default signal handling, whatever the caller set.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number != SIGKILL && signal_number != SIGSTOP)
            (void)signal(signal_number, SIG_DFL);
    }
    if (argc < 4) return Usage();
    const std::string mode = argv[1];
    std::vector<Command> commands;
    if (mode == "time" || mode == "memory" || mode == "bytes") {
        const int rounds = std::atoi(argv[2]);
        int first = 3;
        const bool detached = mode == "time" && std::strcmp(argv[first], "--detached") == 0;
        if (detached) ++first;
        if (rounds < 1 || !ParseCommands(argc, argv, first, true, commands)) return Usage();
        if (mode == "bytes") return Bytes(rounds, commands);
        return mode == "time" ? Time(rounds, detached, commands) : Memory(rounds, commands);
    }
    if (mode == "once") {
        if (!ParseCommands(argc, argv, 3, false, commands) || commands.size() != 1) return Usage();
        return Once(argv[2], commands);
    }
    return Usage();
}
