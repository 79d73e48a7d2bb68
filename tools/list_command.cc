/*
 * Opens a set, walks its index records and writes each readable one as an entry of the collection
 * format. ListDataSet first reports the files that did not open and gives up if there is one;
 * otherwise a Lister does the walk. For each record Entry fetches both texts and decides whether
 * it is written, and anything reported clears the Lister's clean flag, which becomes the return
 * value 1.
 */
#include "tools/list_command.h"

#include <iostream>

#include "store/data_set_limits.h"
#include "store/fragment_table.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_reader.h"
#include "tools/set/set_walk.h"

namespace {

// "longer than 255 bytes; its first 255 are shown"
std::string LongerThan(int bytes) {
    const std::string n = std::to_string(bytes);
    return "longer than " + n + " bytes; its first " + n + " are shown";
}

// Keeps references to the walk and both streams, so these must outlive it. It is made for one
// listing: `clean_` starts true and is not set back.
class Lister {
  public:
    Lister(SetWalk& walk, std::ostream& out, std::ostream& report)
        : walk_(walk), out_(out), report_(report) {}

    bool List() {
        // Kept in 64 bits: cut to 32, a very large index could pass for an empty or a short one.
        const std::uint64_t records = walk_.Records();
        if (records == 0) {
            report_ << "index file: it holds no whole record, so there is nothing to list "
                       "(vesk300 stops on it with code "
                    << ShortRead << ")\n";
            return false;
        }
        // Reported once, not per record. With 65,537 records and a limit of 65,535 the line reads
        // "from 65535 to 65536".
        if (records > MaxIndexRecords) {
            report_ << "index file: records from " << MaxIndexRecords << " to " << records - 1
                    << " are never drawn, and are not listed\n";
            clean_ = false;
        }
        bool first = true;
        walk_.ForEachRecord(
            [&](std::uint32_t record, const IoStatus& status, const IndexRecord& entry) {
                // These point at texts the walk holds. The quotation is still read after the
                // author has been fetched, so both must stay valid together.
                const StoredText* quotation = nullptr;
                const StoredText* author = nullptr;
                if (!Entry(record, status, entry, quotation, author)) return;
                // The separator goes before each entry but the first written. Testing the record
                // number instead would start the output with a separator when record 0 is left
                // out.
                if (!first) out_ << EntrySeparatorLine;
                first = false;
                out_ << FormatEntry(quotation->expanded, author->expanded);
            });
        return clean_;
    }

  private:
    void Report(std::uint32_t record, const std::string& text) {
        report_ << "record " << record << ": " << text << '\n';
        clean_ = false;
    }

    // The record's two texts; false when the record cannot be listed.
    bool Entry(std::uint32_t record, const IoStatus& status, const IndexRecord& entry,
               const StoredText*& quotation, const StoredText*& author) {
        if (!status.Ok()) {
            Report(record, "cannot be read: " + DescribeStatus(status));
            return false;
        }
        quotation = &walk_.Text(DataFileRole::Quotation, entry.quote_start);
        author = &walk_.Text(DataFileRole::Author, entry.author_start);
        // Both texts are checked before giving up, so a record with two bad starts gets two lines.
        if (!quotation->status.Ok()) {
            Report(record, "quotation at record " + std::to_string(entry.quote_start) +
                               " cannot be read: " + DescribeStatus(quotation->status));
        }
        if (!author->status.Ok()) {
            Report(record, "author at record " + std::to_string(entry.author_start) +
                               " cannot be read: " + DescribeStatus(author->status));
        }
        if (!quotation->status.Ok() || !author->status.Ok()) return false;
        // From here on the record is listed, shortened or lacking a byte, but the reports still
        // make the result 1.
        if (quotation->cut) Report(record, "quotation " + LongerThan(MaxQuotationBytes));
        if (author->cut) Report(record, "author " + LongerThan(MaxAuthorBytes));
        if (quotation->no_fragment_at > 0 || author->no_fragment_at > 0) {
            Report(record, "byte " + HexByte(NoFragmentByte) + " has no fragment and is left out");
        }
        return true;
    }

    SetWalk& walk_;
    std::ostream& out_;
    std::ostream& report_;
    bool clean_ = true;
};

int RunList(const CommandLine& line) { return RunOnDriveRoot(line, ListCommand.name, ListDataSet); }

}  // namespace

// A const at namespace scope is private to its file by default; the header's extern declaration is
// what lets others use this one.
const Command ListCommand = {
    "list",
    "DIR",
    {},
    "  list DIR             writes every index record's quotation and author in\n"
    "                       the collection format; pack reads it back\n",
    RunList,
};

int ListDataSet(FileServices& files, const std::string& drive, std::ostream& out,
                std::ostream& report) {
    SetWalk walk(files);
    bool opened = true;
    // Goes through all unopened files before returning, so one run names each of them.
    walk.ForEachUnopened([&](DataFileRole file, const IoStatus& status) {
        report << SetFileRole(file) << " " << SetFileHostName(drive, file)
               << " cannot be opened: " << DescribeStatus(status) << '\n';
        opened = false;
    });
    if (!opened) return 1;
    Lister lister(walk, out, report);
    return lister.List() ? 0 : 1;
}
