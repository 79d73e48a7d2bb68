#include "store/drive_path.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "store/host_errors.h"
#include "store/names/data_file_names.h"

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

// Looks in the directory path[0, parent_end) for the one entry that matches
// path[parent_end + 1, path.length) ignoring case, and writes its spelling
// over the component. 0, or the code for a component of kind `object`.
std::uint16_t SearchIgnoringCase(HostPath& path, std::size_t parent_end, HostObject object) {
    const std::uint16_t not_found = object == HostObject::File ? FileNotFound : PathNotFound;
    char* component = path.text + parent_end + 1;
    const std::size_t length = path.length - parent_end - 1;
    path.text[parent_end] = '\0';
    const char* directory = parent_end == 0 ? "/" : path.text;
    int fd;
    do {
        fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    path.text[parent_end] = '/';
    if (fd < 0) return HostErrorCode(errno, HostObject::Directory);

    alignas(8) char entries[4096];
    int matches = 0;
    char spelling[256] = {};
    int read_error = 0;
    for (;;) {
        const long got = syscall(SYS_getdents64, fd, entries, sizeof entries);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) read_error = errno;
        if (got <= 0) break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const LinuxDirent64*>(entries + at);
            if (SameNameIgnoringCase(entry->name, {component, length})) {
                if (++matches == 1) std::memcpy(spelling, entry->name, length);
            }
            at += entry->record_length;
        }
    }
    close(fd);
    if (read_error != 0) return HostErrorCode(read_error, HostObject::Directory);
    if (matches != 1) return not_found;
    std::memcpy(component, spelling, length);
    return 0;
}

}  // namespace

const char* CurrentDriveRoot() {
    const char* drive = std::getenv("VESK_DRIVE");
    return drive != nullptr && *drive != '\0' ? drive : VESK_DEFAULT_DRIVE;
}

std::uint16_t MapDataFileName(const char* root, const ShortText& name, HostPath& path) {
    const std::size_t root_length = std::strlen(root);
    if (root_length + static_cast<std::size_t>(name.Length()) >= HostPathSize) return PathNotFound;
    std::memcpy(path.text, root, root_length);
    path.length = root_length;
    for (int i = 1; i <= name.Length(); ++i) {
        const char c = static_cast<char>(name.At(i));
        path.text[path.length++] = c == Backslash ? '/' : c;
    }
    path.text[path.length] = '\0';
    return 0;
}

std::uint16_t FindDataFile(const char* root, const ShortText& name, HostPath& path,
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
        const HostObject object = end == full_length ? HostObject::File : HostObject::Directory;
        const char saved = path.text[end];
        path.text[end] = '\0';
        path.length = end;
        int result = stat(path.text, &info);
        if (result != 0 && errno == ENOENT) {
            if (const std::uint16_t code = SearchIgnoringCase(path, at, object); code != 0) {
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
