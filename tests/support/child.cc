/*
 * Replaces a forked child with a program and collects that child in the parent. ExecInChild builds
 * on the environment the child inherited, while ExecWithEnvironment passes a complete one; either
 * way the child never returns to the test's code, and the parent calls ReapChild with its pid.
 */
#include "tests/support/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/frozen_clock.h"

namespace {

// `words` as the null-ended array of pointers that exec takes.
std::vector<char*> Pointers(const std::vector<std::string>& words, const std::string* first) {
    // The pointers borrow the strings' own buffers, so `words` and `first` must outlive the exec
    // call.
    std::vector<char*> pointers;
    if (first != nullptr) pointers.push_back(const_cast<char*>(first->c_str()));
    for (const std::string& word : words) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

void ExecInChild(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment,
                 const std::function<void()>& in_child) {
    for (const std::string& setting : environment) {
        const std::size_t equals = setting.find('=');
        setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    // The hook runs after the settings are in place and before execv, so what it does to the
    // process, such as redirecting descriptors, carries over into the program.
    if (in_child) in_child();
    execv(program.c_str(), Pointers(arguments, &program).data());
    _exit(127);
}

void ExecWithEnvironment(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) {
    execve(program.c_str(), Pointers(arguments, &program).data(),
           Pointers(environment, nullptr).data());
    _exit(127);
}

int ReapChild(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) == -1) {
    }
    RemoveFrozenClockLeftovers(child);
    return status;
}
