// The navigation cube in the program's window on the X server: its square at the top right
// facing the viewer with the +Z face, the hover highlight, a click on the +X face with its
// animated turn, a rotate drag begun on the cube, the edition whose cube sits bottom left,
// the legend beside the cube, and a file that places the cube itself.
#include "MainWindowX11Test.h"

#include "BKOAxisCross.h"
#include "BKOBoundingBox.h"
#include "BKOClassType.h"
#include "BKOFrameSet.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "BKOViewSettings.h"
#include "JRFFixtureBuilder.h"
#include "TestSupport.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>

#include <cmath>
#include <string>

#include <X11/Xlib.h>

namespace
{
constexpr int kCube = 100;
// The middle of a corner square of the face towards the eye, from the square's centre.
constexpr int kCornerSquare = 22;

bool Dominant(QRgb p, int channel)
{
    const int c[3] = {qRed(p), qGreen(p), qBlue(p)};
    return c[channel] > c[(channel + 1) % 3] + 40 && c[channel] > c[(channel + 2) % 3] + 40;
}

bool Grey(QRgb p)
{
    return std::abs(qRed(p) - qGreen(p)) < 8 && std::abs(qGreen(p) - qBlue(p)) < 8 && qRed(p) > 60;
}

void Send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(p), w.mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

class NavigationCubeX11Test : public MainWindowX11Test
{
protected:
    void SetUp() override
    {
        ShowWindow(900, 640);
        if (IsSkipped() || HasFatalFailure())
            return;
        m_iMedia = XKUIHintManager::instance()->currentMediaId();
        Open(KAV_EXAMPLES_DIR "/hexblock_binary.jrf");
    }
    void TearDown() override
    {
        if (window)
            XKUIHintManager::instance()->setCurrentMediaId(m_iMedia);
        MainWindowX11Test::TearDown();
    }
    void Open(const std::string& path)
    {
        window->openFile(BKString(path.c_str()));
        ASSERT_TRUE(WaitForX11([&] { return viewports()->view(0) != nullptr; }));
        ASSERT_TRUE(WaitForX11([&] { return widget().width() > 300; }));
        ASSERT_TRUE(WaitForX11([&] { return Saturated(Shot()) > 2000; })) << "the fringes";
    }
    XKAPIViewWidget& widget() const { return *viewports()->viewWidget(0); }
    XKView& view() const { return *viewports()->view(0); }
    QImage Shot() const { return ScreenShot(m_pDisplay, widget()); }
    // Only what the view draws besides the model is left.
    void HideModel()
    {
        view().GetCurrentFrameSet()->SetPartAttributeBool(BK_PB_PA_VISIBLE, false, 0, -1);
        Redraw();
    }
    void Redraw()
    {
        const int draws = view().GetDrawCount();
        view().RequestRedraw(false);
        ASSERT_TRUE(WaitForX11([&] { return view().GetDrawCount() > draws; }));
        XSync(m_pDisplay, False);
    }
    // The centre of the cube's square in widget pixels for the corner.
    QPoint Centre(int anchor) const
    {
        const bool left =
            anchor == BKNavigationCube::TOP_LEFT || anchor == BKNavigationCube::BOTTOM_LEFT;
        const bool top = anchor <= BKNavigationCube::TOP_RIGHT;
        const int x = left ? 2 + kCube / 2 : widget().width() - 2 - kCube / 2;
        const int y = top ? 2 + kCube / 2 - 1 : widget().height() - 2 - kCube / 2 - 1;
        return QPoint(x, y);
    }
    // Every corner square of the face towards the eye shows the channel's colour.
    bool FrontCornersOf(int channel, int anchor)
    {
        const QImage shot = Shot();
        const QPoint c = Centre(anchor);
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                if (!Dominant(shot.pixel(c + QPoint(sx, sy) * kCornerSquare), channel))
                    return false;
        return true;
    }

    int m_iMedia = 0;
};
} // namespace

TEST_F(NavigationCubeX11Test, TheCubeFacesTheViewerTopRightInItsSquare)
{
    HideModel();
    const QPoint c = Centre(BKNavigationCube::TOP_RIGHT);
    EXPECT_TRUE(WaitForX11([&] { return FrontCornersOf(2, BKNavigationCube::TOP_RIGHT); }))
        << "the +Z face, in its axis colour";
    const QImage with = Shot();
    view().GetNavigationCube()->SetEnabled(false);
    Redraw();
    const QImage without = Shot();
    // Everything the cube drew lies in its square, 2 pixels from the corner.
    int left = with.width(), right = -1, top = with.height(), bottom = -1;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, with.width() - 2 - kCube);
    EXPECT_LE(right, with.width() - 3);
    EXPECT_GE(top, 2);
    EXPECT_LE(bottom, 2 + kCube - 1);
    EXPECT_GT(right - left, kCube / 2);
    EXPECT_EQ(with.pixel(c.x(), 2 + kCube + 1), without.pixel(c.x(), 2 + kCube + 1));
}

TEST_F(NavigationCubeX11Test, TheCornerSquareUnderTheMouseTurnsGrey)
{
    HideModel();
    ASSERT_TRUE(WaitForX11([&] { return FrontCornersOf(2, BKNavigationCube::TOP_RIGHT); }));
    const QPoint corner =
        Centre(BKNavigationCube::TOP_RIGHT) + QPoint(kCornerSquare, -kCornerSquare);
    Send(widget(), QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(WaitForX11([&] { return Grey(Shot().pixel(corner)); }));
    Send(widget(), QEvent::MouseMove, QPoint(40, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(WaitForX11([&] { return Dominant(Shot().pixel(corner), 2); }));
}

TEST_F(NavigationCubeX11Test, AClickOnThePlusXFaceTurnsTheViewToLookAlongMinusX)
{
    // Turned so that the +X face shows on the cube's right half.
    BKNavigationHandler& handler = *view().GetNavigationHandler();
    BKBoundingBox box;
    ASSERT_TRUE(view().ComputeBoundingBox(box, true, true, false));
    BKVector from(1.0f, 0.2f, 1.0f);
    from.Normalize();
    ASSERT_TRUE(handler.SetViewpoint(box.GetCenter() + from * (2.0f * box.GetMaxExtent()),
                                     box.GetCenter(), BK_UNIT_Y));
    Redraw();
    // The middle of the red pixels in the cube's square: the +X face's centre.
    const QImage shot = Shot();
    const QPoint c = Centre(BKNavigationCube::TOP_RIGHT);
    long sx = 0, sy = 0, n = 0;
    for (int y = c.y() - kCube / 2; y < c.y() + kCube / 2; ++y)
        for (int x = c.x() - kCube / 2; x < c.x() + kCube / 2; ++x)
            if (Dominant(shot.pixel(x, y), 0))
            {
                sx += x;
                sy += y;
                ++n;
            }
    ASSERT_GT(n, 200);
    const QPoint face(static_cast<int>(sx / n), static_cast<int>(sy / n));
    ASSERT_EQ(view().GetNavigationCube()->HitTest(face.x(), face.y()), 21);

    QSignalSpy painted(&widget(), &XKAPIViewWidget::signalPainted);
    Send(widget(), QEvent::MouseButtonPress, face, Qt::LeftButton, Qt::LeftButton);
    Send(widget(), QEvent::MouseButtonRelease, face, Qt::LeftButton, Qt::NoButton);
    EXPECT_GT(painted.count(), 5) << "pictures on the way";
    const BKVector direction = handler.GetViewpoint().GetDirection(true);
    EXPECT_NEAR(direction.x, -1.0f, 1e-4f);
    EXPECT_NEAR(direction.y, 0.0f, 1e-4f);
    EXPECT_NEAR(direction.z, 0.0f, 1e-4f);
    XSync(m_pDisplay, False);
    EXPECT_TRUE(WaitForX11([&] { return FrontCornersOf(0, BKNavigationCube::TOP_RIGHT); }))
        << "the +X face towards the viewer";
}

TEST_F(NavigationCubeX11Test, ARotateDragBegunOnTheCubeTurnsTheModel)
{
    BKNavigationHandler& handler = *view().GetNavigationHandler();
    const BKViewpoint home = handler.GetViewpoint();
    // The same drag of 20 pixels, begun on the cube and on the model: the cube's small
    // square is the trackball of the first and turns the model farther.
    auto dragAngle = [&](QPoint at)
    {
        EXPECT_TRUE(handler.SetViewpoint(home));
        Send(widget(), QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(widget(), QEvent::MouseMove, at, Qt::NoButton, Qt::RightButton);
        Send(widget(), QEvent::MouseMove, at + QPoint(20, 0), Qt::NoButton, Qt::RightButton);
        Send(widget(), QEvent::MouseButtonRelease, at + QPoint(20, 0), Qt::RightButton,
             Qt::NoButton);
        return handler.GetViewpoint().GetDirection(true).GetAngle(home.GetDirection(true));
    };
    const QPoint onCube = Centre(BKNavigationCube::TOP_RIGHT) + QPoint(-30, 30);
    ASSERT_TRUE(view().IsInsideNavigationCube(onCube.x(), onCube.y()));
    const float cube = dragAngle(onCube);
    const float model = dragAngle(QPoint(widget().width() / 2, widget().height() / 2));
    EXPECT_GT(cube, 0.1f);
    EXPECT_GT(cube, 2.0f * model);
}

TEST_F(NavigationCubeX11Test, TheEditionWithItsCubeBottomLeftMovesTheStateLine)
{
    ASSERT_TRUE(XKUIHintManager::instance()->setCurrentMediaId(1003));
    widget().DeleteView();
    widget().assignCase(app->cases().firstKey(), app->cases().first().m_iDatabaseID, false);
    ASSERT_NE(viewports()->view(0), nullptr);
    EXPECT_FALSE(view().GetViewSettings()->GetAxisCross()->GetShowFixed());
    HideModel();
    EXPECT_TRUE(WaitForX11([&] { return FrontCornersOf(2, BKNavigationCube::BOTTOM_LEFT); }));
    // The state line, with and without: it starts 15 pixels right of the cube.
    BKViewSettings& settings = *view().GetViewSettings();
    const QImage with = Shot();
    settings.SetShowStateInfo(false);
    settings.SetShowFrameNumber(false);
    Redraw();
    const QImage without = Shot();
    int left = with.width();
    for (int y = with.height() - 40; y < with.height(); ++y)
        for (int x = 0; x < with.width() / 2; ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                left = std::min(left, x);
    EXPECT_GE(left, 2 + kCube + 15);
    EXPECT_LE(left, 2 + kCube + 20);
}

TEST_F(NavigationCubeX11Test, TheLegendOnTheCubesSideStartsBelowIt)
{
    HideModel();
    BKViewSettings& settings = *view().GetViewSettings();
    // The highest pixel of the legend in the left column, with and without it.
    auto legendTop = [&](int anchor)
    {
        view().GetNavigationCube()->SetAnchor(anchor);
        settings.SetShowLegend(true);
        Redraw();
        const QImage with = Shot();
        settings.SetShowLegend(false);
        Redraw();
        const QImage without = Shot();
        int top = with.height();
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width() / 4; ++x)
                if (with.pixel(x, y) != without.pixel(x, y))
                    top = std::min(top, y);
        return top;
    };
    // Beside a cube in the other column the legend keeps its margin of 35 pixels (and the
    // title's line); below one on its own side the margin is the cube's offset and size and
    // 10 more.
    const int high = legendTop(BKNavigationCube::TOP_RIGHT);
    EXPECT_LT(high, 2 + kCube / 2);
    EXPECT_EQ(legendTop(BKNavigationCube::TOP_LEFT) - high, 2 + kCube + 10 - 35);
}

TEST_F(NavigationCubeX11Test, AFilesGroupPutsTheCubeBottomLeft)
{
    auto* group = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(group);
    group->SetClassType(BK_CT_NAVIGATION_CUBE);
    group->SetContext(0, 0);
    group->AddPropertyInt(BK_PI_NC_ANCHOR, BKNavigationCube::BOTTOM_LEFT, false);
    kavtest::JRFFileOptions options;
    options.noHeader = true;
    kavtest::JRFFixtureBuilder file(options);
    file.Raw(kavtest::ReadFileBytes(KAV_EXAMPLES_DIR "/hexblock_binary.jrf"));
    file.PropertiesBlock(900, *group);
    BKRefCountClass::Release(group);
    window->slotFileClose();
    Open(file.Save("cube-bottom-left.jrf"));
    EXPECT_EQ(view().GetNavigationCube()->GetAnchor(), BKNavigationCube::BOTTOM_LEFT);
    HideModel();
    EXPECT_TRUE(WaitForX11([&] { return FrontCornersOf(2, BKNavigationCube::BOTTOM_LEFT); }));
}
