// Whether this test program runs under qemu-user (a cross build's tests do):
// there a program cannot trace another (no ptrace), install a seccomp filter
// (qemu refuses one: it would filter qemu's own calls), or be held to a
// small address space (qemu reserves the guest's whole one at start), and
// qemu writes a line of its own where a signal that dumps core ends a
// program. A test that needs one of these starts with
// SKIP_UNDER_EMULATOR("why").
#pragma once

#include <gtest/gtest.h>

// True under qemu-user: it answers for /proc/self/exe with the emulated
// program, but not for the same link reached through the thread's folder.
bool UnderEmulator();

#define SKIP_UNDER_EMULATOR(why) \
    if (UnderEmulator()) GTEST_SKIP() << "under qemu-user, " << why
