// Replacing a set in a drive root that other users share: what they may
// plant under the names of interrupted packs is left alone, a drive root they
// may change under the write is refused, and a new set never gives anyone
// more than the old one did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "tests/support/as_nobody.h"
#include "tests/support/data_set.h"
#include "tests/support/replaced_sets.h"
#include "tests/support/root_only.h"
#include "tools/set/write_data_set.h"

namespace {

constexpr uid_t Nobody = NobodyId;
constexpr DataFileRole Roles[] = {DataFileRole::Index, DataFileRole::Quotation,
                                  DataFileRole::Author};

bool HoldsNewSet(const DriveRoot& drive) {
    const DataSetFiles files = NewFiles();
    return drive.State(DataFileRole::Index).bytes == files.index &&
           drive.State(DataFileRole::Quotation).bytes == files.quotations &&
           drive.State(DataFileRole::Author).bytes == files.authors;
}

// What stands at a path: its own look (a link's, not its target's), and the
// names, modes and bytes of everything beneath a folder.
struct Standing {
    bool exists = false;
    struct stat info {};
    std::map<std::string, std::string> below;  // name -> mode and bytes

    bool operator==(const Standing& other) const {
        return exists == other.exists && info.st_dev == other.info.st_dev &&
               info.st_ino == other.info.st_ino && info.st_mode == other.info.st_mode &&
               info.st_uid == other.info.st_uid &&
               info.st_mtim.tv_nsec == other.info.st_mtim.tv_nsec && below == other.below;
    }
};

Standing StandingAt(const std::string& path) {
    Standing standing;
    standing.exists = lstat(path.c_str(), &standing.info) == 0;
    if (!standing.exists || !S_ISDIR(standing.info.st_mode)) return standing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        struct stat info {};
        lstat(entry.path().c_str(), &info);
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " ";
        if (S_ISREG(info.st_mode)) what += ReadHostFile(entry.path());
        if (S_ISLNK(info.st_mode)) what += std::filesystem::read_symlink(entry.path()).string();
        standing.below[entry.path().string()] = what;
    }
    return standing;
}

// A process id that no process holds now.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

void Chown(const std::string& path, uid_t user) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0) << entry.path();
    }
    ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path;
}

// What a user sharing the drive root may put under a name pack gives its own
// folders, with `victim`, someone's set elsewhere, for links to lead to.
struct Plant {
    const char* name;
    bool needs_root;  // to make something another user owns
    std::function<void(const std::string& at, const DriveRoot& victim)> make;
};

std::vector<Plant> Plants() {
    const auto folder_of = [](uid_t owner, bool data_files) {
        return [owner, data_files](const std::string& at, const DriveRoot&) {
            ASSERT_EQ(mkdir(at.c_str(), 0755), 0);
            if (data_files) {
                for (DataFileRole role : Roles) WriteHostFile(at + "/" + DataFileLeaf(role), "x");
            }
            if (owner != getuid()) Chown(at, owner);
        };
    };
    return {
        {"a link to another set's folder", false,
         [](const std::string& at, const DriveRoot& victim) {
             ASSERT_EQ(symlink(victim.VeskPath().c_str(), at.c_str()), 0);
         }},
        {"a link to another set's file", false,
         [](const std::string& at, const DriveRoot& victim) {
             ASSERT_EQ(symlink(victim.FilePath(DataFileRole::Index).c_str(), at.c_str()), 0);
         }},
        {"a plain file", false,
         [](const std::string& at, const DriveRoot&) { WriteHostFile(at, "mine"); }},
        {"a folder of this user's holding a link under a data file's name", false,
         [](const std::string& at, const DriveRoot& victim) {
             ASSERT_EQ(mkdir(at.c_str(), 0755), 0);
             const std::string link = at + "/" + DataFileLeaf(DataFileRole::Quotation);
             ASSERT_EQ(symlink(victim.FilePath(DataFileRole::Quotation).c_str(), link.c_str()), 0);
         }},
        {"a folder of this user's holding a folder", false,
         [](const std::string& at, const DriveRoot&) {
             ASSERT_EQ(mkdir(at.c_str(), 0755), 0);
             ASSERT_EQ(mkdir((at + "/" + DataFileLeaf(DataFileRole::Index)).c_str(), 0755), 0);
         }},
        {"a folder of another user's holding data files", true, folder_of(Nobody, true)},
        {"an empty folder of another user's", true, folder_of(Nobody, false)},
    };
}

// Under each name an interrupted pack's folder may have, with and without
// a set folder beside it: the write goes on, the plant and the set it may
// lead to stay as they were, one warning names it, and it never becomes the
// set folder.
TEST(SharedDrive, WhatOthersPlantUnderALeftoversNameIsLeftAlone) {
    for (const Plant& plant : Plants()) {
        if (plant.needs_root && !RunningAsRoot()) continue;
        for (const char* stem : {".vesk-new-", ".vesk-old-"}) {
            for (bool has_set : {true, false}) {
                const std::string where =
                    std::string(plant.name) + " as " + stem + (has_set ? "" : ", no set");
                DriveRoot victim(OldSet());
                const Standing victim_before = StandingAt(victim.Path());
                DriveRoot drive(OldSet());
                if (!has_set) drive.RemoveVesk();
                const std::string planted = drive.Path() + "/" + stem + std::to_string(GonePid());
                plant.make(planted, victim);
                if (testing::Test::HasFatalFailure()) return;
                const Standing plant_before = StandingAt(planted);

                const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
                EXPECT_TRUE(outcome.written) << where;
                EXPECT_TRUE(outcome.errors.empty()) << where << ": " << outcome.errors[0];
                EXPECT_TRUE(HoldsNewSet(drive)) << where;
                struct stat set {};
                ASSERT_EQ(lstat(drive.VeskPath().c_str(), &set), 0) << where;
                EXPECT_TRUE(S_ISDIR(set.st_mode)) << where;
                EXPECT_EQ(set.st_uid, geteuid()) << where;
                EXPECT_NE(set.st_ino, plant_before.info.st_ino) << where;
                EXPECT_EQ(StandingAt(planted), plant_before) << where;
                EXPECT_EQ(StandingAt(victim.Path()), victim_before) << where;
                ASSERT_EQ(outcome.warnings.size(), 1u) << where;
                EXPECT_NE(outcome.warnings[0].find(planted + " is named as an interrupted"),
                          std::string::npos)
                    << outcome.warnings[0];
                EXPECT_NE(outcome.warnings[0].find("left alone"), std::string::npos);
            }
        }
    }
}

struct DriveMode {
    mode_t mode;
    bool refused;
};

// A drive root whose group or everyone may write it without the sticky bit
// is refused, naming it, with nothing written; a sticky one is not.
TEST(SharedDrive, ADriveRootOthersMayChangeUnderTheWriteIsRefused) {
    const DriveMode modes[] = {
        {0777, true},   {0775, true},   {0757, true},  {02775, true},
        {01777, false}, {01775, false}, {0755, false}, {02755, false},
    };
    for (const DriveMode& m : modes) {
        DriveRoot drive(OldSet());
        ASSERT_EQ(chmod(drive.Path().c_str(), m.mode), 0);
        const Standing before = StandingAt(drive.Path());
        const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
        EXPECT_EQ(outcome.written, !m.refused) << std::oct << m.mode;
        if (m.refused) {
            ASSERT_EQ(outcome.errors.size(), 1u) << std::oct << m.mode;
            EXPECT_EQ(outcome.errors[0].rfind(drive.Path() + ": other users may write", 0), 0u)
                << outcome.errors[0];
            EXPECT_EQ(StandingAt(drive.Path()), before) << std::oct << m.mode;
        }
        chmod(drive.Path().c_str(), 0755);
    }
}

TEST(SharedDrive, ADriveRootOfAnotherUserIsRefused) {
    SKIP_UNLESS_ROOT("give a drive root to another user");
    DriveRoot drive(OldSet());
    ASSERT_EQ(chown(drive.Path().c_str(), Nobody, Nobody), 0);
    const Standing before = StandingAt(drive.Path());
    const WriteOutcome outcome = WriteDataSet(drive.Path(), NewFiles(), HostDisk());
    EXPECT_FALSE(outcome.written);
    ASSERT_EQ(outcome.errors.size(), 1u);
    EXPECT_EQ(outcome.errors[0].rfind(drive.Path() + " belongs to another user", 0), 0u)
        << outcome.errors[0];
    EXPECT_EQ(StandingAt(drive.Path()), before);
    chown(drive.Path().c_str(), 0, 0);
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A new set never carries a setuid, setgid or sticky bit, whatever the old
// one or the drive root had; a set of another owner and group keeps, for the
// group, only what everyone had.
TEST(SharedDrive, RightsNeverGrow) {
    DriveRoot drive(OldSet());
    // A setgid drive root hands its bit on to a new folder.
    ASSERT_EQ(chmod(drive.Path().c_str(), 02755), 0);
    ASSERT_EQ(chmod(drive.VeskPath().c_str(), 01755), 0);
    ASSERT_EQ(chmod(drive.FilePath(DataFileRole::Index).c_str(), 04755), 0);
    ASSERT_TRUE(WriteDataSet(drive.Path(), NewFiles(), HostDisk()).written);
    EXPECT_EQ(ModeOf(drive.VeskPath()), 0755u);
    EXPECT_EQ(ModeOf(drive.FilePath(DataFileRole::Index)), 0755u);
    EXPECT_EQ(ModeOf(drive.FilePath(DataFileRole::Quotation)), 0644u);
    chmod(drive.Path().c_str(), 0755);
    if (!RunningAsRoot()) return;

    // Another user's set, its group allowed to write it: the new one is
    // this user's, and no one else may write it.
    DriveRoot theirs(OldSet());
    ASSERT_EQ(chmod(theirs.FilePath(DataFileRole::Quotation).c_str(), 0666), 0);
    Chown(theirs.VeskPath(), Nobody);  // which clears setuid and setgid bits
    ASSERT_EQ(chmod(theirs.VeskPath().c_str(), 02775), 0);
    ASSERT_EQ(chmod(theirs.FilePath(DataFileRole::Index).c_str(), 06664), 0);
    ASSERT_TRUE(WriteDataSet(theirs.Path(), NewFiles(), HostDisk()).written);
    struct stat set {};
    ASSERT_EQ(lstat(theirs.VeskPath().c_str(), &set), 0);
    EXPECT_EQ(set.st_uid, 0u);
    EXPECT_EQ(ModeOf(theirs.VeskPath()), 0755u);
    EXPECT_EQ(ModeOf(theirs.FilePath(DataFileRole::Index)), 0644u);
    EXPECT_EQ(ModeOf(theirs.FilePath(DataFileRole::Quotation)), 0666u)
        << "everyone could write the old file";
    EXPECT_EQ(ModeOf(theirs.FilePath(DataFileRole::Author)), 0644u);
}

}  // namespace
