// vesk-data check: every way a set of data files breaks the rules vesk300
// relies on, record by record.
//
// CheckCommand takes DIR, a drive root that exists and no set folder
// (tools/drive_root.h), and checks its set, writing the findings to standard
// output. CheckDataSet does the work.
//
// The rules, as the findings number them:
//   1  the three files exist and open as vesk300 opens them;
//   2  the index holds 1 to 65,535 whole records;
//   3  every QuoteStart and AuthorStart lies from 0 to 32,767 and below the
//      number of whole records of its file;
//   4  the text there has at most 255 bytes (quotation) or 39 (author) before
//      its zero, and the zero lies inside a whole record of the file;
//   5  its bytes follow the coding: 0xFF has no fragment;
//   6  the expanded quotation can be cut into window lines (every piece of 39
//      characters or more has a blank among its first 38).
// And three that vesk300 survives but a reader would not want:
//   cut    a quotation with codes whose expansion exceeds 254 characters, of
//          which the window shows the first 254;
//   width  an author wider than the window's 40-column author field;
//   print  a character that is not printable (below blank, or DEL).
// Each finding names the index record (counted from 0, as list counts them,
// with the first words of its quotation) or the file, and the rule; an author
// is named by its text. Records from 65,535 on, which are never drawn, are not
// checked (rule 2 says so once). A summary follows: records, distinct texts,
// bytes, the share the coding saves, and the findings.
//
// The files are opened through `files`; `drive` is the drive root the
// messages name them under. Returns 1 when a rule is broken, else 0 (lesser
// troubles are reported all the same), so that every set pack writes passes.
#pragma once

#include <iosfwd>
#include <string>

#include "store/file_services.h"
#include "tools/command.h"

// The command's row: "check DIR".
// The command's row: "check DIR".
extern const Command CheckCommand;

int CheckDataSet(FileServices& files, const std::string& drive, std::ostream& out);
