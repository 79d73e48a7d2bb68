// vesk-data pack on any collection text, in memory.
//
// The text is parsed and built into a set as pack builds it. Whatever is
// accepted is written out and listed back: the listing reports nothing and
// parses into the same entries, quotation and author alike, in the same
// order; and the set passes vesk-data check.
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
#include "tools/set/build_data_set.h"
#include "tools/set/data_set_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return -1;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<CollectionEntry> entries = ParseCollection(text);
    const BuiltDataSet built = BuildDataSet(entries);
    if (built.Refused()) {
        FuzzCheck(built.files.index.empty() && built.files.quotations.empty() &&
                      built.files.authors.empty(),
                  "a refused collection leaves the files empty");
        return 0;
    }
    FuzzCheck(built.files.index.size() == entries.size() * IndexRecordSize,
              "one index record per entry");
    MemoryFiles files;
    files.Add(std::string(SetFileName(DataFileRole::Index).View()), built.files.index);
    files.Add(std::string(SetFileName(DataFileRole::Quotation).View()), built.files.quotations);
    files.Add(std::string(SetFileName(DataFileRole::Author).View()), built.files.authors);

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
