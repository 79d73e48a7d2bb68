// vesk-data check and list on any three data files, in-process.
//
// One input gives the index (up to 64 records), quotation and author files (up to
// 8 KB each). Both commands end with 0 or 1, whatever the bytes. A set that
// check passes is one vesk300 shows whole from any record: list then reports
// nothing, lists every record, and its listing packs again without a refusal into the same
// texts.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_drive.h"
#include "store/index_record.h"
#include "tools/build_data_set.h"
#include "tools/check_data_set.h"
#include "tools/collection_text.h"
#include "tools/list_data_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16640) return -1;
    static const ScratchDrive drive;
    FuzzInput input(data, size);
    const std::string_view index = input.Part(256);
    const std::string_view quotations = input.Part(8192);
    const std::string_view authors = input.Rest();
    drive.Write(DataFileRole::Index, index);
    drive.Write(DataFileRole::Quotation, quotations);
    drive.Write(DataFileRole::Author, authors);

    std::ostringstream findings, listing, report;
    const int checked = CheckDataSet(drive.Root(), findings);
    const int listed = ListDataSet(drive.Root(), listing, report);
    FuzzCheck(checked == 0 || checked == 1, "check ends with 0 or 1");
    FuzzCheck(listed == 0 || listed == 1, "list ends with 0 or 1");
    if (checked != 0) return 0;

    const std::vector<CollectionEntry> entries = ParseCollection(listing.str());
    FuzzCheck(entries.size() == index.size() / IndexRecordSize, "every record is listed");
    FuzzCheck(listed == 0, "a set that passes check lists cleanly");

    const BuiltDataSet repacked = BuildDataSet(entries);
    FuzzCheck(!repacked.Refused(), "the listing of a set that passes check packs again");
    drive.Write(DataFileRole::Index, repacked.files.index);
    drive.Write(DataFileRole::Quotation, repacked.files.quotations);
    drive.Write(DataFileRole::Author, repacked.files.authors);
    std::ostringstream relisting, rereport;
    FuzzCheck(ListDataSet(drive.Root(), relisting, rereport) == 0, "the repacked set lists");
    FuzzCheck(relisting.str() == listing.str(), "the repacked set holds the same texts");
    return 0;
}
