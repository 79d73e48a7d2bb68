// Interrupts: SIGINT, SIGTERM and SIGHUP taken as a request to stop at the
// next safe point, for the part of pack that changes the disk.
//
// While an Interrupts lives, those signals only record that one came (system
// calls they interrupt are restarted; a signal that was ignored stays
// ignored); Caught() names the first one, or 0.
// Its end puts the earlier handlers back, unless Keep() was called: then the
// signals stay caught (and so without effect) until the process ends, for
// work that can no longer be stopped. RaiseAgain ends the process by a
// caught signal, as if it had never been caught, so that a shell sees the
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
    // Keeps the signals caught after the end.
    void Keep() { kept_ = true; }

  private:
    struct sigaction saved_[3];
    bool kept_ = false;
};

// Ends the process by `signal` with its default action; returns only for 0.
void RaiseAgain(int signal);
