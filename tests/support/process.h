// Runs a built program of the project as a child process, for end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
    int exit_status = -1;  // the exit status, or -1 when the child died by a signal
    int signal = 0;        // the signal that ended it, or 0
    std::string output;    // what it wrote to standard output, when captured
};

struct ProcessOptions {
    std::vector<std::string> arguments;  // after the program's path
    // NAME=VALUE, added to (or replacing) the test's own. VESK_DRIVE is the
    // small fixture collection unless it is named here.
    std::vector<std::string> environment;
    // Runs in the child before exec, after standard output is set up; may
    // redirect or close descriptors.
    std::function<void()> in_child;
    bool capture_output = true;  // standard output to a pipe read by the test
};

ProcessResult RunProcess(const std::string& program, const ProcessOptions& options = {});

// Paths of the built programs.
std::string Vesk300Path();

// "VESK_DRIVE=" and the drive root of the small collection under tests/fixtures.
std::string FixtureDriveSetting();
