// Waiting for a child process of a test.
#pragma once

#include <sys/types.h>

// Waits for `child` and returns its wait status. Also removes the shared
// memory and semaphore that libfaketime makes for each process it is loaded
// into: a run that ends by a signal never removes them itself, and hundreds
// of test runs would leave them piling up in /dev/shm.
int ReapChild(pid_t child);
