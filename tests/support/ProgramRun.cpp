/*
 * Runs a program as a child process and gathers its exit code, output and peak memory. The child
 * redirects its output to files in the sandbox, applies the environment and limits, then execs,
 * while the parent polls until it ends or the time runs out. The files are read only after the
 * child has been reaped.
 */
#include "ProgramRun.h"

#include "TestSupport.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kavtest
{
ProgramResult ProgramRun::Run() const
{
    static int s_iRun = 0;
    const std::string base = SandboxDir() + "/temp/run" + std::to_string(++s_iRun);
    const std::string outPath = base + ".out", errPath = base + ".err";
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    ProgramResult result;
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0)
    {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(127);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        // Comes after the loop above, so a name in both lists ends up unset.
        for (const std::string& name : unsetEnvironment)
            unsetenv(name.c_str());
        if (fileSizeLimit >= 0)
        {
            // The signal would end the child at the first write past the limit.
            signal(SIGXFSZ, SIG_IGN);
            // A limit of 0 allows no byte, and a negative one sets no limit. It also holds for the
            // .out and .err files.
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit),
                               static_cast<rlim_t>(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(127);
        }
        // Dropped from the bounding set, they are not given back by exec.
        if (obeyFileModes && geteuid() == 0 &&
            (prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) != 0 ||
             prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) != 0))
            _exit(kNoCapabilityDropExit);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(program.c_str(), args.data());
        // Reached only when execv fails. _exit keeps the child from running the parent's exit
        // handlers and flushing its copied stdio buffers.
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // An empty callback is never called; a set one runs at each poll until it answers false.
    bool watching = static_cast<bool>(whileRunning);
    int status = 0;
    rusage usage{};
    for (;;)
    {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (std::chrono::steady_clock::now() > deadline)
        {
            result.timedOut = true;
            kill(pid, SIGKILL);
            // Blocks until the killed child is reaped, which also fills usage.
            wait4(pid, &status, 0, &usage);
            break;
        }
        if (watching)
            watching = whileRunning(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After a timeout or a death by signal, exitCode keeps its initial value.
    if (!result.timedOut && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.peakMemoryKiB = usage.ru_maxrss;
    result.out = ReadFileBytes(outPath);
    result.err = ReadFileBytes(errPath);
    return result;
}
} // namespace kavtest
