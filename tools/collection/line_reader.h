// LineReader: the lines of a file, or of a text in memory, as vesk-data reads
// them.
//
// A line ends at an LF and loses it, and the CR just before it; a last line
// without an LF is a line all the same, and keeps a CR it ends with; an
// empty input has no lines. A file is read in bounded memory: of a line
// longer than MaxHeldLineBytes only the first bytes are handed over, and the
// rest is counted. A text in memory is held already, so its lines are handed
// over whole. Reads retry on EINTR.
//
// A reader given `longest` ends its input at the first line longer than
// that many bytes (a CR before its LF counted): Next gives false there,
// without reading the rest of the line, and TooLong() tells why, so that no
// input, however it runs on without an LF, is read further than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t MaxHeldLineBytes = 65536;
inline constexpr std::size_t AnyLineLength = static_cast<std::size_t>(-1);

class LineReader {
  public:
    // The lines of the open file `fd`, read from where it stands.
    explicit LineReader(int fd, std::size_t longest = AnyLineLength);
    // The lines of `text`, which must outlive the reader.
    explicit LineReader(std::string_view text, std::size_t longest = AnyLineLength);

    // The next line and the count of its bytes beyond it; false at the end
    // of the input or on a read error. The line stays valid until the next
    // call, or as long as the text for one in memory.
    bool Next(std::string_view& line, long& more);
    // The errno of a failed read; 0 when none failed.
    int Error() const { return error_; }
    // Whether the input ended at a line longer than `longest`.
    bool TooLong() const { return too_long_; }

  private:
    bool Fill();

    bool EndTooLong();

    int fd_ = -1;  // -1 for a text in memory
    std::size_t longest_ = AnyLineLength;
    int error_ = 0;
    bool at_end_ = false;
    bool too_long_ = false;
    std::string buffer_;  // what was read of the file
    const char* data_ = nullptr;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string line_;  // a line that runs past the end of `buffer_`
};
