// The 3D-mouse bridge: the daemon's reports as events, and their effect on a camera.
#include "AppTestSupport.h"
#include "BKONavigationHandler.h"
#include "BKOQ3DConnexion3DMouseHandler.h"
#include "FakeNavigationView.h"
#include "XKApplication.h"
#include "XKMainWindow.h"
#include "XKView.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>

using kavtest::ExpectNear;
using kavtest::NavigationFixture;

namespace
{
// A view of the navigation fixture with a model of the given size.
struct MouseView : public BKQ3DMouseView
{
    explicit MouseView(float extent)
    {
        f.view.SetBox(BKBoundingBox(0, 0, 0, extent, extent / 2, extent / 4));
    }
    BKNavigationHandler* GetNavigationHandler() override { return &f.handler; }
    bool ComputeBoundingBox(BKBoundingBox& box, bool a, bool b, bool c) const override
    {
        return f.view.ComputeBoundingBox(box, a, b, c);
    }
    void ResetView(bool redraw) override { ++resets; }
    void RequestRedraw(bool now) override { redraws += now ? 1 : 0; }

    NavigationFixture f;
    int resets = 0;
    int redraws = 0;
};

BKQ3DConnexion3DMouseMotionEvent Motion(double angle, BKVector axis, double length, BKVector move)
{
    BKQ3DConnexion3DMouseMotionEvent e;
    e.m_dAngle = angle;
    e.m_dAxisX = axis.x;
    e.m_dAxisY = axis.y;
    e.m_dAxisZ = axis.z;
    e.m_dLength = length;
    e.m_dX = move.x;
    e.m_dY = move.y;
    e.m_dZ = move.z;
    e.m_dPeriod = 16;
    return e;
}

// Collects the events the handler sends to its parent.
struct Receiver : public QObject
{
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Type(BKQ_3DMOUSE_MOTION_EVENT) ||
            e->type() == QEvent::Type(BKQ_3DMOUSE_BUTTON_EVENT))
            ++received;
        return QObject::event(e);
    }
    int received = 0;
};
} // namespace

TEST(Q3DMouse, DaemonReportsBecomeAxisAngleAndDirectionLength)
{
    BKQ3DMouseRawMotion raw;
    raw.x = 3;
    raw.y = 0;
    raw.z = 4;
    raw.rx = 0;
    raw.ry = 10;
    raw.rz = 0;
    raw.period = 16;
    BKQ3DConnexion3DMouseMotionEvent e;
    BKQ3DMouseMotionFromRaw(raw, e);
    EXPECT_DOUBLE_EQ(e.m_dLength, 5.0);
    EXPECT_DOUBLE_EQ(e.m_dX, 0.6);
    EXPECT_DOUBLE_EQ(e.m_dZ, -0.8) << "the daemon's z points into the screen";
    EXPECT_DOUBLE_EQ(e.m_dAngle, 10.0);
    EXPECT_DOUBLE_EQ(e.m_dAxisY, 1.0);
    EXPECT_DOUBLE_EQ(e.m_dPeriod, 16.0);

    BKQ3DConnexion3DMouseMotionEvent still;
    BKQ3DMouseMotionFromRaw(BKQ3DMouseRawMotion(), still);
    EXPECT_EQ(still.m_dAngle, 0.0);
    EXPECT_EQ(still.m_dLength, 0.0);
    EXPECT_EQ(still.m_dAxisX, 0.0) << "a zero rotation has a zero axis";

    EXPECT_EQ(BKQ3DMouseKeyFromButton(1), BKQ_3DMOUSE_RESET_KEY);
    EXPECT_EQ(BKQ3DMouseKeyFromButton(0), 1);
}

TEST(Q3DMouse, ResetKeyResetsTheViewOtherKeysAndEventsDoNothing)
{
    BKQ3DConnexion3DMouseHandler handler(nullptr, BKString());
    MouseView view(2.0f);
    BKQ3DConnexion3DMouseButtonEvent key;
    key.m_iKey = BKQ_3DMOUSE_RESET_KEY;
    EXPECT_TRUE(handler.ApplyToView(&key, view));
    EXPECT_EQ(view.resets, 1);
    key.m_iKey = 5;
    EXPECT_FALSE(handler.ApplyToView(&key, view));
    QEvent other(QEvent::User);
    EXPECT_FALSE(handler.ApplyToView(&other, view));
    EXPECT_FALSE(handler.ApplyToView(nullptr, view));
    EXPECT_EQ(view.resets, 1);
}

TEST(Q3DMouse, MotionMovesTheCamera)
{
    // Push/pull of length L: tz = L x 0.0006 before the model size scales it.
    const double length = 500.0;
    const float tz = static_cast<float>(length * 0.0006);
    const float extent = 2.0f;
    struct Case
    {
        const char* name;
        bool allowZoom;
        BKQ3DConnexion3DMouseMotionEvent motion;
        float zoom;
        BKVector origin; // where the world origin lands in eye space
    };
    const Case cases[] = {
        {"still, zoom", true, Motion(0, BKVector(0, 0, 1), 0, BKVector(0, 0, 0)), 2.0f,
         BKVector(0, 0, 0)},
        {"pull, zoom", true, Motion(0, BKVector(0, 0, 1), length, BKVector(0, 0, 1)),
         2.0f * (1 + tz), BKVector(0, 0, 0)},
        {"push, zoom", true, Motion(0, BKVector(0, 0, 1), length, BKVector(0, 0, -1)),
         2.0f / (1 + tz), BKVector(0, 0, 0)},
        {"pull, no zoom", false, Motion(0, BKVector(0, 0, 1), length, BKVector(0, 0, 1)), 1.0f,
         BKVector(0, 0, tz * extent)},
        {"sideways", true, Motion(0, BKVector(0, 0, 1), length, BKVector(1, 0, 0)), 2.0f,
         BKVector(tz * extent, 0, 0)},
    };
    BKQ3DConnexion3DMouseHandler handler(nullptr, BKString());
    for (const Case& c : cases)
    {
        MouseView view(extent);
        view.f.handler.SetAllowZoom(c.allowZoom);
        view.f.handler.SetZoomFactor(2.0f);
        BKQ3DConnexion3DMouseMotionEvent motion = c.motion;
        EXPECT_TRUE(handler.ApplyToView(&motion, view)) << c.name;
        EXPECT_NEAR(view.f.handler.GetZoomFactor(), c.zoom, 1e-5f) << c.name;
        BKVector origin(0, 0, 0);
        origin.TransformPoint(view.f.handler.GetNavigationMatrix());
        ExpectNear(origin, c.origin, 1e-5f);
    }
}

TEST(Q3DMouse, RotationTurnsAboutTheRotationPoint)
{
    BKQ3DConnexion3DMouseHandler handler(nullptr, BKString());
    MouseView view(2.0f);
    const BKVector pivot(1, 0, 0);
    view.f.handler.SetRotationPoint(pivot, 0);
    // A quarter turn about z: angle x 0.0012 = pi / 2.
    const double angle = 3.14159265358979 / 2 / 0.0012;
    BKQ3DConnexion3DMouseMotionEvent motion =
        Motion(angle, BKVector(0, 0, 1), 0, BKVector(0, 0, 0));
    ASSERT_TRUE(handler.ApplyToView(&motion, view));
    BKVector p = pivot;
    p.TransformPoint(view.f.handler.GetNavigationMatrix());
    ExpectNear(p, pivot, 1e-5f);
    BKVector q(2, 0, 0);
    q.TransformPoint(view.f.handler.GetNavigationMatrix());
    ExpectNear(q, BKVector(1, 1, 0), 1e-5f);
}

TEST(Q3DMouse, WithoutTheDaemonNothingConnectsAndInputWithoutAnActiveWindowIsDropped)
{
    Receiver parent;
    auto* handler = new BKQ3DConnexion3DMouseHandler(&parent, BKString(u"Kavrio Vessa"));
    if (!handler->IsValid())
    {
        EXPECT_FALSE(handler->Connect(true));
        EXPECT_FALSE(handler->IsConnected());
    }
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    BKQ3DMouseRawMotion raw;
    raw.x = 10;
    handler->SendMotion(raw);
    handler->slotKeyDown(BKQ_3DMOUSE_RESET_KEY);
    EXPECT_EQ(parent.received, 0);

    QWidget window;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    handler->SendMotion(raw);
    handler->slotKeyDown(BKQ_3DMOUSE_RESET_KEY);
    EXPECT_EQ(parent.received, 2) << "sent at once, not posted";
}

namespace
{
struct MouseTarget : public XK3DMouseTarget
{
    BKQ3DMouseView* activeMouseView() override { return view; }
    void syncNavigationFromView(BKQ3DMouseView&) override { ++syncs; }
    BKQ3DMouseView* view = nullptr;
    int syncs = 0;
};

// A device that reports itself connected.
struct ConnectedMouse : public BKQ3DConnexion3DMouseHandler
{
    explicit ConnectedMouse(QObject* parent) : BKQ3DConnexion3DMouseHandler(parent, BKString()) {}
    bool IsConnected() const override { return true; }
};
} // namespace

TEST(Q3DMouse, TheApplicationAppliesEventsToTheActiveViewOfAConnectedDevice)
{
    XKApplication* app = XKApplication::instance();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(app->initialize());
    MouseTarget target;
    app->setMouse3DTarget(&target);
    MouseView view(2.0f);
    BKQ3DConnexion3DMouseButtonEvent reset;
    reset.m_iKey = BKQ_3DMOUSE_RESET_KEY;
    // No view active.
    QCoreApplication::sendEvent(app, &reset);
    // A view, but the device is not connected (no daemon here).
    target.view = &view;
    if (!app->mouse3DHandler()->IsConnected())
    {
        QCoreApplication::sendEvent(app, &reset);
        EXPECT_EQ(view.resets, 0);
        EXPECT_EQ(view.redraws, 0);
        EXPECT_EQ(target.syncs, 0);
    }

    // Connected: the reset key resets, redraws at once and syncs the other views.
    app->setMouse3DHandler(new ConnectedMouse(app));
    QCoreApplication::sendEvent(app, &reset);
    EXPECT_EQ(view.resets, 1);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(target.syncs, 1);
    BKQ3DConnexion3DMouseButtonEvent other;
    other.m_iKey = 4;
    QCoreApplication::sendEvent(app, &other);
    target.view = nullptr;
    QCoreApplication::sendEvent(app, &reset);
    EXPECT_EQ(view.resets, 1) << "unused keys and events without an active view change nothing";
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(target.syncs, 1);

    app->setMouse3DHandler(nullptr);
    app->setMouse3DTarget(nullptr);
    app->ExitKavrioAPI();
}

namespace
{
class MainWindow3DMouseTest : public ExampleFileTest
{
protected:
    void TearDown() override
    {
        app->setMouse3DHandler(nullptr);
        ExampleFileTest::TearDown();
    }
};
} // namespace

TEST_F(MainWindow3DMouseTest, AMotionTurnsTheActiveViewOfTheMainWindow)
{
    XKView* view = window->activeView();
    ASSERT_NE(view, nullptr);
    app->setMouse3DHandler(new ConnectedMouse(app));
    const BKMatrix4 before = view->GetNavigationHandler()->GetNavigationMatrix();
    BKQ3DConnexion3DMouseMotionEvent turn = Motion(0.3, BKVector(0, 1, 0), 0.0, BKVector(0, 0, 0));
    QCoreApplication::sendEvent(app, &turn);
    const BKMatrix4 after = view->GetNavigationHandler()->GetNavigationMatrix();
    float change = 0.0f;
    for (int i = 0; i < 16; ++i)
        change += std::fabs(after.GetData()[i] - before.GetData()[i]);
    EXPECT_GT(change, 1e-4f) << "the camera turned";

    // The main window leaves with its views: later events reach no target.
    window.reset();
    QCoreApplication::sendEvent(app, &turn);
}
