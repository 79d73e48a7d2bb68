// The README's login lines in real login shells: on a terminal the quotation
// stays as the program leaves it, and what the shell writes after it is in
// the terminal's own colours; a login whose output is not a terminal writes
// nothing of its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/login_lines.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"

namespace {

const std::string Readme = VESK_SOURCE_DIR "/README.md";

// A home folder whose .profile puts the built vesk300 on the PATH (after
// /etc/profile has set its own) and ends with the README's login lines.
struct LoginHome {
    std::string path;
    LoginHome() {
        std::string folder = std::filesystem::temp_directory_path() / "vesk-login-XXXXXX";
        if (mkdtemp(folder.data()) == nullptr) std::abort();
        path = folder;
        const std::string programs = std::filesystem::path(Vesk300Path()).parent_path();
        WriteHostFile(path + "/.profile",
                      "PATH=" + programs + ":$PATH\n" + ReadmeLoginLines(Readme));
    }
    ~LoginHome() { std::filesystem::remove_all(path); }
};

// What each login shell runs once its profile is read.
const char* const After = "printf 'after\\n'";

struct Login {
    const char* name;
    std::vector<std::string> arguments;
};
const Login Logins[] = {
    {"/bin/sh", {"-l", "-c", After}},
    {"/bin/bash", {"--login", "-c", After}},
};

std::vector<std::string> LoginEnvironment(const LoginHome& home, const std::string& drive) {
    std::vector<std::string> environment = FrozenClock();
    environment.insert(environment.end(), {"HOME=" + home.path, "TERM=xterm-256color",
                                           "PATH=/usr/bin:/bin", "VESK_DRIVE=" + drive});
    return environment;
}

TEST(LoginLines, TheManualPageShowsTheReadmesLines) {
    const std::string lines = ReadmeLoginLines(Readme);
    ASSERT_NE(lines.find("vesk300"), std::string::npos) << lines;
    EXPECT_EQ(ManualLoginLines(VESK_SOURCE_DIR "/man/vesk300.6"), lines);
}

// A complete run, and one that ends with a runtime error (no set folder).
TEST(LoginLines, TheShellWritesInTheTerminalsColoursAfterTheQuotation) {
    DataSet one;
    one.Add("A quotation at each login.", "An Author");
    const DriveRoot complete(one);
    DriveRoot empty;
    empty.RemoveVesk();
    const LoginHome home;
    const struct {
        const char* name;
        const DriveRoot& drive;
        int status;
    } runs[] = {{"complete", complete, 0}, {"runtime error", empty, 3}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        const std::vector<std::string> environment = LoginEnvironment(home, run.drive.Path());
        const PtyResult alone = RunOnPty(Vesk300Path(), {.environment = environment});
        ASSERT_EQ(alone.exit_status, run.status) << alone.output;
        ASSERT_NE(alone.pen.background, 49);  // the program leaves its own colours
        const int row = alone.screen.cursor_row;
        const int column = alone.screen.cursor_column;

        for (const Login& login : Logins) {
            SCOPED_TRACE(login.name);
            const PtyResult shown =
                RunOnPty(login.name, {.arguments = login.arguments, .environment = environment});
            EXPECT_EQ(shown.exit_status, 0) << shown.output;
            // Everything above the cursor as the program alone leaves it.
            for (int r = 1; r < row; ++r) {
                for (int c = 1; c <= 80; ++c) {
                    ASSERT_EQ(shown.screen.At(c, r), alone.screen.At(c, r)) << c << "," << r;
                }
            }
            // Then the shell's own output, where the program left the cursor.
            const std::string after = "after";
            for (std::size_t i = 0; i < after.size(); ++i) {
                const TerminalCell& cell = shown.screen.At(column + static_cast<int>(i), row);
                EXPECT_EQ(cell.glyph, after.substr(i, 1)) << shown.output;
                EXPECT_EQ(cell.foreground, 39) << i;
                EXPECT_EQ(cell.background, 49) << i;
            }
            EXPECT_EQ(shown.pen.foreground, 39);
            EXPECT_EQ(shown.pen.background, 49);
            EXPECT_FALSE(shown.pen.other_attributes);
        }
    }
}

TEST(LoginLines, ALoginWithoutATerminalWritesNothingOfItsOwn) {
    const LoginHome home;
    for (const Login& login : Logins) {
        SCOPED_TRACE(login.name);
        const ProcessResult piped =
            RunProcess(login.name, {.arguments = login.arguments,
                                    .environment = LoginEnvironment(home, VESK_FIXTURE_DRIVE)});
        EXPECT_EQ(piped.exit_status, 0);
        EXPECT_EQ(piped.output, "after\n");
    }
}

}  // namespace
