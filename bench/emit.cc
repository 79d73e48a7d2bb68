// vesk-bench-emit FILE [SIZE...]: writes FILE to standard output in writes of
// the given sizes (the last one takes whatever is left), or in one write.
// bench/run times it with the bytes and write sizes of a real run, so that
// what the writes themselves cost shows apart from the rest of the run. It
// uses only the C library, so that it starts as fast as any small program.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace {

char Bytes[1 << 20];

bool WriteAll(const char* next, std::size_t count) {
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, next, count);
        if (written <= 0) return false;
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int fd = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 2;
    std::size_t length = 0;
    while (length < sizeof Bytes) {
        const ssize_t got = read(fd, Bytes + length, sizeof Bytes - length);
        if (got < 0) return 2;
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    close(fd);
    std::size_t done = 0;
    for (int i = 2; i < argc && done < length; ++i) {
        std::size_t size = std::strtoul(argv[i], nullptr, 10);
        if (size > length - done || i == argc - 1) size = length - done;
        if (!WriteAll(Bytes + done, size)) return 1;
        done += size;
    }
    return WriteAll(Bytes + done, length - done) ? 0 : 1;
}
