// Preloaded into vesk300 and vesk-data by the fault tests (LD_PRELOAD) to see
// and steer their calls to the host; the programs themselves know nothing of
// it. vesk300's screen is computed in memory and written in two paints, so
// the calls a test can time a signal by are the clock reads, the opens and
// reads of the data files and the writes to standard output. Set in the
// environment:
//   VESK_WRITE_LOG=path    appends "written requested" for every write() to
//                          standard output that wrote something, so a test can
//                          cut the output into the program's own writes (one
//                          the terminal took in part shows as several lines
//                          whose requests add up);
//   VESK_PAUSE_US=n        sleeps n microseconds after each open or read of a
//                          data file and each write to standard output, so
//                          that signals sent from outside at random moments
//                          land at varied points of a run;
//   VESK_HOLD_UNTIL=path   once, after the first open of a data file, waits
//                          until `path` exists (at most a minute), whatever
//                          signals come meanwhile: the run waits there with
//                          its first paint shown, as on a slow disk, while a
//                          test types keys or stops it;
//   VESK_SIGNAL=s, VESK_SIGNAL_CALL=clock|open|read|write, VESK_SIGNAL_AT=k,
//   VESK_SIGNAL_WHEN=before|within|after
//                          sends signal s to the process just before the k-th
//                          such call (counted from 1: clock_gettime, open of a
//                          data file, pread, write to standard output), just
//                          after it, or (writes only) after it has written part
//                          of its bytes (the write then returns short, as on a
//                          busy terminal);
//   VESK_CLOCK_ERROR=e     makes every clock_gettime fail with errno e;
// and, for vesk-data pack, whose every step on a drive root goes through a
// folder's handle:
//   VESK_STEP_LOG=path     appends "call name" for every such step (openat
//                          relative to a folder, mkdirat, renameat2,
//                          unlinkat, fchmod), so a test can count them;
//   VESK_STOP_AT=k, VESK_STOP_FILE=path
//                          just before the k-th step writes "call name" to
//                          `path` and waits until the test removes it (at
//                          most a minute), so that a test can change the
//                          folder between two steps.
// The calls are caught by the names the program links: with large files and
// 64-bit time the C library's headers turn open, openat and pread into
// open64, openat64 and pread64, and clock_gettime (where time_t had 32 bits)
// into __clock_gettime64. Defined here under the same headers, the functions
// take those names, and the real ones are looked up by them.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#if defined(__USE_FILE_OFFSET64)
constexpr char OpenName[] = "open64", OpenAtName[] = "openat64", PreadName[] = "pread64";
#else
constexpr char OpenName[] = "open", OpenAtName[] = "openat", PreadName[] = "pread";
#endif
#if defined(__USE_TIME_BITS64)
constexpr char ClockName[] = "__clock_gettime64";
#else
constexpr char ClockName[] = "clock_gettime";
#endif

template <typename Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using WriteFunction = ssize_t (*)(int, const void*, size_t);
using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);
using ClockFunction = int (*)(clockid_t, timespec*);
using MkdiratFunction = int (*)(int, const char*, mode_t);
using Renameat2Function = int (*)(int, const char*, int, const char*, unsigned);
using UnlinkatFunction = int (*)(int, const char*, int);
using FchmodFunction = int (*)(int, mode_t);

WriteFunction RealWrite() {
    static const auto real = Next<WriteFunction>("write");
    return real;
}

long Setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? 0 : std::strtol(value, nullptr, 10);
}

enum class Call { None, Clock, Open, Read, Write };
enum class When { Never, Before, Within, After };

struct Steering {
    int log = -1;
    long pause_us = 0;
    const char* hold_until = nullptr;
    int signal = 0;
    Call call = Call::None;
    long at = 0;
    When when = When::Never;
    int step_log = -1;
    long stop_at = 0;
    const char* stop_file = nullptr;
    int clock_error = 0;
};

template <typename Value>
Value Named(const char* text, const char* const (&names)[4], const Value (&values)[4]) {
    for (int i = 0; text != nullptr && i < 4; ++i) {
        if (std::strcmp(text, names[i]) == 0) return values[i];
    }
    return Value{};
}

const Steering& Settings() {
    static const Steering steering = [] {
        Steering s;
        if (const char* path = std::getenv("VESK_WRITE_LOG")) {
            s.log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        }
        s.pause_us = Setting("VESK_PAUSE_US");
        s.hold_until = std::getenv("VESK_HOLD_UNTIL");
        if (const char* path = std::getenv("VESK_STEP_LOG")) {
            s.step_log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        }
        s.stop_at = Setting("VESK_STOP_AT");
        s.stop_file = std::getenv("VESK_STOP_FILE");
        s.clock_error = static_cast<int>(Setting("VESK_CLOCK_ERROR"));
        s.signal = static_cast<int>(Setting("VESK_SIGNAL"));
        s.at = Setting("VESK_SIGNAL_AT");
        if (s.signal != 0) {
            s.call = Named(std::getenv("VESK_SIGNAL_CALL"), {"clock", "open", "read", "write"},
                           {Call::Clock, Call::Open, Call::Read, Call::Write});
            s.when = Named(std::getenv("VESK_SIGNAL_WHEN"), {"before", "within", "after", ""},
                           {When::Before, When::Within, When::After, When::Never});
        }
        return s;
    }();
    return steering;
}

// Calls of each kind so far.
long Counted[5];

// Counts a call of `call`; the moment, if the signal is due at this one.
When Due(Call call) {
    const Steering& steering = Settings();
    ++Counted[static_cast<int>(call)];
    if (steering.call != call || Counted[static_cast<int>(call)] != steering.at) {
        return When::Never;
    }
    return steering.when;
}

void SignalIf(bool due) {
    if (due) kill(getpid(), Settings().signal);
}

void Pause() {
    if (Settings().pause_us <= 0) return;
    const timespec pause{0, Settings().pause_us * 1000};
    nanosleep(&pause, nullptr);
}

// Waits for the hold's file, going on after each signal handler.
void HoldOnce() {
    static bool held = false;
    if (held || Settings().hold_until == nullptr) return;
    held = true;
    const timespec tick{0, 5'000'000};
    for (int i = 0; i < 12'000 && access(Settings().hold_until, F_OK) != 0; ++i) {
        nanosleep(&tick, nullptr);
    }
}

void Log(ssize_t written, size_t requested) {
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%zd %zu\n", written, requested);
    RealWrite()(Settings().log, line, static_cast<size_t>(length));
}

// A data file's name: its last component starts with "vesk300", in any case.
bool IsDataFile(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return strncasecmp(slash == nullptr ? path : slash + 1, "vesk300", 7) == 0;
}

// A step of a set's write: logged, and held where the test asked.
void Step(const char* call, const char* name) {
    static long steps = 0;
    const Steering& steering = Settings();
    if (steering.step_log < 0 && steering.stop_at == 0) return;
    char line[4200];
    const int length = std::snprintf(line, sizeof line, "%s %s\n", call, name);
    const size_t size = length < 0 ? 0 : std::min(static_cast<size_t>(length), sizeof line - 1);
    if (steering.step_log >= 0) RealWrite()(steering.step_log, line, size);
    if (++steps != steering.stop_at || steering.stop_file == nullptr) return;
    const int fd = open(steering.stop_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    RealWrite()(fd, line, size);
    close(fd);
    const timespec tick{0, 1'000'000};
    for (int i = 0; i < 60'000 && access(steering.stop_file, F_OK) == 0; ++i) {
        nanosleep(&tick, nullptr);
    }
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    if (fd != STDOUT_FILENO) return RealWrite()(fd, bytes, count);
    const Steering& steering = Settings();
    const When when = Due(Call::Write);
    SignalIf(when == When::Before);
    const size_t asked = when == When::Within && count > 1 ? count / 2 : count;
    const ssize_t written = RealWrite()(fd, bytes, asked);
    const int saved_errno = errno;
    if (written > 0 && steering.log >= 0) Log(written, count);
    SignalIf(when == When::Within || when == When::After);
    if (written > 0) Pause();
    errno = saved_errno;
    return written;
}

namespace {

// An open of a data file, timed and steered; other opens go straight on.
template <typename Opening>
int SteeredOpen(const char* path, Opening opening) {
    if (!IsDataFile(path)) return opening();
    const When when = Due(Call::Open);
    SignalIf(when == When::Before);
    const int fd = opening();
    const int saved_errno = errno;
    SignalIf(when == When::After);
    Pause();
    HoldOnce();
    errno = saved_errno;
    return fd;
}

mode_t ModeArgument(int flags, va_list arguments) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
    static const auto real = Next<OpenFunction>(OpenName);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    return SteeredOpen(path, [&] { return real(path, flags, mode); });
}

// The data files are opened relative to their folder.
extern "C" int openat(int folder, const char* path, int flags, ...) {
    static const auto real = Next<OpenAtFunction>(OpenAtName);
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = ModeArgument(flags, arguments);
    va_end(arguments);
    if (folder != AT_FDCWD) Step("openat", path);
    return SteeredOpen(path, [&] { return real(folder, path, flags, mode); });
}

extern "C" int mkdirat(int folder, const char* path, mode_t mode) {
    static const auto real = Next<MkdiratFunction>("mkdirat");
    Step("mkdirat", path);
    return real(folder, path, mode);
}

extern "C" int renameat2(int from_folder, const char* from, int to_folder, const char* to,
                         unsigned flags) {
    static const auto real = Next<Renameat2Function>("renameat2");
    Step("renameat2", from);
    return real(from_folder, from, to_folder, to, flags);
}

extern "C" int unlinkat(int folder, const char* path, int flags) {
    static const auto real = Next<UnlinkatFunction>("unlinkat");
    Step("unlinkat", path);
    return real(folder, path, flags);
}

extern "C" int fchmod(int fd, mode_t mode) {
    static const auto real = Next<FchmodFunction>("fchmod");
    Step("fchmod", "");
    return real(fd, mode);
}

extern "C" ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
    static const auto real = Next<PreadFunction>(PreadName);
    const When when = Due(Call::Read);
    SignalIf(when == When::Before);
    const ssize_t got = real(fd, buffer, count, offset);
    const int saved_errno = errno;
    SignalIf(when == When::After);
    Pause();
    errno = saved_errno;
    return got;
}

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
    static const auto real = Next<ClockFunction>(ClockName);
    const When when = Due(Call::Clock);
    SignalIf(when == When::Before);
    const int error = Settings().clock_error;
    const int result = error != 0 ? -1 : real(clock, time);
    SignalIf(when == When::After);
    if (error != 0) errno = error;
    return result;
}
