// Starting and waiting for the child processes of a test.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// In a forked child: sets the NAME=VALUE `environment` entries over the
// test's own, runs `in_child` (when given), then executes `program` with
// `arguments`. Exits with 127 when the program cannot be executed.
[[noreturn]] void ExecInChild(const std::string& program, const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment,
                              const std::function<void()>& in_child);

// In a forked child: executes `program` with `arguments` and exactly the
// NAME=VALUE settings of `environment`. Exits with 127 when it cannot.
[[noreturn]] void ExecWithEnvironment(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& environment);

// Waits for `child` and returns its wait status, and removes what a frozen
// clock left of it (see tests/support/frozen_clock.h).
int ReapChild(pid_t child);
