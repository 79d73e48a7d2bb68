// pack and list together: round trips, refusals that change nothing, and
// listings of damaged sets that go on.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <tuple>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/expand_text.h"
#include "store/posix_files.h"
#include "tests/support/data_set.h"
#include "tools/collection/collection_text.h"
#include "tools/list_command.h"
#include "tools/pack_command.h"

namespace {

// One run of list: its return value, the listing and the report. Most tests check the three
// together, because a reported fault has to come with status 1.
struct Listed {
    int status;
    std::string out;
    std::string report;
};

// The overload that does the work; the other two supply the files, from the host's disk or from
// memory.
Listed List(FileServices& files, const std::string& drive) {
    std::ostringstream out, report;
    const int status = ListDataSet(files, drive, out, report);
    return {status, out.str(), report.str()};
}

// The set under a drive root on the host.
Listed List(const std::string& drive) {
    PosixFiles files(drive.c_str());
    return List(files, drive);
}

// A set held in memory, as the drive root "DIR".
Listed List(const DataSet& set) {
    MemoryFiles files;
    AddToMemory(set, files);
    return List(files, "DIR");
}

// One run of pack. What it would print to standard output is dropped; the tests read the set
// itself instead.
struct Packed {
    int status;
    std::string report;
};

// Packs collection files (written to the drive root under their names, in
// order) under `drive`.
Packed PackFiles(const DriveRoot& drive,
                 const std::vector<std::pair<std::string, std::string>>& collections,
                 bool fit = false) {
    // The files are filled in below; the fields after `fit` keep their defaults, so no sample is
    // drawn here.
    PackRequest request{{}, drive.Path(), fit};
    for (const auto& [name, text] : collections) {
        request.files.push_back(drive.Path() + "/" + name);
        WriteHostFile(request.files.back(), text);
    }
    std::ostringstream out, report;
    const int status = PackCollection(request, out, report);
    // Removes the collections again, so that the drive root is left with the set alone. The report
    // is already in hand, and names them by the paths they had.
    for (const std::string& file : request.files) unlink(file.c_str());
    return {status, report.str()};
}

Packed Pack(const DriveRoot& drive, const std::string& collection,
            const std::string& name = "quotes.txt") {
    return PackFiles(drive, {{name, collection}});
}

// The stored texts of every index record, as the files hold them.
std::vector<std::pair<std::string, std::string>> StoredTexts(const DriveRoot& drive) {
    // Reads the raw files rather than going through list, so a fault in the listing cannot hide
    // one in the packed set.
    const std::string index = drive.State(DataFileRole::Index).bytes;
    const std::string quotes = drive.State(DataFileRole::Quotation).bytes;
    const std::string authors = drive.State(DataFileRole::Author).bytes;
    std::vector<std::pair<std::string, std::string>> texts;
    // An index record is 4 bytes. The condition leaves out an incomplete one at the end.
    for (std::size_t at = 0; at + 4 <= index.size(); at += 4) {
        const IndexRecord record =
            DecodeIndexRecord(reinterpret_cast<const std::uint8_t*>(index.data() + at));
        // Starts count records, not bytes: 4 bytes each in the quotation file and 2 in the author
        // file. A quotation start of 3 is byte 12, an author start of 3 is byte 6.
        const std::size_t q = static_cast<std::size_t>(record.quote_start) * 4;
        const std::size_t a = static_cast<std::size_t>(record.author_start) * 2;
        // Each text runs up to its zero byte; what follows that zero, up to the next record, is no
        // part of it.
        texts.emplace_back(quotes.substr(q, quotes.find('\0', q) - q),
                           authors.substr(a, authors.find('\0', a) - a));
    }
    return texts;
}

std::string SourceFile(const std::string& path) {
    return ReadHostFile(std::string(VESK_SOURCE_DIR) + "/" + path);
}

// Entries with every edge the format has.
std::string EdgeCollection() {
    // The 8 characters "the and " are repeated 32 times, which gives 256, and are then cut to the
    // limit of 255. The blanks matter: one run of 255 letters would be refused because the window
    // cannot break it.
    std::string text255;
    while (text255.size() < MaxQuotationBytes) text255 += "the and ";
    text255.resize(MaxQuotationBytes);
    // Covers joined lines, missing and empty authors, kept blanks, CR LF ends, a dash line that is
    // no attribution, a repeated entry and the escapes. Pack must take all of it without a word,
    // so an entry that earns a warning does not belong here.
    return "Plain line.\n-- Author\n%\n"
           "Two lines\njoined.\n-- Two\n%\n"
           "No author at all.\n%\n"
           "-- \n%\n"  // empty quotation, empty author
           "  Blanks kept  \n--  spaced author \n%\n"
           "-- not an author\n-- but this is\n%\n"
           "Windows line ends\r\nwork.\r\n-- CR LF\r\n%\n" +
           text255 + "\n-- Long\n%\n" + std::string(QuotationLineLength, 'x') +
           "\n-- Run of 38 at the end\n%\n"
           "Plain line.\n-- Author\n%\n"  // the same entry again
           "\\x41 is an escape, \\\\ one backslash; \\q and % stay as typed.\n-- A\\\\B\n%\n"
           "\\x25\n-- \n%\n"  // a quotation that is a lone "%"
           "\\x25   \n-- %\n";
}

// Runs the edge cases and the project's own quotations through pack and list, and expects the
// texts back unchanged.
TEST(PackAndList, ListGivesTheEntriesBack) {
    for (const std::string& collection : {EdgeCollection(), SourceFile("data/quotes.txt")}) {
        DriveRoot drive;
        drive.RemoveVesk();
        const Packed packed = Pack(drive, collection);
        ASSERT_EQ(packed.status, 0) << packed.report;
        const Listed listed = List(drive.Path());
        EXPECT_EQ(listed.status, 0) << listed.report;
        EXPECT_EQ(listed.report, "");
        // Parsed entries are compared, not the two files. The listing writes a quotation on one
        // line and gives an empty author a "-- " line, so its text differs from the input even
        // when the entries agree.
        const std::vector<CollectionEntry> in = ParseCollection(collection);
        const std::vector<CollectionEntry> out = ParseCollection(listed.out);
        // The loop below indexes both lists by the same number, so a difference in length has to
        // stop the test.
        ASSERT_EQ(out.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            EXPECT_EQ(out[i].quotation.text, in[i].quotation.text) << i;
            EXPECT_EQ(out[i].author.text, in[i].author.text) << i;
        }
    }
}

TEST(PackAndList, PackOfListStoresTheSameBytes) {
    DriveRoot first, second;
    first.RemoveVesk();
    second.RemoveVesk();
    ASSERT_EQ(Pack(first, EdgeCollection()).status, 0);
    const Listed listed = List(first.Path());
    ASSERT_EQ(Pack(second, listed.out).status, 0);
    // Compares the coded bytes, not the expanded texts: reading the listing back must lead pack to
    // the same coding. The second listing must then equal the first, so another round would change
    // nothing.
    EXPECT_EQ(StoredTexts(second), StoredTexts(first));
    EXPECT_EQ(List(second.Path()).out, listed.out);
}

TEST(PackAndList, PackOfListOfAnyReadableSetKeepsTheExpandedTexts) {
    // Codings pack would not choose, shared texts, odd order, unused records.
    DataSet set;
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, \x81 and the "a" after it would be read as one number.
    const std::int16_t shared = set.AddQuote(
        "T\x81"
        "a"
        "\xCD"
        "he "
        "\x80"
        " of it");
    // No index record points here. List goes by the index, so this text must not appear after
    // repacking.
    set.AddQuote("never pointed at");
    // Plain words that pack would code more briefly, so the repacked bytes are expected to differ
    // while the text stays the same.
    const std::int16_t uncoded = set.AddQuote("the and the of");
    const std::int16_t author = set.AddAuthor("\xC4\xE3 th");
    set.AddIndex(uncoded, author);
    // Two records share one quotation. Each must come back as an entry of its own, in index order.
    set.AddIndex(shared, set.AddAuthor(""));
    set.AddIndex(shared, author);
    DriveRoot odd(set);
    const Listed listed = List(odd.Path());
    ASSERT_EQ(listed.status, 0) << listed.report;
    DriveRoot repacked;
    repacked.RemoveVesk();
    ASSERT_EQ(Pack(repacked, listed.out).status, 0);
    const auto before = StoredTexts(odd), after = StoredTexts(repacked);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Expanded texts are compared, since the stored bytes may rightly differ: pack picks its
        // own coding.
        EXPECT_EQ(ExpandText(ShortText(after[i].first)).View(),
                  ExpandText(ShortText(before[i].first)).View());
        EXPECT_EQ(ExpandText(ShortText(after[i].second)).View(),
                  ExpandText(ShortText(before[i].second)).View());
        // The coding pack picks may be no longer than the one it replaces; otherwise a set that
        // just fits could fail to pack again.
        EXPECT_LE(after[i].first.size(), before[i].first.size());
    }
}

TEST(PackAndList, PackOfListRebuildsAwkwardTextsRecordForRecord) {
    // Texts that could be misread in the collection format: a lone "%", backslashes and things
    // that look like escapes, control characters, leading dashes, blanks alone and an empty
    // quotation. Each must survive listing and packing exactly, which rests on the escapes list
    // writes.
    const std::pair<const char*, const char*> texts[] = {
        {"%", ""},
        {"%   ", "%"},
        {"% %", "-- x"},
        {"\\", "\\\\"},
        {"\\x41 is no A; \\\\ nor is \\q", "ends \\"},
        {"bell \a, tab \t, CR \r, LF \n, DEL \x7F", "\x01\x1F"},
        {"-- not an author", "--Name"},
        {"   ", " "},
        {"", "x"},
        {"--Name", ""},
    };
    DataSet set;
    for (const auto& [quotation, author] : texts) set.Add(quotation, author);
    DriveRoot first(set);
    const Listed listed = List(first.Path());
    ASSERT_EQ(listed.status, 0) << listed.report;
    DriveRoot second;
    second.RemoveVesk();
    const Packed packed = Pack(second, listed.out);
    ASSERT_EQ(packed.status, 0) << packed.report;
    // "--Name" occurs once as an author and once as a quotation. Pack must not remark on either
    // when the text comes from list.
    EXPECT_EQ(packed.report.find("--Name"), std::string::npos) << packed.report;
    const auto before = StoredTexts(first), after = StoredTexts(second);
    ASSERT_EQ(after.size(), std::size(texts));
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Checked against the table itself, not the first set, so an error made while building
        // that set would show too.
        EXPECT_EQ(ExpandText(ShortText(after[i].first)).View(), texts[i].first) << i;
        EXPECT_EQ(ExpandText(ShortText(after[i].second)).View(), texts[i].second) << i;
    }
    EXPECT_EQ(List(second.Path()).out, listed.out);
}

// One collection that pack must refuse, with the start of the message it must give.
struct Refusal {
    const char* name;
    std::string collection;
    const char* message;  // the report starts with it (after the file's path, for ":")
};

TEST(PackAndList, EachRefusalNamesFileAndLineAndChangesNothing) {
    const Refusal refusals[] = {
        {"empty", "\n%\n", "nothing written: the collection holds no entries\n"},
        {"tab", "ok\n-- a\n%\nbad\tline\n", ":4:4: character U+0009 (a tab) cannot be stored"},
        {"too long", "ok\n%\n" + std::string(300, 'a') + "\n", ":3: quotation of 300 characters"},
        {"long author", "ok\n-- " + std::string(40, 'z') + "\n", ":2: author of 40 characters"},
        {"unbreakable", "ok\n%\nwords then\n" + std::string(45, 'y') + "\n",
         ":4:1: the window cannot"},
    };
    for (const Refusal& r : refusals) {
        // A set is in place beforehand, so that "nothing written" can be checked by comparing its
        // three files before and after.
        DataSet old;
        old.Add("old quotation", "old author");
        DriveRoot drive(old);
        const FileState index = drive.State(DataFileRole::Index);
        const FileState quotes = drive.State(DataFileRole::Quotation);
        const FileState authors = drive.State(DataFileRole::Author);
        const Packed packed = Pack(drive, r.collection, "mine.txt");
        EXPECT_EQ(packed.status, 1) << r.name;
        const std::string start =
            r.message[0] == ':' ? drive.Path() + "/mine.txt" + r.message : r.message;
        // With a start position of 0, rfind can match at the front alone, so this tests how the
        // report begins.
        EXPECT_EQ(packed.report.rfind(start, 0), 0u) << r.name << ": " << packed.report;
        EXPECT_NE(packed.report.find("nothing written"), std::string::npos) << r.name;
        EXPECT_EQ(drive.State(DataFileRole::Index), index) << r.name;
        EXPECT_EQ(drive.State(DataFileRole::Quotation), quotes) << r.name;
        EXPECT_EQ(drive.State(DataFileRole::Author), authors) << r.name;
    }
}

// No entry that can be stored has a line longer than 1,021 bytes (255
// characters, each written as an escape, and a CR): such a line ends the
// reading at once, with or without --fit, however long it would run on.
TEST(PackAndList, ALineLongerThanAnyEntryCanBeEndsTheReading) {
    std::string escaped;
    // Each of the 255 characters takes 4 bytes as an escape, 1,020 in all, and the CR makes 1,021.
    // Letters and blanks take turns so that the window can break the text; otherwise it would be
    // refused for another reason.
    for (int i = 0; i < MaxQuotationBytes; ++i) escaped += i % 2 == 0 ? "\\x41" : "\\x20";
    DriveRoot drive;
    const Packed longest = Pack(drive, escaped + "\r\n-- A\n");
    EXPECT_EQ(longest.status, 0) << longest.report;
    EXPECT_EQ(longest.report, "");
    for (bool fit : {false, true}) {
        const std::string over = "ok\n%\n" + escaped + "xy\n%\nbad\tline\n";
        const Packed refused = PackFiles(drive, {{"long.txt", over}}, fit);
        EXPECT_EQ(refused.status, 1) << fit;
        EXPECT_EQ(refused.report, drive.Path() +
                                      "/long.txt:3: a line of more than 1021 bytes, longer than "
                                      "any entry can be; the rest is not read\n"
                                      "nothing written: 1 refusal\n")
            << fit;
    }
}

TEST(PackAndList, EveryRefusalIsReportedAtOnce) {
    DriveRoot drive;
    const Packed packed =
        Pack(drive, "a\tb\n%\n" + std::string(256, 'c') + "\n%\nfine\n-- \x01\n", "q.txt");
    EXPECT_EQ(packed.status, 1);
    EXPECT_NE(packed.report.find("/q.txt:1:2: "), std::string::npos) << packed.report;
    EXPECT_NE(packed.report.find("/q.txt:3: "), std::string::npos);
    EXPECT_NE(packed.report.find("/q.txt:6:4: "), std::string::npos);
    EXPECT_NE(packed.report.find("nothing written: 3 refusals\n"), std::string::npos);
}

TEST(PackAndList, SeveralFilesMakeOneSetInOrder) {
    DriveRoot drive;
    // The first file has no "%" after its last entry, so the end of a file must end an entry too;
    // otherwise "Two" and "Three" would run together. The file in the middle adds nothing and is
    // no error, although a collection with no entries at all is refused.
    const Packed packed = PackFiles(drive, {{"a.txt", "One\n-- A\n%\nTwo\n-- B\n"},
                                            {"empty.txt", "\n%\n"},
                                            {"b.txt", "Three\n-- A\n% \nstill three\n"}});
    ASSERT_EQ(packed.status, 0) << packed.report;
    EXPECT_EQ(packed.report, drive.Path() +
                                 "/b.txt:3: warning: this line is not a separator (only \"%\" "
                                 "alone is, with nothing after it); it is packed as quotation "
                                 "text\n");
    // Because "% " with a blank is no separator, "-- A" is no longer the last line of its entry
    // and becomes quotation text. The blank after "%" and the one that joins the lines give the
    // two blanks before "still", and the entry ends up without an author.
    EXPECT_EQ(List(drive.Path()).out,
              "One\n-- A\n%\nTwo\n-- B\n%\nThree -- A %  still three\n-- \n");

    const Packed refused = PackFiles(drive, {{"a.txt", "fine\n"}, {"b.txt", "bad\x01\n"}});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.report.rfind(drive.Path() + "/b.txt:1:4: character U+0001", 0), 0u)
        << refused.report;
}

// Entries of distinct quotations of 11 characters: 3 quotation records each,
// so that 10,923 of them (starting at records 0 to 32,766) fill the records a
// start can name.
std::string Numbered(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) {
        char quotation[24];
        // Six padded digits keep the length the same for all numbers: 1 + 6 + 4 = 11 characters,
        // and with the zero byte 12, which is three records of 4 bytes.
        std::snprintf(quotation, sizeof quotation, "Q%06dxyzw", i);
        text += std::string(quotation) + "\n-- A\n%\n";
    }
    return text;
}

TEST(PackAndList, FitPacksTheEntriesThatFitAndSaysWhatItLeftOut) {
    // 12,000 entries where 10,923 fit. The limit falls inside the second file, so the report must
    // name that file and count the line within it.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"first.txt", Numbered(0, 6000)}, {"second.txt", Numbered(6000, 6000)}};
    DataSet old;
    old.Add("old quotation", "old author");
    DriveRoot drive(old);
    const FileState before = drive.State(DataFileRole::Index);

    // Without --fit an overfull collection is refused whole: the old set stays as it was, and the
    // report mentions the option that would help.
    const Packed refused = PackFiles(drive, files);
    EXPECT_EQ(refused.status, 1);
    // Entry 10,924 is the first that does not fit: line 3 * 4923 + 1 of the second file.
    EXPECT_EQ(
        refused.report.rfind(drive.Path() + "/second.txt:14770: the quotation file is full", 0), 0u)
        << refused.report;
    EXPECT_NE(refused.report.find("--fit"), std::string::npos);
    EXPECT_EQ(drive.State(DataFileRole::Index), before);

    // The same files again. 12,000 - 10,923 leaves 1,077 entries out, told in one line, and the
    // status is 0 because leaving out was asked for.
    const Packed fitted = PackFiles(drive, files, true);
    ASSERT_EQ(fitted.status, 0) << fitted.report;
    EXPECT_EQ(fitted.report, drive.Path() +
                                 "/second.txt:14770: left out 1077 entries from here on: the "
                                 "quotation file is full: a new quotation must start within "
                                 "records 0 to 32767 (128 KiB)\n");
    const std::vector<CollectionEntry> listed = ParseCollection(List(drive.Path()).out);
    ASSERT_EQ(listed.size(), 10923u);
    // Numbers start at 0, so the 10,923rd entry is number 10922.
    EXPECT_EQ(listed.back().quotation.text, "Q010922xyzw");
}

// --sample fills the set with entries of every file, each about in its share,
// and chooses the same again with the seed it says.
TEST(PackAndList, SampleFillsTheSetFromEveryFileAndSaysItsSeed) {
    DriveRoot drive;
    // Packs the same 18,000 entries afresh on each call and returns the report with the listing,
    // so runs that differ in the seed alone can be compared.
    const auto pack = [&drive](std::optional<std::uint64_t> seed) {
        PackRequest request{{}, drive.Path(), true, true, seed};
        for (const auto& [name, from, count] :
             {std::tuple{"first.txt", 0, 12000}, std::tuple{"second.txt", 12000, 6000}}) {
            request.files.push_back(drive.Path() + "/" + name);
            WriteHostFile(request.files.back(), Numbered(from, count));
        }
        std::ostringstream out, report;
        EXPECT_EQ(PackCollection(request, out, report), 0) << report.str();
        return std::pair{report.str(), List(drive.Path()).out};
    };
    const auto [report, listing] = pack(7);
    const std::vector<CollectionEntry> listed = ParseCollection(listing);
    // As many as --fit packs in order, within a few.
    EXPECT_GT(listed.size(), 10900u);
    // The upper bound is what the quotation file can hold when each text takes three records; a
    // larger sample could not have been stored.
    EXPECT_LE(listed.size(), 10923u);
    long first = 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        // Characters 1 to 6 are the entry's number. Numbers below 12,000 were written to the first
        // file, so the number tells where an entry came from.
        const long number = std::stol(listed[i].quotation.text.substr(1, 6));
        if (number < 12000) ++first;
        // In the order they were read.
        if (i > 0) {
            // Strictly rising numbers prove two things at once: the reading order was kept, and no
            // entry was chosen twice.
            EXPECT_LT(std::stol(listed[i - 1].quotation.text.substr(1, 6)), number);
        }
    }
    const long second = static_cast<long>(listed.size()) - first;
    // Two thirds and one third of the entries read, and of the set.
    EXPECT_NEAR(static_cast<double>(first) / static_cast<double>(listed.size()), 2.0 / 3, 0.03);
    // The counts come from the listing, so the report must state what really went into the set,
    // file by file.
    EXPECT_EQ(report, "chose " + std::to_string(listed.size()) +
                          " of 18000 entries at random to fill the set, with seed 7 (--seed 7 "
                          "chooses the same again):\n  " +
                          drive.Path() + "/first.txt: " + std::to_string(first) +
                          " of 12000 entries\n  " + drive.Path() +
                          "/second.txt: " + std::to_string(second) + " of 6000 entries\n");
    EXPECT_EQ(pack(7).second, listing);
    // Guards against a seed that is accepted but not used: another seed must give another choice.
    EXPECT_NE(pack(8).second, listing);
    // Without a seed, one is chosen and said; given again, it chooses alike.
    const auto [unseeded_report, unseeded] = pack(std::nullopt);
    // The phrase is 10 characters long, so the number starts at `at + 10`. stoull stops at the
    // first character that is no digit.
    const std::size_t at = unseeded_report.find("with seed ");
    ASSERT_NE(at, std::string::npos) << unseeded_report;
    const std::uint64_t said = std::stoull(unseeded_report.substr(at + 10));
    EXPECT_EQ(pack(said).second, unseeded);
}

TEST(PackAndList, SampleOfACollectionThatFitsKeepsItAll) {
    DriveRoot drive;
    // Sampling is asked for without --fit. Nothing has to be chosen, so the seed is not mentioned
    // in the report.
    PackRequest request{{}, drive.Path(), false, true, 1};
    request.files.push_back(drive.Path() + "/few.txt");
    WriteHostFile(request.files.back(), Numbered(0, 100));
    std::ostringstream out, report;
    ASSERT_EQ(PackCollection(request, out, report), 0) << report.str();
    EXPECT_EQ(report.str(), "all 100 entries fit the set: none had to be chosen\n");
    EXPECT_EQ(List(drive.Path()).out, List(drive.Path()).out);
    EXPECT_EQ(ParseCollection(List(drive.Path()).out).size(), 100u);
}

TEST(PackAndList, TheIndexEndsAtEntry65535) {
    std::string many;
    for (int i = 0; i < 65535; ++i) many += "q\n%\n";
    DriveRoot drive;
    const Packed refused = Pack(drive, many + "over\n%\nand more\n", "many.txt");
    EXPECT_EQ(refused.status, 1);
    // Two entries are over the limit but there is one refusal, since reading ends at the first of
    // them. With --fit, below, both are counted as left out.
    EXPECT_EQ(refused.report, drive.Path() +
                                  "/many.txt:131071: entry 65536: a set holds at most 65535 "
                                  "entries (--fit packs those that fit); the rest is not read\n"
                                  "nothing written: 1 refusal\n");
    const Packed fitted = PackFiles(drive, {{"many.txt", many + "over\n%\nand more\n"}}, true);
    EXPECT_EQ(fitted.status, 0);
    EXPECT_EQ(fitted.report, drive.Path() +
                                 "/many.txt:131071: left out 2 entries from here on: a set holds "
                                 "at most 65535 entries\n");
}

TEST(PackAndList, WideAuthorIsPackedWithAWarning) {
    DriveRoot drive;
    // 36 letters and " the the" make 44 characters, more than the 40 that fit on the screen, while
    // the coded words keep the author within its 39 bytes. It can be stored, so pack warns and
    // goes on; the 40 letters of "long author" above need 40 bytes and are refused.
    const Packed packed = Pack(drive, "ok\n-- " + std::string(36, 'n') + " the the\n");
    EXPECT_EQ(packed.status, 0);
    EXPECT_NE(packed.report.find("quotes.txt:2: warning: author of 44 characters"),
              std::string::npos)
        << packed.report;
}

TEST(PackAndList, ListEscapesWhatWouldNotReadBack) {
    DataSet set;
    // Control characters and the backslash come out as escapes without a report, because pack
    // reads them back unchanged. The 0xFF byte further down cannot be given back, so it alone is
    // reported and makes the status 1.
    set.Add("bell \x07 and \\ kept", "tab\tname");
    set.Add("%", "");
    set.Add("drop \xFF", "");
    const Listed listed = List(set);
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.out,
              "bell \\x07 and \\\\ kept\n-- tab\\x09name\n%\n\\x25\n-- \n%\ndrop \n-- \n");
    EXPECT_EQ(listed.report, "record 2: byte 0xFF has no fragment and is left out\n");
}

TEST(PackAndList, ListReportsBrokenRecordsAndGoesOn) {
    DataSet set;
    set.Add("first", "one");
    // Five records in all: the first and the last are sound, 1 and 2 each have one bad start, and
    // 3 has a text that is too long. The bad ones stand in the middle to show that the listing
    // goes on past them.
    set.AddIndex(-1, 0);   // QuoteStart out of range
    set.AddIndex(0, 500);  // AuthorStart past the file
    set.Add(std::string(300, 'L'), "long");
    set.Add("last", "two");
    const Listed listed = List(set);
    EXPECT_EQ(listed.status, 1);
    EXPECT_NE(listed.report.find("record 1: quotation at record -1 cannot be read: code 100"),
              std::string::npos)
        << listed.report;
    EXPECT_NE(listed.report.find("record 2: author at record 500"), std::string::npos);
    EXPECT_NE(listed.report.find("record 3: quotation longer than 255"), std::string::npos);
    const std::vector<CollectionEntry> entries = ParseCollection(listed.out);
    // Records 1 and 2 are left out, while record 3 stays, cut to its first 255 characters.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].quotation.text, "first");
    EXPECT_EQ(entries[1].quotation.text, std::string(MaxQuotationBytes, 'L'));
    EXPECT_EQ(entries[2].quotation.text, "last");
}

TEST(PackAndList, ListSurvivesRandomDamage) {
    // The seed is fixed and the standard defines this generator's sequence, so a failing round
    // comes up again on the next run.
    std::mt19937 random(11);
    DataSet base;
    base.Add("The only way to have a friend is to be one.", "Emerson");
    base.Add("Brevity \x80 soul \xFE wit.", "\x95 Bard");
    for (int round = 0; round < 200; ++round) {
        DataSet set = base;
        std::string* files[] = {&set.index, &set.quotes, &set.authors};
        for (int edits = 0; edits < 4; ++edits) {
            std::string& file = *files[random() % 3];
            // Four edits a round, each to one of the three files. About one in four sets the
            // length to 0 to 11 bytes, cutting or filling up; the rest overwrite a single byte. An
            // empty file has to take the first path, as a remainder by a size of 0 is undefined.
            if (file.empty() || random() % 4 == 0) {
                file.resize(random() % 12, static_cast<char>(random()));
            } else {
                file[random() % file.size()] = static_cast<char>(random());
            }
        }
        const Listed listed = List(set);
        EXPECT_TRUE(listed.status == 0 || listed.status == 1);
        // Whatever the damage, the status and the report must agree: 0 exactly when nothing was
        // said.
        EXPECT_EQ(listed.status == 0, listed.report.empty()) << listed.report;
    }
}

TEST(PackAndList, ListOfAMissingSetSaysWhichFile) {
    DriveRoot drive;
    drive.Remove(DataFileRole::Quotation);
    const Listed listed = List(drive.Path());
    EXPECT_EQ(listed.status, 1);
    // The other two files are there, but nothing may be listed when one is missing.
    EXPECT_EQ(listed.out, "");
    EXPECT_EQ(listed.report, "quotation file " + drive.Path() +
                                 "/vesk/vesk300q.dat cannot be opened: code 2, file not found\n");
}

// A failure at any byte of any file: list reports it, lists what it can
// and never reports success.
TEST(PackAndList, ListReportsAFailureAtAnyByte) {
    DataSet set;
    set.Add("The only way to have a friend is to be one.", "Emerson");
    set.Add("Brevity is the soul of wit.", "Shakespeare");
    for (DataFileRole role : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        // New files for each role, so the error set in one file does not carry over to the next.
        MemoryFiles files;
        AddToMemory(set, files);
        MemoryFile& file = *files.Find(DataFileDosName(role));
        // Tries each byte as the point where reading starts to fail, which covers failures between
        // records as well as inside them.
        for (std::size_t at = 0; at < file.bytes.size(); ++at) {
            file.read_error_from = at;
            file.read_error = 154;
            const Listed listed = List(files, "DIR");
            const std::string where = DataFileLeaf(role) + " byte " + std::to_string(at);
            EXPECT_NE(listed.report.find("code 154"), std::string::npos) << where;
            EXPECT_EQ(listed.status, 1) << where;
            // There are two entries and at least one must be lost. Listing both would mean that a
            // failed read had passed for data.
            EXPECT_LT(ParseCollection(listed.out).size(), 2u) << where;
        }
    }
}

// Records from 65,535 on are never drawn: list says so once and stops there,
// however large the index.
TEST(PackAndList, ListStopsAtTheLastRecordThatCanBeDrawn) {
    // Index sizes whose record counts, cut to 32 bits, would read as 0 and
    // as 199.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {2ULL << 30, "536870911"},
        {(16ULL << 30) + 796, "4294967494"},
        {1ULL << 40, "274877906943"},
    };
    for (const auto& [bytes, last] : sizes) {
        DataSet set;
        set.Add("Zero", "Nobody");
        MemoryFiles files;
        AddToMemory(set, files);
        MemoryFile& index = *files.Find(DataFileDosName(DataFileRole::Index));
        index.bytes.clear();
        // The index is a hole of that size with no bytes stored, so the test need not hold
        // gigabytes in memory.
        index.hole = bytes;
        const Listed listed = List(files, "DIR");
        EXPECT_EQ(listed.status, 1) << bytes;
        EXPECT_EQ(listed.report, std::string("index file: records from 65535 to ") + last +
                                     " are never drawn, and are not listed\n");
        EXPECT_EQ(ParseCollection(listed.out).size(), 65535u) << bytes;
        // 65,535 records are 262,140 bytes. One more block is allowed because reads go by blocks,
        // but the rest of the index must stay untouched.
        EXPECT_LE(index.highest_byte_read, 65535u * 4 + ReadBlockSize) << bytes;
    }
}

// An index without one whole record has nothing to list: list says so and
// exits with 1, as vesk300 stops on it.
TEST(PackAndList, ListOfAnIndexWithoutAWholeRecordSaysSo) {
    // An empty index, and one of 3 bytes, one short of a record. The length is given because a
    // string made from the literal alone would end at its first zero and be empty too.
    for (const std::string& index : {std::string(), std::string("\0\0\0", 3)}) {
        DataSet set;
        set.Add("Never listed", "Nobody");
        // Replaces the index alone; the texts are still there, so the message must come from the
        // missing records.
        set.index = index;
        const Listed listed = List(set);
        EXPECT_EQ(listed.status, 1) << index.size();
        EXPECT_EQ(listed.out, "");
        EXPECT_EQ(listed.report,
                  "index file: it holds no whole record, so there is nothing to "
                  "list (vesk300 stops on it with code 100)\n")
            << index.size();
    }
}

}  // namespace
