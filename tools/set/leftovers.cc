/*
 * Lists the drive root once, reads a process id out of each name that has one of the two stems,
 * and deals with the folders whose process has ended. Such a folder is opened and checked, then
 * either renamed to the set's name, when it is an old set and the drive has none, or removed
 * through its open handle. The parsing here mirrors the names OwnName builds, so the two must
 * change together. Failures become texts in the caller's warnings, and the loop goes on with the
 * next name.
 */
#include "tools/set/leftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "store/data_file_names.h"
#include "tools/set/held_folder.h"

namespace {

// Nine digits at most keep the number below 1,000,000,000, so it fits a 32-bit pid_t and std::stol
// cannot throw.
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
    // What follows the first dash must be a number too: ".vesk-old-412-2" gives 412, while
    // ".vesk-old-412-" and ".vesk-old-412-x" give 0 and are passed over.
    if (pid.size() < name.size() && !AllDigits(name.substr(pid.size() + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// Whether the writer `pid` has ended (its id may be this process's now).
bool WriterGone(pid_t pid) { return pid == getpid() || (kill(pid, 0) != 0 && errno == ESRCH); }

bool HasSet(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return SameNameIgnoringCase(name, SetFolderLeaf);
    });
}

// A leftover under the drive root, as it was found and opened.
struct Leftover {
    std::string name;
    Handle folder;
    struct stat info {};
    std::vector<std::string> files;
};

class Clearer {
  public:
    Clearer(SetDisk& disk, int drive, const std::string& drive_path,
            std::vector<std::string>& warnings)
        : disk_(disk), drive_(drive), path_(drive_path), warnings_(warnings) {}

    void Clear() {
        const std::vector<std::string> names = DriveNames(disk_, drive_, path_, warnings_);
        bool has_set = HasSet(names);
        // Sorted order puts ".vesk-new-" names before ".vesk-old-" ones, so unfinished sets are
        // dealt with before an old set is put back.
        for (const std::string& name : names) {
            const pid_t old_writer = WriterOf(name, OldStem);
            const pid_t writer = old_writer != 0 ? old_writer : WriterOf(name, NewStem);
            // A process that exists but may not be signalled (EPERM) counts as running. This
            // process's own id counts as gone, so clearing has to come before it makes folders of
            // its own.
            if (writer == 0 || !WriterGone(writer)) continue;
            Leftover left{name, Handle(disk_), {}, {}};
            if (const std::string why = Open(left); !why.empty()) {
                Warn(In(name) + " is named as an interrupted pack's folder, but " + why +
                     "; it is left alone");
                continue;
            }
            // An old folder may be the only whole set left, so it is put back while the drive has
            // none. Where a set stands, it is removed below like an unfinished new one.
            if (old_writer != 0 && !has_set) {
                PutBack(left);
                has_set = true;
                continue;
            }
            const int error =
                RemoveHeldFolder(disk_, drive_, name, left.folder.Get(), left.info, left.files);
            if (error == NotThere) {
                Warn(In(name) + " changed while pack cleared it away; it is left alone");
            } else if (error != 0) {
                Warn(Reason("cannot remove " + In(name) + ", left by an interrupted pack", error));
            }
        }
    }

  private:
    std::string In(std::string_view name) const { return PathIn(path_, name); }
    void Warn(const std::string& text) { warnings_.push_back(text); }

    // Opens a leftover of this user's: a plain folder, its own user's,
    // holding data files alone. "" or why it is not one.
    std::string Open(Leftover& left) {
        struct stat at {};
        if (const int error = disk_.LookAt(drive_, left.name, at); error != 0) {
            return std::strerror(error);
        }
        if (!S_ISDIR(at.st_mode)) return std::string("it is ") + KindOf(at);
        if (at.st_uid != geteuid()) return "it belongs to another user";
        if (const int error = disk_.OpenFolder(drive_, left.name, left.folder.Fd()); error != 0) {
            return std::strerror(error);
        }
        // Kind and owner were checked on what the name held; without this comparison, a folder
        // swapped in before the open would pass unchecked.
        if (disk_.Look(left.folder.Get(), left.info) != 0 || !SameEntry(left.info, at)) {
            return "it changed while pack looked at it";
        }
        if (const int error = disk_.List(left.folder.Get(), left.files); error != 0) {
            return std::strerror(error);
        }
        // One foreign entry is enough to leave the whole folder alone; an empty folder passes.
        for (const std::string& file : left.files) {
            struct stat entry {};
            if (!IsDataFile(disk_, left.folder.Get(), file, entry)) {
                return "it holds " + file + ", which is not a data file";
            }
        }
        return "";
    }

    void PutBack(const Leftover& left) {
        const std::string set(SetFolderLeaf);
        const std::string was = "an interrupted pack had left the old set in " + In(left.name);
        // The rename goes by name, not by the open handle, so what arrived is compared afterwards
        // with the folder that was checked.
        if (const int error = disk_.Rename(drive_, left.name, set); error != 0) {
            Warn(Reason(was + "; it cannot be put back, and is left there", error));
        } else if (!StillAt(disk_, drive_, set, left.info)) {
            Warn(was + "; it was put back, but " + In(set) + " holds something else now");
        } else {
            Warn(was + "; it was put back first");
        }
    }

    SetDisk& disk_;
    const int drive_;
    const std::string& path_;
    std::vector<std::string>& warnings_;
};

}  // namespace

// For process 412, stem NewStem and n = 2 this is ".vesk-new-412-2"; n = 0 leaves out the "-0".
std::string OwnName(std::string_view stem, int n) {
    std::string name = std::string(stem) + std::to_string(getpid());
    if (n > 0) {
        name += '-';
        name += std::to_string(n);
    }
    return name;
}

std::vector<std::string> DriveNames(SetDisk& disk, int drive, const std::string& drive_path,
                                    std::vector<std::string>& warnings) {
    std::vector<std::string> names;
    if (const int error = disk.List(drive, names); error != 0) {
        warnings.push_back(Reason("cannot read " + drive_path, error));
    }
    std::sort(names.begin(), names.end());
    return names;
}

void ClearLeftovers(SetDisk& disk, int drive, const std::string& drive_path,
                    std::vector<std::string>& warnings) {
    Clearer(disk, drive, drive_path, warnings).Clear();
}
