// Data files and drive roots that are not what they seem: special files,
// symlinks that go nowhere or round in circles, names longer than the host
// allows. Every run ends at once with the code of its case and the runtime
// error message that carries it, as root and as another user; a watchdog
// fails a run that blocks.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tests/support/root_only.h"
#include "tests/support/user_run.h"

namespace {

using R = DataFileRole;

// ASSERT_TRUE returns from this function alone, so the caller runs on after a failed step.
// ExpectEachEndsAtOnceWithItsCode asks HasFatalFailure before it starts the run.
void Require(bool ok, const std::string& what) {
    ASSERT_TRUE(ok) << what << ": " << std::strerror(errno);
}

void Symlink(const std::string& target, const std::string& path) {
    Require(symlink(target.c_str(), path.c_str()) == 0, "symlink " + path);
}

// A listening socket's name in place of `path`; the socket itself is closed
// again, its name stays.
void MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, because the copy below takes the closing NUL as well.
    Require(path.size() < sizeof address.sun_path, "socket path fits");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // It is bind that creates the name in the file system, so it fails if `path` still exists;
    // callers remove the data file first.
    Require(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "bind " + path);
    Require(listen(fd, 1) == 0, "listen");
    close(fd);
}

// `make` spoils a fresh drive first; only then is `root` asked for the path to run on, so it may
// name something `make` has just created.
struct HostileCase {
    std::string name;
    std::function<void(DriveRoot&)> make;
    // Expected twice over: as the exit status and, padded to three digits, in the message.
    int code;
    // The drive root to run on instead of the DriveRoot's own, when not empty.
    std::function<std::string(const DriveRoot&)> root = {};
};

// Seven cases for each of three roles, four for vesk and five for the root make 30, or 31 as root.
// Nothing is created here; the steps run later, one drive at a time.
std::vector<HostileCase> Cases() {
    std::vector<HostileCase> cases;
    const struct {
        R role;
        const char* name;
    } roles[] = {{R::Quotation, "quotation"}, {R::Author, "author"}, {R::Index, "index"}};
    for (const auto& [role, name] : roles) {
        const std::string file = std::string(name) + " file ";
        // The steps outlive this function and its `roles` array, so each holds the role by value.
        const R r = role;
        cases.push_back(
            {file + "is a directory", [r](DriveRoot& d) { d.ReplaceWithDirectory(r); }, 5});
        // With no writer, a plain blocking open for reading would wait here until the watchdog
        // fires.
        cases.push_back({file + "is a FIFO", [r](DriveRoot& d) { d.ReplaceWithFifo(r); }, 5});
        cases.push_back({file + "is a socket",
                         [r](DriveRoot& d) {
                             d.Remove(r);
                             MakeSocket(d.FilePath(r));
                         },
                         5});
        cases.push_back({file + "is a link to /dev/zero",
                         [r](DriveRoot& d) {
                             d.Remove(r);
                             Symlink("/dev/zero", d.FilePath(r));
                         },
                         5});
        cases.push_back({file + "is a link to the terminal",
                         [r](DriveRoot& d) {
                             d.Remove(r);
                             Symlink("/dev/tty", d.FilePath(r));
                         },
                         5});
        // Two links that name each other: resolving either one never reaches a file, and the host
        // gives up with ELOOP. Expected is 3, unlike the 2 of a link whose target is merely
        // missing.
        cases.push_back({file + "is a link to a link to itself",
                         [r](DriveRoot& d) {
                             d.Remove(r);
                             Symlink(d.FilePath(r) + ".other", d.FilePath(r));
                             Symlink(d.FilePath(r), d.FilePath(r) + ".other");
                         },
                         3});
        cases.push_back({file + "is a dangling link",
                         [r](DriveRoot& d) {
                             d.Remove(r);
                             Symlink(d.VeskPath() + "/nowhere", d.FilePath(r));
                         },
                         2});
    }
    // Only root may make a device node; for other users a link to a device
    // stands in for it (posix_files_test).
    if (RunningAsRoot()) {
        cases.push_back({"quotation file is a character device node",
                         [](DriveRoot& d) {
                             d.Remove(R::Quotation);
                             const std::string path = d.FilePath(R::Quotation);
                             Require(mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0,
                                     "mknod " + path);
                         },
                         5});
    }
    // Turns a step that takes a path into one that takes a drive. vesk is removed first, since the
    // mkfifo and symlink steps fail on a name that exists.
    const auto replace_vesk = [](std::function<void(const std::string&)> with) {
        return [with](DriveRoot& d) {
            d.RemoveVesk();
            with(d.VeskPath());
        };
    };
    cases.push_back({"vesk is a plain file",
                     replace_vesk([](const std::string& p) { WriteHostFile(p, "x"); }), 3});
    cases.push_back(
        {"vesk is a FIFO",
         replace_vesk([](const std::string& p) { Require(mkfifo(p.c_str(), 0666) == 0, p); }), 3});
    cases.push_back(
        {"vesk is a link to itself", replace_vesk([](const std::string& p) { Symlink(p, p); }), 3});
    // Here a folder on the way to the data files is missing, not a data file itself, hence 3 and
    // not 2.
    cases.push_back({"vesk is a dangling link",
                     replace_vesk([](const std::string& p) { Symlink(p + "-gone", p); }), 3});

    // For cases where the drive stays sound and only the root string handed to the run is hostile.
    const auto nothing = [](DriveRoot&) {};
    cases.push_back({"the root is a plain file", nothing, 3,
                     [](const DriveRoot& d) { return d.FilePath(DataFileRole::Quotation); }});
    cases.push_back({"the root is a link to itself",
                     [](DriveRoot& d) { Symlink(d.Path() + "/loop", d.Path() + "/loop"); }, 3,
                     [](const DriveRoot& d) { return d.Path() + "/loop"; }});
    // 300 bytes in one component, over the usual limit of 255.
    cases.push_back({"the root has a name longer than a directory entry may be", nothing, 3,
                     [](const DriveRoot& d) { return d.Path() + "/" + std::string(300, 'n'); }});
    // Each component is short, so only the total breaks a limit: steps of 7 bytes end between 4200
    // and 4206, past Linux's 4096 for a path.
    cases.push_back({"the root is longer than a host path", nothing, 3, [](const DriveRoot& d) {
                         std::string root = d.Path();
                         while (root.size() < 4200) root += "/deeper";
                         return root;
                     }});
    // Still below the 128 KB that Linux allows a single environment string; a longer one would
    // make exec fail before the program starts.
    cases.push_back({"the root is 100 KB of name", nothing, 3,
                     [](const DriveRoot& d) { return d.Path() + "/" + std::string(100000, 'x'); }});
    return cases;
}

// A run killed if it takes ten seconds; `as_other_user`: as AsUser runs it
// (root runs it as nobody, on files root owns).
ProcessResult RunWatched(const std::string& root, bool as_other_user) {
    // A pending alarm survives exec, and SIGALRM by default kills the process, so a blocked run
    // shows up as a nonzero `signal`.
    const auto watchdog = [] { alarm(10); };
    if (!as_other_user) {
        return RunProcess(Vesk300Path(),
                          {.environment = {"VESK_DRIVE=" + root}, .in_child = watchdog});
    }
    const std::vector<std::string> line = AsUser(Vesk300ForUser(), {"VESK_DRIVE=" + root});
    // The first word is the program to start; the others are its arguments.
    return RunProcess(line[0], {.arguments = {line.begin() + 1, line.end()}, .in_child = watchdog});
}

// Code 5 gives "Runtime error 005 at ", 21 characters: the length the caller cuts from the output,
// so the two must change together.
std::string ExpectedMessageStart(int code) {
    char text[32];
    std::snprintf(text, sizeof text, "Runtime error %03d at ", code);
    return text;
}

void ExpectEachEndsAtOnceWithItsCode(bool as_other_user) {
    for (const HostileCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Set and drive are new for each case, because `make` destroys parts of the drive.
        DataSet set;
        set.Add("Sound data.", "Anon");
        DriveRoot drive(set);
        c.make(drive);
        // A drive that was only half prepared would test something else; this ends the remaining
        // cases too.
        if (testing::Test::HasFatalFailure()) return;
        const std::string run_root = c.root ? c.root(drive) : drive.Path();
        const ProcessResult run = RunWatched(run_root, as_other_user);
        EXPECT_EQ(run.signal, 0) << "the run blocked";
        EXPECT_EQ(run.exit_status, c.code);
        // The last occurrence counts, whatever the run wrote before it.
        const std::size_t at = run.output.rfind("Runtime error ");
        // Must stop here: substr throws when `at` is npos.
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.substr(at, 21), ExpectedMessageStart(c.code));
        // The message has to be the very end of the output, with nothing after its line end.
        EXPECT_TRUE(run.output.ends_with(".\r\n"));
    }
}

TEST(HostileFiles, EachEndsAtOnceWithItsCode) { ExpectEachEndsAtOnceWithItsCode(false); }

TEST(HostileFiles, AsAnotherUserEachEndsAtOnceWithItsCode) {
    SKIP_UNLESS_ROOT("run vesk300 as another user on files that root owns");
    // The test process itself stays root, so the list includes the device node case.
    ExpectEachEndsAtOnceWithItsCode(true);
}

}  // namespace
