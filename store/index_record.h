// IndexRecord: where one quotation and its author begin.
//
// Four bytes: QuoteStart at 0 and AuthorStart at 2, each a signed 16-bit
// record number, little-endian, two's complement (0xFFFF is -1).
#pragma once

#include <cstdint>

inline constexpr int IndexRecordSize = 4;
inline constexpr int QuotationRecordSize = 4;
inline constexpr int AuthorRecordSize = 2;

struct IndexRecord {
    std::int16_t quote_start = 0;
    std::int16_t author_start = 0;
};

// The signed 16-bit number in bytes[0] (low) and bytes[1] (high).
constexpr std::int16_t DecodeRecordNumber(const std::uint8_t* bytes) {
    const int value = bytes[0] | bytes[1] << 8;
    return static_cast<std::int16_t>(value >= 0x8000 ? value - 0x10000 : value);
}

constexpr IndexRecord DecodeIndexRecord(const std::uint8_t* bytes) {
    return {DecodeRecordNumber(bytes), DecodeRecordNumber(bytes + 2)};
}
