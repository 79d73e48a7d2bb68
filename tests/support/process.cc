/*
 * Forks a child for the program, collects its standard output through a pipe until the end, then
 * reaps it and splits the wait status into exit status or signal.
 */
#include "tests/support/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/child.h"

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options) {
    int out[2] = {-1, -1};
    if (options.capture_output && pipe(out) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        if (options.capture_output) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
        }
        // Set before ExecInChild is given options.environment, so that a VESK_DRIVE named there
        // can replace it.
        setenv("VESK_DRIVE", VESK_FIXTURE_DRIVE, 1);
        ExecInChild(program, options.arguments, options.environment, options.in_child);
    }
    ProcessResult result;
    if (options.capture_output) {
        // While the parent held this end open, the read loop would never see the end of the
        // output.
        close(out[1]);
        char buffer[4096];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
            result.output.append(buffer, static_cast<std::size_t>(got));
        }
        close(out[0]);
    }
    // Reaped only after reading: a child blocked on a full pipe would never end.
    const int status = ReapChild(child);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::string Vesk300Path() { return VESK300_PATH; }

std::string FixtureDriveSetting() { return std::string("VESK_DRIVE=") + VESK_FIXTURE_DRIVE; }
