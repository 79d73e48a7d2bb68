// A drive root of the fuzz target's own, created once per process (in
// /dev/shm where there is one, so no disk is touched) and removed at exit,
// into which each input's three data files are written whole.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "store/names/data_file_names.h"
#include "tools/data_set_reader.h"

class ScratchDrive {
  public:
    ScratchDrive() {
        const bool shm = std::filesystem::is_directory("/dev/shm");
        std::string pattern = std::string(shm ? "/dev/shm" : "/tmp") + "/vesk-fuzz-XXXXXX";
        FuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch folder");
        root_ = pattern;
        FuzzCheck(mkdir(Join(SetFolderLeaf).c_str(), 0755) == 0, "a scratch vesk folder");
    }
    ~ScratchDrive() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;

    const std::string& Root() const { return root_; }

    // Replaces one of the three files.
    void Write(DataFileRole file, std::string_view bytes) const {
        const std::string path =
            Join(SetFolderLeaf) + "/" + std::string(DataFileLeaf(SetFileDosName(file)).View());
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        FuzzCheck(fd >= 0, "a scratch file opens");
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
            FuzzCheck(put > 0, "a scratch file is written");
            done += static_cast<std::size_t>(put);
        }
        close(fd);
    }

  private:
    std::string Join(std::string_view name) const { return root_ + "/" + std::string(name); }

    std::string root_;
};
