// Fringes and the lines over a part's surface: the colour of every corner by result
// mapping, textured legends, parts without result, the fringe list pass of the sorted
// transparency, and the mesh, outline, undeformed mesh and part highlight with the
// polygon flags that hide their edges.
#include "PartDrawFixture.h"

#include "BKOPartAttributes.h"
#include "BKOPartResults.h"

#include <gtest/gtest.h>

namespace
{
using kavtest::FBPrimitive;
using kavtest::FBVertex;
using partdraw::Count;
using partdraw::DrawPart;
using partdraw::DrawViewSettings;
using partdraw::Held;
using partdraw::Polygon;

// The square (-10, -10) to (10, 10) as two triangles and a point and a segment beside it.
std::vector<BKVector> SquarePoints()
{
    return {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {20, 0, 0}, {20, 10, 0}};
}

std::vector<Polygon> SquarePolygons()
{
    return {{{0, 1, 2}}, {{0, 2, 3}}, {{4}}, {{4, 5}}};
}

// The colour index the part's legend gives a value.
int IndexOf(const DrawPart& p, float value)
{
    uint16_t index = 0;
    p.frameSet.legend.MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
    return index;
}

int NodeAt(const FBVertex& v)
{
    const auto points = SquarePoints();
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (points[i].GetDistance(v.p) < 1e-3f)
            return static_cast<int>(i);
    }
    return -1;
}

class PartFringeAndMeshGL : public kavtest::FeedbackGL
{
protected:
    std::vector<FBPrimitive> Draw(DrawPart& p)
    {
        return kavtest::CaptureFeedback([&] { p.part->Draw(m_dc, m_view, false, true, 0); });
    }
    // Flags the polygon and classifies the edges again, as the setters of the flags do.
    void SetFlag(DrawPart& p, int polygon, uint8_t bits)
    {
        p.part->GetPolygonFlags()[polygon] |= bits;
        p.part->SetPolygonFlagUsed(bits, true);
        p.ifs->SetUpdated(false);
        p.ifs->SetTypesOutOfDate(true);
        EXPECT_TRUE(p.part->UpdateNodeAndEdgeTypes());
    }

    DrawViewSettings m_view;
    partdraw::PassRecorder m_recorder;
};

TEST_F(PartFringeAndMeshGL, CornerColoursOfEachMapping)
{
    // The fixture's legend draws an index in its red channel.
    struct Case
    {
        int mapping;
        std::vector<float> values;
        // The value whose colour every corner of the two triangles shows, in face-set order.
        std::vector<float> corners;
    } cases[] = {
        {1, {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f}, {0.5f, 1.5f, 2.5f, 0.5f, 2.5f, 3.5f}},
        {6, {7.5f, 8.5f, 1.0f, 1.0f}, {7.5f, 7.5f, 7.5f, 8.5f, 8.5f, 8.5f}},
        {7,
         {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f},
         {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mapping);
        DrawPart p(SquarePoints(), SquarePolygons());
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
        p.SetScalar(c.mapping, c.values);
        const auto primitives = Draw(p);
        ASSERT_EQ(std::vector<int>{BK_PDP_FRINGES}, m_recorder.Passes());
        m_recorder.states.clear();
        ASSERT_EQ(2, Count(primitives, FBPrimitive::POLYGON));
        std::vector<int> seen;
        for (int t = 0; t < 2; ++t)
        {
            // Feedback may start a triangle at another corner: order by the face set.
            const int order[2][3] = {{0, 1, 2}, {0, 2, 3}};
            for (int k = 0; k < 3; ++k)
            {
                for (const auto& v : primitives[t].v)
                {
                    if (NodeAt(v) == order[t][k])
                        seen.push_back(v.Byte(0));
                }
            }
        }
        std::vector<int> expected;
        for (float v : c.corners)
            expected.push_back(IndexOf(p, v));
        EXPECT_EQ(expected, seen);
        // Plain colours interpolate, whatever the part's smooth switch says, except for
        // element colours.
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(GL_SMOOTH, shade);
    }
}

TEST_F(PartFringeAndMeshGL, TexturedLegendGivesLegendCoordinates)
{
    DrawPart p(SquarePoints(), {{{0, 1, 2}}});
    p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
    p.frameSet.legend.textured = true;
    // Node 1 has no value (above 2.99e38): index 0, the undefined row of the texture.
    p.SetScalar(1, {0.5f, 3.0e38f, 4.5f, 0, 0, 0});
    const auto primitives = Draw(p);
    ASSERT_EQ(1u, primitives.size());
    for (const auto& v : primitives[0].v)
    {
        const int node = NodeAt(v);
        const int index = node == 0 ? IndexOf(p, 0.5f) : node == 1 ? 0 : IndexOf(p, 4.5f);
        EXPECT_NEAR(0.01f * index, v.s, 1e-5f) << node;
        EXPECT_NEAR(index == 0 ? 0.9875f : 0.0125f, v.t, 1e-5f) << node;
    }
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(PartFringeAndMeshGL, PartWithoutResultInTheUndefinedColour)
{
    for (int style : {0, 1, 2})
    {
        DrawPart p(SquarePoints(), SquarePolygons());
        p.Draw().SetDrawStyle(style);
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
        p.Attributes().GetFringeAttributes().SetAllUndefinedColor(BKRGBColor(150, 140, 130));
        const auto primitives = Draw(p);
        ASSERT_FALSE(primitives.empty()) << style;
        for (const auto& primitive : primitives)
        {
            for (const auto& v : primitive.v)
            {
                EXPECT_EQ(150, v.Byte(0));
                EXPECT_EQ(140, v.Byte(1));
            }
        }
    }
}

TEST_F(PartFringeAndMeshGL, FringeListPassOfSinglePointPolygons)
{
    // Polygons 2 and 3 are single points; the flags decide which of them the list draws.
    struct Case
    {
        uint8_t flag2;
        uint8_t flag3;
        int points;
    } cases[] = {{0, 2, 2}, {2, 2, 0}, {0, 1, 1}, {0, 0, 2}};
    for (const Case& c : cases)
    {
        DrawPart p(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}, {{4}}, {{5}}});
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
        p.SetScalar(1, {1, 2, 3, 4, 5, 6});
        if (c.flag2)
            SetFlag(p, 2, c.flag2);
        if (c.flag3)
            SetFlag(p, 3, c.flag3);
        BKIntArray list;
        for (int i : {3, 1, 2})
            list.Add(i);
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->DrawTransparentPolygons(m_dc, m_view, list); });
        EXPECT_EQ(c.points, Count(primitives, FBPrimitive::POINT))
            << int(c.flag2) << " " << int(c.flag3);
        EXPECT_EQ(1, Count(primitives, FBPrimitive::POLYGON));
    }
}

TEST_F(PartFringeAndMeshGL, MeshLinesSkipTheirFlaggedPolygons)
{
    struct Case
    {
        bool fringes;
        uint8_t flag;
        int lines;
    } cases[] = {
        // The square's 4 sides and its diagonal; a hidden triangle takes its 2 own sides
        // away. A highlighted one takes no part in the edge classification, so its sides go
        // too (the highlight draws it).
        {false, 0, 5}, {false, 2, 5}, {true, 2, 3}, {false, 8, 3}, {false, 1, 3}, {false, 4, 3}};
    for (const Case& c : cases)
    {
        DrawPart p(SquarePoints(), SquarePolygons());
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(c.fringes);
        if (c.flag)
            SetFlag(p, 0, c.flag);
        for (bool oneAtATime : {false, true})
        {
            m_view.oneAtATime = oneAtATime;
            const auto primitives =
                kavtest::CaptureFeedback([&] { p.part->DrawMeshLines(m_dc, m_view, false); });
            EXPECT_EQ(c.lines, Count(primitives, FBPrimitive::LINE))
                << c.fringes << " " << int(c.flag);
            for (const auto& line : primitives)
                EXPECT_EQ(255, line.v[0].Byte(1)); // the view's mesh colour (0, 255, 0)
        }
    }
}

TEST_F(PartFringeAndMeshGL, LinePolygonsOnlyWhenAsked)
{
    DrawPart p(SquarePoints(), SquarePolygons());
    const auto without =
        kavtest::CaptureFeedback([&] { p.part->DrawMeshLines(m_dc, m_view, false); });
    const auto with =
        kavtest::CaptureFeedback([&] { p.part->DrawMeshLines(m_dc, m_view, false, false, true); });
    EXPECT_EQ(Count(without, FBPrimitive::LINE) + 1, Count(with, FBPrimitive::LINE));
    EXPECT_EQ(0, Count(with, FBPrimitive::POINT));
}

TEST_F(PartFringeAndMeshGL, OutlineColourOfThePartOrTheView)
{
    for (bool partColour : {false, true})
    {
        DrawPart p(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
        p.Draw().SetOutlineMeshPartColor(partColour);
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->DrawMeshLines(m_dc, m_view, true); });
        // The outline is the square's boundary, not its diagonal.
        ASSERT_EQ(4, Count(primitives, FBPrimitive::LINE));
        EXPECT_EQ(partColour ? 255 : 0, primitives[0].v[0].Byte(0));
        EXPECT_EQ(partColour ? 0 : 255, primitives[0].v[0].Byte(2));
    }
}

TEST_F(PartFringeAndMeshGL, UndeformedMeshNeedsDisplacements)
{
    DrawPart p(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
    p.frameSet.showUndeformed = true;
    EXPECT_EQ(0, Count(Draw(p), FBPrimitive::LINE));
    // Displaced by (0, 5, 0): the undeformed mesh stays on the undisplaced nodes.
    std::vector<BKVector> moved = SquarePoints();
    for (BKVector& v : moved)
        v.y += 5.0f;
    Held<BKDisplayNodes> displaced(parttest::MakeDisplayNodes(moved, false));
    Held<BKPartDisplacements> displacements(new BKPartDisplacements);
    displacements->SetDisplayNodes(displaced.get());
    p.part->SetDisplacements(displacements.get());
    m_recorder.states.clear();
    const auto primitives = Draw(p);
    EXPECT_EQ((std::vector<int>{BK_PDP_SURFACE, BK_PDP_UNDEFORMED_MESH}), m_recorder.Passes());
    int undeformed = 0;
    for (const auto& primitive : primitives)
    {
        if (primitive.pass != BK_PDP_UNDEFORMED_MESH)
            continue;
        ++undeformed;
        EXPECT_EQ(255, primitive.v[0].Byte(2));
        EXPECT_GE(NodeAt(primitive.v[0]), 0);
    }
    EXPECT_EQ(5, undeformed);
}

TEST_F(PartFringeAndMeshGL, PartHighlightOfEachMode)
{
    struct Case
    {
        int mode;
        int lines;
        uint8_t red;
    } cases[] = {{1, 12, 255}, {2, 4, 255}, {3, 4, 255}};
    for (const Case& c : cases)
    {
        DrawPart p(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}});
        p.frameSet.highlightMode = c.mode;
        p.part->SetHighlighted(true);
        m_recorder.states.clear();
        const auto primitives = Draw(p);
        EXPECT_EQ(c.lines, Count(primitives, FBPrimitive::LINE, BK_PDP_PART_HIGHLIGHT)) << c.mode;
        for (const auto& primitive : primitives)
        {
            if (primitive.pass != BK_PDP_PART_HIGHLIGHT)
                continue;
            // Text colour (255, 255, 0) in modes 1 and 2, the part's red in mode 3.
            EXPECT_EQ(c.red, primitive.v[0].Byte(0));
            EXPECT_EQ(c.mode == 3 ? 0 : 255, primitive.v[0].Byte(1));
        }
    }
    // The box of a part without nodes is nothing, and the matrix stack stays as it was.
    DrawPart p(SquarePoints(), {{{0, 1, 2}}});
    p.frameSet.highlightMode = 1;
    p.part->SetDisplayNodes(nullptr);
    p.part->UpdateBoundingBoxes(true, true, true);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    const auto primitives =
        kavtest::CaptureFeedback([&] { p.part->DrawPartHighlight(m_dc, m_view); });
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_TRUE(primitives.empty());
    EXPECT_EQ(before, after);
}
} // namespace

namespace
{
TEST_F(PartFringeAndMeshGL, PointsOfReferencedNodesAndOfTheFilter)
{
    // Node 5 is in no polygon; triangle 1 is hidden by element visibility.
    DrawPart p(SquarePoints(), {{{0, 1, 2}}, {{0, 2, 3}}, {{4}}});
    p.Draw().SetDrawStyle(2);
    SetFlag(p, 1, BK_POLYGON_FLAG_INVISIBLE);
    for (bool referencedOnly : {false, true})
    {
        p.Draw().SetShowReferencedNodesOnly(referencedOnly);
        const auto points = Draw(p);
        EXPECT_EQ(referencedOnly ? 5 : 6, Count(points, FBPrimitive::POINT));
    }
    // With fringes the scalar filter picks the points: values 0 to 5, range 1 to 3 (ends
    // inside); inverted filtering shows exactly the others.
    p.Draw().SetShowReferencedNodesOnly(false);
    p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
    p.SetScalar(1, {0, 1, 2, 3, 4, 5});
    for (bool inverted : {false, true})
    {
        p.frameSet.scalarFilter = {true, inverted, {1, 3}, false};
        std::vector<int> nodes;
        for (const auto& point : Draw(p))
            nodes.push_back(NodeAt(point.v[0]));
        EXPECT_EQ(inverted ? (std::vector<int>{0, 4, 5}) : (std::vector<int>{1, 2, 3}), nodes);
    }
}

TEST_F(PartFringeAndMeshGL, FaceSetOfPointsHasNoEdges)
{
    DrawPart p(SquarePoints(), {{{0}}, {{1}}, {{2}}});
    for (int style : {1, 3})
    {
        p.Draw().SetDrawStyle(style);
        EXPECT_TRUE(Draw(p).empty()) << style;
    }
}
} // namespace
