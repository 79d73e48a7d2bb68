// Reading a file in an encoding named by iconv, for vesk-data import.
//
// Recoder turns the bytes of a file, given piece by piece, into UTF-8 text
// through the C library's iconv. A sequence that a piece cuts short waits for
// the next one; a sequence that is not valid in the encoding (or one still
// cut short when the file ends) is written as U+FFFD, the replacement
// character, and counted. Its memory is a few bytes beyond the pieces it is
// given.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <string>
#include <string_view>

// Whether iconv_open made `converter`: it gives (iconv_t)-1 for a
// conversion it cannot make.
inline bool IconvOpened(iconv_t converter) {
    return reinterpret_cast<std::intptr_t>(converter) != -1;
}

// Whether iconv can read `name` (any name it knows: "ISO-8859-2", "latin2",
// "CP437", "UTF-16LE" ...) into UTF-8.
bool EncodingKnown(const std::string& name);

// What a failed allocation does (the new handler, else std::bad_alloc), for
// the C library's allocations that fail: iconv_open, newlocale.
[[noreturn]] void RanOutOfMemory();

class Recoder {
  public:
    // `name` is known (EncodingKnown); when iconv cannot open it all the
    // same, Error() says why. Out of memory: RanOutOfMemory.
    explicit Recoder(const std::string& name);
    ~Recoder();
    Recoder(const Recoder&) = delete;
    Recoder& operator=(const Recoder&) = delete;

    // Appends the UTF-8 of `bytes`, the next bytes of the file, to `text`;
    // `end` tells that no more follow.
    void Recode(std::string_view bytes, bool end, std::string& text);

    // How many sequences were not valid, and the count of bytes of text
    // written before the first of them (-1 when there was none).
    long Invalid() const { return invalid_; }
    // The errno of an iconv_open that failed; 0 when it did not.
    int Error() const { return error_; }
    long long FirstInvalidAt() const { return first_invalid_at_; }

  private:
    void WriteInvalid(std::string& text);

    iconv_t converter_;
    int error_ = 0;
    std::size_t unit_;     // bytes of the encoding's smallest sequence
    std::string pending_;  // the start of a sequence cut short
    long invalid_ = 0;
    long long first_invalid_at_ = -1;
    long long written_ = 0;
};
