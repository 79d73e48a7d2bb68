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

// Writes `number` into bytes[0] (low) and bytes[1] (high): the inverse of
// DecodeRecordNumber.
constexpr void EncodeRecordNumber(std::int16_t number, std::uint8_t* bytes) {
    const auto value = static_cast<std::uint16_t>(number);
    bytes[0] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

constexpr IndexRecord DecodeIndexRecord(const std::uint8_t* bytes) {
    return {DecodeRecordNumber(bytes), DecodeRecordNumber(bytes + 2)};
}

constexpr void EncodeIndexRecord(const IndexRecord& record, std::uint8_t* bytes) {
    EncodeRecordNumber(record.quote_start, bytes);
    EncodeRecordNumber(record.author_start, bytes + 2);
}
