// Linked into vesk300_breaking, a copy of vesk300 for the tests, with
// -Wl,--wrap=_Z12EndStatementv: each call of EndStatement() (console/
// console.h) from the run's other files comes here first. At the n-th call,
// n from VESK_BREAK_STATEMENT (counted from 1), the process sends itself
// SIGINT before EndStatement runs, as if Ctrl-C had been typed while that
// write statement was being written; the run's handler takes it before the
// statement ends. Without the setting the copy runs as vesk300 does.
#include <signal.h>

#include <cstdlib>

extern "C" bool __real__Z12EndStatementv();

extern "C" bool __wrap__Z12EndStatementv() {
    static const long breaking = [] {
        const char* setting = std::getenv("VESK_BREAK_STATEMENT");
        return setting == nullptr ? 0L : std::strtol(setting, nullptr, 10);
    }();
    static long calls = 0;
    if (++calls == breaking) raise(SIGINT);
    return __real__Z12EndStatementv();
}
