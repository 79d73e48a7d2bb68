/*
 * Starts commands in a session of their own, times them and gathers what they write. RunOnTerminal
 * opens a terminal pair, spawns the child on the slave, and polls the master together with a
 * process descriptor until the child ends; it then reaps the child, stops the clock and reads the
 * remainder. RunDetached needs only the spawn and the wait. Setup failures on either path end the
 * benchmark through FailBench.
 */
#include "bench/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

long long NowNs() {
    timespec now{};
    // The monotonic clock does not jump when the system time is set, so differences stay
    // meaningful.
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reads what is waiting on the master; false once nothing is.
bool Drain(int master, RunResult& result, bool keep_output) {
    char buffer[65536];
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got > 0) {
        result.bytes += static_cast<std::size_t>(got);
        if (keep_output) result.output.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    // An interrupted read counts as "try again"; end of file, EAGAIN and EIO all return false.
    return got < 0 && errno == EINTR;
}

pid_t Spawn(const Command& command, const posix_spawn_file_actions_t& actions, short flags) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, flags);
    pid_t child = 0;
    const int error = posix_spawn(&child, command.argv[0], &actions, &attributes,
                                  command.argv.data(), command.envp.data());
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        // posix_spawn returns its error number instead of setting errno, which FailBench prints
        // from.
        errno = error;
        FailBench(command.argv[0]);
    }
    return child;
}

}  // namespace

void FailBench(const char* what) {
    std::perror(what);
    std::exit(2);
}

BenchTerminal OpenBenchTerminal() {
    BenchTerminal terminal;
    // Non-blocking, so that Drain returns when the terminal is empty; close-on-exec, so that the
    // child does not inherit the master.
    terminal.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (terminal.master < 0 || grantpt(terminal.master) != 0 || unlockpt(terminal.master) != 0) {
        FailBench("vesk-bench: pseudo-terminal");
    }
    char name[128];
    if (ptsname_r(terminal.master, name, sizeof name) != 0) FailBench("vesk-bench: ptsname");
    terminal.slave_path = name;
    terminal.slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal.slave < 0) FailBench("vesk-bench: open slave");
    winsize size{};
    size.ws_col = TerminalColumns;
    size.ws_row = TerminalRows;
    // Set before any child exists, so a program sees the right size from its first query.
    if (ioctl(terminal.master, TIOCSWINSZ, &size) != 0) FailBench("vesk-bench: TIOCSWINSZ");
    return terminal;
}

RunResult RunOnTerminal(const Command& command, bool keep_output) {
    const BenchTerminal terminal = OpenBenchTerminal();
    // The new session's first terminal opened becomes its controlling terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.slave_path.c_str(), O_RDWR,
                                     0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);

    RunResult result;
    const long long start = NowNs();
    const pid_t child = Spawn(command, actions, POSIX_SPAWN_SETSID);
    // The descriptor becomes readable when the child ends, which lets one poll wait for both
    // output and exit. The child has not been reaped yet, so its pid cannot have passed to another
    // process.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (ended < 0) FailBench("vesk-bench: pidfd_open");
    pollfd watched[2] = {{terminal.master, POLLIN, 0}, {ended, POLLIN, 0}};
    for (;;) {
        if (poll(watched, 2, -1) < 0) {
            if (errno == EINTR) continue;
            FailBench("vesk-bench: poll");
        }
        // Checked before the output, so that what is left on the terminal is read only after the
        // clock has stopped.
        if (watched[1].revents != 0) break;
        // The result can be ignored: if more is waiting, the next poll returns at once.
        if ((watched[0].revents & POLLIN) != 0) Drain(terminal.master, result, keep_output);
    }
    while (waitpid(child, &result.wait_status, 0) < 0) {
        if (errno != EINTR) FailBench("vesk-bench: waitpid");
    }
    result.wall_ns = NowNs() - start;

    // With the last slave closed, the master gives what is left, then EIO.
    close(terminal.slave);
    // If a descendant of the child still holds the slave open, the empty master gives EAGAIN
    // instead, which ends the loop as well.
    while (Drain(terminal.master, result, keep_output)) {
    }
    close(ended);
    close(terminal.master);
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Nothing is read back, so the result's bytes stay 0 and its output stays empty.
RunResult RunDetached(const Command& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);

    RunResult result;
    const long long start = NowNs();
    const pid_t child = Spawn(command, actions, POSIX_SPAWN_SETSID);
    while (waitpid(child, &result.wait_status, 0) < 0) {
        if (errno != EINTR) FailBench("vesk-bench: waitpid");
    }
    result.wall_ns = NowNs() - start;
    posix_spawn_file_actions_destroy(&actions);
    return result;
}

// Decodes the raw wait status: 768 is 3 << 8 and gives "exit 3", while a plain 9 gives "signal 9".
std::string DescribeStatus(int wait_status) {
    char text[32];
    if (WIFEXITED(wait_status)) {
        (void)std::snprintf(text, sizeof text, "exit %d", WEXITSTATUS(wait_status));
    } else if (WIFSIGNALED(wait_status)) {
        (void)std::snprintf(text, sizeof text, "signal %d", WTERMSIG(wait_status));
    } else {
        (void)std::snprintf(text, sizeof text, "status %#x", wait_status);
    }
    return text;
}
