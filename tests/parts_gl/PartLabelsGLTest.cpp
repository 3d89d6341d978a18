// Texts a part adds to the label drawer in a perspective view from (0, 0, 100): the label
// budget shared among the frame's parts, the frustum, the nearest candidates and the stride
// beyond the sort share; numeric values per element face, per beam and per element node,
// in their legend colours; element labels at their faces.
#include "PBufferScene.h"
#include "PartDrawFixture.h"

#include "BKODataElementResults.h"
#include "BKOElementType.h"
#include "BKOLabel.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOSelection.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <set>
#include <string>
#include <vector>

namespace
{
using partdraw::DrawPart;
using partdraw::Polygon;

// The side handed to MakePBufferScene. Expected positions below are in model coordinates, so no
// expectation depends on this size.
constexpr int kSize = 64;

// Labels land where they are placed: no lift toward the eye.
class Unlifted : public partdraw::DrawViewSettings
{
public:
    float GetLabelLiftFactor() const override { return 0.0f; }
};

// A frame whose parts hold the given totals.
class FrameWithTotals : public partdraw::DrawFrameSet
{
public:
    // The totals are copied out even when the result is false; withTotals alone tells the caller
    // whether the frame has totals to share the label budget by.
    bool GetLabelTotals(BKPartLabelTotals& out) const override
    {
        out = totals;
        return withTotals;
    }
    BKPartLabelTotals totals;
    bool withTotals = false;
};

// The tables below hold std::vector so that cases can be written as brace lists; the highlight and
// property calls take a BKIntArray. An empty vector gives an empty array.
BKIntArray Ints(const std::vector<int>& values)
{
    BKIntArray out;
    for (int v : values)
        out.Add(v);
    return out;
}

// A copy of what the drawer holds, so it outlasts ClearLabels. The same type serves for the
// expected labels in the case tables.
struct Label
{
    std::string text;
    BKVector position;
};

// Labels pile up in m_dc's drawer from one draw call to the next. A test that draws more than once
// therefore has to call ClearLabels before each new count or comparison.
class PartLabelsGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        // At the distance 100 the view spans -10 to 10.
        ASSERT_TRUE(kavtest::MakePBufferScene(m_context, m_dc, kSize,
                                              BKFloatRect(-0.1f, -0.1f, 0.1f, 0.1f), true));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a skip in SetUp, when no context was made that could
        // be detached or released.
        if (IsSkipped())
            return;
        // The draw context lets go of the render context before that stops being current.
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    // Keeps the drawer's order. Tests that index the result rely on that order, the others sort or
    // count.
    std::vector<Label> Labels() const
    {
        std::vector<Label> out;
        const BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
        for (int i = 0; i < drawer.GetNumLabels(); ++i)
            out.push_back(
                {kavtest::U8(drawer.GetLabel(i)->m_text), drawer.GetLabel(i)->m_position});
        return out;
    }
    // Works only while each label is a bare node number, since std::stoi throws on text that
    // doesn't start with one. Sorting takes the drawing order out of the comparison with Range.
    std::vector<int> LabelledNodes() const
    {
        std::vector<int> out;
        for (const Label& l : Labels())
            out.push_back(std::stoi(l.text));
        std::sort(out.begin(), out.end());
        return out;
    }

    // Declared before m_dc, so it is destroyed after the draw context that was attached to it.
    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    Unlifted m_settings;
};

// count nodes, node i at (x, 0, -0.05 i) with x = 0 for those inside the view and 50
// beyond its edge, each its own one-node polygon.
struct NodeRow
{
    // The eye is at z = 100, so a higher index means a greater distance and the n nearest nodes
    // are exactly 0 to n - 1. The outside nodes are the last ones: with 300 and 100, nodes 200 to
    // 299 get x = 50, while the view reaches only about 11.5 at the depth of node 299.
    NodeRow(int count, int outside)
    {
        for (int i = 0; i < count; ++i)
        {
            points.push_back(BKVector(i < count - outside ? 0.0f : 50.0f, 0.0f, -0.05f * i));
            polygons.push_back(Polygon{{i}});
        }
    }
    std::vector<BKVector> points;
    std::vector<Polygon> polygons;
};

// The end is excluded: Range(0, 1500, 7) runs 0, 7, ... 1498, which is 215 numbers.
std::vector<int> Range(int first, int end, int step = 1)
{
    std::vector<int> out;
    for (int i = first; i < end; i += step)
        out.push_back(i);
    return out;
}

TEST_F(PartLabelsGL, NodeLabelBudget)
{
    struct Case
    {
        const char* name;
        int nodes;
        int outside;
        int frameNodes; // 0: the part is the frame
        std::vector<int> labelled;
    };
    // The shares are cut to whole numbers: 233 * 900 / 1000 = 209.7 gives 209, and 23.3 gives 23.
    // Both of these cases have exactly as many candidates as their sort share, which still counts
    // as within it. For 1500 nodes a stride of 6 would give 250 labels, over the 233, and 7 gives
    // 215. In the frustum case, 300 candidates would overrun the budget; the 200 inside fit, so
    // all of them are labelled.
    const Case cases[] = {
        // Shares of 233 and 1000: 209 and 900 for 900 of 1000 nodes, 23 and 100 for 100.
        {"900 of 1000: the 209 nearest", 900, 0, 1000, Range(0, 209)},
        {"100 of 1000: the 23 nearest", 100, 0, 1000, Range(0, 23)},
        {"500 candidates: the 233 nearest", 500, 0, 0, Range(0, 233)},
        {"1500 beyond the sort share: every 7th", 1500, 0, 0, Range(0, 1500, 7)},
        {"within the share: all of them", 200, 0, 0, Range(0, 200)},
        {"outside the frustum: none of those", 300, 100, 0, Range(0, 200)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NodeRow row(c.nodes, c.outside);
        DrawPart p(row.points, row.polygons);
        FrameWithTotals frame;
        // Without totals the part gets the whole budget, as in the cases with frameNodes 0.
        frame.withTotals = c.frameNodes > 0;
        frame.totals.numNodes = c.frameNodes;
        frame.totals.numParts = 2;
        p.part->SetFrame(&frame);
        // The part now belongs to this frame instead of the fixture's, so visibility and label
        // type are set on this frame's attributes.
        frame.Attributes().GetDrawAttributes().SetVisible(true);
        frame.Attributes().GetDrawAttributes().SetNodeLabelType(1);
        // Labels of the previous case would otherwise be counted again.
        m_dc.ClearLabels();
        p.part->Draw(m_dc, m_settings, false, true, 0);
        EXPECT_EQ(LabelledNodes(), c.labelled);
    }
}

TEST_F(PartLabelsGL, NodeLabelsOfShrunkenElementsMoveWithTheirCorners)
{
    // One triangle, its nodes labelled at its corners moved halfway to its centre.
    DrawPart p({{-3, 0, 0}, {3, 0, 0}, {0, 6, 0}}, {{{0, 1, 2}, 0}});
    // Shrinking moves corners toward the centre of their element, so the part gets element data
    // that matches its one polygon and shares the display nodes.
    parttest::Held<BKDataFEMPart> data(new BKDataFEMPart);
    data->SetElements(elemtest::MakeElements({{BK_ELEMENT_TRIANGLE, {0, 1, 2}}}));
    data->SetNodes(p.display->GetNodes());
    p.part->SetDataPart(data.get());
    p.Draw().SetShrunkenElements(true);
    p.Draw().SetShrinkFactor(0.5f);
    p.part->DrawNodeLabels(m_dc, true, 1, m_settings);
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 3u);
    // The centre is (0, 2, 0). Halfway there, (-3, 0, 0) becomes (-1.5, 1, 0) and (0, 6, 0)
    // becomes (0, 4, 0).
    const BKVector expected[] = {{-1.5f, 1, 0}, {1.5f, 1, 0}, {0, 4, 0}};
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ(labels[k].text, std::to_string(k));
        kavtest::ExpectNear(expected[k], labels[k].position, 1e-5f);
    }
}

// A unit cube of one hexahedron whose bottom face is drawn as two triangles, and a beam
// from (3, 0, 0) to (5, 0, 0).
class ElementPart
{
public:
    // Polygons are listed as nodes, element and face. The faces come from the element type table,
    // so their node order and numbering agree with the hexahedron's element data. The result is 5
    // whole faces, 2 triangles and the beam: 8 polygons for 2 elements.
    ElementPart()
    {
        const std::vector<BKVector> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                              {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1},
                                              {3, 0, 0}, {5, 0, 0}};
        const std::vector<int> hex = {0, 1, 2, 3, 4, 5, 6, 7};
        std::vector<Polygon> polygons;
        const BKElementTypeInfo& info = BKElementTypeTable[BK_ELEMENT_HEXAHEDRON];
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            const BKElementFace& face = info.m_pFaces[f];
            std::vector<int> nodes;
            for (int k = 0; k < face.m_iNumNodes; ++k)
                nodes.push_back(hex[face.m_aiNodes[k]]);
            // Both triangles carry element 0 and face 0. This shared pair is what marks them as
            // pieces of one face.
            if (f == 0)
            {
                // Averages the corners of the whole face, each weighted 1/4. The centre of either
                // triangle would be a different point.
                for (int node : nodes)
                    splitCentre += points[static_cast<size_t>(node)] * (1.0f / nodes.size());
                polygons.push_back({{nodes[0], nodes[1], nodes[2]}, 0, f});
                polygons.push_back({{nodes[0], nodes[2], nodes[3]}, 0, f});
            }
            else
                polygons.push_back({nodes, 0, f});
        }
        polygons.push_back({{8, 9}, 1});
        // Created only here because its constructor needs the finished points and polygons, hence
        // the pointer.
        fixture = std::make_unique<parttest::PartFixture>(
            points, polygons,
            std::vector<elemtest::Element>{{BK_ELEMENT_HEXAHEDRON, hex},
                                           {BK_ELEMENT_BEAM, {8, 9}}});
        attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_RESULT);
    }
    BKFrameSetPartAttributes& attributes() { return fixture->frameSet.Attributes(); }
    BKPart& part() { return *fixture->part; }
    const BKPartColorLegend& legend() { return fixture->frameSet.scalarLegend; }

    std::unique_ptr<parttest::PartFixture> fixture;
    // The centre of the face drawn as two triangles.
    BKVector splitCentre{0, 0, 0};
};

TEST_F(PartLabelsGL, ElementValuesOncePerFaceAndAtTheBeamCentre)
{
    ElementPart e;
    // One value per element: 5 for the hexahedron, 7 for the beam.
    e.fixture->SetScalar(2, {5, 7});
    e.part().DrawNumericValues(m_dc, e.legend(), false, m_settings);
    std::multiset<std::string> texts;
    std::vector<BKVector> at;
    for (const Label& l : Labels())
    {
        texts.insert(l.text);
        at.push_back(l.position);
    }
    // Six times 5 for seven hexahedron polygons: the split face gets a single value. A multiset,
    // since the order of the labels is not under test.
    EXPECT_EQ(texts, (std::multiset<std::string>{"5", "5", "5", "5", "5", "5", "7"}));
    const std::vector<BKVector> centres = {{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}, {0.5f, 0, 0.5f},
                                           {0.5f, 1, 0.5f}, {0, 0.5f, 0.5f}, {1, 0.5f, 0.5f},
                                           {4, 0, 0}};
    // Each centre must be hit exactly once. For the split face that is (0.5, 0.5, 0), the middle
    // of the whole face; a label at a triangle's own centre, such as (2/3, 1/3, 0), would fail
    // here.
    for (const BKVector& c : centres)
        EXPECT_EQ(std::count_if(at.begin(), at.end(),
                                [&](const BKVector& p) { return (p - c).GetLength() < 1e-5f; }),
                  1)
            << c.x << " " << c.y << " " << c.z;
}

TEST_F(PartLabelsGL, ElementNodeValuesSitInsideTheirFace)
{
    // One quad element over the unit square, values 1 to 4 at its corners.
    parttest::PartFixture p({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{0, 1, 2, 3}, 0, 0}},
                            {{BK_ELEMENT_QUAD, {0, 1, 2, 3}}});
    p.frameSet.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_RESULT);
    // One value per corner of the element, in the order of its nodes, so label k should read k +
    // 1.
    p.SetScalar(3, {1, 2, 3, 4});
    p.part->DrawNumericValues(m_dc, p.frameSet.scalarLegend, false, m_settings);
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 4u);
    // 42.265 % of the way from each corner to the centre.
    const float a = 0.211325f;
    const float b = 1.0f - a;
    const BKVector expected[] = {{a, a, 0}, {b, a, 0}, {b, b, 0}, {a, b, 0}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(labels[k].text, std::to_string(k + 1));
        kavtest::ExpectNear(expected[k], labels[k].position, 1e-5f);
    }
}

TEST_F(PartLabelsGL, NodeValuesTakeTheirFringeColour)
{
    DrawPart p({{-2, 0, 0}, {2, 0, 0}, {0, 3, 0}}, {{{0, 1, 2}}});
    p.Attributes().GetFringeAttributes().SetFringesType(BK_FRINGE_TYPE_RESULT);
    p.Attributes().GetFringeAttributes().SetNumericFringeColors(true);
    p.SetScalar(1, {0, 4, 9});
    p.part->DrawNumericValues(m_dc, p.frameSet.legend, true, m_settings);
    const BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
    ASSERT_EQ(drawer.GetNumLabels(), 3);
    // The fixture's legend: value v at index 3 + v, coloured (index, 0, 0).
    for (int k = 0; k < 3; ++k)
    {
        // The value is read back from the label's own text, so the colour check holds in whatever
        // order the labels come. Value 4 has index 7 and is expected as red 7/255.
        const float value = std::stof(kavtest::U8(drawer.GetLabel(k)->m_text));
        const float* rgba = drawer.GetLabel(k)->m_style.GetColor(0);
        EXPECT_NEAR(rgba[0] * 255.0f, 3.0f + value, 0.01f);
        EXPECT_EQ(rgba[1], 0.0f);
    }
    // The scalar filter keeps values within its range.
    p.frameSet.scalarFilter.filter = true;
    // Drops the 0 and keeps 4 and 9; the 9 lies on the end of the range and counts as inside.
    p.frameSet.scalarFilter.range = BKFloatRange(1, 9);
    // Without this the drawer would hold 3 + 2 = 5 labels, as it is the same drawer that is
    // counted below.
    m_dc.ClearLabels();
    p.part->DrawNumericValues(m_dc, p.frameSet.legend, true, m_settings);
    EXPECT_EQ(drawer.GetNumLabels(), 2);
}

TEST_F(PartLabelsGL, ElementLabelsAtTheirFaceCentres)
{
    ElementPart e;
    e.part().DrawElementLabels(m_dc, 1, m_settings);
    // One label per polygon: the face drawn as two triangles twice, the beam at its centre.
    int split = 0;
    int beam = 0;
    const std::vector<Label> labels = Labels();
    EXPECT_EQ(labels.size(), 8u);
    for (const Label& l : labels)
    {
        // Adds 1 when place and text both match. Unlike the numeric values, element labels are not
        // merged per face: both triangles put theirs at the centre of the whole face.
        split += (l.position - e.splitCentre).GetLength() < 1e-5f && l.text == "0";
        beam += (l.position - BKVector(4, 0, 0)).GetLength() < 1e-5f && l.text == "1";
    }
    EXPECT_EQ(split, 2);
    EXPECT_EQ(beam, 1);
}

// The selection's label settings.
class LabelledSelection : public parttest::FakeFrameSet
{
public:
    // Read when highlights are drawn, so a test can change labelMode between draws without setting
    // the frame again. The prefix P starts each label text expected below.
    void GetHighlightSettings(BKPartHighlightSettings& settings) const override
    {
        settings.labelMode = labelMode;
        settings.propertyIndex = propertyIndex;
        settings.prefix = BKString(u"P");
    }
    int labelMode = 1;
    int propertyIndex = 0;
};

TEST_F(PartLabelsGL, HighlightLabelsByLabelMode)
{
    // Two quad elements side by side over x from 0 to 2, nodes without IDs.
    parttest::PartFixture p({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}},
                            {{{0, 1, 4, 3}, 0, 0}, {{1, 2, 5, 4}, 1, 0}},
                            {{BK_ELEMENT_QUAD, {0, 1, 4, 3}}, {BK_ELEMENT_QUAD, {1, 2, 5, 4}}});
    ASSERT_TRUE(p.Elements()->ComputeNeighbourInformation());
    // One value per element. It is the array at propertyIndex 0, which label mode 3 shows: element
    // 1 gives 41.
    ASSERT_TRUE(p.Elements()->AddElementPropertyArray(Ints({40, 41})));
    // Each node's value equals its index, so node 4 shows "Scl: 4" beside its number #5.
    p.SetScalar(1, {0, 1, 2, 3, 4, 5});
    LabelledSelection selection;
    p.part->SetFrame(&selection);
    struct Case
    {
        const char* name;
        int labelMode;
        int type;
        std::vector<int> items, subItems;
        std::vector<Label> expected;
    };
    // Items are indices from 0, while labels without IDs count from 1: node 4 reads #5. The nodes
    // of polygon 1 follow its corner order 1, 2, 5, 4, hence #2, #3, #6, #5. Element 0's node 2 is
    // point 4 at (1, 1, 0); a quarter of the way to the face centre (0.5, 0.5, 0) is (0.875,
    // 0.875, 0).
    const Case cases[] = {
        {"a node", 1, BK_PICK_ITEM_NODE, {4}, {}, {{"P1:#5", {1, 1, 0}}}},
        {"a node with its value", 4, BK_PICK_ITEM_NODE, {4}, {}, {{"P1:#5\nScl: 4", {1, 1, 0}}}},
        {"a polygon", 1, BK_PICK_ITEM_POLYGON, {1}, {}, {{"P1:#2", {1.5f, 0.5f, 0}}}},
        {"the nodes of a polygon",
         2,
         BK_PICK_ITEM_POLYGON,
         {1},
         {},
         {{"P1:#2", {1, 0, 0}}, {"P1:#3", {2, 0, 0}}, {"P1:#6", {2, 1, 0}}, {"P1:#5", {1, 1, 0}}}},
        {"an element at its face", 1, BK_PICK_ITEM_ELEMENT, {1}, {}, {{"P1:#2", {1.5f, 0.5f, 0}}}},
        {"an element property", 3, BK_PICK_ITEM_ELEMENT, {1}, {}, {{"P41", {1.5f, 0.5f, 0}}}},
        {"an element node a quarter toward the face",
         1,
         BK_PICK_ITEM_ELEMENT_NODE,
         {0},
         {2},
         {{"P1:#1.3", {0.875f, 0.875f, 0}}}},
        {"nothing in mode 0", 0, BK_PICK_ITEM_NODE, {4}, {}, {}},
        {"no node in mode 2", 2, BK_PICK_ITEM_NODE, {4}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Highlights accumulate in the part like labels in the drawer, so both are emptied for
        // each case.
        p.part->ClearHighlights();
        selection.labelMode = c.labelMode;
        // The return value is the number of items accepted; a rejected item would make the label
        // comparison meaningless.
        ASSERT_EQ(p.part->AddHighlightItems(c.type, Ints(c.items), Ints(c.subItems)),
                  static_cast<int>(c.items.size()));
        m_dc.ClearLabels();
        p.part->DrawHighlightedItems(m_dc, m_settings);
        const std::vector<Label> labels = Labels();
        ASSERT_EQ(labels.size(), c.expected.size());
        for (size_t k = 0; k < labels.size(); ++k)
        {
            EXPECT_EQ(labels[k].text, c.expected[k].text);
            kavtest::ExpectNear(c.expected[k].position, labels[k].position, 1e-5f);
        }
    }
    // Free points are labelled with their coordinates.
    p.part->ClearHighlights();
    // The last case left mode 2 behind.
    selection.labelMode = 1;
    EXPECT_EQ(p.part->AddHighlight3DCoordinates(BKVectorArray(BKVector(1, 2, 3))), 1);
    m_dc.ClearLabels();
    p.part->DrawHighlightedItems(m_dc, m_settings);
    ASSERT_EQ(Labels().size(), 1u);
    EXPECT_EQ(Labels()[0].text, "P<1 2 3>");
}

TEST_F(PartLabelsGL, ElementResultsAlongABeam)
{
    // A beam from (-4, 0, 0) to (4, 0, 0); its values sit at element coordinates.
    parttest::PartFixture p({{-4, 0, 0}, {4, 0, 0}}, {{{0, 1}, 0}}, {{BK_ELEMENT_BEAM, {0, 1}}});
    // Two separate switches: numeric values for the 1D result, vectors for the 3D one.
    p.frameSet.Attributes().GetFringeAttributes().SetDrawNumericValues(true);
    p.frameSet.Attributes().GetVectorAttributes().SetDrawVectors(true);
    parttest::Held<BKDataPartElementResult> data(new BKDataPartElementResult);
    ASSERT_TRUE(data->Remove1DResultsFrom(1) && data->Remove3DResultsFrom(1));
    auto* values = new BKDataElementResult1D;
    values->AddValue(BKVector(-1, 0, 0), 1);
    // FLT_MAX stands for no value, so three entries give only two labels.
    values->AddValue(BKVector(0, 0, 0), FLT_MAX);
    values->AddValue(BKVector(1, 0, 0), 3);
    ASSERT_TRUE(data->Set1DResult(0, values));
    auto* arrows = new BKDataElementResult3D;
    arrows->AddValue(BKVector(0, 0, 0), BKVector(0, 1, 0), 1);
    ASSERT_TRUE(data->Set3DResult(0, arrows));
    auto* result = new BKPartElementResult;
    result->SetDataResult(data.get());
    // Scales the arrow: the vector (0, 1, 0) is drawn with length 2.
    result->SetScaleFactor(2);
    ASSERT_EQ(p.part->AddElementResult(result), 0);

    EXPECT_TRUE(p.part->DrawElementResults(m_dc, m_settings));
    // The ends of a beam's coordinates are taken at three quarters of the way out.
    const std::vector<Label> labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "1");
    // Coordinates -1 to 1 cover x from -4 to 4. The end at -1 is pulled in to -0.75, which is x =
    // -3.
    kavtest::ExpectNear(BKVector(-3, 0, 0), labels[0].position, 1e-5f);
    EXPECT_EQ(labels[1].text, "3");
    kavtest::ExpectNear(BKVector(3, 0, 0), labels[1].position, 1e-5f);

    // The arrow: one line of twice the vector from the beam's centre, its head only when
    // arrow heads are on.
    struct Case
    {
        bool heads;
        int polygons;
    };
    for (const Case c : {Case{false, 0}, Case{true, 2}})
    {
        p.frameSet.Attributes().GetVectorAttributes().SetDrawVectorArrowHeads(c.heads);
        // DrawElementResults adds its value labels on each call, also when only the lines and
        // polygons are of interest.
        m_dc.ClearLabels();
        const std::vector<kavtest::FBPrimitive> drawn =
            kavtest::CaptureFeedback([&] { p.part->DrawElementResults(m_dc, m_settings); });
        // The shaft is one line with or without a head; the head adds two polygons and no line.
        EXPECT_EQ(partdraw::Count(drawn, kavtest::FBPrimitive::LINE), 1);
        EXPECT_EQ(partdraw::Count(drawn, kavtest::FBPrimitive::POLYGON), c.polygons);
    }
}
} // namespace
