// A file system that cannot swap two entries in one step, as some network
// and older file systems are: installed in a child before it executes the
// program under test, a seccomp filter makes renameat2 with RENAME_EXCHANGE
// fail with EINVAL, and lets every other call through. The filter stays with
// the process and its children across exec.
#pragma once

// False where the filter cannot be installed (another architecture, no
// seccomp); the process is then unchanged.
bool RefuseRenameExchange();
