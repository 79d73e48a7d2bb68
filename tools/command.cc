/*
 * Reads a command's arguments by its option table, builds usage and help from that same table, and
 * reports how a command ends. ReadCommandLine fills a CommandLine, which the command then queries
 * through Has and Value. RunOnDriveRoot takes its operands, checks the one folder, runs the work
 * and passes its status through OutputWritten. Messages about trouble go to standard error, apart
 * from the command's output.
 */
#include "tools/command.h"

#include <iostream>

#include "store/posix_files.h"
#include "tools/drive_root.h"
#include "tools/import/import_shown.h"

namespace {

// Where the text of a line of --help starts: after "  pack FILE... DIR" or
// "    --fit" and blanks.
constexpr std::size_t HelpColumn = 23;

// Matches the whole name only, so an abbreviated option is unknown. The pointer leads into the
// command's own table.
const Option* Find(const Command& command, std::string_view name) {
    for (const Option& option : command.options) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// `first` padded to the help column, then `text` with each further line
// starting there.
std::string HelpLines(const std::string& first, std::string_view text) {
    std::string lines = first;
    // A name of 23 characters or more would leave no blank before the text, so the text moves to
    // the next line; "    --fit" has 9 and gets 14 blanks.
    if (lines.size() >= HelpColumn) {
        lines += '\n' + std::string(HelpColumn, ' ');
    } else {
        lines += std::string(HelpColumn - lines.size(), ' ');
    }
    for (const char c : text) {
        lines += c;
        if (c == '\n') lines += std::string(HelpColumn, ' ');
    }
    return lines + '\n';
}

}  // namespace

bool CommandLine::Has(std::string_view name) const { return Value(name) != nullptr; }

// Goes through all the options so that the last one given wins. The pointer leads into `options`
// and holds only while that vector is unchanged; an option given as "--seed=" yields an empty
// string, not nullptr.
const std::string* CommandLine::Value(std::string_view name) const {
    const std::string* value = nullptr;
    for (const Given& given : options) {
        if (given.name == name) value = &given.value;
    }
    return value;
}

// Appends to `line` without clearing it, so callers pass a fresh one. After an error or --help it
// holds just what was read up to there.
std::string ReadCommandLine(const Command& command, std::span<const std::string> arguments,
                            CommandLine& line, bool& help) {
    help = false;
    bool options = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options || argument == "-" || argument.empty() || argument[0] != '-') {
            line.operands.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options = false;
            continue;
        }
        // Splits at the first '=', so a value may contain more of them. Without one, substr takes
        // the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name == "--help" || name == "-h") {
            if (equals != std::string::npos) return name + " takes no value";
            help = true;
            // Returning at once means that a fault after --help goes unreported, while one before
            // it has already ended the reading.
            return "";
        }
        const Option* option = name.starts_with("--") ? Find(command, name) : nullptr;
        if (option == nullptr) return "unknown option " + ShownName(name);
        if (option->value == nullptr) {
            if (equals != std::string::npos) return name + " takes no value";
            line.options.push_back({name, ""});
        } else if (equals != std::string::npos) {
            line.options.push_back({name, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like: in "--seed --fit" the value is
            // "--fit". The increment keeps it from being read again as an option.
            line.options.push_back({name, arguments[++i]});
        } else {
            std::string why = name;
            why += " needs its ";
            why += option->value;
            why += " (" + name + ' ' + option->value + ')';
            return why;
        }
    }
    return "";
}

std::string UsageLine(const Command& command) {
    std::string usage = command.name;
    for (const Option& option : command.options) {
        usage += std::string(" [") + option.name;
        if (option.value != nullptr) usage += std::string(" ") + option.value;
        usage += ']';
    }
    return usage + ' ' + command.operands;
}

std::string CommandHelp(const Command& command) {
    std::string help = command.help;
    for (const Option& option : command.options) {
        std::string first = std::string("    ") + option.name;
        if (option.value != nullptr) first += std::string(" ") + option.value;
        help += HelpLines(first, option.help);
    }
    return help;
}

int BadUsage(const char* command, const std::string& why) {
    const std::string named =
        command == nullptr ? "vesk-data" : std::string("vesk-data ") + command;
    std::cerr << named << ": " << why << "\nTry '" << named << " --help' for more information.\n";
    return UsageStatus;
}

int Failed(const std::string& why) {
    std::cerr << "vesk-data: " << why << '\n';
    return UsageStatus;
}

int RunOnDriveRoot(const CommandLine& line, const char* command, SetWork* work) {
    const Arguments& operands = line.operands;
    if (operands.empty()) return BadUsage(command, "no DIR given");
    if (operands.size() > 1) {
        return BadUsage(command, "one DIR only: " + operands[1] + " is one too many");
    }
    const std::string& drive = operands[0];
    // An empty string means no trouble. Both checks come before the files are set up, so `work`
    // does not run on a folder that fails either.
    if (const std::string why = DriveRootTrouble(drive, false); !why.empty()) return Failed(why);
    if (const std::string why = SetFolderTrouble(drive, false); !why.empty()) return Failed(why);
    PosixFiles files(drive.c_str());
    return OutputWritten(work(files, drive, std::cout, std::cerr));
}

int OutputWritten(int status) {
    // Buffered output may fail only when it is flushed, so the stream is tested after this. A
    // failed write turns any status into 1.
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "vesk-data: cannot write the output\n";
    return 1;
}

std::string Count(long n, const char* one, const char* more) {
    // Only 1 takes the singular, so zero reads "0 files".
    return std::to_string(n) + ' ' + (n == 1 ? one : more);
}
