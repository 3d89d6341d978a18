// A file whose case properties ask for a running animation plays by itself as the program
// opens it: screenshots of the X server some ticks apart show the model moving and, the
// animation cycling, coming back to an earlier picture, with nothing typed or clicked.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Xlib last: its macros collide with Qt's names.
#include "ProgramWindows.h"

namespace
{
using kavtest::x11::Colourful;
using kavtest::x11::Differing;
using kavtest::x11::ScreenShot;

// The model's fringes fill this many sampled pixels once the case is drawn.
constexpr int kDrawnColourful = 500;
// A frame of the bending strip changes at least this many pixels of the window.
constexpr int kMovedPixels = 500;
constexpr int kSettleMs = 1000;

class KavPrimAnimationX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            GTEST_SKIP() << "no X server";
        if (std::system("command -v xwd >/dev/null && command -v xwdtopnm >/dev/null") != 0)
            GTEST_SKIP() << "xwd or xwdtopnm missing";
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    Display* m_display = nullptr;
};

TEST_F(KavPrimAnimationX11, TheInterstateExamplePlaysAsItOpens)
{
    // The window's distinct pictures in the order they were first seen.
    std::vector<QImage> seen;
    int moved = 0;
    bool returned = false;
    std::optional<std::chrono::steady_clock::time_point> start;
    kavtest::ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = {std::string(KAV_EXAMPLES_DIR) + "/interstate.jrf"};
    run.environment = {{"QT_ENABLE_HIGHDPI_SCALING", "0"}};
    run.unsetEnvironment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
    run.timeoutMs = 60000;
    run.whileRunning = [&](int pid)
    {
        const std::optional<Window> window = kavtest::x11::FindProcessWindow(m_display, pid);
        if (!window)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (!start)
            start = now;
        // Past the delayed toolbar arrangement, so that only the view changes.
        if (now - *start < std::chrono::milliseconds(kSettleMs))
            return true;
        const QImage shot = ScreenShot("shot");
        if (shot.isNull())
            return true;
        const QRect area = kavtest::x11::ScreenRect(m_display, *window) & shot.rect();
        const QImage picture = shot.copy(area);
        if (seen.empty() && Colourful(shot, area) < kDrawnColourful)
            return true;
        // A shot may catch a picture half drawn, so it is enough to see any earlier picture
        // again after others: the cycle turning back over its frames.
        const auto again = std::find(seen.begin(), seen.end(), picture);
        if (again == seen.end())
        {
            if (!seen.empty())
                moved = std::max(moved, Differing(seen.back(), picture, picture.rect()));
            seen.push_back(picture);
        }
        else if (again + 1 != seen.end() && moved >= kMovedPixels)
            returned = true;
        // A loaded machine draws late.
        if (!returned && now - *start < std::chrono::seconds(30))
            return true;
        kavtest::x11::SendClose(m_display, *window);
        return false;
    };
    const kavtest::ProgramResult result = run.Run();
    EXPECT_FALSE(seen.empty()) << "the model was never drawn";
    EXPECT_GE(moved, kMovedPixels) << "the picture never changed";
    EXPECT_TRUE(returned) << "no picture came back in " << seen.size() << " different ones";
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
}
} // namespace
