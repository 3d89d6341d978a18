// Result ranges of a display part and the refresh of its colour indices and contour lines.
#include "PartFixture.h"

#include <cfloat>
#include <cmath>

using namespace parttest;
using elemtest::Element;

namespace
{
// Three triangles over four nodes: elements 0 (0, 1, 2), 1 (0, 2, 3), 2 (1, 2, 3).
PartFixture ThreeTriangles()
{
    // With three elements over four nodes, a list of element values and a list of node values
    // differ in length. Nodes 0 and 1 have two elements each, node 2 has three and node 3 has two,
    // which the node averages below depend on.
    return PartFixture(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}, {{1, 2, 3}, 2}},
                       {{BK_ELEMENT_TRIANGLE, {0, 1, 2}},
                        {BK_ELEMENT_TRIANGLE, {0, 2, 3}},
                        {BK_ELEMENT_TRIANGLE, {1, 2, 3}}});
}

// The new object has no owner yet. Callers put it into a Held at once, which then keeps it alive
// next to the part's own reference.
BKPartContourLines* MakeContourLines(const BKIntPair& ids, BKDataPartScalarResult* data)
{
    auto* lines = new BKPartContourLines;
    lines->SetResultIDs(ids);
    lines->SetDataResult(data);
    return lines;
}
// Node values 0 to 3 contoured at 2 alone.
void ShowContourAt2(PartFixture& f, Held<BKPartContourLines>& lines)
{
    // One level starting at the range minimum gives the single contour value 2, which is exactly
    // the value of node 2. In triangle (0, 2, 3) the line runs from node 2 to the edge between
    // nodes 0 and 3, in (1, 2, 3) to the middle of the edge between nodes 1 and 3. Triangle (0, 1,
    // 2) has 2 as its highest corner and gets no line.
    f.frameSet.contourLevels = 1;
    f.frameSet.scalarLegend.range = BKFloatRange(2.0f, 3.0f);
    // The lines carry the frame set's own scalar pair, so they belong to the result that is being
    // shown.
    lines.Reset(MakeContourLines(f.frameSet.scalarIDs, MakeScalarData(1, {0, 1, 2, 3})));
    f.part->SetContourLines(lines.get());
}
} // namespace

TEST(PartRangesTest, ScalarResultWinsOverContourLinesOfTheSamePair)
{
    PartFixture f = ThreeTriangles();
    // Type 2 holds one value per element, here 1, 5 and 3.
    f.SetScalar(2, {1.0f, 5.0f, 3.0f});
    Held<BKPartContourLines> lines(
        MakeContourLines(f.frameSet.scalarIDs, MakeScalarData(1, {-10, 0, 0, 10})));
    f.part->SetContourLines(lines.get());
    BKFloatRangeIndex range;
    ASSERT_TRUE(f.part->GetResultRange(f.frameSet.scalarIDs, range, false, false));
    // The contour data of the same pair reaches from -10 to 10. A merged range would show those
    // ends, so 1 to 5 proves that the scalar result was used alone.
    EXPECT_EQ(range.minimum, 1.0f);
    EXPECT_EQ(range.maximum, 5.0f);

    // Another pair for the contour lines alone: their node values.
    lines->SetResultIDs({8, 0});
    ASSERT_TRUE(f.part->GetResultRange({8, 0}, range, true, false));
    EXPECT_EQ(range.minimum, -10.0f);
    EXPECT_EQ(range.maximum, 10.0f);
    // Neither source carries this pair, and the call reports that there is no range.
    EXPECT_FALSE(f.part->GetResultRange({9, 0}, range, false, false));
}

TEST(PartRangesTest, NodeAveragedFringesReportTheNodeAverageRange)
{
    PartFixture f = ThreeTriangles();
    f.SetScalar(2, {0.0f, 8.0f, 4.0f});
    // The averages are computed ahead of the range, so that they exist when the range is taken.
    ASSERT_TRUE(f.scalarData->ComputeNodeAverage(*f.dataPart.get()));
    f.scalarData->ComputeRange();
    f.frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_NODE_AVERAGE);
    // Node averages: 4, 2, 4, 6.
    for (bool overPolygons : {false, true})
    {
        // Node 0 averages elements 0 and 1 to (0 + 8) / 2 = 4, node 1 gets (0 + 4) / 2 = 2, node 2
        // gets 12 / 3 = 4 and node 3 gets (8 + 4) / 2 = 6. As all three elements are drawn,
        // limiting the range to polygons changes nothing.
        BKFloatRangeIndex range;
        ASSERT_TRUE(f.part->GetResultRange(f.frameSet.scalarIDs, range, overPolygons, true));
        EXPECT_EQ(range.minimum, 2.0f) << overPolygons;
        EXPECT_EQ(range.maximum, 6.0f) << overPolygons;
    }
    // The averages are still stored, yet the plain result type goes back to the element values 0
    // to 8: the fringe type selects the range, not the presence of averages.
    f.frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_RESULT);
    BKFloatRangeIndex range;
    ASSERT_TRUE(f.part->GetResultRange(f.frameSet.scalarIDs, range, false, true));
    EXPECT_EQ(range.minimum, 0.0f);
    EXPECT_EQ(range.maximum, 8.0f);
}

TEST(PartRangesTest, OverPolygonsCountsDrawnElementsHiddenOrNot)
{
    // Element 2 has no polygon; polygon 1 is hidden by the filter.
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}},
                  {{BK_ELEMENT_TRIANGLE, {0, 1, 2}},
                   {BK_ELEMENT_TRIANGLE, {0, 2, 3}},
                   {BK_ELEMENT_TRIANGLE, {1, 2, 3}}});
    // The 100 belongs to the element without a polygon, so it shows at once whether undrawn
    // elements were counted.
    f.SetScalar(2, {1.0f, 2.0f, 100.0f});
    f.part->GetPolygonFlags()[1] = BK_POLYGON_FLAG_FILTERED;
    f.part->SetPolygonFlagUsed(BK_POLYGON_FLAG_FILTERED, true);
    BKFloatRangeIndex range;
    ASSERT_TRUE(f.part->GetResultRange(f.frameSet.scalarIDs, range, true, false));
    EXPECT_EQ(range.minimum, 1.0f);
    // The 2 comes from element 1, whose polygon is filtered out. Hiding a polygon therefore does
    // not change the range, while having no polygon does.
    EXPECT_EQ(range.maximum, 2.0f);
    // A range over polygons does not say which item holds the minimum.
    EXPECT_EQ(range.minimumIndex, -1);
    // Without the limit to polygons all elements count, and the 100 of element 2 appears.
    ASSERT_TRUE(f.part->GetResultRange(f.frameSet.scalarIDs, range, false, false));
    EXPECT_EQ(range.maximum, 100.0f);
}

TEST(PartRangesTest, AllValuesUndefinedGiveNoRange)
{
    PartFixture f = ThreeTriangles();
    // 3.1e38 is below FLT_MAX but still counts as undefined, so the test for undefined values is a
    // threshold and not a comparison with FLT_MAX itself.
    f.SetScalar(1, {FLT_MAX, FLT_MAX, 3.1e38f, FLT_MAX});
    BKFloatRangeIndex range;
    EXPECT_FALSE(f.part->GetResultRange(f.frameSet.scalarIDs, range, true, false));
    EXPECT_FALSE(f.part->GetResultRange(f.frameSet.scalarIDs, range, false, false));
}

TEST(PartRangesTest, VectorRangesCombineResultsOfThePair)
{
    // A bare part without nodes or polygons is enough, as the vector ranges come from the results
    // alone.
    BKPart part(0);
    const auto add = [&part](const BKIntPair& ids, const BKVector& v)
    {
        auto* data = new BKDataPartVectorResult;
        EXPECT_TRUE(data->SetNumVectors(1, false));
        data->SetVector(0, v);
        // The range is taken from the vectors, so it is computed after the vector has been set.
        data->ComputeRange();
        // This holder ends with the lambda. The result lives on because the part keeps a reference
        // of its own.
        Held<BKPartVectorResult> result(new BKPartVectorResult);
        result->SetResultIDs(ids);
        result->SetDataResult(data);
        part.AddVectorResult(result.get());
    };
    // The lengths are 5, 50 and 1. The first and third share a pair and combine to 1 to 5; the 50
    // of the other pair would show up as the maximum if pairs were mixed.
    add({1, 0}, {3, 4, 0});
    add({2, 0}, {30, 40, 0});
    add({1, 0}, {0, 0, 1});
    BKFloatRangeIndex range;
    ASSERT_TRUE(part.GetVectorResultRange(range, {1, 0}));
    EXPECT_FLOAT_EQ(range.minimum, 1.0f);
    EXPECT_FLOAT_EQ(range.maximum, 5.0f);
    // No result has this pair, so there is no range to report.
    EXPECT_FALSE(part.GetVectorResultRange(range, {3, 0}));
}

TEST(PartRangesTest, FringeColorsRecomputeOnlyWhenNotUpdated)
{
    PartFixture f = ThreeTriangles();
    f.SetScalar(1, {0, 1, 2, 3});
    FakeLegend& legend = f.frameSet.scalarLegend;
    // Nothing has been computed yet, so even the unforced update maps values through the legend.
    // The fake legend counts those calls, which makes recomputing visible.
    f.part->UpdateFringeColors(false);
    const int calls = legend.mapCalls;
    EXPECT_GT(calls, 0);
    ASSERT_NE(f.scalar->GetColorIndices(1), nullptr);
    f.part->UpdateFringeColors(false);
    // An unchanged count means that the second update did no mapping at all.
    EXPECT_EQ(legend.mapCalls, calls);
    // The argument forces a recompute even though the colours are up to date.
    f.part->UpdateFringeColors(true);
    EXPECT_GT(legend.mapCalls, calls);
    const int forced = legend.mapCalls;
    // Marking the results as not updated has the same effect as forcing, and is what a change of
    // results has to do for an unforced update to react.
    f.part->SetResultsUpdated(false);
    f.part->UpdateFringeColors(false);
    EXPECT_GT(legend.mapCalls, forced);
}

TEST(PartRangesTest, ContourLinesVanishWithTheLastPolygon)
{
    PartFixture f = ThreeTriangles();
    Held<BKPartContourLines> lines;
    ShowContourAt2(f, lines);
    f.part->UpdateContourLines();
    EXPECT_GT(lines->GetNodeLineValues().GetCount(), 0);

    // The lines exist at this point, so the empty face set tests that they are removed and not
    // merely that none were made.
    Held<BKPartIFS> empty(MakeIFS({}));
    f.part->SetPartIFS(empty.get());
    f.part->UpdateContourLines();
    EXPECT_EQ(f.part->GetContourLines(), nullptr);
    // The part has let go of its reference and the holder in this test is the last one. A count of
    // 2 would mean that the part still held the object.
    EXPECT_EQ(BKRefCountClass::GetRefCount(lines.get()), 1);
    // Getting the polygons back does not bring the lines back: the part forgot them, so contour
    // lines have to be set again.
    f.part->SetPartIFS(f.ifs.get());
    f.part->UpdateContourLines();
    EXPECT_EQ(f.part->GetContourLines(), nullptr);
}

TEST(ContourLinesTest, SegmentsOfOneTriangle)
{
    const std::vector<BKVector> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    struct Case
    {
        const char* name;
        std::vector<float> values;
        float contour;
        std::vector<BKVector> expected;
    };
    // At 5 both edges from corner 0 are cut halfway. At 10 the line passes through corner 1, which
    // is reported once although two edges meet there, and then cuts the edge from 20 to 0 in the
    // middle. At 20 the contour touches the triangle only in its highest corner, which gives no
    // segment. One undefined corner, or one that is not a number, rules out the whole triangle,
    // even where another edge alone could be cut.
    const std::vector<Case> cases = {
        {"two edges", {0, 10, 10}, 5.0f, {{0.5f, 0, 0}, {0, 0.5f, 0}}},
        {"through a corner", {0, 10, 20}, 10.0f, {{1, 0, 0}, {0, 0.5f, 0}}},
        {"above", {0, 10, 20}, 20.0f, {}},
        // An undefined corner would be interpolated as the huge number it holds.
        {"undefined corner", {0, 10, FLT_MAX}, 5.0f, {}},
        {"corner not a number", {0, 10, std::nanf("")}, 5.0f, {}},
    };
    Held<BKPartIFS> ifs(MakeIFS({{{0, 1, 2}}}));
    BKVectorArray coordinates;
    for (const BKVector& p : points)
        ASSERT_TRUE(coordinates.SetGrow(coordinates.GetCount(), p));
    FakeLegend legend;
    for (const Case& c : cases)
    {
        // One contour level: the legend minimum.
        legend.range = BKFloatRange(c.contour, c.contour + 1.0f);
        BKVectorArray out;
        BKFloatArray values;
        // A triangle without any line is still a success; true does not promise output.
        ASSERT_TRUE(BKPartContourLines::ComputeLinesForValues(
            1, legend, *ifs, coordinates, c.values.data(), out, values, nullptr, 0))
            << c.name;
        // Fatal, because the loop below reads the expected points by the index of the output.
        ASSERT_EQ(out.GetCount(), static_cast<int>(c.expected.size())) << c.name;
        for (int i = 0; i < out.GetCount(); ++i)
            EXPECT_TRUE(out[i].IsEqual(c.expected[static_cast<size_t>(i)])) << c.name << " " << i;
        // Cases without a segment have no value to read at index 0.
        if (!c.expected.empty())
        {
            EXPECT_EQ(values[0], c.contour) << c.name;
        }
    }
}

TEST(ContourLinesTest, ContourValuesFromSettingsOrLegendLevels)
{
    Held<BKPartIFS> ifs(MakeIFS({{{0, 1, 2}}}));
    BKVectorArray coordinates;
    for (const BKVector& p : {BKVector(0, 0, 0), BKVector(1, 0, 0), BKVector(0, 1, 0)})
        ASSERT_TRUE(coordinates.SetGrow(coordinates.GetCount(), p));
    // The corners span 0 to 9, so each contour value tried here gives one segment in this
    // triangle. That includes 0, which equals the lowest corner; a contour at the highest corner
    // gives none.
    const std::vector<float> corners = {0.0f, 9.0f, 9.0f};
    struct Case
    {
        const char* name;
        int levels;
        int legendLevels;
        int mode;
        bool ok;
        std::vector<float> values;
    };
    // A level count of 4 overrides the legend's 10: the step is 8 / 4 = 2. With -1 the legend
    // decides: five levels of 1.6 each, and 99 % of the first is 1.584, of the second 1.6 + 1.584
    // = 3.184. The fifth level has no line at its upper end. An interpolated legend has no levels
    // to take values from, and a count of 0 is refused instead of falling back to the legend.
    const std::vector<Case> cases = {
        // 0, 2, 4, 6 from a range of 0 to 8: the maximum is never a contour value.
        {"settings", 4, 10, BK_LEGEND_MODE_LEVELS, true, {0, 2, 4, 6}},
        // Upper ends of levels 0 to 3 of five, coloured at 99 % of each level.
        {"legend levels", -1, 5, BK_LEGEND_MODE_LEVELS, true, {1.584f, 3.184f, 4.784f, 6.384f}},
        {"interpolated legend", -1, 5, BK_LEGEND_MODE_INTERPOLATED, false, {}},
        {"no levels", 0, 5, BK_LEGEND_MODE_LEVELS, false, {}},
    };
    for (const Case& c : cases)
    {
        FakeLegend legend;
        legend.range = BKFloatRange(0.0f, 8.0f);
        legend.levels = c.legendLevels;
        legend.mode = c.mode;
        BKVectorArray out;
        BKFloatArray values;
        EXPECT_EQ(BKPartContourLines::ComputeLinesForValues(
                      c.levels, legend, *ifs, coordinates, corners.data(), out, values, nullptr, 0),
                  c.ok)
            << c.name;
        ASSERT_EQ(values.GetCount(), static_cast<int>(c.values.size())) << c.name;
        // Two points per segment and one value per segment, so point i belongs to value i / 2.
        // This also holds for the failing cases, where both stay empty.
        EXPECT_EQ(out.GetCount(), 2 * values.GetCount()) << c.name;
        for (int i = 0; i < values.GetCount(); ++i)
            EXPECT_FLOAT_EQ(values[i], c.values[static_cast<size_t>(i)]) << c.name << " " << i;
    }
}

TEST(ContourLinesTest, PolygonsSplitIntoFansAndFlaggedOnesSkipped)
{
    // A quadrilateral, a two-node polygon and a flagged triangle.
    Held<BKPartIFS> ifs(MakeIFS({{{0, 1, 2, 3}}, {{0, 2}}, {{0, 1, 2}}}));
    BKVectorArray coordinates;
    for (const BKVector& p : SquarePoints())
        ASSERT_TRUE(coordinates.SetGrow(coordinates.GetCount(), p));
    // Corner values per connectivity position.
    const std::vector<float> corners = {0, 0, 10, 10, 0, 10, 0, 0, 10};
    BKUbyteArray flags;
    ASSERT_TRUE(flags.Alloc(3, -1, true));
    flags.SetAll(0);
    flags[2] = BK_POLYGON_FLAG_HIGHLIGHTED;
    FakeLegend legend;
    legend.range = BKFloatRange(5.0f, 6.0f);
    // With a mask of 0 the flag array is passed but has no effect, so the highlighted triangle is
    // contoured.
    for (const int mask : {0, int{BK_POLYGON_FLAG_HIGHLIGHTED}})
    {
        BKVectorArray out;
        BKFloatArray values;
        ASSERT_TRUE(BKPartContourLines::ComputeLinesForValues(1, legend, *ifs, coordinates,
                                                              corners.data(), out, values, &flags,
                                                              static_cast<uint8_t>(mask)));
        // Triangles (0, 1, 2) and (0, 2, 3) of the quadrilateral each cut at y = 0.5; the
        // flagged triangle adds one more unless masked.
        ASSERT_EQ(values.GetCount(), mask ? 2 : 3) << mask;
        // The first four points are the two segments of the quadrilateral, which comes first in
        // the face set. Its values are 0 along y = 0 and 10 along y = 1, so 5 falls halfway.
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(out[i].y, 0.5f) << i;
    }
}

TEST(ContourLinesTest, NodeAndElementNodeSets)
{
    // Two triangles; element-node values differ per element at the shared nodes.
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}},
                  {{BK_ELEMENT_TRIANGLE, {0, 1, 2}}, {BK_ELEMENT_TRIANGLE, {0, 2, 3}}});
    f.frameSet.contourLevels = 1;
    f.frameSet.scalarLegend.range = BKFloatRange(5.0f, 6.0f);
    FakeLegend& legend = f.frameSet.scalarLegend;
    BKVectorArray& coordinates = *f.display->GetCoordinateArray();

    BKPartContourLines nodeLines;
    // One value per node: both triangles have corners on either side of 5, which gives the two
    // lines expected.
    nodeLines.SetDataResult(MakeScalarData(1, {0, 10, 10, 0}));
    ASSERT_TRUE(
        nodeLines.ComputeContourLines(1, legend, *f.ifs, coordinates, f.Elements(), nullptr, 0));
    EXPECT_EQ(nodeLines.GetNodeLineValues().GetCount(), 2);
    EXPECT_EQ(nodeLines.GetElementNodeLineValues().GetCount(), 0);

    // Type 3 holds one value per element corner, three for each triangle. Node 2 has 10 in the
    // first and 0 in the second. The data is held here because several line objects use it in
    // turn.
    Held<BKDataPartScalarResult> elementNodes(MakeScalarData(3, {0, 10, 10, 0, 0, 0}));
    BKPartContourLines withoutAverages;
    withoutAverages.SetDataResult(elementNodes.get());
    ASSERT_TRUE(withoutAverages.ComputeContourLines(1, legend, *f.ifs, coordinates, f.Elements(),
                                                    nullptr, 0));
    // Node lines need node values, and element-node data has none until its averages are computed.
    EXPECT_EQ(withoutAverages.GetNodeLineValues().GetCount(), 0);
    // Only the first triangle crosses 5.
    EXPECT_EQ(withoutAverages.GetElementNodeLineValues().GetCount(), 1);

    // The averages are 0, 10, 5 and 0, with node 2 at (10 + 0) / 2. The first triangle is cut
    // through node 2, so node lines now appear beside the element-node line.
    ASSERT_TRUE(elementNodes->ComputeNodeAverage(*f.dataPart.get()));
    BKPartContourLines both;
    both.SetDataResult(elementNodes.get());
    ASSERT_TRUE(both.ComputeContourLines(1, legend, *f.ifs, coordinates, f.Elements(), nullptr, 0));
    EXPECT_GT(both.GetNodeLineValues().GetCount(), 0);
    EXPECT_EQ(both.GetElementNodeLineValues().GetCount(), 1);

    // The copy has line points of its own but shares the data result. Its face set serial is -1,
    // so it is not tied to the face set its lines were computed from.
    std::unique_ptr<BKPartContourLines> copy(both.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetElementNodeLinePoints().GetCount(), 2);
    EXPECT_EQ(copy->GetDataResult(), elementNodes.get());
    EXPECT_EQ(copy->GetIFSSerial(), -1);
}

TEST(PartRangesTest, NodeChangesRefreshNormalsEdgesBoxesAndContourLines)
{
    PartFixture f = ThreeTriangles();
    Held<BKPartContourLines> lines;
    ShowContourAt2(f, lines);
    // Lift node 2 by 4 after the part was built.
    (*f.display->GetCoordinateArray())[2].z = 4.0f;
    // Writing to the coordinate array tells nobody, so everything derived from it is stale until
    // this call. The argument false selects the undisplaced nodes.
    f.part->UpdateAfterNodeChange(false);
    BKBoundingBox box;
    // Box 1 covers the undisplaced nodes, box 2 further down the displaced ones.
    ASSERT_TRUE(f.part->GetBoundingBox(box, 1, true, true));
    EXPECT_EQ(box.m_vMax.z, 4.0f);
    ASSERT_TRUE(f.display->GetPolygonNormals());
    // One normal for each of the three triangles.
    EXPECT_EQ(f.display->GetPolygonNormals()->GetNumNormals(), 3);
    EXPECT_NE(f.ifs->GetEdgeTypes(), nullptr);
    ASSERT_GT(lines->GetNodeLinePoints().GetCount(), 0);
    // The contour value equals that of node 2, so lines end there and follow it to z = 4. Lines
    // left from before the change would lie flat at z = 0.
    bool lifted = false;
    for (int i = 0; i < lines->GetNodeLinePoints().GetCount(); ++i)
        lifted = lifted || lines->GetNodeLinePoints()[i].z > 0.0f;
    EXPECT_TRUE(lifted);

    // Displaced nodes only: the displaced box follows, the undisplaced one stays.
    Held<BKPartDisplacements> displacements(new BKPartDisplacements);
    std::vector<BKVector> moved = SquarePoints();
    // Node 0 goes down while the undisplaced node 2 went up, so the two boxes cannot be confused:
    // one reaches -3, the other starts at 0.
    moved[0].z = -3.0f;
    displacements->SetDisplayNodes(MakeDisplayNodes(moved, false));
    f.part->SetDisplacements(displacements.get());
    f.part->UpdateAfterNodeChange(true);
    ASSERT_TRUE(f.part->GetBoundingBox(box, 2, true, true));
    EXPECT_EQ(box.m_vMin.z, -3.0f);
    ASSERT_TRUE(f.part->GetBoundingBox(box, 1, true, true));
    EXPECT_EQ(box.m_vMin.z, 0.0f);
    // The displaced nodes carry their own polygon normals, separate from those of the undisplaced
    // nodes.
    EXPECT_TRUE(displacements->GetDisplayNodes()->GetPolygonNormals());
}
