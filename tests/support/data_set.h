// The one fixture writer of the store's tests: the bytes of the three data
// files built from texts and index records, written as a drive root, and ways
// to damage them.
//
// A DataSet only holds bytes. AddQuote and AddAuthor lay a stored text and its
// zero at the next record, pad the file to whole records and return the
// text's record number; AddIndex appends one index record.
// Anything else (odd sizes, missing zeros, negative starts) is made by editing
// the byte strings directly.
//
// AddToMemory puts the same bytes into in-memory file services.
//
// A DriveRoot is a fresh world-readable temporary folder holding vesk/ and
// the three files of a DataSet; it is removed with everything in it when it
// goes out of scope. Its damage helpers act on one file by its role.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "store/data_file_names.h"
#include "store/index_record.h"
#include "store/memory_files.h"

// An index record: QuoteStart then AuthorStart, each little-endian 16 bits.
std::string IndexRecordBytes(std::int16_t quote_start, std::int16_t author_start);

struct DataSet {
    std::string index;
    std::string quotes;
    std::string authors;

    std::int16_t AddQuote(std::string_view stored);
    std::int16_t AddAuthor(std::string_view stored);
    void AddIndex(std::int16_t quote_start, std::int16_t author_start);
    // A quotation and its author, each as a new text, and a record for both.
    void Add(std::string_view quote, std::string_view author);
};

// The file's DOS name as the run builds it, "\vesk\vesk300i.dat" and so on.
std::string DataFileDosName(DataFileRole role);
// "vesk300i.dat", "vesk300q.dat" or "vesk300a.dat".
std::string DataFileLeaf(DataFileRole role);

// Puts the three files of `set` into `files` under their DOS names.
void AddToMemory(const DataSet& set, MemoryFiles& files);

// What a file holds and when it was last modified, to prove it unchanged.
struct FileState {
    bool exists = false;
    std::string bytes;
    struct timespec modified {};

    friend bool operator==(const FileState& a, const FileState& b) {
        return a.exists == b.exists && a.bytes == b.bytes &&
               a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

class DriveRoot {
  public:
    explicit DriveRoot(const DataSet& set = {});
    ~DriveRoot();
    DriveRoot(const DriveRoot&) = delete;
    DriveRoot& operator=(const DriveRoot&) = delete;

    // The root, as VESK_DRIVE names it, and "VESK_DRIVE=<root>".
    const std::string& Path() const { return root_; }
    std::string Environment() const { return "VESK_DRIVE=" + root_; }
    std::string VeskPath() const { return root_ + "/" + std::string(SetFolderLeaf); }
    std::string FilePath(DataFileRole role) const;

    void Write(DataFileRole role, std::string_view bytes);
    void Remove(DataFileRole role);
    // chmod a-w: the file is marked read-only.
    void MarkReadOnly(DataFileRole role);
    void ReplaceWithDirectory(DataFileRole role);
    void ReplaceWithFifo(DataFileRole role);
    // Renames vesk/ or a file to another spelling, e.g. "VESK" or "VESK300Q.DAT".
    void RenameVesk(const std::string& spelling);
    void RenameFile(DataFileRole role, const std::string& spelling);
    void RemoveVesk();

    FileState State(DataFileRole role) const;

  private:
    std::string root_;
    std::string vesk_{SetFolderLeaf};  // the current spellings of vesk/ and the files
    std::string leaves_[3] = {DataFileLeaf(DataFileRole::Index),
                              DataFileLeaf(DataFileRole::Quotation),
                              DataFileLeaf(DataFileRole::Author)};
};

// The whole content of a host file, or "" when it cannot be read.
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, std::string_view bytes, mode_t mode = 0644);
