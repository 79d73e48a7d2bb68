// Replacing a set of data files: whole or not at all, at every step that can
// fail or be interrupted, and never at the cost of anything but the set.
#include "tools/write_data_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "tests/support/data_set.h"

namespace {

// The names of a set folder's three files, sorted.
std::vector<std::string> SetLeaves() {
    // Nothing sorts this list: Author, Index, Quotation has to be the byte order of the leaf
    // names, because Names() sorts what it finds and the two vectors are compared element by
    // element.
    return {DataFileLeaf(DataFileRole::Author), DataFileLeaf(DataFileRole::Index),
            DataFileLeaf(DataFileRole::Quotation)};
}

// The host's disk, with one chosen call failing or ending the process.
class FaultyDisk : public SetDisk {
  public:
    // Fail makes the chosen call return an error code and lets the process go on; Exit ends the
    // process before that call touches the disk.
    enum class Fault { Fail, Exit };

    // Calls are numbered from 1, so a fault_at of 0 matches none and the disk only counts. With
    // can_exchange false, Exchange is refused every time, whatever the chosen step.
    FaultyDisk(long fault_at, Fault fault, bool can_exchange = true)
        : fault_at_(fault_at), fault_(fault), can_exchange_(can_exchange) {}

    long Calls() const { return calls_; }

    EntryKind Kind(const std::string& path) override {
        // The call is still counted, so Exit can strike here. Under Fail, a step that falls on
        // this call runs like a clean write.
        Count();  // cannot fail: a failing look is a missing entry
        return HostDisk().Kind(path);
    }
    int List(const std::string& folder, std::vector<std::string>& names) override {
        return Count() ? EIO : HostDisk().List(folder, names);
    }
    int MakeFolder(const std::string& path) override {
        return Count() ? ENOSPC : HostDisk().MakeFolder(path);
    }
    int WriteFile(const std::string& path, std::string_view bytes) override {
        // Under Exit, Count() does not return, so nothing is written. Under Fail, 16 bytes leave a
        // file of 8, which the caller has to clear away.
        if (!Count()) return HostDisk().WriteFile(path, bytes);
        // Half a file, as a full disk leaves it.
        HostDisk().WriteFile(path, bytes.substr(0, bytes.size() / 2));
        return ENOSPC;
    }
    int SyncFolder(const std::string& path) override {
        return Count() ? EIO : HostDisk().SyncFolder(path);
    }
    int Exchange(const std::string& a, const std::string& b) override {
        // The two codes keep two cases apart: EIO is an exchange that went wrong, EINVAL a file
        // system that has none, where the write is expected to succeed by renaming.
        if (Count()) return EIO;
        return can_exchange_ ? HostDisk().Exchange(a, b) : EINVAL;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Count() ? EIO : HostDisk().Rename(from, to);
    }
    int RemoveFile(const std::string& path) override {
        return Count() ? EIO : HostDisk().RemoveFile(path);
    }
    int RemoveFolder(const std::string& path) override {
        return Count() ? EIO : HostDisk().RemoveFolder(path);
    }

  private:
    // Counts a call; true when it is the one that fails.
    bool Count() {
        // Exactly one call is hit: with fault_at_ 3, calls 1 and 2 pass, the third fails and the
        // fourth passes again. Any clean-up after the fault therefore meets a working disk.
        if (++calls_ != fault_at_) return false;
        // _exit runs no destructors or exit handlers, so the disk stays as the call found it. The
        // code 99 tells this end from the 0 of a child that ran to completion.
        if (fault_ == Fault::Exit) _exit(99);
        return true;
    }

    long calls_ = 0;
    long fault_at_;
    Fault fault_;
    bool can_exchange_;
};

DataSetFiles NewFiles() {
    DataSetFiles files;
    // The lengths are given because a string built from a bare literal stops at the first zero
    // byte: 13 letters and 3 zeros make 16 here.
    files.quotations = std::string("new quotation\0\0\0", 16);
    files.authors = std::string("new\0", 4);
    files.index = std::string("\0\0\0\0", 4);
    return files;
}

DataSet OldSet() {
    DataSet set;
    // The texts differ from those in NewFiles(), so that an untouched drive cannot pass for a
    // replaced one.
    set.Add("old quotation", "old author");
    return set;
}

constexpr DataFileRole Roles[] = {DataFileRole::Index, DataFileRole::Quotation,
                                  DataFileRole::Author};

// A snapshot in the fixed order of Roles, so two of them compare file by file. It sees only the
// three data files; other entries need Names().
std::vector<FileState> States(const DriveRoot& drive) {
    std::vector<FileState> states;
    for (DataFileRole role : Roles) states.push_back(drive.State(role));
    return states;
}

// All three files must match, so a mix of old and new fails here as well as in a comparison with
// the old States().
bool HoldsNewSet(const DriveRoot& drive) {
    const DataSetFiles files = NewFiles();
    return drive.State(DataFileRole::Index).bytes == files.index &&
           drive.State(DataFileRole::Quotation).bytes == files.quotations &&
           drive.State(DataFileRole::Author).bytes == files.authors;
}

// Sorted because a folder listing has no promised order. The result of List is dropped, so a
// listing that fails shows up only through the names it left.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    HostDisk().List(folder, names);
    std::sort(names.begin(), names.end());
    return names;
}

// Gives the upper bound for the loops over steps. The count holds only for the same starting state
// and the same can_exchange, since each combination may take a different path.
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
    // The folder keeps the name it was found under, while the files inside come out with the
    // standard leaf names, whatever case the old ones had.
    EXPECT_EQ(Names(drive.Path()), std::vector<std::string>{"VESK"});
    EXPECT_EQ(Names(drive.Path() + "/VESK"), SetLeaves());
}

// Every call of a write can fail: before the swap the old set stays as it
// was and no new folder is left; from the swap on the new set is whole.
TEST(WriteDataSet, AnyFailingStepLeavesOneWholeSet) {
    for (bool can_exchange : {true, false}) {
        const long calls = CallsOfACleanWrite(true, can_exchange);
        // Guards the loop below: with a count near zero it would pass having tried next to
        // nothing.
        ASSERT_GT(calls, 8);
        for (long step = 1; step <= calls; ++step) {
            // Each step needs its own drive, as the previous one may have replaced the set.
            DriveRoot drive(OldSet());
            const std::vector<FileState> before = States(drive);
            FaultyDisk disk(step, FaultyDisk::Fault::Fail, can_exchange);
            const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), disk);
            const std::string where =
                "step " + std::to_string(step) + (can_exchange ? "" : " without exchange");
            // The outcome decides which state to expect, so the test need not know which step
            // number is the swap.
            if (outcome.written) {
                EXPECT_TRUE(HoldsNewSet(drive)) << where;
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

TEST(WriteDataSet, AnyFailingStepOfAFirstWriteLeavesNoneOrAWholeSet) {
    const long calls = CallsOfACleanWrite(false, true);
    for (long step = 1; step <= calls; ++step) {
        DriveRoot drive;
        drive.RemoveVesk();
        FaultyDisk disk(step, FaultyDisk::Fault::Fail);
        const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), disk);
        if (outcome.written) {
            EXPECT_TRUE(HoldsNewSet(drive)) << step;
        } else {
            // With no set to begin with, unchanged means an empty drive: neither a set folder nor
            // a leftover new one.
            EXPECT_TRUE(Names(drive.Path()).empty()) << step;
        }
    }
}

// A pack killed at any step leaves the old set whole or the new one whole;
// a half-written new folder may stay beside it, never in its place.
TEST(WriteDataSet, InterruptedAtAnyStepLeavesOneWholeSet) {
    for (bool can_exchange : {true, false}) {
        const long calls = CallsOfACleanWrite(true, can_exchange);
        for (long step = 1; step <= calls; ++step) {
            DriveRoot drive(OldSet());
            const std::vector<FileState> before = States(drive);
            // The fault ends the whole process, so the write runs in a child, and the parent
            // inspects the drive it left.
            const pid_t child = fork();
            if (child == 0) {
                FaultyDisk disk(step, FaultyDisk::Fault::Exit, can_exchange);
                WriteDataSet(drive.Path(), NewFiles(), disk);
                // Reached only if the chosen step never came; the check for 99 then fails. It also
                // keeps the child from running on into the rest of the test.
                _exit(0);
            }
            int status = 0;
            waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 99) << step;
            const std::string where =
                "step " + std::to_string(step) + (can_exchange ? "" : " without exchange");
            if (can_exchange) {
                EXPECT_TRUE(States(drive) == before || HoldsNewSet(drive)) << where;
            } else {
                // Between the two renames there is briefly no set at all.
                const bool none = drive.State(DataFileRole::Index).exists == false &&
                                  Names(drive.VeskPath()).empty();
                // The third case demands an empty or missing set folder, not just a missing index,
                // so a folder with some of its files still fails.
                EXPECT_TRUE(States(drive) == before || HoldsNewSet(drive) || none) << where;
            }
        }
    }
}

struct Refused {
    const char* name;
    // Returns void because ASSERT macros leave the function they stand in with a plain return; a
    // failed one ends only the lambda.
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
             // The real file has to go first, since symlink fails on a name that exists. The
             // target is a regular file, so a check that followed links would accept the entry.
             d.Remove(DataFileRole::Index);
             ASSERT_EQ(symlink("/etc/passwd", d.FilePath(DataFileRole::Index).c_str()), 0);
         },
         DataFileLeaf(DataFileRole::Index)},
    };
    for (const Refused& c : cases) {
        DriveRoot drive(OldSet());
        c.prepare(drive);
        // Taken after prepare, so the foreign entry belongs to the state that must survive.
        const std::vector<FileState> before = States(drive);
        const std::vector<std::string> names = Names(drive.VeskPath());
        const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
        EXPECT_FALSE(outcome.written) << c.name;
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
    // The link leads to a complete, valid set, which leaves the link itself as the only ground for
    // refusal.
    ASSERT_EQ(symlink(elsewhere.VeskPath().c_str(), linked.VeskPath().c_str()), 0);
    const WriteOutcome refused = WriteDataSet(linked.Path(), NewFiles(), HostDisk());
    EXPECT_FALSE(refused.written);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors[0].find("a link"), std::string::npos) << refused.errors[0];
    EXPECT_EQ(States(elsewhere), before);
    EXPECT_EQ(Names(linked.Path()), std::vector<std::string>{std::string(SetFolderLeaf)});
}

TEST(WriteDataSet, FilesKeepTheOwnersWriteBitWhateverTheUmask) {
    DriveRoot drive;
    drive.RemoveVesk();
    // This mask strips every write bit: a file created with 0644 would come out as 0444.
    const mode_t old_mask = umask(0222);
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    // The mask belongs to the whole process, so it is put back before an ASSERT can leave the test
    // early.
    umask(old_mask);
    ASSERT_TRUE(outcome.written);
    for (DataFileRole role : Roles) {
        struct stat info {};
        ASSERT_EQ(stat(drive.FilePath(role).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644u);
    }
}

}  // namespace
