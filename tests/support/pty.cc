/*
 * Puts a child on a new pseudo-terminal, records what it writes, and replays the bytes on an
 * EmulatedTerminal to learn what they show. Both RunOnPty forms go through Run, which reads until
 * first output, sends the signal if one is asked for, drains the terminal, and reaps the child.
 * ReadUntil does the reading, and its result, whether the slave may still be open, decides each
 * next step.
 */
#include "tests/support/pty.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/child.h"
#include "tests/support/emulated_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counted once from the start of a run, not anew for each read.
constexpr auto Watchdog = std::chrono::seconds(30);

// Reads what the terminal has until `until` (or its first bytes, with
// `stop_at_first`); false once every descriptor of the slave is closed.
bool ReadUntil(int master, std::string& output, Clock::time_point until, bool stop_at_first) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left < 0) return true;
        pollfd ready{master, POLLIN, 0};
        // Waiting at most about a second at a time keeps the count within poll's int, even for the
        // endless deadline of ReadPtyOutput. The added millisecond makes up for rounding down:
        // with 0.4 ms left, poll waits 1 ms instead of spinning at 0.
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left, 1000)) + 1);
        if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
        if (polled < 0) return true;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // EIO: no slave descriptor is left
        output.append(buffer, static_cast<std::size_t>(got));
        if (stop_at_first) return true;
    }
}

// Forks a child on a new terminal that runs `start` (given the master), and
// reads, signals and reaps it as `options` say.
PtyResult Run(const std::function<void(int master)>& start, const PtyOptions& options) {
    const Pty pty = OpenPty(options.columns, options.rows);
    PtyResult result;
    result.settings_before = TerminalSettings(pty.master);
    std::fflush(nullptr);  // nothing buffered is written twice by the child
    const pid_t child = fork();
    if (child == 0) {
        AttachToPty(pty.slave, options.error_to_terminal);
        rlimit no_core{};
        setrlimit(RLIMIT_CORE, &no_core);
        if (options.in_child) options.in_child();
        start(pty.master);
        // Reached only if `start` returns; _Exit keeps the copy of the test process from running
        // the test's exit handlers.
        std::_Exit(127);
    }
    // The parent's own copy would keep the slave open, and the master would never report the end.
    close(pty.slave);

    const auto watchdog = Clock::now() + Watchdog;
    bool open = ReadUntil(pty.master, result.output, watchdog, true);
    const auto first_output = Clock::now();
    if (open && options.signal != 0) {
        const auto at = first_output + options.delay;
        if (options.read_while_waiting) {
            // Reading during the delay keeps the child from blocking on a full terminal buffer;
            // the other branch lets that happen.
            open = ReadUntil(pty.master, result.output, at, false);
        } else {
            std::this_thread::sleep_until(at);
        }
        // The child has not been reaped yet, so its process id cannot belong to another process,
        // even if it has already ended.
        kill(child, options.signal);
    }
    while (open && Clock::now() < watchdog) {
        open = ReadUntil(pty.master, result.output, watchdog, false);
    }
    // This also happens when the child has ended but another process still holds the terminal; the
    // kill then changes nothing, and the child's own status is still reported beside hung.
    if (open) {
        result.hung = true;
        kill(child, SIGKILL);
    }
    const int status = ReapChild(child);
    result.after_first_output =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - first_output);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    // Read through the master, the only end the parent still has, and so before it is closed.
    result.settings_after = TerminalSettings(pty.master);
    close(pty.master);

    // The replay starts after the run, with the whole output at once, so bells and scrolled lines
    // cover the run from its first byte.
    EmulatedTerminal terminal(options.columns > 0 ? options.columns : 80,
                              options.rows > 0 ? options.rows : 25);
    terminal.Feed(result.output);
    result.screen = terminal.Screen();
    result.pen = terminal.Pen();
    result.bells = terminal.Bells();
    result.scrolled_lines = terminal.ScrolledLines();
    result.used_alternate_screen = terminal.UsedAlternateScreen();
    return result;
}

}  // namespace

Pty OpenPty(int columns, int rows) {
    Pty pty;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&pty.master, &pty.slave, nullptr, nullptr, &size) != 0) std::abort();
    return pty;
}

void AttachToPty(int slave, bool with_error) {
    // Only a session leader without a controlling terminal can take one, so setsid comes before
    // TIOCSCTTY.
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (with_error) dup2(slave, STDERR_FILENO);
    // A slave that is itself one of the three standard descriptors must stay open.
    if (slave > STDERR_FILENO) close(slave);
}

std::string ReadPtyOutput(int master) {
    std::string output;
    ReadUntil(master, output, Clock::time_point::max(), false);
    return output;
}

std::string TerminalSettings(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return "";
    std::ostringstream text;
    text << std::hex << settings.c_iflag << ':' << settings.c_oflag << ':' << settings.c_cflag
         << ':' << settings.c_lflag;
    // The cast prints a control character as a number, in hexadecimal like the flags: 127 becomes
    // 7f.
    for (cc_t c : settings.c_cc) text << ':' << static_cast<unsigned>(c);
    return text.str();
}

PtyResult RunOnPty(const std::string& program, const PtyOptions& options) {
    return Run(
        [&](int master) {
            // The program must not inherit the master, or it would hold the keyboard end of its
            // own terminal.
            close(master);
            ExecWithEnvironment(program, options.arguments, options.environment);
        },
        options);
}

PtyResult RunOnPty(const std::function<void(int keyboard)>& body, const PtyOptions& options) {
    return Run(body, options);
}
