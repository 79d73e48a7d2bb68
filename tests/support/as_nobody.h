// A piece of a test run as another user, in a process of its own: for what
// only an ordinary user meets (a mode that denies it, a folder it does not
// own), in tests that run as root.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

inline constexpr uid_t NobodyId = 65534;

// Runs `body` (returning an int from 0 to 255) in a forked child that has
// become user and group 65534 (nobody), without supplementary groups, and
// returns its exit status: what `body` returned, 99 when the child could not
// become nobody, -1 when it did not exit.
template <typename Body>
int AsNobody(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0) {
            _exit(99);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
