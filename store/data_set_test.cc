// The fixture writer's layout, which every other store test relies on.
#include "tests/support/data_set.h"

#include <gtest/gtest.h>

namespace {

TEST(DataSet, TextsStartAtWholeRecordsWithTheirZero) {
    DataSet set;
    EXPECT_EQ(set.AddQuote("abcde"), 0);  // bytes 0..4, zero at 5, pad 6..7
    EXPECT_EQ(set.AddQuote(""), 2);       // zero at 8
    EXPECT_EQ(set.AddQuote("xyz"), 3);    // bytes 12..14, zero at 15
    // The explicit length keeps the zeros inside the literal, which would otherwise end the string
    // at "abcde".
    EXPECT_EQ(set.quotes, std::string("abcde\0\0\0\0\0\0\0xyz\0", 16));
    set.AddQuote("");
    // Even an empty text takes a whole record for its zero, so the size goes from 16 to 20.
    EXPECT_EQ(set.quotes.size(), 20u) << "every file is whole records";
    EXPECT_EQ(set.AddAuthor("ab"), 0);
    // "ab" and its zero make 3 bytes, padded to 4; with two-byte records "c" starts at record 2.
    EXPECT_EQ(set.AddAuthor("c"), 2);
    EXPECT_EQ(set.authors, std::string("ab\0\0c\0", 6));
}

TEST(DataSet, IndexRecordsAreLittleEndianTwosComplement) {
    EXPECT_EQ(IndexRecordBytes(0x0102, 0x0304), std::string("\x02\x01\x04\x03", 4));
    // -32768 is 0x8000, stored low byte first as 00 80.
    EXPECT_EQ(IndexRecordBytes(-1, -32768), std::string("\xFF\xFF\x00\x80", 4));
    DataSet set;
    set.Add("q", "a");
    set.Add("r", "b");
    // "q" with its zero is padded to one quotation record and "a" with its zero fills one author
    // record, so the second entry starts at 1 in both.
    EXPECT_EQ(set.index, IndexRecordBytes(0, 0) + IndexRecordBytes(1, 1));
}

TEST(DataSet, DriveRootHoldsTheFilesAndIsRemoved) {
    // Declared outside the block so that the path outlives the drive, which is destroyed at the
    // closing brace.
    std::string path;
    {
        DataSet set;
        set.Add("q", "a");
        DriveRoot drive(set);
        path = drive.Path();
        EXPECT_EQ(ReadHostFile(drive.FilePath(DataFileRole::Quotation)), set.quotes);
        EXPECT_EQ(ReadHostFile(path + "/vesk/vesk300i.dat"), set.index);
        drive.RenameVesk("VESK");
        drive.RenameFile(DataFileRole::Author, "VESK300A.DAT");
        EXPECT_EQ(ReadHostFile(path + "/VESK/VESK300A.DAT"), set.authors);
        // The file is asked for by role, so it must be found under its new name in the renamed
        // folder.
        EXPECT_TRUE(drive.State(DataFileRole::Author).exists);
    }
    // The keyword is needed because the function stat hides the type of the same name.
    struct stat info {};
    EXPECT_NE(stat(path.c_str(), &info), 0);
}

}  // namespace
