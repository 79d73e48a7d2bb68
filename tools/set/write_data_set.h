// WriteDataSet: puts a new set of data files in place of the old one, whole or
// not at all.
//
// The set lives in the folder "vesk" under the drive root, found as vesk300
// finds it (the exact name first, else the one entry that matches it in any
// case; where none does, a new "vesk"). The drive root is made when it does
// not exist (its parent must), and removed again when nothing was written.
//
// Writers of one drive root take turns: each holds a lock on the drive root
// from before it looks at the set to its end. Then it clears away what
// interrupted writers left (folders of its own naming, ".vesk-new-PID" and
// ".vesk-old-PID", whose process is gone), first putting back an old set that
// such a writer had moved aside where there is no set folder. The new files
// are written into a fresh sibling folder, with the modes of the files and
// the folder they replace (the umask's for a first set, always with the
// owner's write bit), and synced; then one exchange swaps that folder with the
// set folder (a plain rename when there is none yet), and the old set is
// removed at once. Where the file system cannot exchange, the old folder is
// renamed aside, the new one renamed in, and the old one put back if that
// fails: a reader may briefly find no set, never a mixed one, and a writer
// killed in between leaves the old set aside for the next writer to put
// back. Until the swap nothing of the old set changes, so any failure before
// it leaves the old set as it was, and the fresh folder is removed.
//
// SIGINT, SIGTERM and SIGHUP that come before the swap stop the write at the
// next step: the fresh folder is removed, the old set stays, and the outcome
// names the signal. From the swap on the write is done and runs to its end,
// and those signals stay without effect until the process ends: a process
// that replaced the set is never ended by them.
//
// A set folder that holds anything but the three data files (regular files,
// names matched in any case) is refused, naming the entry, so that nothing
// else is ever removed.
#pragma once

#include <string>
#include <vector>

#include "tools/set/data_set_files.h"
#include "tools/set/set_disk.h"

struct WriteOutcome {
    bool written = false;
    int interrupted = 0;                // the signal that stopped the write, or 0
    std::string set_folder;             // the path of the set folder
    std::vector<std::string> errors;    // why nothing was replaced
    std::vector<std::string> warnings;  // trouble after the swap (an old set left behind)
};

WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk);
