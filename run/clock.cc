/*
 * Takes one reading of the realtime clock and splits it, so date, time and hundredths belong to
 * the same moment.
 */
#include "run/clock.h"

#include <time.h>

#include <cerrno>
#include <climits>

#include "store/host_errors.h"

IoStatus ReadLocalTime(LocalTime& now, std::source_location here) {
    timespec moment{};
    if (clock_gettime(CLOCK_REALTIME, &moment) != 0) return Fail(HostErrorCode(errno), here);
    tm local{};
    // tm_year counts from 1900; the bound keeps the addition below from overflowing int.
    if (localtime_r(&moment.tv_sec, &local) == nullptr || local.tm_year > INT_MAX - 1900) {
        return Fail(HostErrorCode(EOVERFLOW), here);
    }
    now = {local.tm_year + 1900,
           local.tm_mon + 1,
           local.tm_mday,
           local.tm_hour,
           local.tm_min,
           local.tm_sec,
           static_cast<int>(moment.tv_nsec / 10'000'000)};
    return Success();
}
