// A command the benchmark runs: a label for the report, NAME=VALUE settings
// added to (or replacing) the benchmark's own environment, and the program's
// absolute path with its arguments. Prepared once, so that building the
// argument and environment arrays stays outside every timed run.
#pragma once

#include <string>
#include <vector>

struct Command {
    std::string label;
    std::vector<std::string> environment;  // NAME=VALUE
    std::vector<std::string> arguments;    // the program's path first

    // Arrays for execve, pointing into the strings above.
    std::vector<char*> argv;
    std::vector<char*> envp;
};

// Reads "LABEL [NAME=VALUE...] PROGRAM [ARG...]" groups separated by "--"
// from argv[first..argc); without labels when `labelled` is false. Returns
// false (and says why on standard error) when a group has no program.
bool ParseCommands(int argc, char** argv, int first, bool labelled, std::vector<Command>& commands);
