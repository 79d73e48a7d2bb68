#include "console/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace {

termios SavedSettings;
volatile std::sig_atomic_t SettingsTaken = 0;

// Standard input is a terminal, and this process is in its foreground group
// (tcgetpgrp fails on anything but a terminal).
bool InForeground() {
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group != -1 && group == getpgrp();
}

}  // namespace

void TakeTerminal() {
    if (!InForeground() || tcgetattr(STDIN_FILENO, &SavedSettings) != 0) return;
    termios changed = SavedSettings;
    changed.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    // Taken before the change: a signal that ends the run in between then
    // puts back settings that are still the same, which does no harm.
    SettingsTaken = 1;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &changed) != 0) SettingsTaken = 0;
}

void RestoreTerminal() {
    if (SettingsTaken == 0) return;
    if (InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &SavedSettings);
    SettingsTaken = 0;
}

void DiscardWaitingKeys() {
    if (InForeground()) tcflush(STDIN_FILENO, TCIFLUSH);
}
