// What pack writes is what vesk300 shows: collections packed by the built
// vesk-data, run in tmux and as plain text, screen for screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/line_cut.h"
#include "store/data_set_limits.h"
#include "tests/support/vesk_screens.h"
#include "tools/collection/collection_text.h"

namespace {

// The window rows that show `quotation` and `author`, for an author of at
// most 40 characters, scrolled as the window scrolls.
std::vector<std::string> WindowFor(const std::string& quotation, const std::string& author) {
    std::vector<std::string> rows = {" Pellamor;", "", "", "", "", ""};
    ShortText remaining(quotation);
    for (;;) {
        const LineCut cut = CutLine(remaining);
        std::string row(1, ' ');
        row += Copy(remaining, 1, cut.length).View();
        rows.push_back(row);
        if (cut.last) break;
        Delete(remaining, 1, cut.length);
    }
    rows.emplace_back("");
    rows.push_back(RightAligned(author, AuthorFieldWidth));
    // The final line end needs a row below the author: past 16 rows the
    // window scrolls one row for each.
    const std::size_t used = rows.size() + 1;
    if (used > 16) rows.erase(rows.begin(), rows.begin() + static_cast<long>(used - 16));
    return rows;
}

// Packs `collection` into a fresh drive root with the built vesk-data.
void PackInto(const DriveRoot& drive, const std::string& collection) {
    const std::string file = drive.Path() + "/collection.txt";
    WriteHostFile(file, collection);
    const ProcessResult packed =
        RunProcess(VESK_DATA_PATH, {.arguments = {"pack", file, drive.Path()}});
    ASSERT_EQ(packed.exit_status, 0) << packed.output;
}

TEST(PackedScreen, Vesk300ShowsWhatPackWrote) {
    std::string longest;  // 255 characters: stored without codes
    while (longest.size() < MaxQuotationBytes) longest += "and the thing is ";
    longest.resize(MaxQuotationBytes);
    const std::pair<std::string, std::string> entries[] = {
        {"Brevity is the soul of wit.", "William Shakespeare"},
        {"There is nothing either good or bad, but thinking makes it so; and the rest "
         "is silence, the thing that is not.",
         "Hamlet, Prince of Denmark"},
        {longest, ""},
    };
    for (const auto& [quotation, author] : entries) {
        SCOPED_TRACE(quotation);
        DriveRoot drive;
        drive.RemoveVesk();
        PackInto(drive, "%\n" + quotation + "\n-- " + author + "\n%\n");
        ExpectCompleteRunShows(drive, CompleteRun(WindowFor(quotation, author)));
    }
}

// Every run on the bundled collection shows one of its entries whole.
TEST(PackedScreen, BundledCollectionShowsOneOfItsEntries) {
    DriveRoot drive;
    for (DataFileRole role : {DataFileRole::Index, DataFileRole::Quotation, DataFileRole::Author}) {
        drive.Write(role, ReadHostFile(std::string(VESK_BUNDLED_DRIVE "/") +
                                       std::string(SetFolderLeaf) + "/" + DataFileLeaf(role)));
    }
    const std::vector<CollectionEntry> entries =
        ParseCollection(ReadHostFile(VESK_SOURCE_DIR "/data/quotes.txt"));
    ASSERT_GE(entries.size(), 150u);
    std::vector<std::string> screens;
    for (const CollectionEntry& entry : entries) {
        screens.push_back(
            CompleteRun(WindowFor(entry.quotation.text, entry.author.text)).PlainText());
    }
    for (const char* when :
         {"2026-03-05 13:45:07.25", "1999-12-31 23:59:59.99", "2001-03-05 08:01:02.03"}) {
        const ProcessResult plain = RunVeskToFile(drive, {.when = when});
        EXPECT_EQ(plain.exit_status, 0);
        const std::string title = plain.output.substr(0, plain.output.find('\n'));
        // The screens above carry FrozenTime's date; put the run's in.
        std::string output = plain.output;
        output.replace(0, title.size(), TitleRow);
        EXPECT_NE(std::find(screens.begin(), screens.end(), output), screens.end()) << when << '\n'
                                                                                    << plain.output;
    }
}

}  // namespace
