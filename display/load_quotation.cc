#include "display/load_quotation.h"

#include "run/names_and_date.h"
#include "run/random.h"
#include "run/run_end.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/file_services.h"
#include "store/index_record.h"
#include "store/posix_files.h"
#include "store/read_text.h"

ShortText QuoteText(MaxQuotationBytes);

namespace {

constinit PosixFiles HostFiles;

DataFile QuotationFile;
DataFile AuthorFile;
DataFile IndexFile;

// Opens the quotation, author and index files, in that order, from one and
// the same set folder, up to the first that fails. Where one fails because a
// writer replaced the set meanwhile, the opened ones are closed and the new
// set is opened from the start.
IoStatus OpenTheSet(FileServices& files) {
    for (int start = 1;; ++start) {
        QuotationFile = AuthorFile = IndexFile = DataFile{};
        IoStatus status =
            OpenDataFile(QuotationFile, files, QuotationFileName, QuotationRecordSize);
        if (status.Ok()) status = OpenDataFile(AuthorFile, files, AuthorFileName, AuthorRecordSize);
        if (status.Ok()) status = OpenDataFile(IndexFile, files, IndexFileName, IndexRecordSize);
        if (!StartSetOver(files, !status.Ok(), start)) return status;
        CloseDataFile(QuotationFile);
        CloseDataFile(AuthorFile);
        CloseDataFile(IndexFile);
    }
}

}  // namespace

FileServices* QuotationFileServices = &HostFiles;

void LoadQuotation(ShortText& AuthorText) {
    FileServices& files = *QuotationFileServices;
    CheckIoResult(OpenTheSet(files));

    std::uint32_t count = 0;
    CheckIoResult(RecordCount(IndexFile, count));
    const std::uint16_t pick = DrawRandom(static_cast<std::uint16_t>(count & 0xFFFF));
    CheckIoResult(SeekRecord(IndexFile, pick));
    CheckIoResult(ReadRecord(IndexFile));
    const IndexRecord record = DecodeIndexRecord(IndexFile.record);

    CheckIoResult(ReadTerminatedText(QuotationFile, record.quote_start, QuoteText));
    QuoteText.Store(ExpandText(QuoteText));
    CheckIoResult(ReadTerminatedText(AuthorFile, record.author_start, AuthorText));
}

void CloseQuotationFile() {
    CloseDataFile(QuotationFile);
    CheckIoResult();
}
