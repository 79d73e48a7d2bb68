// The installed Debian package as a user meets it: the programs in /usr/games
// run by a user who is not root, with VESK_DRIVE unset, so that vesk300 finds
// the collection where the package put it; and the login lines of the README.
//
// package/test-deb runs the Installed* tests after dpkg -i and the Removed*
// tests after dpkg -r; ctest never does (they need the package, and root).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/frozen_clock.h"
#include "tests/support/login_lines.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"
#include "tests/support/text.h"
#include "tests/support/user_run.h"

namespace {

const char* const InstalledVesk300 = "/usr/games/vesk300";
const char* const InstalledVeskData = "/usr/games/vesk-data";
const char* const InstalledDrive = "/usr/share/games/vesk300";
const char* const RunDate = "2024-05-25 09:30:00";

// `command` (a program and its arguments) run as a user (AsUser) with exactly the
// environment `environment`: VESK_DRIVE is unset.
struct UserCommand {
    std::vector<std::string> command;
    std::vector<std::string> environment;

    ProcessResult Run() const {
        const std::vector<std::string> line = Line();
        return RunProcess(line[0], {.arguments = {line.begin() + 1, line.end()}});
    }
    PtyResult RunOnTerminal() const {
        const std::vector<std::string> line = Line();
        return RunOnPty(line[0], {.arguments = {line.begin() + 1, line.end()}});
    }

  private:
    std::vector<std::string> Line() const {
        std::vector<std::string> line = AsUser(command[0], environment);
        line.insert(line.end(), command.begin() + 1, command.end());
        return line;
    }
};

// The authors of the installed collection, as `vesk-data list` gives them.
std::set<std::string> InstalledAuthors() {
    const ProcessResult listed = UserCommand{{InstalledVeskData, "list", InstalledDrive}}.Run();
    EXPECT_EQ(listed.exit_status, 0);
    std::set<std::string> authors;
    for (const std::string& line : Lines(listed.output)) {
        if (line.rfind("-- ", 0) == 0) authors.insert(line.substr(3));
    }
    return authors;
}

// A home folder that every user can read, holding a .profile that ends with
// the README's login lines; removed with everything in it.
struct LoginHome {
    std::string path;
    LoginHome() {
        char folder[] = "/tmp/vesk-home-XXXXXX";
        if (mkdtemp(folder) == nullptr) std::abort();
        path = folder;
        chmod(path.c_str(), 0755);
        std::ofstream(path + "/.profile") << "# ~/.profile\n"
                                          << ReadmeLoginLines(VESK_SOURCE_DIR "/README.md");
        chmod((path + "/.profile").c_str(), 0644);
    }
    ~LoginHome() { std::filesystem::remove_all(path); }

    // A login shell of each kind, as a user with this home, the PATH from
    // /etc/profile; each writes "after" once its profile is read.
    std::vector<UserCommand> Logins() const {
        const std::vector<std::string> environment = {"HOME=" + path, "TERM=xterm"};
        return {{{"/bin/sh", "-l", "-c", "printf after"}, environment},
                {{"/bin/bash", "--login", "-c", "printf after"}, environment}};
    }
};

TEST(Installed, RunsForAUserOnATerminalFromTheInstalledCollection) {
    const UserCommand vesk300{{InstalledVesk300}, FrozenClock(RunDate)};
    const ProcessResult plain = vesk300.Run();
    ASSERT_EQ(plain.exit_status, 0) << plain.output;
    const std::vector<std::string> plain_lines = Lines(plain.output);
    ASSERT_EQ(plain_lines.size(), 25u) << plain.output;

    const PtyResult run = vesk300.RunOnTerminal();
    ASSERT_EQ(run.signal, 0);
    ASSERT_EQ(run.exit_status, 0) << run.output;
    const TerminalScreen& screen = run.screen;

    // The title line in yellow on blue, the window in black on light grey.
    EXPECT_EQ(Trimmed(screen.RowText(1, 1, 19)), "Brovane Enterprises");
    EXPECT_EQ(Trimmed(screen.RowText(1, 62, 79)), "Run date: 05/25/24");
    EXPECT_EQ(screen.At(1, 1).foreground, 93);
    EXPECT_EQ(screen.At(1, 1).background, 44);
    for (int row = 5; row <= 20; ++row) {
        for (int column = 20; column <= 60; ++column) {
            ASSERT_EQ(screen.At(column, row).background, 47) << column << "," << row;
            ASSERT_EQ(screen.At(column, row).foreground, 30) << column << "," << row;
        }
        EXPECT_EQ(screen.At(19, row).background, 44) << row;
        EXPECT_EQ(screen.At(61, row).background, 44) << row;
    }
    EXPECT_EQ(screen.RowText(5, 20, 29), " Pellamor;");
    EXPECT_EQ(run.bells, 2);
    EXPECT_EQ(screen.cursor_column, 1);
    EXPECT_EQ(screen.cursor_row, 22);
    EXPECT_EQ(run.settings_after, run.settings_before);

    // The terminal shows what the plain run wrote, and the window's last row
    // is an author of the collection that the package installed.
    for (int row = 1; row <= 25; ++row) {
        std::string drawn = screen.RowText(row);
        while (!drawn.empty() && drawn.back() == ' ') drawn.pop_back();
        EXPECT_EQ(drawn, plain_lines[static_cast<std::size_t>(row - 1)]) << "row " << row;
    }
    int author_row = 20;
    while (author_row > 5 && Stripped(screen.RowText(author_row, 20, 60)).empty()) --author_row;
    const std::set<std::string> authors = InstalledAuthors();
    ASSERT_GT(authors.size(), 50u);
    EXPECT_TRUE(authors.count(Stripped(screen.RowText(author_row, 20, 60))))
        << screen.RowText(author_row, 20, 60);
}

TEST(Installed, TheBundledCollectionChecksClean) {
    const ProcessResult checked = UserCommand{{InstalledVeskData, "check", InstalledDrive}}.Run();
    EXPECT_EQ(checked.exit_status, 0) << checked.output;
}

TEST(Installed, TheLoginLineShowsAQuotationOnlyOnATerminal) {
    const LoginHome home;
    for (const UserCommand& login : home.Logins()) {
        SCOPED_TRACE(login.command[0]);
        const PtyResult shown = login.RunOnTerminal();
        EXPECT_EQ(shown.exit_status, 0) << shown.output;
        EXPECT_EQ(shown.screen.RowText(5, 20, 29), " Pellamor;") << shown.output;
        EXPECT_EQ(shown.screen.At(20, 20).background, 47);
        EXPECT_EQ(shown.bells, 2);
        // The shell goes on in the terminal's own colours, on row 22.
        EXPECT_EQ(shown.screen.RowText(22, 1, 5), "after");
        EXPECT_EQ(shown.screen.At(1, 22).foreground, 39);
        EXPECT_EQ(shown.screen.At(1, 22).background, 49);

        const ProcessResult piped = login.Run();
        EXPECT_EQ(piped.exit_status, 0);
        EXPECT_EQ(piped.output, "after");
    }
}

// Once the package is gone, the same .profile logs in quietly.
TEST(Removed, TheLoginLineIsQuietWithoutTheProgram) {
    ASSERT_NE(access(InstalledVesk300, F_OK), 0);
    const LoginHome home;
    for (const UserCommand& login : home.Logins()) {
        SCOPED_TRACE(login.command[0]);
        const PtyResult shown = login.RunOnTerminal();
        EXPECT_EQ(shown.exit_status, 0);
        EXPECT_EQ(shown.output, "after");
    }
}

}  // namespace
