// Sets replaced while they are read, packs killed or interrupted at random
// moments, packs that race each other: with the exchange of two folders in
// one step and on a file system that refuses it. Each test runs for a few
// seconds and prints what it saw.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child.h"
#include "tests/support/data_set.h"
#include "tests/support/emulation.h"
#include "tests/support/process.h"
#include "tests/support/refuse_exchange.h"

namespace {

constexpr const char* NoFilter =
    "which installs no seccomp filter, no file system refuses the exchange";

using Clock = std::chrono::steady_clock;

// Two collections of one entry each, so that every run shows the same
// screen, and any mix of the two (a quotation of one with the author of the
// other) reads as neither.
constexpr char CollectionA[] = "The first set says this.\n-- Author of A\n";
constexpr char CollectionB[] =
    "Set B speaks at more length, so that its files differ from those of A.\n-- Writer of B\n";

std::string VeskData() { return VESK_DATA_PATH; }

// What the set under `drive` holds: its three files' bytes, "" for a
// missing one.
std::vector<std::string> SetBytes(const std::string& drive) {
    std::vector<std::string> bytes;
    for (DataFileRole role : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author})
        bytes.push_back(ReadHostFile(drive + "/vesk/" + DataFileLeaf(role)));
    return bytes;
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// In a child: standard output and error to /dev/null, without a flush of
// what the test's own buffers hold.
void Silence() {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(null);
}

// Runs vesk-data pack on `collection` into `drive`, with the exchange
// refused when `exchange` is false; standard output and error go nowhere.
ProcessResult Pack(const std::string& collection, const std::string& drive, bool exchange) {
    return RunProcess(VeskData(), {.arguments = {"pack", collection, drive},
                                   .in_child =
                                       [exchange] {
                                           if (!exchange && !RefuseRenameExchange()) _exit(126);
                                           Silence();
                                       },
                                   .capture_output = false});
}

// The drive root of a test: the two collections beside it, and the set of A
// packed into it.
struct Scene {
    DriveRoot base;
    std::string drive = base.Path() + "/drive";
    std::string a = base.Path() + "/a.txt";
    std::string b = base.Path() + "/b.txt";
    std::vector<std::string> bytes_a, bytes_b;

    Scene() {
        base.RemoveVesk();
        WriteHostFile(a, CollectionA);
        WriteHostFile(b, CollectionB);
        EXPECT_EQ(Pack(b, drive, true).exit_status, 0);
        bytes_b = SetBytes(drive);
        EXPECT_EQ(Pack(a, drive, true).exit_status, 0);
        bytes_a = SetBytes(drive);
    }
};

TEST(SetSwaps, TheFilterRefusesOnlyTheExchange) {
    SKIP_UNDER_EMULATOR(NoFilter);
    DriveRoot drive;
    const std::string one = drive.Path() + "/one", two = drive.Path() + "/two";
    ASSERT_EQ(mkdir(one.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(two.c_str(), 0755), 0);
    const pid_t child = fork();
    if (child == 0) {
        if (!RefuseRenameExchange()) _exit(10);
        if (syscall(SYS_renameat2, AT_FDCWD, one.c_str(), AT_FDCWD, two.c_str(), 2) == 0 ||
            errno != EINVAL) {
            _exit(11);
        }
        _exit(rename(one.c_str(), (drive.Path() + "/three").c_str()) == 0 ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

struct ReaderCounts {
    std::atomic<long> runs{0}, mixes{0}, errors{0};
};

// One reader's runs while the writer packs: vesk300's screen (less its
// title line, which holds the date), list's output and check's status must
// each be those of A or of B. Each reader pauses after every open and read
// of a data file, so that a swap often falls between its opens.
void Read(const Scene& scene, const std::string (&screens)[2], const std::string (&listings)[2],
          const std::atomic<bool>& done, int which, ReaderCounts& counts) {
    const std::vector<std::string> slowly = {
        "VESK_DRIVE=" + scene.drive, std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY,
        "VESK_PAUSE_US=1000", "ASAN_OPTIONS=verify_asan_link_order=0"};
    for (long round = which; !done; ++round) {
        ProcessResult result;
        bool whole = false;
        switch (round % 3) {
            case 0: {
                result = RunProcess(Vesk300Path(), {.environment = slowly});
                const std::string screen = result.output.substr(result.output.find('\n') + 1);
                whole = screen == screens[0] || screen == screens[1];
                break;
            }
            case 1:
                result = RunProcess(VeskData(),
                                    {.arguments = {"list", scene.drive}, .environment = slowly});
                whole = result.output == listings[0] || result.output == listings[1];
                break;
            default:
                result = RunProcess(VeskData(),
                                    {.arguments = {"check", scene.drive}, .environment = slowly});
                whole = result.output.find("findings: 0\n") != std::string::npos;
                break;
        }
        ++counts.runs;
        if (result.exit_status != 0) {
            ++counts.errors;
            std::printf("round %ld: status %d\n%s", round, result.exit_status,
                        result.output.c_str());
            std::fflush(stdout);
        } else if (!whole) {
            ++counts.mixes;
            std::printf("round %ld: a mix\n%s", round, result.output.c_str());
            std::fflush(stdout);
        }
    }
}

// Packs of A and B in a tight loop against three readers of vesk300, list
// and check: no reader sees a mix or fails, and no pack fails.
TEST(SetSwaps, ReadersNeverSeeAMixWhilePacksReplaceTheSet) {
    for (bool exchange : {true, false}) {
        if (!exchange && UnderEmulator()) break;  // no filter to refuse it: skipped below
        Scene scene;
        std::string screens[2], listings[2];
        const std::string* collections[2] = {&scene.a, &scene.b};
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(Pack(*collections[i], scene.drive, true).exit_status, 0);
            const ProcessResult run =
                RunProcess(Vesk300Path(), {.environment = {"VESK_DRIVE=" + scene.drive}});
            ASSERT_EQ(run.exit_status, 0);
            screens[i] = run.output.substr(run.output.find('\n') + 1);
            listings[i] = RunProcess(VeskData(), {.arguments = {"list", scene.drive}}).output;
        }
        ASSERT_NE(screens[0], screens[1]);

        std::atomic<bool> done{false};
        ReaderCounts counts;
        std::vector<std::thread> readers;
        for (int which = 0; which < 3; ++which) {
            readers.emplace_back(Read, std::cref(scene), std::cref(screens), std::cref(listings),
                                 std::cref(done), which, std::ref(counts));
        }
        long packs = 0, failed_packs = 0;
        // A second and a half, and on until there were 20 packs and 60 runs
        // of readers (a busy machine is slower), but never more than six.
        const auto start = Clock::now();
        const auto enough = [&] {
            const auto spent = Clock::now() - start;
            return spent > std::chrono::seconds(6) ||
                   (spent > std::chrono::milliseconds(1500) && packs >= 20 && counts.runs >= 60);
        };
        for (; !enough(); ++packs) {
            if (Pack(*collections[packs % 2], scene.drive, exchange).exit_status != 0)
                ++failed_packs;
        }
        done = true;
        for (std::thread& reader : readers) reader.join();
        std::printf("%s: %ld packs (%ld failed); %ld runs of readers, %ld mixes, %ld errors\n",
                    exchange ? "with the exchange" : "without the exchange", packs, failed_packs,
                    counts.runs.load(), counts.mixes.load(), counts.errors.load());
        std::fflush(stdout);
        EXPECT_EQ(failed_packs, 0);
        EXPECT_EQ(counts.mixes, 0);
        EXPECT_EQ(counts.errors, 0);
        EXPECT_GE(packs, 20);
        EXPECT_GE(counts.runs, 60);
        EXPECT_EQ(Names(scene.drive), std::vector<std::string>{"vesk"});
    }
    SKIP_UNDER_EMULATOR(NoFilter) << " (packs with the exchange refused not tried)";
}

// The microseconds a pack takes here, as a scale for the moments of kills.
long PackMicroseconds(const Scene& scene) {
    const auto start = Clock::now();
    for (int i = 0; i < 5; ++i) Pack(i % 2 ? scene.a : scene.b, scene.drive, true);
    Pack(scene.a, scene.drive, true);
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count() / 6;
}

// Starts a pack of B and sends it `signal` after `delay` microseconds;
// returns its wait status.
int PackKilled(const Scene& scene, bool exchange, int signal, long delay) {
    const pid_t child = fork();
    if (child == 0) {
        ExecInChild(VeskData(), {"pack", scene.b, scene.drive}, {}, [exchange] {
            if (!exchange && !RefuseRenameExchange()) _exit(126);
            Silence();
        });
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(child, signal);
    return ReapChild(child);
}

// A pack killed at any moment leaves a whole set, old or new (without the
// exchange, maybe none but the old one aside); stopped by SIGINT, SIGTERM
// or SIGHUP it leaves the old set and nothing of its own unless it had
// replaced it and exits 0. The next pack always succeeds and leaves the
// drive root holding the set alone.
TEST(SetSwaps, PacksKilledAtRandomMomentsLeaveAWholeSet) {
    std::mt19937 random(20261224);
    for (bool exchange : {true, false}) {
        if (!exchange && UnderEmulator()) break;  // no filter to refuse it: skipped below
        Scene scene;
        const long scale = PackMicroseconds(scene);
        long kills = 0, old_sets = 0, new_sets = 0, none = 0;
        // A second and a half, and on until kills have found both sets (a
        // busy machine may stretch the packs), but never more than six.
        const auto start = Clock::now();
        const auto enough = [&] {
            const auto spent = Clock::now() - start;
            return spent > std::chrono::seconds(6) ||
                   (spent > std::chrono::milliseconds(1500) && old_sets > 0 && new_sets > 0);
        };
        for (; !enough(); ++kills) {
            const int signals[] = {SIGKILL, SIGINT, SIGTERM, SIGHUP};
            const int signal = signals[kills % 4];
            const long delay = static_cast<long>(random() % static_cast<unsigned>(scale * 2 + 1));
            const int status = PackKilled(scene, exchange, signal, delay);
            const std::string where = std::string(exchange ? "" : "without the exchange, ") +
                                      strsignal(signal) + " after " + std::to_string(delay) + " us";
            const std::vector<std::string> bytes = SetBytes(scene.drive);
            const bool is_old = bytes == scene.bytes_a;
            const bool is_new = bytes == scene.bytes_b;
            const bool no_set = !std::filesystem::exists(scene.drive + "/vesk");
            old_sets += is_old;
            new_sets += is_new;
            none += no_set;
            if (signal == SIGKILL) {
                EXPECT_TRUE(is_old || is_new || (!exchange && no_set)) << where;
            } else if (WIFSIGNALED(status)) {
                EXPECT_EQ(WTERMSIG(status), signal) << where;
                EXPECT_TRUE(is_old) << where;
                EXPECT_EQ(Names(scene.drive), std::vector<std::string>{"vesk"}) << where;
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << where;
                EXPECT_TRUE(is_new) << where;
                EXPECT_EQ(Names(scene.drive), std::vector<std::string>{"vesk"}) << where;
            }
            // The next pack puts things right and goes on.
            ASSERT_EQ(Pack(scene.a, scene.drive, exchange).exit_status, 0) << where;
            EXPECT_EQ(SetBytes(scene.drive), scene.bytes_a) << where;
            EXPECT_EQ(Names(scene.drive), std::vector<std::string>{"vesk"}) << where;
            if (HasFailure()) return;
        }
        std::printf("%s: %ld kills at up to %ld us; then %ld old sets, %ld new, %ld none\n",
                    exchange ? "with the exchange" : "without the exchange", kills, scale * 2,
                    old_sets, new_sets, none);
        std::fflush(stdout);
        EXPECT_GT(old_sets, 0);
        EXPECT_GT(new_sets, 0);
    }
    SKIP_UNDER_EMULATOR(NoFilter) << " (packs with the exchange refused not tried)";
}

// Two first packs into one new drive root: both succeed, and the set is the
// one of whichever finished last.
TEST(SetSwaps, TwoFirstPacksIntoANewFolderBothSucceed) {
    for (bool exchange : {true, false}) {
        if (!exchange && UnderEmulator()) break;  // no filter to refuse it: skipped below
        for (int round = 0; round < 10; ++round) {
            Scene scene;
            const std::string drive = scene.base.Path() + "/new";
            std::thread other([&] { EXPECT_EQ(Pack(scene.b, drive, exchange).exit_status, 0); });
            EXPECT_EQ(Pack(scene.a, drive, exchange).exit_status, 0);
            other.join();
            const std::vector<std::string> bytes = SetBytes(drive);
            EXPECT_TRUE(bytes == scene.bytes_a || bytes == scene.bytes_b);
            EXPECT_EQ(Names(drive), std::vector<std::string>{"vesk"});
        }
    }
    SKIP_UNDER_EMULATOR(NoFilter) << " (packs with the exchange refused not tried)";
}

}  // namespace
