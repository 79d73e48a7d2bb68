// The run on random and damaged data sets: bytes flipped, files cut to any
// length or grown, starts set anywhere, zeros taken out, texts of any length,
// files of gigabytes. Every run ends by itself (a watchdog fails one that
// does not) with status 0 and a whole screen, or with a runtime error message
// whose code is its status; nothing is ever written to the data files. The
// cases come from a fixed seed, so a failure names a case that can be run
// again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/support/data_set.h"
#include "tests/support/fault_runs.h"
#include "tests/support/frozen_clock.h"
#include "tests/support/process.h"

namespace {

constexpr int MutatedRuns = 300;
constexpr unsigned Seed = 20010305;

using R = DataFileRole;

// A text of `length` random bytes, none of them zero unless `zeros`.
std::string RandomText(std::mt19937& random, std::size_t length, bool zeros) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        auto byte = static_cast<char>(random() & 0xFF);
        if (byte == 0 && !zeros) byte = 'z';
        text += byte;
    }
    return text;
}

std::size_t Below(std::mt19937& random, std::size_t n) { return n == 0 ? 0 : random() % n; }

std::string& Pick(DataSet& set, std::mt19937& random) {
    switch (random() % 3) {
        case 0:
            return set.index;
        case 1:
            return set.quotes;
        default:
            return set.authors;
    }
}

// One damage, chosen at random; returns what it did.
std::string Damage(DataSet& set, std::mt19937& random) {
    std::string& file = Pick(set, random);
    switch (random() % 7) {
        case 0: {
            const int flips = 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < flips && !file.empty(); ++i) {
                file[Below(random, file.size())] ^= static_cast<char>(1 << (random() % 8));
            }
            return "flipped bits";
        }
        case 1:
            file.resize(Below(random, file.size() + 1));
            return "cut to " + std::to_string(file.size());
        case 2:
            file += RandomText(random, Below(random, 64), true);
            return "grown";
        case 3: {
            std::string& index = set.index;
            for (std::size_t at = 0; at + 1 < index.size(); at += 2) {
                if (random() % 2 == 0) {
                    index[at] = static_cast<char>(random());
                    index[at + 1] = static_cast<char>(random());
                }
            }
            return "starts set anywhere";
        }
        case 4:
            std::erase(file, '\0');
            return "zeros removed";
        case 5: {
            const std::size_t length = Below(random, 700);
            const bool quotation = random() % 2 == 0;
            std::string text = RandomText(random, length, false);
            const std::int16_t start = quotation ? set.AddQuote(text) : set.AddAuthor(text);
            if (random() % 2 == 0) {
                std::string& owner = quotation ? set.quotes : set.authors;
                owner.pop_back();  // no zero after it: the text runs to the end of its file
            }
            set.AddIndex(quotation ? start : 0, quotation ? 0 : start);
            return "a text of " + std::to_string(length);
        }
        default: {
            const std::size_t records = 1 + Below(random, 70000);
            const std::string record = set.index.substr(0, 4);
            while (set.index.size() < records * 4 && !record.empty()) set.index += record;
            return "index of " + std::to_string(set.index.size() / 4) + " records";
        }
    }
}

DataSet BaseSet() {
    DataSet set = SampleCollection();
    set.Add("\x95\xB8\xCD\x81\x9D \xFF\xFE\x80 coded, and a code that has no fragment.",
            "\x85\xff\xe5");
    set.Add("", "");
    return set;
}

// Whether `run` ended as a run may: 0 with a whole screen and no message, or
// a message whose code is its status as the last thing written.
void ExpectOrderlyEnd(const ProcessResult& run) {
    ASSERT_EQ(run.signal, 0) << "the run did not end by itself";
    const std::size_t at = run.output.rfind("Runtime error ");
    if (run.exit_status == 0) {
        EXPECT_EQ(at, std::string::npos) << run.output;
    } else {
        ASSERT_NE(at, std::string::npos) << "status " << run.exit_status << " without a message";
        const std::string message = run.output.substr(at);
        ASSERT_EQ(message.size(), 33u) << message;
        EXPECT_EQ(std::stoi(message.substr(14, 3)), run.exit_status) << message;
        EXPECT_TRUE(message.ends_with(".\r\n")) << message;
    }
    // The screen comes first, as 25 lines of at most 80 characters.
    const std::string screen =
        run.output.substr(0, at == std::string::npos ? run.output.size() : at);
    int lines = 0, characters = 0;
    for (const char c : screen) {
        if (c == '\n') {
            ++lines;
            characters = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > 80) {
            ADD_FAILURE() << "a line of more than 80 characters: " << screen;
            return;
        }
    }
    EXPECT_EQ(lines, 25);
}

// A run with the clock frozen at `when`, killed if it takes ten seconds.
ProcessResult RunWatched(const DriveRoot& drive, const std::string& when = FrozenTime) {
    std::vector<std::string> environment = FrozenClock(when);
    environment.push_back(drive.Environment());
    return RunProcess(Vesk300Path(), {.environment = environment, .in_child = [] { alarm(10); }});
}

TEST(MutatedData, EveryRunEndsWithZeroOrItsCode) {
    std::mt19937 random(Seed);
    int complete = 0, failed = 0;
    for (int i = 0; i < MutatedRuns; ++i) {
        DataSet set = BaseSet();
        std::string damage;
        const int damages = 1 + static_cast<int>(random() % 3);
        for (int d = 0; d < damages; ++d) damage += (d ? ", " : "") + Damage(set, random);
        SCOPED_TRACE("case " + std::to_string(i) + ": " + damage);
        const DriveRoot drive(set);
        const FileState before[] = {drive.State(R::Index), drive.State(R::Quotation),
                                    drive.State(R::Author)};
        // Every eighth run at another time of day, so another record is drawn.
        const ProcessResult run = i % 8 == 0
                                      ? RunWatched(drive, "2001-03-05 0" + std::to_string(i % 10) +
                                                              ":17:" + std::to_string(10 + i % 50))
                                      : RunWatched(drive);
        ExpectOrderlyEnd(run);
        EXPECT_EQ(drive.State(R::Index), before[0]);
        EXPECT_EQ(drive.State(R::Quotation), before[1]);
        EXPECT_EQ(drive.State(R::Author), before[2]);
        if (HasFailure()) return;
        ++(run.exit_status == 0 ? complete : failed);
    }
    std::printf("%d complete, %d ended by a runtime error\n", complete, failed);
    EXPECT_GT(complete, 0);
    EXPECT_GT(failed, 0);
}

// Holes make files of gigabytes without the disk: every size the record count
// and the positioning can meet, and every start, end within the watchdog.
static_assert(sizeof(off_t) == sizeof(std::int64_t), "sizes of files over 4 GiB (large files)");
TEST(MutatedData, FilesOfGigabytesEndInTime) {
    const struct {
        const char* name;
        std::int64_t index, quotes, authors;
        std::int16_t quote_start, author_start;
        int code;
    } cases[] = {
        // The holes read as zeros: empty texts.
        {"quotation file of 5 GiB, start 0", 4, 5LL << 30, 2, 0, 0, 0},
        {"quotation file of 5 GiB, last start", 4, 5LL << 30, 2, 32767, 0, 0},
        // A negative start lies before the file, whatever its size: 100,
        // never the bytes just below 4 GiB.
        {"quotation file of 5 GiB, start -1", 4, 5LL << 30, 2, -1, 0, 100},
        {"quotation file of 3 GiB, start -1", 4, 3LL << 30, 2, -1, 0, 100},
        {"author file of 4 GiB and 2 bytes, start -1", 4, 4, (4LL << 30) + 2, 0, -1, 100},
        {"quotation file of 8 GiB, start -32768", 4, 8LL << 30, 2, -32768, 0, 100},
        // 2^28 and 2^28 + 1 records: n is 0 and 1, so record 0 is drawn.
        {"index of 1 GiB", 1LL << 30, 4, 2, 0, 0, 0},
        {"index of 1 GiB and 4 bytes", (1LL << 30) + 4, 4, 2, 0, 0, 0},
        // 2^30 records: a count that needs all of its 32 bits but the top two.
        {"index of 4 GiB", 4LL << 30, 4, 2, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet set;
        set.AddIndex(c.quote_start, c.author_start);
        DriveRoot drive(set);
        const struct {
            R role;
            std::int64_t size;
        } sizes[] = {{R::Index, c.index}, {R::Quotation, c.quotes}, {R::Author, c.authors}};
        for (const auto& [role, size] : sizes) {
            ASSERT_EQ(truncate(drive.FilePath(role).c_str(), size), 0);
        }
        struct stat before {};
        ASSERT_EQ(stat(drive.FilePath(R::Quotation).c_str(), &before), 0);
        const ProcessResult run = RunWatched(drive);
        ExpectOrderlyEnd(run);
        EXPECT_EQ(run.exit_status, c.code);
        struct stat after {};
        ASSERT_EQ(stat(drive.FilePath(R::Quotation).c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    }
}

}  // namespace
