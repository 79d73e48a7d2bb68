// How vesk-data names a set's files for people.
#include "tools/set/data_set_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(SetFileHostName, TheMappedNameUnderTheRootLessItsClosingSlashes) {
    const std::pair<std::string, std::string> cases[] = {
        {"DIR", "DIR/vesk/vesk300q.dat"},   {"/srv/dos//", "/srv/dos/vesk/vesk300q.dat"},
        {"/", "/vesk/vesk300q.dat"},        {"//", "/vesk/vesk300q.dat"},
        {"a\\b", "a\\b/vesk/vesk300q.dat"},  // a backslash of the root is the host's own
    };
    for (const auto& [drive, name] : cases) {
        EXPECT_EQ(SetFileHostName(drive, DataFileRole::Quotation), name) << drive;
    }
    const std::string long_root(5000, 'r');
    EXPECT_EQ(SetFileHostName(long_root, DataFileRole::Index), long_root + "/vesk/vesk300i.dat");
}

}  // namespace
