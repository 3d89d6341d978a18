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
    // The child's peak resident memory (its ru_maxrss).
    long peakMemoryKiB = 0;
};

// The exit code of a child that could not drop root's file-access capabilities.
inline constexpr int kNoCapabilityDropExit = 125;

struct ProgramRun
{
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::pair<std::string, std::string>> environment;
    // Names taken out of the child's environment.
    std::vector<std::string> unsetEnvironment;
    int timeoutMs = 30000;
    // With a limit, writes that would make a file longer fail (EFBIG), as on a full disk.
    long long fileSizeLimit = -1;
    // The child obeys file modes even when run as root: it drops the capabilities that
    // override them, or ends with kNoCapabilityDropExit when it cannot.
    bool obeyFileModes = false;
    // Called about every 50 ms while the program runs, with its process id; returning
    // false stops the calls.
    std::function<bool(int pid)> whileRunning;

    ProgramResult Run() const;
};
} // namespace kavtest
