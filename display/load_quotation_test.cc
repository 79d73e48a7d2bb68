// LoadQuotation and CloseQuotationFile over data files held in memory: the
// order of the opens, the one draw, which record the count allows, what is
// expanded, and how a failure ends the run.
#include "display/load_quotation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "run/names_and_date.h"
#include "run/random.h"
#include "store/data_set_limits.h"
#include "store/memory_files.h"
#include "tests/support/data_set.h"

namespace {

std::string S(const ShortText& text) { return std::string(text.View()); }

// Each test gets a fresh fixture, so no file, injected error or open count carries over. QuoteText
// and GeneratorState are globals that do outlive a test.
class LoadQuotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PrepareNamesAndDate();
        QuotationFileServices = &files_;
    }
    // Puts the earlier services back before files_ is destroyed, so the global pointer is never
    // left aimed at a dead object.
    void TearDown() override { QuotationFileServices = saved_; }

    void Use(const DataSet& set) { AddToMemory(set, files_); }
    // The pointer from Find is dereferenced unchecked, so Use() has to add the files first.
    MemoryFile& File(DataFileRole role) { return *files_.Find(DataFileDosName(role)); }

    // Loads with the generator at `seed`; returns the author text.
    std::string Load(std::uint32_t seed) {
        // Seeding before each load makes the pick depend on the seed alone, not on earlier loads.
        GeneratorState = seed;
        ShortText author(MaxAuthorBytes);
        LoadQuotation(author);
        return S(author);
    }

    MemoryFiles files_;
    FileServices* saved_ = QuotationFileServices;
};

TEST_F(LoadQuotationTest, OpensInOrderExpandsTheQuotationOnlyAndDrawsOnce) {
    DataSet set;
    set.Add("\x95\xB8\xCD\x81\x9D.", "\x95o \xD8\xD2");
    Use(set);
    const std::string author = Load(777);
    EXPECT_EQ(files_.OpenOrder(),
              (std::vector<std::string>{DataFileDosName(DataFileRole::Quotation),
                                        DataFileDosName(DataFileRole::Author),
                                        DataFileDosName(DataFileRole::Index)}));
    EXPECT_EQ(S(QuoteText), "The cat is her.");
    EXPECT_EQ(QuoteText.Maximum(), MaxQuotationBytes);
    EXPECT_EQ(author, "\x95o \xD8\xD2") << "the author stays as stored";
    // This is the seed moved on by exactly one generator step, in wrapping 32-bit arithmetic; a
    // second draw during the load would leave another value.
    EXPECT_EQ(GeneratorState, 777u * 134775813u + 1u);
    CloseQuotationFile();
    EXPECT_EQ(File(DataFileRole::Quotation).closes, 1);
    EXPECT_EQ(File(DataFileRole::Author).closes, 0);
    EXPECT_EQ(File(DataFileRole::Index).closes, 0);
}

TEST_F(LoadQuotationTest, TheDrawPicksTheRecord) {
    DataSet set;
    for (int i = 0; i < 7; ++i)
        set.Add("quote " + std::to_string(i), "author " + std::to_string(i));
    Use(set);
    for (std::uint32_t seed : {0u, 1u, 12345u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        GeneratorState = seed;
        // This draw itself advances GeneratorState, so Load() sets the same seed again and repeats
        // it.
        const int expected = DrawRandom(7);
        EXPECT_EQ(Load(seed), "author " + std::to_string(expected)) << seed;
        EXPECT_EQ(S(QuoteText), "quote " + std::to_string(expected)) << seed;
    }
}

TEST_F(LoadQuotationTest, OnlyTheLowSixteenBitsOfTheCountTakePart) {
    struct CountCase {
        int records;
        std::set<std::string> possible;
    };
    // The low 16 bits of these counts are 0, 1 and 2. A count of 0 still yields record 0, and
    // 65538 reaches only records 0 and 1.
    const CountCase cases[] = {
        {65536, {"zero"}},
        {65537, {"zero"}},
        {65538, {"zero", "one"}},
    };
    for (const CountCase& c : cases) {
        DataSet set;
        const std::int16_t zero = set.AddQuote("zero");
        const std::int16_t one = set.AddQuote("one");
        const std::int16_t other = set.AddQuote("other");
        const std::int16_t author = set.AddAuthor("a");
        set.AddIndex(zero, author);
        set.AddIndex(one, author);
        // The remaining records all point at "other", so a pick beyond the first two would show up
        // in the set of texts seen.
        for (int i = 2; i < c.records; ++i) set.AddIndex(other, author);
        Use(set);
        std::set<std::string> seen;
        // The sets must be equal, so for 65538 records the 64 spread-out seeds have to turn up
        // both "zero" and "one".
        for (std::uint32_t seed = 0; seed < 64; ++seed) {
            Load(seed * 0x9E3779B9u);
            seen.insert(S(QuoteText));
        }
        EXPECT_EQ(seen, c.possible) << c.records;
    }
}

TEST_F(LoadQuotationTest, AShortIndexHasOneRecordAndItsTailIsNeverRead) {
    DataSet set;
    set.Add("only", "me");
    // One 4-byte record and 3 stray bytes: 7 / 4 counts as 1 record, so each draw gives record 0.
    set.index += "\xFF\xFF\xFF";  // 7 bytes
    Use(set);
    for (std::uint32_t seed : {1u, 99u, 0xABCDEFu}) {
        Load(seed);
        EXPECT_EQ(S(QuoteText), "only");
    }
    EXPECT_LE(File(DataFileRole::Index).highest_byte_read, 4u);
}

TEST_F(LoadQuotationTest, SharedAuthorsGiveTheSameText) {
    DataSet set;
    const std::int16_t author = set.AddAuthor("Anon");
    set.AddIndex(set.AddQuote("first"), author);
    set.AddIndex(set.AddQuote("second"), author);
    Use(set);
    std::set<std::string> quotes;
    for (std::uint32_t seed = 0; seed < 16; ++seed) {
        EXPECT_EQ(Load(seed * 40503u), "Anon");
        quotes.insert(S(QuoteText));
    }
    // Both quotations must have come up, or the equal authors could all stem from a single record.
    EXPECT_EQ(quotes.size(), 2u);
}

TEST_F(LoadQuotationTest, OverlongTextsAreCutToTheirMaximum) {
    DataSet set;
    // Neither text ends within its maximum; the excess is dropped and the load still succeeds.
    set.Add(std::string(300, 'q'), std::string(60, 'a'));
    Use(set);
    EXPECT_EQ(Load(5), std::string(MaxAuthorBytes, 'a'));
    EXPECT_EQ(S(QuoteText), std::string(MaxQuotationBytes, 'q'));
}

// The runtime error message goes to standard output; death tests read
// standard error, so the failing statement sends one to the other.
void LoadWithOutputOnStandardError() {
    // EXPECT_EXIT runs this in a child process, so the test program's own standard output stays as
    // it was.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    ShortText author(MaxAuthorBytes);
    LoadQuotation(author);
}

TEST_F(LoadQuotationTest, AFailureEndsTheRunWithItsCodeAndLocation) {
    DataSet set;
    set.Add("text", "who");
    Use(set);
    File(DataFileRole::Index).read_error = 154;
    File(DataFileRole::Index).read_error_from = 0;
    EXPECT_EXIT(LoadWithOutputOnStandardError(), ::testing::ExitedWithCode(154),
                "Runtime error 154 at 0006:[0-9A-F]{4}\\.");
    // Moves the failure to byte 1048576, far past the 4-byte index, so the index record reads well
    // and the run gets as far as the author.
    File(DataFileRole::Index).read_error_from = 1 << 20;
    File(DataFileRole::Author).read_error = 158;
    File(DataFileRole::Author).read_error_from = 0;
    EXPECT_EXIT(LoadWithOutputOnStandardError(), ::testing::ExitedWithCode(158),
                "Runtime error 158 at 0008:[0-9A-F]{4}\\.");
    // The record count is taken before any text is read, so the run ends with 5 although the
    // author's error 158 is still set.
    File(DataFileRole::Index).size_error = 5;
    EXPECT_EXIT(LoadWithOutputOnStandardError(), ::testing::ExitedWithCode(5),
                "Runtime error 005 at 0006:[0-9A-F]{4}\\.");
}

}  // namespace

namespace {

// A writer that swaps in set B just before the open of `name`, `times` times:
// the files are gone from the folder the reader holds, the folder at its path
// is a new one, and the reader's next open (after it lets go) finds B there.
void ReplaceBefore(MemoryFiles& files, const std::string& name, int times, const DataSet& b) {
    // The hook keeps its own state between opens: `swapped` is set by the open that loses the
    // files, and the next open, whichever file it is for, installs B before anything else.
    files.before_open = [name, times, b, swapped = false](MemoryFiles& f,
                                                          const std::string& opening) mutable {
        if (swapped) AddToMemory(b, f);
        swapped = false;
        if (opening != name || times == 0) return;
        --times;
        for (DataFileRole role :
             {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
            // All three files go, not just the one being opened, so no later open can pick up a
            // file of the old set.
            f.Find(DataFileDosName(role))->open_error = 2;
        }
        f.folder_replaced = true;
        swapped = true;
    };
}

TEST_F(LoadQuotationTest, ASetReplacedWhileItIsOpenedIsReadWholeFromTheNewOne) {
    DataSet a, b;
    a.Add("quotation of A", "author of A");
    // The padding moves B's texts to other starts than A's, so mixing an index of one set with
    // texts of the other would not give the expected strings.
    b.AddQuote("padding so that B lies elsewhere");
    b.AddAuthor("padding");
    b.Add("quotation of B", "author of B");
    for (DataFileRole before : {DataFileRole::Author, DataFileRole::Index}) {
        MemoryFiles files;
        QuotationFileServices = &files;
        AddToMemory(a, files);
        ReplaceBefore(files, DataFileDosName(before), 1, b);
        EXPECT_EQ(Load(3), "author of B");
        EXPECT_EQ(S(QuoteText), "quotation of B");
        // Losing the set at the author file costs 2 opens and at the index 3; the 3 opens of the
        // new set make 5 or 6.
        EXPECT_EQ(files.OpenOrder().size(), before == DataFileRole::Author ? 5u : 6u);
        EXPECT_EQ(files.OpenOrder()[files.OpenOrder().size() - 3], "\\vesk\\vesk300q.dat")
            << "the new set is opened from its first file";
        EXPECT_EQ(files.folder_releases, 2);
        // The local `files` ends with this pass of the loop, so the pointer must leave it first.
        QuotationFileServices = &files_;
    }
}

TEST_F(LoadQuotationTest, AFileMissingFromAFolderThatStaysIsMissing) {
    DataSet set;
    set.Add("text", "who");
    Use(set);
    // Only the open fails here and folder_replaced is not set, so the load does not start over and
    // code 2 ends the run.
    File(DataFileRole::Author).open_error = 2;
    EXPECT_EXIT(LoadWithOutputOnStandardError(), ::testing::ExitedWithCode(2),
                "Runtime error 002 at 0006:[0-9A-F]{4}\\.");
}

TEST_F(LoadQuotationTest, StartingOverIsBounded) {
    DataSet a, b;
    a.Add("A", "A");
    b.Add("B", "B");
    MemoryFiles files;
    QuotationFileServices = &files;
    AddToMemory(a, files);
    // Without a bound the load would outlast the 1000 swaps and succeed, and the expected exit
    // would not come.
    ReplaceBefore(files, DataFileDosName(DataFileRole::Author), 1000, b);
    EXPECT_EXIT(LoadWithOutputOnStandardError(), ::testing::ExitedWithCode(2),
                "Runtime error 002 at 0006:[0-9A-F]{4}\\.");
    QuotationFileServices = &files_;
}

}  // namespace
