#include "tests/support/user_run.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "tests/support/process.h"

namespace {

// The folder of the copies, removed with them when the process ends.
class CopyFolder {
  public:
    CopyFolder() {
        char folder[] = "/tmp/vesk-bin-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        chmod(folder, 0755);
        path_ = folder;
    }
    ~CopyFolder() {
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

std::vector<std::string> FrozenClock(const std::string& when, const std::string& preload) {
    return {"LD_PRELOAD=" + (preload.empty() ? "" : preload + ":") + FakeTimeLibrary,
            "FAKETIME=" + when, "FAKETIME_NO_CACHE=1", "TZ=UTC",
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

const std::string& WorldReadableCopy(const std::string& path) {
    static const CopyFolder folder;
    static std::map<std::string, std::string> copies;
    auto found = copies.find(path);
    if (found != copies.end()) return found->second;
    const std::string copy = folder.Path() + "/" + std::to_string(copies.size()) + "-" +
                             std::filesystem::path(path).filename().string();
    std::filesystem::copy_file(path, copy);
    chmod(copy.c_str(), 0755);
    return copies.emplace(path, copy).first->second;
}

const std::string& UserCopyOfVesk300() { return WorldReadableCopy(Vesk300Path()); }

std::vector<std::string> AsNobody(const std::string& program,
                                  const std::vector<std::string>& environment) {
    std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                        "--clear-groups",   "/usr/bin/env",  "-i"};
    command.insert(command.end(), environment.begin(), environment.end());
    command.push_back(program);
    return command;
}
