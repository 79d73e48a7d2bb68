// What the run takes over from the platform at start-up and gives back at its
// end: standard descriptors, signal handling, the terminal.
//
// Start-up reopens closed descriptors 0 to 2 on /dev/null, ignores SIGPIPE for
// the rest of the process (a failed write then shows as a status), records
// SIGINT as the break request and asks for a whole paint next (a Ctrl-C typed
// at the terminal drops the output it had not yet read), has SIGTERM, SIGHUP
// and SIGQUIT restore the terminal before the process ends by them, and
// SIGTSTP give the terminal back before the process stops, SIGCONT take it
// again and ask for a whole paint (a signal ignored at start-up stays
// ignored); then the console starts: its screen, the view, the terminal's
// settings (console/terminal.h). The end steps block those signals to the exit
// (so the handlers need not be put back), bring the view up to date, then give
// back the terminal settings.
// Colours and cursor stay.
#pragma once

// Runtime start-up, then console start-up.
void StartRun();

// The end steps short of the exit. Returns the view's status (0 or 101).
unsigned EndSteps();
