// The display part's lifecycle, shared members and queries: cloning and releasing, result
// lists, polygon flags, the draw matrix, draw style, displaced positions, IDs, bounding
// boxes, fringe type, stipples, segments outside the frustum and the depth of a pixel size.
#include "../render/DrawContextTestRecorder.h"
#include "PartFixture.h"

#include "BKOPlane.h"
#include "BKOProperty.h"

#include <algorithm>

using namespace parttest;

namespace
{
// Two triangles that share the diagonal 0-2. There are no elements, so tests of element numbering
// build their own fixture.
PartFixture SquarePart(int partType = BK_PART_TYPE_FEM)
{
    return PartFixture(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}}, {}, false, partType);
}

// The caller takes over the reference the object is created with, usually by wrapping the result
// in a Held. A part that adds the result counts one more.
BKPartVectorResult* MakeVectorResult(const BKIntPair& ids)
{
    auto* result = new BKPartVectorResult;
    result->SetResultIDs(ids);
    return result;
}
} // namespace

// Face set, scalar, vector results, contour lines, item colours and displacements are shared by
// pointer, while the matrix is copied. The highlight state, the LOD parts and the complement face
// set stay with the source.
TEST(PartModelTest, CloneSharesEveryResultButHighlightLODAndComplement)
{
    PartFixture f = SquarePart(BK_PART_TYPE_CUT_SURFACE);
    BKPart& part = *f.part;
    part.SetIndex(4);
    f.SetScalar(1, {0, 1, 2, 3});
    Held<BKPartContourLines> lines(new BKPartContourLines);
    Held<BKPartItemColors> colors(new BKPartItemColors);
    Held<BKPartDisplacements> displacements(new BKPartDisplacements);
    part.SetContourLines(lines.get());
    part.SetItemColors(colors.get());
    part.SetDisplacements(displacements.get());
    Held<BKPartVectorResult> vectors[3] = {Held<BKPartVectorResult>(MakeVectorResult({1, 0})),
                                           Held<BKPartVectorResult>(MakeVectorResult({2, 0})),
                                           Held<BKPartVectorResult>(MakeVectorResult({3, 0}))};
    for (auto& v : vectors)
        EXPECT_GE(part.AddVectorResult(v.get()), 0);
    Held<BKPartIFS> complement(MakeIFS({{{0, 1}}}));
    part.SetComplementIFS(complement.get());
    part.AddLODPart(new BKPartLOD);
    part.SetHighlighted(true);
    // Built in a lambda so that the matrix can be const afterwards. The clone is later compared
    // with this value, so it must not change.
    const BKMatrix4 shift = []
    {
        BKMatrix4 m;
        m.Translate(1, 2, 3);
        return m;
    }();
    part.SetMatrix(&shift);

    // Taken after all setters and directly before cloning, so that any difference is due to Clone
    // alone. The fixture, the Held objects and the source part already have their own references
    // in these numbers.
    const int ifsRefs = BKRefCountClass::GetRefCount(f.ifs.get());
    const int scalarRefs = BKRefCountClass::GetRefCount(f.scalar.get());
    const int vectorRefs = BKRefCountClass::GetRefCount(vectors[1].get());
    std::unique_ptr<BKPart> clone(part.Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetPartType(), BK_PART_TYPE_CUT_SURFACE);
    EXPECT_EQ(clone->GetIndex(), 4);
    EXPECT_EQ(clone->GetIDs().pair, BKIntPair(3, 11));
    EXPECT_EQ(clone->GetIDs().femModelID, 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(f.ifs.get()), ifsRefs + 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(f.scalar.get()), scalarRefs + 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(vectors[1].get()), vectorRefs + 1);
    EXPECT_EQ(clone->GetContourLines(), lines.get());
    EXPECT_EQ(clone->GetItemColors(), colors.get());
    EXPECT_EQ(clone->GetDisplacements(), displacements.get());
    ASSERT_EQ(clone->GetNumVectorResults(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(clone->GetVectorResult(i), vectors[i].get());
    ASSERT_TRUE(clone->GetMatrix());
    EXPECT_EQ(*clone->GetMatrix(), shift);
    // Equal values at different addresses: each part has its own matrix, and moving one later
    // leaves the other in place.
    EXPECT_NE(clone->GetMatrix(), part.GetMatrix());
    BKBoundingBox a, b;
    EXPECT_TRUE(part.GetUntransformedBoundingBox(a, 1, true));
    EXPECT_TRUE(clone->GetUntransformedBoundingBox(b, 1, true));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(clone->IsHighlighted());
    EXPECT_EQ(clone->GetNumLODParts(), 0);
    EXPECT_EQ(clone->GetComplementIFS(), nullptr);

    // Deleting the clone has to give back exactly the references it took, which brings the counts
    // to their values from before the cloning.
    clone.reset();
    EXPECT_EQ(BKRefCountClass::GetRefCount(f.ifs.get()), ifsRefs);
    EXPECT_EQ(BKRefCountClass::GetRefCount(vectors[1].get()), vectorRefs);
}

TEST(PartModelTest, DeletingAPartReleasesEachSharedObjectOnce)
{
    Held<BKPartIFS> ifs(MakeIFS({{{0, 1, 2}}}));
    Held<BKDisplayNodes> nodes(MakeDisplayNodes(SquarePoints(), false));
    Held<BKPartVectorResult> vectors(MakeVectorResult({1, 0}));
    auto first = std::make_unique<BKPart>(0);
    auto second = std::make_unique<BKPart>(0);
    for (BKPart* p : {first.get(), second.get()})
    {
        p->SetPartIFS(ifs.get());
        p->SetDisplayNodes(nodes.get());
        p->AddVectorResult(vectors.get());
    }
    first->AddLODPart(new BKPartLOD);
    // One reference from the Held and one from each of the two parts. Deleting the first part must
    // lower this to 2, not further, or the second part would be left with a freed face set.
    EXPECT_EQ(BKRefCountClass::GetRefCount(ifs.get()), 3);
    first.reset();
    EXPECT_EQ(BKRefCountClass::GetRefCount(ifs.get()), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(nodes.get()), 2);
    EXPECT_EQ(BKRefCountClass::GetRefCount(vectors.get()), 2);
    // The remaining part still reads the face set after the other one is gone.
    EXPECT_EQ(second->GetPartIFS()->GetNumPolygons(), 1);
}

TEST(PartModelTest, ResultListsFindTheFirstMatchAndCloseGaps)
{
    BKPart part(0);
    // Deliberately the same IDs as the result before it, so a search has two candidates and list
    // order decides. Both parts of the pair count, as the failed search for {5, 0} shows.
    Held<BKPartVectorResult> a(MakeVectorResult({5, 1}));
    Held<BKPartVectorResult> b(MakeVectorResult({5, 1}));
    Held<BKPartVectorResult> c(MakeVectorResult({6, 0}));
    EXPECT_EQ(part.AddVectorResult(a.get()), 0);
    EXPECT_EQ(part.AddVectorResult(b.get()), 1);
    EXPECT_EQ(part.AddVectorResult(c.get()), 2);
    EXPECT_EQ(part.FindVectorResult({5, 1}), a.get());
    EXPECT_EQ(part.GetVectorResultIndex({6, 0}), 2);
    EXPECT_EQ(part.FindVectorResult({5, 0}), nullptr);
    // The later entries move down by one: b goes from index 1 to 0 and c from 2 to 1. An index
    // obtained before a removal is therefore no longer valid.
    part.RemoveVectorResult(0);
    EXPECT_EQ(BKRefCountClass::GetRefCount(a.get()), 1);
    ASSERT_EQ(part.GetNumVectorResults(), 2);
    EXPECT_EQ(part.FindVectorResult({5, 1}), b.get());
    EXPECT_EQ(part.GetVectorResult(1), c.get());
    // Putting an object into the slot it already occupies must neither gain nor lose a reference;
    // the 2 are the Held and the list. Replacing it with another object drops the list's share and
    // leaves 1.
    part.SetVectorResult(1, c.get());
    EXPECT_EQ(BKRefCountClass::GetRefCount(c.get()), 2);
    part.SetVectorResult(1, a.get());
    EXPECT_EQ(BKRefCountClass::GetRefCount(c.get()), 1);
    EXPECT_EQ(part.GetVectorResult(1), a.get());
}

TEST(PartModelTest, ReplacingTheFaceSetResetsPolygonFlagsOnlyWhenItChanges)
{
    PartFixture f = SquarePart();
    BKPart& part = *f.part;
    ASSERT_EQ(part.GetPolygonFlags().GetCount(), 2);
    part.GetPolygonFlags()[1] = BK_POLYGON_FLAG_INVISIBLE;
    part.SetPolygonFlagUsed(BK_POLYGON_FLAG_INVISIBLE, true);
    // Setting the same face set again is recognised by its pointer and keeps the flags, so a
    // repeated call does not make hidden polygons visible.
    part.SetPartIFS(f.ifs.get());
    EXPECT_EQ(part.GetPolygonFlags()[1], BK_POLYGON_FLAG_INVISIBLE);
    EXPECT_EQ(part.GetPolygonFlagsUsed(), BK_POLYGON_FLAG_INVISIBLE);

    Held<BKPartIFS> other(MakeIFS({{{0, 1, 2}}, {{0, 2, 3}}, {{1, 2, 3}}}));
    // A different face set has other polygons behind the same indices, so old flags would hit the
    // wrong ones. The array takes the new length of 3 and starts at zero.
    part.SetPartIFS(other.get());
    ASSERT_EQ(part.GetPolygonFlags().GetCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(part.GetPolygonFlags()[p], 0);
    EXPECT_EQ(part.GetPolygonFlagsUsed(), 0);
    // Null means that no flag is in use, even though the flag array itself has three entries.
    // Callers have to expect it.
    EXPECT_EQ(part.GetUsedPolygonFlags(), nullptr);
}

TEST(PartModelTest, DrawMatrixNeedsTransformationsAndMultipliesAttributeFirst)
{
    PartFixture f = SquarePart();
    BKPart& part = *f.part;
    BKMatrix4 m;
    // With neither a matrix of its own nor one in the attributes, the part reports false, meaning
    // there is nothing to apply.
    EXPECT_FALSE(part.GetDrawMatrix(m));

    BKMatrix4 own;
    own.PreScale(2, 2, 2);
    part.SetMatrix(&own);
    BKMatrix4 attribute;
    attribute.PreTranslate(10, 0, 0);
    ASSERT_TRUE(f.frameSet.Attributes().SetMatrix(&attribute));
    ASSERT_TRUE(part.GetDrawMatrix(m));
    // Scale first, then the attribute's translation.
    BKVector p(1, 1, 1);
    // The point (1, 1, 1) is scaled to (2, 2, 2) and then moved by 10 to (12, 2, 2). In the other
    // order x would be (1 + 10) * 2 = 22, so the expected value tells the two orders apart.
    p.TransformPoint(m);
    EXPECT_EQ(p, BKVector(12, 2, 2));

    // This switch turns off both matrices, the part's own one included. Node 2 then comes back at
    // (1, 1, 0), where the scaling alone would have given (2, 2, 0).
    f.frameSet.Attributes().GetDrawAttributes().SetTransformations(false);
    EXPECT_FALSE(part.GetDrawMatrix(m));
    BKNode node;
    ASSERT_TRUE(part.GetNodeCoordinate(2, node, true));
    EXPECT_EQ(node.m_vCoordinate, BKVector(1, 1, 0));
}

TEST(PartModelTest, ViewDrawStyleAppliesToFEMPartsOnly)
{
    FakeViewSettings view;
    view.drawStyle = 3;
    // Runs through the part types 0 to 3 with view style 3 and part style 1: FEM parts answer 3,
    // the others keep 1.
    for (int type = 0; type < 4; ++type)
    {
        PartFixture f = SquarePart(type);
        f.frameSet.Attributes(type).GetDrawAttributes().SetDrawStyle(1);
        EXPECT_EQ(f.part->GetDrawStyle(view), type == BK_PART_TYPE_FEM ? 3 : 1) << type;
    }
    // With 7 as the view's style even a FEM part uses the style from its own attributes, here 4.
    view.drawStyle = 7;
    PartFixture f = SquarePart();
    f.frameSet.Attributes().GetDrawAttributes().SetDrawStyle(4);
    EXPECT_EQ(f.part->GetDrawStyle(view), 4);
}

TEST(PartModelTest, DisplacedPositionsAndIDs)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}}, {}, true);
    BKPart& part = *f.part;
    Held<BKPartDisplacements> displacements(new BKPartDisplacements);
    // Node 2 drawn moved by (0, 0, 10): the scaled displacement.
    std::vector<BKVector> moved = SquarePoints();
    moved[2].z = 10.0f;
    displacements->SetDisplayNodes(MakeDisplayNodes(moved, false));
    Held<BKDataPartDisplacements> data(new BKDataPartDisplacements);
    displacements->SetDataDisplacements(data.get());
    part.SetDisplacements(displacements.get());

    struct Case
    {
        float scale;
        bool drawn;
        float z;
    };
    // The display nodes hold the scaled displacement, so the true position divides it by the
    // factor: 0 + 10 / 10 = 1 for factor 10. Asking for the drawn position skips the division and
    // gives 10. Factor 1 changes nothing, and factor 0 cannot be divided by, so the drawn position
    // is returned.
    for (const Case& c : {Case{10.0f, false, 1.0f}, Case{10.0f, true, 10.0f},
                          Case{1.0f, false, 10.0f}, Case{0.0f, false, 10.0f}})
    {
        data->SetScaleFactor(c.scale);
        EXPECT_FLOAT_EQ(part.GetNodePosition(2, c.drawn).z, c.z) << c.scale << " " << c.drawn;
    }
    // The displaced nodes carry no IDs: those of the undisplaced nodes stand in.
    EXPECT_EQ(part.GetNodeID(2, false), 1002);
    EXPECT_EQ(part.GetNodeIndexFromID(1003), 3);

    // The displacements stay attached and only their drawing is switched off. Positions and draw
    // nodes then both come from the undisplaced nodes; if only one of them switched, queries would
    // disagree with the picture.
    f.frameSet.Attributes().GetDrawAttributes().SetDisplacements(false);
    EXPECT_FLOAT_EQ(part.GetNodePosition(2, true).z, 0.0f);
    EXPECT_EQ(part.GetDrawNodes(), f.display.get());
}

TEST(PartModelTest, ElementNumberingAndPolygonNodeValueIndex)
{
    using elemtest::Element;
    // Quadrilateral element 1 whose polygon runs over its local nodes 3, 2, 1, 0.
    PartFixture f({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                  {{{3, 2, 1, 0}, 1}, {{1, 4}, 0}, {{4}, -1}},
                  {{BK_ELEMENT_BEAM, {1, 4}}, {BK_ELEMENT_QUAD, {0, 1, 2, 3}}});
    BKPart& part = *f.part;
    EXPECT_EQ(part.GetNumDataElements(), 2);
    EXPECT_EQ(part.GetElementID(1, true), 2);
    EXPECT_EQ(part.GetElementID(1, false), -1);
    EXPECT_EQ(part.GetElementIndexFromID(2), -1);
    EXPECT_EQ(part.GetPolygonElement(2), -1);
    BKIntArray polygons;
    EXPECT_EQ(part.GetElementPolygons(1, polygons), 1);
    EXPECT_EQ(polygons[0], 0);
    // Element 1 starts at connectivity position 2.
    EXPECT_EQ(part.GetPolygonNodeValueIndex(0, 0), 2 + 3);
    // The polygon runs backwards through its element. Corner 0 is local node 3 and gives 2 + 3 =
    // 5, while corner 3 is local node 0 and gives 2. Using the corner number directly would pick
    // the value of another node.
    EXPECT_EQ(part.GetPolygonNodeValueIndex(0, 3), 2 + 0);
    // Polygon 2 was built with element index -1, so there is no connectivity to point into.
    EXPECT_EQ(part.GetPolygonNodeValueIndex(2, 0), -1);
}

TEST(PartModelTest, FringeTypeAutoFollowsItemColors)
{
    PartFixture f = SquarePart();
    BKPart& part = *f.part;
    f.frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_AUTO);
    // Two values for two polygons, which gives the polygon layout expected below.
    f.SetScalar(2, {1, 2});
    // Starting from -1 makes sure the values compared below were written by the call.
    int type = -1, layout = -1;
    part.GetFringeColorIndices(&type, &layout, false);
    EXPECT_EQ(type, BK_FRINGE_TYPE_RESULT);
    EXPECT_EQ(layout, BK_COLOR_INDEX_LAYOUT_POLYGON);
    EXPECT_EQ(part.GetFringeLegend(), &f.frameSet.scalarLegend);

    Held<BKPartItemColors> colors(new BKPartItemColors);
    // Attaching item colours is enough to turn the automatic type from the result to the colours,
    // although the scalar result is still there. The legend changes along with it.
    part.SetItemColors(colors.get());
    part.GetFringeColorIndices(&type, &layout, false);
    EXPECT_EQ(type, BK_FRINGE_TYPE_ITEM_COLORS);
    EXPECT_EQ(layout, BK_COLOR_INDEX_LAYOUT_POLYGON);
    EXPECT_EQ(part.GetFringeMapping(), 99);
    EXPECT_EQ(part.GetFringeLegend(), &f.frameSet.itemLegend);
    // The fake frame set records the legend type it was last asked for, which shows that the part
    // requested the item colour legend.
    EXPECT_EQ(f.frameSet.lastLegendType, BK_LEGEND_TYPE_ITEM_COLORS);

    // An explicitly chosen type beats the automatic choice: the item colours are still attached,
    // yet the layout is now per node.
    f.frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_NODE_AVERAGE);
    part.GetFringeColorIndices(&type, &layout, false);
    EXPECT_EQ(layout, BK_COLOR_INDEX_LAYOUT_NODE);
}

TEST(PartModelTest, BoundingBoxesCoverTheComplementMeshAndFollowTheDrawMatrix)
{
    PartFixture f = SquarePart();
    BKPart& part = *f.part;
    BKBoundingBox box;
    ASSERT_TRUE(part.GetBoundingBox(box, 1, false, true));
    EXPECT_EQ(box, BKBoundingBox(0, 0, 0, 1, 1, 0));

    Held<BKPartIFS> complement(MakeIFS({{{0, 1}}}));
    Held<BKDisplayNodes> complementNodes(MakeDisplayNodes({{-1, 0, 0}, {0, 0, 5}}, false));
    part.SetComplementIFS(complement.get());
    part.SetComplementNodes(complementNodes.get());
    // Clears the out-of-date mark, so the update that follows without force has nothing to do. The
    // box keeps its old size despite the complement mesh attached just before.
    f.ifs->SetTypesOutOfDate(false);
    // Up to date: nothing is measured again.
    EXPECT_TRUE(part.UpdateBoundingBoxes(false, true, false));
    ASSERT_TRUE(part.GetBoundingBox(box, 1, true, true));
    EXPECT_EQ(box, BKBoundingBox(0, 0, 0, 1, 1, 0));
    // The first argument forces the measurement. The square from (0, 0, 0) to (1, 1, 0) and the
    // complement from (-1, 0, 0) to (0, 0, 5) join to (-1, 0, 0) and (1, 1, 5).
    EXPECT_TRUE(part.UpdateBoundingBoxes(true, true, false));
    ASSERT_TRUE(part.GetBoundingBox(box, 1, true, true));
    EXPECT_EQ(box, BKBoundingBox(-1, 0, 0, 1, 1, 5));

    BKMatrix4 shift;
    shift.PreTranslate(0, 0, 10);
    part.SetMatrix(&shift);
    // The matrix is applied when the box is asked for, so no further update is needed: z from 0 to
    // 5 becomes 10 to 15.
    ASSERT_TRUE(part.GetBoundingBox(box, 1, false, true));
    EXPECT_EQ(box, BKBoundingBox(-1, 0, 10, 1, 1, 15));
    // Without displacements there is no displaced box to copy.
    EXPECT_FALSE(part.GetUntransformedBoundingBox(box, 2, true));
}

// Stipple indices come from result-file properties: an index out of range draws no
// stipple.
TEST(PartModelTest, StippleIndicesOutOfRangeCountAsOff)
{
    PartFixture f = SquarePart();
    struct Case
    {
        int polygon;
        int line;
        int expectedPolygon;
        int expectedLine;
    };
    // The highest accepted indices are 16 for polygons and 8 for lines; 17, 9 and negative values
    // fall outside. Off is a different number for each: 99 for polygons, but 0 for lines. One
    // fixture serves all cases, so a valid index also has to work after an invalid one.
    for (const Case& c : {Case{8, 3, 8, 3}, Case{17, 9, 99, 0}, Case{-1, -2, 99, 0},
                          Case{16, 8, 16, 8}, Case{1000000, 255, 99, 0}})
    {
        BKPropertyValue polygon(BK_PI_PA_POLYGON_STIPPLE);
        polygon.SetInt(c.polygon);
        BKPropertyValue line(BK_PI_PA_LINE_STIPPLE);
        line.SetInt(c.line);
        // The value goes in as a property, the way a result file delivers it, and so arrives
        // unchecked by the test.
        f.frameSet.Attributes().ApplyProperty(polygon);
        f.frameSet.Attributes().ApplyProperty(line);
        EXPECT_EQ(f.part->GetPolygonStipple(), c.expectedPolygon) << c.polygon;
        EXPECT_EQ(f.part->GetLineStipple(), c.expectedLine) << c.line;
    }
}

TEST(PartModelTest, EdgeTypesLeaveOutPolygonsFlaggedForTheFringeState)
{
    PartFixture f = SquarePart();
    BKPart& part = *f.part;
    ASSERT_TRUE(f.ifs->ComputeNormals(f.display.get(), false, nullptr, 3.0e38f));
    // The diagonal 0-2 is edge 2 of polygon 0 and edge 0 of polygon 1 (position 3).
    const auto diagonalIsOutline = [&]
    {
        const uint8_t* types = f.ifs->GetEdgeTypes();
        return types && ((types[2] | types[3]) & 2) != 0;
    };
    struct Case
    {
        uint8_t flag;
        bool fringes;
        bool outline;
    };
    // The diagonal lies between two polygons and is no outline as long as both take part. Leaving
    // out polygon 1 makes it the border of polygon 0. An invisible polygon is left out in this
    // case with fringes off, a fringe-filtered one only while fringe colours are drawn.
    for (const Case& c : {Case{0, false, false}, Case{BK_POLYGON_FLAG_INVISIBLE, false, true},
                          Case{BK_POLYGON_FLAG_FRINGE_FILTERED, false, false},
                          Case{BK_POLYGON_FLAG_FRINGE_FILTERED, true, true}})
    {
        part.ResetPolygonFlags();
        part.GetPolygonFlags()[1] = c.flag;
        part.SetPolygonFlagUsed(c.flag, c.flag != 0);
        f.frameSet.Attributes().GetFringeAttributes().SetDrawFringeColors(c.fringes);
        // Invalidates the edge types. Without it the update would keep those of the previous case,
        // as the check after the loop demonstrates.
        part.SetResultsUpdated(false);
        ASSERT_TRUE(part.UpdateNodeAndEdgeTypes());
        EXPECT_TRUE(f.ifs->IsUpdated());
        EXPECT_EQ(diagonalIsOutline(), c.outline) << int(c.flag) << " " << c.fringes;
    }
    // Marked updated: a changed flag waits for the next invalidation.
    part.GetPolygonFlags()[1] = 0;
    ASSERT_TRUE(part.UpdateNodeAndEdgeTypes());
    EXPECT_TRUE(diagonalIsOutline());
    // A part without a face set has no edges to classify and reports false.
    BKPart bare(0);
    EXPECT_FALSE(bare.UpdateNodeAndEdgeTypes());
}

// The expanded-element drawing skips segments wholly outside the frustum widened by the
// largest section: a segment passing a corner is outside though neither end is inside one
// plane's half alone, and widening brings a segment just beside the frustum in.
TEST(PartModelTest, SegmentsOutsideTheFrustumAndItsWidening)
{
    // The eye is at the origin looking along negative z. The window reaches from -1 to 1 at
    // distance 1, so at depth d the frustum covers -d to d in x and y, and it ends at depth 10.
    BKPartitionerPlanes frustum;
    ASSERT_TRUE(frustum.SetFrustum(BKFloatRect(-1, -1, 1, 1), 1, 10, BKMatrix4()));
    struct Case
    {
        const char* name;
        BKVector p0, p1;
        float widening;
        bool outside;
    } cases[] = {
        {"inside", {0, 0, -2}, {0.5f, 0, -5}, 0, false},
        {"through, both ends outside", {-20, 0, -5}, {20, 0, -5}, 0, false},
        {"behind the eye", {0, 0, 1}, {0, 0, 0.5f}, 0, true},
        {"beyond the far plane", {0, 0, -11}, {1, 1, -12}, 0, true},
        // At depth 4 the frustum reaches x + y = 0 at the corner (4, 4); this line passes
        // outside it, with one end beside each side plane.
        {"past a corner", {9, 0, -4}, {0, 9, -4}, 0, true},
        {"beside a side", {4.5f, 0, -4}, {4.5f, 1, -4}, 0, true},
        {"beside a side, widened", {4.5f, 0, -4}, {4.5f, 1, -4}, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKPartitionerPlanes planes;
        // Offset moves the planes it is called on, so each case widens a fresh copy. Otherwise the
        // widening of one case would carry over to those added after it.
        ASSERT_TRUE(planes.CopyFrom(frustum));
        // At depth 4 the side plane is at x = 4. The point x = 4.5 is 0.5 / sqrt(2), about 0.35,
        // away from the slanted plane, so widening by 1 brings the segment in.
        planes.Offset(c.widening);
        EXPECT_EQ(BKPart::IsSegmentOutside(planes, c.p0, c.p1), c.outside);
        // The answer must not depend on which end comes first, so every case is asked again with
        // its ends swapped.
        EXPECT_EQ(BKPart::IsSegmentOutside(planes, c.p1, c.p0), c.outside) << "either direction";
    }
}

// A length of the given world size seen from the answered eye distance spans one pixel along
// the finer axis of the viewport.
TEST(PartModelTest, DepthForScreenSizeIsWhereTheSizeCoversOnePixel)
{
    struct Case
    {
        int width, height;
        BKFloatRect box;
        float nearDist;
        float size;
    } cases[] = {
        {100, 100, {-0.5f, -0.5f, 0.5f, 0.5f}, 1, 0.2f},
        {100, 200, {-0.5f, -0.5f, 0.5f, 0.5f}, 1, 1},
        {640, 480, {-0.4f, -0.3f, 0.4f, 0.3f}, 0.5f, 3},
    };
    // Depth is size * near * pixels per unit of the window. The first case gives 0.2 * 1 * 100 =
    // 20. In the second the height is finer, giving 1 * 1 * 200 = 200. In the third both axes have
    // 800 pixels per unit, giving 3 * 0.5 * 800 = 1200.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        kavtest::RecordedDrawContext r;
        ASSERT_TRUE(r.dc.SetViewport(0, 0, c.width, c.height, 0));
        ASSERT_TRUE(r.dc.SetProjection(c.nearDist, 100, true, c.box, 0));
        const float depth = BKPart::GetDepthForScreenSize(r.dc, c.size);
        // Stops the case here on a zero depth, which is divided by next.
        ASSERT_GT(depth, 0.0f);
        // On the near plane the length shrinks by near / depth.
        const float onNear = c.size * c.nearDist / depth;
        const float pixelsX = onNear * c.width / c.box.GetWidth();
        const float pixelsY = onNear * c.height / c.box.GetHeight();
        // The larger value belongs to the finer axis. In the second case the length covers one
        // pixel in y but only half a pixel in x.
        EXPECT_NEAR(std::max(pixelsX, pixelsY), 1.0f, 1e-5f);
    }
    // Without a viewport there is no such distance.
    kavtest::RecordedDrawContext r;
    // Zero is the answer for no depth, so a caller has to check for it before dividing by the
    // result.
    EXPECT_EQ(BKPart::GetDepthForScreenSize(r.dc, 1), 0.0f);
}
