// What the fault tests share: the run's environment with the clock fixed, a
// small collection whose quotations fill the window in different ways, and a
// run of the program on a pseudo-terminal that can be sent a signal part way
// through and can record where each of the program's writes ended.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/data_set.h"

// The libfaketime library that fixes the clock of a whole run.
inline constexpr const char* FakeTimeLibrary =
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The whole environment of a run on `drive_root` with the clock stopped at
// `when` (the same seed, so the same quotation, and the same run date every
// time). An ASan build needs its link-order check off under LD_PRELOAD.
std::vector<std::string> FixedClockEnvironment(const std::string& drive_root,
                                               const std::string& when = "2001-03-05 13:45:07");

// Quotations of one line, of several lines, and one long enough to scroll the
// window, with authors of different lengths (stored uncoded and coded).
DataSet SampleCollection();

struct PtyRunOptions {
    std::vector<std::string> environment;  // the program's whole environment
    // VESK_... settings for the preloaded write steering (see
    // tests/support/steer_writes_preload.cc); the library is preloaded when
    // there are any, or when log_writes is set.
    std::vector<std::string> steering;
    int signal = 0;  // when not 0, sent to the program `delay` after its first output
    std::chrono::microseconds delay{0};
    bool read_while_waiting = true;  // false: the terminal is not read until the signal
    bool log_writes = false;         // record where each write to standard output ended
};

struct PtyRun {
    bool hung = false;                            // the run outlived the watchdog and was killed
    int exit_status = -1;                         // or -1 when the program died by a signal
    int signal = 0;                               // the signal that ended it, or 0
    std::string output;                           // every byte it wrote to the terminal
    std::string settings_before, settings_after;  // `stty -g` of the terminal
    std::vector<std::size_t> write_ends;  // with log_writes: the end of each write in `output`
    std::chrono::microseconds after_first_output{};  // from the first output to the end
};

// Runs vesk300 on a new 80x25 pseudo-terminal as its controlling terminal and
// standard input, output and error (no core file). A run that has not ended
// after a generous while is killed and marked hung.
PtyRun RunVeskOnPty(const PtyRunOptions& options);
