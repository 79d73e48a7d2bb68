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

constexpr IoStatus Success() { return {}; }

// A failure with `code`, located at the caller.
constexpr IoStatus Fail(std::uint16_t code,
                        std::source_location where = std::source_location::current()) {
    return {code, true, where};
}
