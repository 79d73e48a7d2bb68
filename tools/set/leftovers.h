// The folders that writers of sets make under a drive root carry names of
// their own: ".vesk-new-PID" (the new set being written) and ".vesk-old-PID"
// (an old set moved aside), with "-N" where that name stood already, so that
// the next writer can tell what an interrupted one left.
//
// ClearLeftovers clears those of writers that are gone, putting back first
// an old set that one of them had moved aside where there is no set folder.
// It takes for a leftover only a plain folder (never a link) of this
// process's user, holding nothing but data files (regular files); anything
// else of such a name is left alone with one warning, and never becomes the
// set. Every step goes through the drive root's handle and the handle of the
// leftover, and checks that the name still holds that folder before it
// removes anything in it. Trouble here never stops a write: it is told in
// `warnings`.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/set/set_disk.h"

inline constexpr std::string_view NewStem = ".vesk-new-";
inline constexpr std::string_view OldStem = ".vesk-old-";

// `stem`, this process's id, and "-n" from n = 1 on.
std::string OwnName(std::string_view stem, int n);

// The names in the drive root `drive` (at `drive_path`), sorted; a failure
// to list it is a warning.
std::vector<std::string> DriveNames(SetDisk& disk, int drive, const std::string& drive_path,
                                    std::vector<std::string>& warnings);

void ClearLeftovers(SetDisk& disk, int drive, const std::string& drive_path,
                    std::vector<std::string>& warnings);
