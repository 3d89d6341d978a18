// Runs a built program as a child process of the test: its standard output and error go
// to files in the sandbox, extra environment entries are added, and it is killed when it
// outlives the timeout.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kavtest
{
struct ProgramResult
{
    // The exit code; -1 when the program was killed or did not end normally.
    int exitCode = -1;
    bool timedOut = false;
    std::string out;
    std::string err;
};

struct ProgramRun
{
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    int timeoutMs = 30000;
    // Called about every 50 ms while the program runs, with its process id; returning
    // false stops the calls.
    std::function<bool(int pid)> whileRunning;

    ProgramResult Run() const;
};
} // namespace kavtest
