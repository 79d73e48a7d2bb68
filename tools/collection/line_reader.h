// LineReader: a file a line at a time, in bounded memory.
//
// A line loses its LF, and the CR before that LF; a last line without an LF
// is a line all the same, and keeps a CR it ends with. Of a line longer than
// MaxHeldLineBytes only the first bytes are handed over, and the rest is
// counted. Reads retry on EINTR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxHeldLineBytes = 65536;

class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line, valid until the next call, and the count of its bytes
    // beyond it; false at the end of the file or on a read error.
    bool Next(std::string_view& line, long& more);
    // The errno of a failed read; 0 when none failed.
    int Error() const { return error_; }

  private:
    bool Fill();

    int fd_;
    int error_ = 0;
    bool at_end_ = false;
    char buffer_[65536];
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string line_;
};
