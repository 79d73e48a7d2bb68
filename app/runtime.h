// What the run takes over from the platform at start-up and gives back at its
// end: standard descriptors, signal handling, the terminal.
//
// Start-up reopens closed descriptors 0 to 2 on /dev/null, ignores SIGPIPE for
// the rest of the process (a failed write then shows as a status), records
// SIGINT as the break request, and has SIGTERM, SIGHUP and SIGQUIT restore the
// terminal before the process ends by them. The end steps block those four
// signals, then give back the terminal and the handlers in reverse order.
#pragma once

// Runtime start-up, then console start-up.
void StartRun();

// The end steps short of the exit: blocks the end signals, brings the view up
// to date, restores the terminal and the signal handlers. Returns the view's
// status (0 or 101).
unsigned EndSteps();
