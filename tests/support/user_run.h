// What an end-to-end run needs to look like a user's: a frozen clock through
// libfaketime, and the program run as an unprivileged user from a
// world-readable copy.
#pragma once

#include <string>
#include <vector>

inline constexpr char FakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Environment settings that freeze the clock at `when`, local time in UTC,
// e.g. "2026-03-05 13:45:07.25" (fractions of a second are kept). Includes
// the ASan option that lets a sanitized build start under the preload.
// `preload` names further libraries to preload, before libfaketime.
std::vector<std::string> FrozenClock(const std::string& when, const std::string& preload = "");

// A copy of the file at `path` (a built program or library) in a
// world-readable folder, made once per test process and path, and removed at
// the process's exit.
const std::string& WorldReadableCopy(const std::string& path);

// WorldReadableCopy of the built vesk300.
const std::string& UserCopyOfVesk300();

// The command line that runs `program` as user and group 65534 (nobody),
// without supplementary groups, with exactly the environment `environment`
// (NAME=VALUE settings). The settings reach only the program: a preloaded
// library never runs as root on its way to it.
std::vector<std::string> AsNobody(const std::string& program,
                                  const std::vector<std::string>& environment);
