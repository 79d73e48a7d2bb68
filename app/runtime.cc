/*
 * Takes over signals and terminal when a run starts and hands them back when it ends. StartRun
 * saves the old signal actions in SavedActions and EndSteps puts them back from there, so StartRun
 * must have run first. In between, SIGINT only sets BreakRequest, while the other end signals end
 * the process.
 */
#include "app/runtime.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "console/console.h"
#include "console/terminal.h"
#include "console/view.h"

namespace {

constexpr int EndSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction SavedActions[4];

void RecordBreak(int) { BreakRequest = 1; }

// SIGTERM, SIGHUP, SIGQUIT: give the terminal back, then end by the signal.
void EndBySignal(int signal_number) {
    RestoreTerminal();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    // The signal stays blocked while its handler runs, so the raise below takes effect, with the
    // default action, once the handler returns.
    sigaction(signal_number, &fallback, nullptr);
    (void)raise(signal_number);
}

void ReopenClosedDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        const int opened = open("/dev/null", O_RDWR);
        // With the lower descriptors open, open() returns fd itself, which must then stay open;
        // only a different number is moved and closed.
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void InstallHandlers() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    for (int i = 0; i < 4; ++i) {
        struct sigaction action {};
        action.sa_handler = EndSignals[i] == SIGINT ? RecordBreak : EndBySignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (int other : EndSignals) sigaddset(&action.sa_mask, other);
        sigaction(EndSignals[i], &action, &SavedActions[i]);
    }
}

void RestoreHandlers() {
    for (int i = 3; i >= 0; --i) sigaction(EndSignals[i], &SavedActions[i], nullptr);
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
    // Blocked first, so that no end signal's handler can cut in midway through FinishView.
    BlockEndSignals();
    const unsigned status = FinishView();
    RestoreTerminal();
    RestoreHandlers();
    return status;
}
