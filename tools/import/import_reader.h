// ImportReader: the lines of a classic quotation file as vesk-data import
// reads them, one at a time, in bounded memory.
//
// - The encoding: a byte-order mark at the start of the file selects UTF-8,
//   UTF-16 or UTF-32 (of either byte order) and is not part of the text;
//   else the encoding named (import's --encoding) is read through iconv
//   (tools/import/import_encoding.h); else each line that is valid UTF-8 is UTF-8
//   and any other is code page 1252 (tools/import/import_charset.h). Where the
//   encoding is selected or named, a sequence not valid in it is read as
//   U+FFFD.
// - Lines end at LF, at CR LF and at a CR alone; a last line without an end
//   is a line all the same. Of a line longer than MaxImportLineBytes only the
//   first bytes are held, and the rest is counted.
// - The file is text unless a NUL is among the first TextSniffBytes bytes
//   of its text, as read in its encoding (an index file, a picture, a
//   compressed file, UTF-16 without a byte-order mark).
// It holds a buffer of the file, the line being read and (in a named
// encoding) the text of one buffer: less than a megabyte. Reads retry on
// EINTR.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "tools/import/import_encoding.h"

inline constexpr std::size_t MaxImportLineBytes = 65536;
inline constexpr std::size_t TextSniffBytes = 65536;

struct ImportLine {
    // UTF-8; when `more` is not 0 it may end with a sequence cut short.
    std::string_view text;
    long number = 0;     // from 1
    long long more = 0;  // bytes of the line beyond `text`, not held
};

// How a file was read, for the report.
struct FileReading {
    std::string encoding;             // selected or named; empty when each line chose
    bool by_byte_order_mark = false;  // selected by the file's byte-order mark
    long first_windows1252_line = 0;  // the first line that was not UTF-8; 0 for none
    long invalid = 0;                 // sequences not valid in the encoding selected or named
    long first_invalid_line = 0;
};

class ImportReader {
  public:
    // Reads `fd` (left open), in `encoding` (empty: by its byte-order mark,
    // or UTF-8 and code page 1252 by line). `encoding` is known to iconv.
    ImportReader(int fd, std::string encoding);
    // Reads `bytes`, handed over `piece` bytes at a time as a file read
    // would.
    ImportReader(std::string_view bytes, std::string encoding, std::size_t piece = 65536);
    ~ImportReader();
    ImportReader(const ImportReader&) = delete;
    ImportReader& operator=(const ImportReader&) = delete;

    // Reads the start of the file: its byte-order mark, and enough to tell
    // whether it is text. False on a read error.
    bool Start();
    // Whether the file is text (after Start).
    bool Text() const { return text_; }
    // The next line, valid until the next call; false at the end of the file
    // or on a read error.
    bool Next(ImportLine& line);
    // The errno of a failed read; 0 when none failed.
    int Error() const { return error_; }
    FileReading Reading() const;

  private:
    std::size_t ReadSome(char* into, std::size_t size);
    bool Fill();
    void Decode(std::string_view bytes, bool end);
    void Finish(ImportLine& line);

    int fd_ = -1;
    std::string_view source_;  // when reading bytes in memory
    std::size_t piece_ = 0;
    std::string encoding_;
    std::string raw_;  // the bytes of one read
    std::unique_ptr<Recoder> recoder_;
    FileReading reading_;
    int error_ = 0;
    bool at_end_ = false;
    bool text_ = true;
    bool after_cr_ = false;    // the last line ended with a CR: an LF next is part of its end
    std::string text_buffer_;  // decoded text not yet split into lines
    std::size_t begin_ = 0;    // of what is left in text_buffer_
    long long buffer_at_ = 0;  // offset in the file's text of text_buffer_[0]
    long line_number_ = 0;
    std::string line_;
};
