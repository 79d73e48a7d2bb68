// Runs started with standard input, output or error closed, in every
// combination: the data files, opened for reading and writing, could take
// their descriptors, so a screen written there would land in a file. Each
// complete run and each failing one (a failure after all three files are
// open) ends with its usual status and leaves every data file byte for byte
// as it was, with its modification time. (No clock library is preloaded
// here: a library's own files would take the closed descriptors first.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/data_set.h"
#include "tests/support/fault_runs.h"
#include "tests/support/process.h"

namespace {

using R = DataFileRole;

TEST(ClosedDescriptors, DataFilesStayAsTheyWere) {
    for (const bool failing : {false, true}) {
        for (int closed = 1; closed < 8; ++closed) {
            SCOPED_TRACE(std::string(failing ? "failing" : "complete") +
                         " run, closed:" + (closed & 1 ? " 0" : "") + (closed & 2 ? " 1" : "") +
                         (closed & 4 ? " 2" : ""));
            DataSet set = SampleCollection();
            if (failing) set.index.resize(2);  // no whole index record: 100 at its read
            const DriveRoot drive(set);
            const FileState before[] = {drive.State(R::Index), drive.State(R::Quotation),
                                        drive.State(R::Author)};
            usleep(20000);  // a write would now show in the modification times
            const bool output_closed = (closed & 2) != 0;
            const ProcessResult run =
                RunProcess(Vesk300Path(), {.environment = {drive.Environment()},
                                           .in_child =
                                               [closed] {
                                                   alarm(10);
                                                   for (int fd = 0; fd < 3; ++fd) {
                                                       if (closed & (1 << fd)) close(fd);
                                                   }
                                               },
                                           .capture_output = !output_closed});
            EXPECT_EQ(run.signal, 0);
            EXPECT_EQ(run.exit_status, failing ? 100 : 0);
            if (!output_closed) {
                EXPECT_EQ(run.output.find("Runtime error 100 at ") != std::string::npos, failing)
                    << run.output;
            }
            EXPECT_EQ(drive.State(R::Index), before[0]);
            EXPECT_EQ(drive.State(R::Quotation), before[1]);
            EXPECT_EQ(drive.State(R::Author), before[2]);
        }
    }
}

}  // namespace
