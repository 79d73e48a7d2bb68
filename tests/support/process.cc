#include "tests/support/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "tests/support/reap.h"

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
        setenv("VESK_DRIVE", VESK_FIXTURE_DRIVE, 1);
        for (const std::string& setting : options.environment) {
            const std::size_t equals = setting.find('=');
            setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (options.in_child) options.in_child();
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : options.arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ProcessResult result;
    if (options.capture_output) {
        close(out[1]);
        char buffer[4096];
        ssize_t got;
        while ((got = read(out[0], buffer, sizeof buffer)) > 0) {
            result.output.append(buffer, static_cast<std::size_t>(got));
        }
        close(out[0]);
    }
    const int status = ReapChild(child);
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::string Vesk300Path() { return VESK300_PATH; }

std::string FixtureDriveSetting() { return std::string("VESK_DRIVE=") + VESK_FIXTURE_DRIVE; }
