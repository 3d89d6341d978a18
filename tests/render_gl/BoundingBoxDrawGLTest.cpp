// A bounding box drawn on a real context: the colours of its edges seen along each axis, its
// solid faces as GL receives them, and the coordinate labels it hands to the draw context.
#include "BKOBoundingBox.h"
#include "BKODrawContext.h"
#include "BKOLabel.h"

#include "GLFeedback.h"
#include "GLPixels.h"
#include "TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace
{
using kavtest::FBPrimitive;
using kavtest::RGB;

float AxisOf(const BKVector& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

class BoundingBoxDrawGL : public kavtest::FeedbackGL
{
protected:
    void SetUp() override
    {
        FeedbackGL::SetUp();
        if (IsSkipped())
            return;
        glDisable(GL_DITHER);
        glClearColor(0, 0, 0, 1);
    }
};
} // namespace

// Seen along each axis, the edges along the other two show as lines; every corner lies on a
// pixel centre, so the middle pixel of each such edge has exactly its colour.
TEST_F(BoundingBoxDrawGL, EdgesShowTheColourOfTheirAxisOrTheGivenOne)
{
    const BKBoundingBox box(-20.5f, -15.5f, -10.5f, 19.5f, 14.5f, 9.5f);
    struct View
    {
        const char* name;
        float angle;
        BKVector axis;
    } views[] = {
        {"along z", 0, BKVector(0, 0, 1)},
        {"along x", 90, BKVector(0, 1, 0)},
        {"along y", 90, BKVector(1, 0, 0)},
    };
    const RGB axisColors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    const BKRGBColor given(255, 0, 255);
    for (const View& view : views)
    {
        for (const bool withColor : {false, true})
        {
            SCOPED_TRACE(testing::Message() << view.name << (withColor ? " given colour" : ""));
            BKMatrix4 turn;
            if (view.angle != 0)
                turn.RotateTransposed(view.axis, view.angle * 3.1415927f / 180.0f);
            glMatrixMode(GL_MODELVIEW);
            glLoadMatrixf(turn.m);
            glClear(GL_COLOR_BUFFER_BIT);
            box.Draw(m_dc, false, false, withColor ? &given : nullptr);
            const std::vector<RGB> pixels =
                kavtest::ReadRGBPixels(kavtest::kFeedbackSize, kavtest::kFeedbackSize);

            BKVector g[8];
            box.GetFaces(g);
            int probed = 0;
            for (int e = 0; e < 12; ++e)
            {
                BKVector from = g[BKBoundingBox::s_aiEdges[e][0]];
                BKVector to = g[BKBoundingBox::s_aiEdges[e][1]];
                from.TransformPoint(turn);
                to.TransformPoint(turn);
                if (std::fabs(to.x - from.x) + std::fabs(to.y - from.y) < 1.0f)
                    continue; // seen end-on
                const BKVector middle = (from + to) * 0.5f;
                const int x = static_cast<int>(std::floor(middle.x + kavtest::kFeedbackSize / 2));
                const int y = static_cast<int>(std::floor(middle.y + kavtest::kFeedbackSize / 2));
                const RGB expected = withColor ? RGB{given.r, given.g, given.b} : axisColors[e / 4];
                EXPECT_EQ(pixels[y * kavtest::kFeedbackSize + x], expected) << "edge " << e;
                ++probed;
            }
            EXPECT_EQ(probed, 8);
            const int centre = kavtest::kFeedbackSize / 2 - 1;
            EXPECT_EQ(pixels[centre * kavtest::kFeedbackSize + centre], (RGB{0, 0, 0}))
                << "only the edges are drawn";
        }
    }
}

// The six faces reach GL as polygons on the box's sides (in triangles, as feedback gives
// them), wound counter-clockwise seen from outside with outward unit normals, in whatever
// colour was current.
TEST_F(BoundingBoxDrawGL, SolidFacesWindOutwardAlongTheirNormalsInTheCurrentColour)
{
    const BKBoundingBox box(-10, -8, -6, 12, 9, 7);
    auto draw = [&] { box.Draw(m_dc, true, false, nullptr); };
    const std::vector<FBPrimitive> pieces = kavtest::CaptureTurned(draw, true);
    kavtest::ExpectFrontFacesAlongNormals(pieces);
    // (axis, at the maximum) -> the corners of the pieces found on that side
    std::map<std::pair<int, bool>, std::vector<BKVector>> sides;
    for (const FBPrimitive& piece : pieces)
    {
        const BKVector n = piece.v[0].Normal();
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            axis = std::fabs(AxisOf(n, a)) > std::fabs(AxisOf(n, axis)) ? a : axis;
        const bool atMax = AxisOf(n, axis) > 0;
        const float side = AxisOf(atMax ? box.m_vMax : box.m_vMin, axis);
        for (const kavtest::FBVertex& v : piece.v)
        {
            EXPECT_NEAR(AxisOf(v.p, axis), side, 2e-2f) << "axis " << axis;
            sides[{axis, atMax}].push_back(v.p);
        }
    }
    ASSERT_EQ(sides.size(), 6u) << "a face on each side";
    BKVector corners[8];
    box.GetCorners(corners);
    for (const auto& [side, points] : sides)
    {
        int covered = 0;
        for (const BKVector& corner : corners)
        {
            bool reached = false;
            for (const BKVector& p : points)
                reached |= p.GetDistance(corner) < 2e-2f;
            covered += reached;
        }
        EXPECT_EQ(covered, 4) << "the whole side, axis " << side.first;
    }

    glColor3ub(10, 200, 30);
    const std::vector<FBPrimitive> plain = kavtest::CaptureTurned(draw, false);
    ASSERT_EQ(plain.size(), pieces.size());
    for (const FBPrimitive& face : plain)
    {
        for (const kavtest::FBVertex& v : face.v)
        {
            EXPECT_EQ(v.Byte(0), 10);
            EXPECT_EQ(v.Byte(1), 200);
            EXPECT_EQ(v.Byte(2), 30);
        }
    }
}

// Every edge carries value labels of its own axis coordinate, white, from its minimum end at
// the nice step of a tenth of its length; drawn solid or as edges alike.
TEST_F(BoundingBoxDrawGL, LabelsReadTheCoordinateWhereTheyStand)
{
    // Edges of length 10, 20 and 5: steps 1, 2 and 0.5.
    const BKBoundingBox box(2, -3, 0, 12, 17, 5);
    struct Case
    {
        bool solid;
        bool labels;
        size_t count;
    } cases[] = {{false, true, 120}, {true, true, 120}, {false, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "solid " << c.solid << " labels " << c.labels);
        m_dc.ClearLabels();
        box.Draw(m_dc, c.solid, c.labels, nullptr);
        const BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
        ASSERT_EQ(static_cast<size_t>(drawer.GetNumLabels()), c.count);
        // (axis, the two other coordinates) -> the values labelled on that edge, in order.
        std::map<std::pair<int, std::pair<float, float>>, std::vector<float>> edges;
        for (int i = 0; i < drawer.GetNumLabels(); ++i)
        {
            const BKLabel& label = *drawer.GetLabel(i);
            const std::u16string text = label.m_text.GetText();
            ASSERT_FALSE(text.empty());
            EXPECT_EQ(text[0], u' ');
            const float value =
                std::strtof(std::string(text.begin() + 1, text.end()).c_str(), nullptr);
            const BKVector& p = label.m_position;
            // The four edges along x come first, then those along y and z.
            const int axis = i / 40;
            EXPECT_NEAR(AxisOf(p, axis), value, 1e-4f) << kavtest::U8(label.m_text);
            const int other1 = (axis + 1) % 3, other2 = (axis + 2) % 3;
            for (const int a : {other1, other2})
                EXPECT_TRUE(AxisOf(p, a) == AxisOf(box.m_vMin, a) ||
                            AxisOf(p, a) == AxisOf(box.m_vMax, a))
                    << "on an edge along axis " << axis;
            edges[{axis, {AxisOf(p, other1), AxisOf(p, other2)}}].push_back(value);
            for (const int role : {BK_LABEL_TEXT_COLOR, BK_LABEL_ANCHOR_COLOR})
            {
                const float* color = label.m_style.GetColor(role);
                EXPECT_EQ(color[0], 1.0f);
                EXPECT_EQ(color[1], 1.0f);
                EXPECT_EQ(color[2], 1.0f);
                EXPECT_EQ(color[3], 1.0f);
            }
        }
        if (!c.labels)
            continue;
        ASSERT_EQ(edges.size(), 12u);
        const float firsts[3] = {2, -2, 0};
        const float steps[3] = {1, 2, 0.5f};
        for (const auto& [key, values] : edges)
        {
            const int axis = key.first;
            ASSERT_EQ(values.size(), 10u) << "axis " << axis;
            for (size_t k = 0; k < values.size(); ++k)
                EXPECT_FLOAT_EQ(values[k], firsts[axis] + steps[axis] * static_cast<float>(k))
                    << "axis " << axis;
        }
    }
    m_dc.ClearLabels();
}
