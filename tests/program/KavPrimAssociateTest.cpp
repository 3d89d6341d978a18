// The command line's file-type association, the program as a subprocess in the test's own
// XDG folders: -associateJRFandquit writes the association and ends with exit code 1,
// -associateJRF goes on to start, failures are printed, and an odd install path survives
// the Exec line.
#include "KavPrimRun.h"
#include "PrefsXdgSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using kavtest::prefs::ExecArguments;
using kavtest::prefs::EntryPath;
using kavtest::prefs::ReadDesktopEntry;
using kavtest::prefs::Sandbox;

// The headless program with fake database tools that end with exitCode first in PATH.
kavtest::ProgramRun AssociateRun(const std::string& program,
                                 const std::vector<std::string>& arguments, int exitCode)
{
    kavtest::prefs::WriteFakeUpdateTools(Sandbox("fakebin"), Sandbox("tools.log"), exitCode);
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim(arguments);
    run.program = program;
    run.environment = {{"PATH", kavtest::prefs::PathWithFirst(Sandbox("fakebin"))}};
    return run;
}

// What a run wrote for the program at path: both entries open a file with it, both types
// default to them, the icons the entries name are installed.
void ExpectAssociation(const std::string& program, const std::string& iconStem)
{
    for (const char* progID : {"NlqKavPrim.jrf.8", "NlqKavPrim.jrfx.8"})
    {
        SCOPED_TRACE(progID);
        std::map<std::string, std::string> entry = ReadDesktopEntry(EntryPath(progID));
        const auto args = ExecArguments(entry["Exec"]);
        ASSERT_TRUE(args.has_value()) << entry["Exec"];
        EXPECT_EQ(*args, (std::vector<std::string>{program, "%f"})) << entry["Exec"];
        const std::string icon =
            Sandbox("data/icons/hicolor/32x32/mimetypes/") + entry["Icon"] + ".png";
        EXPECT_TRUE(fs::exists(icon)) << icon;
    }
    EXPECT_EQ(ReadDesktopEntry(EntryPath("NlqKavPrim.jrf.8"))["Icon"], iconStem + "-1");
    EXPECT_EQ(kavtest::ReadFileBytes(Sandbox("config/mimeapps.list")),
              "[Default Applications]\napplication/x-jrf=NlqKavPrim.jrf.8.desktop;\n"
              "application/x-jrfx=NlqKavPrim.jrfx.8.desktop;\n");
    EXPECT_EQ(kavtest::ReadFileBytes(Sandbox("tools.log")),
              "update-mime-database\n" + Sandbox("data/mime") + "\n\nupdate-desktop-database\n" +
                  Sandbox("data/applications") + "\n\n");
}

TEST(KavPrimAssociate, AndQuitWritesTheAssociationAndEndsWithExitCode1)
{
    const kavtest::ProgramResult result =
        AssociateRun(KAV_KAVPRIM_PATH, {"-associateJRFandquit"}, 0).Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    ExpectAssociation(fs::canonical(KAV_KAVPRIM_PATH).string(), "KavPrim");
}

TEST(KavPrimAssociate, FailuresArePrintedAndTheExitCodeStays)
{
    const kavtest::ProgramResult result =
        AssociateRun(KAV_KAVPRIM_PATH, {"-associateJRFandquit"}, 3).Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.starts_with("The file types could not be associated:\n")) << result.err;
    EXPECT_NE(result.err.find("update-desktop-database failed on purpose"), std::string::npos)
        << result.err;
    // What could be written was.
    EXPECT_TRUE(fs::exists(EntryPath("NlqKavPrim.jrfx.8")));
}

// A path holding a blank, '"', '$', '`', '\' and '%': the program is linked (or copied) there
// and registers itself from where it runs.
TEST(KavPrimAssociate, AnOddInstallPathReadsBackFromTheExecLine)
{
    const std::string dir = Sandbox("inst \"q\" $HOME `x` back\\slash 100%");
    const std::string program = dir + "/KavPrim";
    fs::create_directories(dir);
    std::error_code ec;
    fs::create_hard_link(KAV_KAVPRIM_PATH, program, ec);
    if (ec)
    {
        ASSERT_TRUE(fs::copy_file(KAV_KAVPRIM_PATH, program));
    }
    const kavtest::ProgramResult result = AssociateRun(program, {"-associateJRFandquit"}, 0).Run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "");
    ExpectAssociation(program, "KavPrim");
}

// -associateJRF registers, then starts as usual: the program is still running well after the
// files are there.
TEST(KavPrimAssociate, AssociateJRFGoesOnToStart)
{
    kavtest::ProgramRun run = AssociateRun(KAV_KAVPRIM_PATH, {"-associateJRF"}, 0);
    // Qt's offscreen platform, chosen by the caller, lets the interactive run start.
    run.unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY"};
    run.environment.push_back({"QT_QPA_PLATFORM", "offscreen"});
    bool runningAfterwards = false;
    std::chrono::steady_clock::time_point written{};
    run.whileRunning = [&](int pid)
    {
        const bool done = fs::exists(Sandbox("tools.log")) &&
                          kavtest::ReadFileBytes(Sandbox("tools.log")).find("update-desktop") !=
                              std::string::npos;
        if (!done)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (written == std::chrono::steady_clock::time_point{})
            written = now;
        if (now - written < std::chrono::milliseconds(1000))
            return true;
        runningAfterwards = true;
        kill(pid, SIGTERM);
        return false;
    };
    const kavtest::ProgramResult result = run.Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_TRUE(runningAfterwards) << "exit " << result.exitCode << ": " << result.err;
    ExpectAssociation(fs::canonical(KAV_KAVPRIM_PATH).string(), "KavPrim");
}
} // namespace
