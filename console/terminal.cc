#include "console/terminal.h"

// The kernel's own settings record, read and set with one ioctl each: the C
// library's tcsetattr() reads the settings back after every change, and
// tcgetpgrp() and tcflush() are single ioctls anyway.
#include <asm/termbits.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace {

constexpr int NoTerminal = -1;
constexpr tcflag_t QuietFlags = ECHO | ECHOCTL;

int Terminal = NoTerminal;  // standard input or output, once found
pid_t OwnGroup;             // fixed for the process once it runs this program
termios SavedSettings;
volatile std::sig_atomic_t SettingsTaken = 0;

bool ReadSettings(int fd, termios& settings) { return ioctl(fd, TCGETS, &settings) == 0; }

bool WriteSettings(const termios& settings) { return ioctl(Terminal, TCSETS, &settings) == 0; }

bool InForeground() {
    // Fails on anything but a terminal.
    pid_t group = 0;
    return Terminal != NoTerminal && ioctl(Terminal, TIOCGPGRP, &group) == 0 && group == OwnGroup;
}

// Sets the saved settings with ECHO and ECHOCTL off. Taken before the change:
// a signal that ends the run in between then puts back settings that are
// still the same, which does no harm.
void SetQuietSettings() {
    termios quiet = SavedSettings;
    quiet.c_lflag &= ~QuietFlags;
    SettingsTaken = 1;
    if (!WriteSettings(quiet)) SettingsTaken = 0;
}

}  // namespace

void TakeTerminal() {
    constexpr int Candidates[] = {STDIN_FILENO, STDOUT_FILENO};
    for (const int fd : Candidates) {
        if (ReadSettings(fd, SavedSettings)) {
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
    if (InForeground()) WriteSettings(SavedSettings);
    SettingsTaken = 0;
}

void RetakeTerminal() {
    if (!InForeground()) return;
    if (SettingsTaken == 0 && !ReadSettings(Terminal, SavedSettings)) return;
    SetQuietSettings();
}

void DiscardWaitingKeys() {
    if (Terminal == STDIN_FILENO && InForeground()) ioctl(STDIN_FILENO, TCFLSH, TCIFLUSH);
}
