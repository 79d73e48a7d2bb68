// Starting and waiting for the child processes of a test.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// In a forked child: sets the NAME=VALUE `environment` entries, runs
// `in_child` (when given), then executes `program` with `arguments`. Exits
// with 127 when the program cannot be executed.
[[noreturn]] void ExecInChild(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const std::function<void()>& in_child);

// Waits for `child` and returns its wait status. Also removes the shared
// memory and semaphore that libfaketime makes for each process it is loaded
// into: a run that ends by a signal never removes them itself, and hundreds
// of test runs would leave them piling up in /dev/shm.
int ReapChild(pid_t child);
