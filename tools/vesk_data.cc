// vesk-data: packs, lists and checks the data files of vesk300.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/write_all.h"
#include "store/posix_files.h"
#include "tools/check_command.h"
#include "tools/import_command.h"
#include "tools/list_command.h"
#include "tools/pack_command.h"

namespace {

constexpr int UsageStatus = 2;

constexpr const char* Usage =
    "usage: vesk-data pack [--fit] FILE... DIR\n"
    "       vesk-data list DIR\n"
    "       vesk-data check DIR\n"
    "       vesk-data import FILE...\n"
    "       vesk-data --help\n";

constexpr const char* Help =
    "vesk-data keeps the data files of vesk300.\n"
    "\n"
    "DIR is a drive root, as VESK_DRIVE names one: the set is the three files\n"
    "DIR/vesk/vesk300i.dat (index), vesk300q.dat (quotations) and vesk300a.dat\n"
    "(authors), found as vesk300 finds them.\n"
    "\n"
    "  pack FILE... DIR     writes the collection in the FILEs (\"-\" is standard\n"
    "                       input), in order, as one set under DIR (made when\n"
    "                       missing), replacing any old set whole; nothing is\n"
    "                       written when any entry is refused\n"
    "                       (FILE:LINE:COLUMN: reason)\n"
    "    --fit              packs the entries in order while they fit the set,\n"
    "                       and says how many it left out from where on\n"
    "  list DIR             writes every index record's quotation and author in\n"
    "                       the collection format; pack reads it back\n"
    "  check DIR            reports every way the set breaks the rules of the\n"
    "                       data files, record by record, and sums it up\n"
    "  import FILE...       writes the classic \"%\"-separated quotation files\n"
    "                       (- for standard input) as one collection on standard\n"
    "                       output, made ASCII; reports each entry it changes\n"
    "                       or leaves out (FILE:LINE: reason), then sums it up\n"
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

// The folder that holds `path`.
std::string Parent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why `path` cannot serve as a drive root: "" when it is a folder. `missing`
// tells that nothing is there.
std::string NotAFolder(const std::string& path, bool& missing) {
    struct stat info {};
    missing = false;
    if (stat(path.c_str(), &info) != 0) {
        missing = errno == ENOENT;
        if (errno == EACCES) return path + ": permission denied";
        if (errno == ENOENT) return path + " does not exist";
        return path + ": " + std::strerror(errno);
    }
    return S_ISDIR(info.st_mode) ? "" : path + " is not a folder";
}

int BadUsage(const std::string& why) {
    std::cerr << "vesk-data: " << why << '\n' << Usage;
    return UsageStatus;
}

int Run(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << Usage << '\n' << Help;
        return std::cout.flush() ? 0 : 1;
    }
    if (argc < 2) return BadUsage("no command given");
    const std::string command = argv[1];
    const int operands = argc - 2;
    int status;
    if (command == "pack") {
        PackRequest request;
        bool options = true;
        for (int i = 2; i < argc; ++i) {
            const std::string argument = argv[i];
            if (options && argument == "--") {
                options = false;
            } else if (options && argument == "--fit") {
                request.fit = true;
            } else if (options && argument.size() > 1 && argument[0] == '-') {
                return BadUsage("unknown option " + argument);
            } else {
                request.files.push_back(argument);
            }
        }
        if (request.files.size() < 2) return BadUsage("pack takes FILE... and DIR");
        request.drive = request.files.back();
        request.files.pop_back();
        // A new drive root is made when the set is written; its parent must
        // be a folder already.
        const std::string& drive = request.drive;
        bool missing = false;
        std::string why = NotAFolder(drive, missing);
        if (missing) why = NotAFolder(Parent(drive), missing);
        if (!why.empty()) return BadUsage(why);
        status = PackCollection(request, std::cout, std::cerr);
        std::cout.flush();
        if (status == 0 && !std::cout) {
            std::cerr << "vesk-data: the set under " << drive
                      << " is replaced, but its summary cannot be written\n";
            return 0;
        }
    } else if (command == "list" || command == "check") {
        if (operands != 1) return BadUsage(command + " takes DIR");
        const std::string drive = argv[2];
        bool missing = false;
        if (const std::string why = NotAFolder(drive, missing); !why.empty()) return BadUsage(why);
        PosixFiles files(drive.c_str());
        status = command == "list" ? ListDataSet(files, drive, std::cout, std::cerr)
                                   : CheckDataSet(files, drive, std::cout);
    } else if (command == "import") {
        if (operands == 0) return BadUsage("import takes one FILE or more");
        const std::vector<std::string> files(argv + 2, argv + argc);
        for (const std::string& file : files) {
            if (file.size() > 1 && file.front() == '-') {
                return BadUsage("import takes no option: " + file);
            }
        }
        status = ImportFiles(files, std::cout, std::cerr);
    } else {
        return BadUsage("unknown command " + command);
    }
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "vesk-data: cannot write the output\n";
        return 1;
    }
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
