// The controlling terminal's settings and keyboard buffer.
//
// The controlling terminal is standard input when it is a terminal, else
// standard output. Its settings are changed, and keys discarded, only while
// this process is in the terminal's foreground process group, so that a run
// in the background never stops on SIGTTOU and leaves the settings alone.
// Every function here is safe to call from a signal handler.
#pragma once

// Finds the controlling terminal, saves its settings and turns off ECHO and
// ECHOCTL: typed keys wait unechoed for what runs next, and the terminal does
// not echo its own "^C" beside the console's.
void TakeTerminal();

// Puts back the settings TakeTerminal() saved, if it changed any. Safe to call
// more than once.
void RestoreTerminal();

// After a stop: when this process is in the foreground again, takes the
// settings again (read afresh when they were given back, as after Ctrl-Z;
// else, after a stop from outside, the changed ones are set again).
void RetakeTerminal();

// Drops the keys waiting in the terminal's input buffer (standard input's
// only: keys for a terminal that is only standard output are left alone).
void DiscardWaitingKeys();
