#include "base/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace {

// A megabyte that shows any lost, doubled or reordered block.
std::string Pattern() {
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
    }
    return bytes;
}

std::string ReadToEnd(int fd) {
    std::string got;
    char buffer[1000];  // small reads: the writer often finds the pipe full
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<std::size_t>(n));
    return got;
}

// A pipe far smaller than the data makes the writer meet partial writes
// and, non-blocking, EAGAIN.
TEST(WriteAll, NonBlockingPipeGetsEveryByteInOrder) {
    const std::string data = Pattern();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    std::string got;
    std::thread reader([&] { got = ReadToEnd(ends[0]); });
    EXPECT_TRUE(WriteAll(ends[1], data.data(), data.size()));
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_TRUE(got == data) << got.size() << " bytes";
}

std::atomic<int> Interruptions{0};

// Signals without SA_RESTART interrupt a blocked write (EINTR, or a partial
// write); the data must arrive whole all the same.
TEST(WriteAll, InterruptedWritesGoOn) {
    struct sigaction count {};
    count.sa_handler = [](int) { ++Interruptions; };
    sigemptyset(&count.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGUSR1, &count, &before), 0);

    const std::string data = Pattern();
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    std::atomic<bool> done{false};
    bool written = false;
    std::thread writer([&] {
        written = WriteAll(ends[1], data.data(), data.size());
        done = true;
        close(ends[1]);
    });
    std::string got;
    char buffer[1000];
    ssize_t n;
    while ((n = read(ends[0], buffer, sizeof buffer)) > 0) {
        got.append(buffer, static_cast<std::size_t>(n));
        if (!done) pthread_kill(writer.native_handle(), SIGUSR1);
    }
    writer.join();
    close(ends[0]);
    sigaction(SIGUSR1, &before, nullptr);
    EXPECT_TRUE(written);
    EXPECT_GT(Interruptions.load(), 0);
    EXPECT_TRUE(got == data) << got.size() << " bytes";
}

TEST(WriteAll, RealFailuresReturnFalse) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    EXPECT_FALSE(WriteAll(full, "x", 1));
    EXPECT_EQ(errno, ENOSPC);
    close(full);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    sigaction(SIGPIPE, &ignore, &before);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
    EXPECT_FALSE(WriteAll(ends[1], "x", 1));
    EXPECT_EQ(errno, EPIPE);
    close(ends[1]);
    sigaction(SIGPIPE, &before, nullptr);

    EXPECT_TRUE(WriteAll(STDOUT_FILENO, "", 0));  // nothing to write is no failure
}

}  // namespace
