// What vesk-data needs to know of a set of data files beyond the store's
// reader: the names of the set's folder and files, the limits the reader and
// the window put on texts, and the three files' contents as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "store/index_record.h"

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

// The folder under the drive root and the three files in it, as vesk300 names
// them (a DOS path under the drive root) and as their leaves.
inline constexpr std::string_view SetFolderDosName = "\\vesk";
inline constexpr std::string_view IndexFileDosName = "\\vesk\\vesk300i.dat";
inline constexpr std::string_view QuotationFileDosName = "\\vesk\\vesk300q.dat";
inline constexpr std::string_view AuthorFileDosName = "\\vesk\\vesk300a.dat";
inline constexpr std::string_view IndexFileLeaf = IndexFileDosName.substr(6);
inline constexpr std::string_view QuotationFileLeaf = QuotationFileDosName.substr(6);
inline constexpr std::string_view AuthorFileLeaf = AuthorFileDosName.substr(6);

// The three files' contents.
struct DataSetFiles {
    std::string index;
    std::string quotations;
    std::string authors;
};

// Appends a record number as a signed 16-bit little-endian field.
inline void AppendRecordNumber(std::string& bytes, std::int16_t number) {
    const auto value = static_cast<std::uint16_t>(number);
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}
