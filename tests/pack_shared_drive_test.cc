// vesk-data pack in a drive root that other users share, as they would try
// it: a user who owns the old set changes names between any two of pack's
// steps (a preloaded library holds pack before each of them), or plants
// links under the names pack gives its own folders; another process holds
// the lock. Nothing outside the drive root changes, pack's status says
// what it did, and a set it reports written is its own, whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/as_nobody.h"
#include "tests/support/child.h"
#include "tests/support/data_set.h"
#include "tests/support/emulation.h"
#include "tests/support/refuse_exchange.h"
#include "tests/support/root_only.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uid_t Nobody = NobodyId;
constexpr DataFileRole Roles[] = {DataFileRole::Index, DataFileRole::Quotation,
                                  DataFileRole::Author};
constexpr char NewCollection[] = "The new set says this.\n-- Packer\n";

std::string VeskData() { return VESK_DATA_PATH; }

// Everything under a folder, each entry by its path: type, mode, owner,
// modification time, and its bytes or a link's target.
using Tree = std::map<std::string, std::string>;

Tree TreeOf(const std::string& folder, const std::string& except = "") {
    Tree tree;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        const std::string path = entry->path().string();
        if (path == except) {
            entry.disable_recursion_pending();
            continue;
        }
        struct stat info {};
        lstat(path.c_str(), &info);
        std::string what = std::to_string(info.st_mode) + " " + std::to_string(info.st_uid) + " " +
                           std::to_string(info.st_mtim.tv_sec) + "." +
                           std::to_string(info.st_mtim.tv_nsec) + " ";
        if (S_ISREG(info.st_mode)) what += ReadHostFile(path);
        if (S_ISLNK(info.st_mode)) what += std::filesystem::read_symlink(path).string();
        tree[path] = what;
    }
    return tree;
}

void WriteSet(const std::string& folder, const DataSet& set) {
    mkdir(folder.c_str(), 0755);
    const std::string* bytes[] = {&set.index, &set.quotes, &set.authors};
    for (int i = 0; i < 3; ++i) WriteHostFile(folder + "/" + DataFileLeaf(Roles[i]), *bytes[i]);
}

std::vector<std::string> SetBytes(const std::string& folder) {
    std::vector<std::string> bytes;
    for (DataFileRole role : Roles)
        bytes.push_back(ReadHostFile(folder + "/" + DataFileLeaf(role)));
    return bytes;
}

struct PackRun {
    int status = -1;  // exit status, or -1 when a signal ended it
    std::string errors;
    std::string stopped_at;  // the step it was held at, or ""
};

// A sticky drive root that anyone may write, as /tmp, under a root-owned
// folder; in it the old set of user nobody, its files setuid. Beside it,
// someone else's set for links to lead to, and the collection to pack.
DataSet VictimSet() {
    DataSet set;
    set.Add("Someone else's set, elsewhere.", "Victim");
    return set;
}

struct Scene {
    DriveRoot base;
    DriveRoot victim{VictimSet()};
    DriveRoot logs;
    std::string drive = base.Path() + "/shared";
    std::string collection = base.Path() + "/new.txt";
    std::vector<std::string> new_bytes;

    explicit Scene(const std::vector<std::string>& new_set) : new_bytes(new_set) {
        base.RemoveVesk();
        logs.RemoveVesk();
        WriteHostFile(collection, NewCollection);
        mkdir(drive.c_str(), 0755);
        chmod(drive.c_str(), 01777);
        DataSet old;
        old.Add("The old set of another user.", "Nobody");
        WriteSet(drive + "/vesk", old);
        for (DataFileRole role : Roles) {
            const std::string file = drive + "/vesk/" + DataFileLeaf(role);
            lchown(file.c_str(), Nobody, Nobody);
            chmod(file.c_str(), 06755);
        }
        lchown((drive + "/vesk").c_str(), Nobody, Nobody);
    }

    // What lies outside the drive root.
    std::vector<Tree> Outside() const {
        return {TreeOf(base.Path(), drive), TreeOf(victim.Path())};
    }

    // Runs pack, held before step `stop_at` (none for 0) while `change`
    // runs; the steps go to `step_log` when it is not empty.
    PackRun Pack(bool exchange, long stop_at, const std::function<void(pid_t)>& change,
                 const std::string& step_log = "") const {
        const std::string stop_file = logs.Path() + "/stopped";
        const std::string errors = logs.Path() + "/errors";
        std::vector<std::string> environment = {
            std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY,
            "ASAN_OPTIONS=verify_asan_link_order=0", "VESK_STOP_FILE=" + stop_file,
            "VESK_STOP_AT=" + std::to_string(stop_at)};
        if (!step_log.empty()) environment.push_back("VESK_STEP_LOG=" + step_log);
        const pid_t child = fork();
        if (child == 0) {
            ExecInChild(VeskData(), {"pack", collection, drive}, environment, [&] {
                if (!exchange && !RefuseRenameExchange()) _exit(126);
                const int out = open("/dev/null", O_WRONLY);
                const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(out, STDOUT_FILENO);
                dup2(err, STDERR_FILENO);
            });
        }
        PackRun run;
        int status = 0;
        const auto give_up = Clock::now() + std::chrono::seconds(60);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (run.stopped_at.empty() && access(stop_file.c_str(), F_OK) == 0) {
                run.stopped_at = ReadHostFile(stop_file);
                change(child);
                unlink(stop_file.c_str());
            } else if (Clock::now() > give_up) {
                kill(child, SIGKILL);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        unlink(stop_file.c_str());
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = ReadHostFile(errors);
        return run;
    }
};

// The set's three files' bytes as pack writes NewCollection.
std::vector<std::string> NewSetBytes() {
    DriveRoot drive;
    drive.RemoveVesk();
    WriteHostFile(drive.Path() + "/new.txt", NewCollection);
    const pid_t child = fork();
    if (child == 0) {
        ExecInChild(VeskData(), {"pack", drive.Path() + "/new.txt", drive.Path()}, {}, [] {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
        });
    }
    ReapChild(child);
    return SetBytes(drive.VeskPath());
}

// What user nobody does between two of pack's steps.
struct Change {
    const char* name;
    std::function<bool(const Scene&, pid_t)> make;
};

std::vector<Change> Changes() {
    const auto move_set_aside = [](const Scene& scene) {
        return rename((scene.drive + "/vesk").c_str(), (scene.drive + "/mine").c_str()) == 0 ||
               errno == ENOENT;
    };
    return {
        {"the set folder becomes a link to another set",
         [move_set_aside](const Scene& scene, pid_t) {
             return move_set_aside(scene) &&
                    symlink(scene.victim.VeskPath().c_str(), (scene.drive + "/vesk").c_str()) == 0;
         }},
        {"the set folder becomes a folder of links to another set's files",
         [move_set_aside](const Scene& scene, pid_t) {
             const std::string set = scene.drive + "/vesk";
             if (!move_set_aside(scene) || mkdir(set.c_str(), 0755) != 0) return false;
             for (DataFileRole role : Roles) {
                 const std::string leaf = "/" + DataFileLeaf(role);
                 if (symlink(scene.victim.FilePath(role).c_str(), (set + leaf).c_str()) != 0) {
                     return false;
                 }
             }
             return true;
         }},
        {"the old set's files become links to another set's files",
         [](const Scene& scene, pid_t) {
             for (DataFileRole role : Roles) {
                 const std::string file = scene.drive + "/vesk/" + DataFileLeaf(role);
                 if (unlink(file.c_str()) != 0 && errno != ENOENT) return true;  // not theirs now
                 symlink(scene.victim.FilePath(role).c_str(), file.c_str());
             }
             return true;
         }},
        {"links to another set under the names pack takes next",
         [](const Scene& scene, pid_t pack) {
             for (const char* stem : {"/.vesk-new-", "/.vesk-old-"}) {
                 for (const char* suffix : {"", "-1", "-2"}) {
                     const std::string name = scene.drive + stem + std::to_string(pack) + suffix;
                     symlink(scene.victim.VeskPath().c_str(), name.c_str());
                 }
             }
             return true;
         }},
    };
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info.st_mode;
}

// What every pack of the drive root must leave, changed or not: nothing
// outside it changed; status 0 only for the new set whole in a plain folder
// of root's, that no one else may write and that carries no setuid, setgid
// or sticky bit; nothing of pack's own left where it says it wrote nothing.
void ExpectHonest(const Scene& scene, const PackRun& run, const std::vector<Tree>& outside,
                  const std::string& where) {
    EXPECT_EQ(scene.Outside(), outside) << where;
    ASSERT_TRUE(run.status == 0 || run.status == 1) << where << ": " << run.errors;
    const std::string set = scene.drive + "/vesk";
    if (run.status == 0) {
        struct stat info {};
        ASSERT_EQ(lstat(set.c_str(), &info), 0) << where;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << where;
        EXPECT_EQ(info.st_uid, 0u) << where;
        EXPECT_EQ(SetBytes(set), scene.new_bytes) << where;
        for (const std::string& path :
             {set, set + "/vesk300i.dat", set + "/vesk300q.dat", set + "/vesk300a.dat"}) {
            EXPECT_EQ(ModeOf(path) & (07000 | S_IWGRP | S_IWOTH), 0u) << where << ": " << path;
            EXPECT_FALSE(S_ISLNK(ModeOf(path))) << where << ": " << path;
        }
    } else {
        EXPECT_EQ(run.errors.find("packed"), std::string::npos) << where << ": " << run.errors;
    }
    if (run.errors.find("nothing written") != std::string::npos) {
        for (const auto& entry : std::filesystem::directory_iterator(scene.drive)) {
            struct stat info {};
            lstat(entry.path().c_str(), &info);
            EXPECT_NE(info.st_uid, 0u) << where << ": pack left " << entry.path();
        }
    }
}

// Between any two steps of a pack by root, with and without the exchange of
// two folders, user nobody changes the names of the drive root as its
// owner may: whatever pack then does stays inside the drive root and is
// told as it is.
TEST(PackSharedDrive, NamesChangedBetweenAnyTwoStepsLeadNowhereElse) {
    SKIP_UNLESS_ROOT("change the names of a shared folder as another user while root packs");
    const std::vector<std::string> new_bytes = NewSetBytes();
    for (bool exchange : {true, false}) {
        if (!exchange && UnderEmulator()) break;  // no filter to refuse it: skipped below
        long steps = 0;
        {
            Scene scene(new_bytes);
            const std::string log = scene.logs.Path() + "/steps";
            const std::vector<Tree> outside = scene.Outside();
            const PackRun clean = scene.Pack(
                exchange, 0, [](pid_t) {}, log);
            ASSERT_EQ(clean.status, 0) << clean.errors;
            ExpectHonest(scene, clean, outside, "no change");
            const std::string lines = ReadHostFile(log);
            steps = std::count(lines.begin(), lines.end(), '\n');
            ASSERT_GT(steps, 10) << lines;
        }
        long stopped = 0, changed = 0, written = 0, refused = 0;
        for (const Change& change : Changes()) {
            for (long step = 1; step <= steps; ++step) {
                Scene scene(new_bytes);
                const std::vector<Tree> outside = scene.Outside();
                // Some changes cannot be made once the set is root's.
                const PackRun run = scene.Pack(exchange, step, [&](pid_t pack) {
                    changed += AsNobody([&] { return change.make(scene, pack) ? 0 : 1; }) == 0;
                });
                const std::string where = std::string(change.name) + ", before step " +
                                          std::to_string(step) + " (" + run.stopped_at + ")" +
                                          (exchange ? "" : ", without the exchange");
                if (!run.stopped_at.empty()) ++stopped;
                (run.status == 0 ? written : refused) += 1;
                ExpectHonest(scene, run, outside, where);
                if (HasFailure()) return;
            }
        }
        std::printf("%s: %ld steps; %ld packs held, %ld changed under, %ld wrote, %ld refused\n",
                    exchange ? "with the exchange" : "without the exchange", steps, stopped,
                    changed, written, refused);
        std::fflush(stdout);
        EXPECT_GT(changed, stopped / 2);
        EXPECT_GT(written, 0);
        EXPECT_GT(refused, 0);
    }
    SKIP_UNDER_EMULATOR("which installs no seccomp filter, no file system refuses the exchange")
        << " (packs with the exchange refused not tried)";
}

// A lock on the drive root that another process holds: pack says at once
// that it waits, and SIGINT, SIGTERM or SIGHUP end it then with nothing
// changed; once the lock is let go, a waiting pack goes on.
TEST(PackSharedDrive, WaitingForTheLockIsSaidAndASignalEndsIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP, 0}) {
        DataSet old;
        old.Add("The old set.", "Old");
        DriveRoot drive(old);
        DriveRoot logs;
        logs.RemoveVesk();
        const std::string collection = logs.Path() + "/new.txt";
        WriteHostFile(collection, NewCollection);
        const Tree before = TreeOf(drive.Path());
        const int held = open(drive.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_EQ(flock(held, LOCK_EX), 0);

        const std::string errors = logs.Path() + "/errors";
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            ExecInChild(VeskData(), {"pack", collection, drive.Path()}, {}, [&] {
                const int out = open("/dev/null", O_WRONLY);
                const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(out, STDOUT_FILENO);
                dup2(err, STDERR_FILENO);
            });
        }
        const std::string said = "waiting for another pack of " + drive.Path() +
                                 " to end: it holds the lock on that folder (Ctrl-C stops this "
                                 "one)\n";
        while (ReadHostFile(errors) != said && Clock::now() - start < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const long waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        EXPECT_EQ(ReadHostFile(errors), said);
        EXPECT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "it waits";
        std::printf("signal %d: said after %ld ms\n", signal, waited);
        std::fflush(stdout);
        if (signal != 0) {
            kill(child, signal);
            const int status = ReapChild(child);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
            EXPECT_EQ(TreeOf(drive.Path()), before) << signal;
            close(held);
        } else {
            close(held);
            const int status = ReapChild(child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadHostFile(errors);
            EXPECT_NE(drive.State(DataFileRole::Quotation).bytes, old.quotes);
        }
    }
}

// A drive root that others may write without the sticky bit is refused by
// name, with status 1, and nothing is written in it.
TEST(PackSharedDrive, AFolderOthersMayWriteWithoutTheStickyBitIsRefused) {
    DriveRoot drive;
    drive.RemoveVesk();
    const std::string collection = drive.Path() + "/new.txt";
    WriteHostFile(collection, NewCollection);
    const std::string errors = drive.Path() + "/errors";
    WriteHostFile(errors, "");
    ASSERT_EQ(chmod(drive.Path().c_str(), 0777), 0);
    const Tree before = TreeOf(drive.Path(), errors);
    const pid_t child = fork();
    if (child == 0) {
        ExecInChild(VeskData(), {"pack", collection, drive.Path()}, {}, [&] {
            const int err = open(errors.c_str(), O_WRONLY | O_TRUNC);
            dup2(err, STDERR_FILENO);
        });
    }
    const int status = ReapChild(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(ReadHostFile(errors).rfind(drive.Path() + ": other users may write this folder", 0),
              0u)
        << ReadHostFile(errors);
    EXPECT_NE(ReadHostFile(errors).find("nothing written"), std::string::npos);
    EXPECT_EQ(TreeOf(drive.Path(), errors), before);
    chmod(drive.Path().c_str(), 0755);
}

}  // namespace
