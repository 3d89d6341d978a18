// The view widget on Qt's offscreen platform: its off-screen render context of the widget's
// size, the placeholder, showing a view, and mouse and wheel input as navigation.
#include "AppTestSupport.h"
#include "BKOBackground.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOQAPIViewWidget.h"
#include "BKOQApplication.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "BKOViewManager.h"
#include "KavClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <GL/gl.h>

#include <memory>

namespace
{
// Drives a view widget by sending it paint, mouse and wheel events directly, then checks the
// result in the pixels of its render context and in the state of the attached view, its navigation
// handler and its cube. The fixture gives each of its tests a 120 x 100 widget with a context and
// a separate view, which a test attaches with SetView before input can reach it. The last two
// tests do without the fixture and let the widget create its views in a view manager.
const BKRGBColor kEmpty(20, 200, 60);

// The widget's picture: a paint event, then the pixel read from its render context (x, y
// in widget pixels, y downward).
BKRGBColor PaintAndRead(BKQAPIViewWidget& widget, int x, int y)
{
    // The event is sent directly, so drawing is finished before the pixels are read and no event
    // loop turn is needed.
    QPaintEvent paint(widget.rect());
    QCoreApplication::sendEvent(&widget, &paint);
    BKRenderContextWin* rc = widget.GetRenderContext();
    // Without a usable context the result is (1, 2, 3), which differs from kEmpty, so a failed
    // read cannot pass for a drawn view.
    unsigned char px[4] = {1, 2, 3, 4};
    if (rc && rc->MakeCurrent())
    {
        glReadBuffer(GL_BACK);
        // OpenGL counts rows from the bottom: in a widget 100 high, y = 5 reads row 94 and y = 99
        // reads row 0.
        glReadPixels(x, widget.height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        rc->DoneCurrent();
    }
    return BKRGBColor(px[0], px[1], px[2]);
}

class QAPIViewWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first argument asks the constructor for a render context; with false the widget
        // starts without one.
        m_pWidget = std::make_unique<BKQAPIViewWidget>(true, nullptr);
        m_pWidget->resize(120, 100);
        ASSERT_TRUE(m_pWidget->GetRenderContext());
        m_pView = std::make_unique<BKView>(0);
        m_pView->GetBackground()->SetEmptyViewColor(kEmpty);
    }
    void TearDown() override
    {
        // The widget goes first, because it was given the view as a plain pointer that must stay
        // valid for as long as the widget lives.
        m_pWidget.reset();
        m_pView.reset();
    }
    BKNavigationHandler& Handler() { return *m_pView->GetNavigationHandler(); }

    std::unique_ptr<BKQAPIViewWidget> m_pWidget;
    std::unique_ptr<BKView> m_pView;
};
// Each reading of this clock moves it on by 50 ms: a turn takes a few steps.
uint32_t g_now = 0;
// The addition comes before the return, so the first reading after the start is 50, the next 100.
uint32_t StepClock()
{
    return g_now += 50;
}

} // namespace

TEST_F(QAPIViewWidgetTest, OffscreenContextOfTheWidgetsSize)
{
    BKQAPIViewWidget& w = *m_pWidget;
    EXPECT_TRUE(w.testAttribute(Qt::WA_PaintOnScreen));
    EXPECT_TRUE(w.hasMouseTracking());
    // A null paint engine together with WA_PaintOnScreen keeps Qt from painting the widget itself,
    // which leaves the surface to OpenGL.
    EXPECT_EQ(w.paintEngine(), nullptr);
    BKRenderContextWin* rc = w.GetRenderContext();
    EXPECT_TRUE(rc->IsCreated());
    EXPECT_TRUE(rc->IsOffscreen()) << "no X display here";
    EXPECT_FALSE(rc->IsEnabled()) << "the widget clears the context's flag";
    EXPECT_TRUE(w.CreateRenderContext(false)) << "an existing context is kept";
    // The same pointer shows that the second call made no new context in place of the first.
    EXPECT_EQ(w.GetRenderContext(), rc);

    BKQAPIViewWidget bare(false, nullptr);
    EXPECT_EQ(bare.GetRenderContext(), nullptr);
    EXPECT_FALSE(bare.SetView(m_pView.get())) << "no context, no view";
    EXPECT_EQ(bare.GetView(), nullptr);
    EXPECT_TRUE(bare.CreateRenderContext(true));
    EXPECT_TRUE(bare.SetView(m_pView.get()));
    // The fixture's view outlives this local widget, so it is detached before the widget is
    // destroyed.
    bare.SetView(nullptr);
}

TEST_F(QAPIViewWidgetTest, ShowsTheViewAndFollowsResizes)
{
    BKQAPIViewWidget& w = *m_pWidget;
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.SetView(m_pView.get()));
    EXPECT_EQ(w.GetView(), m_pView.get());
    EXPECT_TRUE(m_pView->HasRenderContext());
    EXPECT_EQ(m_pView->GetViewportSize().first, 120);
    EXPECT_EQ(m_pView->GetViewportSize().second, 100);
    EXPECT_EQ(PaintAndRead(w, 5, 5), kEmpty);
    // The last column and the last row of the 120 x 100 widget: the background must reach the far
    // corner.
    EXPECT_EQ(PaintAndRead(w, 119, 99), kEmpty);
    const int draws = m_pView->GetDrawCount();

    // Growing moves the view onto a context of the new size: its far corner is drawn too.
    w.resize(300, 180);
    QApplication::processEvents();
    EXPECT_EQ(m_pView->GetViewportSize().first, 300);
    EXPECT_EQ(m_pView->GetViewportSize().second, 180);
    EXPECT_EQ(w.GetView(), m_pView.get());
    // This pixel lies outside the former 120 x 100 area, so drawing at the old size would not
    // reach it.
    EXPECT_EQ(PaintAndRead(w, 299, 179), kEmpty);
    EXPECT_GT(m_pView->GetDrawCount(), draws);

    EXPECT_TRUE(w.SetView(nullptr));
    EXPECT_EQ(w.GetView(), nullptr);
    EXPECT_FALSE(m_pView->HasRenderContext()) << "the view gives the context back";
    w.resize(50, 40);
    EXPECT_EQ(m_pView->GetViewportSize().first, 300) << "a detached view keeps its viewport";
}

TEST_F(QAPIViewWidgetTest, PlaceholderWithoutView)
{
    BKQAPIViewWidget& w = *m_pWidget;
    w.resize(200, 80);
    auto whitePixels = [&]
    {
        const QImage image = w.grab().toImage();
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(128, 128, 128));
        // The far corner of the 200 x 80 widget; with (0, 0) it shows that the grey fills the
        // whole area.
        EXPECT_EQ(QColor(image.pixel(199, 79)), QColor(128, 128, 128));
        int white = 0;
        // Both start outside the image, so the first white pixel found sets the left and the right
        // edge at once.
        int left = 200, right = -1;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qRed(image.pixel(x, y)) > 230 && qGreen(image.pixel(x, y)) > 230 &&
                    qBlue(image.pixel(x, y)) > 230)
                {
                    ++white;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (white)
        {
            // Centred text has left + right = 199, as with columns 80 and 119. A shift of one
            // pixel changes the sum by 2, so the tolerance of 4 allows two pixels.
            EXPECT_LE(std::abs((left + right) - 199), 4) << "text centred";
        }
        return white;
    };
    EXPECT_GT(whitePixels(), 20) << "\"No view\" in white";
    w.SetNoViewText(BKString());
    EXPECT_EQ(whitePixels(), 0) << "no text";
    ASSERT_TRUE(w.SetView(m_pView.get()));
    EXPECT_EQ(PaintAndRead(w, 3, 3), kEmpty) << "a view is drawn instead";
}

// The held buttons select the mode: left gives 0, right gives 1, and middle alone or left with
// right gives 3. That last pair gives 2 instead when shift is down or walking is not allowed.
// Other combinations, such as middle with right, give 4.
TEST_F(QAPIViewWidgetTest, PressesChooseTheNavigationMode)
{
    struct Case
    {
        // The button whose change the event reports; the mode does not depend on it.
        Qt::MouseButton button;
        // The buttons down at the time of the press, including the one just pressed in a real
        // event.
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        bool allowWalk;
        int mode;
    } cases[] = {
        {Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, true, 0},
        {Qt::RightButton, Qt::RightButton, Qt::NoModifier, true, 1},
        {Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, true, 3},
        {Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, true, 3},
        {Qt::MiddleButton, Qt::MiddleButton, Qt::ShiftModifier, true, 2},
        {Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier, true, 2},
        {Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, false, 2},
        {Qt::LeftButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier, false, 2},
        // Shift changes nothing but walking; the button state, not the changed button, counts.
        {Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier, true, 0},
        {Qt::LeftButton, Qt::RightButton, Qt::NoModifier, true, 1},
        {Qt::MiddleButton, Qt::MiddleButton | Qt::RightButton, Qt::NoModifier, true, 4},
        {Qt::BackButton, Qt::BackButton, Qt::NoModifier, true, 4},
    };
    BKQAPIViewWidget& w = *m_pWidget;
    ASSERT_TRUE(w.SetView(m_pView.get()));
    for (const Case& c : cases)
    {
        // Set before the press, since the mode is read right after it.
        Handler().SetAllowWalk(c.allowWalk);
        SendMouse(w, QEvent::MouseButtonPress, {30, 40}, c.button, c.held, c.modifiers);
        // This holds for mode 4 as well: a press with an unlisted combination still starts a
        // navigation that needs its release.
        EXPECT_TRUE(Handler().IsNavigating());
        EXPECT_EQ(Handler().GetMode(), c.mode) << int(c.held) << " " << int(c.modifiers);
        SendMouse(w, QEvent::MouseButtonRelease, {30, 40}, c.button, Qt::NoButton);
        EXPECT_FALSE(Handler().IsNavigating()) << "the release ends the navigation";
    }
}

TEST_F(QAPIViewWidgetTest, DragsMoveTheCamera)
{
    BKQAPIViewWidget& w = *m_pWidget;
    ASSERT_TRUE(w.SetView(m_pView.get()));
    // A copy, so that later camera changes do not alter the value compared against.
    const BKMatrix4 before = Handler().GetNavigationMatrix();
    SendMouse(w, QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(Handler().GetNavigationMatrix() == before) << "moves without a press do nothing";

    SendMouse(w, QEvent::MouseButtonPress, {50, 50}, Qt::RightButton, Qt::RightButton);
    // This move stays on the press position; the next one covers the distance, 20 pixels to the
    // right and 5 up.
    SendMouse(w, QEvent::MouseMove, {50, 50}, Qt::NoButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseMove, {70, 45}, Qt::NoButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseButtonRelease, {70, 45}, Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(Handler().GetNavigationMatrix() == before) << "a right drag rotates";
}

TEST_F(QAPIViewWidgetTest, TheCubeHighlightsUnderTheMouseAndClicksOnALeftRelease)
{
    // With the stepped clock a turn of the cube ends after a few readings instead of taking real
    // time.
    KavSetClockSource(StepClock);
    BKQAPIViewWidget& w = *m_pWidget;
    ASSERT_TRUE(w.SetView(m_pView.get()));
    BKNavigationCube& cube = *m_pView->GetNavigationCube();
    cube.SetEnabled(true);
    // x 58 to 117, widget rows 2 to 61 of the 120 x 100 widget; the camera looks along -Z.
    cube.SetViewportSize(BKIntPair(60, 60));
    // The first two points lie inside the cube's area; beside is left of x 58 and below row 61.
    const QPoint home(62, 5), roll(112, 14), beside(20, 80);
    // Makes sure the point really hits the roll control, otherwise the unchanged up vectors below
    // would prove nothing.
    ASSERT_EQ(cube.HitTest(roll.x(), roll.y()), BKNavigationCube::HIT_ROLL_NEGATIVE);
    SendMouse(w, QEvent::MouseMove, home, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(cube.GetHighlightedRegion(), BKNavigationCube::HIT_HOME);
    SendMouse(w, QEvent::MouseMove, beside, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(cube.GetHighlightedRegion(), BKNavigationCube::HIT_NONE);

    const BKVector up = Handler().GetViewpoint().m_UpVector;
    // Press and release points are separate because a click on the cube counts only if both the
    // press and the left release fall on it.
    auto click = [&](QPoint press, QPoint release, Qt::MouseButton button)
    {
        SendMouse(w, QEvent::MouseButtonPress, press, button, button);
        SendMouse(w, QEvent::MouseButtonRelease, release, button, Qt::NoButton);
        EXPECT_FALSE(Handler().IsNavigating());
    };
    click(roll, roll, Qt::RightButton);
    EXPECT_TRUE(Handler().GetViewpoint().m_UpVector.IsEqual(up)) << "a right release";
    click(beside, roll, Qt::LeftButton);
    EXPECT_TRUE(Handler().GetViewpoint().m_UpVector.IsEqual(up)) << "a press beside the cube";
    click(roll, roll, Qt::LeftButton);
    const BKVector rolled = Handler().GetViewpoint().m_UpVector;
    // The up vector goes from +Y to -X. It is read straight after the click, so the turn must
    // already have reached its end.
    EXPECT_NEAR(rolled.x, -1.0f, 1e-5f) << "rolled by -90 degrees about -Z";
    EXPECT_NEAR(rolled.y, 0.0f, 1e-5f);

    // While a navigation runs the highlight is cleared.
    SendMouse(w, QEvent::MouseMove, home, Qt::NoButton, Qt::NoButton);
    // The highlight has to be set first, or finding it cleared during the navigation would show
    // nothing.
    ASSERT_EQ(cube.GetHighlightedRegion(), BKNavigationCube::HIT_HOME);
    SendMouse(w, QEvent::MouseButtonPress, beside, Qt::RightButton, Qt::RightButton);
    SendMouse(w, QEvent::MouseMove, home, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(cube.GetHighlightedRegion(), BKNavigationCube::HIT_NONE);
    SendMouse(w, QEvent::MouseButtonRelease, home, Qt::RightButton, Qt::NoButton);
    // Gives the clock back its default source, so that later tests do not run on stepped time.
    KavSetClockSource(nullptr);
}

// A notch is a fifth of the view's height in whole pixels, and the zoom changes by the factor 1 +
// notch / height. Height 100 gives 20 and 1.2; height 104 also gives 20, so 1 + 20/104; height 4
// gives 0 and no zoom.
TEST_F(QAPIViewWidgetTest, OneWheelNotchIsAFifthOfTheHeight)
{
    struct Case
    {
        int height;
        // Only the sign matters: 1, 120 and 1200 all zoom by the same factor, a negative value
        // divides by it, and 0 does nothing.
        int delta;
        bool allowZoom;
        float zoom;
    } cases[] = {
        {100, 120, true, 1.2f},
        {100, 1200, true, 1.2f},
        {100, 1, true, 1.2f},
        {100, -120, true, 1.0f / 1.2f},
        {104, 120, true, 1.0f + 20.0f / 104.0f},
        {4, 120, true, 1.0f},
        {100, 0, true, 1.0f},
        // Without zooming the wheel walks: the zoom stays.
        {100, 120, false, 1.0f},
    };
    BKQAPIViewWidget& w = *m_pWidget;
    ASSERT_TRUE(w.SetView(m_pView.get()));
    for (const Case& c : cases)
    {
        // The height is set on the view alone; the widget stays 100 high, so the expected values
        // follow the viewport.
        m_pView->SetViewport(0, 0, 120, c.height);
        // Starts each case from 1, otherwise the factors would multiply from case to case.
        Handler().SetZoomFactor(1.0f);
        Handler().SetAllowZoom(c.allowZoom);
        SendWheel(w, {40, 50}, c.delta);
        EXPECT_NEAR(Handler().GetZoomFactor(), c.zoom, 1e-5f) << c.height << " " << c.delta;
        EXPECT_FALSE(Handler().IsNavigating());
    }
}

TEST_F(QAPIViewWidgetTest, WithoutAViewInputIsIgnored)
{
    BKQAPIViewWidget& w = *m_pWidget;
    QSignalSpy activated(&w, &BKQAPIViewWidget::signalActiveViewChanged);
    SendMouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, {9, 9}, Qt::NoButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, {9, 9}, Qt::LeftButton, Qt::NoButton);
    SendWheel(w, {5, 5}, 120);
    w.show();
    w.resize(90, 70);
    QApplication::processEvents();
    EXPECT_EQ(activated.count(), 0);
    EXPECT_FALSE(Handler().IsNavigating());
    // The view was never attached, so showing and resizing the widget must leave its viewport at
    // the initial 0.
    EXPECT_EQ(m_pView->GetViewportSize().first, 0);
    // A view without a manager is shown but activating it has no manager to tell.
    ASSERT_TRUE(w.SetView(m_pView.get()));
    SendMouse(w, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(activated.count(), 0);
}

namespace
{
// A widget whose views go to a manager of the test's.
class ManagedWidget : public BKQAPIViewWidget
{
public:
    // The base constructor runs before m_pManager is set, so the manager is not available during
    // it. The pointer is not owned and may be null.
    explicit ManagedWidget(BKViewManager* manager)
        : BKQAPIViewWidget(true, nullptr), m_pManager(manager)
    {
    }
    // Replaces the base class lookup, which goes through the application's library instance.
    BKViewManager* GetViewManager() override { return m_pManager; }
    BKViewManager* m_pManager;
};
} // namespace

TEST(QAPIViewWidget, CreatesAndDeletesViewsInTheManager)
{
    BKViewManager manager(nullptr);
    // Takes id 0, so that the automatic choice below has to skip it and arrive at 1.
    ASSERT_GE(manager.AddView(new BKView(0)), 0);
    ManagedWidget w(&manager);
    w.resize(64, 48);
    ASSERT_TRUE(w.CreateView(-1)) << "a free id";
    ASSERT_TRUE(w.GetView());
    EXPECT_EQ(w.GetView()->GetID(), 1);
    EXPECT_EQ(manager.GetViewById(1), w.GetView());
    EXPECT_TRUE(w.GetView()->HasRenderContext());

    ManagedWidget other(&manager);
    EXPECT_FALSE(other.CreateView(1)) << "a taken id is refused";
    EXPECT_EQ(other.GetView(), nullptr);
    // The refused call added nothing: the manager still holds ids 0 and 1 only.
    EXPECT_EQ(manager.GetNumViews(), 2);
    // Ids need not be consecutive; the manager now holds 0, 1 and 7.
    EXPECT_TRUE(other.CreateView(7));
    EXPECT_EQ(other.GetView()->GetID(), 7);

    w.DeleteView();
    EXPECT_EQ(w.GetView(), nullptr);
    EXPECT_EQ(manager.GetViewById(1), nullptr);
    // Three views less the deleted one: ids 0 and 7 remain.
    EXPECT_EQ(manager.GetNumViews(), 2);
    // Repeated with no view left, a case the widget has to accept.
    w.DeleteView();

    ManagedWidget none(nullptr);
    EXPECT_FALSE(none.CreateView(3)) << "no manager";
    BKQAPIViewWidget plain(true, nullptr);
    EXPECT_EQ(plain.GetViewManager(), nullptr) << "the application has no library instance";
    other.SetView(nullptr);
}

TEST(QAPIViewWidget, ReachesTheManagerOfTheLibraryInstance)
{
    BKQApplication* app = BKQApplication::GetInstance();
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->InitKavrioAPI());
    {
        // The inner block ends the widget's life before ExitKavrioAPI shuts down the library whose
        // manager it uses.
        BKQAPIViewWidget w(true, nullptr);
        BKViewManager* manager = w.GetViewManager();
        ASSERT_TRUE(manager);
        EXPECT_EQ(w.GetKavrioAPIInstance(), app->GetKavrioAPIInstance());
        ASSERT_TRUE(w.CreateView(-1));
        // The new library instance starts with no views, so the created one is alone at index 0.
        EXPECT_EQ(manager->GetNumViews(), 1);
        EXPECT_EQ(manager->GetView(0), w.GetView());
        w.SetView(nullptr);
    }
    app->ExitKavrioAPI();
}
