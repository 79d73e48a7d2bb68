// vesk-data pack: collection text files into one set of data files under a
// drive root.
//
// PackCommand takes [--fit] [--sample [--seed N]] FILE... DIR; DIR must be a
// folder, or missing in a folder that exists, and neither a set folder nor in
// one that holds a set (tools/drive_root.h). PackCollection does the work:
//
// Reads the files in order ("-" is standard input, named "(standard input)")
// through the pack loop (tools/set/pack_loop.h), which reports each refusal
// and warning to `report` as FILE:LINE:COLUMN: text. Unless anything is
// refused or a file cannot be read, the set is written
// (tools/set/write_data_set.h) and a short summary goes to `out`.
//
// A set has room for only so much. Without `fit`, the first entry that finds
// no room, or the 65,536th, is refused and ends the reading: nothing is
// written. With `fit`, the entries are packed in order while they fit; the
// rest are read only to be counted, and `report` says how many were left out
// from which FILE:LINE on. With `sample`, the entries that fill the set are
// chosen at random from all those read (tools/set/pack_sample.h), with the
// seed given or a random one, and `report` says the seed and how many of
// each file's entries were chosen.
//
// Returns 0 when the set was written, 1 when nothing was (refusals, a file
// that cannot be read, a failed write). A pack stopped by SIGINT, SIGTERM or
// SIGHUP before the set was replaced says so and ends by that signal.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/command.h"
#include "tools/set/set_disk.h"

// The command's row: "pack [--fit] [--sample [--seed N]] FILE... DIR".
extern const Command PackCommand;

struct PackRequest {
    std::vector<std::string> files;  // "-" for standard input
    std::string drive;
    bool fit = false;
    bool sample = false;                // implies fit
    std::optional<std::uint64_t> seed;  // of the sample; by default a random one
};

int PackCollection(const PackRequest& request, std::ostream& out, std::ostream& report,
                   SetDisk& disk = HostDisk());
