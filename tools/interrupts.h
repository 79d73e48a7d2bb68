// Interrupts: SIGINT, SIGTERM and SIGHUP taken as a request to stop at the
// next safe point, for the part of pack that changes the disk.
//
// While an Interrupts lives, those signals only record that one came (system
// calls they interrupt are restarted; a signal that was ignored stays
// ignored); Caught() names the first one, or 0.
// Its end puts the earlier handlers back. RaiseAgain then ends the process
// by that signal, as if it had never been caught, so that a shell sees the
// interrupt.
#pragma once

#include <csignal>

class Interrupts {
  public:
    Interrupts();
    ~Interrupts();
    Interrupts(const Interrupts&) = delete;
    Interrupts& operator=(const Interrupts&) = delete;

    // The first signal that came, or 0.
    int Caught() const;

  private:
    struct sigaction saved_[3];
};

// Ends the process by `signal` with its default action; returns only for 0.
void RaiseAgain(int signal);
