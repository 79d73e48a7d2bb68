// A drive root as a command line names one: whether it can serve, and
// whether it is a set folder given in its place.
//
// A set folder is a drive root's folder "vesk", the one that holds the three
// data files. Given where a drive root is wanted, pack would write a set
// inside it, and readers would look for vesk/vesk/ below it. A folder is
// taken for a set folder when its own name (symlinks followed) is "vesk" in
// any case and it holds one of the data files, or holds no "vesk" folder of
// its own (so that it is no drive root). Names are matched as the readers
// match them, ignoring the case of ASCII letters. Nothing here writes, and
// only a folder named "vesk" is listed.
#pragma once

#include <string>

// Why `drive` cannot serve as a drive root, or "" when it can: it must be a
// folder, or, where `made_when_missing`, missing below a folder (pack makes
// it).
std::string DriveRootTrouble(const std::string& drive, bool made_when_missing);

// When `drive` is a set folder, what says so and names the drive root meant
// (the folder above it, or above the set folders it lies in); "" otherwise.
// For a writer (`writing`), also when `drive` lies in a set folder that holds
// a data file, or would be made in one, since the set written there would
// be a set inside a set.
std::string SetFolderTrouble(const std::string& drive, bool writing);
