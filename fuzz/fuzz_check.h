// The fuzz targets' two helpers: a property check and a reader of one input
// as several parts.
//
// FuzzCheck names a property that does not hold on standard error and aborts;
// libFuzzer records that as a crash with the input that caused it, and the
// replay of the corpus in the g++ builds (fuzz/replay_main.cc) fails its test.
//
// FuzzInput hands out the bytes of one input front to back: single bytes,
// 16-bit numbers, and byte strings with a 16-bit length in front (cut to what
// is left and to a maximum). An input that runs out gives zeros and empty
// strings, so every input is a valid one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <source_location>
#include <string_view>

inline void FuzzCheck(bool holds, const char* property,
                      std::source_location where = std::source_location::current()) {
    if (holds) return;
    std::fprintf(stderr, "%s:%u: property does not hold: %s\n", where.file_name(),
                 static_cast<unsigned>(where.line()), property);
    std::abort();
}

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    std::uint16_t Number() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | Byte() << 8);
    }

    // A string of at most `maximum` bytes, its length taken from the input.
    std::string_view Part(std::size_t maximum) {
        std::size_t length = Number();
        if (length > maximum) length = maximum;
        if (length > size_ - at_) length = size_ - at_;
        const std::string_view part(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return part;
    }

    // Whatever is left.
    std::string_view Rest() {
        const std::string_view rest(reinterpret_cast<const char*>(data_ + at_), size_ - at_);
        at_ = size_;
        return rest;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
