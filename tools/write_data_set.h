// WriteDataSet: puts a new set of data files in place of the old one, whole or
// not at all.
//
// The set lives in the folder "vesk" under the drive root, found as vesk300
// finds it (the exact name first, else the one entry that matches it in any
// case; where none does, a new "vesk"). The new files are written into a fresh sibling folder and
// synced; then one exchange swaps that folder with the set folder (a plain rename when there is
// none yet), and the old set is removed. Where the file system cannot exchange, the old folder is
// renamed aside, the new one renamed in, and the old one put back if that fails: a reader may
// briefly find no set, never a mixed one. Until the swap nothing of the old set changes, so any
// failure before it leaves the old set as it was, and the fresh folder is removed.
//
// A set folder that holds anything but the three data files (regular files,
// names matched in any case) is refused, naming the entry, so that nothing
// else is ever removed.
#pragma once

#include <string>
#include <vector>

#include "tools/set_disk.h"

// The three files' contents.
struct DataSetFiles {
    std::string index;
    std::string quotations;
    std::string authors;
};

struct WriteOutcome {
    bool written = false;
    std::string set_folder;             // the path of the set folder
    std::vector<std::string> errors;    // why nothing was replaced
    std::vector<std::string> warnings;  // trouble after the swap (an old set left behind)
};

WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk);
