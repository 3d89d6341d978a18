/*
 * Checks that cut planes, iso surfaces and cut surfaces are computed over the parts of a frame,
 * carry the mapped results, and are computed again only when needed. Most tests change a
 * definition in a manager of the frame set, call the matching update and then read the display
 * objects from frame 0; others hand definitions straight to the frame. An update or compute call
 * returns whether something was computed, which is how the tests tell a reused object from a new
 * one. Expected values come from the fixture's fields, which are known at any point of the mesh.
 */
#include "BKOCutPlaneGrid.h"
#include "BKODisplayFeatures.h"
#include "BKOFeatureManagers.h"
#include "BKOPartResults.h"
#include "BKOSelection.h"
#include "FeatureFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

using featureframes::FeatureFrames;
using featureframes::kElementScalar;
using featureframes::kNodeScalar;
using featureframes::kPositions;
using featureframes::PartArea;
using featuretest::Ref;

namespace
{

// Definitions that the tests order freely.
struct PlaneList
{
    // The list owns its definitions: Add creates them, Order deletes the ones it drops, and this
    // deletes the rest.
    ~PlaneList()
    {
        for (int i = 0; i < items.GetCount(); ++i)
            delete items[i];
    }
    // Each definition is allocated on its own, so the returned reference stays valid while the
    // array grows and is reordered, until Order drops its ID or the list ends.
    BKCutPlaneSettings& Add(int id, float z)
    {
        auto* d = new BKCutPlaneSettings;
        d->SetID(id);
        d->SetPosition(BKVector(0, 0, z));
        EXPECT_TRUE(items.SetAtGrow(items.GetCount(), d));
        return *d;
    }
    // The order of the IDs, reusing the definitions.
    void Order(const std::vector<int>& ids)
    {
        // Gathers the wanted pointers first, then deletes the others, and only then refills the
        // array. With IDs 0, 1, 2 in the list, {2, 0} keeps two definitions in that order and
        // deletes 1. An ID that is not in the list is skipped. No ID may be named twice, since its
        // pointer would be stored, and later deleted, twice.
        std::vector<BKCutPlaneSettings*> kept;
        for (int id : ids)
            for (int i = 0; i < items.GetCount(); ++i)
                if (items[i] && items[i]->GetID() == id)
                    kept.push_back(items[i]);
        for (int i = 0; i < items.GetCount(); ++i)
            if (std::find(kept.begin(), kept.end(), items[i]) == kept.end())
                delete items[i];
        // The array is emptied only after the loop above, because until then it is the one place
        // that still holds the dropped pointers.
        items.SetSize(0);
        for (BKCutPlaneSettings* d : kept)
            items.SetAtGrow(items.GetCount(), d);
    }
    BKOArray<BKCutPlaneSettings*> items;
};

const BKDisplayCutPlane* Plane(const BKFrame& frame, int i)
{
    // An index past the end gives null, so a plane that was not made shows up as a failed
    // assertion and not as a read outside the frame's list.
    return i < frame.GetNumDisplayCutPlanes() ? frame.GetDisplayCutPlane(i) : nullptr;
}

} // namespace

TEST(FeatureFrames, CutPlanesAreComputedInTheFrame)
{
    FeatureFrames frames({featuretest::Hexahedra(5)});
    BKCutPlaneManager& manager = *frames.frameSet->GetCutPlaneManager();
    ASSERT_EQ(manager.Add(-1, false), 0);
    BKCutPlaneSettings& d = *manager.GetItem(0);
    d.SetPosition(BKVector(0.5f, 0.5f, 0.5f));
    d.SetNormal(BKVector(1, 1, 1));
    d.SetMapScalarResultID(kNodeScalar);
    d.SetContourLinesResultID(kNodeScalar);
    d.SetMapVectorResultID(kPositions);
    ASSERT_TRUE(frames.frameSet->UpdateCutPlanes(nullptr, false, false));
    const BKDisplayCutPlane* plane = Plane(frames.Frame(), 0);
    ASSERT_NE(plane, nullptr);
    ASSERT_EQ(plane->GetNumParts(), 1);
    const BKPart& part = *plane->GetPart(0);
    EXPECT_EQ(part.GetPartType(), BK_PART_TYPE_CUT_PLANE);
    EXPECT_EQ(part.GetIndex(), 0);
    EXPECT_EQ(part.GetIDs().pair.second, 10);
    EXPECT_EQ(part.GetFrame(), static_cast<BKPartFrame*>(&frames.Frame()));
    // The plane through the centre of the unit cube along its diagonal cuts a regular hexagon with
    // sides of sqrt(2) / 2. Its area is 3 * sqrt(3) / 2 * 1/2 = 3 * sqrt(3) / 4, about 1.299.
    EXPECT_NEAR(PartArea(part), 3.0 * std::sqrt(3.0) / 4.0, 1e-5);
    EXPECT_EQ(part.GetPartAttributes(), manager.GetPartAttributes(0));
    ASSERT_NE(part.GetScalarResult(), nullptr);
    EXPECT_EQ(part.GetScalarResult()->GetResultIDs(), kNodeScalar);
    EXPECT_EQ(part.GetContourLines()->GetResultIDs(), kNodeScalar);
    EXPECT_EQ(part.GetVectorResult(0)->GetResultIDs(), kPositions);
    BKFloatRangeIndex range;
    // Only a result that the plane maps has a range on it: the element scalar exists in the
    // frame's data but was not asked for.
    ASSERT_TRUE(plane->GetScalarRange(kNodeScalar, range));
    EXPECT_FALSE(plane->GetScalarRange(kElementScalar, range));
    // The display object keeps the definition it was computed from, with its change counter, so
    // equal counters mean it is up to date.
    EXPECT_EQ(plane->GetDefinition().GetChangeCounter(), d.GetChangeCounter());

    // Unchanged: nothing is computed again.
    EXPECT_FALSE(frames.frameSet->UpdateCutPlanes(nullptr, false, false));
    // The part is compared before the forced update below, which may replace it and leave this
    // reference dangling.
    EXPECT_EQ(Plane(frames.Frame(), 0)->GetPart(0), &part);
    EXPECT_TRUE(frames.frameSet->UpdateCutPlanes(nullptr, true, false)) << "forced";
    // With this reference, even a forced update reports that nothing was computed.
    BKFrameReference none(0, -1);
    EXPECT_FALSE(frames.frameSet->UpdateCutPlanes(&none, true, false));
}

// Reordered, inserted and removed definitions keep the display objects of the IDs that stay;
// an unchanged definition keeps its parts, which only learn their new index.
TEST(FeatureFrames, SyncByIDKeepsTheObjects)
{
    FeatureFrames frames({featuretest::Hexahedra(2)});
    BKFrame& frame = frames.Frame();
    PlaneList planes;
    planes.Add(0, 0.25f);
    planes.Add(1, 0.5f);
    planes.Add(2, 0.75f);
    ASSERT_TRUE(frame.ComputeCutPlanes(planes.items, false, false));
    // The addresses are kept to prove identity later: array position here equals plane ID,
    // whatever order the frame has afterwards.
    const BKDisplayCutPlane* objects[3] = {Plane(frame, 0), Plane(frame, 1), Plane(frame, 2)};
    const BKPart* parts[3] = {objects[0]->GetPart(0), objects[1]->GetPart(0),
                              objects[2]->GetPart(0)};

    planes.Order({2, 0, 1});
    EXPECT_FALSE(frame.ComputeCutPlanes(planes.items, false, false)) << "moved, not computed";
    ASSERT_EQ(frame.GetNumDisplayCutPlanes(), 3);
    EXPECT_EQ(Plane(frame, 0), objects[2]);
    EXPECT_EQ(Plane(frame, 1), objects[0]);
    EXPECT_EQ(Plane(frame, 2), objects[1]);
    EXPECT_EQ(Plane(frame, 0)->GetPart(0), parts[2]);
    // Plane 2 moved to the front and plane 1 to the end, so their untouched parts now report
    // indices 0 and 2.
    EXPECT_EQ(parts[2]->GetIndex(), 0);
    EXPECT_EQ(parts[1]->GetIndex(), 2);

    // The new plane is appended and then moved between existing ones. The call returns true
    // because plane 7 has to be computed, while the other three keep their objects.
    planes.Add(7, 0.6f);
    planes.Order({2, 7, 0, 1});
    EXPECT_TRUE(frame.ComputeCutPlanes(planes.items, false, false));
    ASSERT_EQ(frame.GetNumDisplayCutPlanes(), 4);
    EXPECT_EQ(Plane(frame, 0), objects[2]);
    EXPECT_EQ(Plane(frame, 1)->GetID(), 7);
    EXPECT_EQ(Plane(frame, 2), objects[0]);
    EXPECT_EQ(Plane(frame, 3), objects[1]);

    // This drops planes 2 and 0, so their saved addresses must not be used from here on. After the
    // reorder, items[1] is plane 7.
    planes.Order({1, 7});
    planes.items[1]->SetPosition(BKVector(0, 0, 0.1f));
    EXPECT_TRUE(frame.ComputeCutPlanes(planes.items, false, false)) << "7 changed";
    ASSERT_EQ(frame.GetNumDisplayCutPlanes(), 2);
    EXPECT_EQ(Plane(frame, 0), objects[1]);
    EXPECT_EQ(Plane(frame, 0)->GetPart(0), parts[1]) << "unchanged, not recomputed";
    EXPECT_EQ(Plane(frame, 1)->GetID(), 7);
    BKBoundingBox box;
    ASSERT_TRUE(Plane(frame, 1)->GetPart(0)->GetBoundingBox(box, 0, false, true));
    // The cut lies at the new height, so plane 7 was really computed again while plane 1 beside it
    // kept its part.
    EXPECT_NEAR(box.m_vMin.z, 0.1f, 1e-6f);

    planes.Order({});
    // Removing display objects does not count as computing, so the call returns false although the
    // frame's list is emptied.
    EXPECT_FALSE(frame.ComputeCutPlanes(planes.items, false, false));
    EXPECT_EQ(frame.GetNumDisplayCutPlanes(), 0);
}

TEST(FeatureFrames, VisiblePartsOnlyAndTheAttachedPart)
{
    featuretest::Mesh left = featuretest::Hexahedra(1);
    featuretest::Mesh right = featuretest::Hexahedra(1);
    // The second cube is moved clear of the first, from x = 2 to 3, so each gives a section of its
    // own.
    for (BKVector& p : right.nodes)
        p.x += 2.0f;
    FeatureFrames frames({left, right});
    BKCutPlaneManager& manager = *frames.frameSet->GetCutPlaneManager();
    manager.Add(-1, false);
    BKCutPlaneSettings& d = *manager.GetItem(0);
    d.SetPosition(BKVector(0, 0, 0.5f));
    d.SetVisiblePartsOnly(true);
    frames.frameSet->GetPartAttributes(1)->GetDrawAttributes().SetVisible(false);
    frames.frameSet->UpdateCutPlanes(nullptr, true, false);
    ASSERT_EQ(Plane(frames.Frame(), 0)->GetNumParts(), 1);
    // ID 10 is the first part; the hidden one, with ID 11, gives no section.
    EXPECT_EQ(Plane(frames.Frame(), 0)->GetPart(0)->GetIDs().pair.second, 10);

    // Attached to part 1, lifted by its matrix: the plane follows it, and so does the grid.
    d.SetVisiblePartsOnly(false);
    frames.frameSet->GetPartAttributes(1)->GetDrawAttributes().SetVisible(true);
    frames.frameSet->GetPartAttributes(1)->GetDrawAttributes().SetTransformations(true);
    BKMatrix4 lift;
    lift.Translate(0, 0, 0.25f);
    frames.Frame().GetPart(1)->SetMatrix(&lift);
    // The boxes are computed again after the matrix is set, so that they take in the lift.
    frames.Frame().GetPart(1)->UpdateBoundingBoxes(true, true, true);
    d.SetAttachToPartIndex(1);
    d.SetComputeGrid(true);
    d.SetGridSpacing(0.25f, false);
    // No force is given: the changes to the definition alone must lead to a new computation.
    frames.frameSet->UpdateCutPlanes(nullptr, false, false);
    const BKDisplayCutPlane& plane = *Plane(frames.Frame(), 0);
    // The attached part's matrix moves the plane point from 0.5 to 0.5 + 0.25 = 0.75.
    EXPECT_EQ(plane.GetPlanePoint(), BKVector(0, 0, 0.75f));
    EXPECT_EQ(plane.GetDefinition().GetPosition(), BKVector(0, 0, 0.5f)) << "the copy stays";
    // The plane at 0.75 meets both cubes: the first spans 0 to 1, the lifted one 0.25 to 1.25 and
    // is cut at 0.5 in its own coordinates.
    ASSERT_EQ(plane.GetNumParts(), 2);
    BKBoundingBox box;
    ASSERT_TRUE(plane.GetPart(1)->GetBoundingBox(box, 0, false, true));
    EXPECT_NEAR(box.m_vMin.z, 0.75f, 1e-6f) << "part 1 cut in its own space, drawn lifted";
    ASSERT_TRUE(plane.GetPart(0)->GetBoundingBox(box, 0, false, true));
    EXPECT_NEAR(box.m_vMin.z, 0.75f, 1e-6f);
    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    int valid = 0;
    for (int p = 0; p < grid->GetNumPoints(); ++p)
    {
        EXPECT_NEAR(grid->GetPoints()[p].z, 0.75f, 1e-5f);
        valid += grid->GetFlags()[p];
    }
    EXPECT_GT(valid, 0) << "the lifted part's section still finds its points";

    // Beyond the frame's parts the plane stays where the definition puts it.
    d.SetAttachToPartIndex(5);
    frames.frameSet->UpdateCutPlanes(nullptr, false, false);
    EXPECT_EQ(Plane(frames.Frame(), 0)->GetPlanePoint(), BKVector(0, 0, 0.5f));
}

TEST(FeatureFrames, IsoSurfacesAndCutSurfaces)
{
    FeatureFrames frames({featuretest::Tetrahedra(3)});
    BKIsoSurfaceManager& iso = *frames.frameSet->GetIsoSurfaceManager();
    iso.Add(-1, false);
    iso.GetItem(0)->SetIsoScalarResultID(kNodeScalar);
    // The iso value is the field's value at the centre of the cube, so the surface is certain to
    // pass through the mesh.
    iso.GetItem(0)->SetIsoValue(featuretest::LinearField(BKVector(0.5f, 0.5f, 0.5f)));
    iso.GetItem(0)->SetMapVectorResultID(kPositions);
    ASSERT_TRUE(frames.frameSet->UpdateIsoSurfaces(nullptr, false, false));
    const BKDisplayIsoSurface& surface = *frames.Frame().GetDisplayIsoSurface(0);
    ASSERT_EQ(surface.GetNumParts(), 1);
    EXPECT_EQ(surface.GetPart(0)->GetPartType(), BK_PART_TYPE_ISO_SURFACE);
    // Iso values per element give no surface.
    iso.GetItem(0)->SetIsoScalarResultID(kElementScalar);
    iso.GetItem(0)->SetIsoValue(1.5f);
    frames.frameSet->UpdateIsoSurfaces(nullptr, false, false);
    // The display object stays in the frame's list and only has no parts.
    EXPECT_EQ(frames.Frame().GetDisplayIsoSurface(0)->GetNumParts(), 0);

    // A cut surface over the affine field carries it exactly, wherever its nodes lie.
    BKCutSurfaceManager& cuts = *frames.frameSet->GetCutSurfaceManager();
    cuts.Add(-1, false);
    // All four points lie inside the unit cube and still do after the shift further down, so each
    // has an element to sample from.
    std::vector<BKVector> points = {
        {0.1f, 0.2f, 0.3f}, {0.9f, 0.15f, 0.35f}, {0.6f, 0.8f, 0.7f}, {0.33f, 0.71f, 0.05f}};
    Ref<BKNodes> nodes(elemtest::MakeNodes(points));
    Ref<BKPartIFS> ifs;
    // Room for two triangles with 2 * 3 = 6 corner indices; the loop below fills it exactly.
    ASSERT_TRUE(ifs->Allocate(2, 6, false, 0, false, false, false));
    const int triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    const int local[3] = {0, 1, 2};
    for (const auto& t : triangles)
        ASSERT_TRUE(ifs->AddPolygonIndexed(t, local, 3, -1, 255));
    BKCutSurfaceSettings& cut = *cuts.GetItem(0);
    cut.SetPartIFS(ifs.get());
    cut.SetNodes(nodes.get());
    cut.SetMapScalarResultID(kNodeScalar);
    cut.SetMapVectorResultID(kPositions);
    ASSERT_TRUE(frames.frameSet->UpdateCutSurfaces(nullptr, false, false));
    const BKDisplayCutSurface& item = *frames.Frame().GetDisplayCutSurface(0);
    ASSERT_EQ(item.GetNumParts(), 1);
    const BKPart& part = *item.GetPart(0);
    EXPECT_EQ(part.GetPartType(), BK_PART_TYPE_CUT_SURFACE);
    EXPECT_EQ(part.GetScalarResult()->GetResultIDs(), kNodeScalar);
    const BKDataPartScalarResult& values = *part.GetScalarResult()->GetDataResult();
    const BKDataPartVectorResult& vectors = *part.GetVectorResult(0)->GetDataResult();
    // The results are stored per surface node, so value k belongs to points[k]. The tolerance only
    // has to cover rounding.
    for (size_t k = 0; k < points.size(); ++k)
    {
        EXPECT_NEAR(values.GetValue(int(k)), featuretest::LinearField(points[k]), 1e-5f) << k;
        const BKVector v = vectors.GetVector(int(k));
        EXPECT_NEAR(v.x, points[k].x, 1e-5f);
        EXPECT_NEAR(v.y, points[k].y, 1e-5f);
        EXPECT_NEAR(v.z, points[k].z, 1e-5f);
    }
    BKFloatRangeIndex range;
    EXPECT_TRUE(frames.Frame().GetScalarRange(kNodeScalar, range));

    // The surface placed by a matrix samples where it is placed.
    BKMatrix4 shift;
    shift.Translate(0.05f, 0.0f, 0.1f);
    cut.SetMatrix(shift);
    frames.frameSet->UpdateCutSurfaces(nullptr, false, false);
    // The part is fetched again because the update may have replaced the one read above.
    const BKPart& moved = *frames.Frame().GetDisplayCutSurface(0)->GetPart(0);
    // The part keeps the matrix, while its values are those of the shifted place: node 0 at (0.1,
    // 0.2, 0.3) is sampled at (0.15, 0.2, 0.4).
    ASSERT_NE(moved.GetMatrix(), nullptr);
    EXPECT_NEAR(moved.GetScalarResult()->GetDataResult()->GetValue(0),
                featuretest::LinearField(points[0] + BKVector(0.05f, 0.0f, 0.1f)), 1e-5f);
}

TEST(FeatureFrames, PickMode6FindsTheFeatures)
{
    FeatureFrames frames({featuretest::Hexahedra(2)});
    BKCutPlaneManager& manager = *frames.frameSet->GetCutPlaneManager();
    // ID 4 differs from index 0, so the pair (0, 4) checked below shows that the pick reports the
    // index first and the ID second.
    manager.Add(4, false);
    manager.GetItem(0)->SetPosition(BKVector(0, 0, 0.5f));
    frames.frameSet->UpdateCutPlanes(nullptr, false, false);
    frames.Frame().GetPart(0)->UpdateBoundingBoxes(true, true, true);
    BKPickRay ray;
    // The ray comes straight down from z = 5 and would meet the model's top at z = 1 before the
    // plane. A hit at 0.5 in mode 6 therefore means that the model's surface was passed over.
    ray.m_vOrigin = BKVector(0.3f, 0.6f, 5.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    ray.m_iPickMode = 6;
    BKPickResult result;
    ASSERT_TRUE(frames.Frame().Pick(ray, result));
    const BKPickItem& item = *result.GetFirstItem();
    EXPECT_EQ(item.m_ucPartType, BK_PART_TYPE_CUT_PLANE);
    EXPECT_EQ(item.m_partTypeItem, BKIntPair(0, 4));
    // The pick carries the definition's change counter, so a caller can tell whether the plane has
    // changed since.
    EXPECT_EQ(item.m_iPartItemVersion, manager.GetItem(0)->GetChangeCounter());
    EXPECT_EQ(item.m_part.first, 0) << "the part's place in the cut plane";
    EXPECT_NEAR(item.m_v3DCoordinate.z, 0.5f, 1e-5f);

    // Surface picking finds the model's top face above the cut first.
    ray.m_iPickMode = 3;
    ASSERT_TRUE(frames.Frame().Pick(ray, result));
    EXPECT_EQ(result.GetFirstItem()->m_ucPartType, BK_PART_TYPE_FEM);
}

// The grid over a 10 x 5 section at relative spacing 0.1: steps of 1, the first point half a
// step in, points inside the section carrying the linear field.
TEST(FeatureFrames, GridOverTheSection)
{
    featuretest::Mesh plate{"plate", elemtest::MakeHexBlock(10, 5, 1, 0.0f, 1).nodes,
                            elemtest::MakeHexBlock(10, 5, 1, 0.0f, 1).elements};
    FeatureFrames frames({plate});
    BKFrame& frame = frames.Frame();
    BKCutPlaneSettings d;
    d.SetID(0);
    d.SetPosition(BKVector(0, 0, 0.5f));
    d.SetMapScalarResultID(kNodeScalar);
    d.SetMapVectorResultID(kPositions);
    d.SetComputeGrid(true);
    // This plane belongs to the test and not to the frame's list, so the grid can be computed
    // again on it directly further down.
    BKDisplayCutPlane plane(&frame);
    ASSERT_TRUE(frame.ComputeCutPlane(d, 0, plane, false));
    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    // With a step of 0.1 * 10 = 1, the section gets 10 / 1 + 1 = 11 points one way and 5 / 1 + 1 =
    // 6 the other.
    EXPECT_EQ(grid->GetNumI(), 11);
    EXPECT_EQ(grid->GetNumJ(), 6);
    EXPECT_TRUE(grid->HasScalars());
    EXPECT_TRUE(grid->HasVectors());
    EXPECT_NEAR(grid->GetPoints()[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(grid->GetPoints()[0].y, 0.5f, 1e-5f);
    int valid = 0;
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 11; ++i)
        {
            // Points are stored row by row with i running fastest, so point (2, 1) is number 2 +
            // 11 * 1 = 13.
            const int p = i + 11 * j;
            const BKVector& x = grid->GetPoints()[p];
            // Starting half a step in, the last column falls at 10.5 and the last row at 5.5, both
            // outside the section. That leaves 10 * 5 = 50 valid points.
            const bool inside = i < 10 && j < 5;
            EXPECT_EQ(grid->GetFlags()[p] != 0, inside) << i << ", " << j;
            if (!inside)
            {
                // A point outside the section keeps a slot in the arrays, marked by a zero flag
                // and FLT_MAX as its scalar.
                EXPECT_EQ(grid->GetScalars()[p], FLT_MAX);
                continue;
            }
            ++valid;
            EXPECT_NEAR(grid->GetScalars()[p], featuretest::LinearField(x), 1e-4f);
            EXPECT_NEAR(grid->GetVectors()[p].x, x.x, 1e-4f);
        }
    EXPECT_EQ(valid, 50);

    // Spacings that make no grid, and none that large.
    BKBoundingBox box;
    ASSERT_TRUE(frame.GetBoundingBox(box, 0, false, true, false));
    // Zero, a negative and NaN give no usable step. 1e-20 is positive, but over a length of 10 it
    // asks for about 1e20 points, far more than an int can count.
    for (float spacing : {0.0f, -1.0f, std::nanf(""), 1e-20f})
    {
        SCOPED_TRACE(spacing);
        EXPECT_FALSE(plane.ComputeGrid(spacing, true, 0.5f, 0.5f, 0.0f, box));
        // The plane had a grid from the computation above, so a failed call must also drop the old
        // one.
        EXPECT_EQ(plane.GetGrid(), nullptr);
    }
    // A plane that misses the box.
    plane.SetPlane(BKVector(0, 0, 9), BKVector(0, 0, 1));
    EXPECT_FALSE(plane.ComputeGrid(0.1f, true, 0.5f, 0.5f, 0.0f, box));
}

// A section thinner than one spacing gets one row through its middle.
TEST(FeatureFrames, GridOfOneRow)
{
    std::vector<BKVector> nodes = elemtest::MakeHexBlock(10, 1, 1, 0.0f, 1).nodes;
    // The block is flattened to a thickness of 0.05, far below the step of 1 that its length of 10
    // gives.
    for (BKVector& p : nodes)
        p.z *= 0.05f;
    featuretest::Mesh strip{"strip", nodes, elemtest::MakeHexBlock(10, 1, 1, 0.0f, 1).elements};
    FeatureFrames frames({strip});
    BKCutPlaneSettings d;
    d.SetID(0);
    d.SetPosition(BKVector(0, 0.5f, 0));
    d.SetNormal(BKVector(0, 1, 0));
    d.SetMapScalarResultID(kNodeScalar);
    d.SetComputeGrid(true);
    BKDisplayCutPlane plane(&frames.Frame());
    ASSERT_TRUE(frames.Frame().ComputeCutPlane(d, 0, plane, false));
    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetNumJ(), 1);
    EXPECT_EQ(grid->GetNumI(), 11);
    int valid = 0;
    for (int i = 0; i < grid->GetNumI(); ++i)
    {
        // The single row lies at 0.05 / 2 = 0.025; half a step in would be 0.5, outside the strip.
        EXPECT_NEAR(grid->GetPoints()[i].z, 0.025f, 1e-6f) << "the middle of the thickness";
        valid += grid->GetFlags()[i];
    }
    // The eleventh point, at x = 10.5, lies past the end of the strip.
    EXPECT_EQ(valid, 10);
}

// Per-polygon values: the grid takes the value of the polygon that holds the point.
TEST(FeatureFrames, GridOfPerPolygonValues)
{
    FeatureFrames frames({featuretest::Hexahedra(2)});
    BKCutPlaneSettings d;
    d.SetID(0);
    // The height 0.25 is the middle of the lower layer of elements, which are 0.5 high, so the
    // plane does not run along a face between two layers.
    d.SetPosition(BKVector(0, 0, 0.25f));
    d.SetMapScalarResultID(kElementScalar);
    d.SetUsePerNodeScalarResult(false);
    d.SetComputeGrid(true);
    // With false, the spacing is a plain length and not a share of the section, so a width of 1
    // gives 1 / 0.25 + 1 = 5 points.
    d.SetGridSpacing(0.25f, false);
    BKDisplayCutPlane plane(&frames.Frame());
    ASSERT_TRUE(frames.Frame().ComputeCutPlane(d, 0, plane, false));
    const BKCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetNumI(), 5);
    // Point (0, 0) at (0.125, 0.125) lies in element 0, point (2, 0) at (0.625, 0.125) in 1.
    EXPECT_EQ(grid->GetScalars()[0], 0.0f);
    EXPECT_EQ(grid->GetScalars()[2], 1.0f);
    // Point (2, 2) is at (0.625, 0.625), in the second element both ways, which is number 1 + 2 *
    // 1 = 3.
    EXPECT_EQ(grid->GetScalars()[2 + 2 * 5], 3.0f);
}
