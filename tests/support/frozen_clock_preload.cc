// Preloaded into runs in place of libfaketime where that library does not
// catch the calls the program makes: on 32-bit machines, with 64-bit time,
// the C library's headers turn clock_gettime into __clock_gettime64, which
// libfaketime of Debian 12 leaves alone. It understands the one setting the
// tests give libfaketime, FAKETIME="YYYY-MM-DD HH:MM:SS[.fraction]" in UTC
// (tests/support/frozen_clock.h sets TZ=UTC beside it): every read of
// CLOCK_REALTIME gives that moment; other clocks, and every read without the
// setting or with one it cannot parse, go to the C library.
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>

namespace {

#if defined(__USE_TIME_BITS64)
constexpr char ClockName[] = "__clock_gettime64";
#else
constexpr char ClockName[] = "clock_gettime";
#endif

using ClockFunction = int (*)(clockid_t, timespec*);

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
long long DaysFromCivil(long long year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + static_cast<long long>(day_of_era) - 719468;
}

// Reads `count` digits at `text`; false unless they are all digits.
bool Digits(const char*& text, int count, long long& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++text) {
        if (*text < '0' || *text > '9') return false;
        value = value * 10 + (*text - '0');
    }
    return true;
}

bool Expect(const char*& text, char c) { return *text++ == c; }

// The frozen moment, or false when FAKETIME is missing or not of the form.
bool FrozenMoment(timespec& moment) {
    const char* text = std::getenv("FAKETIME");
    if (text == nullptr) return false;
    long long year, month, day, hours, minutes, seconds;
    if (!Digits(text, 4, year) || !Expect(text, '-') || !Digits(text, 2, month) ||
        !Expect(text, '-') || !Digits(text, 2, day) || !Expect(text, ' ') ||
        !Digits(text, 2, hours) || !Expect(text, ':') || !Digits(text, 2, minutes) ||
        !Expect(text, ':') || !Digits(text, 2, seconds) || month < 1 || month > 12 || day < 1 ||
        day > 31) {
        return false;
    }
    long long nanoseconds = 0;
    if (*text == '.') {
        ++text;
        for (long long scale = 100'000'000; *text >= '0' && *text <= '9'; ++text, scale /= 10) {
            nanoseconds += (*text - '0') * scale;
        }
    }
    if (*text != '\0') return false;
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    moment.tv_sec = static_cast<time_t>(((days * 24 + hours) * 60 + minutes) * 60 + seconds);
    moment.tv_nsec = static_cast<long>(nanoseconds);
    return true;
}

}  // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
    static const auto real = reinterpret_cast<ClockFunction>(dlsym(RTLD_NEXT, ClockName));
    if (clock == CLOCK_REALTIME && FrozenMoment(*time)) return 0;
    return real(clock, time);
}
