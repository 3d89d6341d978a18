// Interactive runs of the program under the X server: the branded window appears with its
// stored or default geometry, and closing it the way a window manager does ends the run
// cleanly with the geometry and preferences written to the settings store.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Xlib last: its macros collide with Qt's names.
#include "ProgramWindows.h"
#include <X11/Xutil.h>

namespace
{
struct ShownWindow
{
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
};

class KavPrimX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            GTEST_SKIP() << "no X server";
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    static std::string SettingsFile()
    {
        return kavtest::SandboxDir() + "/config/Norlind AS/Kavrio Vessa.conf";
    }

    std::optional<Window> FindWindow(int pid)
    {
        return kavtest::x11::FindProcessWindow(m_display, pid);
    }

    ShownWindow Describe(Window window)
    {
        ShownWindow shown;
        char* name = nullptr;
        if (XFetchName(m_display, window, &name) && name)
        {
            shown.title = name;
            XFree(name);
        }
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        Window child = 0;
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &shown.x,
                              &shown.y, &child);
        shown.width = attributes.width;
        shown.height = attributes.height;
        return shown;
    }

    void SendClose(Window window) { kavtest::x11::SendClose(m_display, window); }

    // Runs the program until its window has been shown for a moment (shownMs), lets the
    // test look at the window, then closes it.
    kavtest::ProgramResult RunAndClose(std::optional<ShownWindow>& shown,
                                       const std::vector<std::string>& arguments = {},
                                       int shownMs = 500,
                                       const std::function<bool(Window)>& beforeClose = {})
    {
        kavtest::ProgramRun run;
        run.program = KAV_KAVPRIM_PATH;
        run.arguments = arguments;
        run.environment = {{"QT_ENABLE_HIGHDPI_SCALING", "0"}};
        // The display alone decides the platform.
        run.unsetEnvironment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
        std::optional<std::chrono::steady_clock::time_point> seen;
        run.whileRunning = [&](int pid)
        {
            const std::optional<Window> window = FindWindow(pid);
            if (!window)
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (!seen)
                seen = now;
            // Past the delayed toolbar arrangement.
            if (now - *seen < std::chrono::milliseconds(shownMs))
                return true;
            shown = Describe(*window);
            // A check that is not met yet is asked again (a loaded machine draws late), for at
            // most ten seconds.
            if (beforeClose && !beforeClose(*window) &&
                now - *seen < std::chrono::milliseconds(shownMs + 10000))
                return true;
            SendClose(*window);
            return false;
        };
        return run.Run();
    }

    Display* m_display = nullptr;
};

TEST_F(KavPrimX11, FirstStartTakesAShareOfTheScreenAndStoresIt)
{
    const Screen* screen = DefaultScreenOfDisplay(m_display);
    std::optional<ShownWindow> shown;
    const kavtest::ProgramResult result = RunAndClose(shown);
    ASSERT_TRUE(shown.has_value()) << result.err;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(shown->title, "Kavrio Vessa");
    const int width = static_cast<int>(static_cast<float>(screen->width) / 1.45f);
    const int height = static_cast<int>(static_cast<float>(screen->height) / 1.618f);
    EXPECT_EQ(shown->width, width);
    EXPECT_EQ(shown->height, height);

    QSettings settings(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowWidth").toInt(), width);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowHeight").toInt(), height);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowX").toInt(), shown->x);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowY").toInt(), shown->y);
    EXPECT_FALSE(settings.value("9.0/WindowConfig/MainWindowMaximized").toBool());
    EXPECT_EQ(settings.value("9.0/prefNavProfile").toInt(), -1);
    EXPECT_EQ(settings.value("9.0/toolbarIconSize").toInt(), screen->width <= 1024 ? 16 : 24);
    EXPECT_EQ(settings.value("9.0/keepData").toInt(), 1);
}

TEST_F(KavPrimX11, StoredPlaceLeftOfTheScreenIsRestored)
{
    {
        QSettings settings(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
        settings.setValue("9.0/WindowConfig/MainWindowX", -40);
        settings.setValue("9.0/WindowConfig/MainWindowY", 30);
        settings.setValue("9.0/WindowConfig/MainWindowWidth", 700);
        settings.setValue("9.0/WindowConfig/MainWindowHeight", 500);
        settings.setValue("9.0/maxAnimFPS", 15);
    }
    std::optional<ShownWindow> shown;
    const kavtest::ProgramResult result = RunAndClose(shown);
    ASSERT_TRUE(shown.has_value()) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(shown->x, -40);
    EXPECT_EQ(shown->y, 30);
    EXPECT_EQ(shown->width, 700);
    EXPECT_EQ(shown->height, 500);

    QSettings settings(QString::fromStdString(SettingsFile()), QSettings::IniFormat);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowX").toInt(), -40);
    EXPECT_EQ(settings.value("9.0/WindowConfig/MainWindowWidth").toInt(), 700);
    EXPECT_EQ(settings.value("9.0/maxAnimFPS").toInt(), 15);
}
// Every second pixel of every second row of the window's rectangle whose colour (red, green,
// blue) passes the test; -1 when the window cannot be read.
int MatchingPixels(Display* display, Window window, int width, int height, int x0, int y0,
                   const std::function<bool(int, int, int)>& matches)
{
    XImage* image = XGetImage(display, window, x0, y0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return -1;
    int n = 0;
    for (int y = 0; y < height; y += 2)
        for (int x = 0; x < width; x += 2)
        {
            const unsigned long p = XGetPixel(image, x, y);
            n += matches(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
                         static_cast<int>(p & 0xff))
                     ? 1
                     : 0;
        }
    XDestroyImage(image);
    return n;
}

// The saturated pixels: fringe colours of a shown model.
int ColourfulPixels(Display* display, Window window, int width, int height, int x0 = 0, int y0 = 0)
{
    return MatchingPixels(display, window, width, height, x0, y0,
                          [](int r, int g, int b)
                          {
                              const int high = std::max({r, g, b}), low = std::min({r, g, b});
                              return high > 120 && high - low > 100;
                          });
}

// With a display as without one, a snapshot option that cannot take effect ends the run with
// what the snapshot needs; no window is shown.
TEST_F(KavPrimX11, AMisplacedSnapshotOptionOpensNoWindow)
{
    const std::string example = std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrf";
    const std::vector<std::string> cases[] = {{example, "-snapshot"}, {"-snapshot", "out.jpg"}};
    for (const std::vector<std::string>& arguments : cases)
    {
        SCOPED_TRACE(arguments.back());
        std::optional<ShownWindow> shown;
        const kavtest::ProgramResult result = RunAndClose(shown, arguments, 0);
        EXPECT_FALSE(shown.has_value());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("The snapshot option needs the JRF or JRFx file before it and "
                                  "the image file after it"),
                  std::string::npos)
            << result.err;
    }
}

TEST_F(KavPrimX11, AFileOnTheCommandLineIsShownInTheWindow)
{
    std::optional<ShownWindow> shown;
    int colourful = -1;
    const kavtest::ProgramResult result =
        RunAndClose(shown, {std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf"}, 2500,
                    [&](Window window)
                    {
                        const ShownWindow described = Describe(window);
                        colourful =
                            ColourfulPixels(m_display, window, described.width, described.height);
                        return colourful > described.width * described.height / 4 / 20;
                    });
    ASSERT_TRUE(shown.has_value()) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The block's fringes cover a good part of the window; the logo page has none of them.
    EXPECT_GT(colourful, shown->width * shown->height / 4 / 20) << result.err;
}

// The scene-feature example draws its block in outline only: what fills the middle of the
// window in colour (away from the legends at the sides) are its cut planes, iso surface and
// cut surface.
TEST_F(KavPrimX11, TheSceneFeaturesOfAFileAreShown)
{
    std::optional<ShownWindow> shown;
    int colourful = -1;
    const auto middle = [&](Window window)
    {
        const ShownWindow described = Describe(window);
        const int w = described.width / 3, h = described.height / 3;
        colourful = ColourfulPixels(m_display, window, w, h, w, h);
        // A third of the samples; the outline alone colours none of them but its edges.
        return colourful > w * h / 4 / 3;
    };
    const kavtest::ProgramResult result =
        RunAndClose(shown, {std::string(KAV_EXAMPLES_DIR) + "/cutplane.jrf"}, 2500, middle);
    ASSERT_TRUE(shown.has_value()) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(colourful, (shown->width / 3) * (shown->height / 3) / 4 / 3) << result.err;
}

// The flow example draws its block in outline: in the middle of the window its traces show,
// the stored one in magenta, a colour neither the legends nor the other traces have.
TEST_F(KavPrimX11, TheParticleTracesOfAFileAreShown)
{
    std::optional<ShownWindow> shown;
    int magenta = -1;
    int colourful = -1;
    const auto middle = [&](Window window)
    {
        const ShownWindow described = Describe(window);
        const int w = described.width / 2, h = described.height / 2;
        magenta = MatchingPixels(m_display, window, w, h, w / 2, h / 2,
                                 [](int r, int g, int b) { return r > 170 && b > 170 && g < 90; });
        colourful = ColourfulPixels(m_display, window, w, h, w / 2, h / 2);
        return magenta > 40 && colourful > w * h / 4 / 40;
    };
    const kavtest::ProgramResult result =
        RunAndClose(shown, {std::string(KAV_EXAMPLES_DIR) + "/flow.jrf"}, 2500, middle);
    ASSERT_TRUE(shown.has_value()) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_GT(magenta, 40) << result.err;
    EXPECT_GT(colourful, (shown->width / 2) * (shown->height / 2) / 4 / 40) << result.err;
}
} // namespace
