// Replacing a set of data files: whole or not at all, at every step that can
// fail or be interrupted, and never at the cost of anything but the set.
#include "tools/set/write_data_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>

#include "tests/support/data_set.h"
#include "tests/support/replaced_sets.h"

namespace {

// The names of a set folder's three files, sorted.
std::vector<std::string> SetLeaves() {
    // In the order that Names gives, since the tests compare whole vectors: another order here
    // would fail them though the folder is right.
    return {DataFileLeaf(DataFileRole::Author), DataFileLeaf(DataFileRole::Index),
            DataFileLeaf(DataFileRole::Quotation)};
}

// The host's disk, with one chosen call failing, ending the process, or
// preceded by a signal; and, with `writes_fail`, every file write failing.
class FaultyDisk : public SetDisk {
  public:
    // What the chosen call does: Fail returns an error, Exit ends the process on the spot,
    // Terminate raises SIGTERM and then lets the call go ahead.
    enum class Fault { Fail, Exit, Terminate };
    // Independent of the chosen call: with a `fault_at` of 0 a write takes the lock, clears
    // leftovers and makes its fresh folder for real, and fails at its first file.
    bool writes_fail = false;

    // Calls are numbered from 1, so a `fault_at` of 0 never strikes: the disk then only counts,
    // and differs from the host's at most in `can_exchange` and `writes_fail`.
    FaultyDisk(long fault_at, Fault fault, bool can_exchange = true)
        : fault_at_(fault_at), fault_(fault), can_exchange_(can_exchange) {}

    long Calls() const { return calls_; }

    int OpenDrive(const std::string& path, int& handle) override {
        // Set before the count, so that a failed open hands back no descriptor number that could
        // later be closed by mistake.
        handle = -1;
        return Count() ? EIO : HostDisk().OpenDrive(path, handle);
    }
    int OpenFolder(int folder, const std::string& name, int& handle) override {
        handle = -1;
        return Count() ? EIO : HostDisk().OpenFolder(folder, name, handle);
    }
    int Close(int handle) override {
        // Closed all the same, as the host does when its close fails.
        const int result = HostDisk().Close(handle);
        // Counted after the real call, unlike in the other methods: Exit and Terminate strike here
        // once the handle is already closed.
        return Count() ? EIO : result;
    }
    int Look(int handle, struct stat& info) override {
        return Count() ? EIO : HostDisk().Look(handle, info);
    }
    int LookAt(int folder, const std::string& name, struct stat& info) override {
        return Count() ? EIO : HostDisk().LookAt(folder, name, info);
    }
    int List(int folder, std::vector<std::string>& names) override {
        return Count() ? EIO : HostDisk().List(folder, names);
    }
    int MakeFolder(int folder, const std::string& name) override {
        // Not EEXIST, which MakeFresh takes as a name already in use and answers by trying the
        // next one; ENOSPC ends the write.
        return Count() ? ENOSPC : HostDisk().MakeFolder(folder, name);
    }
    int CreateFile(int folder, const std::string& name, int& handle) override {
        handle = -1;
        return Count() ? ENOSPC : HostDisk().CreateFile(folder, name, handle);
    }
    int Write(int handle, std::string_view bytes) override {
        // Count comes first, so that a write is counted, and can exit or raise the signal, even
        // while `writes_fail` is set.
        if (!Count() && !writes_fail) return HostDisk().Write(handle, bytes);
        // Half a file, as a full disk leaves it.
        HostDisk().Write(handle, bytes.substr(0, bytes.size() / 2));
        return ENOSPC;
    }
    int SetMode(int handle, mode_t mode) override {
        return Count() ? EIO : HostDisk().SetMode(handle, mode);
    }
    int Sync(int handle) override { return Count() ? EIO : HostDisk().Sync(handle); }
    int Exchange(int folder, const std::string& a, const std::string& b) override {
        if (Count()) return EIO;
        // EINVAL plays a file system without the exchange, for which Swap turns to SwapByRenames;
        // the EIO above is a plain failure that ends the write. The refused call is counted too,
        // so the renames are further steps of the same run.
        return can_exchange_ ? HostDisk().Exchange(folder, a, b) : EINVAL;
    }
    int Rename(int folder, const std::string& from, const std::string& to) override {
        return Count() ? EIO : HostDisk().Rename(folder, from, to);
    }
    int RemoveFile(int folder, const std::string& name) override {
        return Count() ? EIO : HostDisk().RemoveFile(folder, name);
    }
    int RemoveFolder(int folder, const std::string& name) override {
        return Count() ? EIO : HostDisk().RemoveFolder(folder, name);
    }
    int TryLock(int folder) override { return Count() ? EIO : HostDisk().TryLock(folder); }

  private:
    // Counts a call; true when it is the one that fails.
    bool Count() {
        // Equal only once: with `fault_at_` 3, calls 1 and 2 pass, the third strikes and all later
        // ones reach the host. The cleanup after a failure therefore runs on a working disk, and
        // the tests may demand that it leaves nothing behind.
        if (++calls_ != fault_at_) return false;
        // _exit runs no destructors and no exit handlers, so none of the writer's cleanup happens,
        // as when it is killed. The status 99 tells this end from the child's ordinary 0.
        if (fault_ == Fault::Exit) _exit(99);
        if (fault_ == Fault::Fail) return true;
        // The handler has run by the time raise returns, so the write can see the signal at its
        // next check.
        raise(SIGTERM);  // the call itself goes ahead
        return false;
    }

    long calls_ = 0;
    long fault_at_;
    Fault fault_;
    bool can_exchange_;
};

// States and ModesOf both follow this order, so index 0 is the index file, 1 the quotations and 2
// the authors.
constexpr DataFileRole Roles[] = {DataFileRole::Index, DataFileRole::Quotation,
                                  DataFileRole::Author};

// A snapshot to compare with == against one taken after the write; equal means that each of the
// three files is as it was.
std::vector<FileState> States(const DriveRoot& drive) {
    std::vector<FileState> states;
    for (DataFileRole role : Roles) states.push_back(drive.State(role));
    return states;
}

// Compares the bytes of the three files only. Modes and any further entries go unnoticed, which is
// why the tests check Names as well.
bool HoldsNewSet(const DriveRoot& drive) {
    const DataSetFiles files = NewFiles();
    return drive.State(DataFileRole::Index).bytes == files.index &&
           drive.State(DataFileRole::Quotation).bytes == files.quotations &&
           drive.State(DataFileRole::Author).bytes == files.authors;
}

// Lists names beginning with a dot too, so a forgotten ".vesk-new-" folder shows up in the
// comparisons.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty list instead of an
    // exception, so an empty result may also mean that there is no such folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The number of disk calls in a write without faults, the upper bound for the loops over steps.
// `can_exchange` must be that of the loop: the way by renames makes other calls than the exchange,
// and a wrong bound would leave steps untested or name steps that never come.
long CallsOfACleanWrite(bool old_set, bool can_exchange) {
    DriveRoot drive(OldSet());
    if (!old_set) drive.RemoveVesk();
    FaultyDisk disk(0, FaultyDisk::Fault::Fail, can_exchange);
    EXPECT_TRUE(WriteDataSet(drive.Path(), NewFiles(), disk).written);
    return disk.Calls();
}

TEST(WriteDataSet, WritesAFreshSetAndLeavesNothingElse) {
    DriveRoot drive;
    drive.RemoveVesk();
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    ASSERT_TRUE(outcome.written);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_TRUE(HoldsNewSet(drive));
    EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{std::string(SetFolderLeaf)});
    EXPECT_EQ(Names(drive.VeskPath()), SetLeaves());
}

TEST(WriteDataSet, ReplacesAnOldSetWithOrWithoutExchange) {
    for (bool can_exchange : {true, false}) {
        DriveRoot drive(OldSet());
        FaultyDisk disk(0, FaultyDisk::Fault::Fail, can_exchange);
        const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), disk);
        ASSERT_TRUE(outcome.written) << can_exchange;
        // A failed removal of the old set would be only a warning, with `written` still true.
        EXPECT_TRUE(outcome.warnings.empty());
        EXPECT_TRUE(HoldsNewSet(drive));
        EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{std::string(SetFolderLeaf)})
            << can_exchange;
    }
}

TEST(WriteDataSet, ReplacesTheSetFolderVesk300WouldFind) {
    DriveRoot drive(OldSet());
    drive.RenameVesk("VESK");
    drive.RenameFile(DataFileRole::Quotation, "VESK300Q.DAT");
    ASSERT_TRUE(WriteDataSet(drive.Path(), NewFiles(), HostDisk()).written);
    // The folder keeps its spelling, since FindSet takes over the name it matched. The files do
    // not: WriteFiles names them by role, so VESK300Q.DAT goes with the old folder.
    EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{"VESK"});
    EXPECT_EQ(Names(drive.Path() + "/VESK"), SetLeaves());
}

// Every call of a write can fail: before the swap the old set stays as it
// was and no new folder is left; from the swap on the new set is whole.
TEST(WriteDataSet, AnyFailingStepLeavesOneWholeSet) {
    for (bool can_exchange : {true, false}) {
        const long calls = CallsOfACleanWrite(true, can_exchange);
        // Guards the loop below, which would pass without testing anything if the count were 0.
        ASSERT_GT(calls, 8);
        for (long step = 1; step <= calls; ++step) {
            DriveRoot drive(OldSet());
            const std::vector<FileState> before = States(drive);
            FaultyDisk disk(step, FaultyDisk::Fault::Fail, can_exchange);
            const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), disk);
            const std::string where =
                "step " + std::to_string(step) + (can_exchange ? "" : " without exchange");
            // The two differ when CheckPlaced fails: if its LookAt is the failing call, `swapped`
            // is true and an error is recorded, but `written` stays false although the new set is
            // in place.
            if (outcome.written || outcome.swapped) {
                EXPECT_TRUE(HoldsNewSet(drive)) << where;
                // A swap is written only where the last look found it.
                EXPECT_EQ(outcome.written, outcome.errors.empty()) << where;
                // Only trouble in removing the old set may leave it behind.
                if (outcome.warnings.empty()) {
                    EXPECT_EQ(Names(drive.Path()),
                              std::vector<std::string>{std::string(SetFolderLeaf)})
                        << where;
                }
            } else {
                EXPECT_FALSE(outcome.errors.empty()) << where;
                EXPECT_EQ(States(drive), before) << where;
                EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{std::string(SetFolderLeaf)})
                    << where;
            }
        }
    }
}

// A first write makes the drive root; where it fails, nothing is left, the
// drive root included.
TEST(WriteDataSet, AnyFailingStepOfAFirstWriteLeavesNoneOrAWholeSet) {
    // Counted here and not by CallsOfACleanWrite, whose drive root exists already: this count must
    // include the calls of MakeDrive.
    long calls = 0;
    {
        DriveRoot parent;
        FaultyDisk disk(0, FaultyDisk::Fault::Fail);
        EXPECT_TRUE(WriteDataSet(parent.Path() + "/new", NewFiles(), disk).written);
        calls = disk.Calls();
    }
    for (long step = 1; step <= calls; ++step) {
        DriveRoot parent;
        // The parent has to start empty, because the check below takes an empty listing as proof
        // that nothing was left.
        parent.RemoveVesk();
        const std::string drive = parent.Path() + "/new";
        FaultyDisk disk(step, FaultyDisk::Fault::Fail);
        const WriteOutcome outcome = WriteDataSet(drive, NewFiles(), disk);
        if (outcome.written || outcome.swapped) {
            // Read by its full path, as `drive` is only a string here and not a DriveRoot.
            EXPECT_EQ(ReadHostFile(drive + "/vesk/vesk300i.dat"), NewFiles().index) << step;
        } else if (!outcome.errors.empty()) {
            // Only a drive root that could not be removed again stays, empty.
            EXPECT_TRUE(
                Names(parent.Path()).empty() ||
                (Names(parent.Path()) == std::vector<std::string>{"new"} && Names(drive).empty()))
                << step;
        }
    }
}

// A pack killed at any step leaves the old set whole or the new one whole,
// or, without the exchange, the old one aside: the next pack puts it back
// before anything else, so that even a next pack that fails leaves a whole
// set, and clears away what the killed one left.
TEST(WriteDataSet, KilledAtAnyStepTheNextPackFindsOneWholeSet) {
    for (bool can_exchange : {true, false}) {
        const long calls = CallsOfACleanWrite(true, can_exchange);
        for (long step = 1; step <= calls; ++step) {
            DriveRoot drive(OldSet());
            const std::vector<FileState> before = States(drive);
            // A child does the write, so that the fault's _exit ends only that process and the
            // test can look at what it left.
            const pid_t child = fork();
            if (child == 0) {
                FaultyDisk disk(step, FaultyDisk::Fault::Exit, can_exchange);
                WriteDataSet(drive.Path(), NewFiles(), disk);
                // Leaves without returning from the test, so the child neither runs the destructor
                // of `drive` nor goes on to the other tests.
                _exit(0);
            }
            int status = 0;
            // Also reaps the child: until then it would still hold its process id as a zombie, and
            // the next pack clears away only what belongs to a process that is gone.
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            // Proves that the fault struck: a child whose write ended before this step would exit
            // with 0.
            ASSERT_EQ(WEXITSTATUS(status), 99) << step;
            const std::string where =
                "step " + std::to_string(step) + (can_exchange ? "" : " without exchange");
            const bool old_whole = States(drive) == before;
            const bool new_whole = HoldsNewSet(drive);
            // Not asked of the way by renames: killed between its two renames, the writer leaves
            // no folder under the set's name, and both flags are false.
            if (can_exchange) {
                EXPECT_TRUE(old_whole || new_whole) << where;
            }

            // This pack fails at its first file, after clearing leftovers. A whole set found
            // afterwards is therefore the work of the clearing, not of a new write that would
            // cover up a lost one.
            FaultyDisk failing(0, FaultyDisk::Fault::Fail, can_exchange);
            failing.writes_fail = true;
            EXPECT_FALSE(WriteDataSet(drive.Path(), NewFiles(), failing).written) << where;
            const bool old_back = States(drive) == before;
            EXPECT_TRUE(old_back || (new_whole && HoldsNewSet(drive))) << where;
            EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{"vesk"}) << where;
        }
    }
}

// SIGINT, SIGTERM or SIGHUP before the swap: the old set as it was and
// nothing of the write left; from the swap on, the write is done.
TEST(WriteDataSet, ASignalAtAnyStepStopsBeforeTheSwapOrNotAtAll) {
    struct sigaction saved {};
    sigaction(SIGTERM, nullptr, &saved);
    for (bool can_exchange : {true, false}) {
        const long calls = CallsOfACleanWrite(true, can_exchange);
        bool stopped = false, finished = false;
        for (long step = 1; step <= calls; ++step) {
            DriveRoot drive(OldSet());
            const std::vector<FileState> before = States(drive);
            FaultyDisk disk(step, FaultyDisk::Fault::Terminate, can_exchange);
            // Needed before each run, since a write that replaced the set leaves its handling of
            // the signal in force after it returns.
            sigaction(SIGTERM, &saved, nullptr);
            const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), disk);
            const std::string where =
                "step " + std::to_string(step) + (can_exchange ? "" : " without exchange");
            // The message is evaluated only when the check fails, so errors[0] is not touched
            // while the list is empty.
            EXPECT_TRUE(outcome.errors.empty()) << where << ": " << outcome.errors[0];
            struct sigaction now {};
            sigaction(SIGTERM, nullptr, &now);
            if (outcome.written) {
                finished = true;
                // Zero although SIGTERM did come: Swap has no check for signals, so one raised
                // during its first look at the old folder no longer stops the write.
                EXPECT_EQ(outcome.interrupted, 0) << where;
                EXPECT_TRUE(HoldsNewSet(drive)) << where;
                EXPECT_NE(now.sa_handler, SIG_DFL) << where << ": a replaced set keeps them caught";
            } else {
                stopped = true;
                // The stop may come well after the signal: one raised at the first call, the
                // opening of the drive root, is acted on only in WriteFiles, when the fresh folder
                // already stands and has to be removed.
                EXPECT_EQ(outcome.interrupted, SIGTERM) << where;
                EXPECT_EQ(States(drive), before) << where;
                EXPECT_EQ(now.sa_handler, saved.sa_handler) << where << ": put back";
            }
            EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{"vesk"}) << where;
        }
        // Both branches must have been taken, or half of the checks above would never have run.
        EXPECT_TRUE(stopped && finished);
    }
    // The last runs replaced the set and left the signal caught; later tests get the old handling
    // back.
    sigaction(SIGTERM, &saved, nullptr);
}

// A process id that no process holds now.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    // Without the wait the id would still be taken. Afterwards it is free only until the system
    // gives it out again, so callers use it at once.
    waitpid(child, nullptr, 0);
    return child;
}

TEST(WriteDataSet, ClearsAwayOnlyWhatGoneWritersLeft) {
    DriveRoot drive(OldSet());
    const std::string gone = std::to_string(GonePid());
    // The parent of the test process, which still runs: a folder under its id may belong to a
    // writer at work.
    const std::string alive = std::to_string(getppid());
    const std::vector<std::string> leftovers = {".vesk-new-" + gone, ".vesk-old-" + gone + "-2"};
    // Each misses the pattern in one way: a living process, a tail that is not "-N", no process
    // id, and a name of another kind altogether.
    const std::vector<std::string> kept = {".vesk-new-" + alive, ".vesk-new-" + gone + "x",
                                           ".vesk-newer", "mine"};
    for (const std::string& name : leftovers) {
        ASSERT_EQ(mkdir((drive.Path() + "/" + name).c_str(), 0755), 0);
        // With a data file inside, removing the folder alone would fail; the file has to go first.
        WriteHostFile(drive.Path() + "/" + name + "/vesk300q.dat", "half");
    }
    for (const std::string& name : kept) {
        ASSERT_EQ(mkdir((drive.Path() + "/" + name).c_str(), 0755), 0);
    }
    // A leftover that holds something else than data files stays.
    ASSERT_EQ(mkdir((drive.Path() + "/.vesk-old-" + gone + "-3").c_str(), 0755), 0);
    WriteHostFile(drive.Path() + "/.vesk-old-" + gone + "-3/notes.txt", "mine too");
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    ASSERT_TRUE(outcome.written);
    EXPECT_TRUE(HoldsNewSet(drive));
    std::vector<std::string> expected = kept;
    expected.push_back(".vesk-old-" + gone + "-3");
    expected.push_back("vesk");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(drive.Path()), expected);
    // Exactly one, so the names in `kept` are passed over without a word.
    ASSERT_EQ(outcome.warnings.size(), 1u);
    EXPECT_NE(outcome.warnings[0].find(".vesk-old-" + gone + "-3"), std::string::npos);
}

TEST(WriteDataSet, PutsBackAnOldSetThatAGoneWriterLeftAside) {
    DriveRoot drive(OldSet());
    const std::vector<FileState> before = States(drive);
    const std::string aside = drive.Path() + "/.vesk-old-" + std::to_string(GonePid());
    // The state between the two renames of SwapByRenames: the old set aside and nothing under the
    // set's name.
    ASSERT_EQ(rename(drive.VeskPath().c_str(), aside.c_str()), 0);
    FaultyDisk failing(0, FaultyDisk::Fault::Fail);
    // The write must fail here, since a new set in place would hide whether the old one was put
    // back.
    failing.writes_fail = true;
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), failing);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(States(drive), before);
    EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{"vesk"});
}

// One way to spoil a good old set, applied by `prepare` before the write.
struct Refused {
    const char* name;
    std::function<void(DriveRoot&)> prepare;
    std::string named;  // the entry the message names
};

TEST(WriteDataSet, RefusesASetFolderHoldingAnythingElse) {
    const Refused cases[] = {
        {"a text file", [](DriveRoot& d) { WriteHostFile(d.VeskPath() + "/notes.txt", "mine"); },
         "notes.txt"},
        {"a folder",
         [](DriveRoot& d) { ASSERT_EQ(mkdir((d.VeskPath() + "/old").c_str(), 0755), 0); }, "old"},
        {"a data file name that is a folder",
         [](DriveRoot& d) { d.ReplaceWithDirectory(DataFileRole::Author); },
         DataFileLeaf(DataFileRole::Author)},
        {"a link under a data file name",
         [](DriveRoot& d) {
             // symlink fails where the name exists, so the file goes first. The link's target is a
             // regular file: a check that followed links would take it for a data file.
             d.Remove(DataFileRole::Index);
             ASSERT_EQ(symlink("/etc/passwd", d.FilePath(DataFileRole::Index).c_str()), 0);
         },
         DataFileLeaf(DataFileRole::Index)},
    };
    for (const Refused& c : cases) {
        DriveRoot drive(OldSet());
        c.prepare(drive);
        // Taken after `prepare`, so that the foreign entry itself must survive unchanged too.
        const std::vector<FileState> before = States(drive);
        const std::vector<std::string> names = Names(drive.VeskPath());
        const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
        EXPECT_FALSE(outcome.written) << c.name;
        // One error and no more: ListOldSet stops at the first entry that is not a data file,
        // before a fresh folder is made.
        ASSERT_EQ(outcome.errors.size(), 1u) << c.name;
        EXPECT_NE(outcome.errors[0].find(c.named), std::string::npos) << outcome.errors[0];
        EXPECT_EQ(States(drive), before) << c.name;
        EXPECT_EQ(Names(drive.VeskPath()), names) << c.name;
        EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{std::string(SetFolderLeaf)})
            << c.name;
    }
}

TEST(WriteDataSet, RefusesASetFolderThatIsAFileOrALink) {
    DriveRoot drive;
    drive.RemoveVesk();
    WriteHostFile(drive.VeskPath(), "not a folder");
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(ReadHostFile(drive.VeskPath()), "not a folder");
    EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{std::string(SetFolderLeaf)});

    // A link to a set elsewhere: neither the link nor that set is touched.
    DriveRoot elsewhere(OldSet());
    const std::vector<FileState> before = States(elsewhere);
    DriveRoot linked;
    linked.RemoveVesk();
    ASSERT_EQ(symlink(elsewhere.VeskPath().c_str(), linked.VeskPath().c_str()), 0);
    const WriteOutcome refused = WriteDataSet(linked.Path(), NewFiles(), HostDisk());
    EXPECT_FALSE(refused.written);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors[0].find("a symbolic link"), std::string::npos) << refused.errors[0];
    EXPECT_EQ(States(elsewhere), before);
    EXPECT_EQ(Names(linked.Path()), std::vector<std::string>{std::string(SetFolderLeaf)});
}

TEST(WriteDataSet, FilesKeepTheOwnersWriteBitWhateverTheUmask) {
    DriveRoot drive;
    drive.RemoveVesk();
    // Takes away every write bit: 0666 & ~0222 is 0444, and only the owner's bit 0200, added by
    // FileMode, brings it to 0644. It must be set before the write, which reads the umask once at
    // its start.
    const mode_t old_mask = umask(0222);
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    umask(old_mask);
    ASSERT_TRUE(outcome.written);
    for (DataFileRole role : Roles) {
        struct stat info {};
        ASSERT_EQ(stat(drive.FilePath(role).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
    }
}

}  // namespace

namespace {

// Modes of the set folder and its files, the files in the order of Roles.
struct Modes {
    mode_t folder;
    mode_t files[3];
};

Modes ModesOf(const DriveRoot& drive) {
    Modes modes{};
    struct stat info {};
    stat(drive.VeskPath().c_str(), &info);
    // Keeps the setuid, setgid and sticky bits as well, so that a comparison with 0750 also fails
    // if one of them is set.
    modes.folder = info.st_mode & 07777;
    for (int i = 0; i < 3; ++i) {
        stat(drive.FilePath(Roles[i]).c_str(), &info);
        modes.files[i] = info.st_mode & 07777;
    }
    return modes;
}

// A new set takes the modes of the one it replaces, whatever the umask: a
// shared set stays readable for everyone.
TEST(WriteDataSet, ANewSetKeepsTheModesOfTheOldOne) {
    DriveRoot drive(OldSet());
    ASSERT_EQ(chmod(drive.VeskPath().c_str(), 0750), 0);
    ASSERT_EQ(chmod(drive.FilePath(DataFileRole::Index).c_str(), 0640), 0);
    // No write bit at all: NewMode adds the owner's, 0444 | 0200 = 0644, the value expected below
    // for files[2].
    ASSERT_EQ(chmod(drive.FilePath(DataFileRole::Author).c_str(), 0444), 0);
    // Tighter than the old modes: a write that followed this umask would give files 0600 and not
    // the 0640 and 0644 expected.
    const mode_t old_mask = umask(077);
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    umask(old_mask);
    ASSERT_TRUE(outcome.written);
    const Modes modes = ModesOf(drive);
    EXPECT_EQ(modes.folder, 0750u);
    EXPECT_EQ(modes.files[0], 0640u);
    EXPECT_EQ(modes.files[1], 0644u) << "as it was";
    EXPECT_EQ(modes.files[2], 0644u) << "with the owner's write bit, which vesk300 needs";

    DriveRoot fresh;
    fresh.RemoveVesk();
    umask(077);
    ASSERT_TRUE(WriteDataSet(fresh.Path(), NewFiles(), HostDisk()).written);
    umask(old_mask);
    const Modes first = ModesOf(fresh);
    // With no old set to copy from, the folder gets (0777 & ~077) | 0700 = 0700 and a file 0666 &
    // ~077 = 0600.
    EXPECT_EQ(first.folder, 0700u) << "a first set follows the umask";
    EXPECT_EQ(first.files[0], 0600u);
}

}  // namespace
