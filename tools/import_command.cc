/*
 * Turns the command line into a request, then takes each source from its descriptor to entries in
 * one collection. ForEachSource hands open files to Importer::File, which feeds their lines to
 * ClassicEntries; the entries come back through Take, which writes them to the output or only
 * reports them. One Importer serves the whole run, so duplicates are found across files and
 * separators fall between entries of different files too. The totals come last, and the status
 * depends on whether a source could not be read.
 */
#include "tools/import_command.h"

#include <iostream>

#include "tools/collection/collection_text.h"
#include "tools/import/import_classic.h"
#include "tools/import/import_duplicates.h"
#include "tools/import/import_encoding.h"
#include "tools/import/import_reader.h"
#include "tools/import/import_report.h"
#include "tools/import/import_shown.h"
#include "tools/import/import_sources.h"

namespace {

// What the totals say of the language: empty unless it has rules of its own
// or was asked for.
std::string LanguageText(const ChosenLanguage& language) {
    if (language.code.empty()) return {};
    const char* name = ConventionName(language.code);
    if (name == nullptr) {
        // Compared with the text that ImportRequestFrom sets as the source, so the two have to
        // stay alike.
        if (language.source != "--language") return {};
        return "language " + language.code +
               " has no spelling rules of its own: letters take the C library's ASCII forms";
    }
    return "spelling: " + std::string(name) + " (" + language.code + ", from " + language.source +
           ")";
}

// Holds the request and both streams by reference, so they have to outlive it.
class Importer {
  public:
    Importer(const ImportRequest& request, std::ostream& out, std::ostream& report)
        : request_(request), out_(out), report_(report, request.verbose) {}

    // A file that cannot be started or is not text returns early: it gets no number and no summary
    // line, and counts only as unreadable or skipped.
    void File(const std::string& name, int fd) {
        ImportReader reader(fd, request_.encoding);
        if (!reader.Start()) {
            report_.Unreadable(name, 0, reader.Error());
            return;
        }
        if (!reader.Text()) {
            report_.Skipped(name, "not text (a NUL among its first " +
                                      std::to_string(TextSniffBytes) + " bytes)");
            return;
        }
        // The index the name is about to get. Take and the places in kept_ refer to files by it,
        // so names_ may only grow and keep its order.
        const auto file = static_cast<std::uint32_t>(names_.size());
        names_.push_back(name);
        ClassicEntries entries(request_.language.code,
                               [&](const ImportedEntry& entry) { Take(file, entry); });
        ImportLine line;
        long lines = 0;
        while (reader.Next(line)) {
            entries.TakeLine(line);
            lines = line.number;
        }
        // Next returns false at the end and on an error alike; Error tells which. End is called
        // only when the file's end was reached, but the summary follows in both cases, for the
        // entries already taken.
        if (reader.Error() != 0) {
            report_.Unreadable(name, lines + 1, reader.Error());
        } else {
            entries.End();
        }
        report_.FileRead(name, reader.Reading());
    }

    ImportReport& Report() { return report_; }

  private:
    void Take(std::uint32_t file, const ImportedEntry& read) {
        // Comes before the search for duplicates, so that an entry left out is never the one a
        // later entry is said to repeat.
        if (read.fate != ImportFate::Kept) {
            report_.Entry(names_[file], read);
            return;
        }
        // Asked before and after FindOrKeep, so that the note comes with the entry that fills the
        // check and not with each one after it.
        const bool full = kept_.Full();
        const std::optional<KeptPlace> earlier =
            kept_.FindOrKeep(read.quotation, read.author, {file, read.first_line});
        if (!full && kept_.Full()) {
            report_.Note(names_[file], read.first_line,
                         "from here on, duplicates of the entries kept are not looked for: the "
                         "check holds " +
                             std::to_string(kept_.Capacity()) + " entries");
        }
        if (earlier) {
            // `read` is const, so the duplicate is reported through an entry of its own, with the
            // three fields that ImportReport::Entry uses for one left out.
            ImportedEntry duplicate;
            duplicate.first_line = read.first_line;
            duplicate.fate = ImportFate::Duplicate;
            duplicate.reason = "a duplicate of " + ShownName(names_[earlier->file]) + ':' +
                               std::to_string(earlier->line);
            report_.Entry(names_[file], duplicate);
            return;
        }
        report_.Entry(names_[file], read);
        // The separator goes before each entry but the first: three entries have two, and none
        // ends the output.
        if (written_++ > 0) out_ << EntrySeparatorLine;
        out_ << FormatEntry(read.quotation, read.author);
    }

    const ImportRequest& request_;
    std::ostream& out_;
    ImportReport report_;
    KeptEntries kept_;
    std::vector<std::string> names_;  // of the files read, by number
    long written_ = 0;
};

// ImportRequestFrom matches these names by their text and passes over one it does not know, so an
// option added here needs a branch there.
constexpr Option ImportOptions[] = {
    {"--language", "LL",
     "spells letters as language LL does (de: Koenig);\n"
     "by default the locale's language"},
    {"--encoding", "NAME",
     "reads the FILEs in encoding NAME (iconv's names);\n"
     "by default UTF-8, else Windows-1252, line by line"},
    {"--verbose", nullptr, "reports each change as well (FILE:LINE: change)"},
};

int RunImport(const CommandLine& line) {
    ImportRequest request;
    if (const std::string why = ImportRequestFrom(line, request); !why.empty()) {
        return BadUsage(ImportCommand.name, why);
    }
    // The report may run to a line for each entry: written in blocks.
    std::cerr.unsetf(std::ios::unitbuf);
    const int status = ImportFiles(request, std::cout, std::cerr);
    std::cerr.flush();
    // Set again so that later messages appear at once, after the flush has sent what was still
    // held back.
    std::cerr.setf(std::ios::unitbuf);
    return OutputWritten(status);
}

}  // namespace

const Command ImportCommand = {
    "import",
    "FILE...",
    ImportOptions,
    "  import FILE...       writes the classic \"%\"-separated quotation files\n"
    "                       (- for standard input, a folder for the files under\n"
    "                       it) as one collection on standard output, made\n"
    "                       ASCII; reports each entry it leaves out (FILE:LINE:\n"
    "                       reason), sums up each file, then all of them\n",
    RunImport,
};

// Options are taken in their order on the line, so of two --language or --encoding the last one
// counts. When a reason is returned, `request` may be filled in part.
std::string ImportRequestFrom(const CommandLine& line, ImportRequest& request) {
    bool language_given = false;
    for (const CommandLine::Given& given : line.options) {
        if (given.name == "--verbose") {
            request.verbose = true;
        } else if (given.name == "--language") {
            request.language = {LanguageCode(given.value), "--language"};
            // An empty code says that the value was not understood. It has to stop here, since
            // LanguageText would pass over it without a word.
            if (request.language.code.empty()) {
                return "--language takes a language's two-letter code (ISO 639-1), such as de";
            }
            language_given = true;
        } else if (given.name == "--encoding") {
            if (!EncodingKnown(given.value)) {
                return "unknown encoding " + ShownName(given.value) +
                       " (iconv --list names those the C library knows)";
            }
            request.encoding = given.value;
        }
    }
    request.files = line.operands;
    if (request.files.empty()) return "no FILE given";
    // The locale is asked only when no --language was given, so it can never replace the user's
    // choice.
    if (!language_given) request.language = LanguageOfLocale();
    return {};
}

std::string ParseImportArguments(const Arguments& arguments, ImportRequest& request) {
    CommandLine line;
    bool help = false;
    if (std::string why = ReadCommandLine(ImportCommand, arguments, line, help); !why.empty()) {
        return why;
    }
    return ImportRequestFrom(line, request);
}

int ImportFiles(const ImportRequest& request, std::ostream& out, std::ostream& report) {
    Importer importer(request, out, report);
    // The callbacks refer to `importer`, which lives until the walk and the totals are done.
    ForEachSource(request.files,
                  {.read = [&](const std::string& name, int fd) { importer.File(name, fd); },
                   .skipped = [&](const std::string& name,
                                  const std::string& why) { importer.Report().Skipped(name, why); },
                   .unreadable = [&](const std::string& name,
                                     int error) { importer.Report().Unreadable(name, 0, error); }});
    importer.Report().Totals(LanguageText(request.language));
    // A file skipped leaves the status at 0; one that could not be opened, listed or read to its
    // end makes it 1.
    return importer.Report().AnyUnreadable() ? 1 : 0;
}
