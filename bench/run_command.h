// One run of a command, started as a login starts a program on a terminal: in
// a new session whose controlling terminal, standard input, output and error
// are a fresh 80x25 pseudo-terminal, in the terminal's foreground. Everything
// the command writes is read from the terminal's other end as it comes, so a
// command never waits on a full terminal.
//
// The wall time runs from just before the spawn to the reaping of the child;
// making the terminal and reading what is left on it after the child has
// ended stay outside it.
#pragma once

#include <cstddef>
#include <string>

#include "bench/command.h"

struct RunResult {
    long long wall_ns = 0;
    int wait_status = 0;    // as waitpid gives it
    std::size_t bytes = 0;  // bytes that reached the terminal
    std::string output;     // those bytes, when asked for
};

constexpr int TerminalColumns = 80;
constexpr int TerminalRows = 25;

// A fresh 80x25 pseudo-terminal, both ends non-inheritable. The benchmark
// holds the slave open too (never as its controlling terminal), so that the
// master does not hang up before a child has opened it by `slave_path`.
struct BenchTerminal {
    int master = -1;  // non-blocking
    int slave = -1;
    std::string slave_path;
};
BenchTerminal OpenBenchTerminal();

// Says what failed, with errno's text, and ends the benchmark with status 2.
[[noreturn]] void FailBench(const char* what);

// Aborts with a message when no terminal or process can be had.
RunResult RunOnTerminal(const Command& command, bool keep_output);

// The same without a terminal: standard input, output and error on /dev/null.
RunResult RunDetached(const Command& command);

// "exit N" or "signal N", for a report.
std::string DescribeStatus(int wait_status);
