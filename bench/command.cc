/*
 * Splits an argument list into commands and builds the arrays that execve takes. ParseCommands
 * collects every group first and then runs Prepare on each, whose arrays point into the strings of
 * that same Command. A copy of a prepared Command would therefore still point into the original's
 * strings.
 */
#include "bench/command.h"

#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

bool IsSetting(const std::string& word) {
    const std::size_t equals = word.find('=');
    // A leading slash marks a program path even when it holds an equals sign, such as
    // /opt/a=b/tool.
    return equals != std::string::npos && equals > 0 && word[0] != '/';
}

void Prepare(Command& command) {
    for (std::string& argument : command.arguments) command.argv.push_back(argument.data());
    command.argv.push_back(nullptr);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        const std::size_t name_length = equals ? static_cast<std::size_t>(equals - *entry) : 0;
        bool replaced = false;
        for (const std::string& setting : command.environment) {
            // For the entry PATH=/bin the name length is 4: the setting PATH=/x replaces it, while
            // PATHS=1 has an S at index 4 and does not.
            replaced = replaced || (setting.size() > name_length && setting[name_length] == '=' &&
                                    setting.compare(0, name_length, *entry, name_length) == 0);
        }
        if (!replaced) command.envp.push_back(*entry);
    }
    for (std::string& setting : command.environment) command.envp.push_back(setting.data());
    command.envp.push_back(nullptr);
}

}  // namespace

bool ParseCommands(int argc, char** argv, int first, bool labelled,
                   std::vector<Command>& commands) {
    int next = first;
    if (next < argc && std::strcmp(argv[next], "--") == 0) ++next;
    while (next < argc) {
        Command command;
        if (labelled) command.label = argv[next++];
        while (next < argc && std::strcmp(argv[next], "--") != 0) {
            std::string word = argv[next++];
            if (command.arguments.empty() && IsSetting(word)) {
                command.environment.push_back(word);
            } else {
                command.arguments.push_back(word);
            }
        }
        if (command.arguments.empty()) {
            (void)std::fprintf(stderr, "vesk-bench: command '%s' has no program\n",
                               command.label.c_str());
            return false;
        }
        commands.push_back(std::move(command));
        if (next < argc) ++next;  // the "--"
    }
    for (Command& command : commands) Prepare(command);
    // With no group at all this returns false without printing a message.
    return !commands.empty();
}
