// vesk-data: packs, lists and checks the data files of vesk300, and imports
// classic quotation files. The commands sit in one table, each with the file
// that owns its arguments, usage and help; this file dispatches to them and
// writes the usage and help they make up.
#include <unistd.h>

#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>

#include "base/write_all.h"
#include "tools/check_command.h"
#include "tools/command.h"
#include "tools/import_command.h"
#include "tools/list_command.h"
#include "tools/pack_command.h"

namespace {

constexpr Command Commands[] = {
    {"pack", PackUsage, PackHelp, RunPack},
    {"list", ListUsage, ListHelp, RunList},
    {"check", CheckUsage, CheckHelp, RunCheck},
    {"import", ImportUsage, ImportHelp, RunImport},
};

constexpr const char* Introduction =
    "vesk-data keeps the data files of vesk300.\n"
    "\n"
    "DIR is a drive root, as VESK_DRIVE names one: the set is the three files\n"
    "DIR/vesk/vesk300i.dat (index), vesk300q.dat (quotations) and vesk300a.dat\n"
    "(authors), found as vesk300 finds them.\n"
    "\n";

constexpr const char* Closing =
    "\n"
    "The collection format: entries are set apart by lines holding only \"%\";\n"
    "the last line of an entry, when it starts with \"-- \", is the author; the\n"
    "other lines are the quotation, joined with single blanks; \"\\\\\" is a\n"
    "backslash and \"\\xHH\" the byte HH.\n"
    "\n"
    "Exit status: 0 done (check: no rule broken, whatever lesser troubles it\n"
    "reports), 1 refused, reported, out of memory or a broken rule,\n"
    "2 bad usage or a DIR that does not exist (for pack: that cannot be made).\n"
    "import exits with 1 only for a FILE that cannot be read.\n";

std::string Usage() {
    std::string text;
    for (const Command& command : Commands) {
        text += text.empty() ? "usage: vesk-data " : "       vesk-data ";
        text += std::string(command.name) + ' ' + command.usage + '\n';
    }
    return text + "       vesk-data --help\n";
}

int Run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Usage() << '\n' << Introduction;
        for (const Command& command : Commands) std::cout << command.help;
        std::cout << Closing;
        return std::cout.flush() ? 0 : 1;
    }
    int status = UsageStatus;
    if (argc < 2) {
        BadUsage("no command given");
    } else {
        const Command* found = nullptr;
        for (const Command& command : Commands) {
            if (std::strcmp(argv[1], command.name) == 0) found = &command;
        }
        if (found == nullptr) {
            BadUsage(std::string("unknown command ") + argv[1]);
        } else {
            status = found->run(Arguments(argv + 2, argv + argc));
        }
    }
    if (status == UsageStatus) std::cerr << Usage();
    return status;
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
    return Run(argc, argv);
}
