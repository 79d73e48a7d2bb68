#include "tests/support/pty.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "tests/support/child.h"
#include "tests/support/emulated_terminal.h"

Pty OpenPty(int columns, int rows) {
    Pty pty;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    if (openpty(&pty.master, &pty.slave, nullptr, nullptr, &size) != 0) std::abort();
    return pty;
}

void AttachToPty(int slave, bool with_error) {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    if (with_error) dup2(slave, STDERR_FILENO);
    if (slave > STDERR_FILENO) close(slave);
}

std::string ReadPtyOutput(int master) {
    std::string output;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got > 0) {
            output.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return output;  // EIO: no slave descriptor is left
        }
    }
}

std::string TerminalSettings(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return "";
    std::ostringstream text;
    text << std::hex << settings.c_iflag << ':' << settings.c_oflag << ':' << settings.c_cflag
         << ':' << settings.c_lflag;
    for (cc_t c : settings.c_cc) text << ':' << static_cast<unsigned>(c);
    return text.str();
}

PtyResult RunOnPty(const std::string& program, const PtyOptions& options) {
    const Pty pty = OpenPty(options.columns, options.rows);
    PtyResult result;
    result.settings_before = TerminalSettings(pty.master);
    const pid_t child = fork();
    if (child == 0) {
        close(pty.master);
        AttachToPty(pty.slave, true);
        ExecInChild(program, options.arguments, options.environment, options.in_child);
    }
    close(pty.slave);
    result.output = ReadPtyOutput(pty.master);
    const int status = ReapChild(child);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    result.settings_after = TerminalSettings(pty.master);
    close(pty.master);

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
