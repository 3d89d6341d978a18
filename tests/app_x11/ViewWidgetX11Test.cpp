// The application's view widget on its own X window: what the screen shows while the widget
// has no picture of a view to draw (no view, or too small for one).
#include "BKOBackground.h"
#include "BKOView.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <functional>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
bool WaitFor(const std::function<bool()>& condition, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

struct ScreenPixels
{
    int grey = 0;  // the placeholder's fill
    int white = 0; // its text (anti-aliased: near white)
    int other = 0;
};

// Counts the colours the X server holds for the window (the tests run one at a time, so no
// other program's window covers it).
ScreenPixels ReadWindow(Display* display, unsigned long window, int width, int height)
{
    ScreenPixels counts;
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (r == 128 && g == 128 && b == 128)
                ++counts.grey;
            else if (r > 200 && g > 200 && b > 200)
                ++counts.white;
            else
                ++counts.other;
        }
    XDestroyImage(image);
    return counts;
}

class ViewWidgetX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "no X server";
        m_pDisplay = XOpenDisplay(nullptr);
        ASSERT_NE(m_pDisplay, nullptr);
        ASSERT_TRUE(XKApplication::instance()->initialize());
        m_pTop = std::make_unique<QWidget>();
        m_pTop->resize(400, 300);
    }
    void TearDown() override
    {
        m_pTop.reset();
        if (m_pDisplay)
        {
            XCloseDisplay(m_pDisplay);
            XKApplication::instance()->ExitKavrioAPI();
        }
    }

    // The widget's window once the server shows the placeholder's grey, or the last reading.
    ScreenPixels Shown(XKAPIViewWidget& widget)
    {
        ScreenPixels seen;
        WaitFor(
            [&]
            {
                XSync(m_pDisplay, False);
                seen = ReadWindow(m_pDisplay, widget.winId(), widget.width(), widget.height());
                return seen.grey > 0;
            });
        return seen;
    }

    Display* m_pDisplay = nullptr;
    std::unique_ptr<QWidget> m_pTop;
};
} // namespace

TEST_F(ViewWidgetX11Test, TheScreenShowsThePlaceholderWithoutAView)
{
    auto* widget = new XKAPIViewWidget(true, m_pTop.get());
    widget->setGeometry(0, 0, 400, 300);
    m_pTop->show();
    const ScreenPixels seen = Shown(*widget);
    EXPECT_GT(seen.grey, 400 * 300 * 9 / 10) << "the fill covers the window";
    EXPECT_GT(seen.white, 50) << "the hint text is drawn";
}

TEST_F(ViewWidgetX11Test, AWidgetTooSmallForItsViewShowsTheFill)
{
    auto* widget = new XKAPIViewWidget(true, m_pTop.get());
    widget->setGeometry(0, 0, 300, 200);
    m_pTop->show();
    ASSERT_TRUE(widget->CreateView(-1));
    widget->GetView()->GetBackground()->SetEmptyViewColor(BKRGBColor(30, 160, 220));
    ASSERT_TRUE(WaitFor([&] { return widget->GetView()->GetDrawCount() > 0; }));
    // The view draws its own picture over the whole window.
    XSync(m_pDisplay, False);
    EXPECT_EQ(ReadWindow(m_pDisplay, widget->winId(), 300, 200).grey, 0);

    widget->resize(90, 200);
    const ScreenPixels seen = Shown(*widget);
    EXPECT_EQ(seen.grey, 90 * 200) << "only the fill, no text";

    // Large enough again: the view's picture comes back.
    widget->resize(300, 200);
    const int draws = widget->GetView()->GetDrawCount();
    ASSERT_TRUE(WaitFor([&] { return widget->GetView()->GetDrawCount() > draws; }));
    XSync(m_pDisplay, False);
    EXPECT_EQ(ReadWindow(m_pDisplay, widget->winId(), 300, 200).grey, 0);
}
