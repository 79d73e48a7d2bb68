// Preloaded into vesk300 by the fault tests (LD_PRELOAD) to see and steer its
// writes to standard output; the program itself knows nothing of it. Set in
// the environment:
//   VESK_WRITE_LOG=path    appends "written requested" for every write() to
//                          standard output that wrote something, so a test can
//                          cut the output into the program's own writes (one
//                          the terminal took in part shows as several lines
//                          whose requests add up);
//   VESK_WRITE_PAUSE_US=n  sleeps n microseconds after each of those writes,
//                          so that signals sent from outside at random moments
//                          land at varied points of a run;
//   VESK_SIGNAL=s, VESK_SIGNAL_WRITE=k, VESK_SIGNAL_WHEN=before|within|after
//                          sends signal s to the process just before the k-th
//                          write to standard output (counted from 1), after it
//                          has written part of it (the write then returns
//                          short, as on a busy terminal), or just after it.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

WriteFunction RealWrite() {
    static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    return real;
}

long Setting(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? 0 : std::strtol(value, nullptr, 10);
}

enum class When { Never, Before, Within, After };

struct Steering {
    int log = -1;
    long pause_us = 0;
    int signal = 0;
    long write = 0;
    When when = When::Never;
};

const Steering& Settings() {
    static const Steering steering = [] {
        Steering s;
        if (const char* path = std::getenv("VESK_WRITE_LOG")) {
            s.log = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        }
        s.pause_us = Setting("VESK_WRITE_PAUSE_US");
        s.signal = static_cast<int>(Setting("VESK_SIGNAL"));
        s.write = Setting("VESK_SIGNAL_WRITE");
        const char* when = std::getenv("VESK_SIGNAL_WHEN");
        if (s.signal != 0 && when != nullptr) {
            if (std::strcmp(when, "before") == 0) s.when = When::Before;
            if (std::strcmp(when, "within") == 0) s.when = When::Within;
            if (std::strcmp(when, "after") == 0) s.when = When::After;
        }
        return s;
    }();
    return steering;
}

long WritesSoFar = 0;

void Log(ssize_t written, size_t requested) {
    char line[48];
    const int length = std::snprintf(line, sizeof line, "%zd %zu\n", written, requested);
    RealWrite()(Settings().log, line, static_cast<size_t>(length));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    if (fd != STDOUT_FILENO) return RealWrite()(fd, bytes, count);
    const Steering& steering = Settings();
    const bool signal_here = steering.when != When::Never && ++WritesSoFar == steering.write;
    if (signal_here && steering.when == When::Before) kill(getpid(), steering.signal);
    const size_t asked =
        signal_here && steering.when == When::Within && count > 1 ? count / 2 : count;
    const ssize_t written = RealWrite()(fd, bytes, asked);
    const int saved_errno = errno;
    if (written > 0 && steering.log >= 0) Log(written, count);
    if (signal_here && steering.when != When::Before) kill(getpid(), steering.signal);
    if (written > 0 && steering.pause_us > 0) {
        const timespec pause{0, steering.pause_us * 1000};
        nanosleep(&pause, nullptr);
    }
    errno = saved_errno;
    return written;
}
