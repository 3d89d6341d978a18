// The dialogs as a user reaches them, in the built program under the X server, driven by
// xdotool: Ctrl+S opens "Export Image...", a typed name and Return write the picture, which
// netpbm decodes; Help > About, then Details, shows "System Details", whose window xwd
// captures, and its Print the printer dialog, captured too. Alt+F4 ends the run. In English
// and in German.
#include "../render/ImageDecodeSupport.h"
#include "ProgramRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// The visible window of the process whose name contains name, waited for up to timeoutMs.
std::string WaitForWindow(int pid, const std::string& name, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do
    {
        const std::string id = FirstLine("xdotool search --all --pid " + std::to_string(pid) +
                                         " --onlyvisible --name '" + name + "'");
        if (!id.empty())
            return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    return std::string();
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

// The window's picture as the X server holds it.
void Capture(const std::string& window, const std::string& file, imgtest::Pixmap& picture)
{
    RunQuiet("xwd -silent -id " + window + " -out '" + file + "'");
    // Some visuals decode to 16 bits a sample.
    imgtest::Decode("xwdtopnm '" + file + "' | pamdepth 255", picture);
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
    run.timeoutMs = 90000;
    run.whileRunning = [&](int pid)
    {
        road.mainWindow = WaitForWindow(pid, "hexblock_binary", 30000);
        if (road.mainWindow.empty())
            return false;
        // Past the delayed open, so that the views exist.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        Keys(road.mainWindow, "ctrl+s");
        road.exportDialog = WaitForWindow(pid, language.exportTitle, 10000);
        if (!road.exportDialog.empty())
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Keys(road.exportDialog, "ctrl+a");
            RunQuiet("xdotool type --delay 20 '" + picture + "'");
            RunQuiet("xdotool key Return");
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!road.written && std::chrono::steady_clock::now() < end)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                road.written = imgtest::Decode("pngtopnm '" + picture + "'", road.picture);
            }
        }
        Keys(road.mainWindow, "alt+h Up Return");
        road.aboutBox = WaitForWindow(pid, language.aboutTitle, 10000);
        if (!road.aboutBox.empty())
        {
            // From OK, the default button, back to Details.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Keys(road.aboutBox, "shift+Tab space");
            road.detailsDialog = WaitForWindow(pid, language.detailsTitle, 10000);
        }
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
            Keys(road.detailsDialog, "ctrl+p");
            road.printDialog = WaitForWindow(pid, language.printTitle, 10000);
            if (!road.printDialog.empty())
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                Capture(road.printDialog, kavtest::SandboxDir() + "/print.xwd", road.printShot);
                Keys(road.printDialog, "Escape");
            }
            Keys(road.detailsDialog, "Escape");
        }
        Keys(road.mainWindow, "alt+F4");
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
    int colourful = 0;
    for (size_t k = 0; k + 2 < road.picture.rgb.size(); k += 3)
    {
        const int r = road.picture.rgb[k], g = road.picture.rgb[k + 1], b = road.picture.rgb[k + 2];
        colourful += std::max({r, g, b}) > 120 && std::max({r, g, b}) - std::min({r, g, b}) > 100;
    }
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
