// WriteAll: one buffer to a descriptor, whole.
//
// Loops over partial writes, retries on EINTR and waits with poll() on EAGAIN.
// Returns false only on a real failure (EPIPE, EIO, ENOSPC, ...), with errno set.
#pragma once

#include <cstddef>

bool WriteAll(int fd, const void* bytes, std::size_t count);
