// vesk-data import on files: the fixtures under tests/fixtures/import, what
// it reports, and pack taking what it writes.
#include "tools/import_command.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "tests/support/data_set.h"
#include "tools/collection/collection_text.h"
#include "tools/import/import_charset.h"
#include "tools/import/import_classic.h"
#include "tools/set/pack_loop.h"

namespace {

const std::string Fixtures = std::string(VESK_SOURCE_DIR) + "/tests/fixtures/import/";

struct Imported {
    int status;
    std::string out;
    std::string report;
};

Imported Import(const std::vector<std::string>& files) {
    std::ostringstream out, report;
    const int status = ImportFiles(files, out, report);
    return {status, out.str(), report.str()};
}

// The report's lines about entries, each cut after "changed" or "left out".
std::vector<std::string> EntryReports(const std::string& report) {
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string line; std::getline(in, line);) {
        for (const char* kind : {": changed", ": left out"}) {
            const std::size_t at = line.find(kind);
            if (at != std::string::npos) lines.push_back(line.substr(0, at + std::strlen(kind)));
        }
    }
    return lines;
}

TEST(ImportFiles, TheFixtures) {
    const Imported imported = Import({Fixtures + "classic.txt", Fixtures + "latin1.txt"});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, ReadHostFile(Fixtures + "classic.collection"));
    const std::string c = Fixtures + "classic.txt:";
    const std::vector<std::string> expected = {
        c + "24: changed",   // letters made ASCII
        c + "27: left out",  // no ASCII form
        c + "30: left out",  // too long
        c + "43: left out",  // a run of 45
        c + "49: left out",  // a run of 38 that does not end it
        c + "52: changed",   // author cut to the name
        c + "55: changed",   // author cut to two parts
        c + "58: left out",  // an author too long even cut
        c + "68: left out",  // a bell
        c + "71: left out",  // backspace overstrikes
        c + "74: left out",  // nothing but an attribution
        Fixtures + "latin1.txt:1: changed",
    };
    EXPECT_EQ(EntryReports(imported.report), expected) << imported.report;
    EXPECT_NE(imported.report.find("2 files, 24 entries read: 16 kept (4 changed), 8 left out\n"
                                   "  2 left out: control character\n"
                                   "  1 left out: character with no ASCII form\n"
                                   "  1 left out: no quotation\n"
                                   "  1 left out: quotation over 255 characters\n"
                                   "  2 left out: run of non-blanks the window cannot cut\n"
                                   "  1 left out: author over 39 bytes coded\n"),
              std::string::npos)
        << imported.report;
}

// What import writes reads back as the entries it kept, and pack builds a set
// of them without a refusal.
TEST(ImportFiles, PackTakesWhatImportWrites) {
    const std::vector<std::string> files = {Fixtures + "classic.txt", Fixtures + "latin1.txt"};
    std::vector<ImportedEntry> kept;
    for (const std::string& file : files) {
        ImportClassic(AsUtf8(ReadHostFile(file)), [&](const ImportedEntry& entry) {
            if (entry.fate == ImportFate::Kept) kept.push_back(entry);
        });
    }
    ASSERT_EQ(kept.size(), 16U);
    const std::vector<CollectionEntry> parsed = ParseCollection(Import(files).out);
    ASSERT_EQ(parsed.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(parsed[i].quotation.text, kept[i].quotation);
        EXPECT_EQ(parsed[i].author.text, kept[i].author);
    }
    const PackedText packed = PackText(Import(files).out);
    EXPECT_TRUE(packed.packable);
    EXPECT_EQ(packed.refusals, 0) << packed.report;
}

TEST(ImportFiles, AFileThatCannotBeReadDoesNotStopTheOthers) {
    DriveRoot drive;
    const std::string one = drive.Path() + "/one.txt";
    WriteHostFile(one, "One.\n\t-- First\n");
    const std::string missing = drive.Path() + "/missing.txt";
    const Imported imported = Import({missing, one, drive.Path(), one});
    EXPECT_EQ(imported.status, 1);
    EXPECT_EQ(imported.out, "One.\n-- First\n%\nOne.\n-- First\n");
    EXPECT_NE(imported.report.find(missing + ": cannot be read: No such file or directory\n"),
              std::string::npos)
        << imported.report;
    EXPECT_NE(imported.report.find(drive.Path() + ": cannot be read: Is a directory\n"),
              std::string::npos)
        << imported.report;
    EXPECT_NE(imported.report.find("2 of 4 files read, 2 entries read: 2 kept (0 changed), "
                                   "0 left out\n"),
              std::string::npos)
        << imported.report;
}

TEST(ImportFiles, EntriesOfEveryFileInOrder) {
    DriveRoot drive;
    const std::string one = drive.Path() + "/one.txt";
    const std::string two = drive.Path() + "/two.txt";
    WriteHostFile(one, "\t\t-- Left out\n%\nA.\n%\nB.\n");
    WriteHostFile(two, "\n%\nC.\n-- Sea\n");
    const Imported imported = Import({one, two});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "A.\n-- \n%\nB.\n-- \n%\nC.\n-- Sea\n");
    EXPECT_NE(imported.report.find(one + ":1: left out: nothing but an attribution\n"),
              std::string::npos);
}

TEST(ImportFiles, NothingToImport) {
    DriveRoot drive;
    const std::string empty = drive.Path() + "/empty.txt";
    WriteHostFile(empty, "");
    const Imported imported = Import({empty});
    EXPECT_EQ(imported.status, 0);
    EXPECT_EQ(imported.out, "");
    EXPECT_EQ(imported.report, "1 file, 0 entries read: 0 kept (0 changed), 0 left out\n");
}

}  // namespace
