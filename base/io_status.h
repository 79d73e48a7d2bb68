// IoStatus: the outcome of one file or console operation, as a value.
//
// A code of 0 is success; any other code (1 to 255) is the runtime error code
// of the failure. A failure made with Fail() also carries the source location
// of the operation that set it, so that the check that finally reports it can
// name that operation rather than itself.
#pragma once

#include <cstdint>
#include <source_location>

struct IoStatus {
    std::uint16_t code = 0;
    bool located = false;
    std::source_location where{};

    constexpr bool Ok() const { return code == 0; }
};

// The runtime error codes with a name. A host failure can also pass its errno
// on as the code (store/host_errors.h).
inline constexpr std::uint16_t FileNotFound = 2;
inline constexpr std::uint16_t PathNotFound = 3;
inline constexpr std::uint16_t TooManyOpenFiles = 4;
inline constexpr std::uint16_t AccessDenied = 5;
inline constexpr std::uint16_t ShortRead = 100;
inline constexpr std::uint16_t DiskWriteError = 101;
inline constexpr std::uint16_t DeviceNotReady = 152;
inline constexpr std::uint16_t GeneralFailure = 162;

constexpr IoStatus Success() { return {}; }

// A failure with `code`, located at the caller.
constexpr IoStatus Fail(std::uint16_t code,
                        std::source_location where = std::source_location::current()) {
    return {code, true, where};
}
