#include "bench/peak_memory.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/run_command.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

long HighWaterKib(pid_t child) {
    char path[64];
    (void)std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(child));
    FILE* status = std::fopen(path, "r");
    if (status == nullptr) Fail(path);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    }
    (void)std::fclose(status);
    return kib;
}

void Discard(int master) {
    char buffer[65536];
    while (read(master, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

long PeakResidentKib(const Command& command) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) Fail("vesk-bench: pty");
    char slave_path[128];
    if (ptsname_r(master, slave_path, sizeof slave_path) != 0) Fail("vesk-bench: ptsname");
    const int held = open(slave_path, O_RDWR | O_NOCTTY | O_CLOEXEC);
    winsize size{};
    size.ws_col = TerminalColumns;
    size.ws_row = TerminalRows;
    if (held < 0 || ioctl(master, TIOCSWINSZ, &size) != 0) Fail("vesk-bench: slave");

    const pid_t child = fork();
    if (child < 0) Fail("vesk-bench: fork");
    if (child == 0) {
        setsid();
        const int slave = open(slave_path, O_RDWR);
        if (slave < 0) _exit(126);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(command.argv[0], command.argv.data(), command.envp.data());
        _exit(127);
    }

    long kib = -1;
    bool started = false;
    for (;;) {
        int status = 0;
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got < 0 && errno != EINTR) Fail("vesk-bench: waitpid");
        if (got == 0) {
            pollfd waiting{master, POLLIN, 0};
            poll(&waiting, 1, 1);
            Discard(master);
            continue;
        }
        if (got < 0) continue;
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        int forwarded = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            kib = HighWaterKib(child);
        } else if (WSTOPSIG(status) == SIGTRAP && !started) {
            // The stop after the exec: from now on, stop once more at the exit.
            started = true;
            ptrace(PTRACE_SETOPTIONS, child, nullptr,
                   reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr): ptrace's data
                       PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else {
            forwarded = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, child, nullptr,
               reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr): the signal
                   static_cast<long>(forwarded)));
    }
    close(held);
    Discard(master);
    close(master);
    return kib;
}
