// The controlling terminal's settings and keyboard buffer.
//
// Settings are touched, and keys discarded, only when standard input is a
// terminal and this process is in its foreground process group, so that a run
// in the background never stops on SIGTTOU.
#pragma once

// Saves the terminal settings and turns off ECHOCTL, so that the terminal does
// not echo its own "^C" beside the console's.
void TakeTerminal();

// Puts back the settings TakeTerminal() saved, if it changed any. Safe to call
// from a signal handler, and more than once.
void RestoreTerminal();

// Drops the keys waiting in the terminal's input buffer.
void DiscardWaitingKeys();
