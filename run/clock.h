// The host's clock as a run reads it: the local calendar date and the time of
// day of one moment, from the C library (clock_gettime and localtime_r,
// dynamically linked, so that a test can fix them).
#pragma once

#include <source_location>

#include "base/io_status.h"

struct LocalTime {
    int year = 0;        // all its digits: 2038
    int month = 0;       // 1 to 12
    int day = 0;         // 1 to 31
    int hours = 0;       // 0 to 23
    int minutes = 0;     // 0 to 59
    int seconds = 0;     // 0 to 60 (a leap second)
    int hundredths = 0;  // 0 to 99: the nanoseconds divided by 10,000,000
};

// Reads the clock once into `now`. A clock the host cannot read, or a moment
// without a local date the C library can give, is a failure with the host's
// error as its code (EOVERFLOW where the date does not fit), located at the
// caller; `now` is then left as it was.
IoStatus ReadLocalTime(LocalTime& now, std::source_location here = std::source_location::current());
