// Mirror copies: the reflection and pass matrices of the symmetry settings, a pick through
// a mirrored copy and the settings' property groups; the clip-plane list's ids, its groups
// and the pick ray's limits.
#include "FrameFixture.h"

#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOIFSGeometry.h"
#include "BKOMirrorHandler.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// The turns come from float sines and cosines, so the images are not exact and are compared with a
// tolerance.
void ExpectNear(const BKVector& actual, const BKVector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The point is taken by value because TransformPoint changes it in place; the caller's point stays
// as it is.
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
    // Without reflection, pass k turns by (k + 1) * 90 degrees, twice the angle a reflection pair
    // would need halved: (x, z) goes to (-z, x), so (1, 3) becomes (-3, 1), then (-1, -3), then
    // (3, -1). With reflection, pass 4 takes (1, 2, 3) to (-1, 2, 3) and on to (1, 2, -3), the
    // same place as pass 1, because two perpendicular planes give just four distinct copies.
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
        // The flag tells whether the copy is a mirror image. Two reflections in a row make a turn,
        // so pass 2 is not reflected although the reflective mode is on.
        EXPECT_EQ(mirror.IsPassReflected(c.pass), c.reflected);
    }
    EXPECT_FALSE(mirror.GetPassMatrix(0, nullptr));
}

TEST(MirrorHandler, ParallelPlanesAndTheMasterPlane)
{
    BKMirrorHandler mirror;
    // This is the plane x = 2, parallel to plane 1 at x = 0. The two have no common line, so there
    // is no axis to turn about.
    mirror.SetPlane(2, BKPlane(1, 0, 0, -2));
    BKMatrix4 m;
    // Only the reflection in plane 1 remains; the other passes have no matrix.
    ASSERT_TRUE(mirror.GetPassMatrix(0, &m));
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(-1, 2, 3));
    EXPECT_FALSE(mirror.GetPassMatrix(1, &m));
    // The matrix still held the reflection of pass 0; a call that fails must reset it to identity,
    // not leave the old one behind.
    EXPECT_TRUE(m.IsIdentity());
    mirror.SetReflective(false);
    // Without reflections even pass 0 is a turn, and that needs the missing axis.
    EXPECT_FALSE(mirror.GetPassMatrix(0, &m));

    // A zero master normal gives no reflection; the plane y = 1 reflects about it.
    EXPECT_FALSE(mirror.GetReflectionMatrix(m));
    EXPECT_TRUE(m.IsIdentity());
    mirror.SetMasterPlane(BKPlane(0, 1, 0, -1));
    ASSERT_TRUE(mirror.GetReflectionMatrix(m));
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(1, 0, 3));
    mirror.SetMasterPlane(BKPlane(1, 1, 0, 0));
    ASSERT_TRUE(mirror.GetReflectionMatrix(m));
    // The normal (1, 1, 0) has the length 1.414 and must be normalised. The point gives 1 + 2 = 3,
    // and 2 * 3 / 2 = 3 is taken off x and y, which gives (-2, -1, 3). Without the division the
    // point would land at (-5, -4, 3).
    ExpectNear(Moved(m, BKVector(1, 2, 3)), BKVector(-2, -1, 3));

    // Planes are numbered 1 and 2. Any change for the number 3 is ignored, while 0 below stands
    // for both planes at once.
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
    // Plane 2 was moved to x = 2 above; the defaults bring back z = 0.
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
    // The matrix moves the square from x in [-1, 1] to [3, 5]. The boxes are renewed after that so
    // they cover it at its new place.
    part->UpdateBoundingBoxes(true, true, true);
    BKPickRay ray;
    // The mirror image of x = 4.2, well inside the copy and away from its centre. The original is
    // nowhere near this ray, so a hit can come from a copy alone.
    ray.m_vOrigin = BKVector(-4.2f, 0.3f, 100.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    BKPickResult result;
    EXPECT_FALSE(frameSet->Pick(ray, 0, result));

    BKMirrorHandler& mirror = *frameSet->GetMirrorHandler();
    mirror.SetEnabled(true);
    EXPECT_FALSE(frameSet->Pick(ray, 0, result)) << "no passes and no master plane: one copy";
    // One pass in the default reflective mode is the reflection in plane 1, x = 0.
    mirror.SetNumPasses(1);
    ASSERT_TRUE(frameSet->Pick(ray, 0, result));
    const BKPickItem* item = result.GetFirstItem();
    ASSERT_NE(item, nullptr);
    // The hit is reported where the copy is drawn, at x = -4.2, and not mapped back to the
    // original square at 4.2.
    ExpectNear(item->m_v3DCoordinate, BKVector(-4.2f, 0.3f, 0.0f));
    EXPECT_EQ(item->m_frame, BKIntPair(0, 7));

    // The master reflection through y = 0 of the mirrored copy lies under the same ray
    // moved to negative y.
    mirror.SetMasterPlane(BKPlane(0, 1, 0, 0));
    ray.m_vOrigin = BKVector(-4.2f, -0.3f, 100.0f);
    ASSERT_TRUE(frameSet->Pick(ray, 0, result));
    ExpectNear(result.GetFirstItem()->m_v3DCoordinate, BKVector(-4.2f, -0.3f, 0.0f));

    frameSet->Clear();
    // Clear also resets the symmetry settings, and the handler stays the same object: the
    // reference taken before is still in use here.
    EXPECT_FALSE(mirror.IsEnabled());
    BKRefCountClass::Release(frameSet);
}

TEST(ClipPlaneManager, IdsAndRemoval)
{
    BKClipPlaneManager manager;
    // An id of -1 asks for a free one. The return value is the index in the list, not the id; the
    // two differ from the third plane on, where index 2 has id 1.
    EXPECT_EQ(manager.AddClipPlane(-1), 0);
    EXPECT_EQ(manager.AddClipPlane(2), 1);
    EXPECT_EQ(manager.AddClipPlane(-1), 2);
    EXPECT_EQ(manager.GetClipPlaneAt(2)->GetID(), 1) << "the smallest free id";
    EXPECT_EQ(manager.AddClipPlane(-1), 3);
    EXPECT_EQ(manager.GetClipPlaneAt(3)->GetID(), 3);
    EXPECT_TRUE(manager.RemoveClipPlane(2));
    EXPECT_FALSE(manager.RemoveClipPlane(2));
    EXPECT_EQ(manager.GetNumClipPlanes(), 3);
    // The ids 0, 1 and 3 are left in that order, so id 3 has moved from index 3 to 2. Index 3 is
    // then past the end, and removing there must fail.
    EXPECT_EQ(manager.GetClipPlaneIndex(3), 2) << "later planes move down";
    EXPECT_FALSE(manager.RemoveClipPlaneAt(3));
    EXPECT_TRUE(manager.GetClipPlane(1)->IsEnabled());
    manager.RemoveAll();
    EXPECT_EQ(manager.GetNumClipPlanes(), 0);
    EXPECT_EQ(manager.GetClipPlane(0), nullptr);
}

// Wraps origin and direction in the ray type ClipPickRay takes. The directions used below have
// length 1, so the limits are plain distances from the origin.
BKPartPickRay Ray(const BKVector& origin, const BKVector& direction)
{
    BKPickRay ray;
    ray.m_vOrigin = origin;
    ray.m_vDirection = direction;
    return BKPartPickRay(ray);
}

TEST(ClipPlaneManager, PickRayLimits)
{
    struct Plane
    {
        // A plane (a, b, c, d) keeps the side where a*x + b*y + c*z + d is not negative.
        BKPlane plane;
        bool enabled;
    };
    struct Case
    {
        const char* name;
        std::vector<Plane> planes;
        BKVector origin, direction;
        // Both limits go in and come out through the same variables. An incoming 0 switches a
        // limit off and stays 0. Any other incoming value here is replaced, not narrowed: a far
        // limit of 7 comes out as FLT_MAX when no plane bounds the far side.
        float farIn, nearIn;
        // FLT_MAX means no limit, for the near side too. A plane the ray enters sets the near
        // limit, one it leaves sets the far limit. From x = 5 looking along -x, the plane x = 2 is
        // reached after 3, so far becomes 3. For x <= -1 seen from 0 along +x the far limit is -1,
        // so nothing at a positive distance remains.
        float farOut, nearOut;
    };
    const Case cases[] = {
        {"x < 2 clipped away, looking along +x",
         {{{1, 0, 0, -2}, true}},
         {0, 0, 0},
         {1, 0, 0},
         FLT_MAX,
         FLT_MAX,
         FLT_MAX,
         2},
        {"the same plane seen from x = 5 looking back",
         {{{1, 0, 0, -2}, true}},
         {5, 0, 0},
         {-1, 0, 0},
         FLT_MAX,
         FLT_MAX,
         3,
         FLT_MAX},
        {"a near limit passed as 0 stays off",
         {{{1, 0, 0, -2}, true}},
         {0, 0, 0},
         {1, 0, 0},
         7,
         0,
         FLT_MAX,
         0},
        {"a far limit passed as 0 stays off",
         {{{-1, 0, 0, 2}, true}},
         {0, 0, 0},
         {1, 0, 0},
         0,
         5,
         0,
         FLT_MAX},
        {"the later of two near limits and the sooner of two far ones",
         {{{1, 0, 0, -2}, true},
          {{1, 0, 0, -4}, true},
          {{-1, 0, 0, 9}, true},
          {{-1, 0, 0, 7}, true}},
         {0, 0, 0},
         {1, 0, 0},
         FLT_MAX,
         FLT_MAX,
         7,
         4},
        {"disabled, parallel and zero planes set nothing",
         {{{1, 0, 0, -2}, false}, {{0, 1, 0, -2}, true}, {{0, 0, 0, 0}, true}},
         {0, 0, 0},
         {1, 0, 0},
         FLT_MAX,
         FLT_MAX,
         FLT_MAX,
         FLT_MAX},
        {"a plane behind the origin facing the ray clips the whole ray",
         {{{-1, 0, 0, -1}, true}},
         {0, 0, 0},
         {1, 0, 0},
         FLT_MAX,
         FLT_MAX,
         -1,
         FLT_MAX},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKClipPlaneManager manager;
        for (const Plane& p : c.planes)
        {
            // AddClipPlane returns an index, which is what GetClipPlaneAt expects; GetClipPlane
            // would take an id instead.
            BKClipPlane* plane = manager.GetClipPlaneAt(manager.AddClipPlane(-1));
            plane->SetPlane(p.plane);
            plane->SetEnabled(p.enabled);
        }
        float farLimit = c.farIn;
        float nearLimit = c.nearIn;
        // The call returns true in every case, also when the planes set no limit or leave nothing
        // of the ray.
        EXPECT_TRUE(manager.ClipPickRay(Ray(c.origin, c.direction), farLimit, nearLimit));
        EXPECT_FLOAT_EQ(farLimit, c.farOut);
        EXPECT_FLOAT_EQ(nearLimit, c.nearOut);
    }
}

// The square of half size 1 at z = 0, drawn 5 up by its part matrix, picked straight down.
TEST(ClipPlaneManager, PickSkipsWhatThePlanesCutAway)
{
    BKFrameSet* frameSet = frametest::MakeSquareFrameSet({{1, 0, 0, false, {255, 0, 0}}});
    BKMatrix4 lift;
    // The lift makes the first two cases telling. For the square at z = 5, -z + 3 is -2 and z - 3
    // is 2, so it is cut away and then kept. Tested at the part's own z = 0, both answers would be
    // the other way round.
    lift.PreTranslate(0, 0, 5);
    ASSERT_TRUE(frameSet->GetPartAttributes(0)->SetMatrix(&lift));
    frameSet->GetFrame(0)->GetPart(0)->UpdateBoundingBoxes(true, true, true);
    BKPickRay ray;
    ray.m_vOrigin = BKVector(0.2f, 0.3f, 100.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    struct Case
    {
        BKPlane plane;
        bool picked;
    };
    // The planes are meant in the scene, where the square lies at z = 5.
    const Case cases[] = {
        {{0, 0, -1, 3}, false}, // keeps z <= 3
        {{0, 0, 1, -3}, true},  // keeps z >= 3
        {{0, 0, -1, 6}, true},  // keeps z <= 6
        {{0, 0, 1, -6}, false}, // keeps z >= 6
    };
    BKClipPlaneManager& clip = *frameSet->GetClipPlaneManager();
    ASSERT_EQ(clip.AddClipPlane(-1), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.plane.c << " z + " << c.plane.d);
        // One plane is set anew for each case, so the cases do not add up.
        clip.GetClipPlaneAt(0)->SetPlane(c.plane);
        BKPickResult result;
        EXPECT_EQ(frameSet->Pick(ray, 0, result), c.picked);
        if (c.picked && result.GetFirstItem())
            ExpectNear(result.GetFirstItem()->m_v3DCoordinate, BKVector(0.2f, 0.3f, 5.0f));
    }
    // The plane left from the last case keeps z >= 6 and hides the square; switching it off must
    // bring the pick back without removing the plane.
    clip.GetClipPlaneAt(0)->SetEnabled(false);
    BKPickResult result;
    EXPECT_TRUE(frameSet->Pick(ray, 0, result));
    BKRefCountClass::Release(frameSet);
}

TEST(ClipPlane, PropertyGroupRoundTrip)
{
    BKClipPlane plane;
    plane.SetID(4);
    plane.SetPlane(BKPlane(1, -2, 0.5f, 3));
    plane.SetEnabled(false);
    BKPropertyGroupAPI group;
    ASSERT_TRUE(plane.GetPropertyGroup(group, 9));
    EXPECT_EQ(group.GetClassType(), BK_CT_CLIPPING_SETTINGS);
    ASSERT_EQ(group.GetNumContexts(), 2);
    // The first context is the number passed in, the second the plane's own id, which tells the
    // groups of several planes apart.
    EXPECT_EQ(group.GetContext(0), 9);
    EXPECT_EQ(group.GetContext(1), 4);
    // The test fixes the order of the properties as well as their ids.
    const int ids[] = {BK_PF_CS_PLANE_A, BK_PF_CS_PLANE_B, BK_PF_CS_PLANE_C, BK_PF_CS_PLANE_D,
                       BK_PB_CS_ENABLE_PLANE};
    ASSERT_EQ(group.GetNumProperties(), 5);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(group.GetProperty(k)->GetID(), ids[k]);

    BKClipPlane copy;
    EXPECT_TRUE(copy.ApplyPropertyGroup(group));
    EXPECT_EQ(copy.GetPlane().a, 1.0f);
    EXPECT_EQ(copy.GetPlane().b, -2.0f);
    EXPECT_EQ(copy.GetPlane().c, 0.5f);
    EXPECT_EQ(copy.GetPlane().d, 3.0f);
    EXPECT_FALSE(copy.IsEnabled());

    // Missing components keep their values; the last enabled flag of the group wins.
    BKPropertyGroup partial(0, BK_CT_CLIPPING_SETTINGS);
    partial.AddPropertyFloat(BK_PF_CS_PLANE_B, 7, false);
    // The group names B alone, so A, C and D stay as the first group set them. The plane is
    // disabled at this point, so the flag that ends up true can come just from the second entry.
    partial.AddPropertyBool(BK_PB_CS_ENABLE_PLANE, false, false);
    partial.AddPropertyBool(BK_PB_CS_ENABLE_PLANE, true, false);
    EXPECT_TRUE(copy.ApplyPropertyGroup(partial));
    EXPECT_EQ(copy.GetPlane().a, 1.0f);
    EXPECT_EQ(copy.GetPlane().b, 7.0f);
    EXPECT_TRUE(copy.IsEnabled());
}

TEST(MirrorHandler, PropertyGroupRoundTripInItsOrder)
{
    BKMirrorHandler mirror;
    mirror.SetEnabled(true);
    mirror.SetReflective(false);
    mirror.SetNumPasses(3);
    mirror.SetShowPlane(2, true);
    mirror.SetPlane(1, BKPlane(0, 1, 0, -1));
    mirror.SetPlane(2, BKPlane(1, 1, 0, 0));
    mirror.SetMasterPlane(BKPlane(0, 0, 1, -2));
    mirror.SetShowMasterPlane(true);
    // Setting a plane also gives it an orientation, so this call has to come after SetPlane for
    // the value to last.
    mirror.SetPlaneOrientation(1, BKVector(0, 0, 1));
    mirror.SetArrowSize(2.5f);
    BKPropertyGroupAPI group;
    ASSERT_TRUE(mirror.GetPropertyGroup(group, 3));
    EXPECT_EQ(group.GetClassType(), BK_CT_MIRROR_SETTINGS);
    EXPECT_EQ(group.GetContext(0), 3);
    std::vector<int> order;
    for (int k = 0; k < group.GetNumProperties(); ++k)
        order.push_back(group.GetProperty(k)->GetID());
    // The order is fixed but not ascending: 17017 to 17021 come before 17014 to 17016. Sorting the
    // ids would change the group.
    const std::vector<int> expected = {17001, 17002, 17003, 17004, 17005, 17006, 17007,
                                       17008, 17009, 17010, 17011, 17012, 17013, 17017,
                                       17018, 17019, 17020, 17021, 17014, 17015, 17016};
    EXPECT_EQ(order, expected);

    BKMirrorHandler copy;
    EXPECT_TRUE(copy.ApplyPropertyGroup(group));
    BKPropertyGroupAPI again;
    ASSERT_TRUE(copy.GetPropertyGroup(again, 3));
    ASSERT_EQ(again.GetNumProperties(), group.GetNumProperties());
    // The properties are compared place by place, ids and values together, and a mismatch prints
    // the id concerned. This covers settings that have no check of their own.
    for (int k = 0; k < group.GetNumProperties(); ++k)
        EXPECT_TRUE(*group.GetProperty(k) == *again.GetProperty(k)) << order[size_t(k)];
    // The orientation given for plane 1 replaced the one its plane gave.
    EXPECT_EQ(copy.GetPlaneOrientation(1), BKVector(0, 0, 1));
}

TEST(MirrorHandler, OlderIdsInAGroup)
{
    BKMirrorHandler mirror;
    BKPropertyGroup group(0, BK_CT_MIRROR_SETTINGS);
    // For the settings used here the older id is the newer one less 1000, so 16009 and 17009 both
    // mean D of plane 1. One group may mix the two.
    group.AddPropertyBool(16001, true, false);
    group.AddPropertyBool(16002, false, false);
    group.AddPropertyInt(16003, 2, false);
    group.AddPropertyBool(16004, true, false);
    group.AddPropertyFloat(16016, 4, false);
    // Plane 1 from the newer ids, its D overridden by the older one.
    group.AddPropertyFloat(17006, 0, false);
    group.AddPropertyFloat(17007, 1, false);
    group.AddPropertyFloat(17009, -1, false);
    group.AddPropertyFloat(16009, -3, false);
    group.AddPropertyVector(16015, BKVector(0, 1, 0), false);
    EXPECT_TRUE(mirror.ApplyPropertyGroup(group));
    EXPECT_TRUE(mirror.IsEnabled());
    EXPECT_FALSE(mirror.IsReflective());
    EXPECT_EQ(mirror.GetNumPasses(), 2);
    EXPECT_TRUE(mirror.GetShowPlane(1));
    EXPECT_FALSE(mirror.GetShowPlane(2));
    EXPECT_EQ(mirror.GetArrowSize(), 4.0f);
    const BKPlane& plane1 = mirror.GetPlane(1);
    EXPECT_EQ(plane1.a, 0.0f);
    EXPECT_EQ(plane1.b, 1.0f);
    // The group gives no C for plane 1, so the 0 of its default x = 0 remains. A, B and D come
    // from the group, which makes the plane (0, 1, 0, -3).
    EXPECT_EQ(plane1.c, 0.0f);
    EXPECT_EQ(plane1.d, -3.0f);
    EXPECT_EQ(mirror.GetPlane(2).c, 1.0f) << "plane 2 keeps its value";
    EXPECT_EQ(mirror.GetPlaneOrientation(2), BKVector(0, 1, 0));
    // The master plane has no older ids.
    BKPropertyGroup master(0, BK_CT_MIRROR_SETTINGS);
    // By the same distance of 1000 these would be counterparts of 17017 and 17021. They are
    // skipped, yet the call still returns true: an id it does not know is no error.
    master.AddPropertyFloat(16017, 1, false);
    master.AddPropertyFloat(16021, 1, false);
    EXPECT_TRUE(mirror.ApplyPropertyGroup(master));
    EXPECT_EQ(mirror.GetMasterPlane().a, 0.0f);
    EXPECT_FALSE(mirror.GetShowMasterPlane());
}
} // namespace
