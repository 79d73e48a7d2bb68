/*
 * Recognises the data files of a set and removes a folder only while its name still leads to the
 * entry the caller holds. Identity is device and inode number, not the name, which may come to
 * stand for something else. The remaining functions word kinds, paths and errors for messages.
 */
#include "tools/set/held_folder.h"

#include <cerrno>
#include <cstring>

#include "store/data_file_names.h"

namespace {

bool IsDataFileName(std::string_view name) {
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (SameNameIgnoringCase(name, DataFileLeaf(SetFileName(file)).View())) return true;
    }
    return false;
}

}  // namespace

bool SameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool StillAt(SetDisk& disk, int folder, const std::string& name, const struct stat& held) {
    struct stat now {};
    return disk.LookAt(folder, name, now) == 0 && SameEntry(now, held);
}

int RemoveHeldFolder(SetDisk& disk, int folder, const std::string& name, int held,
                     const struct stat& info, const std::vector<std::string>& files) {
    if (!StillAt(disk, folder, name, info)) return NotThere;
    int first_error = 0;
    for (const std::string& file : files) {
        const int error = disk.RemoveFile(held, file);
        // A file already gone is no error. Others are kept as the first one met, and the remaining
        // files are still removed.
        if (error != 0 && error != ENOENT && first_error == 0) first_error = error;
    }
    // The files went through `held`, but the folder goes by its name, so the name is compared once
    // more.
    if (!StillAt(disk, folder, name, info)) return first_error != 0 ? first_error : NotThere;
    const int error = disk.RemoveFolder(folder, name);
    return first_error != 0 ? first_error : error;
}

bool IsDataFile(SetDisk& disk, int folder, const std::string& name, struct stat& info) {
    // `info` is filled only when the name is a data file's, compared without regard to case.
    return IsDataFileName(name) && disk.LookAt(folder, name, info) == 0 && S_ISREG(info.st_mode);
}

const char* KindOf(const struct stat& info) {
    if (S_ISLNK(info.st_mode)) return "a symbolic link";
    if (S_ISDIR(info.st_mode)) return "a folder";
    if (S_ISREG(info.st_mode)) return "a file";
    return "a special file";
}

std::string PathIn(const std::string& folder, std::string_view name) {
    // Keeps "/" and "x" from becoming "//x".
    if (folder.ends_with('/')) return folder + std::string(name);
    return folder + "/" + std::string(name);
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}
