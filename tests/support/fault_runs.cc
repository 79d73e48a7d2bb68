#include "tests/support/fault_runs.h"

std::vector<std::string> FixedClockEnvironment(const std::string& drive_root,
                                               const std::string& when) {
    return {std::string("LD_PRELOAD=") + FakeTimeLibrary, "FAKETIME=@" + when,
            "VESK_DRIVE=" + drive_root, "ASAN_OPTIONS=verify_asan_link_order=0",
            "PATH=/usr/bin:/bin"};
}

DataSet SampleCollection() {
    DataSet set;
    set.Add("Short and sweet.", "Anon");
    set.Add(
        "The long nights come before the quiet of morning, and the town sleeps "
        "under a grey sky while the river keeps its own counsel.",
        "A \x85river\xe5keeper");
    std::string long_quote;
    while (long_quote.size() < 240) long_quote += "Many words make a long line here. ";
    long_quote.resize(240);
    set.Add(long_quote, "Someone Who Writes Very Long Names");
    return set;
}
