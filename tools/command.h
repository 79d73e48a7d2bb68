// What vesk-data's commands share: the row each gives the command table in
// vesk_data.cc, and the ways a command ends.
//
// A command file owns its arguments, its usage and its lines of --help, and
// runs the command from the arguments after its name. Bad usage ends with
// BadUsage, which says why; the dispatcher then adds the usage lines.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "store/file_services.h"

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;  // what follows the name on its usage line
    const char* help;   // its lines of --help
    int (*run)(const Arguments& arguments);
};

// The status of bad usage, returned only by BadUsage.
inline constexpr int UsageStatus = 2;

// Writes "vesk-data: WHY" to standard error; returns UsageStatus.
int BadUsage(const std::string& why);

// Why `drive` cannot serve as a drive root, or "" when it can: it must be a
// folder, or, where `made_when_missing`, missing below a folder (pack makes
// it).
std::string DriveRootTrouble(const std::string& drive, bool made_when_missing);

// Runs `work` on the set under the one argument of `command`, a drive root
// that exists, through the host's files, with standard output and standard
// error; ends it as OutputWritten does.
using SetWork = int(FileServices& files, const std::string& drive, std::ostream& out,
                    std::ostream& report);
int RunOnDriveRoot(const Arguments& arguments, const char* command,
                   const std::function<SetWork>& work);

// Ends a command that wrote to standard output: `status`, or 1 with a
// message when the output cannot be written.
int OutputWritten(int status);

// "1 file", "2 files": a count with the word for one or for more.
std::string Count(long n, const char* one, const char* more);
