// What the fault tests share: the run's environment with the clock fixed, and
// a small collection whose quotations fill the window in different ways.
#pragma once

#include <string>
#include <vector>

#include "tests/support/data_set.h"

// The libfaketime library that fixes the clock of a whole run.
inline constexpr const char* FakeTimeLibrary =
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// The whole environment of a run on `drive` at a fixed time of day (the same
// seed, so the same quotation, and the same run date every time). An ASan
// build needs its link-order check off under LD_PRELOAD.
std::vector<std::string> FixedClockEnvironment(const std::string& drive_root,
                                               const std::string& when = "2001-03-05 13:45:07");

// Quotations of one line, of several lines, and one long enough to scroll the
// window, with authors of different lengths (stored uncoded and coded).
DataSet SampleCollection();
