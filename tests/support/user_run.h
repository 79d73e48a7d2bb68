// What an end-to-end run needs to look like a user's: a program run by an
// ordinary user, never by root. A test run by an ordinary user runs it as
// that user; a test run by root runs it as user and group 65534 (nobody),
// from a world-readable copy.
#pragma once

#include <string>
#include <vector>

// The file at `path` (a built program or library) where the user of AsUser
// can run it: as root, a copy in a world-readable folder, made once per test
// process and path and removed at the process's exit; otherwise `path`.
const std::string& ForUser(const std::string& path);

// ForUser of the built vesk300.
const std::string& Vesk300ForUser();

// The command line that runs `program` as the user, with exactly the
// environment `environment` (NAME=VALUE settings). As root the user is
// nobody, without supplementary groups; the settings reach only the
// program, so a preloaded library never runs as root on its way to it.
std::vector<std::string> AsUser(const std::string& program,
                                const std::vector<std::string>& environment);
