/*
 * Points three signals at one handler that notes the first to arrive in a flag shared by the whole
 * file, and restores the saved actions at the end. Since the constructor clears that flag, only
 * one Interrupts should live at a time.
 */
#include "tools/set/interrupts.h"

#include <unistd.h>

namespace {

constexpr int Stopping[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t CaughtSignal = 0;

void Record(int signal) {
    if (CaughtSignal == 0) CaughtSignal = signal;
}

}  // namespace

Interrupts::Interrupts() {
    CaughtSignal = 0;
    struct sigaction record {};
    record.sa_handler = Record;
    record.sa_flags = SA_RESTART;
    sigemptyset(&record.sa_mask);
    for (int i = 0; i < 3; ++i) {
        sigaction(Stopping[i], &record, &saved_[i]);
        // A signal the caller ignores (nohup) stays ignored.
        if (saved_[i].sa_handler == SIG_IGN) sigaction(Stopping[i], &saved_[i], nullptr);
    }
}

Interrupts::~Interrupts() {
    if (kept_) return;
    for (int i = 0; i < 3; ++i) sigaction(Stopping[i], &saved_[i], nullptr);
}

int Interrupts::Caught() const { return CaughtSignal; }

void RaiseAgain(int signal) {
    if (signal == 0) return;
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    sigaction(signal, &by_default, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    // While blocked, the signal would only stay pending and raise would return.
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    // The signal ends the process; should it not, the status still names it.
    static_cast<void>(raise(signal));
    // Shells report a death by signal the same way: SIGINT, 2, gives 130.
    _exit(128 + signal);
}
