// Mirror copies: the reflection and pass matrices of the symmetry settings and a pick through
// a mirrored copy; the clip-plane list's ids.
#include "FrameFixture.h"

#include "BKOClipPlane.h"
#include "BKOMirrorHandler.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

namespace
{
void ExpectNear(const BKVector& actual, const BKVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

BKVector Moved(const BKMatrix4& m, BKVector p)
{
    p.TransformPoint(m);
    return p;
}

TEST(MirrorHandler, PassesOfTwoPerpendicularPlanes)
{
    // Plane 1 is x = 0, plane 2 z = 0 by default: 90 degrees between them, about the y axis.
    struct Case
    {
        bool reflective;
        int pass;
        bool reflected;
        BKVector image; // of (1, 2, 3)
    };
    const Case cases[] = {
        {true, 0, true, {-1, 2, 3}},   // mirrored in x = 0
        {true, 1, true, {1, 2, -3}},   // mirrored in z = 0
        {true, 2, false, {-1, 2, -3}}, // turned by 180 degrees
        {true, 4, true, {1, 2, -3}},   // mirrored in x = 0, then turned by 180 degrees
        {false, 0, false, {-3, 2, 1}}, // turned by 90 degrees, clockwise seen from +y
        {false, 1, false, {-1, 2, -3}}, {false, 2, false, {3, 2, -1}},
    };
    BKMirrorHandler mirror;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.reflective << " pass " << c.pass);
        mirror.SetReflective(c.reflective);
        BKMatrix4 m;
        ASSERT_TRUE(mirror.GetPassMatrix(c.pass, &m));
        ExpectNear(Moved(m, BKVector(1, 2, 3)), c.image);
        EXPECT_EQ(mirror.IsPassReflected(c.pass), c.reflected);
    }
    EXPECT_FALSE(mirror.GetPassMatrix(0, nullptr));
}

TEST(MirrorHandler, ParallelPlanesAndTheMasterPlane)
{
    BKMirrorHandler mirror;
    mirror.SetPlane(2, BKPlane(1, 0, 0, -2));
    BKMatrix4 m;
    // Only the reflection in plane 1 remains; the other passes have no matrix.
    ASSERT_TRUE(mirror.GetPassMatrix(0, &m));
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(-1, 2, 3));
    EXPECT_FALSE(mirror.GetPassMatrix(1, &m));
    EXPECT_TRUE(m.IsIdentity());
    mirror.SetReflective(false);
    EXPECT_FALSE(mirror.GetPassMatrix(0, &m));

    // A zero master normal gives no reflection; the plane y = 1 reflects about it.
    EXPECT_FALSE(mirror.GetReflectionMatrix(m));
    EXPECT_TRUE(m.IsIdentity());
    mirror.SetMasterPlane(BKPlane(0, 1, 0, -1));
    ASSERT_TRUE(mirror.GetReflectionMatrix(m));
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(1, 0, 3));
    mirror.SetMasterPlane(BKPlane(1, 1, 0, 0));
    ASSERT_TRUE(mirror.GetReflectionMatrix(m));
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(-2, -1, 3));

    mirror.SetShowPlane(3, true);
    EXPECT_FALSE(mirror.GetShowPlane(1) || mirror.GetShowPlane(2));
    mirror.SetShowPlane(0, true);
    EXPECT_TRUE(mirror.GetShowPlane(1) && mirror.GetShowPlane(2));
    // Every pass draws the whole model again: a count from a file is bounded.
    mirror.SetNumPasses(1 << 30);
    EXPECT_EQ(mirror.GetNumPasses(), 1024);
    mirror.SetNumPasses(-3);
    EXPECT_EQ(mirror.GetNumPasses(), 0);
    mirror.SetDefaults();
    EXPECT_FALSE(mirror.IsEnabled() || mirror.GetShowPlane(1) || mirror.GetShowPlane(2));
    EXPECT_EQ(mirror.GetPlane(2).c, 1.0f);
}

TEST(MirrorHandler, PickFindsTheMirroredCopyWhereItIsDrawn)
{
    // One square at x in [3, 5]; mirrored in x = 0 a copy lies at x in [-5, -3].
    BKFrameSet* frameSet = frametest::MakeSquareFrameSet({{1, 0, 0, false, {255, 0, 0}}});
    BKPart* part = frameSet->GetFrame(0)->GetPart(0);
    BKMatrix4 shift;
    shift.PreTranslate(4, 0, 0);
    ASSERT_TRUE(frameSet->GetPartAttributes(0)->SetMatrix(&shift));
    part->UpdateBoundingBoxes(true, true, true);
    BKPickRay ray;
    ray.m_vOrigin = BKVector(-4.2f, 0.3f, 100.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    BKPickResult result;
    EXPECT_FALSE(frameSet->Pick(ray, 0, result));

    BKMirrorHandler& mirror = *frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    EXPECT_FALSE(frameSet->Pick(ray, 0, result)) << "no passes and no master plane: one copy";
    mirror.SetNumPasses(1);
    ASSERT_TRUE(frameSet->Pick(ray, 0, result));
    const BKPickItem* item = result.GetFirstItem();
    ASSERT_NE(item, nullptr);
    ExpectNear(item->m_v3DCoordinate, BKVector(-4.2f, 0.3f, 0.0f));
    EXPECT_EQ(item->m_frame, BKIntPair(0, 7));

    // The master reflection through y = 0 of the mirrored copy lies under the same ray
    // moved to negative y.
    mirror.SetMasterPlane(BKPlane(0, 1, 0, 0));
    ray.m_vOrigin = BKVector(-4.2f, -0.3f, 100.0f);
    ASSERT_TRUE(frameSet->Pick(ray, 0, result));
    ExpectNear(result.GetFirstItem()->m_v3DCoordinate, BKVector(-4.2f, -0.3f, 0.0f));

    frameSet->Clear();
    EXPECT_FALSE(mirror.IsEnabled());
    BKRefCountClass::Release(frameSet);
}

TEST(ClipPlaneManager, IdsAndRemoval)
{
    BKClipPlaneManager manager;
    EXPECT_EQ(manager.AddClipPlane(-1), 0);
    EXPECT_EQ(manager.AddClipPlane(2), 1);
    EXPECT_EQ(manager.AddClipPlane(-1), 2);
    EXPECT_EQ(manager.GetClipPlaneAt(2)->GetID(), 1) << "the smallest free id";
    EXPECT_EQ(manager.AddClipPlane(-1), 3);
    EXPECT_EQ(manager.GetClipPlaneAt(3)->GetID(), 3);
    EXPECT_TRUE(manager.RemoveClipPlane(2));
    EXPECT_FALSE(manager.RemoveClipPlane(2));
    EXPECT_EQ(manager.GetNumClipPlanes(), 3);
    EXPECT_EQ(manager.GetClipPlaneIndex(3), 2) << "later planes move down";
    EXPECT_FALSE(manager.RemoveClipPlaneAt(3));
    EXPECT_TRUE(manager.GetClipPlane(1)->IsEnabled());
    manager.RemoveAll();
    EXPECT_EQ(manager.GetNumClipPlanes(), 0);
    EXPECT_EQ(manager.GetClipPlane(0), nullptr);
}
} // namespace
