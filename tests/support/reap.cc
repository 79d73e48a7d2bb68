/*
 * Reaps a child, then unlinks the shared memory and semaphore named after its pid; returns the raw
 * wait status.
 */
#include "tests/support/reap.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>

int ReapChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) == -1) {
    }
    const std::string pid = std::to_string(child);
    unlink(("/dev/shm/faketime_shm_" + pid).c_str());
    unlink(("/dev/shm/sem.faketime_sem_" + pid).c_str());
    return status;
}
