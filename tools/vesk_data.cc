// vesk-data: packs, lists and checks the data files of vesk300, and imports
// classic quotation files. The commands sit in one table, each row from the
// file that owns its arguments, usage and help; this file dispatches to them,
// answers --help and --version, and writes the usage and help they make up.
#include <unistd.h>

#include <iostream>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "base/write_all.h"
#include "store/data_file_names.h"
#include "tools/check_command.h"
#include "tools/command.h"
#include "tools/import/import_shown.h"
#include "tools/import_command.h"
#include "tools/list_command.h"
#include "tools/pack_command.h"

namespace {

constexpr const Command* Commands[] = {&PackCommand, &ListCommand, &CheckCommand, &ImportCommand};

constexpr const char* Introduction =
    "vesk-data keeps the data files of vesk300.\n"
    "\n"
    "DIR is a drive root, as VESK_DRIVE names one: the set is the three files\n"
    "DIR/vesk/vesk300i.dat (index), vesk300q.dat (quotations) and vesk300a.dat\n"
    "(authors), found as vesk300 finds them.\n"
    "\n";

constexpr const char* Closing =
    "  --help [COMMAND]     writes this help, or COMMAND's alone\n"
    "  --version            writes the program's name and version\n"
    "\n"
    "A command's options may stand anywhere among its operands, as --name,\n"
    "--name VALUE or --name=VALUE; \"--\" ends them, so that an operand may\n"
    "start with \"-\". COMMAND --help writes the command's usage and options.\n"
    "\n"
    "The collection format: entries are set apart by lines holding only \"%\";\n"
    "the last line of an entry, when it starts with \"-- \", is the author; the\n"
    "other lines are the quotation, joined with single blanks; \"\\\\\" is a\n"
    "backslash and \"\\xHH\" the byte HH.\n"
    "\n"
    "Exit status: 0 done (check: no rule broken, whatever lesser troubles it\n"
    "reports), 1 refused, reported, out of memory or a broken rule,\n"
    "2 bad usage, or a DIR that does not exist (for pack: that cannot be made)\n"
    "or is a set folder. import exits with 1 only for a FILE that cannot be\n"
    "read.\n";

std::string Usage() {
    std::string text;
    for (const Command* command : Commands) {
        text += text.empty() ? "usage: vesk-data " : "       vesk-data ";
        text += UsageLine(*command) + '\n';
    }
    return text + "       vesk-data --help [COMMAND]\n       vesk-data --version\n";
}

const Command* Find(std::string_view name) {
    for (const Command* command : Commands) {
        if (name == command->name) return command;
    }
    return nullptr;
}

// Writes `text` to standard output; 0 once it is written whole, else 1.
int Written(const std::string& text) {
    std::cout << text;
    return OutputWritten(0);
}

int Help(const Command* command) {
    if (command != nullptr) {
        return Written("usage: vesk-data " + UsageLine(*command) + "\n\n" + CommandHelp(*command));
    }
    std::string help = Usage() + '\n' + Introduction;
    for (const Command* each : Commands) help += CommandHelp(*each);
    return Written(help + Closing);
}

int Run(const Arguments& arguments) {
    std::size_t first = 0;
    if (first < arguments.size() && arguments[first] == "--") ++first;
    if (first == arguments.size()) return BadUsage(nullptr, "no command given");
    const std::string& word = arguments[first];
    if (first == 0 && (word == "--help" || word == "-h")) {
        return Help(arguments.size() > 1 ? Find(arguments[1]) : nullptr);
    }
    if (first == 0 && word == "--version") {
        return Written("vesk-data (vesk300) " + std::string(VersionText.View()) + '\n');
    }
    if (first == 0 && word.size() > 1 && word[0] == '-') {
        return BadUsage(nullptr, "unknown option " + ShownName(word.substr(0, word.find('='))));
    }
    const Command* command = Find(word);
    if (command == nullptr) return BadUsage(nullptr, "unknown command " + ShownName(word));
    CommandLine line;
    bool help = false;
    const std::string why =
        ReadCommandLine(*command, std::span(arguments).subspan(first + 1), line, help);
    if (!why.empty()) return BadUsage(command->name, why);
    if (help) return Help(command);
    return command->run(line);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever runs out of memory ends the same way, even where no exception
    // could be made: a message and status 1. Nothing written so far is undone;
    // a set is replaced whole or not at all.
    std::set_new_handler([] {
        constexpr std::string_view Message = "vesk-data: out of memory\n";
        WriteAll(STDERR_FILENO, Message.data(), Message.size());
        _exit(1);
    });
    std::ios::sync_with_stdio(false);
    return Run(Arguments(argv + 1, argv + argc));
}
