/*
 * Opens the three files of a data set, keeps the outcome, size and record count of each, and hands
 * out index records and stored texts. Open has to run before the reads, and the destructor closes
 * the files. Index reads share a remembered position, so a run of consecutive records needs only
 * one seek.
 */
#include "tools/data_set_reader.h"

#include <algorithm>

#include "app/run/names_and_date.h"
#include "store/data_set_limits.h"
#include "store/index_record.h"
#include "store/names/data_file_names.h"
#include "store/read_text.h"

namespace {

// Indexed by the SetFile value as an int, so the order here must match the enum's.
constexpr int RecordSizes[] = {IndexRecordSize, QuotationRecordSize, AuthorRecordSize};

}  // namespace

const char* SetFileRole(SetFile file) {
    switch (file) {
        case SetFile::Index:
            return "index file";
        case SetFile::Quotation:
            return "quotation file";
        case SetFile::Author:
            return "author file";
    }
    return "";
}

ShortText SetFileDosName(SetFile file) {
    switch (file) {
        case SetFile::Index:
            return DataFileName(VersionText, IndexFileSuffix);
        case SetFile::Quotation:
            return DataFileName(VersionText, QuotationFileSuffix);
        case SetFile::Author:
            return DataFileName(VersionText, AuthorFileSuffix);
    }
    return ShortText();
}

// services_ is built from drive_'s characters, so drive_ must stay declared before it: members are
// initialised in declaration order.
DataSetReader::DataSetReader(std::string drive)
    : drive_(std::move(drive)), services_(drive_.c_str()) {}

DataSetReader::~DataSetReader() {
    for (DataFile& file : files_) CloseDataFile(file);
}

void DataSetReader::Open() {
    for (SetFile which : {SetFile::Quotation, SetFile::Author, SetFile::Index}) {
        const int i = static_cast<int>(which);
        SetFileState& state = states_[i];
        state.open = OpenDataFile(files_[i], services_, SetFileDosName(which), RecordSizes[i]);
        if (!state.open.Ok()) continue;
        std::uint64_t size = 0;
        if (const std::uint16_t code = services_.Size(files_[i].handle, size); code != 0) {
            state.open = Fail(code);
            continue;
        }
        state.bytes = size;
        state.open = RecordCount(files_[i], state.records);
    }
}

IoStatus DataSetReader::ReadIndex(std::uint32_t record, IndexRecord& entry) {
    DataFile& index = File(SetFile::Index);
    IoStatus status = Success();
    if (!index_positioned_ || record != next_index_) {
        const std::uint32_t records = State(SetFile::Index).records;
        // A record at or past the end gets a span of 1, since the unsigned subtraction would wrap.
        // With 10 records, record 7 gives 3 and record 12 gives 1.
        const std::uint32_t span = record < records ? records - record : 1;
        status = SeekRecord(index, static_cast<std::int32_t>(record),
                            static_cast<int>(std::min<std::uint32_t>(span, 1u << 20)));
        index_positioned_ = status.Ok();
    }
    if (status.Ok()) status = ReadRecord(index);
    if (!status.Ok()) {
        // After a failed seek or read the position is not relied on: the next call seeks, even for
        // the record expected next.
        index_positioned_ = false;
        return status;
    }
    next_index_ = record + 1;
    entry = DecodeIndexRecord(index.record);
    return status;
}

IoStatus DataSetReader::ReadQuotation(std::int16_t start, ShortText& text, bool& cut) {
    // The caller's old text is gone even when the read fails.
    text = ShortText(MaxQuotationBytes);
    return ReadTerminatedText(File(SetFile::Quotation), start, text, &cut);
}

IoStatus DataSetReader::ReadAuthor(std::int16_t start, ShortText& text, bool& cut) {
    text = ShortText(MaxAuthorBytes);
    return ReadTerminatedText(File(SetFile::Author), start, text, &cut);
}
