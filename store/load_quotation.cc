#include "store/load_quotation.h"

#include "app/names_and_date.h"
#include "app/random.h"
#include "app/run_end.h"
#include "store/expand_text.h"
#include "store/file_services.h"
#include "store/index_record.h"
#include "store/posix_files.h"
#include "store/read_text.h"

ShortText QuoteText(ShortText::Limit);

namespace {

constinit PosixFiles HostFiles;

DataFile QuotationFile;
DataFile AuthorFile;
DataFile IndexFile;

// Takes the status of one file operation as the last result and checks it.
void Check(const IoStatus& status, std::source_location here = std::source_location::current()) {
    LastIoResult = status;
    CheckIoResult(here);
}

}  // namespace

FileServices* QuotationFileServices = &HostFiles;

void LoadQuotation(ShortText& AuthorText) {  // NOLINT(readability-identifier-naming)
    FileServices& files = *QuotationFileServices;
    Check(OpenDataFile(QuotationFile, files, QuotationFileName, QuotationRecordSize));
    Check(OpenDataFile(AuthorFile, files, AuthorFileName, AuthorRecordSize));
    Check(OpenDataFile(IndexFile, files, IndexFileName, IndexRecordSize));

    std::uint32_t count = 0;
    Check(RecordCount(IndexFile, count));
    const std::uint16_t pick = DrawRandom(static_cast<std::uint16_t>(count & 0xFFFF));
    Check(SeekRecord(IndexFile, pick));
    Check(ReadRecord(IndexFile));
    const IndexRecord record = DecodeIndexRecord(IndexFile.record);

    Check(ReadTerminatedText(QuotationFile, record.quote_start, QuoteText));
    QuoteText.Store(ExpandText(QuoteText));
    Check(ReadTerminatedText(AuthorFile, record.author_start, AuthorText));
}

void CloseQuotationFile() {
    CloseDataFile(QuotationFile);
    CheckIoResult();
}
