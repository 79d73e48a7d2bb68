/*
 * Prepares programs to be run by an ordinary user. As root, ForUser copies a file once into a
 * temporary folder and remembers the copy by its path, and AsUser puts setpriv in front of the
 * command; otherwise the path is used as it is and only env is put in front.
 */
#include "tests/support/user_run.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "tests/support/process.h"
#include "tests/support/root_only.h"

namespace {

// The folder of the copies, removed with them when the process ends.
class CopyFolder {
  public:
    CopyFolder() {
        char folder[] = "/tmp/vesk-bin-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        // mkdtemp makes the folder with mode 0700, which would shut out the unprivileged user.
        chmod(folder, 0755);
        path_ = folder;
    }
    ~CopyFolder() {
        // The error_code overload keeps a failed removal from throwing out of a destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

const std::string& ForUser(const std::string& path) {
    if (!RunningAsRoot()) return path;
    static const CopyFolder folder;
    static std::map<std::string, std::string> copies;
    auto found = copies.find(path);
    if (found != copies.end()) return found->second;
    // The number keeps files of the same name from different folders apart, as in 0-vesk300 and
    // 1-vesk300.
    const std::string copy = folder.Path() + "/" + std::to_string(copies.size()) + "-" +
                             std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, copy);
    chmod(copy.c_str(), 0755);
    return copies.emplace(path, copy).first->second;
}

const std::string& Vesk300ForUser() {
    // ForUser may return a reference to its own argument, so the path must outlive the call.
    static const std::string path = Vesk300Path();
    return ForUser(path);
}

std::vector<std::string> AsUser(const std::string& program,
                                const std::vector<std::string>& environment) {
    std::vector<std::string> command;
    if (RunningAsRoot()) {
        command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    command.insert(command.end(), {"/usr/bin/env", "-i"});
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    return command;
}
