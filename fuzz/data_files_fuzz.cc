// The reader on any three data files, with any read failure.
//
// One input gives the index, quotation and author files, a draw, a place where
// reads of the quotation or author file start to fail with a device code, and
// how many bytes the host hands out a call. The reader's steps (open, count,
// draw, index record, quotation, author) must agree with a direct model that
// reads the bytes as records: the same codes, the same texts, a text never
// longer than its maximum, and never more than 256 (quotation) or 40 (author)
// bytes read from a text's start, whatever the files hold.
#include <string>

#include "fuzz/fuzz_check.h"
#include "store/data_file_names.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/file_services.h"
#include "store/index_record.h"
#include "store/memory_files.h"
#include "store/read_text.h"

namespace {

struct ModelText {
    std::uint16_t code = 0;
    std::string text;
};

// A text as the records of `bytes` give it: each record the text needs is
// whole and readable, or the read of it fails; the host fails every read that
// reaches byte `error_from` of the content.
ModelText ReadModel(const std::string& bytes, int record_size, std::int16_t start, int maximum,
                    std::uint64_t error_from, std::uint16_t error) {
    ModelText model;
    const std::uint64_t first =
        static_cast<std::uint32_t>(start) * static_cast<std::uint32_t>(record_size);
    const std::uint64_t size = bytes.size();
    for (int k = 0;; ++k) {
        const std::uint64_t at = first + static_cast<std::uint64_t>(k);
        if (k % record_size == 0) {
            const std::uint64_t end = at + static_cast<std::uint64_t>(record_size);
            if (end > std::min(size, error_from)) {
                // The read stops at the end of the file or at the bad byte,
                // whichever it meets first.
                model.code = at < size && error_from < size ? error : 100;
                return model;
            }
        }
        const auto byte = static_cast<char>(bytes[static_cast<std::size_t>(at)]);
        if (byte == 0 || k == maximum) return model;
        model.text += byte;
    }
}

const ShortText QuotationName = SetFileName(DataFileRole::Quotation);
const ShortText AuthorName = SetFileName(DataFileRole::Author);
const ShortText IndexName = SetFileName(DataFileRole::Index);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return -1;
    FuzzInput input(data, size);
    const std::uint8_t settings = input.Byte();
    const std::uint16_t draw = input.Number();
    const std::uint16_t error_from = input.Number();
    const std::uint16_t device_error = static_cast<std::uint16_t>(150 + input.Byte() % 32);
    const std::string index(input.Part(64));
    const std::string quotes(input.Part(8192));
    const std::string authors(input.Rest());

    MemoryFiles files;
    files.Add(std::string(IndexName.View()), index).longest_read = 1 + settings % 5;
    MemoryFile& quote_file = files.Add(std::string(QuotationName.View()), quotes);
    quote_file.longest_read = 1 + settings % 7;
    const bool quote_fails = (settings & 0x40) != 0, author_fails = (settings & 0x80) != 0;
    if (quote_fails) {
        quote_file.read_error_from = error_from;
        quote_file.read_error = device_error;
    }
    MemoryFile& author_file = files.Add(std::string(AuthorName.View()), authors);
    author_file.longest_read = 1 + settings % 3;
    if (author_fails) {
        author_file.read_error_from = error_from;
        author_file.read_error = device_error;
    }
    const std::uint64_t never = ~std::uint64_t{0};

    DataFile quotation, author, index_file;
    FuzzCheck(OpenDataFile(quotation, files, QuotationName, QuotationRecordSize).Ok(), "open");
    FuzzCheck(OpenDataFile(author, files, AuthorName, AuthorRecordSize).Ok(), "open");
    FuzzCheck(OpenDataFile(index_file, files, IndexName, IndexRecordSize).Ok(), "open");
    std::uint32_t count = 0;
    FuzzCheck(RecordCount(index_file, count).Ok() && count == index.size() / IndexRecordSize,
              "record count");
    const std::uint16_t n = static_cast<std::uint16_t>(count & 0xFFFF);
    const std::uint16_t pick = n == 0 ? 0 : static_cast<std::uint16_t>(draw % n);
    FuzzCheck(SeekRecord(index_file, pick).Ok(), "positioning never fails");
    const IoStatus index_read = ReadRecord(index_file);
    FuzzCheck(index_read.code == (n == 0 ? 100 : 0), "the index record is there unless n is 0");
    if (!index_read.Ok()) return 0;
    const IndexRecord record = DecodeIndexRecord(index_file.record);

    ShortText quote(MaxQuotationBytes);
    const IoStatus quote_read = ReadTerminatedText(quotation, record.quote_start, quote);
    const ModelText quote_model =
        ReadModel(quotes, QuotationRecordSize, record.quote_start, MaxQuotationBytes,
                  quote_fails ? error_from : never, device_error);
    FuzzCheck(quote_read.code == quote_model.code, "the quotation fails where the model does");
    FuzzCheck(quote.View() == quote_model.text, "the quotation text is the model's");
    FuzzCheck(quote.Length() <= MaxQuotationBytes, "the quotation fits");
    const std::uint64_t quote_first =
        static_cast<std::uint32_t>(record.quote_start) * std::uint64_t{QuotationRecordSize};
    FuzzCheck(quote_file.highest_byte_read <= quote_first + MaxQuotationBytes + 1,
              "quotation reading is bounded");
    if (!quote_read.Ok()) return 0;
    const ShortText expanded = ExpandText(quote);
    FuzzCheck(expanded.Length() <= ShortText::Limit, "the expansion fits");

    ShortText author_text(MaxAuthorBytes);
    const IoStatus author_read = ReadTerminatedText(author, record.author_start, author_text);
    const ModelText author_model =
        ReadModel(authors, AuthorRecordSize, record.author_start, MaxAuthorBytes,
                  author_fails ? error_from : never, device_error);
    FuzzCheck(author_read.code == author_model.code, "the author fails where the model does");
    FuzzCheck(author_text.View() == author_model.text, "the author text is the model's");
    FuzzCheck(author_text.Length() <= MaxAuthorBytes, "the author fits");
    const std::uint64_t author_first =
        static_cast<std::uint32_t>(record.author_start) * std::uint64_t{AuthorRecordSize};
    FuzzCheck(author_file.highest_byte_read <= author_first + MaxAuthorBytes + 1,
              "author reading is bounded");
    CloseDataFile(quotation);
    return 0;
}
