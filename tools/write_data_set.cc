/*
 * Replaces the set folder under a drive root with a newly written one, leaving the old set in its
 * place until the new one is complete. WriteDataSet finds the folder, refuses it if it holds
 * anything but data files, fills a fresh folder under the drive root, swaps the two and then
 * removes the old one. The steps share one WriteOutcome: an error means the new set is not in
 * place, while a warning comes only after the swap.
 */
#include "tools/write_data_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "store/drive_path.h"
#include "store/host_errors.h"
#include "store/names/data_file_names.h"
#include "tools/data_set_reader.h"
#include "tools/status_text.h"

namespace {

std::string Join(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

// `error` is an errno value, as the SetDisk calls return it; 0 from them means success and never
// gets here.
std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// The file's name within the set folder.
std::string Leaf(DataFileRole file) {
    return std::string(DataFileLeaf(SetFileDosName(file)).View());
}

// Case is ignored, so VESK300I.DAT in an old set counts as the index file and does not block the
// replacement.
bool IsDataFileName(std::string_view name) {
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (SameNameIgnoringCase(name, Leaf(file))) return true;
    }
    return false;
}

// The set folder under the drive root, found as vesk300 finds it; "vesk"
// when there is none (or no one entry could be it). False, with an error,
// when the drive cannot be searched.
bool FindSetFolder(const std::string& drive, std::string& set, WriteOutcome& outcome) {
    HostPath path;
    struct stat status {};
    const std::uint16_t code = FindDataFile(drive.c_str(), ShortText(SetFolderName), path, status);
    if (code == 0) {
        set.assign(path.text, path.length);
        return true;
    }
    // Not a failure: a first write has no folder yet, and this path is where the new one will go.
    // Other codes stop the write before anything is touched.
    if (code == FileNotFound) {
        set = Join(drive, SetFolderLeaf);
        return true;
    }
    outcome.errors.push_back("cannot search " + drive + ": " + DescribeCode(code));
    return false;
}

// The data files of an existing set folder; false (with an error) when it
// holds anything else or cannot be read.
bool ListOldSet(const std::string& folder, SetDisk& disk, std::vector<std::string>& files,
                WriteOutcome& outcome) {
    // Checked before listing, because renaming a link would move the link itself and not the
    // folder it points to.
    const EntryKind kind = disk.Kind(folder);
    if (kind != EntryKind::Folder) {
        outcome.errors.push_back(folder +
                                 " is not a plain folder (a file or a link); it is left "
                                 "alone");
        return false;
    }
    if (const int error = disk.List(folder, files); error != 0) {
        outcome.errors.push_back(Reason("cannot read " + folder, error));
        return false;
    }
    for (const std::string& name : files) {
        const std::string path = Join(folder, name);
        // The name alone is not enough: a subfolder or link called vesk300q.dat is refused too. An
        // empty folder passes, and `files` later serves as the list of what to remove.
        if (!IsDataFileName(name) || disk.Kind(path) != EntryKind::RegularFile) {
            outcome.errors.push_back(path +
                                     " is not one of the three data files; replacing the set "
                                     "would remove it, so nothing is written");
            return false;
        }
    }
    return true;
}

// Removes a folder and the files named in it, as far as it goes.
int RemoveSet(const std::string& folder, const std::vector<std::string>& files, SetDisk& disk) {
    int first_error = 0;
    for (const std::string& name : files) {
        const int error = disk.RemoveFile(Join(folder, name));
        // A file already gone counts as removed. Other failures don't stop the loop, and the first
        // is kept: if one file gives EACCES and the folder then ENOTEMPTY, EACCES is returned,
        // since it is the cause.
        if (error != 0 && error != ENOENT && first_error == 0) first_error = error;
    }
    const int error = disk.RemoveFolder(folder);
    return first_error != 0 ? first_error : error;
}

// A name under the drive that nothing holds yet.
std::string FreshName(const std::string& drive, const char* stem, SetDisk& disk) {
    // For process 412 and the stem ".vesk-new-" this tries ".vesk-new-412", then
    // ".vesk-new-412-1", ".vesk-new-412-2" and so on.
    const std::string base = Join(drive, stem) + std::to_string(getpid());
    std::string path = base;
    for (int n = 1; disk.Kind(path) != EntryKind::Missing; ++n)
        path = base + "-" + std::to_string(n);
    return path;
}

// Cleans up nothing itself: on failure `new_files` names what may exist in the folder, and the
// caller passes it to RemoveSet.
bool WriteNewSet(const std::string& folder, const DataSetFiles& files, SetDisk& disk,
                 std::vector<std::string>& new_files, WriteOutcome& outcome) {
    if (const int error = disk.MakeFolder(folder); error != 0) {
        outcome.errors.push_back(Reason("cannot make " + folder, error));
        return false;
    }
    const std::pair<std::string, const std::string*> contents[] = {
        {Leaf(DataFileRole::Quotation), &files.quotations},
        {Leaf(DataFileRole::Author), &files.authors},
        {Leaf(DataFileRole::Index), &files.index},
    };
    for (const auto& [leaf, bytes] : contents) {
        const std::string path = Join(folder, leaf);
        const int error = disk.WriteFile(path, *bytes);
        // A file that failed halfway may exist all the same.
        new_files.emplace_back(leaf);
        if (error != 0) {
            outcome.errors.push_back(Reason("cannot write " + path, error));
            return false;
        }
    }
    // Done before the swap, so that the folder's entries are synced before the set's own name
    // leads to them.
    if (const int error = disk.SyncFolder(folder); error != 0) {
        outcome.errors.push_back(Reason("cannot sync " + folder, error));
        return false;
    }
    return true;
}

// Errors that say an exchange is not available here, as opposed to one that was tried and failed;
// only these lead to the fallback by renames.
bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// Swaps the new folder in by renames: the old one aside, the new one in, the
// old one back on failure. On success the old set is at `aside`.
bool SwapByRenames(const std::string& fresh, const std::string& set, const std::string& aside,
                   SetDisk& disk, WriteOutcome& outcome) {
    // The old folder has to leave first, because a rename onto a folder that still holds files
    // fails. Until the second rename nothing stands at `set`.
    if (const int error = disk.Rename(set, aside); error != 0) {
        outcome.errors.push_back(Reason("cannot move " + set + " aside", error));
        return false;
    }
    if (const int error = disk.Rename(fresh, set); error != 0) {
        outcome.errors.push_back(Reason("cannot rename " + fresh + " to " + set, error));
        // If this fails too, `aside` holds the old set. The caller then removes only the fresh
        // folder, so the old files survive where the message says.
        if (const int back = disk.Rename(aside, set); back != 0) {
            outcome.errors.push_back(
                Reason("cannot put the old set back; it is in " + aside, back));
        }
        return false;
    }
    return true;
}

}  // namespace

// Each early return before the swap leaves `written` false and an error in the outcome; once the
// fresh folder has been started, it also tries to remove it.
WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk) {
    WriteOutcome outcome;
    std::string set;
    if (!FindSetFolder(drive, set, outcome)) return outcome;
    outcome.set_folder = set;
    // Asked separately, since FindSetFolder succeeds with a path whether or not a folder is there.
    const bool has_old_set = disk.Kind(set) != EntryKind::Missing;
    std::vector<std::string> old_files;
    if (has_old_set && !ListOldSet(set, disk, old_files, outcome)) return outcome;

    // Placed under the drive root, not in a temporary directory elsewhere, because a rename cannot
    // cross file systems.
    const std::string fresh = FreshName(drive, ".vesk-new-", disk);
    std::vector<std::string> new_files;
    if (!WriteNewSet(fresh, files, disk, new_files, outcome)) {
        RemoveSet(fresh, new_files, disk);
        return outcome;
    }

    // After the swap the old set is in `old_place`.
    std::string old_place = fresh;
    // With no old set there is nothing to exchange, and one rename puts the new folder in place.
    if (!has_old_set) {
        if (const int error = disk.Rename(fresh, set); error != 0) {
            outcome.errors.push_back(Reason("cannot rename " + fresh + " to " + set, error));
            RemoveSet(fresh, new_files, disk);
            return outcome;
        }
    } else if (const int error = disk.Exchange(fresh, set); error != 0) {
        if (!Unsupported(error)) {
            outcome.errors.push_back(Reason("cannot swap " + fresh + " with " + set, error));
            RemoveSet(fresh, new_files, disk);
            return outcome;
        }
        // An exchange would have left the old set under the fresh name; the renames need a second
        // free name for it instead.
        old_place = FreshName(drive, ".vesk-old-", disk);
        if (!SwapByRenames(fresh, set, old_place, disk, outcome)) {
            RemoveSet(fresh, new_files, disk);
            return outcome;
        }
    }
    // The new set is now in place, so later trouble is only a warning and `written` stays true.
    outcome.written = true;
    if (const int error = disk.SyncFolder(drive); error != 0) {
        outcome.warnings.push_back(Reason("cannot sync " + drive, error));
    }
    if (has_old_set) {
        // The names listed before the swap still hold, since the old folder was moved whole.
        if (const int error = RemoveSet(old_place, old_files, disk); error != 0) {
            outcome.warnings.push_back(
                Reason("the new set is in place, but the old one is left in " + old_place, error));
        }
    }
    return outcome;
}
