// View widgets on their own X windows: window render contexts, the view's picture on screen,
// repaint requests and the viewports' widgets.
#include "BKOBackground.h"
#include "BKOQAPIViewWidget.h"
#include "BKOQViewports.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWindow>

#include <functional>
#include <memory>

#include <GL/gl.h>

namespace
{
const BKRGBColor kEmpty(30, 160, 220);

bool HasXDisplay()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && x11->display();
}

// Runs events until the condition holds (at most ms milliseconds).
bool WaitFor(const std::function<bool()>& condition, int ms = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// A pixel of the view's picture on the widget's window surface, read from the back buffer
// of a draw that is not swapped (the screen itself may show other test programs' windows).
BKRGBColor WindowPixel(BKQAPIViewWidget& widget, int x, int y)
{
    unsigned char px[4] = {1, 2, 3, 4};
    BKRenderContextWin* rc = widget.GetRenderContext();
    if (widget.GetView() && widget.GetView()->Draw(true, false) && rc->MakeCurrent())
    {
        glReadBuffer(GL_BACK);
        glReadPixels(x, widget.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        rc->DoneCurrent();
    }
    return BKRGBColor(px[0], px[1], px[2]);
}

class QViewWidgetX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb") || !HasXDisplay())
            GTEST_SKIP() << "no X server";
        m_pTop = std::make_unique<QWidget>();
        m_pTop->resize(240, 160);
    }
    std::unique_ptr<QWidget> m_pTop;
};
} // namespace

TEST_F(QViewWidgetX11Test, DrawsTheViewOnItsWindow)
{
    // Made before anything is shown, as the viewports make their widgets.
    auto* widget = new BKQAPIViewWidget(true, m_pTop.get());
    widget->setGeometry(10, 10, 200, 120);
    BKRenderContextWin* rc = widget->GetRenderContext();
    ASSERT_TRUE(rc && rc->IsCreated());
    EXPECT_FALSE(rc->IsOffscreen());
    EXPECT_EQ(rc->GetHWND(), static_cast<BKHWND>(widget->winId()));
    EXPECT_TRUE(rc->IsDoubleBuffered()) << "swaps show the picture";
    EXPECT_FALSE(rc->IsEnabled());

    BKView view(0);
    view.GetBackground()->SetEmptyViewColor(kEmpty);
    ASSERT_TRUE(widget->SetView(&view));
    m_pTop->show();
    ASSERT_TRUE(WaitFor([&] { return view.GetDrawCount() > 0; })) << "painted through the view";
    EXPECT_EQ(WindowPixel(*widget, 2, 2), kEmpty);
    EXPECT_EQ(WindowPixel(*widget, 199, 119), kEmpty);

    // Repaint requests reach the widget: at once, or with the next events.
    int draws = view.GetDrawCount();
    view.RequestRedraw(true);
    EXPECT_EQ(view.GetDrawCount(), draws + 1);
    draws = view.GetDrawCount();
    view.RequestRedraw(false);
    EXPECT_TRUE(WaitFor([&] { return view.GetDrawCount() > draws; }));

    widget->resize(150, 90);
    ASSERT_TRUE(WaitFor([&] { return view.GetViewportSize().first == 150; }));
    EXPECT_EQ(view.GetViewportSize().second, 90);

    // When the windows go first (a closing top-level), the view is handed back while its
    // context can still be made current.
    m_pTop->windowHandle()->destroy();
    EXPECT_EQ(widget->GetView(), nullptr);
    EXPECT_EQ(widget->GetRenderContext(), nullptr);
    EXPECT_FALSE(view.HasRenderContext());
    EXPECT_FALSE(widget->SetView(&view)) << "no context, no view";
}

TEST_F(QViewWidgetX11Test, ViewportsGiveEveryWidgetItsWindow)
{
    BKViewManager manager(nullptr);
    const BKRGBColor colors[] = {{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};
    for (int id = 0; id < 4; ++id)
    {
        auto* view = new BKView(id);
        view->GetBackground()->SetEmptyViewColor(colors[id]);
        ASSERT_GE(manager.AddView(view), 0);
    }
    auto viewports = std::make_unique<BKQViewports>(nullptr, QStringLiteral("viewports"));
    viewports->resize(400, 300);
    viewports->SetLayoutType(8, &manager, false);
    ASSERT_TRUE(WaitFor(
        [&]
        {
            for (int i = 0; i < 4; ++i)
                if (manager.GetView(i)->GetDrawCount() == 0)
                    return false;
            return true;
        }));
    for (int i = 0; i < 4; ++i)
    {
        BKQAPIViewWidget* w = viewports->GetViewWidget(i);
        ASSERT_FALSE(w->GetRenderContext()->IsOffscreen());
        EXPECT_EQ(WindowPixel(*w, w->width() / 2, w->height() / 2), colors[i]) << i;
        EXPECT_EQ(manager.GetView(i)->GetViewportSize().first, w->width());
    }
    // Across the splitters the top-left widget sits left of and above the last one.
    const QPoint first = viewports->GetViewWidget(0)->mapTo(viewports.get(), QPoint());
    const QPoint last = viewports->GetViewWidget(3)->mapTo(viewports.get(), QPoint());
    EXPECT_LT(first.x() + 150, last.x());
    EXPECT_LT(first.y() + 100, last.y());
    viewports.reset();
}

// Recolouring the borders of the active view leaves the views' pictures alone.
TEST_F(QViewWidgetX11Test, BorderChangesDoNotRedrawTheView)
{
    BKViewManager manager(nullptr);
    for (int id = 0; id < 2; ++id)
        ASSERT_GE(manager.AddView(new BKView(id)), 0);
    auto viewports = std::make_unique<BKQViewports>(nullptr, QStringLiteral("viewports"));
    viewports->resize(300, 200);
    viewports->SetLayoutType(3, &manager, false);
    ASSERT_TRUE(WaitFor([&] { return manager.GetView(1)->GetDrawCount() > 0; }));
    QApplication::processEvents();
    const int draws = manager.GetView(1)->GetDrawCount();
    for (int i = 0; i < 4; ++i)
    {
        viewports->GetContainer(1)->SetActive(i % 2 == 0, false);
        QApplication::processEvents();
    }
    EXPECT_FALSE(WaitFor([&] { return manager.GetView(1)->GetDrawCount() != draws; }, 300))
        << "only the borders repaint";
    EXPECT_FALSE(viewports->GetContainer(1)->IsActive());
    viewports.reset();
}
