/*
 * Runs a command under ptrace on a pseudo-terminal and reads its memory high-water mark just
 * before it goes away. The child asks to be traced and execs; the parent then alternates between
 * checking for a stop and emptying the terminal, and resumes the child after each stop until it
 * has ended.
 */
#include "bench/peak_memory.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/run_command.h"

namespace {

long HighWaterKib(pid_t child) {
    char path[64];
    (void)std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(child));
    FILE* status = std::fopen(path, "r");
    if (status == nullptr) FailBench(path);
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    }
    (void)std::fclose(status);
    // Still -1 if the status file has no VmHWM line.
    return kib;
}

void Discard(int master) {
    char buffer[65536];
    // The master is non-blocking, so the read fails and ends the loop as soon as nothing is
    // waiting.
    while (read(master, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace

long PeakResidentKib(const Command& command) {
    const BenchTerminal terminal = OpenBenchTerminal();
    const int master = terminal.master;

    const pid_t child = fork();
    if (child < 0) FailBench("vesk-bench: fork");
    if (child == 0) {
        // A new session has no controlling terminal, so the open that follows can give it this
        // one.
        setsid();
        const int slave = open(terminal.slave_path.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(command.argv[0], command.argv.data(), command.envp.data());
        _exit(127);
    }

    // Stays -1 when the exec fails, since the exit stop is requested only after a successful one.
    long kib = -1;
    bool started = false;
    for (;;) {
        int status = 0;
        // A blocking wait could hang here: the child may itself be blocked writing to a full
        // terminal.
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got < 0 && errno != EINTR) FailBench("vesk-bench: waitpid");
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
        // The exit event arrives while the address space still exists; once the child is a zombie,
        // its memory figures are gone.
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            kib = HighWaterKib(child);
        } else if (WSTOPSIG(status) == SIGTRAP && !started) {
            // The stop after the exec: from now on, stop once more at the exit.
            started = true;
            ptrace(PTRACE_SETOPTIONS, child, nullptr,
                   reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr): ptrace's data
                       PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else {
            // Other signals are handed on to the child, which would otherwise never receive them.
            forwarded = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, child, nullptr,
               reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr): the signal
                   static_cast<long>(forwarded)));
    }
    close(terminal.slave);
    Discard(master);
    close(master);
    return kib;
}
