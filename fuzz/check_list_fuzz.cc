// vesk-data check and list on any three data files, in memory.
//
// One input gives a place where reads of one file start to fail, then the
// index (up to 64 records), quotation and author files (up to 8 KB each).
// Both commands end with 0 or 1, whatever the bytes and the failure. A set
// that check passes is one vesk300 shows whole from any record: list then
// reports nothing, lists every record, and its listing packs again without a
// refusal into the same texts.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "store/data_file_names.h"
#include "store/index_record.h"
#include "store/memory_files.h"
#include "tools/check_command.h"
#include "tools/collection/collection_text.h"
#include "tools/list_command.h"
#include "tools/set/data_set_reader.h"
#include "tools/set/pack_loop.h"

namespace {

MemoryFile& AddFile(MemoryFiles& files, DataFileRole file, std::string_view bytes) {
    return files.Add(std::string(SetFileName(file).View()), std::string(bytes));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16640) return -1;
    FuzzInput input(data, size);
    const std::uint8_t failing = input.Byte() % 4;  // 0: none; else the file
    const std::uint16_t fail_from = input.Number();
    const std::string_view index = input.Part(256);
    const std::string_view quotations = input.Part(8192);
    const std::string_view authors = input.Rest();
    MemoryFiles files;
    MemoryFile* set[] = {&AddFile(files, DataFileRole::Index, index),
                         &AddFile(files, DataFileRole::Quotation, quotations),
                         &AddFile(files, DataFileRole::Author, authors)};
    if (failing != 0) {
        set[failing - 1]->read_error_from = fail_from;
        set[failing - 1]->read_error = 154;
    }

    std::ostringstream findings, listing, report;
    const int checked = CheckDataSet(files, "DIR", findings);
    const int listed = ListDataSet(files, "DIR", listing, report);
    FuzzCheck(checked == 0 || checked == 1, "check ends with 0 or 1");
    FuzzCheck(listed == 0 || listed == 1, "list ends with 0 or 1");
    if (checked != 0) return 0;

    const std::vector<CollectionEntry> entries = ParseCollection(listing.str());
    FuzzCheck(entries.size() == index.size() / IndexRecordSize, "every record is listed");
    FuzzCheck(listed == 0, "a set that passes check lists cleanly");

    const PackedText repacked = PackText(listing.str());
    FuzzCheck(repacked.packable, "the listing of a set that passes check packs again");
    MemoryFiles again;
    AddFile(again, DataFileRole::Index, repacked.files.index);
    AddFile(again, DataFileRole::Quotation, repacked.files.quotations);
    AddFile(again, DataFileRole::Author, repacked.files.authors);
    std::ostringstream relisting, rereport;
    FuzzCheck(ListDataSet(again, "DIR", relisting, rereport) == 0, "the repacked set lists");
    FuzzCheck(relisting.str() == listing.str(), "the repacked set holds the same texts");
    return 0;
}
