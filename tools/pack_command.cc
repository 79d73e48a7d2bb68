#include "tools/pack_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "store/data_set_limits.h"
#include "tools/collection/line_reader.h"
#include "tools/collection/status_text.h"
#include "tools/command.h"
#include "tools/set/build_data_set.h"
#include "tools/set/interrupts.h"
#include "tools/set/write_data_set.h"

namespace {

// Reads the collection's files in turn and lays their entries out.
class Packer {
  public:
    Packer(bool fit, std::ostream& report) : fit_(fit), report_(report) {}

    void Read(const std::string& file) {
        const bool standard_input = file == "-";
        name_ = standard_input ? "(standard input)" : file;
        const int fd = standard_input ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            Unreadable(0, errno);
            return;
        }
        LineReader reader(fd);
        CollectionParser parser;
        std::string_view line;
        long more = 0;
        while (!stopped_ && reader.Next(line, more)) {
            if (parser.TakeLine(line, more)) Take(parser.Entry());
        }
        if (reader.Error() != 0) {
            Unreadable(parser.Lines() > 0 ? parser.Lines() + 1 : 0, reader.Error());
        } else if (!stopped_ && parser.End()) {
            Take(parser.Entry());
        }
        if (!standard_input) close(fd);
    }

    bool Stopped() const { return stopped_; }
    // True when nothing may be written.
    bool Failed() const { return refusals_ > 0 || unreadable_; }
    const DataSetBuilder& Builder() const { return builder_; }

    void ReportFailure() const {
        report_ << "nothing written:";
        if (refusals_ > 0) report_ << ' ' << Count(refusals_, "refusal", "refusals");
        if (refusals_ > 0 && unreadable_) report_ << ',';
        if (unreadable_) report_ << " a file cannot be read";
        report_ << '\n';
    }

    void ReportLeftOut() const {
        if (left_out_ == 0) return;
        report_ << left_out_from_ << ": left out " << Count(left_out_, "entry", "entries")
                << " from here on: " << left_out_why_ << '\n';
    }

  private:
    void Take(const CollectionEntry& entry) {
        ++entries_read_;
        if (left_out_ > 0) {
            ++left_out_;
            return;
        }
        if (!fit_ && entries_read_ == MaxIndexRecords + 1) {
            Refuse({entry.first_line, 0,
                    "entry " + std::to_string(entries_read_) + ": a set holds at most " +
                        std::to_string(MaxIndexRecords) +
                        " entries (--fit packs those that fit); the rest is not read"});
            stopped_ = true;
            return;
        }
        refused_.clear();
        warned_.clear();
        const EntryOutcome outcome = builder_.Add(entry, refused_, warned_);
        Print(refused_, warned_);
        if (outcome != EntryOutcome::NoRoom) return;
        const PackMessage& why = builder_.NoRoomReason();
        if (fit_) {
            left_out_ = 1;
            left_out_from_ = name_ + ':' + std::to_string(entry.first_line);
            left_out_why_ = why.text;
        } else {
            Refuse({why.line, 0,
                    why.text + " (--fit packs the entries before this one); the rest is not read"});
            stopped_ = true;
        }
    }

    void Put(const PackMessage& message, const char* kind) const {
        report_ << name_;
        if (message.line > 0) report_ << ':' << message.line;
        if (message.column > 0) report_ << ':' << message.column;
        report_ << ": " << kind << message.text << '\n';
    }

    // An entry's refusals and warnings, in the order of their places.
    void Print(const std::vector<PackMessage>& refused, const std::vector<PackMessage>& warned) {
        std::vector<std::pair<const PackMessage*, const char*>> messages;
        messages.reserve(refused.size() + warned.size());
        for (const PackMessage& message : refused) messages.emplace_back(&message, "");
        for (const PackMessage& message : warned) messages.emplace_back(&message, "warning: ");
        std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) {
            return a.first->line != b.first->line ? a.first->line < b.first->line
                                                  : a.first->column < b.first->column;
        });
        for (const auto& [message, kind] : messages) Put(*message, kind);
        refusals_ += static_cast<long>(refused.size());
    }

    void Refuse(const PackMessage& message) {
        Put(message, "");
        ++refusals_;
    }

    void Unreadable(int line, int error) {
        report_ << name_;
        if (line > 0) report_ << ':' << line;
        report_ << ": cannot be read: " << std::strerror(error) << '\n';
        unreadable_ = true;
    }

    bool fit_;
    std::ostream& report_;
    DataSetBuilder builder_;
    std::string name_;  // of the file being read
    std::vector<PackMessage> refused_, warned_;
    long entries_read_ = 0;
    long refusals_ = 0;
    bool unreadable_ = false;
    bool stopped_ = false;
    long left_out_ = 0;
    std::string left_out_from_;  // FILE:LINE of the first entry left out
    std::string left_out_why_;
};

}  // namespace

const char PackUsage[] = "[--fit] FILE... DIR";

const char PackHelp[] =
    "  pack FILE... DIR     writes the collection in the FILEs (\"-\" is standard\n"
    "                       input), in order, as one set under DIR (made when\n"
    "                       missing), replacing any old set whole; nothing is\n"
    "                       written when any entry is refused\n"
    "                       (FILE:LINE:COLUMN: reason)\n"
    "    --fit              packs the entries in order while they fit the set,\n"
    "                       and says how many it left out from where on\n";

int RunPack(const Arguments& arguments) {
    PackRequest request;
    bool options = true;
    for (const std::string& argument : arguments) {
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--fit") {
            request.fit = true;
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            return BadUsage("unknown option " + argument);
        } else {
            request.files.push_back(argument);
        }
    }
    if (request.files.size() < 2) return BadUsage("pack takes FILE... and DIR");
    request.drive = request.files.back();
    request.files.pop_back();
    // A new drive root is made when the set is written; its parent must be a
    // folder already.
    if (const std::string why = DriveRootTrouble(request.drive, true); !why.empty()) {
        return BadUsage(why);
    }
    const int status = PackCollection(request, std::cout, std::cerr);
    if (status == 0 && !std::cout.flush()) {
        std::cerr << "vesk-data: the set under " << request.drive
                  << " is replaced, but its summary cannot be written\n";
        return 0;
    }
    return OutputWritten(status);
}

int PackCollection(const PackRequest& request, std::ostream& out, std::ostream& report,
                   SetDisk& disk) {
    Packer packer(request.fit, report);
    for (const std::string& file : request.files) {
        packer.Read(file);
        if (packer.Stopped()) break;
    }
    if (packer.Failed()) {
        packer.ReportFailure();
        return 1;
    }
    const PackSummary& summary = packer.Builder().Summary();
    if (summary.entries == 0) {
        report << "nothing written: the collection holds no entries\n";
        return 1;
    }
    const DataSetFiles files = packer.Builder().Files();
    const WriteOutcome outcome = WriteDataSet(request.drive, files, disk);
    for (const std::string& error : outcome.errors) report << error << '\n';
    for (const std::string& warning : outcome.warnings) report << "warning: " << warning << '\n';
    if (outcome.interrupted != 0) {
        report << "interrupted by " << sigabbrev_np(outcome.interrupted)
               << ": nothing written; any old set is as it was\n";
        report.flush();
        RaiseAgain(outcome.interrupted);
    }
    if (!outcome.written) {
        report << "nothing written; any old set is as it was\n";
        return 1;
    }
    packer.ReportLeftOut();
    out << "packed " << Count(summary.entries, "entry", "entries") << " ("
        << Count(summary.quotations, "quotation", "quotations") << ", "
        << Count(summary.authors, "author", "authors") << ") into " << outcome.set_folder << ": "
        << files.index.size() + files.quotations.size() + files.authors.size()
        << " bytes; the coding stores " << summary.text_characters << " characters in "
        << summary.text_bytes << " bytes\n";
    return 0;
}
