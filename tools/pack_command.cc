#include "tools/pack_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "tools/build_data_set.h"
#include "tools/interrupts.h"
#include "tools/write_data_set.h"

namespace {

// The whole file, or false with errno.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            close(fd);
            errno = error;
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

std::string Count(long n, const char* one, const char* more) {
    return std::to_string(n) + ' ' + (n == 1 ? one : more);
}

void Print(std::ostream& report, const std::string& file, const PackMessage& message,
           const char* kind) {
    report << file;
    if (message.line > 0) report << ':' << message.line;
    report << ": " << kind << message.text << '\n';
}

}  // namespace

int PackCollection(const std::string& quotes_file, const std::string& drive, std::ostream& out,
                   std::ostream& report, SetDisk& disk) {
    std::string text;
    if (!ReadWholeFile(quotes_file, text)) {
        report << quotes_file << ": cannot be read: " << std::strerror(errno) << '\n';
        return 1;
    }
    const BuiltDataSet built = BuildDataSet(ParseCollection(text));
    for (const PackMessage& warning : built.warnings)
        Print(report, quotes_file, warning, "warning: ");
    for (const PackMessage& refusal : built.refusals) Print(report, quotes_file, refusal, "");
    if (built.Refused()) {
        report << quotes_file << ": nothing written: " << built.refusals.size()
               << (built.refusals.size() == 1 ? " entry refused\n" : " refusals\n");
        return 1;
    }
    const WriteOutcome outcome = WriteDataSet(drive, built.files, disk);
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
    const PackSummary& summary = built.summary;
    const long characters = summary.text_characters;
    out << "packed " << Count(summary.entries, "entry", "entries") << " ("
        << Count(summary.quotations, "quotation", "quotations") << ", "
        << Count(summary.authors, "author", "authors") << ") into " << outcome.set_folder << ": "
        << built.files.index.size() + built.files.quotations.size() + built.files.authors.size()
        << " bytes; the coding stores " << characters << " characters in " << summary.text_bytes
        << " bytes\n";
    return 0;
}
