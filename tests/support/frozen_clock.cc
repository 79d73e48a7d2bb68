/*
 * Builds the settings that load libfaketime through LD_PRELOAD, and unlinks its leftovers by the
 * process id in their names; a name that does not exist is passed over.
 */
#include "tests/support/frozen_clock.h"

#include <unistd.h>

std::vector<std::string> FrozenClock(const std::string& when, const std::string& preload) {
    return {"LD_PRELOAD=" + (preload.empty() ? "" : preload + ":") + VESK_FAKETIME_LIBRARY,
            "FAKETIME=" + when, "FAKETIME_NO_CACHE=1", "TZ=UTC",
            "ASAN_OPTIONS=verify_asan_link_order=0"};
}

void RemoveFrozenClockLeftovers(pid_t process) {
    const std::string pid = std::to_string(process);
    unlink(("/dev/shm/faketime_shm_" + pid).c_str());
    unlink(("/dev/shm/sem.faketime_sem_" + pid).c_str());
}
