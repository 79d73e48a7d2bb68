#include "tools/import_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "tools/collection/collection_text.h"
#include "tools/import/import_charset.h"
#include "tools/import/import_classic.h"

namespace {

// What the summary says of each reason, in the order of ImportFate.
constexpr std::array<const char*, ImportFateCount> FateLabels = {
    "",
    "control character",
    "character with no ASCII form",
    "no quotation",
    "quotation over 255 characters",
    "run of non-blanks the window cannot cut",
    "author over 39 bytes coded",
};

struct Tally {
    long files = 0;
    long unread = 0;
    long entries = 0;
    long changed = 0;
    std::array<long, ImportFateCount> by_fate{};
};

// The whole of `path` ("-": standard input), or false with errno.
bool ReadWhole(const std::string& path, std::string& bytes) {
    const bool standard_input = path == "-";
    const int fd = standard_input ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) != 0) {
        if (got > 0) {
            bytes.append(buffer, static_cast<std::size_t>(got));
        } else if (errno != EINTR) {
            break;
        }
    }
    const int error = errno;
    if (!standard_input) close(fd);
    errno = error;
    return got == 0;
}

long& Kept(Tally& tally) { return tally.by_fate[static_cast<std::size_t>(ImportFate::Kept)]; }

// Writes the entries of one file that are kept to `out`.
void ImportFile(const std::string& file, std::string bytes, std::ostream& out, std::ostream& report,
                Tally& tally) {
    const std::string text = AsUtf8(std::move(bytes));
    ImportClassic(text, [&](const ImportedEntry& entry) {
        ++tally.entries;
        const std::string place = file + ':' + std::to_string(entry.first_line) + ": ";
        if (entry.fate != ImportFate::Kept) {
            ++tally.by_fate[static_cast<std::size_t>(entry.fate)];
            report << place << "left out: " << entry.reason << '\n';
            return;
        }
        for (const std::string& change : entry.changes) {
            report << place << "changed: " << change << '\n';
        }
        if (!entry.changes.empty()) ++tally.changed;
        if (Kept(tally)++ > 0) out << EntrySeparatorLine;
        out << FormatEntry(entry.quotation, entry.author);
    });
}

}  // namespace

const char ImportUsage[] = "FILE...";

const char ImportHelp[] =
    "  import FILE...       writes the classic \"%\"-separated quotation files\n"
    "                       (- for standard input) as one collection on standard\n"
    "                       output, made ASCII; reports each entry it changes\n"
    "                       or leaves out (FILE:LINE: reason), then sums it up\n";

int RunImport(const Arguments& arguments) {
    if (arguments.empty()) return BadUsage("import takes one FILE or more");
    for (const std::string& file : arguments) {
        if (file.size() > 1 && file.front() == '-') {
            return BadUsage("import takes no option: " + file);
        }
    }
    return OutputWritten(ImportFiles(arguments, std::cout, std::cerr));
}

int ImportFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& report) {
    Tally tally;
    for (const std::string& file : files) {
        std::string bytes;
        ++tally.files;
        if (!ReadWhole(file, bytes)) {
            ++tally.unread;
            report << file << ": cannot be read: " << std::strerror(errno) << '\n';
            continue;
        }
        ImportFile(file, std::move(bytes), out, report, tally);
    }
    const long kept = Kept(tally);
    report << (tally.unread > 0 ? std::to_string(tally.files - tally.unread) + " of " : "")
           << Count(tally.files, "file", "files") << (tally.unread > 0 ? " read, " : ", ")
           << Count(tally.entries, "entry", "entries") << " read: " << kept << " kept ("
           << tally.changed << " changed), " << tally.entries - kept << " left out\n";
    for (std::size_t fate = 1; fate < FateLabels.size(); ++fate) {
        if (tally.by_fate[fate] == 0) continue;
        report << "  " << tally.by_fate[fate] << " left out: " << FateLabels[fate] << '\n';
    }
    return tally.unread > 0 ? 1 : 0;
}
