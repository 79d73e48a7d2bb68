// vesk-data import on any classic file, in-process.
//
// The bytes are read as import reads a file and split into entries. The
// entries kept, written as import writes them, parse back into the same texts
// and pack without a refusal. An entry left out for its quotation's length or
// layout or for its author is refused by pack as well: nothing that fits is
// lost.
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tools/collection/collection_text.h"
#include "tools/import/import_charset.h"
#include "tools/import/import_classic.h"
#include "tools/set/pack_loop.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return -1;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = AsUtf8(bytes);
    FuzzCheck(IsUtf8(text), "the text import reads is UTF-8");
    FuzzCheck(!IsUtf8(bytes) || text == bytes, "a UTF-8 file is read as it is");

    std::vector<ImportedEntry> entries;
    ImportClassic(text, [&](const ImportedEntry& entry) { entries.push_back(entry); });
    std::vector<const ImportedEntry*> kept;
    std::string collection;
    int line = 0;
    for (const ImportedEntry& entry : entries) {
        FuzzCheck(entry.first_line > line, "entries come in the order of their lines");
        line = entry.first_line;
        FuzzCheck((entry.fate == ImportFate::Kept) == entry.reason.empty(),
                  "an entry left out, and only one, says why");
        switch (entry.fate) {
            case ImportFate::Kept:
                FuzzCheck(!entry.quotation.empty(), "a kept entry has a quotation");
                if (!collection.empty()) collection += EntrySeparatorLine;
                collection += FormatEntry(entry.quotation, entry.author);
                kept.push_back(&entry);
                break;
            case ImportFate::QuotationTooLong:
            case ImportFate::UnbreakableRun:
            case ImportFate::AuthorTooLong: {
                FuzzCheck(!PackText(FormatEntry(entry.quotation, entry.author)).packable,
                          "what import leaves out pack refuses");
                break;
            }
            default:
                break;
        }
    }
    if (kept.empty()) return 0;

    const std::vector<CollectionEntry> parsed = ParseCollection(collection);
    FuzzCheck(parsed.size() == kept.size(), "every entry kept reads back");
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        FuzzCheck(parsed[i].quotation.text == kept[i]->quotation, "the quotation reads back");
        FuzzCheck(parsed[i].author.text == kept[i]->author, "the author reads back");
    }
    FuzzCheck(PackText(collection).packable, "pack takes every entry import keeps");
    return 0;
}
