#include "tools/command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "store/posix_files.h"

namespace {

// The folder that holds `path`.
std::string Parent(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why `path` is no folder: "" when it is one. `missing` tells that nothing is
// there.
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

}  // namespace

int BadUsage(const std::string& why) {
    std::cerr << "vesk-data: " << why << '\n';
    return UsageStatus;
}

std::string DriveRootTrouble(const std::string& drive, bool made_when_missing) {
    bool missing = false;
    std::string why = NotAFolder(drive, missing);
    if (!missing || !made_when_missing) return why;
    return NotAFolder(Parent(drive), missing);
}

int RunOnDriveRoot(const Arguments& arguments, const char* command,
                   const std::function<SetWork>& work) {
    if (arguments.size() != 1) return BadUsage(std::string(command) + " takes DIR");
    const std::string& drive = arguments[0];
    if (const std::string why = DriveRootTrouble(drive, false); !why.empty()) return BadUsage(why);
    PosixFiles files(drive.c_str());
    return OutputWritten(work(files, drive, std::cout, std::cerr));
}

int OutputWritten(int status) {
    std::cout.flush();
    if (std::cout) return status;
    std::cerr << "vesk-data: cannot write the output\n";
    return 1;
}

std::string Count(long n, const char* one, const char* more) {
    return std::to_string(n) + ' ' + (n == 1 ? one : more);
}
