#include "tests/support/fault_runs.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/child.h"
#include "tests/support/process.h"
#include "tests/support/pty.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long any run may take before it counts as hung: far more than any run
// needs, even under sanitizers on a loaded machine.
constexpr auto Watchdog = std::chrono::seconds(30);

// Reads what the terminal has until `until`; false once every descriptor of
// the terminal's other end is closed.
bool ReadUntil(int master, std::string& output, Clock::time_point until, bool stop_at_first) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left < 0) return true;
        pollfd ready{master, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left) + 1);
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return true;
        char buffer[4096];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;  // EIO: the terminal's other end is closed
        output.append(buffer, static_cast<std::size_t>(got));
        if (stop_at_first) return true;
    }
}

std::vector<std::size_t> WriteEnds(const std::string& log) {
    std::vector<std::size_t> ends;
    std::istringstream lines(log);
    std::size_t offset = 0, pending = 0, written = 0, requested = 0;
    while (lines >> written >> requested) {
        if (pending == 0) pending = requested;
        offset += written;
        pending -= written < pending ? written : pending;
        if (pending == 0) ends.push_back(offset);
    }
    return ends;
}

}  // namespace

std::vector<std::string> FixedClockEnvironment(const std::string& drive_root,
                                               const std::string& when) {
    return {std::string("LD_PRELOAD=") + FakeTimeLibrary, "FAKETIME=" + when,
            "VESK_DRIVE=" + drive_root, "ASAN_OPTIONS=verify_asan_link_order=0",
            "PATH=/usr/bin:/bin"};
}

DataSet SampleCollection() {
    DataSet set;
    set.Add("Short and sweet.", "Anon");
    set.Add(
        "The long nights come before the quiet of morning, and the town sleeps "
        "under a grey sky while the river keeps its own counsel.",
        "A \x85river\xe5keeper");
    std::string long_quote;
    while (long_quote.size() < 240) long_quote += "Many words make a long line here. ";
    long_quote.resize(240);
    set.Add(long_quote, "Someone Who Writes Very Long Names");
    return set;
}

PtyRun RunVeskOnPty(const PtyRunOptions& options) {
    PtyRun run;
    std::vector<std::string> environment = options.environment;
    char log_path[] = "/tmp/vesk-writes-XXXXXX";
    if (options.log_writes) {
        const int log = mkstemp(log_path);
        if (log < 0) std::abort();
        close(log);
        environment.push_back(std::string("VESK_WRITE_LOG=") + log_path);
    }
    if (options.log_writes || !options.steering.empty()) {
        environment.insert(environment.end(), options.steering.begin(), options.steering.end());
        bool preloaded = false;
        for (std::string& setting : environment) {
            if (setting.starts_with("LD_PRELOAD=")) {
                setting.insert(11, std::string(VESK_STEER_WRITES_LIBRARY) + ":");
                preloaded = true;
            }
        }
        if (!preloaded)
            environment.push_back(std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY);
    }
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& setting : environment) envp.push_back(setting.data());
    envp.push_back(nullptr);
    std::string program = Vesk300Path();
    char* argv[] = {program.data(), nullptr};

    const Pty pty = OpenPty(80, 25);
    run.settings_before = TerminalSettings(pty.master);
    const pid_t child = fork();
    if (child == 0) {
        close(pty.master);
        AttachToPty(pty.slave, true);
        rlimit no_core{};
        setrlimit(RLIMIT_CORE, &no_core);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    close(pty.slave);

    const auto watchdog = Clock::now() + Watchdog;
    bool open = ReadUntil(pty.master, run.output, watchdog, true);
    const auto first_output = Clock::now();
    if (open && options.signal != 0) {
        const auto at = Clock::now() + options.delay;
        if (options.read_while_waiting) {
            open = ReadUntil(pty.master, run.output, at, false);
        } else {
            std::this_thread::sleep_until(at);
        }
        kill(child, options.signal);
    }
    while (open && Clock::now() < watchdog)
        open = ReadUntil(pty.master, run.output, watchdog, false);
    if (open) {
        run.hung = true;
        kill(child, SIGKILL);
    }
    const int status = ReapChild(child);
    run.after_first_output =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - first_output);
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.settings_after = TerminalSettings(pty.master);
    close(pty.master);

    if (options.log_writes) {
        run.write_ends = WriteEnds(ReadHostFile(log_path));
        unlink(log_path);
    }
    return run;
}
