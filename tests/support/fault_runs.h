// What the fault tests share: a small collection whose quotations fill the
// window in different ways, and a run of the program on a pseudo-terminal
// whose writes are steered and recorded by a preloaded library.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/pty.h"

// Quotations of one line, of several lines, and one long enough to scroll the
// window, with authors of different lengths (stored uncoded and coded).
DataSet SampleCollection();

// Runs vesk300 on a pseudo-terminal (RunOnPty with `options`), with
// `steering`, the VESK_... settings of the preloaded steering of calls (see
// tests/support/steer_writes_preload.cc), added to `options.environment`. The
// library is preloaded when there are settings or `write_ends` is given;
// `write_ends` then receives the end of each of the program's writes to
// standard output, as offsets into the result's output.
PtyResult RunSteeredVesk(PtyOptions options, const std::vector<std::string>& steering,
                         std::vector<std::size_t>* write_ends = nullptr);

// Runs vesk300_breaking, vesk300 with one more object, on a pseudo-terminal
// (RunOnPty with `options`): at the start of its `statement`-th call of
// EndStatement (the end of its statement-th write statement, counted from 1)
// it sends itself SIGINT, as if Ctrl-C had been typed while that statement
// was being written (tests/support/break_in_statement.cc). A run with fewer
// statements runs to its end.
PtyResult RunVeskBreakingInStatement(PtyOptions options, int statement);
