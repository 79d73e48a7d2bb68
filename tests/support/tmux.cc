/*
 * Drives tmux through its command line and turns what capture-pane prints into a TerminalScreen.
 * RunInTmux runs one command to its end: it builds a shell line, starts a server, waits for a
 * signal from the pane, then reads the size, cursor and contents. TmuxSession keeps a server alive
 * between calls and polls its screen instead. Both share NewSession, and both parse with
 * ParseCapture, which hands the colour sequences to ApplySgr.
 */
#include "tests/support/tmux.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "tests/support/data_set.h"
#include "tests/support/process.h"
#include "tests/support/text.h"

namespace {

// The -S socket goes before the subcommand, so each call reaches the private server and not the
// user's own.
ProcessResult Tmux(const std::string& socket, const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"-S", socket};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunProcess("/usr/bin/tmux", {.arguments = all});
}

// Applies one SGR parameter list ("93;44", "" for a reset) to `cell`.
void ApplySgr(const std::string& parameters, TerminalCell& cell) {
    std::vector<int> codes;
    std::stringstream list(parameters);
    std::string code;
    while (std::getline(list, code, ';')) codes.push_back(code.empty() ? 0 : std::stoi(code));
    // An empty list yields no codes at all, yet ESC[m means a reset, so it is treated as a single
    // 0.
    if (codes.empty()) codes.push_back(0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int c = codes[i];
        if (c == 0) {
            cell = TerminalCell{};
        } else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97) || c == 39) {
            cell.foreground = c;
        } else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107) || c == 49) {
            cell.background = c;
        } else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
            (c == 38 ? cell.foreground : cell.background) = 1000 + codes[i + 2];
            // Steps over the 5 and the colour number, which would otherwise be read as codes of
            // their own: 38;5;12 sets the foreground to 1012 and goes on after the 12.
            i += 2;
        } else {
            // Once set, this stays until a code 0 resets the whole cell.
            cell.other_attributes = true;
        }
    }
}

// Starts the server at `server` (its config beside it in `folder`) with one
// session, "run", of one pane of the given size running `line` in a shell.
bool NewSession(const std::string& folder, const std::string& server, int columns, int rows,
                const std::string& line) {
    const std::string config = folder + "/tmux.conf";
    // A status line would take a row from the pane, leaving 24 of 25. With escape-time 0 a lone
    // Escape is passed on without waiting for more of a key sequence.
    WriteHostFile(config, "set -g status off\nset -g escape-time 0\n");
    return Tmux(server, {"-f", config, "new-session", "-d", "-s", "run", "-x",
                         std::to_string(columns), "-y", std::to_string(rows), line})
               .exit_status == 0;
}

}  // namespace

TerminalScreen ParseCapture(const std::string& capture, int columns, int rows) {
    TerminalScreen screen;
    screen.columns = columns;
    screen.rows = rows;
    // Cells start as blanks in default colours, so a line that the capture ends early needs no
    // padding.
    screen.cells.assign(static_cast<std::size_t>(rows),
                        std::vector<TerminalCell>(static_cast<std::size_t>(columns)));
    TerminalCell pen;  // tmux carries the attributes on from line to line
    int row = 0, column = 0;
    for (std::size_t i = 0; i < capture.size();) {
        const unsigned char byte = static_cast<unsigned char>(capture[i]);
        if (byte == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
            std::size_t end = i + 2;
            while (end < capture.size() && (std::isdigit(capture[end]) || capture[end] == ';')) {
                ++end;
            }
            if (end < capture.size() && capture[end] == 'm') {
                ApplySgr(capture.substr(i + 2, end - i - 2), pen);
            }
            // Steps past the final byte too. A sequence that ends in something other than m is
            // thus dropped without touching the pen or the column.
            i = end + 1;
        } else if (byte == '\n') {
            ++row;
            column = 0;
            ++i;
        } else {
            // A glyph takes one column however many bytes it has: a lead byte of 0xE2 gives length
            // 3, so i moves by 3 and column by 1.
            const std::size_t length = Utf8Length(byte);
            // Text beyond the given size is still consumed, to keep the position right, but not
            // stored.
            if (row < rows && column < columns) {
                TerminalCell& cell =
                    screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
                // The pen brings its own blank glyph along, so the glyph has to be set after this
                // copy.
                cell = pen;
                cell.glyph = capture.substr(i, length);
            }
            ++column;
            i += length;
        }
    }
    return screen;
}

std::string ShellQuote(const std::string& word) {
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
    // quote and opens them again: it's becomes 'it'\''s'.
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

TmuxResult RunInTmux(const TmuxOptions& options) {
    TmuxResult result;
    char folder_template[] = "/tmp/vesk-tmux-XXXXXX";
    if (mkdtemp(folder_template) == nullptr) return result;
    const std::string folder = folder_template;
    const std::string server = folder + "/socket";
    const std::string status = folder + "/status";

    // $TERM is left for the pane's shell to expand, since tmux sets it there. The fixture setting
    // comes before the caller's settings because env lets a later assignment of the same name win.
    std::string line = "env -i TERM=\"$TERM\" " + ShellQuote(FixtureDriveSetting());
    for (const std::string& setting : options.environment) line += " " + ShellQuote(setting);
    for (const std::string& word : options.command) line += " " + ShellQuote(word);
    // The status is written before the signal, so it can be read once the wait returns. The sleep
    // then keeps the pane open; if the shell ended here, tmux would close the pane and its screen
    // would be lost.
    line += "; echo $? > " + ShellQuote(status) + "; tmux -S " + ShellQuote(server) +
            " wait-for -S vesk-done; exec sleep 600";

    if (NewSession(folder, server, options.columns, options.rows, line)) {
        // After 120 seconds timeout ends the wait with a nonzero status, so a program that hangs
        // leaves ran false.
        const ProcessResult waited = RunProcess(
            "/usr/bin/timeout",
            {.arguments = {"120", "/usr/bin/tmux", "-S", server, "wait-for", "vesk-done"}});
        // Uses the size tmux reports, not the size asked for, so that the parse fits the pane as
        // it really is.
        const ProcessResult shape = Tmux(
            server,
            {"display", "-p", "-t", "run", "#{pane_width} #{pane_height} #{cursor_x} #{cursor_y}"});
        const ProcessResult captured =
            Tmux(server, {"capture-pane", "-p", "-e", "-N", "-t", "run"});
        int width = 0, height = 0, x = -1, y = -1;
        if (waited.exit_status == 0 &&
            std::sscanf(shape.output.c_str(), "%d %d %d %d", &width, &height, &x, &y) == 4) {
            result.capture = captured.output;
            result.screen = ParseCapture(captured.output, width, height);
            // tmux counts the cursor from 0 and TerminalScreen from 1.
            result.screen.cursor_column = x + 1;
            result.screen.cursor_row = y + 1;
            const std::string code = ReadHostFile(status);
            result.exit_status = code.empty() ? -1 : std::stoi(code);
            result.ran = true;
        }
    }
    // Kills the server while its socket still exists; after the folder is gone no command could
    // reach it, and the pane's sleep would keep it running.
    Tmux(server, {"kill-server"});
    std::filesystem::remove_all(folder);
    return result;
}

// Unlike RunInTmux, adds no fixture setting and nothing after the command, so the pane closes when
// the command exits. If no folder can be made, folder_ stays empty and the destructor has nothing
// to undo.
TmuxSession::TmuxSession(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment) {
    char folder_template[] = "/tmp/vesk-tmux-XXXXXX";
    if (mkdtemp(folder_template) == nullptr) return;
    folder_ = folder_template;
    server_ = folder_ + "/socket";
    std::string line = "env -i TERM=\"$TERM\"";
    for (const std::string& setting : environment) line += " " + ShellQuote(setting);
    for (const std::string& word : command) line += " " + ShellQuote(word);
    started_ = NewSession(folder_, server_, 80, 25, line);
}

TmuxSession::~TmuxSession() {
    if (folder_.empty()) return;
    Tmux(server_, {"kill-server"});
    std::filesystem::remove_all(folder_);
}

std::string TmuxSession::TerminalPath() {
    std::string path = Tmux(server_, {"display", "-p", "-t", "run", "#{pane_tty}"}).output;
    while (!path.empty() && path.back() == '\n') path.pop_back();
    return path;
}

void TmuxSession::Type(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "run"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(server_, arguments);
}

void TmuxSession::TypeLine(const std::string& text) {
    // With -l a text such as "Enter" is typed as letters and not taken for the key, which is why
    // the real Enter needs a call of its own.
    Tmux(server_, {"send-keys", "-t", "run", "-l", text});
    Type({"Enter"});
}

// Cursor and contents come from two separate tmux calls, so a program drawing in between can make
// them disagree. The 80 by 25 must match the size given in the constructor.
TerminalScreen TmuxSession::Screen() {
    const ProcessResult shape =
        Tmux(server_, {"display", "-p", "-t", "run", "#{cursor_x} #{cursor_y}"});
    TerminalScreen screen =
        ParseCapture(Tmux(server_, {"capture-pane", "-p", "-e", "-N", "-t", "run"}).output, 80, 25);
    int x = -1, y = -1;
    if (std::sscanf(shape.output.c_str(), "%d %d", &x, &y) == 2) {
        screen.cursor_column = x + 1;
        screen.cursor_row = y + 1;
    }
    return screen;
}

bool TmuxSession::WaitForText(const std::string& text, int seconds) {
    // Fifty tries a second, one per 20 ms pause: 20 seconds make 1000 tries. The tmux calls take
    // time as well, so the real wait can be longer. The text must lie within one row to be found.
    const int tries = seconds * 50;
    for (int i = 0; i < tries; ++i) {
        const TerminalScreen screen = Screen();
        for (int row = 1; row <= screen.rows; ++row) {
            if (screen.RowText(row).find(text) != std::string::npos) return true;
        }
        usleep(20'000);
    }
    return false;
}
