// vesk-data import on any classic file, in-process.
//
// The bytes are read as import reads a file (by its byte-order mark, else
// UTF-8 and code page 1252 by line) and split into entries, once without a
// language and once as German. The entries kept, written as import writes
// them, parse back into the same texts and pack without a refusal or a
// warning. An entry left out for its quotation's length or layout is refused
// by pack as well, and one left out for its author is refused or warned
// about: nothing that fits is lost.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tools/collection/collection_text.h"
#include "tools/import/import_charset.h"
#include "tools/import/import_classic.h"
#include "tools/set/pack_loop.h"

namespace {

void ImportAs(const std::string& bytes, const std::string& language) {
    std::vector<ImportedEntry> entries;
    ImportClassic(
        bytes, [&](const ImportedEntry& entry) { entries.push_back(entry); }, language);
    std::vector<const ImportedEntry*> kept;
    std::string collection;
    long line = 0;
    for (const ImportedEntry& entry : entries) {
        FuzzCheck(entry.first_line > line, "entries come in the order of their lines");
        line = entry.first_line;
        FuzzCheck((entry.fate == ImportFate::Kept) == entry.reason.empty(),
                  "an entry left out, and only one, says why");
        FuzzCheck(IsUtf8(entry.reason), "a reason is UTF-8");
        switch (entry.fate) {
            case ImportFate::Kept:
                FuzzCheck(!entry.quotation.empty(), "a kept entry has a quotation");
                if (!collection.empty()) collection += EntrySeparatorLine;
                collection += FormatEntry(entry.quotation, entry.author);
                kept.push_back(&entry);
                break;
            case ImportFate::QuotationTooLong:
            case ImportFate::UnbreakableRun:
                FuzzCheck(!PackText(FormatEntry(entry.quotation, entry.author)).packable,
                          "what import leaves out pack refuses");
                break;
            case ImportFate::AuthorTooLong: {
                const PackedText alone = PackText(FormatEntry(entry.quotation, entry.author));
                FuzzCheck(!alone.packable || alone.report.find("warning: ") != std::string::npos,
                          "an author import leaves out pack refuses or warns about");
                break;
            }
            default:
                break;
        }
    }
    if (kept.empty()) return;

    const std::vector<CollectionEntry> parsed = ParseCollection(collection);
    FuzzCheck(parsed.size() == kept.size(), "every entry kept reads back");
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        FuzzCheck(parsed[i].quotation.text == kept[i]->quotation, "the quotation reads back");
        FuzzCheck(parsed[i].author.text == kept[i]->author, "the author reads back");
    }
    const PackedText packed = PackText(collection);
    FuzzCheck(packed.packable, "pack takes every entry import keeps");
    FuzzCheck(packed.report.empty(), "pack warns about no entry import keeps");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return -1;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ImportAs(bytes, "");
    ImportAs(bytes, "de");
    return 0;
}
