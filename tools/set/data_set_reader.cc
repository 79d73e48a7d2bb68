/*
 * Opens the three data files of a set through the file services, reads records and texts from
 * them, and puts file names and error codes into words. Open fills one state for each file, with
 * its status, size and whole records, and the reads then work on the same file objects. Index
 * reads remember the record that comes next, so that reading in order needs no new seek. Failures
 * come back as a status for the caller to judge.
 */
#include "tools/set/data_set_reader.h"

#include <algorithm>

#include "store/data_file_names.h"
#include "store/data_set_limits.h"
#include "store/drive_path.h"
#include "store/host_errors.h"
#include "store/index_record.h"
#include "store/read_text.h"

namespace {

// Indexed by the number of a DataFileRole, so the order must stay that of the roles.
constexpr int RecordSizes[] = {IndexRecordSize, QuotationRecordSize, AuthorRecordSize};

}  // namespace

const char* SetFileRole(DataFileRole file) {
    switch (file) {
        case DataFileRole::Index:
            return "index file";
        case DataFileRole::Quotation:
            return "quotation file";
        case DataFileRole::Author:
            return "author file";
    }
    return "";
}

std::string DescribeCode(std::uint16_t code) {
    const char* meaning = nullptr;
    switch (code) {
        case FileNotFound:
            meaning = "file not found";
            break;
        case PathNotFound:
            meaning = "path not found";
            break;
        case TooManyOpenFiles:
            meaning = "too many open files";
            break;
        case AccessDenied:
            meaning = "access denied (not a regular file, marked read-only, or not readable)";
            break;
        case ShortRead:
            meaning = "a record cannot be read whole";
            break;
        case DeviceNotReady:
            meaning = "drive not ready";
            break;
        case GeneralFailure:
            meaning = "general failure";
            break;
        default:
            break;
    }
    std::string text = "code " + std::to_string(code);
    if (meaning != nullptr) text += std::string(", ") + meaning;
    return text;
}

std::string SetFileHostName(const std::string& drive, DataFileRole file) {
    std::string root = drive;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root == "/") root.clear();
    const ShortText name = SetFileName(file);
    // The first call, without a buffer, gives the length; the second fills the string, its size
    // plus one making room for the closing zero.
    std::string path(MapDataFileName(root.c_str(), name, nullptr, 0), '\0');
    MapDataFileName(root.c_str(), name, path.data(), path.size() + 1);
    return path;
}

DataSetReader::~DataSetReader() {
    for (DataFile& file : files_) CloseDataFile(file);
}

void DataSetReader::Open() {
    // Each round closes the files and clears their states, so nothing from the set before a
    // replacement remains. StartSetOver decides, from the failure and the number of the round,
    // whether to go round again.
    for (int start = 1;; ++start) {
        bool failed = false;
        for (DataFileRole which :
             {DataFileRole::Quotation, DataFileRole::Author, DataFileRole::Index}) {
            const int i = static_cast<int>(which);
            SetFileState& state = states_[i];
            state = SetFileState{};
            CloseDataFile(files_[i]);
            state.open = OpenDataFile(files_[i], services_, SetFileName(which), RecordSizes[i]);
            if (state.open.Ok()) {
                if (const std::uint16_t code = services_.Size(files_[i].handle, state.bytes);
                    code != 0) {
                    // A file whose size cannot be told counts as not opened.
                    state.open = Fail(code);
                } else {
                    // A partial record at the end is not counted: 10 bytes of index make 2
                    // records.
                    state.records = state.bytes / static_cast<std::uint64_t>(RecordSizes[i]);
                }
            }
            failed |= !state.open.Ok();
        }
        if (!StartSetOver(services_, failed, start)) return;
    }
}

IoStatus DataSetReader::ReadIndex(std::uint32_t record, IndexRecord& entry) {
    DataFile& index = File(DataFileRole::Index);
    IoStatus status = Success();
    if (!index_positioned_ || record != next_index_) {
        const std::uint64_t records = State(DataFileRole::Index).records;
        // The records left from here to the end, told to SeekRecord with a cap of 1,048,576. At or
        // past the end it is 1, as the unsigned subtraction would wrap.
        const std::uint64_t span = record < records ? records - record : 1;
        status = SeekRecord(index, static_cast<std::int32_t>(record),
                            static_cast<int>(std::min<std::uint64_t>(span, 1u << 20)));
        index_positioned_ = status.Ok();
    }
    if (status.Ok()) status = ReadRecord(index);
    if (!status.Ok()) {
        // After a failure the position is not relied on: the next read seeks again, and `entry`
        // keeps what it held.
        index_positioned_ = false;
        return status;
    }
    next_index_ = record + 1;
    entry = DecodeIndexRecord(index.record);
    return status;
}

IoStatus DataSetReader::ReadQuotation(std::int16_t start, ShortText& text, bool& cut) {
    text = ShortText(MaxQuotationBytes);
    return ReadTerminatedText(File(DataFileRole::Quotation), start, text, &cut);
}

IoStatus DataSetReader::ReadAuthor(std::int16_t start, ShortText& text, bool& cut) {
    text = ShortText(MaxAuthorBytes);
    return ReadTerminatedText(File(DataFileRole::Author), start, text, &cut);
}
