/*
 * Fetches one randomly drawn quotation and its author from three data files. LoadQuotation opens
 * them, draws an index record and follows its two record numbers into the text files. The file
 * states outlive that call so that CloseQuotationFile can later close the quotation file it
 * opened.
 */
#include "store/load_quotation.h"

#include "app/run/names_and_date.h"
#include "app/run/random.h"
#include "app/run/run_end.h"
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

}  // namespace

FileServices* QuotationFileServices = &HostFiles;

void LoadQuotation(ShortText& AuthorText) {
    FileServices& files = *QuotationFileServices;
    CheckIoResult(OpenDataFile(QuotationFile, files, QuotationFileName, QuotationRecordSize));
    CheckIoResult(OpenDataFile(AuthorFile, files, AuthorFileName, AuthorRecordSize));
    CheckIoResult(OpenDataFile(IndexFile, files, IndexFileName, IndexRecordSize));

    std::uint32_t count = 0;
    CheckIoResult(RecordCount(IndexFile, count));
    const std::uint16_t pick = DrawRandom(static_cast<std::uint16_t>(count & 0xFFFF));
    // With an empty index any pick lies past the end; the read then fails with 100, not the seek.
    CheckIoResult(SeekRecord(IndexFile, pick));
    CheckIoResult(ReadRecord(IndexFile));
    const IndexRecord record = DecodeIndexRecord(IndexFile.record);

    CheckIoResult(ReadTerminatedText(QuotationFile, record.quote_start, QuoteText));
    // Only the quotation has its fragment codes expanded; the author text stays as read.
    QuoteText.Store(ExpandText(QuoteText));
    CheckIoResult(ReadTerminatedText(AuthorFile, record.author_start, AuthorText));
}

void CloseQuotationFile() {
    CloseDataFile(QuotationFile);
    CheckIoResult();
}
