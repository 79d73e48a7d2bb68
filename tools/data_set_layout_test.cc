// vesk-data names the files as constants (it does not link the run); they must
// stay the names the run builds from its version.
#include "tools/data_set_layout.h"

#include <gtest/gtest.h>

#include "app/run/names_and_date.h"

namespace {

TEST(DataSetLayout, FileNamesAreTheOnesTheRunOpens) {
    EXPECT_EQ(IndexFileDosName, DataFileName(ShortText("i.dat")).View());
    EXPECT_EQ(QuotationFileDosName, DataFileName(ShortText("q.dat")).View());
    EXPECT_EQ(AuthorFileDosName, DataFileName(ShortText("a.dat")).View());
    EXPECT_EQ(IndexFileLeaf, "vesk300i.dat");
    EXPECT_EQ(std::string(SetFolderDosName) + "\\" + std::string(QuotationFileLeaf),
              QuotationFileDosName);
}

}  // namespace
