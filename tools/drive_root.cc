#include "tools/drive_root.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "store/data_file_names.h"

namespace {

// The folder that holds `path`, as the path spells it.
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

// `path` absolute, with every symlink followed; "" when it cannot be had
// (nothing is there).
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return "";
    std::string resolved = real;
    std::free(real);
    return resolved;
}

// What a folder (a real path) holds that tells a set folder.
struct FolderLook {
    bool named_as_set = false;      // its name is the set folder's, and it could be listed
    std::string data_file;          // the first data file it holds, spelt as it is there
    bool holds_set_folder = false;  // a folder named as a set folder is in it

    bool IsSetFolder() const { return named_as_set && (!data_file.empty() || !holds_set_folder); }
    bool HoldsASet() const { return named_as_set && !data_file.empty(); }
};

FolderLook Look(const std::string& real) {
    FolderLook look;
    const std::string_view whole = real;
    const std::string_view name = whole.substr(whole.rfind('/') + 1);
    if (!SameNameIgnoringCase(name, SetFolderLeaf)) return look;
    DIR* folder = opendir(real.c_str());
    if (folder == nullptr) return look;
    look.named_as_set = true;
    std::string found[3];  // by role
    const DataFileRole roles[] = {DataFileRole::Index, DataFileRole::Quotation,
                                  DataFileRole::Author};
    while (const dirent* entry = readdir(folder)) {
        const std::string_view entry_name = entry->d_name;
        for (int role = 0; role < 3; ++role) {
            if (SameNameIgnoringCase(entry_name, DataFileLeaf(SetFileName(roles[role])).View())) {
                found[role] = entry_name;
            }
        }
        struct stat info {};
        if (SameNameIgnoringCase(entry_name, SetFolderLeaf) &&
            fstatat(dirfd(folder), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode)) {
            look.holds_set_folder = true;
        }
    }
    closedir(folder);
    for (const std::string& file : found) {
        if (look.data_file.empty()) look.data_file = file;
    }
    return look;
}

// The drive root meant by one who gave the set folder `real`: the folder
// above it, or above every set folder it lies in.
std::string MeantRoot(const std::string& real) {
    std::string root = Parent(real);
    while (root != "/" && Look(root).HoldsASet()) root = Parent(root);
    return root;
}

std::string Because(const FolderLook& look) {
    if (!look.data_file.empty()) return "it holds " + look.data_file;
    return "it holds no " + std::string(SetFolderLeaf) + " folder";
}

}  // namespace

std::string DriveRootTrouble(const std::string& drive, bool made_when_missing) {
    bool missing = false;
    std::string why = NotAFolder(drive, missing);
    if (!missing || !made_when_missing) return why;
    return NotAFolder(Parent(drive), missing);
}

std::string SetFolderTrouble(const std::string& drive, bool writing) {
    const std::string real = RealPath(drive);
    if (!real.empty()) {
        if (const FolderLook look = Look(real); look.IsSetFolder()) {
            return drive +
                   (look.data_file.empty() ? " is no drive root but named as a set folder ("
                                           : " is a set folder, not a drive root (") +
                   Because(look) + "): did you mean " + MeantRoot(real) + "?";
        }
    }
    if (!writing) return "";
    const std::string above = real.empty() ? RealPath(Parent(drive)) : Parent(real);
    if (above.empty()) return "";
    if (const FolderLook outer = Look(above); outer.HoldsASet()) {
        return drive + (real.empty() ? " would be made" : " lies") + " in the set folder " + above +
               " (" + Because(outer) +
               "), and a set there would be a set inside a set: " + "did you mean " +
               MeantRoot(above) + "?";
    }
    return "";
}
