// The dialogs as a user reaches them, in the built program under the X server, driven by
// xdotool: Ctrl+S opens "Export Image...", a typed name and Return write the picture, which
// netpbm decodes; Help > About, then Details, shows "System Details", whose window xwd
// captures, and its Print the printer dialog, captured too. Alt+F4 ends the run. In English
// and in German. Each step waits for what it needs and repeats its keys when their effect
// does not show, so a busy server slows the road down instead of leaving it stuck.
#include "../render/ImageDecodeSupport.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The first line a shell command prints (without its line end).
std::string FirstLine(const std::string& command)
{
    std::string line;
    if (FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r"))
    {
        char buffer[256];
        if (fgets(buffer, sizeof buffer, pipe))
            line = buffer;
        pclose(pipe);
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool RunQuiet(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The visible windows of the process whose name matches the pattern (an empty one matches
// every window: the menu popups too).
std::vector<std::string> VisibleWindows(int pid, const std::string& name)
{
    std::vector<std::string> ids;
    const std::string command = "xdotool search --all --pid " + std::to_string(pid) +
                                " --onlyvisible --name '" + name + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[64];
        while (fgets(buffer, sizeof buffer, pipe))
            if (const std::string id(buffer, std::strcspn(buffer, "\r\n")); !id.empty())
                ids.push_back(id);
        pclose(pipe);
    }
    return ids;
}

// Polls the condition every 100 ms until it holds or timeoutMs pass; its last answer.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The first visible window of the process whose name matches, waited for up to timeoutMs;
// empty when none showed.
std::string WaitForWindow(int pid, const std::string& name, int timeoutMs)
{
    std::string id;
    WaitUntil(
        [&]
        {
            const std::vector<std::string> ids = VisibleWindows(pid, name);
            id = ids.empty() ? std::string() : ids.front();
            return !id.empty();
        },
        timeoutMs);
    return id;
}

bool Shown(int pid, const std::string& window)
{
    const std::vector<std::string> ids = VisibleWindows(pid, "");
    return std::find(ids.begin(), ids.end(), window) != ids.end();
}

// Whether the process has ended: a child that exited stays a zombie until it is reaped.
bool Ended(int pid)
{
    const std::string stat = kavtest::ReadFileBytes("/proc/" + std::to_string(pid) + "/stat");
    const size_t paren = stat.rfind(')');
    return paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] == 'Z';
}

// A step of the road under a busy server: the action (given its attempt, from 0) again, up
// to three times, until its effect shows within waitMs. Keys that reached a window before it
// could take them, or a window slow to show, no longer leave the road stuck: a modal dialog
// left open makes every later key go nowhere, Alt+F4 among them, until the run times out.
bool Retried(const std::function<void(int)>& action, const std::function<bool()>& done, int waitMs)
{
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // The effect of the attempt before may show only now.
        if (attempt > 0 && done())
            return true;
        action(attempt);
        if (WaitUntil(done, waitMs))
            return true;
    }
    return false;
}

// Focuses the window, then sends the keys as typed at the keyboard.
void Keys(const std::string& window, const std::string& keys)
{
    RunQuiet("xdotool windowfocus --sync " + window);
    RunQuiet("xdotool key --delay 50 " + keys);
}

// Colours that differ from the most common one: text and frames on a dialog's face.
int PixelsOffTheFace(const imgtest::Pixmap& p)
{
    if (p.rgb.size() < 3)
        return 0;
    const uint8_t* face = &p.rgb[size_t(p.width) * 3 * (p.height / 2) + 3];
    int n = 0;
    for (size_t k = 0; k + 2 < p.rgb.size(); k += 3)
        n += p.rgb[k] != face[0] || p.rgb[k + 1] != face[1] || p.rgb[k + 2] != face[2] ? 1 : 0;
    return n;
}

// The window's picture as the X server holds it; false when a tool failed.
bool Capture(const std::string& window, const std::string& file, imgtest::Pixmap& picture)
{
    RunQuiet("xwd -silent -id " + window + " -out '" + file + "'");
    // Some visuals decode to 16 bits a sample.
    return imgtest::Decode("xwdtopnm '" + file + "' | pamdepth 255", picture);
}

// Strongly coloured pixels: the fringes of a drawn model.
int Colourful(const imgtest::Pixmap& p)
{
    int n = 0;
    for (size_t k = 0; k + 2 < p.rgb.size(); k += 3)
    {
        const int r = p.rgb[k], g = p.rgb[k + 1], b = p.rgb[k + 2];
        n += std::max({r, g, b}) > 120 && std::max({r, g, b}) - std::min({r, g, b}) > 100;
    }
    return n;
}

struct Road
{
    std::string mainWindow, exportDialog, aboutBox, detailsDialog, detailsTitle, printDialog;
    bool written = false;
    imgtest::Pixmap picture, screenshot, printShot;
    int detailsWidth = 0, detailsHeight = 0;
};

// The program's language: the arguments that choose it, and the window titles it gives.
struct Language
{
    const char* name;
    std::vector<std::string> arguments;
    const char* exportTitle;
    const char* aboutTitle;
    const char* detailsTitle;
    // A pattern: the printer dialog's title alone.
    const char* printTitle;
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.name;
}

class KavPrimDialogsRoad : public ::testing::TestWithParam<Language>
{
};
} // namespace

TEST_P(KavPrimDialogsRoad, ExportImageAndSystemDetailsThroughTheKeyboard)
{
    const Language& language = GetParam();
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X server";
    for (const char* tool : {"xdotool", "xwd", "xwdtopnm", "pamdepth", "pngtopnm"})
        if (!imgtest::ToolAvailable(tool))
            GTEST_SKIP() << tool << " is not installed (tools/setup installs it)";
    const std::string picture = kavtest::SandboxDir() + "/typed.png";
    const std::string shot = kavtest::SandboxDir() + "/details.xwd";
    Road road;
    kavtest::ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = {std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf"};
    run.arguments.insert(run.arguments.end(), language.arguments.begin(), language.arguments.end());
    run.environment = {{"QT_ENABLE_HIGHDPI_SCALING", "0"}};
    run.unsetEnvironment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
    // Room for every step's retries; a run that goes well takes a few seconds.
    run.timeoutMs = 240000;
    run.whileRunning = [&](int pid)
    {
        road.mainWindow = WaitForWindow(pid, "hexblock_binary", 30000);
        if (road.mainWindow.empty())
            return false;
        // Past the delayed open: the views show the block's fringes.
        imgtest::Pixmap window;
        WaitUntil(
            [&]
            {
                return Capture(road.mainWindow, kavtest::SandboxDir() + "/main.xwd", window) &&
                       Colourful(window) > window.width * window.height / 50;
            },
            30000);
        const auto found = [&](std::string& id, const char* title)
        {
            const std::vector<std::string> ids = VisibleWindows(pid, title);
            id = ids.empty() ? std::string() : ids.front();
            return !id.empty();
        };
        if (Retried([&](int) { Keys(road.mainWindow, "ctrl+s"); },
                    [&] { return found(road.exportDialog, language.exportTitle); }, 10000))
            Retried(
                [&](int)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    Keys(road.exportDialog, "ctrl+a");
                    RunQuiet("xdotool type --delay 20 '" + picture + "'");
                    RunQuiet("xdotool key Return");
                },
                [&] {
                    return road.written =
                               imgtest::Decode("pngtopnm '" + picture + "'", road.picture);
                },
                15000);
        // Help > About once the menu shows; the export dialog has gone.
        WaitUntil([&] { return !Shown(pid, road.exportDialog); }, 10000);
        Retried(
            [&](int attempt)
            {
                // A menu an attempt before left open closes first.
                if (attempt > 0)
                    Keys(road.mainWindow, "Escape");
                const size_t windows = VisibleWindows(pid, "").size();
                Keys(road.mainWindow, "alt+h");
                WaitUntil([&] { return VisibleWindows(pid, "").size() > windows; }, 5000);
                RunQuiet("xdotool key --delay 50 Up Return");
            },
            [&] { return found(road.aboutBox, language.aboutTitle); }, 10000);
        // From OK, the default button, back to Details.
        if (!road.aboutBox.empty())
            Retried(
                [&](int)
                {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    Keys(road.aboutBox, "shift+Tab space");
                },
                [&] { return found(road.detailsDialog, language.detailsTitle); }, 10000);
        if (!road.detailsDialog.empty())
        {
            road.detailsTitle = FirstLine("xdotool getwindowname " + road.detailsDialog);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            Capture(road.detailsDialog, shot, road.screenshot);
            const std::string geometry = FirstLine("xdotool getwindowgeometry --shell " +
                                                   road.detailsDialog + " | tr '\\n' ' '");
            std::sscanf(geometry.c_str() + std::min(geometry.find("WIDTH="), geometry.size()),
                        "WIDTH=%d HEIGHT=%d", &road.detailsWidth, &road.detailsHeight);
            // Print asks for the printer in a dialog of its own, drawn over the details.
            if (Retried([&](int) { Keys(road.detailsDialog, "ctrl+p"); },
                        [&] { return found(road.printDialog, language.printTitle); }, 10000))
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                Capture(road.printDialog, kavtest::SandboxDir() + "/print.xwd", road.printShot);
                Retried([&](int) { Keys(road.printDialog, "Escape"); },
                        [&] { return !Shown(pid, road.printDialog); }, 5000);
            }
            Retried([&](int) { Keys(road.detailsDialog, "Escape"); },
                    [&] { return !Shown(pid, road.detailsDialog); }, 5000);
        }
        Retried([&](int) { Keys(road.mainWindow, "alt+F4"); }, [&] { return Ended(pid); }, 10000);
        return false;
    };
    const kavtest::ProgramResult result = run.Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    ASSERT_FALSE(road.mainWindow.empty()) << result.err;
    ASSERT_FALSE(road.exportDialog.empty());
    // The picture of the views: the window's share of the screen, with the block's fringes.
    ASSERT_TRUE(road.written);
    EXPECT_GT(road.picture.width, 200);
    EXPECT_GT(road.picture.height, 150);
    const int colourful = Colourful(road.picture);
    EXPECT_GT(colourful, road.picture.width * road.picture.height / 50);

    ASSERT_FALSE(road.aboutBox.empty());
    ASSERT_FALSE(road.detailsDialog.empty());
    EXPECT_EQ(road.detailsTitle, language.detailsTitle);
    EXPECT_EQ(road.screenshot.width, road.detailsWidth);
    EXPECT_EQ(road.screenshot.height, road.detailsHeight);
    // Its fields: text and frames on the dialog's face, not an empty window.
    EXPECT_GT(PixelsOffTheFace(road.screenshot),
              road.screenshot.width * road.screenshot.height / 50);
    ASSERT_FALSE(road.printDialog.empty());
    EXPECT_GT(PixelsOffTheFace(road.printShot), road.printShot.width * road.printShot.height / 50);
}

// English, and German as "-lang de" after the file chooses it: the same keys reach the same
// dialogs (the Help menu is "&Hilfe"), which carry their German titles.
INSTANTIATE_TEST_SUITE_P(
    Languages, KavPrimDialogsRoad,
    ::testing::Values(
        Language{"English", {}, "Export Image...", "About ", "System Details", "^Print$"},
        Language{"German",
                 {"-lang", "de"},
                 "Bild exportieren...",
                 "Über ",
                 "Systemdetails",
                 "^Drucken$"}),
    [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });
