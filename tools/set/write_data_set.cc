#include "tools/set/write_data_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <ostream>

#include "store/data_file_names.h"
#include "tools/set/held_folder.h"
#include "tools/set/interrupts.h"
#include "tools/set/leftovers.h"

namespace {

constexpr int MaxNameTries = 1000;

constexpr mode_t PermissionBits = 0777;
constexpr mode_t OnlyTheOwner = S_IRWXU;

// The file's name within the set folder.
std::string Leaf(DataFileRole file) { return std::string(DataFileLeaf(SetFileName(file)).View()); }

// The permission bits of a new entry of the set that replaces `old`, made as
// `made` (its owner and group), with `needed` for its owner. Where the group
// is another, its members get only what everyone had.
mode_t NewMode(const struct stat& old, const struct stat& made, mode_t needed) {
    const mode_t bits = old.st_mode & PermissionBits;
    const mode_t others = bits & S_IRWXO;
    const mode_t group = old.st_gid == made.st_gid ? bits & S_IRWXG : others << 3;
    return (bits & S_IRWXU) | needed | group | others;
}

mode_t CurrentUmask() {
    const mode_t mask = umask(077);
    umask(mask);
    return mask;
}

void WaitALittle() {
    timespec pause{0, 10000000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// An entry of the set folder as the write found it.
struct FoundFile {
    std::string name;
    struct stat info {};
};

// One write of a set under a drive root, step by step.
class SetWriter {
  public:
    SetWriter(const std::string& drive, SetDisk& disk, Interrupts& interrupts,
              std::ostream* notices, WriteOutcome& outcome)
        : path_(drive),
          disk_(disk),
          interrupts_(interrupts),
          notices_(notices),
          outcome_(outcome),
          parent_(disk),
          drive_(disk),
          old_(disk),
          fresh_(disk),
          umask_(CurrentUmask()),
          me_(geteuid()) {}

    void Write(const DataSetFiles& files) {
        if (!OpenDrive() || !RefuseSharedDrive() || !TakeLock()) return;
        ClearLeftovers(disk_, drive_.Get(), path_, outcome_.warnings);
        if (!FindSet() || !ListOldSet()) return;
        const bool made = MakeFresh() && WriteFiles(files) && !Stopped();
        if (!made || !Swap()) {
            if (outcome_.errors.empty()) outcome_.interrupted = interrupts_.Caught();
            RemoveFresh();
            return;
        }
        // Done: a signal from now on can no longer stop it, nor end the
        // process with the set replaced.
        interrupts_.Keep();
        outcome_.swapped = true;
        RemoveOldSet();
        if (const int error = disk_.Sync(drive_.Get()); error != 0) {
            outcome_.warnings.push_back(Reason("cannot sync " + path_, error));
        }
        CheckPlaced();
    }

    // Removes a drive root this write made, where nothing was put in it.
    void RemoveMadeDrive() {
        if (!made_drive_ || outcome_.swapped) return;
        drive_.Close();
        struct stat now {};
        if (disk_.LookAt(parent_.Get(), drive_leaf_, now) == 0 && SameEntry(now, drive_info_)) {
            disk_.RemoveFolder(parent_.Get(), drive_leaf_);
        }
    }

  private:
    std::string In(std::string_view name) const { return PathIn(path_, name); }

    void Error(const std::string& text) { outcome_.errors.push_back(text); }
    void Warn(const std::string& text) { outcome_.warnings.push_back(text); }

    bool Stopped() const { return interrupts_.Caught() != 0; }

    // The drive root's handle, the drive root made where it does not exist.
    bool OpenDrive() {
        int error = disk_.OpenDrive(path_, drive_.Fd());
        if (error == ENOENT) return MakeDrive();
        if (error == 0) error = disk_.Look(drive_.Get(), drive_info_);
        if (error != 0) {
            Error(Reason("cannot open " + path_, error));
            return false;
        }
        return true;
    }

    bool MakeDrive() {
        std::string parent = path_;
        while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
        const std::size_t slash = parent.rfind('/');
        drive_leaf_ = slash == std::string::npos ? parent : parent.substr(slash + 1);
        parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
        if (const int error = disk_.OpenDrive(parent, parent_.Fd()); error != 0) {
            Error(Reason("cannot open " + parent, error));
            return false;
        }
        int error = disk_.MakeFolder(parent_.Get(), drive_leaf_);
        if (error == EEXIST) {
            // Made by another writer meanwhile.
            error = disk_.OpenDrive(path_, drive_.Fd());
            if (error == 0) error = disk_.Look(drive_.Get(), drive_info_);
            if (error != 0) Error(Reason("cannot open " + path_, error));
            return error == 0;
        }
        if (error == 0) {
            error = disk_.OpenFolder(parent_.Get(), drive_leaf_, drive_.Fd());
            if (error == 0) error = disk_.Look(drive_.Get(), drive_info_);
            if (error == 0 && drive_info_.st_uid != me_) error = EPERM;
            made_drive_ = error == 0;
        }
        // The usual mode of a new folder, whatever the umask with the owner's.
        if (error == 0) {
            error = disk_.SetMode(drive_.Get(), NewFolderMode() | (drive_info_.st_mode & S_ISGID));
        }
        if (error != 0) Error(Reason("cannot make " + path_, error));
        return error == 0;
    }

    // Refuses a drive root where other users may move what the write makes.
    bool RefuseSharedDrive() {
        const struct stat& drive = drive_info_;
        if (drive.st_uid != me_ && drive.st_uid != 0) {
            Error(path_ +
                  " belongs to another user, who may rename or remove anything in it: pack "
                  "writes a set only where no other user but root can change what it makes "
                  "(run it as that user)");
            return false;
        }
        if ((drive.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (drive.st_mode & S_ISVTX) == 0) {
            Error(path_ +
                  ": other users may write this folder, and without the sticky bit they may "
                  "rename or remove what pack makes in it; pack writes a set only where they "
                  "cannot (chmod +t, or a folder of your own)");
            return false;
        }
        return true;
    }

    // Waits for the lock, saying so; false when a signal came first.
    bool TakeLock() {
        bool said = false;
        while (disk_.TryLock(drive_.Get()) == EWOULDBLOCK) {
            if (!said && notices_ != nullptr) {
                *notices_ << "waiting for another pack of " << path_
                          << " to end: it holds the lock on that folder (Ctrl-C stops this "
                             "one)\n";
                notices_->flush();
            }
            said = true;
            if (Stopped()) {
                outcome_.interrupted = interrupts_.Caught();
                return false;
            }
            WaitALittle();
        }
        return true;
    }

    // Whether `name` under the drive root still holds the entry `info`.
    bool StillThere(const std::string& name, const struct stat& info) {
        return StillAt(disk_, drive_.Get(), name, info);
    }

    // The set folder's name: as written, else the one entry that matches it
    // in any case, else "vesk" (to be made); what stands there in `set_at_`.
    bool FindSet() {
        set_name_ = std::string(SetFolderLeaf);
        outcome_.set_folder = In(set_name_);
        int error = disk_.LookAt(drive_.Get(), set_name_, set_at_);
        if (error != 0 && error != ENOENT) {
            Error(Reason("cannot search " + path_, error));
            return false;
        }
        if (error == ENOENT) {
            const std::vector<std::string> names =
                DriveNames(disk_, drive_.Get(), path_, outcome_.warnings);
            std::string match;
            int matches = 0;
            for (const std::string& name : names) {
                if (SameNameIgnoringCase(name, SetFolderLeaf) && ++matches == 1) match = name;
            }
            if (matches != 1) return true;
            set_name_ = match;
            outcome_.set_folder = In(set_name_);
            error = disk_.LookAt(drive_.Get(), set_name_, set_at_);
        }
        has_old_ = true;
        if (error != 0) {
            Error(Reason("cannot read " + outcome_.set_folder, error));
            return false;
        }
        return true;
    }

    // Opens the old set folder and finds its files; false (with an error)
    // when it is not a plain folder, holds anything else or cannot be read.
    bool ListOldSet() {
        if (!has_old_) return true;
        const std::string& folder = outcome_.set_folder;
        if (!S_ISDIR(set_at_.st_mode)) {
            Error(folder + " is not a plain folder (" + KindOf(set_at_) + "); it is left alone");
            return false;
        }
        int error = disk_.OpenFolder(drive_.Get(), set_name_, old_.Fd());
        if (error == 0) error = disk_.Look(old_.Get(), old_info_);
        std::vector<std::string> names;
        if (error == 0) error = disk_.List(old_.Get(), names);
        if (error != 0) {
            Error(Reason("cannot read " + folder, error));
            return false;
        }
        for (const std::string& name : names) {
            FoundFile file{name, {}};
            if (!IsDataFile(disk_, old_.Get(), name, file.info)) {
                Error(PathIn(folder, name) +
                      " is not one of the three data files; replacing the set would remove it, "
                      "so nothing is written");
                return false;
            }
            old_files_.push_back(file);
        }
        return true;
    }

    // Makes the folder the new set is written into, under a name that did
    // not stand before.
    bool MakeFresh() {
        int error = EEXIST;
        for (int n = 0; error == EEXIST && n < MaxNameTries; ++n) {
            fresh_name_ = OwnName(NewStem, n);
            error = disk_.MakeFolder(drive_.Get(), fresh_name_);
        }
        if (error != 0) {
            Error(Reason("cannot make " + In(fresh_name_), error));
            return false;
        }
        fresh_made_ = true;
        error = disk_.OpenFolder(drive_.Get(), fresh_name_, fresh_.Fd());
        if (error == 0) error = disk_.Look(fresh_.Get(), fresh_info_);
        if (error == 0 && (!S_ISDIR(fresh_info_.st_mode) || fresh_info_.st_uid != me_)) {
            error = EPERM;
        }
        // Its owner must be able to fill it, whatever the umask.
        if (error == 0 && (fresh_info_.st_mode & OnlyTheOwner) != OnlyTheOwner) {
            error = disk_.SetMode(fresh_.Get(), OnlyTheOwner);
        }
        if (error != 0) {
            Error(Reason("cannot open " + In(fresh_name_), error));
            fresh_.Close();
            return false;
        }
        return true;
    }

    // The mode of the new file `leaf`, made as `made`.
    mode_t FileMode(std::string_view leaf, const struct stat& made) const {
        for (const FoundFile& file : old_files_) {
            if (SameNameIgnoringCase(file.name, leaf)) return NewMode(file.info, made, S_IWUSR);
        }
        return ((0666 & ~umask_) | S_IWUSR) & PermissionBits;
    }

    mode_t FolderMode() const {
        if (has_old_) return NewMode(old_info_, fresh_info_, OnlyTheOwner);
        return NewFolderMode();
    }

    // The mode of a folder made where none stood: the umask's, with the
    // owner's bits.
    mode_t NewFolderMode() const { return (PermissionBits & ~umask_) | OnlyTheOwner; }

    // Writes the new set into the fresh folder; false with an error, or with
    // none when a signal came first.
    bool WriteFiles(const DataSetFiles& files) {
        const std::pair<std::string, const std::string*> contents[] = {
            {Leaf(DataFileRole::Quotation), &files.quotations},
            {Leaf(DataFileRole::Author), &files.authors},
            {Leaf(DataFileRole::Index), &files.index},
        };
        for (const auto& [leaf, bytes] : contents) {
            if (Stopped()) return false;
            Handle file(disk_);
            int error = disk_.CreateFile(fresh_.Get(), leaf, file.Fd());
            if (error == 0) created_.push_back(leaf);
            struct stat made {};
            if (error == 0) error = disk_.Write(file.Get(), *bytes);
            if (error == 0) error = disk_.Look(file.Get(), made);
            if (error == 0) error = disk_.SetMode(file.Get(), FileMode(leaf, made));
            if (error == 0) error = disk_.Sync(file.Get());
            if (error == 0) error = file.Close();
            if (error != 0) {
                Error(Reason("cannot write " + PathIn(In(fresh_name_), leaf), error));
                return false;
            }
        }
        int error = disk_.SetMode(fresh_.Get(), FolderMode());
        if (error == 0) error = disk_.Sync(fresh_.Get());
        if (error != 0) {
            Error(Reason("cannot finish " + In(fresh_name_), error));
            return false;
        }
        return true;
    }

    // Puts the fresh folder in place of the set folder; the old set is then
    // at `old_place_`.
    bool Swap() {
        const std::string& set = outcome_.set_folder;
        if (!has_old_) {
            if (const int error = disk_.Rename(drive_.Get(), fresh_name_, set_name_); error != 0) {
                Error(Reason("cannot rename " + In(fresh_name_) + " to " + set, error));
                return false;
            }
            return true;
        }
        // Never swap away anything but the folder that was listed.
        if (!StillThere(set_name_, old_info_)) {
            Error(set + " changed while pack worked; nothing is replaced");
            return false;
        }
        const int error = disk_.Exchange(drive_.Get(), fresh_name_, set_name_);
        if (error == 0) {
            old_place_ = fresh_name_;
            return true;
        }
        if (!FileSystemCannot(error)) {
            Error(Reason("cannot swap " + In(fresh_name_) + " with " + set, error));
            return false;
        }
        return SwapByRenames();
    }

    // The old folder aside, the new one in, the old one back on failure.
    bool SwapByRenames() {
        const std::string& set = outcome_.set_folder;
        std::string aside;
        int error = EEXIST;
        for (int n = 0; error == EEXIST && n < MaxNameTries; ++n) {
            aside = OwnName(OldStem, n);
            error = StillThere(set_name_, old_info_) ? disk_.Rename(drive_.Get(), set_name_, aside)
                                                     : NotThere;
        }
        if (error == NotThere) {
            Error(set + " changed while pack worked; nothing is replaced");
            return false;
        }
        if (error != 0) {
            Error(Reason("cannot move " + set + " aside", error));
            return false;
        }
        if (!StillThere(aside, old_info_)) {
            // Not the folder that was listed: back where it stood.
            disk_.Rename(drive_.Get(), aside, set_name_);
            Error(set + " changed while pack worked; nothing is replaced");
            return false;
        }
        if (error = disk_.Rename(drive_.Get(), fresh_name_, set_name_); error != 0) {
            Error(Reason("cannot rename " + In(fresh_name_) + " to " + set, error));
            if (const int back = disk_.Rename(drive_.Get(), aside, set_name_); back != 0) {
                Error(Reason("cannot put the old set back; it is in " + In(aside), back));
                outcome_.old_set_left = In(aside);
            }
            return false;
        }
        old_place_ = aside;
        return true;
    }

    // Removes the old set from where the swap left it, where that is still
    // the folder that was listed.
    void RemoveOldSet() {
        if (!has_old_) return;
        std::vector<std::string> files;
        files.reserve(old_files_.size());
        for (const FoundFile& file : old_files_) files.push_back(file.name);
        const int error =
            RemoveHeldFolder(disk_, drive_.Get(), old_place_, old_.Get(), old_info_, files);
        if (error == NotThere) {
            Warn(In(old_place_) + " is not the old set folder as pack left it; it is left alone");
        } else if (error != 0) {
            Warn(Reason("the new set is in place, but the old one is left in " + In(old_place_),
                        error));
        }
    }

    // The set's name holds the folder this write made.
    void CheckPlaced() {
        struct stat now {};
        const int error = disk_.LookAt(drive_.Get(), set_name_, now);
        if (error == 0 && SameEntry(now, fresh_info_) && S_ISDIR(now.st_mode) &&
            now.st_uid == me_) {
            outcome_.written = true;
            return;
        }
        Error(error != 0 ? Reason("the new set was swapped in, but " + outcome_.set_folder +
                                      " cannot be looked at",
                                  error)
                         : "the new set was swapped in, but " + outcome_.set_folder +
                               " holds something else now");
    }

    // Removes the fresh folder of a write that did not swap, while its name
    // still holds it.
    void RemoveFresh() {
        if (!fresh_made_) return;
        if (!fresh_.Open()) {
            // Made, but not opened: only an empty folder goes.
            disk_.RemoveFolder(drive_.Get(), fresh_name_);
            return;
        }
        const int error =
            RemoveHeldFolder(disk_, drive_.Get(), fresh_name_, fresh_.Get(), fresh_info_, created_);
        if (error == NotThere) {
            Warn(In(fresh_name_) + " is not the folder pack made any more; it is left alone");
        } else if (error != 0) {
            Warn(Reason("cannot remove " + In(fresh_name_), error));
        }
    }

    const std::string path_;
    SetDisk& disk_;
    Interrupts& interrupts_;
    std::ostream* notices_;
    WriteOutcome& outcome_;

    Handle parent_;  // of a drive root this write makes
    std::string drive_leaf_;
    bool made_drive_ = false;
    Handle drive_;
    struct stat drive_info_ {};

    std::string set_name_;
    bool has_old_ = false;
    struct stat set_at_ {};  // what the set's name held when it was found
    Handle old_;
    struct stat old_info_ {};
    std::vector<FoundFile> old_files_;
    std::string old_place_;  // where the old set is after the swap

    std::string fresh_name_;
    bool fresh_made_ = false;
    Handle fresh_;
    struct stat fresh_info_ {};
    std::vector<std::string> created_;

    const mode_t umask_;
    const uid_t me_;
};

}  // namespace

WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk,
                          std::ostream* notices) {
    Interrupts interrupts;
    WriteOutcome outcome;
    SetWriter writer(drive, disk, interrupts, notices, outcome);
    writer.Write(files);
    writer.RemoveMadeDrive();
    return outcome;
}
