/*
 * Runs the built program in three ways, in a tmux pane, on a pty and with output to a file, and
 * builds the screens the tests expect of it. The runners share Environment for the settings and
 * AsUser for the command line. The expected screens build on each other: CompleteRun draws its
 * window over TitleAndNotice.
 */
#include "tests/support/vesk_screens.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/frozen_clock.h"
#include "tests/support/user_run.h"

// The run date is fixed text, so this row matches only a run whose clock shows that day.
const std::string TitleRow =
    "Brovane Enterprises     VESK300 Ver: 3.00 05/25/88           Run date: 03/05/26";

namespace {

std::vector<std::string> Environment(const DriveRoot& drive, const VeskRun& run) {
    std::vector<std::string> environment = FrozenClock(run.when, run.preload);
    environment.push_back(drive.Environment());
    // The run's own settings go last, because env lets a later assignment of the same name win.
    environment.insert(environment.end(), run.environment.begin(), run.environment.end());
    return environment;
}

}  // namespace

TmuxResult RunVeskOnTerminal(const DriveRoot& drive, const VeskRun& run) {
    return RunInTmux({.command = AsUser(Vesk300ForUser(), Environment(drive, run))});
}

PtyResult RunVeskOnPty(const DriveRoot& drive, const VeskRun& run) {
    const std::vector<std::string> command = AsUser(Vesk300ForUser(), Environment(drive, run));
    // AsUser returns one list, program first, while RunOnPty takes the program and its arguments
    // apart.
    return RunOnPty(command[0],
                    {.arguments = std::vector<std::string>(command.begin() + 1, command.end())});
}

void ExpectCompleteRunShows(const DriveRoot& drive, const ExpectedScreen& expected) {
    const TmuxResult terminal = RunVeskOnTerminal(drive);
    // A failed ASSERT returns from this function, so the second run is not made when the first
    // gave no screen.
    ASSERT_TRUE(terminal.ran);
    EXPECT_EQ(terminal.exit_status, 0);
    EXPECT_EQ(expected.Differences(terminal.screen), "");

    const ProcessResult plain = RunVeskToFile(drive);
    EXPECT_EQ(plain.exit_status, 0);
    EXPECT_EQ(plain.output, expected.PlainText());
}

ProcessResult RunVeskToFile(const DriveRoot& drive, const VeskRun& run) {
    char path[] = "/tmp/vesk-screen-XXXXXX";
    const int file = mkstemp(path);
    const std::vector<std::string> command = AsUser(Vesk300ForUser(), Environment(drive, run));
    ProcessResult result = RunProcess(
        command[0], {.arguments = std::vector<std::string>(command.begin() + 1, command.end()),
                     .in_child = [file] { dup2(file, STDOUT_FILENO); },
                     .capture_output = false});
    close(file);
    result.output = ReadHostFile(path);
    unlink(path);
    return result;
}

// Text already as wide as the field is returned whole, not cut: "42" in width 5 gets three blanks,
// "123456" none.
std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

ExpectedScreen TitleAndNotice() {
    ExpectedScreen screen(YellowOnBlue);
    screen.Write(1, 1, TitleRow);
    screen.Write(25, 3, "Produced by Brovane Enterprises");
    screen.Write(26, 5, "Support Shareware");
    screen.Write(26, 6, "Send a contribution to:");
    screen.Write(26, 8, "Brovane Enterprises");
    screen.Write(26, 9, "207 Larchmont Ridge Road");
    screen.Write(26, 10, "Marrowby, WY 82999");
    screen.Write(26, 12, "Thank you for your support");
    screen.cursor_column = 1;
    screen.cursor_row = 13;
    return screen;
}

ExpectedScreen CompleteRun(const std::vector<std::string>& window) {
    ExpectedScreen screen = TitleAndNotice();
    screen.Fill(20, 5, 60, 20, BlackOnLightGray);
    // The window holds 16 lines, rows 5 to 20; later ones are left out, and a shorter list leaves
    // the remaining rows blank.
    for (std::size_t i = 0; i < window.size() && i < 16; ++i) {
        screen.Write(20, 5 + static_cast<int>(i), window[i]);
    }
    screen.cursor_column = 1;
    screen.cursor_row = 22;
    return screen;
}
