// A preload library for end-to-end tests: a Ctrl-C that arrives while the
// program draws a given update.
//
// With VESK_BREAK_ON_WRITE=n in the environment, the process receives SIGINT
// right after its n-th write() to standard output has returned (counting every
// call, from 1), as if the user had pressed the interrupt key just then. On a
// terminal each write statement is drawn in one write, so n picks the
// statement during which the break is recorded. Without the variable, or with
// n < 1, nothing changes.
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

long Target = -1;  // -1 until read from the environment
long Writes = 0;

}  // namespace

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
    static const auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    if (Target < 0) {
        const char* setting = getenv("VESK_BREAK_ON_WRITE");
        Target = setting != nullptr ? strtol(setting, nullptr, 10) : 0;
    }
    const ssize_t written = real(fd, bytes, count);
    if (fd == STDOUT_FILENO && Target > 0 && ++Writes == Target) raise(SIGINT);
    return written;
}
