/*
 * Decides whether the process is emulated by comparing two links to its own executable, once per
 * process.
 */
#include "tests/support/emulation.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <string>

namespace {

std::string LinkTarget(const std::string& path) {
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    // readlink adds no terminating zero, so the length bounds the text; a failure gives "".
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

}  // namespace

bool UnderEmulator() {
    static const bool emulated =
        LinkTarget("/proc/self/exe") !=
        LinkTarget("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/exe");
    return emulated;
}
