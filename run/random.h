// The run's pseudo-random generator: a 32-bit linear congruential generator,
// seeded once from the time of day.
#pragma once

#include <cstdint>

extern std::uint32_t GeneratorState;

// The seed for a time of day: seconds * 256 + hundredths in the high 16 bits,
// hours * 256 + minutes in the low 16 bits.
std::uint32_t SeedFromTime(int hours, int minutes, int seconds, int hundredths);

// Sets GeneratorState from the local time of day (hundredths are the
// nanoseconds divided by 10,000,000); a clock that cannot be read ends the
// run with its runtime error (run/clock.h).
void SeedGenerator();

// Advances the state (state * 134775813 + 1, modulo 2^32) and returns its high
// 16 bits modulo n: 0 to n - 1, or 0 when n is 0.
std::uint16_t DrawRandom(std::uint16_t n);
