#include "store/drive_path.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "store/data_file_names.h"
#include "store/host_errors.h"

#ifndef VESK_DEFAULT_DRIVE
#define VESK_DEFAULT_DRIVE "/usr/local/share/vesk300"
#endif

namespace {

constexpr char Backslash = '\\';

struct LinuxDirent64 {
    std::uint64_t inode;
    std::int64_t offset;
    unsigned short record_length;
    unsigned char type;
    char name[1];
};

// Reads the open directory `fd` from its start for the entries that match
// `component` ignoring case: how many do, and the first one's spelling in
// `spelling`. 0 or the errno of a failed read.
int CountMatches(int fd, const char* component, std::size_t length, char* spelling, int& matches) {
    matches = 0;
    if (lseek(fd, 0, SEEK_SET) != 0) return errno;
    alignas(8) char entries[4096];
    for (;;) {
        const long got = syscall(SYS_getdents64, fd, entries, sizeof entries);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return 0;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(entries + at);
            if (SameNameIgnoringCase(entry->name, {component, length})) {
                if (++matches == 1) std::memcpy(spelling, entry->name, length);
            }
            at += entry->record_length;
        }
    }
}

// Looks in the open directory `fd` for the one entry that matches
// component[0, length) ignoring case and writes its spelling over the
// component. 0, or the code for a component of kind `object`.
std::uint16_t SearchIgnoringCase(int fd, char* component, std::size_t length, HostObject object) {
    char spelling[256] = {};
    if (length >= sizeof spelling) return object == HostObject::File ? FileNotFound : PathNotFound;
    int matches = 0;
    if (const int error = CountMatches(fd, component, length, spelling, matches); error != 0) {
        return HostErrorCode(error, HostObject::Directory);
    }
    if (matches != 1) return object == HostObject::File ? FileNotFound : PathNotFound;
    std::memcpy(component, spelling, length);
    return 0;
}

// SearchIgnoringCase in the directory path[0, parent_end) for the component
// path[parent_end + 1, path.length).
std::uint16_t SearchPathIgnoringCase(HostPath& path, std::size_t parent_end, HostObject object) {
    path.text[parent_end] = '\0';
    const char* directory = parent_end == 0 ? "/" : path.text;
    int fd;
    do {
        fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    path.text[parent_end] = '/';
    if (fd < 0) return HostErrorCode(errno, HostObject::Directory);
    const std::uint16_t code =
        SearchIgnoringCase(fd, path.text + parent_end + 1, path.length - parent_end - 1, object);
    close(fd);
    return code;
}

}  // namespace

const char* CurrentDriveRoot() {
    const char* drive = std::getenv("VESK_DRIVE");
    return drive != nullptr && *drive != '\0' ? drive : VESK_DEFAULT_DRIVE;
}

std::uint16_t MapDataFileName(const char* root, const ShortText& name, HostPath& path) {
    const std::size_t length = MapDataFileName(root, name, path.text, HostPathSize);
    if (length >= HostPathSize) return PathNotFound;
    path.length = length;
    return 0;
}

std::size_t MapDataFileName(const char* root, const ShortText& name, char* text, std::size_t size) {
    const std::size_t root_length = std::strlen(root);
    const std::size_t length = root_length + static_cast<std::size_t>(name.Length());
    if (length >= size) return length;
    std::memcpy(text, root, root_length);
    for (int i = 1; i <= name.Length(); ++i) {
        const char c = static_cast<char>(name.At(i));
        text[root_length + static_cast<std::size_t>(i) - 1] = c == Backslash ? '/' : c;
    }
    text[length] = '\0';
    return length;
}

std::uint16_t FindDataFile(const char* root, const ShortText& name, HostPath& path,
                           struct stat& info) {
    return FindDataPath(root, name, HostObject::File, path, info);
}

std::uint16_t FindDataPath(const char* root, const ShortText& name, HostObject last, HostPath& path,
                           struct stat& info) {
    if (const std::uint16_t code = MapDataFileName(root, name, path); code != 0) return code;
    // Where the name exists as written, so does each of its components: one
    // stat answers for all of them.
    if (stat(path.text, &info) == 0) return 0;
    const std::size_t full_length = path.length;
    // Walk the name's own components: each ends at the next '/' or at the end.
    std::size_t at = std::strlen(root);
    while (at < full_length) {
        std::size_t end = at + 1;
        while (end < full_length && path.text[end] != '/') ++end;
        if (end == at + 1) {  // an empty component, as in a doubled separator
            at = end;
            continue;
        }
        const HostObject object = end == full_length ? last : HostObject::Directory;
        const char saved = path.text[end];
        path.text[end] = '\0';
        path.length = end;
        int result = stat(path.text, &info);
        if (result != 0 && errno == ENOENT) {
            if (const std::uint16_t code = SearchPathIgnoringCase(path, at, object); code != 0) {
                return code;
            }
            result = stat(path.text, &info);
        }
        if (result != 0) return HostErrorCode(errno, object);
        path.text[end] = saved;
        at = end;
    }
    path.length = full_length;
    path.text[full_length] = '\0';
    return 0;
}

std::uint16_t FindInFolder(int folder, char* name, std::size_t length, HostObject object,
                           struct stat& info) {
    if (fstatat(folder, name, &info, 0) == 0) return 0;
    if (errno != ENOENT) return HostErrorCode(errno, object);
    // The same folder, opened again to be listed.
    int listing;
    do {
        listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (listing < 0 && errno == EINTR);
    if (listing < 0) return HostErrorCode(errno, HostObject::Directory);
    const std::uint16_t code = SearchIgnoringCase(listing, name, length, object);
    close(listing);
    if (code != 0) return code;
    return fstatat(folder, name, &info, 0) == 0 ? 0 : HostErrorCode(errno, object);
}
