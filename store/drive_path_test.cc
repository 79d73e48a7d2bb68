// Where the data files are: the drive root, the backslashes, the
// case-insensitive search and its limits.
#include "store/drive_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/data_set.h"

namespace {

const ShortText QuotationName(DataFileDosName(DataFileRole::Quotation));

struct Found {
    std::uint16_t code;
    std::string path;
};

// The path is copied only on success, since a failed search can leave it cut off at the component
// that failed.
Found Find(const std::string& root, const ShortText& name = QuotationName) {
    HostPath path;
    struct stat status {};
    const std::uint16_t code = FindDataFile(root.c_str(), name, path, status);
    return {code, code == 0 ? std::string(path.text, path.length) : ""};
}

TEST(MapDataFileName, RootThenTheNameWithSlashes) {
    HostPath path;
    ASSERT_EQ(MapDataFileName("/srv/dos", ShortText("\\set\\file.dat"), path), 0);
    EXPECT_EQ(std::string(path.text, path.length), "/srv/dos/set/file.dat");
    ASSERT_EQ(MapDataFileName("/", ShortText("\\a\\b\\c"), path), 0);
    EXPECT_STREQ(path.text, "//a/b/c");
}

TEST(MapDataFileName, APathTooLongForTheBufferIsPathNotFound) {
    // QuotationName has 18 characters: 4,077 + 18 = 4,095, which leaves the last of the 4,096
    // bytes for the NUL. One more root character makes the length equal to the size, which is
    // refused.
    const std::string fits(HostPathSize - 1 - 18, 'r');
    HostPath path;
    EXPECT_EQ(MapDataFileName(fits.c_str(), QuotationName, path), 0);
    EXPECT_EQ(path.length, HostPathSize - 1);
    const std::string too_long = fits + "r";
    EXPECT_EQ(MapDataFileName(too_long.c_str(), QuotationName, path), 3);
    EXPECT_EQ(Find(too_long).code, 3);
}

TEST(MapDataFileName, IntoAnyBufferItSaysTheRoomItNeeds) {
    char small[8] = "unset";
    EXPECT_EQ(MapDataFileName("/srv/dos", QuotationName, small, sizeof small), 8u + 18u);
    EXPECT_STREQ(small, "unset");  // nothing written where it does not fit
    EXPECT_EQ(MapDataFileName("/r", QuotationName, nullptr, 0), 2u + 18u);
    char room[21];
    EXPECT_EQ(MapDataFileName("/r", QuotationName, room, sizeof room), 20u);
    EXPECT_STREQ(room, "/r/vesk/vesk300q.dat");
}

TEST(CurrentDriveRoot, VeskDriveOrTheBuildsDefault) {
    setenv("VESK_DRIVE", "/some/where", 1);
    EXPECT_STREQ(CurrentDriveRoot(), "/some/where");
    setenv("VESK_DRIVE", "", 1);
    EXPECT_STREQ(CurrentDriveRoot(), VESK_DEFAULT_DRIVE);
    unsetenv("VESK_DRIVE");
    EXPECT_STREQ(CurrentDriveRoot(), VESK_DEFAULT_DRIVE);
}

TEST(FindDataFile, AsWrittenAndThroughTheCaseInsensitiveSearch) {
    DriveRoot drive;
    EXPECT_EQ(Find(drive.Path()).path, drive.FilePath(DataFileRole::Quotation));
    // The root's trailing slash and the name's leading one give a doubled separator, which stays
    // in the result because the first stat finds the whole path as written.
    EXPECT_EQ(
        Find(drive.Path() + "/").path,
        drive.Path() + "/" + drive.FilePath(DataFileRole::Quotation).substr(drive.Path().size()));

    // From here the first stat fails and the walk corrects one component at a time, taking each
    // spelling from the directory entry: first the file alone, then folder and file.
    drive.RenameFile(DataFileRole::Quotation, "VESK300Q.DAT");
    EXPECT_EQ(Find(drive.Path()).path, drive.Path() + "/vesk/VESK300Q.DAT");
    drive.RenameVesk("VESK");
    EXPECT_EQ(Find(drive.Path()).path, drive.Path() + "/VESK/VESK300Q.DAT");
    drive.RenameVesk("VeSk");
    drive.RenameFile(DataFileRole::Quotation, "Vesk300Q.dat");
    EXPECT_EQ(Find(drive.Path()).path, drive.Path() + "/VeSk/Vesk300Q.dat");
}

TEST(FindDataFile, TheSpellingAsWrittenWinsOverOtherSpellings) {
    DriveRoot drive;
    // This needs a host folder that tells case apart. FindDataPath stats the exact path first and
    // returns before a search could count two matches.
    WriteHostFile(drive.VeskPath() + "/VESK300Q.DAT", "other");
    ASSERT_EQ(mkdir((drive.Path() + "/VESK").c_str(), 0755), 0);
    EXPECT_EQ(Find(drive.Path()).path, drive.FilePath(DataFileRole::Quotation));
}

TEST(FindDataFile, AnAmbiguousMatchIsRefused) {
    DriveRoot drive;
    drive.RenameFile(DataFileRole::Quotation, "VESK300Q.DAT");
    // Neither spelling is the one asked for, so the exact stat fails and the search counts two
    // matches.
    WriteHostFile(drive.VeskPath() + "/Vesk300q.dat", "other");
    EXPECT_EQ(Find(drive.Path()).code, 2) << "two spellings of the file";

    DriveRoot directories;
    directories.RenameVesk("VESK");
    ASSERT_EQ(mkdir((directories.Path() + "/Vesk").c_str(), 0755), 0);
    EXPECT_EQ(Find(directories.Path()).code, 3) << "two spellings of the directory";
}

TEST(FindDataFile, MissingPiecesAndTheirCodes) {
    DriveRoot drive;
    drive.Remove(DataFileRole::Quotation);
    EXPECT_EQ(Find(drive.Path()).code, 2) << "file missing";
    drive.RemoveVesk();
    EXPECT_EQ(Find(drive.Path()).code, 3) << "directory missing";
    // The stat of the folder's path succeeds here, on a plain file; the next component fails with
    // ENOTDIR, which is 3 even for a file.
    WriteHostFile(drive.VeskPath(), "a file, not a directory");
    EXPECT_EQ(Find(drive.Path()).code, 3) << "vesk is not a directory";
    // A missing root shows when the walk opens it to search for the first component: ENOENT on a
    // directory is 3.
    EXPECT_EQ(Find(drive.Path() + "/no-such-root").code, 3) << "root missing";
    EXPECT_EQ(Find(drive.VeskPath()).code, 3) << "root is a file";
}

TEST(FindDataFile, TheRootItselfIsNeverSearched) {
    DriveRoot drive;
    std::string upper = drive.Path();
    const std::size_t slash = upper.rfind('/');
    // Only the root's last component changes, so its parent still exists and a search there would
    // have found the real spelling.
    for (std::size_t i = slash + 1; i < upper.size(); ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    ASSERT_NE(upper, drive.Path());
    EXPECT_EQ(Find(upper).code, 3);
}

TEST(FindDataFile, ASymlinkLoopIsPathNotFound) {
    DriveRoot drive;
    drive.RemoveVesk();
    // The link's target is a bare name, resolved in the link's own folder. The stat gives ELOOP,
    // not ENOENT, so no search is tried.
    ASSERT_EQ(symlink(std::string(SetFolderLeaf).c_str(), (drive.VeskPath()).c_str()), 0);
    EXPECT_EQ(Find(drive.Path()).code, 3);
}

}  // namespace
