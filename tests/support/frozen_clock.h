// The clock of a whole run of a built program, frozen by libfaketime (the
// library the build found), so that a run draws the same record and shows the
// same run date every time.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// The moment the end-to-end tests' runs see, local time in UTC.
inline const std::string FrozenTime = "2026-03-05 13:45:07.25";

// Environment settings that freeze the clock at `when`, local time in UTC,
// e.g. "2026-03-05 13:45:07.25" (fractions of a second are kept). Includes
// the ASan option that lets a sanitized build start under the preload.
// `preload` names further libraries to preload, before libfaketime.
std::vector<std::string> FrozenClock(const std::string& when = FrozenTime,
                                     const std::string& preload = "");

// Removes the shared memory and semaphore that libfaketime makes for each
// process it is loaded into: a run that ends by a signal never removes them
// itself, and hundreds of test runs would leave them piling up in /dev/shm.
void RemoveFrozenClockLeftovers(pid_t process);
