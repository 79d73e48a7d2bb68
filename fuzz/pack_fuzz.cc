// vesk-data pack on any collection text, in memory.
//
// The text goes through the loop pack runs, and is parsed as a whole. A text
// with entries that is not packed says why. Whatever is packed is listed
// back: the listing reports nothing and parses into the same entries,
// quotation and author alike, in the same order; and the set passes
// vesk-data check.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<CollectionEntry> entries = ParseCollection(text);
    const PackedText packed = PackText(text);
    if (!packed.packable) {
        FuzzCheck(entries.empty() || packed.refusals > 0, "a refused collection says why");
        return 0;
    }
    const DataSetFiles& built = packed.files;
    FuzzCheck(packed.summary.entries == static_cast<long>(entries.size()) &&
                  built.index.size() == entries.size() * IndexRecordSize,
              "one index record per entry");
    MemoryFiles files;
    files.Add(std::string(SetFileName(DataFileRole::Index).View()), built.index);
    files.Add(std::string(SetFileName(DataFileRole::Quotation).View()), built.quotations);
    files.Add(std::string(SetFileName(DataFileRole::Author).View()), built.authors);

    std::ostringstream listing, report;
    FuzzCheck(ListDataSet(files, "DIR", listing, report) == 0, "what pack wrote lists cleanly");
    FuzzCheck(report.str().empty(), "the listing reports nothing");
    const std::vector<CollectionEntry> listed = ParseCollection(listing.str());
    FuzzCheck(listed.size() == entries.size(), "every entry is listed");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        FuzzCheck(listed[i].quotation.text == entries[i].quotation.text,
                  "the quotation lists back");
        FuzzCheck(listed[i].author.text == entries[i].author.text, "the author lists back");
    }
    std::ostringstream findings;
    FuzzCheck(CheckDataSet(files, "DIR", findings) == 0, "what pack wrote passes check");
    return 0;
}
