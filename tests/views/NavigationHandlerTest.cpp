#include "BKONavigationHandler.h"
#include "FakeNavigationView.h"

#include <gtest/gtest.h>

#include <cmath>

using kavtest::ExpectNear;
using kavtest::NavigationFixture;

namespace
{
constexpr float kPi = 3.14159265f;

// The model point in front of the eye lands where, in eye coordinates?
BKVector ToEye(const BKNavigationHandler& handler, BKVector p)
{
    p.TransformPoint(handler.GetNavigationMatrix());
    return p;
}

// One drag from a to b in window pixels (y downward), as the view widget sends it.
bool Drag(BKNavigationHandler& handler, int mode, int ax, int ay, int bx, int by)
{
    handler.BeginNavigationAt(mode, ax, ay);
    const bool moved = handler.MouseMove(bx, by, true);
    handler.EndNavigation(true);
    return moved;
}
} // namespace

TEST(NavigationHandlerTest, DefaultsAndReset)
{
    NavigationFixture f;
    BKNavigationHandler& h = f.handler;
    EXPECT_TRUE(h.IsCameraUnset());
    EXPECT_EQ(h.GetMode(), BKNavigationHandler::MODE_NONE);
    EXPECT_FALSE(h.IsNavigating());
    EXPECT_TRUE(h.GetNavigationMatrix().IsIdentity());
    EXPECT_EQ(h.GetZoomFactor(), 1.0f);
    EXPECT_EQ(std::u16string_view(h.GetClassName()), u"BKNavigationHan");

    h.SetRotationPoint(BKVector(1, 2, 3), 0);
    h.SetZoomFactor(3.0f);
    h.SetAllowPan(false);
    BKMatrix4 m;
    m.Translate(1, 0, 0);
    h.SetNavigationMatrix(m);
    EXPECT_FALSE(h.IsCameraUnset());
    const int invalidates = f.view.m_nInvalidates;
    h.Reset();
    EXPECT_GT(f.view.m_nInvalidates, invalidates);
    EXPECT_TRUE(h.IsCameraUnset());
    EXPECT_TRUE(h.GetNavigationMatrix().IsIdentity());
    EXPECT_EQ(h.GetZoomFactor(), 1.0f);
    EXPECT_TRUE(h.GetAllowPan());
    EXPECT_EQ(h.GetRotationPoint(), BKVector(1, 2, 3));
}

// A pan moves a point at the rotation point's depth with the mouse, pixel for pixel, in any
// direction, at any zoom and aspect ratio.
TEST(NavigationHandlerTest, PanFollowsTheMouseAtTheRotationPointDepth)
{
    struct Case
    {
        int w, h;
        float zoom;
        int dx, dy;
    } cases[] = {
        {400, 300, 1.0f, 37, -29},
        {400, 300, 2.0f, -50, 11},
        {640, 480, 0.5f, 0, 120},
        {300, 500, 1.0f, 80, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " zoom " << c.zoom);
        NavigationFixture f(c.w, c.h);
        f.handler.SetViewpoint(BKVector(3, 1, 12), BKVector(2, 0, 0), BKVector(0, 1, 0));
        f.handler.SetZoomFactor(c.zoom);
        const BKVector rotationPoint(2, 0, 0);
        f.handler.SetRotationPoint(rotationPoint, 0);
        // A second point at the same depth, off the axis.
        BKVector side = rotationPoint + BKVector(1.5f, -0.5f, 0.0f);
        float depthR, depthS, x0, y0, xs0, ys0;
        ASSERT_TRUE(f.view.Project(rotationPoint, x0, y0, &depthR));
        ASSERT_TRUE(f.view.Project(side, xs0, ys0, &depthS));
        (void)depthS;

        ASSERT_TRUE(
            Drag(f.handler, BKNavigationHandler::MODE_PAN, 100, 120, 100 + c.dx, 120 + c.dy));
        float x1, y1, xs1, ys1, depth1;
        ASSERT_TRUE(f.view.Project(rotationPoint, x1, y1, &depth1));
        ASSERT_TRUE(f.view.Project(side, xs1, ys1));
        // Window y grows downward, projected y upward.
        EXPECT_NEAR(x1 - x0, c.dx, 0.01f);
        EXPECT_NEAR(y1 - y0, -c.dy, 0.01f);
        EXPECT_NEAR(depth1, depthR, 1e-4f);
        EXPECT_EQ(f.handler.GetSpin(), BKQuaternion());
    }
}

TEST(NavigationHandlerTest, MovesThatChangeNothing)
{
    NavigationFixture f;
    BKNavigationHandler& h = f.handler;
    h.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    const BKMatrix4 before = h.GetNavigationMatrix();

    // No navigation open, and the first move of a drag without a start point.
    EXPECT_FALSE(h.MouseMove(10, 10, true));
    h.BeginNavigation(BKNavigationHandler::MODE_PAN);
    EXPECT_FALSE(h.MouseMove(10, 10, true));
    EXPECT_TRUE(h.MouseMove(20, 10, true));
    EXPECT_FALSE(h.MouseMove(20, 10, true)) << "the mouse did not move";
    h.EndNavigation(false);
    EXPECT_NE(h.GetNavigationMatrix(), before);

    // Pan and walk not allowed, mode none, an empty viewport.
    h.SetNavigationMatrix(before);
    h.SetAllowPan(false);
    h.SetAllowWalk(false);
    for (int mode : {BKNavigationHandler::MODE_PAN, BKNavigationHandler::MODE_WALK,
                     BKNavigationHandler::MODE_NONE})
        EXPECT_FALSE(Drag(h, mode, 10, 10, 30, 40)) << mode;
    f.view.m_iHeight = 0;
    h.SetAllowPan(true);
    EXPECT_FALSE(Drag(h, BKNavigationHandler::MODE_PAN, 10, 10, 30, 40));
    EXPECT_EQ(h.GetNavigationMatrix(), before);

    // Rotation and zoom not allowed: the step is processed, the camera stays.
    f.view.m_iHeight = 300;
    h.SetAllowRotation(false);
    h.SetAllowZoom(false);
    for (int mode : {BKNavigationHandler::MODE_ROTATE, BKNavigationHandler::MODE_ZOOM})
    {
        const int ticks = f.view.m_nAnimationTicks;
        const int invalidates = f.view.m_nInvalidates;
        const int redraws = f.view.m_nRedrawsNow;
        EXPECT_TRUE(Drag(h, mode, 10, 10, 30, 40)) << mode;
        EXPECT_EQ(f.view.m_nAnimationTicks, ticks + 1);
        EXPECT_EQ(f.view.m_nInvalidates, invalidates + 1);
        EXPECT_EQ(f.view.m_nRedrawsNow, redraws + 1);
    }
    EXPECT_EQ(h.GetNavigationMatrix(), before);
    EXPECT_EQ(h.GetZoomFactor(), 1.0f);
}

// A wheel notch is a zoom drag of a fifth of the viewport height.
TEST(NavigationHandlerTest, WheelNotchZoomsByTheStepFactor)
{
    struct Case
    {
        int h;
        bool up;
        bool invert;
        float factor;
    } cases[] = {
        {500, true, false, 1.2f},
        {500, false, false, 1.0f / 1.2f},
        {500, true, true, 1.0f / 1.2f},
        {500, false, true, 1.2f},
        {503, true, false, 1.0f + 100.0f / 503.0f},
        {503, false, false, 1.0f / (1.0f + 100.0f / 503.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.h << (c.up ? " up" : " down") << (c.invert ? " inverted" : ""));
        NavigationFixture f(400, c.h);
        f.handler.SetInvertZoom(c.invert);
        f.handler.SetZoomFactor(2.0f);
        const int x = 150, y = 200, step = c.h / 5;
        EXPECT_TRUE(
            Drag(f.handler, BKNavigationHandler::MODE_ZOOM, x, y, x, c.up ? y - step : y + step));
        EXPECT_NEAR(f.handler.GetZoomFactor(), 2.0f * c.factor, 1e-5f);
    }
}

TEST(NavigationHandlerTest, WalkMovesAlongTheViewAxis)
{
    NavigationFixture f(400, 300);
    f.view.m_fSceneExtent = 40.0f;
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    // The rotation point is nearer than a quarter of the extent: the step uses 10.
    f.handler.SetRotationPoint(BKVector(0, 0, 8), 0);
    f.handler.SetWalkSensitivity(0.5f);
    ASSERT_TRUE(Drag(f.handler, BKNavigationHandler::MODE_WALK, 50, 200, 50, 140));
    BKVector eye;
    ASSERT_TRUE(f.handler.GetEyeVrpUp(&eye, nullptr, nullptr));
    const float step = 60.0f / 300.0f * 10.0f * 0.5f * 2.0f * std::tan(0.34906584f);
    ExpectNear(eye, BKVector(0, 0, 10 - step), 1e-4f);
}

TEST(NavigationHandlerTest, TrackballAngles)
{
    const BKMatrix4 identity;
    const BKVector eye(0, 0, 10), origin;
    // Identical points give no rotation.
    EXPECT_EQ(
        BKNavigationHandler::Trackball(0.3f, -0.2f, 0.3f, -0.2f, identity, 1, 1, &origin, &eye, 20),
        BKQuaternion());
    // The sphere inside r / sqrt(2), the hyperbola beyond.
    EXPECT_NEAR(BKTrackballProjectToSphere(0.8f, 0, 0), 0.8f, 1e-6f);
    EXPECT_NEAR(BKTrackballProjectToSphere(0.8f, 1, 0), 0.32f, 1e-6f);

    struct Case
    {
        float sensitivity, zoom, extent;
        const BKVector* point;
        float degrees;
    } cases[] = {
        {1, 1, 20, &origin, 90},            // nearer than the extent: half the angle
        {1, 1, 10.0f / 3.0f, &origin, 270}, // three times the extent deep
        {1, 4, 10.0f / 3.0f, &origin, 90},  // the zoom divides the depth
        {2, 1, 20, &origin, 180},
        {1, 1, 20, nullptr, 180}, // no rotation point: scale 1
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        BKQuaternion q = BKNavigationHandler::Trackball(-1, 0, 1, 0, identity, c.sensitivity,
                                                        c.zoom, c.point, &eye, c.extent);
        float angle = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f));
        EXPECT_NEAR(angle * 180.0f / kPi, c.degrees, 1e-3f);
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.z, 0.0f, 1e-6f);
        EXPECT_GT(q.y, 0.0f) << "about the up axis";
    }
}

// A drag across the viewport through the projected rotation point turns the model about the
// camera's up axis: the near side follows the mouse.
TEST(NavigationHandlerTest, RotateDragTurnsAboutTheRotationPoint)
{
    struct Case
    {
        float extent;
        BKVector front; // where the model point in front of r ends, in eye coordinates
    } cases[] = {
        {20.0f, BKVector(1, 0, -10)},
        {10.0f / 3.0f, BKVector(-1, 0, -10)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.extent);
        NavigationFixture f(400, 300);
        f.view.m_fSceneExtent = c.extent;
        f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
        ASSERT_TRUE(Drag(f.handler, BKNavigationHandler::MODE_ROTATE, 0, 150, 400, 150));
        ExpectNear(ToEye(f.handler, BKVector(0, 0, 1)), c.front, 1e-4f);
        ExpectNear(ToEye(f.handler, BKVector()), BKVector(0, 0, -10), 1e-4f);
        EXPECT_NE(f.handler.GetSpin(), BKQuaternion());
    }
}

TEST(NavigationHandlerTest, RotateAboutAPointOffTheAxis)
{
    NavigationFixture f(400, 300);
    f.view.m_fSceneExtent = 20.0f;
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    const BKVector r(1, 1, 0);
    f.handler.SetRotationPoint(r, 0);
    const BKVector before = ToEye(f.handler, r);
    ASSERT_TRUE(Drag(f.handler, BKNavigationHandler::MODE_ROTATE, 120, 100, 180, 60));
    ExpectNear(ToEye(f.handler, r), before, 1e-4f);
    // The spin continues the same turn.
    const BKVector p(0, 0, 2);
    const BKVector once = ToEye(f.handler, p);
    EXPECT_TRUE(f.handler.ApplySpin(true));
    EXPECT_GT((ToEye(f.handler, p) - once).GetLength(), 1e-3f);
    ExpectNear(ToEye(f.handler, r), before, 1e-4f);
    f.handler.ResetSpin();
    EXPECT_FALSE(f.handler.ApplySpin(true));
}

// A rotate drag that begins on the navigation cube turns with the cube's viewport as the
// trackball, whatever the zoom.
TEST(NavigationHandlerTest, RotateOnTheNavigationCube)
{
    NavigationFixture f(400, 300);
    f.view.m_fSceneExtent = 10.0f / 3.0f;
    f.view.m_bCubeEnabled = true;
    const int cube[4] = {300, 0, 100, 100}; // bottom right, y upward
    std::copy(cube, cube + 4, f.view.m_aiCube);
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    f.handler.SetZoomFactor(4.0f);
    // Left edge to right edge of the cube through its middle (window y 249 is cube y 50).
    ASSERT_TRUE(Drag(f.handler, BKNavigationHandler::MODE_ROTATE, 300, 250, 400, 250));
    ExpectNear(ToEye(f.handler, BKVector(0, 0, 1)), BKVector(-1, 0, -10), 1e-4f);

    // Outside the cube the zoom scales the angle: 90 degrees for the same drag.
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    ASSERT_TRUE(Drag(f.handler, BKNavigationHandler::MODE_ROTATE, 0, 150, 400, 150));
    ExpectNear(ToEye(f.handler, BKVector(0, 0, 1)), BKVector(1, 0, -10), 1e-4f);
}

TEST(NavigationHandlerTest, BeginAndEndAskForTheFullPicture)
{
    NavigationFixture f;
    BKNavigationHandler& h = f.handler;
    h.BeginNavigation(BKNavigationHandler::MODE_ROTATE);
    EXPECT_TRUE(h.IsNavigating());
    EXPECT_EQ(f.view.m_nTextureResets, 1);
    EXPECT_FALSE(h.EndNavigation(true)) << "nothing was drawn";
    EXPECT_EQ(f.view.m_nRedrawsDeferred, 0);

    struct Case
    {
        int moveAs;
        bool redraw;
        int deferred;
    } cases[] = {{1, true, 1}, {0, true, 0}, {1, false, 0}};
    for (const Case& c : cases)
    {
        f.view.m_iMoveAsMode = c.moveAs;
        f.view.m_nRedrawsDeferred = 0;
        h.BeginNavigation(BKNavigationHandler::MODE_PAN);
        ++f.view.m_nDrawCount;
        EXPECT_TRUE(h.EndNavigation(c.redraw));
        EXPECT_EQ(f.view.m_nRedrawsDeferred, c.deferred) << c.moveAs << c.redraw;
        EXPECT_FALSE(h.IsNavigating());
        EXPECT_EQ(h.GetMode(), BKNavigationHandler::MODE_NONE);
    }

    // A navigation still open when the next begins gets its full picture first.
    f.view.m_iMoveAsMode = 1;
    f.view.m_nRedrawsDeferred = 0;
    h.BeginNavigation(BKNavigationHandler::MODE_PAN);
    ++f.view.m_nDrawCount;
    h.BeginNavigation(BKNavigationHandler::MODE_ZOOM);
    EXPECT_EQ(f.view.m_nRedrawsDeferred, 1);
    EXPECT_EQ(h.GetMode(), BKNavigationHandler::MODE_ZOOM);
}

// A new rotation point with compensation keeps the picture at that point and moves the
// camera so that the point lies at the old rotation point's depth.
TEST(NavigationHandlerTest, RotationPointCompensation)
{
    struct Case
    {
        signed char adjust;
        bool allowZoom;
        bool compensates;
    } cases[] = {
        {1, true, true}, {1, false, true}, {-1, true, true}, {-1, false, false}, {0, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.adjust) << c.allowZoom);
        NavigationFixture f;
        f.view.SetBox(BKBoundingBox(-1, -1, -1, 1, 1, 1));
        f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
        f.handler.SetAllowZoom(c.allowZoom);
        const BKVector point(0.5f, 0.25f, -2.0f);
        float x0, y0, depth0;
        ASSERT_TRUE(f.view.Project(point, x0, y0));
        ASSERT_TRUE(f.view.Project(BKVector(), x0, y0, &depth0));
        ASSERT_TRUE(f.view.Project(point, x0, y0));
        f.handler.SetRotationPoint(point, c.adjust);
        EXPECT_EQ(f.handler.GetRotationPoint(), point);
        float x1, y1, depth1;
        ASSERT_TRUE(f.view.Project(point, x1, y1, &depth1));
        EXPECT_NEAR(x1, x0, 1e-3f);
        EXPECT_NEAR(y1, y0, 1e-3f);
        EXPECT_NEAR(depth1, c.compensates ? depth0 : 12.0f, 1e-4f);
        EXPECT_NEAR(f.handler.GetZoomFactor(), c.compensates ? 10.0f / 12.0f : 1.0f, 1e-5f);
    }

    // Without a model box nothing is compensated.
    NavigationFixture f;
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    const BKMatrix4 before = f.handler.GetNavigationMatrix();
    f.handler.SetRotationPoint(BKVector(0, 0, -2), 1);
    EXPECT_EQ(f.handler.GetNavigationMatrix(), before);
}

// Compensation keeps the zoom when either point lies in the eye's plane (depth 0), where the
// ratio of the depths has no value; the camera still moves.
TEST(NavigationHandlerTest, RotationPointCompensationAtZeroDepthKeepsTheZoom)
{
    struct Case
    {
        const char* name;
        BKVector oldPoint;
        BKVector newPoint;
    } cases[] = {
        {"new point beside the eye", BKVector(), BKVector(1, 0, 10)},
        {"old point beside the eye", BKVector(2, 0, 10), BKVector()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NavigationFixture f;
        f.view.SetBox(BKBoundingBox(-1, -1, -1, 1, 1, 1));
        f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
        f.handler.SetZoomFactor(2.0f);
        f.handler.SetRotationPoint(c.oldPoint, 0);
        const float oldDepth = -ToEye(f.handler, c.oldPoint).z;
        f.handler.SetRotationPoint(c.newPoint, 1);
        EXPECT_EQ(f.handler.GetRotationPoint(), c.newPoint);
        EXPECT_EQ(f.handler.GetZoomFactor(), 2.0f);
        const BKMatrix4& after = f.handler.GetNavigationMatrix();
        for (int k = 0; k < 16; ++k)
            ASSERT_TRUE(std::isfinite(after.m[k])) << k;
        // The camera still moves: the new point comes to the old point's depth.
        EXPECT_NEAR(-ToEye(f.handler, c.newPoint).z, oldDepth, 1e-4f);
    }
}
