// vesk-data import: classic "%"-separated quotation files made into one
// collection text that vesk-data pack takes.
//
// ImportCommand takes FILE... ("-" is standard input, a folder the files
// under it: tools/import/import_sources.h) and the options --language LL,
// --encoding NAME and --verbose of its table, and imports to standard output
// with the report on standard error. Without --language, the language is the
// locale's (tools/import/import_language.h).
//
// ImportFiles reads each file a line at a time (tools/import/import_reader.h) and
// splits it into entries (tools/import/import_classic.h). An entry equal to one
// kept before, in any file, is left out as a duplicate of that one's
// FILE:LINE (tools/import/import_duplicates.h); a file that is not text is skipped.
// The entries kept go to `out` in the collection format
// (tools/collection/collection_text.h), in the order of the files and of the entries in
// each; `report` gets what tools/import/import_report.h describes.
//
// Returns 0 when every file was read, 1 when one could not be.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/command.h"
#include "tools/import/import_language.h"

// The command's row: "import [--language LL] [--encoding NAME] [--verbose]
// FILE...".
extern const Command ImportCommand;

struct ImportRequest {
    std::vector<std::string> files;
    ChosenLanguage language;
    std::string encoding;  // empty: by byte-order mark, or UTF-8 and Windows-1252 by line
    bool verbose = false;
};

// Fills `request` from import's command line, read by its option table; the
// reason it is bad usage, or empty.
std::string ImportRequestFrom(const CommandLine& line, ImportRequest& request);

// The same from import's arguments (after the command's name), read first.
std::string ParseImportArguments(const Arguments& arguments, ImportRequest& request);

int ImportFiles(const ImportRequest& request, std::ostream& out, std::ostream& report);
