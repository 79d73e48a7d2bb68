// PackCollection: vesk-data pack, a collection text file into a set of data
// files under a drive root.
//
// Reads the whole file, builds the set (tools/build_data_set.h) and, unless
// anything is refused, writes it (tools/write_data_set.h). Refusals and
// warnings go to `report` as FILE:LINE: text (FILE: text for the file as a
// whole); a short summary of what was written goes to `out`.
//
// Returns 0 when the set was written, 1 when nothing was (refusals, a file
// that cannot be read, a failed write). A pack stopped by SIGINT, SIGTERM or
// SIGHUP before the set was replaced says so and ends by that signal.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/set_disk.h"

int PackCollection(const std::string& quotes_file, const std::string& drive, std::ostream& out,
                   std::ostream& report, SetDisk& disk = HostDisk());
