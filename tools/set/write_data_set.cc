#include "tools/set/write_data_set.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "store/data_file_names.h"
#include "store/drive_path.h"
#include "store/host_errors.h"
#include "tools/set/data_set_reader.h"
#include "tools/set/interrupts.h"

namespace {

// The names of a writer's own folders under the drive root: the stem, its
// process id, and "-N" where that name was taken.
constexpr std::string_view NewStem = ".vesk-new-";
constexpr std::string_view OldStem = ".vesk-old-";

std::string Join(const std::string& folder, std::string_view name) {
    return folder + "/" + std::string(name);
}

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// The file's name within the set folder.
std::string Leaf(DataFileRole file) { return std::string(DataFileLeaf(SetFileName(file)).View()); }

bool IsDataFileName(std::string_view name) {
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (SameNameIgnoringCase(name, Leaf(file))) return true;
    }
    return false;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process whose folder `name` is, where it is one of `stem`; else 0.
pid_t WriterOf(std::string_view name, std::string_view stem) {
    if (!name.starts_with(stem)) return 0;
    name.remove_prefix(stem.size());
    const std::string_view pid = name.substr(0, name.find('-'));
    if (!AllDigits(pid)) return 0;
    if (pid.size() < name.size() && !AllDigits(name.substr(pid.size() + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Whether the writer `pid` has ended (its id may be this process's now).
bool WriterGone(pid_t pid) { return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH); }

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
    if (code == FileNotFound) {
        set = Join(drive, SetFolderLeaf);
        return true;
    }
    outcome.errors.push_back("cannot search " + drive + ": " +
                             (code == AccessDenied ? "permission denied" : DescribeCode(code)));
    return false;
}

// What the set folder holds before the write.
struct OldSet {
    bool exists = false;
    mode_t folder_mode = 0;
    std::vector<std::string> files;
    std::vector<mode_t> modes;  // of each file
};

// The data files of an existing set folder and their modes; false (with an
// error) when it holds anything else or cannot be read.
bool ListOldSet(const std::string& folder, SetDisk& disk, OldSet& old, WriteOutcome& outcome) {
    const EntryKind kind = disk.Kind(folder);
    if (kind != EntryKind::Folder) {
        outcome.errors.push_back(folder +
                                 " is not a plain folder (a file or a link); it is left "
                                 "alone");
        return false;
    }
    if (const int error = disk.List(folder, old.files); error != 0) {
        outcome.errors.push_back(Reason("cannot read " + folder, error));
        return false;
    }
    for (const std::string& name : old.files) {
        const std::string path = Join(folder, name);
        mode_t mode = 0;
        if (!IsDataFileName(name) || disk.Kind(path) != EntryKind::RegularFile ||
            disk.Mode(path, mode) != 0) {
            outcome.errors.push_back(path +
                                     " is not one of the three data files; replacing the set "
                                     "would remove it, so nothing is written");
            return false;
        }
        old.modes.push_back(mode);
    }
    if (const int error = disk.Mode(folder, old.folder_mode); error != 0) {
        outcome.errors.push_back(Reason("cannot read " + folder, error));
        return false;
    }
    old.exists = true;
    return true;
}

// Removes a folder and the files named in it, as far as it goes.
int RemoveSet(const std::string& folder, const std::vector<std::string>& files, SetDisk& disk) {
    int first_error = 0;
    for (const std::string& name : files) {
        const int error = disk.RemoveFile(Join(folder, name));
        if (error != 0 && error != ENOENT && first_error == 0) first_error = error;
    }
    const int error = disk.RemoveFolder(folder);
    return first_error != 0 ? first_error : error;
}

// Removes a folder an interrupted writer left: its data files, then itself.
int RemoveLeftover(const std::string& folder, SetDisk& disk) {
    std::vector<std::string> names;
    if (const int error = disk.List(folder, names); error != 0) return error;
    std::vector<std::string> files;
    for (const std::string& name : names) {
        if (IsDataFileName(name) && disk.Kind(Join(folder, name)) == EntryKind::RegularFile) {
            files.push_back(name);
        }
    }
    return RemoveSet(folder, files, disk);
}

// Clears away the folders that interrupted writers left under the drive,
// putting back first an old set that one of them had moved aside where
// there is no set folder now. Trouble here never stops the write.
void ClearLeftovers(const std::string& drive, SetDisk& disk, WriteOutcome& outcome) {
    std::vector<std::string> names;
    if (disk.List(drive, names) != 0) return;
    std::sort(names.begin(), names.end());
    bool has_set = std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return SameNameIgnoringCase(name, SetFolderLeaf);
    });
    for (const std::string& name : names) {
        const pid_t old_writer = WriterOf(name, OldStem);
        const pid_t writer = old_writer != 0 ? old_writer : WriterOf(name, NewStem);
        if (writer == 0 || !WriterGone(writer)) continue;
        const std::string path = Join(drive, name);
        if (old_writer != 0 && !has_set && disk.Rename(path, Join(drive, SetFolderLeaf)) == 0) {
            has_set = true;
            outcome.warnings.push_back("an interrupted pack had left the old set in " + path +
                                       "; it was put back first");
            continue;
        }
        if (const int error = RemoveLeftover(path, disk); error != 0) {
            outcome.warnings.push_back(
                Reason("cannot remove " + path + ", left by an interrupted pack", error));
        }
    }
}

// A name under the drive that nothing holds yet.
std::string FreshName(const std::string& drive, std::string_view stem, SetDisk& disk) {
    const std::string base = Join(drive, stem) + std::to_string(getpid());
    std::string path = base;
    for (int n = 1; disk.Kind(path) != EntryKind::Missing; ++n)
        path = base + "-" + std::to_string(n);
    return path;
}

// The mode the new file `leaf` takes: that of the old file it replaces, where
// there is one, with the owner's write bit (without any, vesk300 refuses it).
bool OldMode(const OldSet& old, std::string_view leaf, mode_t& mode) {
    for (std::size_t i = 0; i < old.files.size(); ++i) {
        if (SameNameIgnoringCase(old.files[i], leaf)) {
            mode = old.modes[i] | S_IWUSR;
            return true;
        }
    }
    return false;
}

// Writes the new set into `folder`; false with an error, or with none when a
// signal came first.
bool WriteNewSet(const std::string& folder, const DataSetFiles& files, const OldSet& old,
                 SetDisk& disk, const Interrupts& interrupts, std::vector<std::string>& written,
                 WriteOutcome& outcome) {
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
        if (interrupts.Caught() != 0) return false;
        const std::string path = Join(folder, leaf);
        int error = disk.WriteFile(path, *bytes);
        // A file that failed halfway may exist all the same.
        written.emplace_back(leaf);
        mode_t mode = 0;
        if (error == 0 && OldMode(old, leaf, mode)) error = disk.SetMode(path, mode);
        if (error != 0) {
            outcome.errors.push_back(Reason("cannot write " + path, error));
            return false;
        }
    }
    if (old.exists) {
        if (const int error = disk.SetMode(folder, old.folder_mode | S_IRWXU); error != 0) {
            outcome.errors.push_back(Reason("cannot set the mode of " + folder, error));
            return false;
        }
    }
    if (const int error = disk.SyncFolder(folder); error != 0) {
        outcome.errors.push_back(Reason("cannot sync " + folder, error));
        return false;
    }
    return true;
}

bool Unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// Swaps the new folder in by renames: the old one aside, the new one in, the
// old one back on failure. On success the old set is at `aside`.
bool SwapByRenames(const std::string& fresh, const std::string& set, const std::string& aside,
                   SetDisk& disk, WriteOutcome& outcome) {
    if (const int error = disk.Rename(set, aside); error != 0) {
        outcome.errors.push_back(Reason("cannot move " + set + " aside", error));
        return false;
    }
    if (const int error = disk.Rename(fresh, set); error != 0) {
        outcome.errors.push_back(Reason("cannot rename " + fresh + " to " + set, error));
        if (const int back = disk.Rename(aside, set); back != 0) {
            outcome.errors.push_back(
                Reason("cannot put the old set back; it is in " + aside, back));
        }
        return false;
    }
    return true;
}

// Puts the fresh folder in place of the set folder; on success the old set
// is in `old_place`.
bool Swap(const std::string& drive, const std::string& fresh, const std::string& set,
          bool has_old_set, SetDisk& disk, std::string& old_place, WriteOutcome& outcome) {
    old_place = fresh;
    if (!has_old_set) {
        if (const int error = disk.Rename(fresh, set); error != 0) {
            outcome.errors.push_back(Reason("cannot rename " + fresh + " to " + set, error));
            return false;
        }
        return true;
    }
    const int error = disk.Exchange(fresh, set);
    if (error == 0) return true;
    if (!Unsupported(error)) {
        outcome.errors.push_back(Reason("cannot swap " + fresh + " with " + set, error));
        return false;
    }
    old_place = FreshName(drive, OldStem, disk);
    return SwapByRenames(fresh, set, old_place, disk, outcome);
}

void WaitALittle() {
    timespec pause{0, 10000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// The writer's turn at the drive: held from its making to its end.
class DriveLock {
  public:
    explicit DriveLock(SetDisk& disk) : disk_(disk) {}
    ~DriveLock() { disk_.Unlock(handle_); }
    DriveLock(const DriveLock&) = delete;
    DriveLock& operator=(const DriveLock&) = delete;

    // Waits for the lock; false when a signal came first.
    bool Take(const std::string& drive, const Interrupts& interrupts) {
        while (disk_.TryLock(drive, handle_) == EWOULDBLOCK) {
            if (interrupts.Caught() != 0) return false;
            WaitALittle();
        }
        return true;
    }

  private:
    SetDisk& disk_;
    int handle_ = -1;
};

// Makes the drive root where it does not exist; false with an error when it
// cannot be made.
bool MakeDrive(const std::string& drive, SetDisk& disk, bool& made, WriteOutcome& outcome) {
    if (disk.Kind(drive) != EntryKind::Missing) return true;
    const int error = disk.MakeFolder(drive);
    made = error == 0;
    if (error == 0 || (error == EEXIST && disk.Kind(drive) == EntryKind::Folder)) return true;
    outcome.errors.push_back(Reason("cannot make " + drive, error));
    return false;
}

WriteOutcome Write(const std::string& drive, const DataSetFiles& files, SetDisk& disk,
                   Interrupts& interrupts, bool& made_drive) {
    WriteOutcome outcome;
    if (!MakeDrive(drive, disk, made_drive, outcome)) return outcome;
    DriveLock lock(disk);
    if (!lock.Take(drive, interrupts)) {
        outcome.interrupted = interrupts.Caught();
        return outcome;
    }
    ClearLeftovers(drive, disk, outcome);
    std::string set;
    if (!FindSetFolder(drive, set, outcome)) return outcome;
    outcome.set_folder = set;
    OldSet old;
    if (disk.Kind(set) != EntryKind::Missing && !ListOldSet(set, disk, old, outcome)) {
        return outcome;
    }

    const std::string fresh = FreshName(drive, NewStem, disk);
    std::vector<std::string> new_files;
    std::string old_place;
    const bool swapped = WriteNewSet(fresh, files, old, disk, interrupts, new_files, outcome) &&
                         interrupts.Caught() == 0 &&
                         Swap(drive, fresh, set, old.exists, disk, old_place, outcome);
    if (!swapped) {
        // No error: a signal stopped it.
        if (outcome.errors.empty()) outcome.interrupted = interrupts.Caught();
        RemoveSet(fresh, new_files, disk);
        return outcome;
    }
    // Done: a signal from now on can no longer stop it, nor end the process
    // with the set replaced.
    interrupts.Keep();
    outcome.written = true;
    if (old.exists) {
        if (const int error = RemoveSet(old_place, old.files, disk); error != 0) {
            outcome.warnings.push_back(
                Reason("the new set is in place, but the old one is left in " + old_place, error));
        }
    }
    if (const int error = disk.SyncFolder(drive); error != 0) {
        outcome.warnings.push_back(Reason("cannot sync " + drive, error));
    }
    return outcome;
}

}  // namespace

WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk) {
    Interrupts interrupts;
    bool made_drive = false;
    WriteOutcome outcome = Write(drive, files, disk, interrupts, made_drive);
    if (!outcome.written && made_drive) disk.RemoveFolder(drive);
    return outcome;
}
