#include "run/random.h"

#include <time.h>

std::uint32_t GeneratorState = 0;

std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths) {
    const auto high = static_cast<std::uint32_t>(seconds * 256 + hundredths);
    const auto low = static_cast<std::uint32_t>(hours * 256 + minutes);
    return (high << 16) | low;
}

void SeedGenerator() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    GeneratorState = SeedFromTime(local.tm_hour, local.tm_min, local.tm_sec,
                                  static_cast<int>(now.tv_nsec / 10'000'000));
}

std::uint16_t DrawRandom(std::uint16_t n) {
    GeneratorState = GeneratorState * 134775813U + 1U;
    const auto high = static_cast<std::uint16_t>(GeneratorState >> 16);
    return n == 0 ? 0 : static_cast<std::uint16_t>(high % n);
}
