#include "console/terminal.h"

#include <termios.h>
#include <unistd.h>

namespace {

termios SavedSettings;
volatile bool SettingsTaken = false;

bool InForeground() {
    if (!isatty(STDIN_FILENO)) return false;
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group != -1 && group == getpgrp();
}

}  // namespace

void TakeTerminal() {
    if (!InForeground() || tcgetattr(STDIN_FILENO, &SavedSettings) != 0) return;
    termios changed = SavedSettings;
    changed.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
    if (tcsetattr(STDIN_FILENO, TCSANOW, &changed) == 0) SettingsTaken = true;
}

void RestoreTerminal() {
    if (!SettingsTaken) return;
    if (InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &SavedSettings);
    SettingsTaken = false;
}

void DiscardWaitingKeys() {
    if (InForeground()) tcflush(STDIN_FILENO, TCIFLUSH);
}
