#include "tools/list_command.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/fragment_table.h"
#include "tools/collection/collection_text.h"
#include "tools/set/data_set_reader.h"

namespace {

// "longer than 255 bytes; its first 255 are shown"
std::string LongerThan(int bytes) {
    const std::string n = std::to_string(bytes);
    return "longer than " + n + " bytes; its first " + n + " are shown";
}

// True when the text holds NoFragmentByte, the one byte that codes nothing.
bool HoldsByteWithoutFragment(const ShortText& stored) {
    for (int i = 1; i <= stored.Length(); ++i) {
        if (stored.At(i) == NoFragmentByte) return true;
    }
    return false;
}

// One stored text as list writes it; the same for every record that points
// at it, so it is worked out once per start record.
struct ShownText {
    IoStatus status;
    bool cut = false;                    // longer than the reader's maximum
    bool byte_without_fragment = false;  // holds NoFragmentByte
    std::string expanded;
};

class ShownTexts {
  public:
    using ReadFunction = IoStatus (DataSetReader::*)(std::int16_t, ShortText&, bool&);

    ShownTexts(DataSetReader& set, ReadFunction read) : set_(set), read_(read) {}

    const ShownText& At(std::int16_t start) {
        auto [at, fresh] = texts_.try_emplace(start);
        if (fresh) Read(start, at->second);
        return at->second;
    }

  private:
    const ShownText& Read(std::int16_t start, ShownText& text) {
        ShortText stored;
        text.status = (set_.*read_)(start, stored, text.cut);
        if (!text.status.Ok()) return text;
        text.byte_without_fragment = HoldsByteWithoutFragment(stored);
        text.expanded = ExpandText(stored).View();
        return text;
    }

    DataSetReader& set_;
    ReadFunction read_;
    std::unordered_map<std::int16_t, ShownText> texts_;  // by start record
};

class Lister {
  public:
    Lister(DataSetReader& set, std::ostream& out, std::ostream& report)
        : quotations_(set, &DataSetReader::ReadQuotation),
          authors_(set, &DataSetReader::ReadAuthor),
          set_(set),
          out_(out),
          report_(report) {}

    bool List() {
        bool first = true;
        const std::uint32_t records = set_.State(DataFileRole::Index).records;
        if (records > MaxIndexRecords) {
            report_ << "index file: records from " << MaxIndexRecords << " to " << records - 1
                    << " are never drawn, and are not listed\n";
            clean_ = false;
        }
        const std::uint32_t drawn = std::min<std::uint32_t>(records, MaxIndexRecords);
        for (std::uint32_t record = 0; record < drawn; ++record) {
            const ShownText* quotation = nullptr;
            const ShownText* author = nullptr;
            if (!Entry(record, quotation, author)) continue;
            if (!first) out_ << EntrySeparatorLine;
            first = false;
            out_ << FormatEntry(quotation->expanded, author->expanded);
        }
        return clean_;
    }

  private:
    void Report(std::uint32_t record, const std::string& text) {
        report_ << "record " << record << ": " << text << '\n';
        clean_ = false;
    }

    // The record's two texts; false when the record cannot be listed.
    bool Entry(std::uint32_t record, const ShownText*& quotation, const ShownText*& author) {
        IndexRecord entry;
        if (const IoStatus status = set_.ReadIndex(record, entry); !status.Ok()) {
            Report(record, "cannot be read: " + DescribeStatus(status));
            return false;
        }
        quotation = &quotations_.At(entry.quote_start);
        author = &authors_.At(entry.author_start);
        if (!quotation->status.Ok()) {
            Report(record, "quotation at record " + std::to_string(entry.quote_start) +
                               " cannot be read: " + DescribeStatus(quotation->status));
        }
        if (!author->status.Ok()) {
            Report(record, "author at record " + std::to_string(entry.author_start) +
                               " cannot be read: " + DescribeStatus(author->status));
        }
        if (!quotation->status.Ok() || !author->status.Ok()) return false;
        if (quotation->cut) Report(record, "quotation " + LongerThan(MaxQuotationBytes));
        if (author->cut) Report(record, "author " + LongerThan(MaxAuthorBytes));
        if (quotation->byte_without_fragment || author->byte_without_fragment) {
            Report(record, "byte " + HexByte(NoFragmentByte) + " has no fragment and is left out");
        }
        return true;
    }

    ShownTexts quotations_;
    ShownTexts authors_;
    DataSetReader& set_;
    std::ostream& out_;
    std::ostream& report_;
    bool clean_ = true;
};

}  // namespace

const char ListUsage[] = "DIR";

const char ListHelp[] =
    "  list DIR             writes every index record's quotation and author in\n"
    "                       the collection format; pack reads it back\n";

int RunList(const Arguments& arguments) {
    return RunOnDriveRoot(arguments, "list", [](FileServices& files, const std::string& drive) {
        return ListDataSet(files, drive, std::cout, std::cerr);
    });
}

int ListDataSet(FileServices& files, const std::string& drive, std::ostream& out,
                std::ostream& report) {
    DataSetReader set(files);
    set.Open();
    bool opened = true;
    for (DataFileRole file : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        if (set.IsOpen(file)) continue;
        report << SetFileRole(file) << " " << SetFileHostName(drive, file)
               << " cannot be opened: " << DescribeStatus(set.State(file).open) << '\n';
        opened = false;
    }
    if (!opened) return 1;
    Lister lister(set, out, report);
    return lister.List() ? 0 : 1;
}
