// WriteDataSet: puts a new set of data files in place of the old one, whole or
// not at all, in a drive root that other users may share.
//
// The drive root is opened once; every later step works through that handle
// and the handles of the folders the write opens or makes (tools/set_disk.h),
// never through a path, and never follows, writes through, removes or
// renames a link it did not make. It is made when it does not exist (its
// parent must), and removed again when nothing was written.
//
// A drive root that other users may change under the write is refused,
// naming it: one that belongs to another user than this one or root (its
// owner may rename anything in it), and one that its group or everyone may
// write without the sticky bit. In a sticky folder such as /tmp others may
// add names but not move this user's, and every rule below holds against
// whatever they add.
//
// The set lives in the folder "vesk" under the drive root, found as vesk300
// finds it (the exact name first, else the one entry that matches it in any
// case; where none does, a new "vesk"). It must be a plain folder (not a
// link) holding nothing but the three data files (regular files, names
// matched in any case); anything else is refused, naming the entry, so that
// nothing else is ever removed.
//
// Writers of one drive root take turns: each holds a lock (flock) on the
// drive root's handle from before it looks at the set to its end; any user
// who may read the drive root can take it. One that waits for it says so on
// `notices`, at once. Then it clears away what interrupted writers left
// (".vesk-new-PID" and ".vesk-old-PID", maybe with "-N"), first putting back
// an old set that such a writer had moved aside where there is no set
// folder; but only a plain folder of this user's, whose process is gone,
// holding nothing but data files. Anything else of such a name is left alone
// with one warning, and never becomes the set.
//
// The new files are written into a folder the write has just made (never a
// name that stood already, whatever its name), only the owner's until the
// files are whole and synced, then given their modes: those of the files
// and the folder they replace where this user and group own those (the
// umask's for a first set), always with the owner's write bit, and never a
// setuid, setgid or sticky bit; for an old set of another owner or group, of
// the group's and others' bits only those that everyone had on the old one,
// so that no one may write the new set who could not write the old.
//
// One exchange then swaps the new folder with the set folder (a plain rename
// where there is none yet); the write checks that the set's name now holds
// the folder it made, and the old set's place the folder it listed (by device
// and inode), before it removes the old set's files and folder. Where the
// file system cannot exchange, the old folder is renamed aside, the new one
// renamed in, and the old one put back if that fails: a reader may briefly
// find no set, never a mixed one, and a writer killed in between leaves the
// old set aside for the next writer to put back. Until the swap nothing of
// the old set changes, so any failure before it leaves the old set as it was,
// and the fresh folder is removed.
//
// SIGINT, SIGTERM and SIGHUP that come before the swap (while waiting for
// the lock as well) stop the write at the next step: the fresh folder is
// removed, the old set stays, and the outcome names the signal. From the swap
// on the write runs to its end, and those signals stay without effect until
// the process ends: a process that replaced the set is never ended by them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tools/set/data_set_files.h"
#include "tools/set/set_disk.h"

struct WriteOutcome {
    // The set's name holds the new set whole, in a plain folder of this
    // user's, as the write's last look found it.
    bool written = false;
    // The set was swapped, whatever the last look found.
    bool swapped = false;
    int interrupted = 0;                // the signal that stopped the write, or 0
    std::string old_set_left;           // where an old set moved aside had to stay
    std::string set_folder;             // the path of the set folder
    std::vector<std::string> errors;    // why nothing was replaced
    std::vector<std::string> warnings;  // trouble that did not stop the write
};

WriteOutcome WriteDataSet(const std::string& drive, const DataSetFiles& files, SetDisk& disk,
                          std::ostream* notices = nullptr);
