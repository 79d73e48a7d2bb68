// What vesk-data's commands share: the row each gives the command table in
// vesk_data.cc, the reading of a command line by the command's own option
// table, its usage and help made from that table, and the ways a command
// ends.
//
// A command file owns its row: its name, its operands, its options and its
// lines of --help, and the function that runs it from the command line read.
// The usage line, the options' lines of --help and the shell completion
// (which reads the usage lines) all come from the option table, so they
// cannot disagree with what the command takes.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_services.h"

using Arguments = std::vector<std::string>;

// One option of a command, "--name" or "--name VALUE".
struct Option {
    const char* name;   // "--fit"
    const char* value;  // what the usage calls its value ("N"), or nullptr: it takes none
    const char* help;   // what it does, for --help; each line feed starts a further line
};

// A command's arguments once its options are read: the options given, in
// order, with their values, and the operands.
struct CommandLine {
    struct Given {
        std::string name;
        std::string value;
    };
    std::vector<Given> options;
    Arguments operands;

    bool Has(std::string_view name) const;
    // The value of the last `name` given, or nullptr when none was.
    const std::string* Value(std::string_view name) const;
};

struct Command {
    const char* name;
    const char* operands;  // what follows the options on its usage line: "FILE... DIR"
    std::span<const Option> options;
    const char* help;  // its lines of --help before those of its options
    int (*run)(const CommandLine& line);
};

// The status of bad usage, and of a DIR that cannot serve as a drive root.
inline constexpr int UsageStatus = 2;

// Reads `arguments` (those after the command's name) by `command`'s table:
// options anywhere among the operands until "--", each as "--name",
// "--name VALUE" or "--name=VALUE"; "-" is an operand. "--help" (or "-h")
// sets `help` and ends the reading. Returns the one thing wrong with the
// arguments, or "" once `line` holds them.
std::string ReadCommandLine(const Command& command, std::span<const std::string> arguments,
                            CommandLine& line, bool& help);

// "pack [--fit] FILE... DIR": the command's usage line after "vesk-data ".
std::string UsageLine(const Command& command);

// The command's lines of --help, its options' included.
std::string CommandHelp(const Command& command);

// Bad usage: writes "vesk-data COMMAND: WHY" ("vesk-data: WHY" without a
// command) and where --help says more, to standard error; returns
// UsageStatus.
int BadUsage(const char* command, const std::string& why);

// A failure that no usage would mend (a DIR that does not exist): writes
// "vesk-data: WHY" to standard error; returns UsageStatus.
int Failed(const std::string& why);

// Runs `work` on the set under the one operand of `command`, a drive root
// that exists and no set folder, through the host's files, with standard
// output and standard error; ends it as OutputWritten does.
using SetWork = int(FileServices& files, const std::string& drive, std::ostream& out,
                    std::ostream& report);
int RunOnDriveRoot(const CommandLine& line, const char* command, SetWork* work);

// Ends a command that wrote to standard output: `status`, or 1 with a
// message when the output cannot be written.
int OutputWritten(int status);

// "1 file", "2 files": a count with the word for one or for more.
std::string Count(long n, const char* one, const char* more);
