// View-menu commands seen on the X server: the legend bar goes with Legend off, Set White
// Background whitens the view, Four Viewports shows four bordered widgets after a frozen
// moment, a view direction changes the picture, and a case put into an empty viewport of
// two is drawn at once.
#include "AppTestSupport.h"
#include "MainWindowX11Test.h"

#include "BKOFrameSet.h"
#include "BKOInfoBox.h"
#include "BKOPartAttributes.h"
#include "BKOQRubberBand.h"
#include "BKOString.h"
#include "BKOViewSettings.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kavtest::viewcmd
{
namespace
{
bool WaitFor(const std::function<bool()>& condition, int ms = 10000)
{
    return WaitForX11(condition, ms);
}

int Differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

class ViewCommandsX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(900, 640);
        if (IsSkipped() || HasFatalFailure())
            return;
        window->openFile(BKString(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
        ASSERT_TRUE(WaitFor([&] { return viewports()->view(0) != nullptr; }));
        ASSERT_TRUE(WaitFor([&] { return viewports()->viewWidget(0)->width() > 300; }));
        ASSERT_NE(window->activeView(), nullptr);
        // The model's fringes are drawn.
        ASSERT_TRUE(WaitFor([&] { return Saturated(ScreenShot(m_pDisplay, widget())) > 2000; }));
    }

    XKAPIViewWidget& widget() const { return *viewports()->viewWidget(0); }
    XKView& view() const { return *window->activeView(); }
    // Only what the view draws besides the model is left.
    void hideModel()
    {
        view().GetCurrentFrameSet()->SetPartAttributeBool(BK_PB_PA_VISIBLE, false, 0, -1);
        view().RequestRedraw(false);
    }
};

TEST_F(ViewCommandsX11Test, LegendOffRemovesTheLegendBar)
{
    hideModel();
    // The legend's colour bar stands at the left, above the axis cross.
    const auto legendPixels = [&]
    {
        const QImage shot = ScreenShot(m_pDisplay, widget());
        return Saturated(
            shot.copy(0, shot.height() / 20, shot.width() * 15 / 100, shot.height() * 70 / 100));
    };
    QAction* legend = act(QStringLiteral("Toggle fringe legend"));
    legend->setChecked(true);
    EXPECT_TRUE(WaitFor([&] { return legendPixels() > 200; })) << legendPixels();
    legend->setChecked(false);
    EXPECT_TRUE(WaitFor([&] { return legendPixels() == 0; })) << legendPixels();
}

TEST_F(ViewCommandsX11Test, WhiteBackgroundGivesWhiteCorners)
{
    hideModel();
    act(QStringLiteral("Toggle fringe legend"))->setChecked(false);
    act(QStringLiteral("Toggle info box"))->setChecked(false);
    const auto corners = [&]
    {
        const QImage shot = ScreenShot(m_pDisplay, widget());
        const int r = shot.width() - 3, b = shot.height() - 3;
        int white = 0;
        for (const QPoint& p : {QPoint(2, 2), QPoint(r, 2), QPoint(2, b), QPoint(r, b)})
            white += shot.pixel(p) == qRgb(255, 255, 255) ? 1 : 0;
        return white;
    };
    ASSERT_TRUE(WaitFor([&] { return corners() < 4; }, 3000)) << "the default is not white";
    act(QStringLiteral("Set white background"))->trigger();
    EXPECT_TRUE(WaitFor([&] { return corners() == 4; })) << corners();
}

TEST_F(ViewCommandsX11Test, FourViewportsShowFourBorderedWidgets)
{
    QStackedWidget* stack = window->centralStack();
    QElapsedTimer clock;
    clock.start();
    act(QStringLiteral("Show four viewports"))->trigger();
    EXPECT_FALSE(stack->updatesEnabled()) << "the stack is frozen after the change";
    ASSERT_TRUE(WaitFor([&] { return stack->updatesEnabled(); }, 3000));
    EXPECT_GE(clock.elapsed(), 190);
    ASSERT_EQ(viewports()->GetNumViewports(), 4);
    int green = 0, grey = 0;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            green = grey = 0;
            for (int i = 0; i < 4; ++i)
            {
                XKAPIViewWidget* each = viewports()->viewWidget(i);
                if (!each || !each->isVisible() || each->width() < 100)
                    return false;
                // Just outside the widget, half-way down its left side: its frame.
                const QImage shot = ScreenShot(m_pDisplay, *each, 1);
                const QRgb border = shot.pixel(0, shot.height() / 2);
                green += border == qRgb(105, 255, 105) ? 1 : 0;
                grey += border == qRgb(100, 100, 100) ? 1 : 0;
            }
            return green + grey == 4;
        }))
        << green << " green, " << grey << " grey";
    // The active view's frame stands out.
    EXPECT_EQ(green, 1);
    EXPECT_EQ(grey, 3);
}

TEST_F(ViewCommandsX11Test, AViewDirectionChangesThePicture)
{
    act(QStringLiteral("View from positive Z axis"))->trigger();
    QImage before;
    // Settled: two reads in a row agree.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            const QImage a = ScreenShot(m_pDisplay, widget());
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            before = ScreenShot(m_pDisplay, widget());
            return Differing(a, before) == 0;
        }));
    act(QStringLiteral("View from positive X axis"))->trigger();
    const int area = widget().width() * widget().height();
    EXPECT_TRUE(
        WaitFor([&] { return Differing(before, ScreenShot(m_pDisplay, widget())) > area / 20; }))
        << Differing(before, ScreenShot(m_pDisplay, widget()));
}

// While a rubber band is dragged the view's picture stays on the screen under it.
TEST_F(ViewCommandsX11Test, TheModelStaysVisibleUnderARubberBand)
{
    const int shown = Saturated(ScreenShot(m_pDisplay, widget()));
    int during = -1;
    const QPoint start(widget().width() / 3, widget().height() / 3);
    const QPoint end = start + QPoint(widget().width() / 4, widget().height() / 4);
    int step = 0;
    BKQRubberBand band;
    QTimer feeder;
    feeder.setInterval(20);
    QObject::connect(&feeder, &QTimer::timeout,
                     [&]
                     {
                         if (!band.IsActive())
                             return;
                         const QPoint p = step < 2 ? start + (end - start) * (step + 1) / 2 : end;
                         const QEvent::Type type =
                             step < 3 ? QEvent::MouseMove : QEvent::MouseButtonRelease;
                         if (step == 2)
                             during = Saturated(ScreenShot(m_pDisplay, widget()));
                         QMouseEvent e(type, QPointF(p), QPointF(widget().mapToGlobal(p)),
                                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                       type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton,
                                       Qt::NoModifier);
                         QCoreApplication::sendEvent(&widget(), &e);
                         ++step;
                     });
    feeder.start();
    EXPECT_TRUE(band.Run(&widget(), start.x(), start.y(), true));
    EXPECT_GT(during, shown / 2) << "the fringes stay while dragging (" << shown << " before)";
}

// A case put into the empty right viewport of two is drawn at once, without further input,
// whether chosen in the viewport's menu or dropped on it from the case panel.
TEST_F(ViewCommandsX11Test, ACaseAssignedToAnEmptyViewportIsDrawnAtOnce)
{
    const int caseID = app->cases().firstKey();
    const XKCaseInfo info = app->cases().first();
    const auto byMenu = [&](XKAPIViewWidget& target)
    {
        MenuRun run;
        AnswerMenu(run, {QStringLiteral("Assign Case"), info.m_strName});
        const QPoint at = target.rect().center();
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        SendMouse(target, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        EXPECT_TRUE(run.failure.isEmpty()) << run.failure.toStdString();
    };
    const auto byDrop = [&](XKAPIViewWidget& target)
    {
        QMimeData data;
        data.setData(QLatin1String(XKAPIViewWidget::s_strCaseMimeType), QStringLiteral("%1\n%2\n%3")
                                                                            .arg(info.m_strName)
                                                                            .arg(caseID)
                                                                            .arg(info.m_iDatabaseID)
                                                                            .toUtf8());
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &drop);
    };
    const struct
    {
        const char* name;
        std::function<void(XKAPIViewWidget&)> assign;
    } ways[] = {{"menu", byMenu}, {"drop", byDrop}};
    for (const auto& way : ways)
    {
        // A new layout makes new widgets: the right one has no view yet.
        act(QStringLiteral("Show one viewport only"))->trigger();
        act(QStringLiteral("Show two viewports, one left and one right"))->trigger();
        ASSERT_TRUE(WaitFor([&] { return window->centralStack()->updatesEnabled(); })) << way.name;
        XKAPIViewWidget* right = viewports()->viewWidget(1);
        ASSERT_NE(right, nullptr) << way.name;
        ASSERT_EQ(right->view(), nullptr) << way.name;
        const int area = right->width() * right->height();
        const auto fill = [&]
        {
            const QImage shot = ScreenShot(m_pDisplay, *right);
            int grey = 0;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    grey += shot.pixel(x, y) == qRgb(128, 128, 128) ? 1 : 0;
            return grey;
        };
        ASSERT_TRUE(WaitFor([&] { return right->isVisible() && fill() > area / 2; })) << way.name;

        way.assign(*right);
        ASSERT_NE(right->view(), nullptr) << way.name;
        EXPECT_TRUE(
            WaitFor([&] { return Saturated(ScreenShot(m_pDisplay, *right)) > area / 20; }, 3000))
            << way.name << ": " << Saturated(ScreenShot(m_pDisplay, *right)) << " fringe pixels of "
            << area;
        EXPECT_LT(fill(), area / 20) << way.name << ": the placeholder is gone";
        right->DeleteView();
    }
}
} // namespace
} // namespace kavtest::viewcmd
