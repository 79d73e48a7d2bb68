// vesk300 runs as a user sees them (frozen clock, run by an ordinary user,
// data files from a fixture), and the screens a run should leave.
#pragma once

#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/expected_screen.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"
#include "tests/support/tmux.h"

// Row 1 of a run at FrozenTime's date, without its blank column 80.
extern const std::string TitleRow;

struct VeskRun {
    std::string when = FrozenTime;         // the frozen clock
    std::vector<std::string> environment;  // more NAME=VALUE settings
    std::string preload;                   // more libraries to preload
};

// In tmux at 80x25.
TmuxResult RunVeskOnTerminal(const DriveRoot& drive, const VeskRun& run = {});

// On a pseudo-terminal of 80x25 read by the test: every byte the run wrote.
PtyResult RunVeskOnPty(const DriveRoot& drive, const VeskRun& run = {});

// With standard output sent to a file; `output` is what the file holds.
ProcessResult RunVeskToFile(const DriveRoot& drive, const VeskRun& run = {});

// Runs vesk300 on `drive` both in tmux and into a file, and expects each run
// to complete with status 0 and show `expected`.
void ExpectCompleteRunShows(const DriveRoot& drive, const ExpectedScreen& expected);

// `text` preceded by the blanks it lacks to fill `width` columns.
std::string RightAligned(const std::string& text, std::size_t width);

// The screen once the notice is written: yellow on blue, the title line and
// the ten notice lines; the cursor at column 1, row 13.
ExpectedScreen TitleAndNotice();

// The screen of a complete run: the title line, the first notice line (the
// window covers the others), and the quotation window holding `window`, its
// rows from the top as they show; the cursor at column 1, row 22.
ExpectedScreen CompleteRun(const std::vector<std::string>& window);
