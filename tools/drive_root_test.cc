// Set folders given where a drive root is wanted, in folder trees on the
// host: what is taken for one, the drive root named as meant, and a pack
// that would write a set inside a set.
#include "tools/drive_root.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/data_set.h"

namespace {

class SetFolders : public testing::Test {
  protected:
    SetFolders() {
        DataSet one;
        one.Add("A quotation.", "An author");
        // <base>/root is a drive root: its set in root/vesk.
        drive_ = std::make_unique<DriveRoot>(one);
        base_ = std::filesystem::canonical(drive_->Path()).string();
        Make("root");
        std::filesystem::rename(base_ + "/vesk", base_ + "/root/vesk");
    }

    void Make(const std::string& folder) const {
        std::filesystem::create_directories(base_ + "/" + folder);
    }
    void Put(const std::string& file) const { WriteHostFile(base_ + "/" + file, "data"); }
    // A path under the base, as the test names it (the base's real path).
    std::string At(const std::string& path) const { return base_ + "/" + path; }

    std::unique_ptr<DriveRoot> drive_;
    std::string base_;
};

TEST_F(SetFolders, ASetFolderGivenForADriveRootNamesTheOneMeant) {
    Make("upper/VESK");
    Put("upper/VESK/VESK300Q.DAT");
    Make("empty/vesk");
    Make("own/vesk/vesk");  // a drive root named vesk: its set is own/vesk/vesk
    Put("own/vesk/vesk/vesk300i.dat");
    Make("nested/vesk/vesk");  // a set inside a set
    Put("nested/vesk/vesk300i.dat");
    Put("nested/vesk/vesk/vesk300i.dat");
    symlink((base_ + "/root/vesk").c_str(), (base_ + "/link").c_str());
    Make("named/vesk");
    WriteHostFile(At("named/vesk/notes.txt"), "");
    Make("plain");
    Put("plain/vesk300i.dat");  // data files, but not in a folder named vesk

    const struct {
        std::string drive;
        std::string said;  // "" for nothing
    } cases[] = {
        {"root", ""},
        {"root/vesk", "root/vesk is a set folder, not a drive root (it holds vesk300"},
        {"root/vesk/", "root/vesk/ is a set folder, not a drive root (it holds vesk300"},
        {"upper/VESK",
         "upper/VESK is a set folder, not a drive root (it holds VESK300Q.DAT): "
         "did you mean " +
             At("upper") + "?"},
        {"empty/vesk",
         "empty/vesk is no drive root but named as a set folder (it holds no vesk "
         "folder): did you mean " +
             At("empty") + "?"},
        {"named/vesk", "named/vesk is no drive root but named as a set folder"},
        {"own/vesk", ""},
        {"own/vesk/vesk", "did you mean " + At("own/vesk") + "?"},
        {"nested/vesk",
         "nested/vesk is a set folder, not a drive root (it holds vesk300i.dat): "
         "did you mean " +
             At("nested") + "?"},
        // Above the set folders it lies in.
        {"nested/vesk/vesk", "did you mean " + At("nested") + "?"},
        {"link", "link is a set folder, not a drive root (it holds vesk300"},
        {"plain", ""},
        {"missing/vesk", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        for (const bool writing : {false, true}) {
            const std::string said = SetFolderTrouble(At(c.drive), writing);
            if (c.said.empty()) {
                EXPECT_EQ(said, "") << writing;
            } else {
                EXPECT_NE(said.find(c.said), std::string::npos) << said;
                EXPECT_EQ(said.rfind(At(c.drive), 0), 0u) << said;
            }
        }
    }
}

TEST_F(SetFolders, APackWritesNoSetInsideASet) {
    Make("root/vesk/kept");
    Make("empty/vesk");
    const struct {
        std::string drive;
        std::string said;
    } cases[] = {
        {"root/vesk/new", At("root/vesk/new") + " would be made in the set folder " +
                              At("root/vesk") + " (it holds vesk300"},
        {"root/vesk/kept", At("root/vesk/kept") + " lies in the set folder " + At("root/vesk")},
        {"new", ""},
        {"empty/vesk/new", ""},  // no set there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        const std::string said = SetFolderTrouble(At(c.drive), true);
        if (c.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
            EXPECT_NE(said.find("a set inside a set: did you mean " + At("root") + "?"),
                      std::string::npos)
                << said;
        }
        EXPECT_EQ(SetFolderTrouble(At(c.drive), false), "");  // readers read what is there
    }
}

TEST(DriveRootTrouble, AFolderOrOneToMake) {
    DriveRoot drive;
    const std::string file = drive.FilePath(DataFileRole::Index);
    EXPECT_EQ(DriveRootTrouble(drive.Path(), false), "");
    EXPECT_EQ(DriveRootTrouble(drive.Path() + "/new", true), "");
    EXPECT_EQ(DriveRootTrouble(drive.Path() + "/new", false), drive.Path() + "/new does not exist");
    EXPECT_EQ(DriveRootTrouble(drive.Path() + "/new/below", true),
              drive.Path() + "/new does not exist");
    EXPECT_EQ(DriveRootTrouble(file, true), file + " is not a folder");
}

}  // namespace
