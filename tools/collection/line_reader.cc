#include "tools/collection/line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// A line less the CR before its LF.
std::string_view WithoutCr(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

// A read takes at most MaxHeldLineBytes, so that a line that lies whole in
// what one read gave is never too long to hand over.
LineReader::LineReader(int fd, std::size_t longest)
    : fd_(fd), longest_(longest), buffer_(MaxHeldLineBytes, '\0'), data_(buffer_.data()) {}

LineReader::LineReader(std::string_view text, std::size_t longest)
    : longest_(longest), at_end_(true), data_(text.data()), end_(text.size()) {}

bool LineReader::EndTooLong() {
    too_long_ = at_end_ = true;
    begin_ = end_ = 0;
    return false;
}

bool LineReader::Fill() {
    begin_ = end_ = 0;
    for (;;) {
        const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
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
    std::size_t length = 0;  // of the line so far
    for (;;) {
        if (begin_ == end_ && (at_end_ || !Fill())) {
            line = line_;
            return started;
        }
        const char* const from = data_ + begin_;
        const std::size_t available = end_ - begin_;
        const auto* newline = static_cast<const char*>(std::memchr(from, '\n', available));
        const std::size_t piece =
            newline != nullptr ? static_cast<std::size_t>(newline - from) : available;
        length += piece;
        if (length > longest_) return EndTooLong();
        if (!started && (newline != nullptr || at_end_)) {
            // The whole line lies in what is held: handed over where it lies.
            begin_ += piece + (newline != nullptr ? 1 : 0);
            line = std::string_view(from, piece);
            if (newline != nullptr) line = WithoutCr(line);
            return true;
        }
        started = true;
        const std::size_t kept = std::min(piece, MaxHeldLineBytes - line_.size());
        line_.append(from, kept);
        more += static_cast<long>(piece - kept);
        begin_ += piece;
        if (newline != nullptr) {
            ++begin_;
            line = line_;
            if (more == 0) line = WithoutCr(line);
            return true;
        }
    }
}
