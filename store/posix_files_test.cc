// The data files on the host: how they are opened, sized, read and refused.
#include "store/posix_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/read_text.h"
#include "tests/support/as_nobody.h"
#include "tests/support/data_set.h"
#include "tests/support/root_only.h"

namespace {

const ShortText QuotationName(DataFileDosName(DataFileRole::Quotation));

ShortText AuthorNameInFolder() { return ShortText(DataFileDosName(DataFileRole::Author)); }

// Opens the quotation file and reports just the code. With `kept` the open handle passes to the
// caller, who must close it; otherwise it is closed here, so repeated calls do not use up
// descriptors.
std::uint16_t OpenCode(PosixFiles& files, FileHandle* kept = nullptr) {
    FileHandle handle = NoFile;
    const std::uint16_t code = files.Open(QuotationName, handle);
    if (code == 0) {
        if (kept != nullptr) {
            *kept = handle;
        } else {
            files.Close(handle);
        }
    }
    return code;
}

TEST(PosixFiles, OpensAReadableWritableFileForReadingAndWriting) {
    DataSet set;
    set.AddQuote("hello");
    DriveRoot drive(set);
    PosixFiles files(drive.Path().c_str());
    FileHandle handle = NoFile;
    ASSERT_EQ(OpenCode(files, &handle), 0);
    EXPECT_EQ(fcntl(handle, F_GETFL) & O_ACCMODE, O_RDWR);
    EXPECT_NE(fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
    std::uint64_t size = 0;
    EXPECT_EQ(files.Size(handle, size), 0);
    EXPECT_EQ(size, 8u);
    std::uint8_t buffer[16];
    std::size_t got = 0;
    EXPECT_EQ(files.ReadAt(handle, 1, buffer, sizeof buffer, got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), std::string("ello\0\0\0", 7));
    for (const std::uint64_t past_the_end : {std::uint64_t{0xFFFFFFFC}, std::uint64_t{1} << 32,
                                             std::uint64_t{1} << 63, ~std::uint64_t{3}}) {
        got = 1;
        EXPECT_EQ(files.ReadAt(handle, past_the_end, buffer, 4, got), 0) << past_the_end;
        EXPECT_EQ(got, 0u) << "a position past the end reads nothing: " << past_the_end;
    }
    files.Close(handle);
}

// One PosixFiles serves all four cases. The folder stays held after each refusal, while the file
// is looked up afresh, so each change made to it is seen.
TEST(PosixFiles, NotARegularFileOrMarkedReadOnlyIsAccessDenied) {
    DriveRoot drive;
    PosixFiles files(drive.Path().c_str());
    drive.MarkReadOnly(DataFileRole::Quotation);
    EXPECT_EQ(OpenCode(files), 5) << "no write bit, even for root";
    drive.ReplaceWithDirectory(DataFileRole::Quotation);
    EXPECT_EQ(OpenCode(files), 5);
    ASSERT_EQ(rmdir(drive.FilePath(DataFileRole::Quotation).c_str()), 0);
    // The mode carries the owner's write bit, so it is the type and not the mode that gets the
    // FIFO refused. The directory had to go first, as mkfifo does not replace an existing name.
    ASSERT_EQ(mkfifo(drive.FilePath(DataFileRole::Quotation).c_str(), 0666), 0);
    EXPECT_EQ(OpenCode(files), 5) << "a FIFO is refused without blocking";
    ASSERT_EQ(unlink(drive.FilePath(DataFileRole::Quotation).c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", drive.FilePath(DataFileRole::Quotation).c_str()), 0);
    EXPECT_EQ(OpenCode(files), 5) << "a device behind a link";
}

// A write bit passes the mode check; the open itself decides, and root may
// open a file whose mode denies reading.
TEST(PosixFiles, OneWriteBitIsEnoughToTry) {
    SKIP_UNLESS_ROOT("open a file of mode 0200");
    DriveRoot drive;
    PosixFiles files(drive.Path().c_str());
    ASSERT_EQ(chmod(drive.FilePath(DataFileRole::Quotation).c_str(), 0200), 0);
    EXPECT_EQ(OpenCode(files), 0);
}

TEST(PosixFiles, WithoutWritePermissionTheFileIsOpenedReadOnly) {
    SKIP_UNLESS_ROOT("become another user");
    DataSet set;
    set.AddQuote("shared");
    set.AddAuthor("secret");
    DriveRoot drive(set);  // root-owned, 0644
    // The owner's write bit lets the file past the mode check, but another user is refused both
    // the read-write and the read-only open; the second refusal becomes 5.
    ASSERT_EQ(chmod(drive.FilePath(DataFileRole::Author).c_str(), 0600), 0);
    const std::string root = drive.Path();

    // Each step in the child returns its own number, so a failing run shows how far it came: 1 the
    // open, 2 the access mode, 3 the second open as a DataFile, 4 the read, 5 the text. gtest
    // failures noted in a child would not reach the parent.
    EXPECT_EQ(AsNobody([&] {
                  PosixFiles files(root.c_str());
                  FileHandle handle = NoFile;
                  if (files.Open(QuotationName, handle) != 0) return 1;
                  if ((fcntl(handle, F_GETFL) & O_ACCMODE) != O_RDONLY) return 2;
                  DataFile data;
                  if (!OpenDataFile(data, files, QuotationName, QuotationRecordSize).Ok()) return 3;
                  ShortText text(MaxQuotationBytes);
                  if (!ReadTerminatedText(data, 0, text).Ok()) return 4;
                  return text.View() == "shared" ? 0 : 5;
              }),
              0);
    EXPECT_EQ(AsNobody([&] {
                  PosixFiles files(root.c_str());
                  FileHandle handle = NoFile;
                  return static_cast<int>(
                      files.Open(ShortText(DataFileDosName(DataFileRole::Author)), handle));
              }),
              5)
        << "neither writing nor reading allowed";
}

TEST(PosixFiles, NoDescriptorLeftIsTooManyOpenFiles) {
    DriveRoot drive;
    // The limit and the closed descriptors would spoil the tests that follow, so they are confined
    // to a child.
    const pid_t child = fork();
    if (child == 0) {
        // Made before the limit: the sanitizers' checks need descriptors too.
        PosixFiles files(drive.Path().c_str());
        FileHandle handle = NoFile;
        // open gives the lowest free number, so all below `lowest` are in use. With everything
        // from there up closed and the limit set to `lowest`, no number is left to give, whatever
        // the child inherited. If `lowest` is 3, the limit allows 0 to 2, which are taken.
        const int lowest = open("/dev/null", O_RDONLY);
        struct rlimit limit {
            static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)
        };
        close(lowest);
        for (int fd = lowest; fd < 1024; ++fd) close(fd);
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(10);
        // The code itself becomes the exit status; 10 above marks a limit that could not be set.
        _exit(files.Open(QuotationName, handle));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
}

// The open of `name` under `root` by a user who may search the set folder but
// not list it: as root, user nobody in a root-owned folder of mode 0711;
// otherwise this user in a folder of its own of mode 0311. The code, or 99
// when the open succeeds but the file cannot be read.
int OpenInSearchOnlyFolder(const DriveRoot& drive, const ShortText& name) {
    chmod(drive.VeskPath().c_str(), RunningAsRoot() ? 0711 : 0311);
    const std::string root = drive.Path();
    const auto open = [&] {
        PosixFiles files(root.c_str());
        FileHandle handle = NoFile;
        const std::uint16_t code = files.Open(name, handle);
        if (code != 0) return static_cast<int>(code);
        std::uint8_t byte = 0;
        std::size_t got = 0;
        return files.ReadAt(handle, 0, &byte, 1, got) == 0 && got == 1 ? 0 : 99;
    };
    const int code = RunningAsRoot() ? AsNobody(open) : open();
    chmod(drive.VeskPath().c_str(), 0755);
    return code;
}

// Exact names need no listing of their folder; a name found ignoring case
// does, and there the folder's mode decides.
TEST(PosixFiles, AFolderThatMayBeSearchedButNotListedServesExactNames) {
    DataSet set;
    set.Add("searched", "not listed");
    DriveRoot drive(set);
    EXPECT_EQ(OpenInSearchOnlyFolder(drive, QuotationName), 0);
    EXPECT_EQ(OpenInSearchOnlyFolder(drive, AuthorNameInFolder()), 0);
    drive.RenameFile(DataFileRole::Author, "VESK300A.DAT");
    EXPECT_EQ(OpenInSearchOnlyFolder(drive, AuthorNameInFolder()), 5);
    EXPECT_EQ(OpenInSearchOnlyFolder(drive, QuotationName), 0);
}

// A data file that is a program running now refuses a write open (ETXTBSY);
// it is read through a read-only open, as a file this user may not write.
TEST(PosixFiles, ARunningProgramIsOpenedReadOnly) {
    DriveRoot drive;
    const std::string path = drive.FilePath(DataFileRole::Quotation);
    WriteHostFile(path, ReadHostFile("/bin/sleep"));
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
    const pid_t child = fork();
    if (child == 0) {
        execl(path.c_str(), "sleep", "60", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Running once a write open meets ETXTBSY.
    bool running = false;
    for (int tries = 0; tries < 2000 && !running; ++tries) {
        const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        running = fd < 0 && errno == ETXTBSY;
        if (fd >= 0) close(fd);
        if (!running) usleep(5000);
    }
    if (running) {
        PosixFiles files(drive.Path().c_str());
        FileHandle handle = NoFile;
        EXPECT_EQ(OpenCode(files, &handle), 0);
        if (handle != NoFile) {
            EXPECT_EQ(fcntl(handle, F_GETFL) & O_ACCMODE, O_RDONLY);
            std::uint64_t size = 0;
            EXPECT_EQ(files.Size(handle, size), 0);
            EXPECT_GT(size, 0u);
            files.Close(handle);
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(running) << "the copy of sleep never ran";
}

}  // namespace

namespace {

const ShortText AuthorName("\\vesk\\vesk300a.dat");

// The files of a set come from the folder the first open found, whatever
// becomes of the path; letting go tells whether that folder was replaced.
TEST(PosixFiles, TheFilesOfASetComeFromTheFolderTheFirstOpenFound) {
    // The two sets differ in their texts, so the author text read later shows which folder it came
    // from.
    DataSet a, b;
    a.Add("quotation of A", "author of A");
    b.Add("quotation of B", "author of B");
    DriveRoot drive(a);
    DriveRoot other(b);
    PosixFiles files(drive.Path().c_str());
    FileHandle quotation = NoFile;
    ASSERT_EQ(files.Open(QuotationName, quotation), 0);
    // A writer swaps B in: A's folder moves aside, B's takes its path.
    const std::string aside = drive.Path() + "/old";
    // A rename changes the path and not the folder: the descriptor `files` holds still leads to
    // A's folder, now at "/old".
    ASSERT_EQ(rename(drive.VeskPath().c_str(), aside.c_str()), 0);
    ASSERT_EQ(rename(other.VeskPath().c_str(), drive.VeskPath().c_str()), 0);
    FileHandle author = NoFile;
    ASSERT_EQ(files.Open(AuthorName, author), 0);
    DataFile data;
    // This opens the author file a second time, again after the swap, to check its content and not
    // just that an open succeeds.
    ASSERT_TRUE(OpenDataFile(data, files, AuthorName, 2).Ok());
    ShortText text(39);
    ASSERT_TRUE(ReadTerminatedText(data, 0, text).Ok());
    EXPECT_EQ(std::string(text.View()), "author of A");
    CloseDataFile(data);
    // The path now has the inode of B's folder, which differs from the one noted at the first
    // open. The call also lets go of the folder, so the second one finds nothing held and returns
    // false at once.
    EXPECT_TRUE(files.ReleaseFolder(true)) << "the path holds another folder now";
    EXPECT_FALSE(files.ReleaseFolder(true)) << "nothing held";

    // Opened again, the files come from B's folder, which stays.
    ASSERT_TRUE(OpenDataFile(data, files, AuthorName, 2).Ok());
    ASSERT_TRUE(ReadTerminatedText(data, 0, text).Ok());
    EXPECT_EQ(std::string(text.View()), "author of B");
    // Nothing was moved since B's folder was found, so letting go reports no replacement, even
    // with files from it still open.
    EXPECT_FALSE(files.ReleaseFolder(true));
    CloseDataFile(data);
    files.Close(quotation);
    files.Close(author);
}

TEST(PosixFiles, AFolderRemovedWhileHeldCountsAsReplaced) {
    for (bool upper_case : {false, true}) {
        DriveRoot drive;
        // The second round gives the author file an upper-case name; the outcome must not depend
        // on the spelling.
        if (upper_case) drive.RenameFile(DataFileRole::Author, "VESK300A.DAT");
        PosixFiles files(drive.Path().c_str());
        FileHandle quotation = NoFile;
        ASSERT_EQ(files.Open(QuotationName, quotation), 0);
        files.Close(quotation);
        drive.RemoveVesk();
        FileHandle author = NoFile;
        // The same folder name is asked for, so the open looks in the removed folder still held
        // and does not search the path again.
        EXPECT_NE(files.Open(AuthorName, author), 0) << upper_case;
        // A failed file lookup leaves the folder held, so the caller can still ask afterwards
        // whether a replacement explains the failure.
        EXPECT_TRUE(files.ReleaseFolder(true)) << upper_case;
    }
}

TEST(PosixFiles, AFileMissingFromAFolderThatStaysIsNotAReplacement) {
    DriveRoot drive;
    drive.Remove(DataFileRole::Author);
    PosixFiles files(drive.Path().c_str());
    FileHandle handle = NoFile;
    ASSERT_EQ(files.Open(QuotationName, handle), 0);
    files.Close(handle);
    // 2 is a missing file, unlike 3, a missing folder, and is returned without waiting for another
    // look.
    EXPECT_EQ(files.Open(AuthorName, handle), 2);
    EXPECT_FALSE(files.ReleaseFolder(true));
    // Under another spelling, the folder is found as vesk300 finds it.
    drive.RenameVesk("VESK");
    // The release above is what lets this open search anew; a folder still held would have been
    // used again without a look at its path.
    EXPECT_EQ(files.Open(QuotationName, handle), 0);
    files.Close(handle);
    // The check uses the path as it was found, "VESK", and not the DOS name; on a host that tells
    // case apart, "vesk" would no longer exist and count as replaced.
    EXPECT_FALSE(files.ReleaseFolder(true));
}

// A lease held by another process makes the read-write open fail with
// EWOULDBLOCK; the read-only open is not refused.
TEST(PosixFiles, AReadLeaseElsewhereLeavesTheReadOnlyOpen) {
    DataSet set;
    set.AddQuote("leased");
    DriveRoot drive(set);
    // A read lease needs a descriptor opened for reading only.
    const int leased = open(drive.FilePath(DataFileRole::Quotation).c_str(), O_RDONLY);
    ASSERT_GE(leased, 0);
    if (fcntl(leased, F_SETLEASE, F_RDLCK) != 0) {
        close(leased);
        GTEST_SKIP() << "no leases here: " << std::strerror(errno);
    }
    // The break of the lease is told to this process with SIGIO.
    struct sigaction ignore {};
    struct sigaction saved {};
    // SIGIO would by default end the process, so it is ignored before the child's open can set it
    // off.
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGIO, &ignore, &saved);
    const std::string root = drive.Path();
    const pid_t child = fork();
    if (child == 0) {
        PosixFiles files(root.c_str());
        FileHandle handle = NoFile;
        // With O_NONBLOCK the conflicting open fails at once and does not wait for the lease to be
        // given up, so Open moves on to the read-only attempt.
        const std::uint16_t code = files.Open(QuotationName, handle);
        if (code != 0) _exit(code);
        // 99 marks a file opened in another mode; a failed open exits with its own code.
        _exit((fcntl(handle, F_GETFL) & O_ACCMODE) == O_RDONLY ? 0 : 99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The lease is given up before the old SIGIO action comes back, so no signal about it can meet
    // that action.
    fcntl(leased, F_SETLEASE, F_UNLCK);
    close(leased);
    sigaction(SIGIO, &saved, nullptr);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "code " << WEXITSTATUS(status);
}

}  // namespace

namespace {

// A writer that cannot exchange two folders leaves a moment between its two
// renames with no set folder at all: an open in that moment looks again and
// finds the new one.
TEST(PosixFiles, AFolderMissingForAMomentIsLookedForAgain) {
    DriveRoot drive;
    const std::string aside = drive.Path() + "/aside";
    int opened = 0;
    // The folder returns after about 2 ms and is looked for over about 9, but a busy machine may
    // wake the writer too late. So one success in five attempts is enough.
    for (int attempt = 0; attempt < 5; ++attempt) {
        ASSERT_EQ(rename(drive.VeskPath().c_str(), aside.c_str()), 0);
        std::thread writer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            rename(aside.c_str(), drive.VeskPath().c_str());
        });
        PosixFiles files(drive.Path().c_str());
        FileHandle handle = NoFile;
        if (files.Open(QuotationName, handle) == 0) {
            ++opened;
            files.Close(handle);
        }
        files.ReleaseFolder(true);
        // Joining makes sure the folder is back at its path before the next round moves it aside.
        writer.join();
    }
    EXPECT_GT(opened, 0);

    drive.RemoveVesk();
    PosixFiles files(drive.Path().c_str());
    FileHandle handle = NoFile;
    // Nobody brings the folder back this time, so all ten looks fail and the last code is
    // returned.
    EXPECT_EQ(files.Open(QuotationName, handle), 3) << "a folder that stays missing";
}

}  // namespace
