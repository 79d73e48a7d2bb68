#include "app/run/runtime.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal.h"
#include "console/view.h"

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int EndSignalCount = sizeof EndSignals / sizeof EndSignals[0];
struct sigaction SavedActions[EndSignalCount];

void RecordBreak(int) { BreakRequest = 1; }

// SIGTERM, SIGHUP, SIGQUIT: give the terminal back, then end by the signal
// (it is blocked in here, and arrives as soon as the handler returns).
void EndBySignal(int signal_number) {
    RestoreTerminal();
    struct sigaction fatal {};
    fatal.sa_handler = SIG_DFL;
    sigemptyset(&fatal.sa_mask);
    sigaction(signal_number, &fatal, nullptr);
    if (raise(signal_number) != 0) _exit(128 + signal_number);
}

void ReopenClosedDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", O_RDWR);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

// A signal that was ignored when the program started (SIGINT and SIGQUIT in
// a background job of a shell without job control, SIGHUP under nohup) stays
// ignored.
void InstallHandlers() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    for (int i = 0; i < EndSignalCount; ++i) {
        sigaction(EndSignals[i], nullptr, &SavedActions[i]);
        if (SavedActions[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = EndSignals[i] == SIGINT ? RecordBreak : EndBySignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int other : EndSignals) sigaddset(&action.sa_mask, other);
        sigaction(EndSignals[i], &action, nullptr);
    }
}

void RestoreHandlers() {
    for (int i = EndSignalCount - 1; i >= 0; --i) {
        sigaction(EndSignals[i], &SavedActions[i], nullptr);
    }
}

void BlockEndSignals() {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal_number : EndSignals) sigaddset(&blocked, signal_number);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
}

}  // namespace

void StartRun() {
    ReopenClosedDescriptors();
    InstallHandlers();
    ResetConsole();
    StartView();
    TakeTerminal();
}

unsigned EndSteps() {
    BlockEndSignals();
    const unsigned status = FinishView();
    RestoreTerminal();
    RestoreHandlers();
    return status;
}
