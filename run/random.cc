/*
 * One 32-bit state drives the generator: SeedGenerator replaces it with the packed time of day and
 * DrawRandom steps it, so the same seed replays the same draws.
 */
#include "run/random.h"

#include "run/clock.h"
#include "run/run_end.h"

std::uint32_t GeneratorState = 0;

std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths) {
    const auto high = static_cast<std::uint32_t>(seconds * 256 + hundredths);
    const auto low = static_cast<std::uint32_t>(hours * 256 + minutes);
    return (high << 16) | low;
}

void SeedGenerator() {
    LocalTime now;
    CheckIoResult(ReadLocalTime(now));
    GeneratorState = SeedFromTime(now.hours, now.minutes, now.seconds, now.hundredths);
}

std::uint16_t DrawRandom(std::uint16_t n) {
    GeneratorState = GeneratorState * 134775813U + 1U;
    const auto high = static_cast<std::uint16_t>(GeneratorState >> 16);
    // The state has already advanced when n is 0, so later draws still shift.
    return n == 0 ? 0 : static_cast<std::uint16_t>(high % n);
}
