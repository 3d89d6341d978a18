// Test entry: every test gets its own HOME, XDG folders, TEMP and working directory, so
// nothing touches the user's files and tests can run in parallel; where several tests run in
// one process (sharded runs), each starts in a fresh sandbox with the environment the
// process started with.
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
std::string g_sandbox;
std::vector<std::string> g_sandboxes;
std::vector<std::string> g_environment;

void MakeSandbox()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/kavtest-XXXXXX";
    if (!mkdtemp(templ.data()))
    {
        std::perror("mkdtemp");
        std::exit(2);
    }
    g_sandbox = templ;
    g_sandboxes.push_back(g_sandbox);
    namespace fs = std::filesystem;
    for (const char* sub : {"home", "config", "data", "temp", "work"})
        fs::create_directories(g_sandbox + "/" + sub);
    setenv("HOME", (g_sandbox + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_sandbox + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_sandbox + "/data").c_str(), 1);
    setenv("TEMP", (g_sandbox + "/temp").c_str(), 1);
    // Every test has a fresh HOME, so the software driver's shader disk cache would only be
    // written, never read; its writer thread can still be ending at exit, where the leak
    // checker of the sanitizer build stops every thread.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    if (chdir((g_sandbox + "/work").c_str()) != 0)
    {
        std::perror("chdir");
        std::exit(2);
    }
}
// Before every test but the first: the starting environment again and a new sandbox. The
// earlier sandboxes stay until the end, since a suite's shared set-up may have put files there.
class FreshSandbox : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        if (m_bFirst)
        {
            m_bFirst = false;
            return;
        }
        clearenv();
        for (std::string& entry : g_environment)
            putenv(entry.data());
        MakeSandbox();
    }

    bool m_bFirst = true;
};
} // namespace

const std::string& kavtest::SandboxDir() { return g_sandbox; }

int main(int argc, char** argv)
{
    // Take the locale from the environment, as the Qt application does.
    std::setlocale(LC_ALL, "");
    for (char** entry = environ; *entry; ++entry)
        g_environment.emplace_back(*entry);
    MakeSandbox();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshSandbox);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    if (chdir("/") == 0)
        for (const std::string& sandbox : g_sandboxes)
            std::filesystem::remove_all(sandbox, ec);
    return rc;
}
