// vesk-data list: every index record of a set, its quotation and author
// expanded, in the collection text format (tools/collection/collection_text.h).
//
// ListCommand takes DIR, a drive root that exists and no set folder
// (tools/drive_root.h), and lists its set on standard output. ListDataSet does the work:
//
// Each record gives its quotation line and its author line ("-- " alone for
// an empty author), and records are set apart by "%" lines, so that packing
// the output rebuilds a set with the same texts for every record: the texts
// are written with the format's escapes (FormatEntry), which pack decodes. A
// record that cannot be read (a start out of
// range, a text without its zero in a whole record) is reported and left out;
// the listing goes on. Records from 65,535 on, which are never drawn, are
// not listed, and that is reported once. Reports go to `report`, one line
// each.
//
// The files are opened through `files`; `drive` is the drive root the
// reports name them under. Returns 0 when everything was listed as stored, 1
// when anything was reported (a file that cannot be opened included).
#pragma once

#include <iosfwd>
#include <string>

#include "store/file_services.h"
#include "tools/command.h"

// The command's row: "list DIR".
// The command's row: "list DIR".
extern const Command ListCommand;

int ListDataSet(FileServices& files, const std::string& drive, std::ostream& out,
                std::ostream& report);
