/*
 * Moves through the buffer by what each write() accepted, so every retry resumes at the first byte
 * not yet taken.
 */
#include "base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const void* bytes, std::size_t count) {
    const char* next = static_cast<const char*>(bytes);
    while (count > 0) {
        ssize_t written = write(fd, next, count);
        if (written > 0) {
            next += written;
            count -= static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd ready{fd, POLLOUT, 0};
            if (poll(&ready, 1, -1) < 0 && errno != EINTR) return false;
        } else {
            // A write() that returns 0 sets no errno, so EIO is supplied for callers that read it.
            if (written == 0) errno = EIO;
            return false;
        }
    }
    return true;
}
