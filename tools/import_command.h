// vesk-data import: classic "%"-separated quotation files made into one
// collection text that vesk-data pack takes.
//
// RunImport takes FILE... and no option, and imports them to standard output
// with the report on standard error. ImportFiles does the work:
//
// Each file is read whole ("-" is standard input), as UTF-8 or Latin-1
// (tools/import/import_charset.h), and split into entries (tools/import/import_classic.h).
// The entries kept go to `out` in the collection format
// (tools/collection/collection_text.h), in the order of the files and of the entries in
// each. To `report` go, in the same order, FILE:LINE: changed: ... and
// FILE:LINE: left out: ... for each entry changed or left out (LINE is the
// entry's first line), FILE: cannot be read: ... for a file that cannot be
// read (the others are imported all the same), then a summary: the files,
// the entries read, kept, changed and left out, and the count of each reason.
//
// Returns 0 when every file was read, 1 when one could not be.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/command.h"

// The command's row: "import FILE...".
extern const char ImportUsage[];
extern const char ImportHelp[];
int RunImport(const Arguments& arguments);

int ImportFiles(const std::vector<std::string>& files, std::ostream& out, std::ostream& report);
