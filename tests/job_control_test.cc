// The run on a terminal that a user shares with a shell: keys typed during a
// run, Ctrl-Z and fg, a stop from outside, a run in the background, standard
// input redirected, and a dumb terminal.
//
// Each interactive case runs in a tmux pane under dash and under bash, each
// with job control. The run is held after its first paint until the test lets
// it go on (a preload waits after the first open of a data file, as a slow
// disk would: tests/support/steer_writes_preload.cc), so that keys and
// signals reach it while it holds the terminal. Screens are compared with the one a plain run
// leaves in tmux, rows 1 to 21: row 22, where the run leaves the cursor, is
// the shell's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"
#include "tests/support/tmux.h"

namespace {

constexpr int ComparedRows = 21;

struct Shell {
    const char* name;
    std::vector<std::string> command;  // interactive, with job control
};
const Shell Shells[] = {
    {"dash", {"/usr/bin/dash", "-i"}},
    {"bash", {"/usr/bin/bash", "--norc", "--noprofile", "-i"}},
};

DataSet OneQuotation() {
    DataSet set;
    set.Add("Keys typed meanwhile wait for the shell.", "A Patient Author");
    return set;
}

std::vector<std::string> RunEnvironment(const DriveRoot& drive, const std::string& preload = "") {
    std::vector<std::string> environment = FrozenClock(FrozenTime, preload);
    environment.push_back(drive.Environment());
    return environment;
}

// The first line of the file at `path`, or "" when there is none.
std::string FirstLine(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0) return "";
    const std::string text = ReadHostFile(path);
    return text.substr(0, text.find('\n'));
}

bool Eventually(const std::function<bool()>& condition, int seconds = 20) {
    for (int i = 0; i < seconds * 50; ++i) {
        if (condition()) return true;
        usleep(20'000);
    }
    return false;
}

// Whether the terminal at `path` echoes typed keys (ECHO), or control keys.
struct Echoes {
    bool keys = false, control_keys = false;
    bool read = false;
};
Echoes EchoesOf(const std::string& path) {
    Echoes echoes;
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings{};
    if (fd >= 0 && tcgetattr(fd, &settings) == 0) {
        echoes = {(settings.c_lflag & ECHO) != 0, (settings.c_lflag & ECHOCTL) != 0, true};
    }
    if (fd >= 0) close(fd);
    return echoes;
}

// A shell in a tmux pane, with a folder of its own: "$D" names the folder,
// and "$R" a script there that runs vesk300 held after its first paint until
// Release(), and writes its process id to "$D/pid" first.
struct ShellSession {
    std::string folder;
    std::unique_ptr<TmuxSession> pane;

    std::string File(const std::string& name) const { return FirstLine(folder + "/" + name); }
    void Release() const { WriteHostFile(folder + "/go", "\n"); }
    // The terminal's settings, as the shell reads them now, are those it saved
    // in "$D/before".
    void ExpectSettingsAsBefore() const {
        pane->TypeLine("stty -g > \"$D/after\"; echo saved");
        ASSERT_TRUE(pane->WaitForText("saved"));
        EXPECT_EQ(File("after"), File("before"));
    }
    ~ShellSession() {
        pane.reset();
        // A shell that tmux has just hung up may still be on its way out.
        std::error_code error;
        for (int i = 0; i < 100 && !folder.empty(); ++i) {
            if (std::filesystem::remove_all(folder, error) != static_cast<std::uintmax_t>(-1))
                break;
            usleep(20'000);
        }
    }
};

// The bytes waiting to be read from the terminal at `path`.
int WaitingKeys(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    int waiting = -1;
    if (fd >= 0 && ioctl(fd, FIONREAD, &waiting) != 0) waiting = -1;
    if (fd >= 0) close(fd);
    return waiting;
}

class JobControl : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        drive_ = new DriveRoot(OneQuotation());
        const TmuxResult plain =
            RunInTmux({.command = {Vesk300Path()}, .environment = RunEnvironment(*drive_)});
        reference_ = plain.screen;
        reference_ok_ = plain.ran && plain.exit_status == 0 &&
                        plain.screen.RowText(1).starts_with("Brovane Enterprises");
    }
    static void TearDownTestSuite() { delete drive_; }

    void SetUp() override { ASSERT_TRUE(reference_ok_) << "the plain run in tmux failed"; }

    static void Start(const Shell& shell, ShellSession& session) {
        char folder_template[] = "/tmp/vesk-job-XXXXXX";
        ASSERT_NE(mkdtemp(folder_template), nullptr);
        session.folder = folder_template;
        std::string script = "#!/bin/sh\necho $$ > \"${0%/*}/pid\"\nexec env";
        for (const std::string& setting : RunEnvironment(*drive_, VESK_STEER_WRITES_LIBRARY)) {
            script += " " + ShellQuote(setting);
        }
        script += " " + ShellQuote("VESK_HOLD_UNTIL=" + session.folder + "/go") + " " +
                  ShellQuote(Vesk300Path()) + "\n";
        WriteHostFile(session.folder + "/run-vesk", script, 0755);
        chmod(session.folder.c_str(), 0755);
        session.pane = std::make_unique<TmuxSession>(
            shell.command,
            std::vector<std::string>{"PS1=$ ", "PATH=/usr/bin:/bin", "HOME=" + session.folder,
                                     "HISTFILE=", "R=" + session.folder + "/run-vesk",
                                     "D=" + session.folder});
        ASSERT_TRUE(session.pane->Started());
        ASSERT_TRUE(session.pane->WaitForText("$")) << "no prompt";
    }

    static void ExpectReferenceRows(const TerminalScreen& screen) {
        for (int row = 1; row <= ComparedRows; ++row) {
            EXPECT_EQ(screen.RowText(row), reference_.RowText(row)) << "row " << row;
            for (int column = 1; column <= 80; ++column) {
                if (screen.At(column, row) != reference_.At(column, row)) {
                    ADD_FAILURE() << "colours of cell " << column << "," << row;
                    return;
                }
            }
        }
    }

    static DriveRoot* drive_;
    static TerminalScreen reference_;
    static bool reference_ok_;
};

DriveRoot* JobControl::drive_ = nullptr;
TerminalScreen JobControl::reference_;
bool JobControl::reference_ok_ = false;

// Keys typed during a run are not echoed over its screen; they wait in the
// terminal for what runs next, here the shell's read.
TEST_F(JobControl, TypedKeysAreNotEchoedAndWaitForTheNextProgram) {
    for (const Shell& shell : Shells) {
        SCOPED_TRACE(shell.name);
        ShellSession session;
        Start(shell, session);
        TmuxSession& pane = *session.pane;
        pane.TypeLine("stty -g > \"$D/before\"; \"$R\"; read line; echo \"[got $line]\"");
        ASSERT_TRUE(pane.WaitForText("Brovane Enterprises"));
        const Echoes during = EchoesOf(pane.TerminalPath());
        EXPECT_TRUE(during.read);
        EXPECT_FALSE(during.keys);
        EXPECT_FALSE(during.control_keys);
        pane.TypeLine("abc");
        // "abc" and the line end wait in the terminal's input queue.
        EXPECT_TRUE(Eventually([&] { return WaitingKeys(pane.TerminalPath()) == 4; }));
        session.Release();
        ASSERT_TRUE(pane.WaitForText("[got abc]"));
        ExpectReferenceRows(pane.Screen());
        session.ExpectSettingsAsBefore();
    }
}

// Ctrl-Z gives the settings back before the run stops; the shell then writes
// over the screen; fg takes the settings again and the last paint paints
// every cell.
TEST_F(JobControl, CtrlZGivesTheSettingsBackAndFgRepaintsTheWholeScreen) {
    for (const Shell& shell : Shells) {
        SCOPED_TRACE(shell.name);
        ShellSession session;
        Start(shell, session);
        TmuxSession& pane = *session.pane;
        const std::string terminal = pane.TerminalPath();
        pane.TypeLine("stty -g > \"$D/before\"; \"$R\"");
        ASSERT_TRUE(pane.WaitForText("Brovane Enterprises"));
        pane.Type({"C-z"});
        ASSERT_TRUE(pane.WaitForText("Stopped"));
        pane.TypeLine("stty -g > \"$D/stopped\"; clear; echo cleared");
        ASSERT_TRUE(pane.WaitForText("cleared"));
        EXPECT_EQ(session.File("stopped"), session.File("before"));
        pane.TypeLine("fg; echo \"[status $?]\"");
        EXPECT_TRUE(Eventually([&] { return !EchoesOf(terminal).keys; }))
            << "the continued run did not take the settings again";
        session.Release();
        ASSERT_TRUE(pane.WaitForText("[status 0]"));
        ExpectReferenceRows(pane.Screen());
        session.ExpectSettingsAsBefore();
    }
}

// A stop from outside (SIGSTOP, which no program can catch) and fg: the
// continued run repaints every cell as well.
TEST_F(JobControl, StopFromOutsideAndFgRepaintsTheWholeScreen) {
    for (const Shell& shell : Shells) {
        SCOPED_TRACE(shell.name);
        ShellSession session;
        Start(shell, session);
        TmuxSession& pane = *session.pane;
        pane.TypeLine("stty -g > \"$D/before\"; \"$R\"");
        ASSERT_TRUE(pane.WaitForText("Brovane Enterprises"));
        const pid_t run = std::stoi("0" + session.File("pid"));
        ASSERT_GT(run, 0);
        kill(run, SIGSTOP);
        ASSERT_TRUE(pane.WaitForText("Stopped"));
        pane.TypeLine("clear; echo cleared");
        ASSERT_TRUE(pane.WaitForText("cleared"));
        session.Release();
        pane.TypeLine("fg; echo \"[status $?]\"");
        ASSERT_TRUE(pane.WaitForText("[status 0]"));
        ExpectReferenceRows(pane.Screen());
        session.ExpectSettingsAsBefore();
    }
}

// A run in the background never stops on SIGTTOU and leaves the terminal's
// settings as the shell keeps them, while it runs and after.
TEST_F(JobControl, BackgroundRunNeverStopsAndLeavesTheSettings) {
    for (const Shell& shell : Shells) {
        SCOPED_TRACE(shell.name);
        ShellSession session;
        Start(shell, session);
        TmuxSession& pane = *session.pane;
        const std::string terminal = pane.TerminalPath();
        pane.TypeLine("stty -g > \"$D/before\"; \"$R\" & wait $!; echo \"[status $?]\"");
        ASSERT_TRUE(pane.WaitForText("Brovane Enterprises"));
        EXPECT_TRUE(EchoesOf(terminal).control_keys) << "the background run took the terminal";
        session.Release();
        ASSERT_TRUE(pane.WaitForText("[status 0]"));
        session.ExpectSettingsAsBefore();
    }
}

// With standard input redirected the terminal is standard output's: a Ctrl-C
// shows the console's "^C" alone, none of the terminal's own.
TEST_F(JobControl, BreakWithInputRedirectedShowsOneCaretC) {
    for (const Shell& shell : Shells) {
        SCOPED_TRACE(shell.name);
        ShellSession session;
        Start(shell, session);
        TmuxSession& pane = *session.pane;
        pane.TypeLine("\"$R\" </dev/null; echo \"[status $?]\"");
        ASSERT_TRUE(pane.WaitForText("Brovane Enterprises"));
        EXPECT_FALSE(EchoesOf(pane.TerminalPath()).control_keys);
        pane.Type({"C-c"});
        usleep(300'000);  // for the terminal to send the signal
        session.Release();
        ASSERT_TRUE(pane.WaitForText("[status 255]"));
        // The window's title line, then the break's mark where the next row
        // starts; the shell's line below it.
        const TerminalScreen screen = pane.Screen();
        EXPECT_EQ(screen.RowText(5), reference_.RowText(5));
        EXPECT_EQ(screen.RowText(6),
                  reference_.RowText(6).substr(0, 19) + "^C" + reference_.RowText(6).substr(21));
        EXPECT_EQ(screen.RowText(7).substr(19, 12), "[status 255]");
    }
}

// TERM=dumb: the plain text of the final screen, as to a pipe, and not one
// escape sequence.
TEST(DumbTerminal, GetsThePlainText) {
    const DriveRoot drive(OneQuotation());
    std::vector<std::string> environment = RunEnvironment(drive);
    const ProcessResult plain = RunProcess(Vesk300Path(), {.environment = environment});
    ASSERT_EQ(plain.exit_status, 0);
    environment.push_back("TERM=dumb");
    const PtyResult run = RunOnPty(Vesk300Path(), {.environment = environment});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos) << "an escape sequence was sent";
    std::string expected;  // the terminal turns each LF into CR LF
    for (const char c : plain.output)
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.settings_after, run.settings_before);
}

}  // namespace
