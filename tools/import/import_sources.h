// The files vesk-data import reads, from its FILE arguments.
//
// "-" is standard input. A folder stands for the files under it, in the
// order of their names (bytes compared, folders entered where their names
// fall), leaving out names that start with "." as a shell's "*" does; links
// are followed, and what is neither a file nor a folder (a FIFO, a socket,
// a device) is skipped without being opened. A file or folder met again,
// under its own name or another (a link, a file given twice), is skipped:
// each is read once, under the name it was met by first.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct SourceEvents {
    // A file to read, open on `fd` (closed once this returns).
    std::function<void(const std::string& name, int fd)> read;
    // A name left alone, and why ("the same file as NAME, read already").
    std::function<void(const std::string& name, const std::string& why)> skipped;
    // A name that cannot be opened or listed, with the errno.
    std::function<void(const std::string& name, int error)> unreadable;
};

void ForEachSource(const std::vector<std::string>& arguments, const SourceEvents& events);
