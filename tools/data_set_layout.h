// The shape of a set of data files, as vesk300 reads it: record sizes, the
// limits the reader and the window put on texts, and the three file names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int IndexRecordSize = 4;
inline constexpr int QuotationRecordSize = 4;
inline constexpr int AuthorRecordSize = 2;

// The index count is taken modulo 65,536 when a record is drawn.
inline constexpr long MaxIndexRecords = 65535;
// Start records are signed 16-bit numbers.
inline constexpr long MaxStartRecord = 32767;

inline constexpr int MaxQuotationBytes = 255;  // stored, before the zero
inline constexpr int MaxAuthorBytes = 39;      // stored, before the zero
// Longer expansions of a text that holds codes are cut to this length.
inline constexpr int MaxCodedExpansion = 254;
// The author field of the window; a wider author runs onto another row.
inline constexpr int AuthorFieldWidth = 40;

// The folder under the drive root and the three files in it.
inline constexpr std::string_view SetFolderName = "vesk";
inline constexpr std::string_view IndexFileLeaf = "vesk300i.dat";
inline constexpr std::string_view QuotationFileLeaf = "vesk300q.dat";
inline constexpr std::string_view AuthorFileLeaf = "vesk300a.dat";

// The three files' contents.
struct DataSetFiles {
    std::string index;
    std::string quotations;
    std::string authors;
};

// Signed 16-bit little-endian fields of the index records.
inline void AppendRecordNumber(std::string& bytes, std::int16_t number) {
    const auto value = static_cast<std::uint16_t>(number);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}
inline std::int16_t RecordNumberAt(std::string_view bytes, std::size_t offset) {
    const auto low = static_cast<std::uint8_t>(bytes[offset]);
    const auto high = static_cast<std::uint8_t>(bytes[offset + 1]);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(high << 8 | low));
}
