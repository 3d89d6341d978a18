#include "BKOClassType.h"
#include "BKONavigationHandler.h"
#include "BKOPropertyGroup.h"
#include "FakeNavigationView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <limits>

using kavtest::ExpectNear;
using kavtest::NavigationFixture;

namespace
{
BKVector Unit(BKVector v)
{
    v.Normalize();
    return v;
}

BKMatrix4 Translation(float x, float y, float z)
{
    BKMatrix4 m;
    m.Translate(x, y, z);
    return m;
}
} // namespace

TEST(CameraPlacementTest, LookAtBuildsTheCameraOrRefuses)
{
    BKMatrix4 m;
    ASSERT_TRUE(BKLookAt(BKVector(1, 2, 3), BKVector(1, 2, -7), BKVector(0, 2, 0), m));
    // The eye goes to the origin, the reference point onto -Z, up onto +Y.
    BKVector eye(1, 2, 3), vrp(1, 2, -7), above(1, 5, 3);
    eye.TransformPoint(m);
    vrp.TransformPoint(m);
    above.TransformPoint(m);
    ExpectNear(eye, BKVector(), 1e-6f);
    ExpectNear(vrp, BKVector(0, 0, -10), 1e-5f);
    ExpectNear(above, BKVector(0, 3, 0), 1e-5f);

    const BKMatrix4 marker = Translation(9, 9, 9);
    struct Case
    {
        BKVector eye, target, up;
        bool direction; // BKLookAtDir with target as the forward vector
    } bad[] = {
        {BKVector(1, 1, 1), BKVector(1, 1, 1), BKVector(0, 1, 0), false},
        {BKVector(0, 0, 5), BKVector(), BKVector(0, 0, 3), false},
        {BKVector(0, 0, 5), BKVector(), BKVector(0, 0, 0), false},
        {BKVector(0, 0, 5), BKVector(), BKVector(0, 1, 0), true},
    };
    for (const Case& c : bad)
    {
        BKMatrix4 out = marker;
        EXPECT_FALSE(c.direction ? BKLookAtDir(c.eye, c.target, c.up, out)
                                 : BKLookAt(c.eye, c.target, c.up, out));
        EXPECT_EQ(out, marker);
    }
}

TEST(CameraPlacementTest, ViewpointRoundTrip)
{
    NavigationFixture f;
    f.view.m_fSceneExtent = 8.0f;
    BKNavigationHandler& h = f.handler;
    const BKVector eye(4, -2, 6), target(1, 1, 1);
    ASSERT_TRUE(h.SetViewpoint(eye, target, BKVector(0, 0, 1)));
    EXPECT_FALSE(h.IsCameraUnset());
    BKViewpoint vp;
    ASSERT_TRUE(h.GetViewpoint(vp));
    ExpectNear(vp.m_EyePoint, eye, 1e-4f);
    // The reference point lies half the scene extent in front of the eye.
    ExpectNear(vp.m_ViewReferencePoint, eye + Unit(target - eye) * 4.0f, 1e-4f);
    EXPECT_NEAR(vp.m_UpVector.Dot(target - eye), 0.0f, 1e-4f);
    EXPECT_GT(vp.m_UpVector.z, 0.0f);
    EXPECT_TRUE(vp.IsValid());

    // Without a usable scene extent the extent counts as 1.
    for (float extent : {FLT_MAX, 0.0f})
    {
        f.view.m_fSceneExtent = extent;
        ASSERT_TRUE(h.GetViewpoint(vp));
        ExpectNear(vp.m_ViewReferencePoint, eye + Unit(target - eye) * 0.5f, 1e-4f);
    }
    f.view.m_fSceneExtent = 8.0f;

    // A degenerate camera leaves the matrix, still invalidates and clears the spin.
    const BKMatrix4 before = h.GetNavigationMatrix();
    const int invalidates = f.view.m_nInvalidates;
    EXPECT_FALSE(h.SetViewpoint(BKVector(0, 0, 5), BKVector(), BKVector(0, 0, 2)));
    EXPECT_EQ(h.GetNavigationMatrix(), before);
    EXPECT_EQ(f.view.m_nInvalidates, invalidates + 1);
    BKViewpoint invalid;
    invalid.m_EyePoint = eye;
    invalid.m_ViewReferencePoint = eye;
    invalid.m_UpVector = BKVector(0, 1, 0);
    EXPECT_FALSE(h.SetViewpoint(invalid));
    EXPECT_EQ(f.view.m_nInvalidates, invalidates + 1) << "an invalid record changes nothing";

    // A singular matrix has no camera.
    BKMatrix4 zero;
    zero.Zero();
    h.SetNavigationMatrix(zero);
    vp.m_EyePoint = BKVector(1, 1, 1);
    EXPECT_FALSE(h.GetViewpoint(vp));
    EXPECT_EQ(vp.m_EyePoint, BKVector());
    EXPECT_EQ(vp.m_UpVector, BKVector());
    EXPECT_FALSE(h.SetViewDirection(BKVector(1, 0, 0), nullptr));
}

TEST(CameraPlacementTest, ViewDirectionKeepsTheEye)
{
    struct Case
    {
        BKVector direction;
        const BKVector* up;
        BKVector expectedUp;
    };
    const BKVector givenUp(0, 1, 0);
    const Case cases[] = {
        {BKVector(0, 0, 1), nullptr, BKVector(0, 1, 0)},
        {BKVector(0, 0, -3), nullptr, BKVector(0, 1, 0)},
        {BKVector(1, 0, 0), nullptr, BKVector(0, 0, 1)},
        {BKVector(0, -2, 0), nullptr, BKVector(0, 0, 1)},
        {BKVector(1, 0, 0), &givenUp, BKVector(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.direction.x << c.direction.y << c.direction.z);
        NavigationFixture f;
        const BKVector eye(3, 4, 5);
        f.handler.SetViewpoint(eye, BKVector(), BKVector(0, 1, 0));
        ASSERT_TRUE(f.handler.SetViewDirection(c.direction, c.up));
        BKVector e, v, u;
        ASSERT_TRUE(f.handler.GetEyeVrpUp(&e, &v, &u));
        ExpectNear(e, eye, 1e-4f);
        ExpectNear(Unit(v - e), -Unit(c.direction), 1e-5f);
        ExpectNear(Unit(u), c.expectedUp, 1e-5f);
    }
}

// After a fit by zoom the model's box, projected, reaches 0.9 of the half width or half height
// from the view's centre and stays within 0.9 of both, for either projection, any aspect
// ratio and models wide, tall, deep or seen askew. A dolly fits the box's sphere, so the box
// stays inside the view.
TEST(CameraPlacementTest, FrameModelLeavesTheMargin)
{
    struct Model
    {
        const char* name;
        BKBoundingBox box;
        BKVector eye; // looking at the point (3, 0, 0) with Y up
    };
    const Model models[] = {
        {"askew", BKBoundingBox(-4, 1, 2, 6, 3, 5), BKVector(20, 30, 60)},
        {"wide plate", BKBoundingBox(-10, -1, 0, 10, 1, 0), BKVector(3, 0, 40)},
        {"tall plate", BKBoundingBox(-1, -10, 0, 1, 10, 0), BKVector(3, 0, 40)},
        {"deep block", BKBoundingBox(-2, -2, -20, 2, 2, 20), BKVector(3, 0, 80)},
        {"long beam askew", BKBoundingBox(0, 0, 0, 30, 1, 1), BKVector(-20, 25, 50)},
    };
    const std::pair<int, int> sizes[] = {{400, 300}, {800, 300}, {300, 800}, {1200, 1239}};
    for (const Model& m : models)
        for (const auto& [w, h] : sizes)
            for (bool perspective : {true, false})
                for (bool byZoom : {true, false})
                {
                    if (!perspective && !byZoom)
                        continue;
                    SCOPED_TRACE(testing::Message() << m.name << " " << w << "x" << h
                                                    << (perspective ? " perspective" : " parallel")
                                                    << (byZoom ? " zoom" : " dolly"));
                    NavigationFixture f(w, h);
                    f.view.SetPerspective(perspective, m.box.GetMaxExtent());
                    f.view.SetBox(m.box);
                    f.view.m_fSceneExtent = m.box.GetMaxExtent();
                    f.handler.SetViewpoint(m.eye, BKVector(3, 0, 0), BKVector(0, 1, 0));
                    f.handler.SetZoomFactor(3.0f);
                    f.handler.FrameModel(byZoom, 1.0f);

                    BKVector corners[8];
                    m.box.GetCorners(corners);
                    float fill = 0.0f;
                    for (const BKVector& corner : corners)
                    {
                        float x, y;
                        ASSERT_TRUE(f.view.Project(corner, x, y));
                        const float fx = std::fabs(x - w / 2.0f) / (w / 2.0f);
                        const float fy = std::fabs(y - h / 2.0f) / (h / 2.0f);
                        EXPECT_LE(fx, byZoom ? 0.9001f : 1.0f);
                        EXPECT_LE(fy, byZoom ? 0.9001f : 1.0f);
                        fill = std::max({fill, fx, fy});
                    }
                    if (byZoom)
                        EXPECT_NEAR(fill, 0.9f, 1e-3f) << "the model fills the view to the margin";
                }
}

TEST(CameraPlacementTest, FrameModelEdgeCases)
{
    // A model that projects onto a single point keeps the scale 1.
    NavigationFixture f;
    f.view.SetPerspective(false, 1.0f);
    f.view.SetBox(BKBoundingBox(1, 1, 1, 1, 1, 1));
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    f.handler.FrameModel(true, 2.0f);
    EXPECT_NEAR(f.handler.GetZoomFactor(), 1.8f, 1e-6f);
    float x, y;
    ASSERT_TRUE(f.view.Project(BKVector(1, 1, 1), x, y));
    EXPECT_NEAR(x, 200.0f, 1e-3f);
    EXPECT_NEAR(y, 150.0f, 1e-3f);

    // A flat model seen edge-on is fitted by its width.
    f.view.SetBox(BKBoundingBox(-2, 0, -1, 2, 0, 1));
    f.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    f.handler.FrameModel(true, 1.0f);
    float xl, xr;
    ASSERT_TRUE(f.view.Project(BKVector(-2, 0, 0), xl, y));
    ASSERT_TRUE(f.view.Project(BKVector(2, 0, 0), xr, y));
    EXPECT_NEAR((xr - xl) / 400.0f, 0.9f, 1e-4f);

    // A point model in perspective keeps its zoom; without a model nothing happens.
    NavigationFixture g;
    g.view.SetBox(BKBoundingBox(0, 0, 0, 0, 0, 0));
    g.handler.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    g.handler.SetZoomFactor(2.5f);
    g.handler.FrameModel(true, 1.0f);
    EXPECT_EQ(g.handler.GetZoomFactor(), 2.5f);
    NavigationFixture none;
    const BKMatrix4 before = none.handler.GetNavigationMatrix();
    none.handler.FrameModel(false, 1.0f);
    EXPECT_EQ(none.handler.GetNavigationMatrix(), before);
}

TEST(CameraPlacementTest, MoveEyeOutsideModel)
{
    NavigationFixture f;
    f.view.SetBox(BKBoundingBox(-1, -1, -1, 1, 1, 1)); // diagonal 2 sqrt(3)
    f.view.m_fSceneExtent = 2.0f;
    BKNavigationHandler& h = f.handler;
    h.SetRotationPoint(BKVector(0, 0, -1), 0);
    h.SetViewpoint(BKVector(0, 0, 1), BKVector(0, 0, -1), BKVector(0, 1, 0));
    h.SetZoomFactor(2.0f);
    h.MoveEyeOutsideModel(1.0f);
    BKVector eye;
    ASSERT_TRUE(h.GetEyeVrpUp(&eye, nullptr, nullptr));
    const float radius = 2.0f * std::sqrt(3.0f);
    ExpectNear(eye, BKVector(0, 0, radius), 1e-4f);
    // The zoom keeps the picture's scale at the rotation point.
    EXPECT_NEAR(h.GetZoomFactor(), 2.0f * (radius + 1.0f) / 2.0f, 1e-4f);
    EXPECT_EQ(f.view.m_nRedrawsDeferred, 1);

    // Already outside: nothing changes, but the redraw is asked for.
    h.SetViewpoint(BKVector(0, 0, 10), BKVector(), BKVector(0, 1, 0));
    const BKMatrix4 before = h.GetNavigationMatrix();
    h.MoveEyeOutsideModel(1.0f);
    EXPECT_EQ(h.GetNavigationMatrix(), before);
    EXPECT_EQ(f.view.m_nRedrawsDeferred, 2);
}

TEST(CameraPlacementTest, PropertyGroupRoundTrip)
{
    NavigationFixture f;
    BKNavigationHandler& h = f.handler;
    h.SetViewpoint(BKVector(1, 2, 9), BKVector(), BKVector(0, 1, 0));
    h.SetRotateSensitivity(1.5f);
    h.SetWalkSensitivity(0.25f);
    h.SetZoomFactor(3.0f);
    h.SetAllowZoom(false);
    h.SetAllowWalk(false);
    h.SetAllowRotation(false);
    h.SetRotationPoint(BKVector(1, 0, 0), 0);

    BKPropertyGroupAPI group;
    ASSERT_TRUE(h.GetPropertyGroup(group));
    EXPECT_EQ(group.GetClassType(), BK_CT_NAVIGATION_SETUP);
    ASSERT_GE(group.GetNumContexts(), 1);
    EXPECT_EQ(group.GetContext(0), 7);
    const int order[] = {4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4012};
    ASSERT_EQ(group.GetNumProperties(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(group.GetProperty(k)->GetID(), order[k]);

    NavigationFixture g;
    ASSERT_TRUE(g.handler.ApplyPropertyGroup(group));
    EXPECT_EQ(g.handler.GetNavigationMatrix(), h.GetNavigationMatrix());
    EXPECT_EQ(g.handler.GetRotateSensitivity(), 1.5f);
    EXPECT_EQ(g.handler.GetWalkSensitivity(), 0.25f);
    EXPECT_EQ(g.handler.GetZoomFactor(), 3.0f);
    EXPECT_FALSE(g.handler.GetAllowZoom());
    EXPECT_FALSE(g.handler.GetAllowWalk());
    EXPECT_TRUE(g.handler.GetAllowPan());
    EXPECT_FALSE(g.handler.GetAllowRotation());
    EXPECT_EQ(g.handler.GetRotationPoint(), BKVector(1, 0, 0));
    EXPECT_FALSE(g.handler.IsCameraUnset());
}

// A camera no picture could come from is refused: the handler keeps its default camera and
// zoom, and takes the sound half of a group.
TEST(CameraPlacementTest, PropertyGroupRefusesAnUnusableCamera)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const BKMatrix4 sound = Translation(0, 0, -5);
    BKMatrix4 singular = sound;
    singular.GetData()[0] = singular.GetData()[5] = 0.0f;
    BKMatrix4 withNaN = sound, withInfinity = sound;
    withNaN.GetData()[12] = nan;
    withInfinity.GetData()[14] = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        BKMatrix4 matrix;
        float zoom;
        bool matrixTaken;
        float zoomAfter;
    };
    const Case cases[] = {
        {"sound", sound, 2.5f, true, 2.5f},
        {"singular matrix", singular, 2.5f, false, 2.5f},
        {"NaN in the matrix", withNaN, 2.5f, false, 2.5f},
        {"infinity in the matrix", withInfinity, 2.5f, false, 2.5f},
        {"zero zoom", sound, 0.0f, true, 1.0f},
        {"negative zoom", sound, -2.0f, true, 1.0f},
        {"NaN zoom", sound, nan, true, 1.0f},
        {"infinite zoom", sound, std::numeric_limits<float>::infinity(), true, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKPropertyGroup group(1, BK_CT_NAVIGATION_SETUP);
        group.AddPropertyMatrix(BK_PM_NS_NAVIGATION_MATRIX, c.matrix, true);
        group.AddPropertyFloat(BK_PF_NS_ZOOM_FACTOR, c.zoom, true);
        NavigationFixture f;
        const BKMatrix4 before = f.handler.GetNavigationMatrix();
        ASSERT_TRUE(f.handler.ApplyPropertyGroup(group));
        EXPECT_EQ(f.handler.IsCameraUnset(), !c.matrixTaken);
        EXPECT_EQ(f.handler.GetNavigationMatrix(), c.matrixTaken ? c.matrix : before);
        EXPECT_EQ(f.handler.GetZoomFactor(), c.zoomAfter);
    }
}

// A complete eye, reference point and up vector win over the matrix of the same group; with
// any component undefined the matrix stays. Values of the wrong type are skipped.
TEST(CameraPlacementTest, PropertyGroupCameraVectors)
{
    const BKMatrix4 matrix = Translation(0, 0, -5);
    struct Case
    {
        BKVector vrp;
        bool vectorsWin;
    } cases[] = {{BKVector(0, 0, 0), true}, {BKVector(0, FLT_MAX, 0), false}};
    for (const Case& c : cases)
    {
        BKPropertyGroup group(1, BK_CT_NAVIGATION_SETUP);
        group.AddPropertyMatrix(BK_PM_NS_NAVIGATION_MATRIX, matrix, true);
        group.AddPropertyVector(BK_PV_NS_EYE_POINT, BKVector(10, 0, 0), true);
        group.AddPropertyVector(BK_PV_NS_VIEW_REF_POINT, c.vrp, true);
        group.AddPropertyVector(BK_PV_NS_UP_VECTOR, BKVector(0, 0, 1), true);
        group.AddPropertyInt(BK_PF_NS_ZOOM_FACTOR, 0, true);
        NavigationFixture f;
        ASSERT_TRUE(f.handler.ApplyPropertyGroup(group));
        EXPECT_EQ(f.handler.GetZoomFactor(), 1.0f) << "an int is no zoom factor";
        BKVector eye;
        ASSERT_TRUE(f.handler.GetEyeVrpUp(&eye, nullptr, nullptr));
        ExpectNear(eye, c.vectorsWin ? BKVector(10, 0, 0) : BKVector(0, 0, 5), 1e-5f);
    }
}
