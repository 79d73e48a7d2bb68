// The peak resident memory of one run of a command on a fresh terminal (see
// run_command.h), in KiB: the high-water mark of the program's own address
// space (VmHWM), read at the moment it exits.
//
// Not the rusage figure: that one also counts the spawning process's pages
// from before the exec, which for a program as small as /bin/true is most of
// the number. The run is traced, so it is never timed.
#pragma once

#include "bench/command.h"

long PeakResidentKib(const Command& command);
