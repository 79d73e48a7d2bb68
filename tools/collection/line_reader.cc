#include "tools/collection/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

bool LineReader::Fill() {
    begin_ = end_ = 0;
    for (;;) {
        const ssize_t got = read(fd_, buffer_, sizeof buffer_);
        if (got > 0) {
            end_ = static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        at_end_ = true;
        return false;
    }
}

bool LineReader::Next(std::string_view& line, long& more) {
    line_.clear();
    more = 0;
    bool started = false;
    for (;;) {
        if (begin_ == end_ && (at_end_ || !Fill())) {
            line = line_;
            return started;
        }
        started = true;
        const char* const from = buffer_ + begin_;
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(from, '\n', available));
        const std::size_t piece =
            newline != nullptr ? static_cast<std::size_t>(newline - from) : available;
        const std::size_t kept = std::min(piece, MaxHeldLineBytes - line_.size());
        line_.append(from, kept);
        more += static_cast<long>(piece - kept);
        begin_ += piece;
        if (newline != nullptr) {
            ++begin_;
            if (more == 0 && !line_.empty() && line_.back() == '\r') line_.pop_back();
            line = line_;
            return true;
        }
    }
}
