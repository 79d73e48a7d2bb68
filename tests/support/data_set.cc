/*
 * Builds the three data files as byte strings, then copies them into in-memory file services or
 * writes them under a temporary drive root. AddText gives the record number at which a text
 * starts, and Add passes the two numbers into an index record, which is how the three strings stay
 * tied together. On disk, DriveRoot's damage helpers find their target through FilePath, which
 * joins the root with the current spellings of the folder and the file. The renaming methods
 * update those spellings, so later calls still reach the renamed file. Failed system calls there
 * surface as exceptions through Require.
 */
#include "tests/support/data_set.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "store/data_file_names.h"

namespace {

// Reads errno at the time of the throw, so the checked call has to be the last one that set it.
void Require(bool ok, const std::string& what) {
    if (!ok) throw std::system_error(errno, std::generic_category(), what);
}

// Appends `stored` and its zero to `file` at the next record, pads the file
// with zeros to whole records, and returns the record the text starts at.
std::int16_t AddText(std::string& file, std::string_view stored, int record_size) {
    const auto size = static_cast<std::size_t>(record_size);
    // Records count from 0, and `file` must already be whole records or the division would round
    // down to a record before the text. With 8-byte records and a 16-byte file, "Anon" starts at
    // record 2; its 5 bytes bring the file to 21, padded to 24.
    const auto record = static_cast<std::int16_t>(file.size() / size);
    file.append(stored);
    file.push_back('\0');
    while (file.size() % size != 0) file.push_back('\0');
    return record;
}

}  // namespace

std::string IndexRecordBytes(std::int16_t quote_start, std::int16_t author_start) {
    std::uint8_t bytes[IndexRecordSize];
    EncodeIndexRecord({quote_start, author_start}, bytes);
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

std::int16_t DataSet::AddQuote(std::string_view stored) {
    return AddText(quotes, stored, QuotationRecordSize);
}

std::int16_t DataSet::AddAuthor(std::string_view stored) {
    return AddText(authors, stored, AuthorRecordSize);
}

void DataSet::AddIndex(std::int16_t quote_start, std::int16_t author_start) {
    index += IndexRecordBytes(quote_start, author_start);
}

// Texts already in the set are not looked up: a repeated author is stored again and gets its own
// record number.
void DataSet::Add(std::string_view quote, std::string_view author) {
    const std::int16_t quote_start = AddQuote(quote);
    AddIndex(quote_start, AddAuthor(author));
}

std::string DataFileDosName(DataFileRole role) { return std::string(SetFileName(role).View()); }

std::string DataFileLeaf(DataFileRole role) {
    // The ShortText argument selects another overload of DataFileLeaf; passing the role would make
    // this function call itself.
    return std::string(DataFileLeaf(ShortText(DataFileDosName(role))).View());
}

void AddToMemory(const DataSet& set, MemoryFiles& files) {
    files.Add(DataFileDosName(DataFileRole::Index), set.index);
    files.Add(DataFileDosName(DataFileRole::Quotation), set.quotes);
    files.Add(DataFileDosName(DataFileRole::Author), set.authors);
}

std::string ReadHostFile(const std::string& path) {
    std::string bytes;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[65536];
    ssize_t got;
    // Stops at the end of the file and also on a read error, in which case the bytes read so far
    // are returned.
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return bytes;
}

void WriteHostFile(const std::string& path, std::string_view bytes, mode_t mode) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    Require(fd >= 0, "create " + path);
    std::size_t done = 0;
    // write() may take fewer bytes than asked, so the rest is offered again from `done`.
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        Require(put > 0, "write " + path);
        done += static_cast<std::size_t>(put);
    }
    close(fd);
    // The mode given to open() is cut by the umask and ignored for an existing file; chmod sets it
    // exactly in both cases.
    Require(chmod(path.c_str(), mode) == 0, "chmod " + path);
}

DriveRoot::DriveRoot(const DataSet& set) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vesk-drive-XXXXXX";
    // mkdtemp replaces the X's inside `pattern`, which afterwards holds the real path.
    Require(mkdtemp(pattern.data()) != nullptr, "mkdtemp");
    root_ = pattern;
    // mkdtemp makes the folder with mode 0700; without this, a child running as another user could
    // not enter it.
    Require(chmod(root_.c_str(), 0755) == 0, "chmod root");
    Require(mkdir(VeskPath().c_str(), 0755) == 0, "mkdir vesk");
    Write(DataFileRole::Index, set.index);
    Write(DataFileRole::Quotation, set.quotes);
    Write(DataFileRole::Author, set.authors);
}

DriveRoot::~DriveRoot() {
    // With an error code, remove_all reports a failed removal without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string DriveRoot::FilePath(DataFileRole role) const {
    return root_ + "/" + vesk_ + "/" + leaves_[static_cast<int>(role)];
}

void DriveRoot::Write(DataFileRole role, std::string_view bytes) {
    WriteHostFile(FilePath(role), bytes);
}

void DriveRoot::Remove(DataFileRole role) {
    Require(unlink(FilePath(role).c_str()) == 0, "unlink " + FilePath(role));
}

void DriveRoot::MarkReadOnly(DataFileRole role) {
    Require(chmod(FilePath(role).c_str(), 0444) == 0, "chmod " + FilePath(role));
}

void DriveRoot::ReplaceWithDirectory(DataFileRole role) {
    Remove(role);
    Require(mkdir(FilePath(role).c_str(), 0755) == 0, "mkdir " + FilePath(role));
}

void DriveRoot::ReplaceWithFifo(DataFileRole role) {
    Remove(role);
    Require(mkfifo(FilePath(role).c_str(), 0666) == 0, "mkfifo " + FilePath(role));
}

void DriveRoot::RenameVesk(const std::string& spelling) {
    const std::string to = root_ + "/" + spelling;
    Require(rename((root_ + "/" + vesk_).c_str(), to.c_str()) == 0, "rename " + to);
    // Changed only once the rename has succeeded, since FilePath relies on it for each later
    // access.
    vesk_ = spelling;
}

void DriveRoot::RenameFile(DataFileRole role, const std::string& spelling) {
    const std::string to = root_ + "/" + vesk_ + "/" + spelling;
    Require(rename(FilePath(role).c_str(), to.c_str()) == 0, "rename " + to);
    leaves_[static_cast<int>(role)] = spelling;
}

void DriveRoot::RemoveVesk() { std::filesystem::remove_all(root_ + "/" + vesk_); }

FileState DriveRoot::State(DataFileRole role) const {
    FileState state;
    struct stat info {};
    // A missing file gives the default state, so two states of a missing file compare equal. A
    // directory in its place gives `exists` with no bytes, because it opens but cannot be read.
    if (stat(FilePath(role).c_str(), &info) != 0) return state;
    state.exists = true;
    state.bytes = ReadHostFile(FilePath(role));
    state.modified = info.st_mtim;
    return state;
}
