/*
 * Lists the set under a drive root in the collection format through a DataSetReader. ListDataSet
 * opens the three files, reports those that fail and stops if one did; otherwise Lister reads the
 * index records in order. Entry turns a record into two printable texts: read the stored bytes,
 * expand them, then escape what cannot be shown. Unreadable records are skipped and altered ones
 * are still written, and both make the result 1.
 */
#include "tools/list_data_set.h"

#include <cstdio>
#include <ostream>
#include <vector>

#include "store/expand_text.h"
#include "tools/collection_text.h"
#include "tools/data_set_layout.h"
#include "tools/data_set_reader.h"
#include "tools/status_text.h"

namespace {

// The text as it can be shown, with \xNN for the bytes that cannot; false
// when any byte had to be written so.
bool Showable(std::string_view text, std::string& shown) {
    // The caller's string may hold an earlier text, so it is emptied before anything is appended.
    shown.clear();
    bool plain = true;
    for (char c : text) {
        // Printable ASCII, blank to tilde. Bytes from 0x80 up fail one of the two tests whether
        // char is signed, and they are negative, or unsigned.
        if (c >= ' ' && c <= '~') {
            shown += c;
            continue;
        }
        // Room for a backslash, an x, two digits and the closing zero.
        char escaped[5];
        // Without the cast a signed char such as 0x80 would widen to a negative int and print as
        // FFFFFF80, which does not fit.
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
        shown += escaped;
        plain = false;
    }
    return plain;
}

// True when no stored byte is 0xFF; the caller negates it. It looks at the bytes before expansion,
// since the byte leaves nothing behind in the expanded text. Positions run from 1 to Length()
// inclusive.
bool HoldsNoFragmentByte(const ShortText& stored) {
    for (int i = 1; i <= stored.Length(); ++i) {
        if (stored.At(i) == 0xFF) return false;
    }
    return true;
}

// Borrows the reader and both streams, and serves one listing.
class Lister {
  public:
    Lister(DataSetReader& set, std::ostream& out, std::ostream& report)
        : set_(set), out_(out), report_(report) {}

    bool List() {
        bool clean = true;
        bool first = true;
        const std::uint32_t records = set_.State(SetFile::Index).records;
        for (std::uint32_t record = 0; record < records; ++record) {
            std::string quotation, author;
            if (!Entry(record, quotation, author)) {
                clean = false;
                continue;
            }
            // Written ahead of each entry after the first one that is listed, so skipped records
            // leave no empty entry behind.
            if (!first) out_ << EntrySeparatorLine;
            first = false;
            out_ << FormatEntry(quotation, author);
        }
        return clean && clean_;
    }

  private:
    void Report(std::uint32_t record, const std::string& text) {
        report_ << "record " << record << ": " << text << '\n';
        clean_ = false;
    }

    // The record's two texts as they are to be written; false when the record
    // cannot be read.
    bool Entry(std::uint32_t record, std::string& quotation, std::string& author) {
        IndexRecord entry;
        if (const IoStatus status = set_.ReadIndex(record, entry); !status.Ok()) {
            Report(record, "cannot be read: " + DescribeStatus(status));
            return false;
        }
        ShortText stored_quotation, stored_author;
        bool quotation_cut = false, author_cut = false;
        // Both reads are made before either status is looked at, so that a record with two
        // unreadable texts is reported for each.
        const IoStatus quotation_status =
            set_.ReadQuotation(entry.quote_start, stored_quotation, quotation_cut);
        const IoStatus author_status =
            set_.ReadAuthor(entry.author_start, stored_author, author_cut);
        if (!quotation_status.Ok()) {
            Report(record, "quotation at record " + std::to_string(entry.quote_start) +
                               " cannot be read: " + DescribeStatus(quotation_status));
        }
        if (!author_status.Ok()) {
            Report(record, "author at record " + std::to_string(entry.author_start) +
                               " cannot be read: " + DescribeStatus(author_status));
        }
        if (!quotation_status.Ok() || !author_status.Ok()) return false;
        // A text that was cut is still listed with the bytes that were read.
        if (quotation_cut)
            Report(record, "quotation longer than 255 bytes; its first 255 are shown");
        if (author_cut) Report(record, "author longer than 39 bytes; its first 39 are shown");
        if (!HoldsNoFragmentByte(stored_quotation) || !HoldsNoFragmentByte(stored_author)) {
            Report(record, "byte 0xFF has no fragment and is left out");
        }
        // The expanded text is a temporary that lasts until the end of this condition. Showable
        // copies it into `quotation`, so nothing refers to it later.
        if (!Showable(ExpandText(stored_quotation).View(), quotation)) {
            Report(record, "quotation holds bytes that cannot be shown; written as \\xNN");
        }
        // Just the lone "%" needs this; a longer text that contains one, such as "50%", is no
        // separator line.
        if (quotation == "%") {
            quotation = "\\x25";
            Report(record, "quotation \"%\" would read as a separator; written as \\x25");
        }
        if (!Showable(ExpandText(stored_author).View(), author)) {
            Report(record, "author holds bytes that cannot be shown; written as \\xNN");
        }
        return true;
    }

    DataSetReader& set_;
    std::ostream& out_;
    std::ostream& report_;
    bool clean_ = true;
};

}  // namespace

int ListDataSet(const std::string& drive, std::ostream& out, std::ostream& report) {
    DataSetReader set(drive);
    set.Open();
    bool opened = true;
    // All three files are tried, so a set with two missing files gives two lines. Nothing is
    // written to `out` in that case.
    for (SetFile file : {SetFile::Index, SetFile::Quotation, SetFile::Author}) {
        if (set.IsOpen(file)) continue;
        report << SetFileRole(file) << " " << std::string(SetFileDosName(file).View())
               << " cannot be opened: " << DescribeStatus(set.State(file).open) << '\n';
        opened = false;
    }
    if (!opened) return 1;
    Lister lister(set, out, report);
    return lister.List() ? 0 : 1;
}
