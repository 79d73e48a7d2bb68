// vesk-data pack: collection text files into one set of data files under a
// drive root.
//
// RunPack takes [--fit] FILE... DIR ("--" ends the options); DIR must be a
// folder, or missing in a folder that exists. PackCollection does the work:
//
// Reads the files in order, a line at a time ("-" is standard input), and
// lays their entries out in that order as one set (tools/set/build_data_set.h),
// holding no more than the set being built and the entry being read, so that
// its memory is bounded whatever the input. Refusals and warnings go to
// `report` as FILE:LINE:COLUMN: text (FILE:LINE: for a line as a whole),
// each as soon as its entry is read; unless anything is refused, the set is
// written (tools/set/write_data_set.h) and a short summary goes to `out`.
//
// A set has room for only so much. Without `fit`, the first entry that finds
// no room is refused and ends the reading: nothing is written. With `fit`,
// the entries are packed in order while they fit; the rest are read only to
// be counted, and `report` says how many were left out from which FILE:LINE
// on. Either way the 65,536th entry ends what can be packed.
//
// Returns 0 when the set was written, 1 when nothing was (refusals, a file
// that cannot be read, a failed write). A pack stopped by SIGINT, SIGTERM or
// SIGHUP before the set was replaced says so and ends by that signal.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/command.h"
#include "tools/set/set_disk.h"

// The command's row: "pack [--fit] FILE... DIR".
extern const char PackUsage[];
extern const char PackHelp[];
int RunPack(const Arguments& arguments);

struct PackRequest {
    std::vector<std::string> files;  // "-" for standard input
    std::string drive;
    bool fit = false;
};

int PackCollection(const PackRequest& request, std::ostream& out, std::ostream& report,
                   SetDisk& disk = HostDisk());
