#include "run/runtime.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "console/console.h"
#include "console/terminal.h"
#include "console/terminal_view.h"
#include "console/view.h"

namespace {

// Every signal the run handles; each handler runs with all of them blocked.
constexpr int HandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};

sigset_t HandledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : HandledSignals) sigaddset(&set, signal_number);
    return set;
}

void SetAction(int signal_number, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// SIGINT: the break request. Ctrl-C typed at the terminal also makes the
// kernel drop what the terminal had not yet taken of earlier paints, so the
// next paint draws the whole screen again.
void RecordBreak(int) {
    BreakRequest = 1;
    AskTerminalRepaint();
}

// SIGTERM, SIGHUP, SIGQUIT: give the terminal back, then end by the signal
// (it is blocked in here, and arrives as soon as the handler returns).
void EndBySignal(int signal_number) {
    RestoreTerminal();
    SetAction(signal_number, SIG_DFL);
    if (raise(signal_number) != 0) _exit(128 + signal_number);
}

// SIGTSTP (Ctrl-Z): give the terminal back and stop as the signal's default
// action does; carry on here once continued, with this handler put back as it
// was installed (its mask and flags included).
void StopBySignal(int) {
    const int saved_errno = errno;
    RestoreTerminal();
    struct sigaction stop_now {};
    stop_now.sa_handler = SIG_DFL;
    sigemptyset(&stop_now.sa_mask);
    struct sigaction handling {};
    sigaction(SIGTSTP, &stop_now, &handling);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    if (raise(SIGTSTP) == 0) {  // pending while blocked in here
        sigprocmask(SIG_UNBLOCK, &stop, nullptr);
        sigprocmask(SIG_BLOCK, &stop, nullptr);
    }
    sigaction(SIGTSTP, &handling, nullptr);
    errno = saved_errno;
}

// SIGCONT, after Ctrl-Z or a stop from outside: the terminal's settings once
// more, and a whole paint next (the shell may have written over the screen).
void ContinueAfterStop(int) {
    const int saved_errno = errno;
    RetakeTerminal();
    AskTerminalRepaint();
    errno = saved_errno;
}

void (*HandlerOf(int signal_number))(int) {
    switch (signal_number) {
        case SIGINT:
            return RecordBreak;
        case SIGTSTP:
            return StopBySignal;
        case SIGCONT:
            return ContinueAfterStop;
        default:
            return EndBySignal;
    }
}

void ReopenOnDevNull(int fd) {
    const int opened = open("/dev/null", O_RDWR);
    if (opened != -1 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
}

// One poll finds the closed ones among descriptors 0 to 2 (POLLNVAL), in
// increasing order, so that each reopen takes the lowest free number.
void ReopenClosedDescriptors() {
    pollfd standard[3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    const bool polled = poll(standard, 3, 0) >= 0;
    for (const pollfd& entry : standard) {
        const bool closed = polled ? (entry.revents & POLLNVAL) != 0
                                   : fcntl(entry.fd, F_GETFD) == -1 && errno == EBADF;
        if (closed) ReopenOnDevNull(entry.fd);
    }
}

// One call per signal installs the handler and returns the action it
// replaces. A signal that was ignored when the program started (SIGINT and
// SIGQUIT in a background job of a shell without job control, SIGHUP under
// nohup) is ignored again.
void InstallHandlers() {
    SetAction(SIGPIPE, SIG_IGN);
    for (const int signal_number : HandledSignals) {
        struct sigaction action {};
        action.sa_handler = HandlerOf(signal_number);
        action.sa_flags = SA_RESTART;
        action.sa_mask = HandledSet();
        struct sigaction before {};
        sigaction(signal_number, &action, &before);
        if (before.sa_handler == SIG_IGN) sigaction(signal_number, &before, nullptr);
    }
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
    const sigset_t handled = HandledSet();
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    const unsigned status = FinishView();
    RestoreTerminal();
    return status;
}
