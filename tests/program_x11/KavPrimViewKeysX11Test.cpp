// The program as a user drives it: a file opened from the command line, then F11, Escape
// and X typed with xdotool while the pointer rests on the view, each result read from
// screenshots of the whole X server (xwd, decoded by netpbm's xwdtopnm).
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

// Xlib last: its macros collide with Qt's names.
#include "ProgramWindows.h"
#include <X11/Xutil.h>

namespace kavtest::viewcmd
{
namespace
{
using kavtest::x11::Colourful;
using kavtest::x11::Differing;
using kavtest::x11::ScreenShot;

bool Xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class KavPrimViewKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            GTEST_SKIP() << "no X server";
        if (std::system("command -v xdotool >/dev/null && command -v xwd >/dev/null && "
                        "command -v xwdtopnm >/dev/null") != 0)
            GTEST_SKIP() << "xdotool, xwd or xwdtopnm missing";
    }
    void TearDown() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

    std::optional<Window> FindWindow(int pid)
    {
        return kavtest::x11::FindProcessWindow(m_display, pid);
    }

    QRect Geometry(Window window) { return kavtest::x11::ScreenRect(m_display, window); }

    void SendClose(Window window) { kavtest::x11::SendClose(m_display, window); }

    Display* m_display = nullptr;
};

TEST_F(KavPrimViewKeys, FullScreenEscapeAndAViewDirectionByKeys)
{
    const QImage bare = ScreenShot("bare");
    ASSERT_FALSE(bare.isNull());
    const QRect screen = bare.rect();

    // Each step waits for its condition (a loaded machine draws late), then the next key.
    enum Step
    {
        Drawn,
        FullScreen,
        Restored,
        Turned,
        Done
    };
    Step step = Drawn;
    QRect normal, full, restored;
    QImage before, after;
    std::optional<std::chrono::steady_clock::time_point> stepStart;
    std::string failure;
    kavtest::ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = {std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf"};
    run.environment = {{"QT_ENABLE_HIGHDPI_SCALING", "0"}};
    run.unsetEnvironment = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
    run.timeoutMs = 60000;
    run.whileRunning = [&](int pid)
    {
        const std::optional<Window> window = FindWindow(pid);
        if (!window)
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (!stepStart)
            stepStart = now;
        if (now - *stepStart > std::chrono::seconds(15))
        {
            failure = "step " + std::to_string(step) + " timed out";
            SendClose(*window);
            return false;
        }
        const auto next = [&](Step s)
        {
            step = s;
            stepStart = now;
        };
        const QRect geometry = Geometry(*window);
        const QPoint centre = geometry.center();
        switch (step)
        {
        case Drawn:
        {
            const QImage shot = ScreenShot("drawn");
            if (shot.isNull() || Colourful(shot, geometry & screen) < 2000)
                return true;
            normal = geometry;
            // The pointer on the view, the keyboard to the window.
            Xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
            Xdotool("windowfocus --sync " + std::to_string(*window));
            Xdotool("key F11");
            next(FullScreen);
            return true;
        }
        case FullScreen:
        {
            const QImage shot = ScreenShot("full");
            // The window covers the screen: the corner the normal window left bare is covered.
            const QRect corner(screen.right() - 20, screen.bottom() - 20, 20, 20);
            if (geometry != screen || Differing(shot, bare, corner) < 300)
                return true;
            full = geometry;
            Xdotool("key Escape");
            next(Restored);
            return true;
        }
        case Restored:
        {
            const QImage shot = ScreenShot("restored");
            const QRect corner(screen.right() - 20, screen.bottom() - 20, 20, 20);
            if (geometry != normal || Differing(shot, bare, corner) != 0 ||
                Colourful(shot, geometry & screen) < 2000)
                return true;
            restored = geometry;
            before = shot;
            Xdotool("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
            Xdotool("key x");
            next(Turned);
            return true;
        }
        case Turned:
        {
            const QImage shot = ScreenShot("turned");
            // The middle of the window is the view: its picture changed.
            const QRect middle(centre.x() - 100, centre.y() - 100, 200, 200);
            if (shot.isNull() || Differing(shot, before, middle & screen) < 2000)
                return true;
            after = shot;
            next(Done);
            SendClose(*window);
            return false;
        }
        case Done:
            return false;
        }
        return true;
    };
    const kavtest::ProgramResult result = run.Run();
    EXPECT_TRUE(failure.empty()) << failure << "\n" << result.err;
    EXPECT_EQ(step, Done);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(full, screen);
    EXPECT_EQ(restored, normal);
    EXPECT_LT(normal.width(), screen.width());
    EXPECT_FALSE(after.isNull());
}
} // namespace
} // namespace kavtest::viewcmd
