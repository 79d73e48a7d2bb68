/*
 * Runs vesk300 on a pseudo-terminal under two kinds of disturbance. RunSteeredVesk edits the
 * environment so that a preloaded library steers the writes and logs them, then turns the log into
 * offsets. RunVeskBreakingInStatement puts a small debugger between RunOnPty and the program: the
 * forked child traces a child of its own, interrupts it at a chosen call, and ends as that run
 * ended, so RunOnPty reports the program's own fate.
 */
#include "tests/support/fault_runs.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "tests/support/process.h"

namespace {

// Each log entry is a pair, bytes written and bytes requested. A write cut short is followed by
// entries for its remainder, and only the last of these gives an end: the pairs 10 10, 4 20, 16 16
// give the ends 10 and 30.
std::vector<std::size_t> WriteEnds(const std::string& log) {
    std::vector<std::size_t> ends;
    std::istringstream lines(log);
    std::size_t offset = 0, pending = 0, written = 0, requested = 0;
    while (lines >> written >> requested) {
        if (pending == 0) pending = requested;
        offset += written;
        // Clamped, since the unsigned count would wrap if more were written than was pending.
        pending -= written < pending ? written : pending;
        if (pending == 0) ends.push_back(offset);
    }
    return ends;
}

// Where EndStatement lies in the built program, from the start of its file.
std::uint64_t EndStatementOffset() {
    const ProcessResult symbols =
        RunProcess("/usr/bin/nm", {.arguments = {"--defined-only", "-C", Vesk300Path()}});
    std::istringstream lines(symbols.output);
    for (std::string line; std::getline(lines, line);) {
        // The line starts with the address in hexadecimal, and the conversion stops at the space
        // after it. In a position-independent program this address counts from the load address,
        // so the two are added later.
        if (line.ends_with(" T EndStatement()")) return std::stoull(line, nullptr, 16);
    }
    return 0;
}

// Where the program's file starts in the memory of process `process`.
std::uint64_t LoadAddress(pid_t process) {
    const std::string maps = ReadHostFile("/proc/" + std::to_string(process) + "/maps");
    // The first mapping's line starts with its address in hexadecimal; the conversion stops at the
    // dash.
    return std::stoull(maps, nullptr, 16);
}

// Ends this process as `status` (of waitpid) says the traced run ended.
[[noreturn]] void EndAs(int status) {
    // The default action is restored first, so that raising the signal ends this process by it. A
    // status that is neither an exit nor a signal gives 125.
    if (WIFSIGNALED(status)) {
        signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
}

// In the child that RunOnPty made: runs vesk300 traced and breaks it.
[[noreturn]] void TraceAndBreak(const std::vector<std::string>& environment, int statement,
                                std::uint64_t offset) {
    std::string program = Vesk300Path();
    const pid_t run = fork();
    if (run == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(126);
        // execve wants writable strings, and envp points into this copy, which must not change
        // from here on.
        std::vector<std::string> settings = environment;
        std::vector<char*> envp;
        for (std::string& setting : settings) envp.push_back(setting.data());
        envp.push_back(nullptr);
        char* argv[] = {program.data(), nullptr};
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(run, &status, 0);  // stopped at its exec
    // No stop means that tracing was refused (126) or exec failed (127), and that status is passed
    // on. Without the symbol there is no place to break.
    if (!WIFSTOPPED(status) || offset == 0) EndAs(status);
    const std::uint64_t address = LoadAddress(run) + offset;
    void* const where = reinterpret_cast<void*>(address);
    const long original = ptrace(PTRACE_PEEKTEXT, run, where, nullptr);
    // ptrace moves whole words, so only the lowest byte, the first in memory on x86-64, becomes
    // the breakpoint instruction 0xCC; the others are kept.
    const long trap = (original & ~0xFFL) | 0xCC;
    ptrace(PTRACE_POKETEXT, run, where, reinterpret_cast<void*>(trap));
    int hits = 0;
    long pass_on = 0;  // a signal the run got meanwhile, handed on
    for (;;) {
        ptrace(PTRACE_CONT, run, nullptr, reinterpret_cast<void*>(pass_on));
        pass_on = 0;
        waitpid(run, &status, 0);
        if (!WIFSTOPPED(status)) EndAs(status);
        if (WSTOPSIG(status) != SIGTRAP) {
            pass_on = WSTOPSIG(status);
            continue;
        }
        user_regs_struct registers{};
        ptrace(PTRACE_GETREGS, run, nullptr, &registers);
        // After the breakpoint the instruction pointer is one byte past it. A SIGTRAP from
        // elsewhere is dropped and the run goes on.
        if (registers.rip - 1 != address) continue;
        // Back to the start of EndStatement, its first byte as it was.
        registers.rip = address;
        ptrace(PTRACE_SETREGS, run, nullptr, &registers);
        ptrace(PTRACE_POKETEXT, run, where, reinterpret_cast<void*>(original));
        // The registers and the code are already restored here, so the detached program meets
        // SIGINT at the start of EndStatement with no trap left in it.
        if (++hits == statement) {
            ptrace(PTRACE_DETACH, run, nullptr, reinterpret_cast<void*>(SIGINT));
            break;
        }
        // The original instruction must run once before the trap returns; with the trap put back
        // first, the same call would hit it again.
        ptrace(PTRACE_SINGLESTEP, run, nullptr, nullptr);
        waitpid(run, &status, 0);
        if (!WIFSTOPPED(status)) EndAs(status);
        ptrace(PTRACE_POKETEXT, run, where, reinterpret_cast<void*>(trap));
    }
    // Detaching ends the tracing, but the run is still this process's child and can be waited for.
    waitpid(run, &status, 0);
    EndAs(status);
}

}  // namespace

PtyResult RunVeskBreakingInStatement(const PtyOptions& options, int statement) {
    const std::uint64_t offset = EndStatementOffset();
    // A sanitized build's leak check refuses to run under a tracer.
    std::vector<std::string> environment = options.environment;
    for (std::string& setting : environment) {
        // Appended to the existing value, because a second ASAN_OPTIONS entry would leave two
        // settings of one name.
        if (setting.starts_with("ASAN_OPTIONS=")) setting += ":detect_leaks=0";
    }
    return RunOnPty([&](int) { TraceAndBreak(environment, statement, offset); }, options);
}

DataSet SampleCollection() {
    DataSet set;
    set.Add("Short and sweet.", "Anon");
    // The escapes in the author end by themselves, since r and k are not hexadecimal digits; a
    // following letter from a to f would be taken into them.
    set.Add(
        "The long nights come before the quiet of morning, and the town sleeps "
        "under a grey sky while the river keeps its own counsel.",
        "A \x85river\xe5keeper");
    std::string long_quote;
    while (long_quote.size() < 240) long_quote += "Many words make a long line here. ";
    // The phrase has 34 characters, so eight copies make 272, cut here to exactly 240.
    long_quote.resize(240);
    set.Add(long_quote, "Someone Who Writes Very Long Names");
    return set;
}

PtyResult RunSteeredVesk(PtyOptions options, const std::vector<std::string>& steering,
                         std::vector<std::size_t>* write_ends) {
    std::vector<std::string>& environment = options.environment;
    char log_path[] = "/tmp/vesk-writes-XXXXXX";
    if (write_ends != nullptr) {
        // mkstemp reserves a unique name; the library gets the path, so the descriptor is not
        // needed.
        const int log = mkstemp(log_path);
        if (log < 0) std::abort();
        close(log);
        environment.push_back(std::string("VESK_WRITE_LOG=") + log_path);
    }
    if (write_ends != nullptr || !steering.empty()) {
        environment.insert(environment.end(), steering.begin(), steering.end());
        bool preloaded = false;
        for (std::string& setting : environment) {
            if (setting.starts_with("LD_PRELOAD=")) {
                // 11 is the length of "LD_PRELOAD=". The library goes in front of those already
                // listed, such as libfaketime, so its functions are found first.
                setting.insert(11, std::string(VESK_STEER_WRITES_LIBRARY) + ":");
                preloaded = true;
            }
        }
        if (!preloaded)
            environment.push_back(std::string("LD_PRELOAD=") + VESK_STEER_WRITES_LIBRARY);
    }
    PtyResult run = RunOnPty(Vesk300Path(), options);
    if (write_ends != nullptr) {
        *write_ends = WriteEnds(ReadHostFile(log_path));
        unlink(log_path);
    }
    return run;
}
