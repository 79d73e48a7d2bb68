// The bash completion of vesk-data as a user meets it: Tab typed in an
// interactive bash that has read the completion, and the command line that
// the terminal then shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/data_set.h"
#include "tests/support/tmux.h"

namespace {

// The rows of the pane that hold anything, for a failure's message.
std::string Shown(TmuxSession& pane) {
    const TerminalScreen screen = pane.Screen();
    std::string rows;
    for (int row = 1; row <= screen.rows; ++row) {
        std::string text = screen.RowText(row);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (!text.empty()) rows += text + "\n";
    }
    return rows;
}

TEST(Completion, TabCompletesCommandsOptionsFilesAndFolders) {
    const std::string tools = std::filesystem::path(VESK_DATA_PATH).parent_path();
    TmuxSession pane({"/usr/bin/bash", "--norc", "--noprofile", "-i"},
                     {"PATH=" + tools + ":/usr/bin:/bin", "PS1=$ ", "LANG=C.UTF-8"});
    ASSERT_TRUE(pane.Started());
    const std::string folder = pane.Folder() + "/work";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((folder + "/quotes").c_str(), 0755), 0);
    WriteHostFile(folder + "/mine.txt", "");
    pane.TypeLine("cd " + ShellQuote(folder) + " && . " +
                  ShellQuote(VESK_SOURCE_DIR "/completion/vesk-data") + " && echo ready");
    ASSERT_TRUE(pane.WaitForText("ready"));

    const struct {
        const char* typed;
        const char* shown;  // the command line after the Tab
    } steps[] = {
        {"vesk-data pa", "$ vesk-data pack "},
        {"--f", "$ vesk-data pack --fit "},
        {"mi", "$ vesk-data pack --fit mine.txt "},
        {"q", "$ vesk-data pack --fit mine.txt quotes/"},
    };
    for (const auto& step : steps) {
        pane.Type({"--", step.typed, "Tab"});  // "--": a key may start with "-"
        EXPECT_TRUE(pane.WaitForText(step.shown, 10)) << step.shown << "\n" << Shown(pane);
    }
    // A command that takes a DIR offers the folder alone, not the file.
    pane.Type({"--", "C-u", "vesk-data check ", "Tab"});
    EXPECT_TRUE(pane.WaitForText("$ vesk-data check quotes/", 10)) << Shown(pane);
}

}  // namespace
