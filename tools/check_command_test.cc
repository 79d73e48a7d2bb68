// check on hand-broken sets held in memory: one case per rule, each finding
// with its record; a failure at any byte; an index of gigabytes; and the set
// on the host under upper-case names.
#include "tools/check_command.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "store/fragment_table.h"
#include "store/minimal_coding.h"
#include "store/posix_files.h"
#include "tests/support/data_set.h"

namespace {

struct Checked {
    int status;
    std::string output;
};

// Runs the check with its output captured. `drive` only supplies the path shown in messages; the
// files come from `files`.
Checked Check(FileServices& files, const std::string& drive = "DIR") {
    std::ostringstream out;
    const int status = CheckDataSet(files, drive, out);
    return {status, out.str()};
}

// Puts the set into memory files without any fault and checks it there.
Checked Check(const DataSet& set) {
    MemoryFiles files;
    AddToMemory(set, files);
    return Check(files);
}

// Gives a test the memory file itself, to set errors or sizes on. The file must already have been
// added, since the result of Find is dereferenced untested.
MemoryFile& File(MemoryFiles& files, DataFileRole role) {
    return *files.Find(DataFileDosName(role));
}

// A clean set of three records; the cases break it.
DataSet CleanSet() {
    // The records are 0 to 2, so a text that a case adds is reported as record 3. Coded and plain
    // texts are mixed, which has both kinds pass through the check.
    DataSet set;
    set.Add(MinimalCoding("The only way to have a friend is to be one."),
            MinimalCoding("Ralph Waldo Emerson"));
    set.Add("Brevity is the soul of wit.", "William Shakespeare");
    set.Add(MinimalCoding("Well done is better than well said."), "Benjamin Franklin");
    return set;
}

TEST(CheckDataSet, CleanSetPassesWithASummary) {
    const Checked checked = Check(CleanSet());
    // The whole report is attached to the expectation, so a failure shows which finding was
    // unexpected.
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find("records: 3\n"), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("quotations: 3 texts"), std::string::npos);
    EXPECT_NE(checked.output.find("authors: 3 texts"), std::string::npos);
    // The newline right after the 0 matters: with findings, a bracket with the two counts would
    // follow the number.
    EXPECT_NE(checked.output.find("findings: 0\n"), std::string::npos);
    // Two of the texts are coded, so the coding saves something.
    EXPECT_EQ(checked.output.find("saves 0.0%"), std::string::npos) << checked.output;
}

// Tries `start` at the beginning of the text and after each newline, so words in the middle of a
// line do not match.
bool HasLineStartingWith(const std::string& text, std::string_view start) {
    for (std::size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        if (std::string_view(text).substr(at).starts_with(start)) return true;
        // Needed to end the loop: after a last line without a newline, find gives npos, and npos +
        // 1 wraps to 0, which would start again at the top.
        if (text.find('\n', at) == std::string::npos) break;
    }
    return false;
}

// One way to break the clean set and what check must say about it. Either edit may be left null.
struct Case {
    const char* name;
    std::function<void(DataSet&)> edit_set;        // before the files are made
    // Faults such as an open error belong to a memory file and not to the set's bytes, so they can
    // be set only once the files exist.
    std::function<void(MemoryFiles&)> edit_files;  // after
    std::string finding;                           // a line of the output starts with it
    // Most rows break a rule and rely on this default; rows for lesser troubles give 0 at their
    // end.
    int status = 1;                                // 0 for a lesser trouble
};

TEST(CheckDataSet, FindsEachTroubleWithItsRecordAndText) {
    const Case cases[] = {
        {"rule 1: a missing file", nullptr,
         [](MemoryFiles& f) { File(f, DataFileRole::Author).open_error = 2; },
         "author file: rule 1: DIR/vesk/vesk300a.dat cannot be opened as vesk300 opens it: "
         "code 2"},
        {"rule 1: marked read-only", nullptr,
         [](MemoryFiles& f) { File(f, DataFileRole::Quotation).open_error = 5; },
         "quotation file: rule 1: DIR/vesk/vesk300q.dat"},
        {"rule 1: its size unknown", nullptr,
         [](MemoryFiles& f) { File(f, DataFileRole::Index).size_error = 162; },
         "index file: rule 1: "},
        {"rule 2: an index of 3 bytes", [](DataSet& s) { s.index = "abc"; }, nullptr,
         "index file: rule 2: "},
        {"rule 2: more than 65,535 records",
         [](DataSet& s) {
             // Repeats a good first record, so the added records bring no trouble of their own.
             // The index grows to 65536 * 4 = 262144 bytes, one record over the limit.
             const std::string record = s.index.substr(0, 4);
             while (s.index.size() < 65536 * 4) s.index += record;
         },
         nullptr, "index file: rule 2: "},
        {"rule 3: a negative QuoteStart",
         [](DataSet& s) { s.index[5] = '\xFF', s.index[4] = '\xFF'; }, nullptr,
         "record 1: rule 3: QuoteStart -1 is negative"},
        {"rule 3: an AuthorStart past the file",
         [](DataSet& s) { s.index[10] = static_cast<char>(s.authors.size() / 2); }, nullptr,
         "record 2 \"Well done is better...\": rule 3: AuthorStart"},
        {"rule 4: a quotation of 256 bytes",
         [](DataSet& s) {
             // One byte over the limit of 255. The finding names the text by 30 letters because
             // its single word is longer than FirstWords shows.
             const std::int16_t start = s.AddQuote(std::string(MaxQuotationBytes + 1, 'a'));
             s.AddIndex(start, 0);
         },
         nullptr,
         "record 3 \"" + std::string(30, 'a') + "...\": rule 4: the quotation has more than 255"},
        {"rule 4: an author of 40 bytes",
         [](DataSet& s) { s.AddIndex(0, s.AddAuthor(std::string(MaxAuthorBytes + 1, 'b'))); },
         nullptr,
         "record 3 \"The only way to...\": rule 4: author \"" + std::string(MaxAuthorBytes, 'b') +
             "\" has more than 39 bytes"},
        {"rule 4: no zero before the end of the file",
         [](DataSet& s) {
             while (s.quotes.size() % 4 != 0) s.quotes += '\0';
             // The padding before makes the size a multiple of 4, so size / 4 is the record at
             // which the next four letters begin.
             s.AddIndex(static_cast<std::int16_t>(s.quotes.size() / 4), 0);
             s.quotes += "abcd";  // a last record without a zero
         },
         nullptr, "record 3: rule 4: quotation at record "},
        {"rule 4: the zero in the short final piece",
         [](DataSet& s) {
             while (s.quotes.size() % 4 != 0) s.quotes += '\0';
             s.AddIndex(static_cast<std::int16_t>(s.quotes.size() / 4), 0);
             // The four letters fill a whole record and the zero lands in a piece of one byte
             // after it, which is no whole record. The length 5 is given because the string would
             // otherwise end before the zero.
             s.quotes += std::string("abcd\0", 5);
         },
         nullptr, "record 3: rule 4: quotation at record "},
        {"rule 5: a byte 0xFF",
         [](DataSet& s) {
             // "bad " takes four bytes, so the odd byte is stored byte 5, counted from 1. It
             // expands to nothing, which leaves two blanks together in the name.
             s.AddIndex(
                 s.AddQuote("bad " + std::string(1, static_cast<char>(NoFragmentByte)) + " byte"),
                 0);
         },
         nullptr, "record 3 \"bad  byte\": rule 5: the quotation: stored byte 5 is 0xFF"},
        {"rule 6: a run of 39 non-blanks",
         [](DataSet& s) {
             // 38 + 1 letters without a blank, the shortest run that cannot be cut. The name shows
             // "ab " and 27 of them, 30 characters in all.
             s.AddIndex(s.AddQuote("ab " + std::string(QuotationLineLength + 1, 'c')), 0);
         },
         nullptr,
         "record 3 \"ab " + std::string(27, 'c') +
             "...\": rule 6: the window cannot cut the quotation into lines of 38: \"" +
             std::string(24, 'c') + "\"... has 39 characters without a blank"},
        {"rule 6: made by codes",
         [](DataSet& s) {
             // Codes of "to" and literal letters: 40 characters, no blank.
             s.AddIndex(s.AddQuote(std::string(9, '\xFA') + "tototo" + std::string(8, '\xFA')), 0);
         },
         nullptr, "record 3 \"tototototototototototototototo...\": rule 6: "},
        {"cut: a coded quotation of 255 characters",
         [](DataSet& s) {
             std::string text;
             while (text.size() < MaxQuotationBytes) text += "the and ";
             // Eight characters at a time reach 256, and this drops the last blank. The result
             // expands to 255, one over the 254 that can be shown, but its coded form is short
             // enough to keep rule 4.
             text.resize(MaxQuotationBytes);
             s.AddIndex(s.AddQuote(MinimalCoding(text)), 0);
         },
         nullptr, "record 3 \"the and the and...\": cut: the quotation expands to 255 characters",
         0},
        {"width: an author of 41 characters",
         [](DataSet& s) {
             // Ten times four characters and the "x" make 41, one more than the field. It is coded
             // so that it stays within 39 bytes; stored plain it would break rule 4 and the status
             // would be 1.
             std::string author;
             for (int i = 0; i < 10; ++i) author += "the ";
             s.AddIndex(0, s.AddAuthor(MinimalCoding(author + "x")));
         },
         nullptr,
         "record 3 \"The only way to...\": width: author \"the the the the the the the the the the "
         "x\" of 41 characters is wider than the window's author field of 40",
         0},
        {"width: an author named with the collection's escapes",
         [](DataSet& s) {
             // Seven characters of path, nine times "the " and the "x" make 44. The message shows
             // each backslash doubled, but the width counts the characters before escaping.
             s.AddIndex(
                 0, s.AddAuthor(MinimalCoding("C:\\DOS\\the the the the the the the the the x")));
         },
         nullptr,
         "record 3 \"The only way to...\": width: author \"C:\\\\DOS\\\\the the the the the the "
         "the the the "
         "x\" of 44 characters is wider than the window's author field of 40",
         0},
        {"width: coded wide",
         [](DataSet& s) { s.AddIndex(0, s.AddAuthor(std::string(11, '\x80'))); }, nullptr,
         "record 3 \"The only way to...\": width: author \"", 0},
        {"print: a bell in a quotation", [](DataSet& s) { s.AddIndex(s.AddQuote("ring \x07"), 0); },
         nullptr, "record 3 \"ring \\x07\": print: the quotation: character 6 is 0x07", 0},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so no edit carries over into the next.
        DataSet set = CleanSet();
        // An empty std::function tests as false; calling it would throw.
        if (c.edit_set) c.edit_set(set);
        MemoryFiles files;
        AddToMemory(set, files);
        // Must follow AddToMemory, because File needs the files to be there.
        if (c.edit_files) c.edit_files(files);
        const Checked checked = Check(files);
        EXPECT_EQ(checked.status, c.status) << c.name << '\n' << checked.output;
        EXPECT_TRUE(HasLineStartingWith(checked.output, c.finding)) << c.name << '\n'
                                                                    << checked.output;
        // A lesser case must give exactly one finding and no broken rule. For the others " broken
        // rule" is enough and matches the plural too, since one edit may break more than one rule.
        EXPECT_NE(checked.output.find(c.status == 0 ? "findings: 1 (0 broken rules, 1 lesser "
                                                      "trouble)\n"
                                                    : " broken rule"),
                  std::string::npos)
            << c.name << '\n'
            << checked.output;
    }
}

TEST(CheckDataSet, SharedBrokenTextIsFoundForEveryRecord) {
    DataSet set = CleanSet();
    // 300 letters break rule 4. The two records below share this start but have different authors,
    // so the finding must come from the shared quotation each time.
    const std::int16_t bad = set.AddQuote(std::string(300, 'x'));
    set.AddIndex(bad, 0);
    set.AddIndex(bad, 1);
    const Checked checked = Check(set);
    const std::string name = "\"" + std::string(30, 'x') + "...\": rule 4";
    EXPECT_NE(checked.output.find("record 3 " + name), std::string::npos) << checked.output;
    EXPECT_NE(checked.output.find("record 4 " + name), std::string::npos);
    // Three clean quotations and the shared one: the tally counts a text once, however many
    // records point at it.
    EXPECT_NE(checked.output.find("quotations: 4 texts"), std::string::npos) << checked.output;
}

// Which bytes of a file a reader of `set` needs: all of the index; of the
// other two, every record from a text's start to the record of its zero.
std::vector<bool> NeededBytes(const DataSet& set, DataFileRole role) {
    if (role == DataFileRole::Index) return std::vector<bool>(set.index.size(), true);
    const std::string& bytes = role == DataFileRole::Quotation ? set.quotes : set.authors;
    const std::size_t record = role == DataFileRole::Quotation ? 4 : 2;
    std::vector<bool> needed(bytes.size(), false);
    // Steps through whole 4-byte index records; a shorter rest at the end would be passed over.
    for (std::size_t at = 0; at + 4 <= set.index.size(); at += 4) {
        const IndexRecord entry =
            DecodeIndexRecord(reinterpret_cast<const std::uint8_t*>(set.index.data() + at));
        const auto start =
            static_cast<std::size_t>(role == DataFileRole::Quotation ? entry.quote_start
                                                                     : entry.author_start) *
            record;
        // Rounds up to the end of the record that holds the zero: with 4-byte records a zero at
        // byte 26 gives (6 + 1) * 4 = 28, so the padding byte 27 counts as needed. Each start must
        // have a zero after it, as in the clean set; otherwise find gives npos and the range means
        // nothing.
        const std::size_t end = (bytes.find('\0', start) / record + 1) * record;
        for (std::size_t i = start; i < end; ++i) needed[i] = true;
    }
    return needed;
}

// Any byte of any file can fail to be read: exactly the bytes that are
// needed give a finding, and the rest of the set is checked all the same.
TEST(CheckDataSet, AFailureAtAnyNeededByteIsAFinding) {
    const DataSet set = CleanSet();
    for (DataFileRole role : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        const std::vector<bool> needed = NeededBytes(set, role);
        // Tries every byte of the file in turn, with new memory files each time so that one
        // failure is set at a time.
        for (std::size_t at = 0; at < needed.size(); ++at) {
            MemoryFiles files;
            AddToMemory(set, files);
            File(files, role).read_error_from = at;
            File(files, role).read_error = 162;
            const Checked checked = Check(files);
            const std::string where = DataFileLeaf(role) + " byte " + std::to_string(at);
            EXPECT_EQ(checked.status, needed[at] ? 1 : 0) << where << '\n' << checked.output;
            // The number set as the read error must turn up in the report, which ties the finding
            // to this failure and not to some other trouble.
            EXPECT_EQ(checked.output.find("code 162") != std::string::npos, needed[at]) << where;
            // The record count must come out the same even when a byte of the index cannot be
            // read.
            EXPECT_NE(checked.output.find("records: 3\n"), std::string::npos) << where;
        }
    }
}

// Records from 65,535 on are never drawn: check says so once and reads no
// further, however large the index.
TEST(CheckDataSet, StopsAtTheLastRecordThatCanBeDrawn) {
    // Index sizes whose record counts, cut to 32 bits, would read as 0 and
    // as 199: rule 2 all the same.
    const std::pair<std::uint64_t, const char*> sizes[] = {
        {2ULL << 30, "536870912"},
        {(16ULL << 30) + 796, "4294967495"},
        {1ULL << 40, "274877906944"},
    };
    // The counts are the sizes divided by 4: 2 GiB gives 2^29 records, 16 GiB and 796 bytes give
    // 2^32 + 199, and 1 TiB gives 2^38. The last two do not fit in 32 bits.
    for (const auto& [bytes, records] : sizes) {
        DataSet set;
        set.Add("Zero everywhere.", "Nobody");
        MemoryFiles files;
        AddToMemory(set, files);
        MemoryFile& index = File(files, DataFileRole::Index);
        // The real bytes give way to a hole of the wanted size, so an index of gigabytes needs no
        // such memory. Its records all point at the one quotation and the one author added above.
        index.bytes.clear();
        index.hole = bytes;  // records pointing at record 0
        const Checked checked = Check(files);
        EXPECT_EQ(checked.status, 1) << bytes;
        EXPECT_NE(checked.output.find(std::string("index file: rule 2: it holds ") + records +
                                      " whole records"),
                  std::string::npos)
            << checked.output;
        EXPECT_NE(checked.output.find(std::string("records: ") + records + "\n"), std::string::npos)
            << checked.output;
        // The last record that can be drawn ends at byte 65535 * 4 = 262140. Reading goes by
        // blocks, so up to one block more is allowed.
        EXPECT_LE(index.highest_byte_read, 65535u * 4 + ReadBlockSize) << bytes;
        // The lower bound makes sure the walk did not stop early because of the broken rule 2.
        EXPECT_GE(index.highest_byte_read, 65535u * 4) << bytes;
        // Exactly one finding: the oversized index is reported once, and the records that were
        // read add nothing.
        EXPECT_NE(checked.output.find("findings: 1 (1 broken rule, 0 lesser troubles)\n"),
                  std::string::npos)
            << checked.output;
    }
}

TEST(CheckDataSet, FindsTheSetOnTheHostUnderUpperCaseNames) {
    DriveRoot drive(CleanSet());
    // Only the folder and the index get upper-case names here, so the set is found under a mixture
    // of cases.
    drive.RenameVesk("VESK");
    drive.RenameFile(DataFileRole::Index, "VESK300I.DAT");
    PosixFiles files(drive.Path().c_str());
    EXPECT_EQ(Check(files, drive.Path()).status, 0);
    drive.Remove(DataFileRole::Index);
    // The path is given with a slash at its end, and the message expected below still has a single
    // one before "vesk". It also names the file in lower case, although the folder on the host is
    // VESK.
    const Checked missing = Check(files, drive.Path() + "/");
    EXPECT_NE(missing.output.find("index file: rule 1: " + drive.Path() +
                                  "/vesk/vesk300i.dat cannot be opened"),
              std::string::npos)
        << missing.output;
}

}  // namespace
