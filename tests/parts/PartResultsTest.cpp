// Per-part scalar results and their fringe colour indices for every mapping, the legend's
// value mapping, and the interstate and mode-shape results.
#include "PartFixture.h"

#include <cfloat>
#include <cmath>

using namespace parttest;
using elemtest::Element;

namespace
{
// Compares fringe colour indices built through a legend with indices worked out by hand, and
// blended or scaled results with plain arithmetic. The legend test fixes the coding that the
// others rely on: 0 is undefined, 1 below the range, 2 above it, and 3 onwards the levels. The
// mapping tests put values into a scalar result, call UpdateFringeColors with the legend and a
// display part, then read the indices back by mapping number. The part needs its face set by then,
// and a data part for mappings that look up elements. The interstate tests use neither legend nor
// display part.
template <class T> std::vector<int> Indices(const T* indices, int count)
{
    // An absent array becomes an empty vector, so a result without indices fails the comparison
    // readably instead of being read through null.
    return indices ? std::vector<int>(indices, indices + count) : std::vector<int>();
}
// One hexahedron with display nodes, drawn as its six outer quads (polygon p is element
// face p), the last of which has lost its element face.
struct HexahedronPart
{
    HexahedronPart()
        : part(elemtest::MakePart({{BK_ELEMENT_HEXAHEDRON, {0, 1, 2, 3, 4, 5, 6, 7}}}, Corners())),
          ifs(new BKPartIFS), display(MakeDisplayNodes(Corners(), false))
    {
        // These checks are EXPECT because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(part->GetElements()->ComputeNeighbourInformation());
        EXPECT_TRUE(part->GetElements()->CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, true, false));
        EXPECT_EQ(ifs->GetNumPolygons(), 6);
        // 255 stands for no element face. The polygon keeps its element, so element mappings still
        // colour it while the two face mappings give it 0.
        ifs->GetIFS()->m_pElementFace->GetData()[5] = 255;
        displayPart.SetFrame(&frameSet);
        displayPart.SetIndex(0);
        displayPart.SetPartIFS(ifs.get());
        displayPart.SetDataPart(part.get());
        displayPart.SetDisplayNodes(display.get());
    }
    // Nodes 0 to 3 run round the square at z = 0, and nodes 4 to 7 lie above them in the same
    // order.
    static std::vector<BKVector> Corners()
    {
        return {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    }

    // Members are destroyed in reverse order, so displayPart, which was given pointers to the ones
    // above it, goes first while they still exist.
    Held<BKDataFEMPart> part;
    Held<BKPartIFS> ifs;
    Held<BKDisplayNodes> display;
    FakeFrameSet frameSet;
    BKPart displayPart{0};
};
} // namespace

TEST(PartColorLegendTest, MapsValuesOntoLevels)
{
    FakeLegend legend;
    // Linear: l = v (10 - 1) / 9 + 0.5.
    const std::vector<float> values = {0.0f, 0.4f, 0.6f, 8.6f, 9.6f, -0.6f, 3.0e38f, 2.9e38f};
    // Two entries more than there are values, for position 8, one past the end, and position -1;
    // both must give 0.
    std::vector<uint16_t> out(values.size() + 2);
    const std::vector<int> positions = {0, 1, 2, 3, 4, 5, 6, 7, 8, -1};
    // An index is 3 plus the whole part of l: 0.4 gives l = 0.9 and index 3, 0.6 gives 1.1 and
    // index 4. 9.6 gives 10.1, past the ten levels, hence 2, and -0.6 gives -0.1, hence 1. 3.0e38
    // counts as undefined, while 2.9e38 is merely above the range.
    legend.MapValuesToColorIndices(values.data(), static_cast<int>(values.size()), positions.data(),
                                   static_cast<int>(out.size()), out.data());
    EXPECT_EQ(std::vector<int>(out.begin(), out.end()),
              (std::vector<int>{3, 3, 4, 12, 2, 1, 0, 2, 0, 0}));

    // The three decades from 1 to 1000 take four levels, so a factor of ten moves one level up: 10
    // gives index 4 and 100 gives 5. Zero and negative values have no logarithm and count as below
    // the range.
    legend.logarithmic = true;
    legend.range = BKFloatRange(1.0f, 1000.0f);
    legend.levels = 4;
    const std::vector<float> logValues = {1.0f, 10.0f, 100.0f, 1000.0f, 0.0f, -5.0f};
    legend.MapValuesToColorIndices(logValues.data(), 6, nullptr, 6, out.data());
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 6), (std::vector<int>{3, 4, 5, 6, 1, 1}));

    // No values: every index undefined.
    // Not a number is no value.
    const float nan = std::nanf("");
    // NaN compares false with any bound, so range checks alone would not catch it.
    legend.MapValuesToColorIndices(&nan, 1, nullptr, 1, out.data());
    EXPECT_EQ(out[0], 0);

    // The outputs must be written even with nothing to map: out[1] and out[2] still hold 4 and 5
    // from the logarithmic call.
    legend.MapValuesToColorIndices(nullptr, 0, nullptr, 3, out.data());
    EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + 3), (std::vector<int>{0, 0, 0}));
}

TEST(PartScalarResultTest, NodeIndicesCoverEveryDisplayNode)
{
    // Nodes 4 to 6 belong to no polygon, yet they get an index like the others.
    PartFixture f({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}},
                  {{{0, 1, 2, 3}}});
    // Five values for seven nodes; 3e38 is undefined, 2.9e38 a (huge) value.
    f.SetScalar(1, {0.0f, 5.0f, 3.0e38f, 2.9e38f, -1.0f});
    FakeLegend& legend = f.frameSet.scalarLegend;
    BKPartScalarResult& result = *f.scalar;
    // Nodes 5 and 6 lie past the five values and get 0, the same as the undefined node 2.
    ASSERT_TRUE(result.UpdateFringeColors(legend, *f.part));
    EXPECT_EQ(Indices(result.GetColorIndices(1), result.GetNumColorIndices()),
              (std::vector<int>{3, 8, 0, 2, 1, 0, 0}));
    EXPECT_EQ(result.GetFringeColorIndices(), result.GetColorIndices(1));

    const uint16_t* before = result.GetColorIndices(1);
    // A repeated update leaves the array where it is, so a pointer fetched before the call still
    // holds.
    ASSERT_TRUE(result.UpdateFringeColors(legend, *f.part));
    EXPECT_EQ(result.GetColorIndices(1), before);
    // A node count of zero is a success that drops the indices.
    EXPECT_TRUE(result.UpdateNodeFringeColors(legend, 0));
    EXPECT_EQ(result.GetColorIndices(1), nullptr);
    EXPECT_EQ(result.GetNumColorIndices(), 0);
}

TEST(PartScalarResultTest, ElementMappingsFollowPolygonsElementsAndFaces)
{
    // A quadrilateral element 1 (nodes 0..3) and a triangle element 0 (nodes 1, 4, 2).
    const std::vector<BKVector> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}};
    // Polygon 0 shows element 1 and polygon 1 element 0, so a lookup by polygon number instead of
    // element index would give wrong colours.
    const std::vector<Element> elements = {{BK_ELEMENT_TRIANGLE, {1, 4, 2}},
                                           {BK_ELEMENT_QUAD, {0, 1, 2, 3}}};
    // The quadrilateral drawn from its local nodes 3, 2, 1, 0; the triangle; a polygon
    // without element.
    const std::vector<Polygon> polygons = {
        {{3, 2, 1, 0}, 1, 0}, {{1, 4, 2}, 0, 0}, {{4, 2, 3}, -1}};
    struct Case
    {
        const char* name;
        int mapping;
        std::vector<float> values;
        std::vector<int> expected;
    };
    // The quadrilateral's corners run 3, 2, 1, 0 and pick 6, 5, 4, 3 from its block of
    // element-node values, hence 9, 8, 7, 6. The two polygon mappings do not depend on an element,
    // so the last polygon is coloured there, while the element mappings give it 0.
    const std::vector<Case> cases = {
        {"element", 2, {1.0f, 2.0f}, {5, 4, 0}},
        // Element-node values in connectivity order: triangle 0 at 0..2, quad 1 at 3..6.
        {"element node", 3, {0, 1, 2, 3, 4, 5, 6}, {9, 8, 7, 6, 3, 4, 5, 0, 0, 0}},
        {"polygon", 6, {1, 2, 3}, {4, 5, 6}},
        {"polygon node", 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Case& c : cases)
    {
        PartFixture f(points, polygons, elements);
        f.SetScalar(c.mapping, c.values);
        ASSERT_TRUE(f.scalar->UpdateFringeColors(f.frameSet.scalarLegend, *f.part)) << c.name;
        EXPECT_EQ(Indices(f.scalar->GetColorIndices(c.mapping), f.scalar->GetNumColorIndices()),
                  c.expected)
            << c.name;
    }
}

TEST(PartScalarResultTest, ElementSurfaceMappingsNeedFaces)
{
    HexahedronPart hex;
    BKPartIFS* ifs = hex.ifs.get();
    FakeFrameSet& frameSet = hex.frameSet;
    BKPart& displayPart = hex.displayPart;

    // Element-surface values: face f of the hexahedron has the value f.
    Held<BKPartScalarResult> surface(
        MakeScalarResult(frameSet.scalarIDs, MakeScalarData(4, {0, 1, 2, 3, 4, 5})));
    ASSERT_TRUE(surface->UpdateFringeColors(frameSet.scalarLegend, displayPart));
    // The expectation goes through GetElementFace, because the value belongs to the element's face
    // and not to the polygon number: face 2 has value 2 and index 5.
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(surface->GetColorIndices(4)[p], 3 + ifs->GetElementFace(p)) << p;
    EXPECT_EQ(surface->GetColorIndices(4)[5], 0);

    // Element-surface-node values: corner m of face f holds f + 0.1 m (level f).
    std::vector<float> faceNodeValues;
    // The largest offset is 0.3, which with the 0.5 of the linear mapping gives f + 0.8, so the
    // four corners of a face stay in level f.
    for (int f = 0; f < 6; ++f)
        for (int m = 0; m < 4; ++m)
            faceNodeValues.push_back(static_cast<float>(f) + 0.1f * m);
    Held<BKPartScalarResult> surfaceNodes(
        MakeScalarResult(frameSet.scalarIDs, MakeScalarData(5, faceNodeValues)));
    ASSERT_TRUE(surfaceNodes->UpdateFringeColors(frameSet.scalarLegend, displayPart));
    const uint16_t* indices = surfaceNodes->GetColorIndices(5);
    for (int p = 0; p < 6; ++p)
    {
        for (int k = 0; k < ifs->GetPolygonNumNodes(p); ++k)
        {
            const int expected = p == 5 ? 0 : 3 + ifs->GetElementFace(p);
            EXPECT_EQ(indices[ifs->GetPolygonStart(p) + k], expected) << p << " " << k;
        }
    }
}

// Every mapping on one hexahedron drawn as its six outer quads, the last of which has lost
// its element face. Undefined values (3e38) and the face-less polygon give index 0; any
// other value v gives 3 + v rounded.
TEST(PartScalarResultTest, EveryMappingOnOneHexahedron)
{
    HexahedronPart hex;
    // As built, polygon p is element face p over the nodes below.
    ASSERT_EQ(
        Indices(hex.ifs->GetConnectivity().GetData(), 24),
        (std::vector<int>{0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 1, 2, 6, 5, 2, 3, 7, 6, 0, 4, 7, 3}));
    FakeFrameSet& frameSet = hex.frameSet;
    BKPart& displayPart = hex.displayPart;

    constexpr float U = 3.0e38f;
    struct Case
    {
        // The mapping decides how many indices result: 8 for nodes, 6 for mappings with one value
        // per element, face or polygon, and 24 for those by corner.
        int mapping;
        std::vector<float> values;
        std::vector<int> expected;
    } cases[] = {
        // Node: one index per display node.
        {1, {0, 1, 2, 3, 4, U, 6, 7}, {3, 4, 5, 6, 7, 0, 9, 10}},
        // Element: one per polygon.
        {2, {4}, {7, 7, 7, 7, 7, 7}},
        // Element node (value m at the element's node m, here node m): one per corner.
        {3, {0, 1, U, 3, 4, 5, 6, 7}, {3, 6, 0, 4, 7, 8, 9,  10, 3, 4, 8,  7,
                                       4, 0, 9, 8, 0, 6, 10, 9,  3, 7, 10, 6}},
        // Element surface: value f for face f; the face-less polygon has none.
        {4, {0, U, 2, 3, 4, 5}, {3, 0, 5, 6, 7, 0}},
        // Element surface node: four corners per face.
        {5,
         {0, 0.1f, 0.2f, 0.3f, 1, 1.1f, 1.2f, U, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5},
         {3, 3, 3, 3, 4, 4, 4, 0, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7, 0, 0, 0, 0}},
        {6, {0, 1, 2, U, 4, 5}, {3, 4, 5, 0, 7, 8}},
        {7,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, U, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2},
         {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3, 4, 5}},
    };
    // Traced for mapping 3: polygon 0 runs over nodes 0, 3, 2, 1 with values 0, 3, U, 1, hence 3,
    // 6, 0, 4. Mappings 6 and 7 go by polygon and corner, so polygon 5 is coloured there in spite
    // of its lost face.
    for (const Case& k : cases)
    {
        Held<BKPartScalarResult> result(
            MakeScalarResult(frameSet.scalarIDs, MakeScalarData(k.mapping, k.values)));
        ASSERT_TRUE(result->UpdateFringeColors(frameSet.scalarLegend, displayPart)) << k.mapping;
        EXPECT_EQ(Indices(result->GetColorIndices(k.mapping), result->GetNumColorIndices()),
                  k.expected)
            << "mapping " << k.mapping;
    }
}

// Three Quad_9 elements on nodes of their own (element e's local node l is node 9 e + l),
// drawn as their eight triangles, four of which meet at the centre node, on no face. The
// centre takes the mean of the element's defined face-node values: all 3 (index 6), the
// mean 2 of five defined values, nothing defined (0).
TEST(PartScalarResultTest, FaceNodeValuesGiveTheCentreOfAQuad9ItsElementsMean)
{
    constexpr float U = 3.0e38f;
    std::vector<BKVector> points;
    std::vector<Element> elements;
    // Local nodes 0 to 3 are the corners, 4 to 7 the midsides, with 4 between 0 and 1, and 8 is
    // the centre.
    const float local[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0},
                               {2, 1}, {1, 2}, {0, 1}, {1, 1}};
    for (int e = 0; e < 3; ++e)
    {
        Element element{BK_ELEMENT_QUAD_9, {}};
        for (int l = 0; l < 9; ++l)
        {
            element.nodes.push_back(static_cast<int>(points.size()));
            // Elements are 2 wide and shifted by 3, so they share no nodes and the undefined
            // values of one cannot reach another's mean.
            points.push_back(BKVector(local[l][0] + 3.0f * e, local[l][1], 0));
        }
        elements.push_back(element);
    }
    Held<BKDataFEMPart> part(elemtest::MakePart(elements, points));
    ASSERT_TRUE(part->GetElements()->ComputeNeighbourInformation());
    Held<BKPartIFS> ifs(new BKPartIFS);
    ASSERT_TRUE(part->GetElements()->CreateIFS(ifs.get(), nullptr, 0, 0, nullptr, true, false));
    ASSERT_EQ(ifs->GetNumPolygons(), 24);
    Held<BKDisplayNodes> display(MakeDisplayNodes(points, false));
    FakeFrameSet frameSet;
    BKPart displayPart{0};
    displayPart.SetFrame(&frameSet);
    displayPart.SetIndex(0);
    displayPart.SetPartIFS(ifs.get());
    displayPart.SetDataPart(part.get());
    displayPart.SetDisplayNodes(display.get());

    // Values by face position; the face runs 0 4 1 5 2 6 3 7.
    std::vector<float> values(8, 3.0f);
    // By the face order, the five defined values belong to local nodes 0, 4, 1, 5 and 2 of element
    // 1; nodes 6, 3 and 7 stay undefined. Its centre becomes (0 + 1 + 2 + 3 + 4) / 5 = 2, index 5.
    for (float v : {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, U, U, U})
        values.push_back(v);
    // Element 2's eight entries become undefined. There are eight values per element, since the
    // centre has none of its own.
    values.resize(24, U);
    // The index of each local node, 0 to 8, per element.
    const std::vector<int> expected[3] = {
        {6, 6, 6, 6, 6, 6, 6, 6, 6}, {3, 5, 7, 0, 4, 6, 0, 0, 5}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
    Held<BKPartScalarResult> result(
        MakeScalarResult(frameSet.scalarIDs, MakeScalarData(5, values)));
    ASSERT_TRUE(result->UpdateFringeColors(frameSet.scalarLegend, displayPart));
    ASSERT_EQ(result->GetNumColorIndices(), 72);
    const uint16_t* indices = result->GetColorIndices(5);
    for (int p = 0; p < ifs->GetNumPolygons(); ++p)
    {
        const int e = ifs->GetElementIndex(p);
        ASSERT_TRUE(e >= 0 && e < 3);
        for (int k = 0; k < ifs->GetPolygonNumNodes(p); ++k)
        {
            // Element e's nodes start at 9 e, so the centre comes out as 8.
            const int l = ifs->GetPolygonNodes(p)[k] - 9 * e;
            EXPECT_EQ(indices[ifs->GetPolygonStart(p) + k], expected[e][static_cast<size_t>(l)])
                << "element " << e << " local node " << l;
        }
    }
}

TEST(PartScalarResultTest, MissingInputsFailWithoutIndices)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
    FakeLegend& legend = f.frameSet.scalarLegend;
    // An element result on a face set without element indices.
    f.SetScalar(1, {1, 2, 3, 4});
    // Node values need no elements, so this succeeds and leaves indices behind, which the failing
    // update after the change of mapping must clear.
    ASSERT_TRUE(f.scalar->UpdateFringeColors(legend, *f.part));
    f.scalarData->SetMapping(2);
    EXPECT_FALSE(f.scalar->UpdateFringeColors(legend, *f.part));
    EXPECT_EQ(f.scalar->GetNumColorIndices(), 0);
    // Element-node values need elements.
    f.scalarData->SetMapping(3);
    EXPECT_FALSE(f.scalar->UpdateFringeColors(legend, *f.part));

    // Without data the mapping reads 99, which is none of those used in these tests, and both
    // updates refuse. The static lookup accepts a null result.
    BKPartScalarResult empty;
    EXPECT_EQ(empty.GetResultMapping(), 99);
    EXPECT_FALSE(empty.UpdateFringeColors(legend, *f.part));
    EXPECT_FALSE(empty.UpdateNodeAverageResultColors(legend, 4));
    EXPECT_EQ(BKPartScalarResult::GetColorIndices(nullptr, 1), nullptr);
}

TEST(PartScalarResultTest, NodeAveragesServeNodeMappingOnly)
{
    PartFixture f(SquarePoints(), {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}},
                  {{BK_ELEMENT_TRIANGLE, {0, 1, 2}}, {BK_ELEMENT_TRIANGLE, {0, 2, 3}}});
    f.SetScalar(2, {2.0f, 6.0f});
    ASSERT_TRUE(f.scalarData->ComputeNodeAverage(*f.dataPart.get()));
    FakeLegend& legend = f.frameSet.scalarLegend;
    EXPECT_EQ(f.scalar->GetFringeColorIndices(), nullptr);
    // Two index sets result: this call fills the one for the data's own element mapping, the next
    // a second one from the node averages, read as mapping 1. A mapping that is neither, such as
    // 3, gives null.
    ASSERT_TRUE(f.scalar->UpdateFringeColors(legend, *f.part));
    ASSERT_TRUE(f.scalar->UpdateNodeAverageResultColors(legend, f.part->GetNumNodes()));
    EXPECT_NE(f.scalar->GetColorIndices(2), nullptr);
    EXPECT_EQ(f.scalar->GetColorIndices(1), f.scalar->GetFringeColorIndices());
    EXPECT_EQ(f.scalar->GetColorIndices(3), nullptr);
    // Node 1 touches element 0 only, node 0 both: 2 and the mean 4.
    EXPECT_EQ(f.scalar->GetColorIndices(1)[1], 5);
    EXPECT_EQ(f.scalar->GetColorIndices(1)[0], 7);
}

TEST(PartInterstateTest, ScalarResultsBlendAndScale)
{
    const BKIntPair ids(4, 2);
    // Node 1 is undefined in the first state and node 2 in the second; one side is enough to make
    // the blend undefined. Blending node 1 as a number would give 0.75 FLT_MAX, about 2.55e38,
    // which would pass for a defined value.
    Held<BKPartScalarResult> a(MakeScalarResult(ids, MakeScalarData(1, {1.0f, FLT_MAX, 2.0f})));
    Held<BKPartScalarResult> b(MakeScalarResult({9, 9}, MakeScalarData(1, {3.0f, 5.0f, FLT_MAX})));
    BKPartScalarResult blended;
    ASSERT_TRUE(blended.CreateInterpolatedResult(*a, *b, 0.25f));
    EXPECT_EQ(blended.GetResultIDs(), ids);
    ASSERT_TRUE(blended.GetDataResult());
    // 0.75 * 1 + 0.25 * 3 = 1.5: the factor is the weight of the second result.
    EXPECT_FLOAT_EQ(blended.GetDataResult()->GetValue(0), 1.5f);
    EXPECT_TRUE(BKIsUndefinedFloat(blended.GetDataResult()->GetValue(1)));
    EXPECT_TRUE(BKIsUndefinedFloat(blended.GetDataResult()->GetValue(2)));

    Held<BKPartScalarResult> noData(MakeScalarResult({9, 9}, nullptr));
    // Missing data on one side is no failure, but the values left from the blend before must be
    // dropped.
    EXPECT_TRUE(blended.CreateInterpolatedResult(*a, *noData, 0.5f));
    EXPECT_EQ(blended.GetResultIDs(), ids);
    EXPECT_EQ(blended.GetDataResult(), nullptr);
    EXPECT_EQ(blended.GetNumColorIndices(), 0);

    Held<BKPartScalarResult> mode(MakeScalarResult(ids, MakeScalarData(1, {2.0f, FLT_MAX, -4.0f})));
    BKPartScalarResult scaled;
    // Undefined values are passed on, not multiplied: FLT_MAX times -0.5 is about -1.7e38, which
    // no longer marks anything as undefined.
    ASSERT_TRUE(scaled.CreateScaledResult(*mode, -0.5f));
    ASSERT_TRUE(scaled.GetDataResult());
    EXPECT_FLOAT_EQ(scaled.GetDataResult()->GetValue(0), -1.0f);
    EXPECT_TRUE(BKIsUndefinedFloat(scaled.GetDataResult()->GetValue(1)));
    EXPECT_FLOAT_EQ(scaled.GetDataResult()->GetValue(2), 2.0f);
    // Unlike blending, scaling a result without data fails.
    EXPECT_FALSE(scaled.CreateScaledResult(*noData, 2.0f));
}

TEST(PartInterstateTest, VectorResultsKeepTheFirstScaleFactor)
{
    const auto make = [](float scale, const BKVector& v)
    {
        auto* data = new BKDataPartVectorResult;
        EXPECT_TRUE(data->SetNumVectors(1, false));
        data->SetVector(0, v);
        auto* result = new BKPartVectorResult;
        result->SetResultIDs({3, 1});
        result->SetScaleFactor(scale);
        result->SetDataResult(data);
        return result;
    };
    Held<BKPartVectorResult> a(make(2.0f, {0, 0, 0}));
    Held<BKPartVectorResult> b(make(5.0f, {4, 8, 0}));
    BKPartVectorResult blended;
    // The vectors are blended without their scale factors: half way from (0, 0, 0) to (4, 8, 0) is
    // (2, 4, 0). Weighing in the factors 2 and 5 would give (5, 10, 0) instead.
    ASSERT_TRUE(blended.CreateInterpolatedResult(*a, *b, 0.5f));
    EXPECT_FLOAT_EQ(blended.GetScaleFactor(), 2.0f);
    EXPECT_EQ(blended.GetResultIDs(), BKIntPair(3, 1));
    ASSERT_TRUE(blended.GetValues(blended.GetResultMapping()));
    EXPECT_EQ((*blended.GetValues(blended.GetResultMapping()))[0], BKVector(2, 4, 0));
}

TEST(PartInterstateTest, DisplacementsShareOneNodeSet)
{
    const auto make = [](float z, bool withData, float scale)
    {
        auto* d = new BKPartDisplacements;
        d->SetResultID(6);
        d->SetDisplayNodes(MakeDisplayNodes({{0, 0, z}, {1, 0, z}}, false));
        if (withData)
        {
            auto* data = new BKDataPartDisplacements;
            data->SetScaleFactor(scale);
            d->SetDataDisplacements(data);
        }
        return d;
    };
    Held<BKPartDisplacements> a(make(0.0f, true, 3.0f));
    Held<BKPartDisplacements> b(make(4.0f, false, 1.0f));
    BKPartDisplacements blended;
    // The second state has no data, so the factor 3 comes from the first, while the heights still
    // blend to 0.25 * 4 = 1.
    ASSERT_TRUE(blended.InterpolateFrom(*a, b.get(), 0.25f));
    EXPECT_EQ(blended.GetResultID(), 6);
    ASSERT_TRUE(blended.GetDisplayNodes() && blended.GetDataDisplacements());
    // Both must refer to the same node object, not to equal copies.
    EXPECT_EQ(blended.GetDisplayNodes()->GetNodes(), blended.GetDataDisplacements()->GetNodes());
    EXPECT_FLOAT_EQ(blended.GetScaleFactor(), 3.0f);
    EXPECT_FLOAT_EQ((*blended.GetDisplayNodes()->GetCoordinateArray())[1].z, 1.0f);

    Held<BKPartDisplacements> noData(make(0.0f, false, 1.0f));
    // With no data in the first state the factor is 1; the second state's 3 is not taken over.
    ASSERT_TRUE(blended.InterpolateFrom(*noData, a.get(), 0.5f));
    EXPECT_FLOAT_EQ(blended.GetScaleFactor(), 1.0f);

    BKPartDisplacements noNodes;
    // A state without display nodes is no failure either, but nodes and data of the previous blend
    // must be gone.
    ASSERT_TRUE(blended.InterpolateFrom(*a, &noNodes, 0.5f));
    EXPECT_EQ(blended.GetDisplayNodes(), nullptr);
    EXPECT_EQ(blended.GetDataDisplacements(), nullptr);
}
