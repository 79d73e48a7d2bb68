#include "console/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int NoTerminal = -1;
constexpr tcflag_t QuietFlags = ECHO | ECHOCTL;

int Terminal = NoTerminal;  // standard input or output, once found
pid_t OwnGroup;             // fixed for the process once it runs this program
termios SavedSettings;
volatile std::sig_atomic_t SettingsTaken = 0;

bool InForeground() {
    // tcgetpgrp() fails on anything but a terminal.
    return Terminal != NoTerminal && tcgetpgrp(Terminal) == OwnGroup;
}

// Sets the saved settings with ECHO and ECHOCTL off. Taken before the change:
// a signal that ends the run in between then puts back settings that are
// still the same, which does no harm.
void SetQuietSettings() {
    termios quiet = SavedSettings;
    quiet.c_lflag &= ~QuietFlags;
    SettingsTaken = 1;
    if (tcsetattr(Terminal, TCSANOW, &quiet) != 0) SettingsTaken = 0;
}

}  // namespace

void TakeTerminal() {
    constexpr int Candidates[] = {STDIN_FILENO, STDOUT_FILENO};
    for (const int fd : Candidates) {
        if (tcgetattr(fd, &SavedSettings) == 0) {
            Terminal = fd;
            break;
        }
    }
    if (Terminal == NoTerminal) return;
    OwnGroup = getpgrp();
    if (InForeground()) SetQuietSettings();
}

void RestoreTerminal() {
    if (SettingsTaken == 0) return;
    if (InForeground()) tcsetattr(Terminal, TCSANOW, &SavedSettings);
    SettingsTaken = 0;
}

void RetakeTerminal() {
    if (!InForeground()) return;
    if (SettingsTaken == 0 && tcgetattr(Terminal, &SavedSettings) != 0) return;
    SetQuietSettings();
}

void DiscardWaitingKeys() {
    if (Terminal == STDIN_FILENO && InForeground()) tcflush(STDIN_FILENO, TCIFLUSH);
}
