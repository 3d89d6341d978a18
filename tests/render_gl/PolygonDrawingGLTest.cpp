// Polygons, elements and box segments through GL feedback: the primitive of each corner
// count, the colour of every corner under each result mapping (through a fake legend whose
// green channel tells the index), lighting around line polygons, and the box's faces.
#include "BKOPolygonDrawing.h"

#include "BKOElementType.h"
#include "FakeColorLegend.h"
#include "GLFeedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace
{
// Positions fed back to object coordinates, and normals, agree to about this.
void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance = 2e-3f)
{
    kavtest::ExpectNear(expected, actual, tolerance);
}

using kavtest::FakeColorLegend;
using kavtest::FBPrimitive;
using kavtest::FBVertex;

// The legend index of a vertex's colour.
int IndexOf(const FBVertex& v)
{
    return 200 - v.Byte(1);
}

class PolygonDrawingGL : public kavtest::FeedbackGL
{
protected:
    void SetUp() override
    {
        kavtest::FeedbackGL::SetUp();
        if (IsSkipped())
            return;
        glLoadIdentity();
        // Element nodes 0 to 8 of a quadratic quadrilateral are vertices 10 to 18: corners
        // (0, 0), (8, 0), (8, 8), (0, 8), then the mid-side nodes, then the centre.
        const BKVector local[9] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}, {4, 0, 0},
                                   {8, 4, 0}, {4, 8, 0}, {0, 4, 0}, {4, 4, 0}};
        for (int k = 0; k < 9; ++k)
        {
            m_vertices[10 + k] = local[k];
            m_elementNodes[k] = 10 + k;
        }
    }

    // The element-local node at a fed-back position.
    int LocalNode(const FBVertex& v) const
    {
        for (int k = 0; k < 9; ++k)
        {
            if (v.p.GetDistance(m_vertices[10 + k]) < 1e-3f)
                return k;
        }
        ADD_FAILURE() << "no node at " << v.p.x << ", " << v.p.y;
        return -1;
    }

    BKVector m_vertices[20];
    int m_elementNodes[9];
    FakeColorLegend m_legend;
};

TEST_F(PolygonDrawingGL, PrimitiveOfEachCornerCount)
{
    const int nodes[5] = {10, 11, 15, 12, 13};
    struct Case
    {
        int count;
        bool filled;
        FBPrimitive::Kind kind;
    };
    const Case cases[] = {{1, true, FBPrimitive::POINT},   {2, true, FBPrimitive::LINE},
                          {3, true, FBPrimitive::POLYGON}, {4, true, FBPrimitive::POLYGON},
                          {5, true, FBPrimitive::POLYGON}, {5, false, FBPrimitive::LINE},
                          {0, true, FBPrimitive::POINT},   {-2, false, FBPrimitive::POINT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        const auto primitives = kavtest::CaptureFeedback(
            [&] {
                BKDrawPolygon(m_vertices, nodes, c.count, false, nullptr, nullptr, false, c.filled);
            });
        if (c.count <= 0)
        {
            EXPECT_TRUE(primitives.empty());
            continue;
        }
        ASSERT_FALSE(primitives.empty());
        std::map<int, int> seen;
        for (const FBPrimitive& p : primitives)
        {
            EXPECT_EQ(c.kind, p.kind);
            for (const FBVertex& v : p.v)
                ++seen[LocalNode(v)];
        }
        // Every corner drawn; an outline has one segment per corner.
        EXPECT_EQ(size_t(c.count), seen.size());
        if (!c.filled)
        {
            EXPECT_EQ(size_t(c.count), primitives.size());
        }
    }
}

TEST_F(PolygonDrawingGL, FaceNormalAndCornerColours)
{
    // Clockwise seen from +z: the polygon normal is -z.
    const int nodes[4] = {10, 13, 12, 11};
    const auto normals = kavtest::CaptureNormals(
        [&] { BKDrawPolygon(m_vertices, nodes, 4, true, nullptr, nullptr, false, true); });
    glDisable(GL_LIGHTING);
    ASSERT_FALSE(normals.empty());
    for (const FBPrimitive& p : normals)
    {
        for (const FBVertex& v : p.v)
            ExpectNear(BK_UNIT_NEG_Z, v.Normal());
    }
    // A filled polygon of two corners sets no normal.
    glNormal3f(0, 1, 0);
    BKDrawPolygon(m_vertices, nodes, 2, true, nullptr, nullptr, false, true);
    float current[3];
    glGetFloatv(GL_CURRENT_NORMAL, current);
    ExpectNear(BK_UNIT_Y, BKVector(current[0], current[1], current[2]));

    // Colour indices per corner, or per node.
    uint16_t perNode[20] = {};
    for (int i = 0; i < 20; ++i)
        perNode[i] = static_cast<uint16_t>(100 + i);
    const uint16_t perCorner[4] = {1, 2, 3, 4};
    for (const bool corners : {true, false})
    {
        const auto primitives = kavtest::CaptureFeedback(
            [&]
            {
                BKDrawPolygon(m_vertices, nodes, 4, false, corners ? perCorner : perNode, &m_legend,
                              corners, true);
            });
        ASSERT_FALSE(primitives.empty());
        for (const FBPrimitive& p : primitives)
        {
            for (const FBVertex& v : p.v)
            {
                const int local = LocalNode(v);
                const int corner = local == 0 ? 0 : 4 - local;
                EXPECT_EQ(corners ? corner + 1 : 110 + local, IndexOf(v)) << corners;
            }
        }
    }
}

TEST_F(PolygonDrawingGL, ElementCornerColoursByMapping)
{
    // Quad_8: six triangles on face 0, whose node list is 0 4 1 5 2 6 3 7; Quad_9 adds a
    // centre node that lies on no face list and takes the entry after the face's.
    uint16_t indices[20];
    auto expected = [](int mapping, int local) -> int
    {
        static const int kPosition[9] = {0, 2, 4, 6, 1, 3, 5, 7, 8};
        switch (mapping)
        {
        case 1:
            return 150 + 10 + local; // by vertex index
        case 2:
            return 150;
        case 3:
            return 150 + local;
        case 4:
            return 150; // face 0
        default:
            return 150 + kPosition[local];
        }
    };
    for (const int type : {BK_ELEMENT_QUAD_8, BK_ELEMENT_QUAD_9})
    {
        for (int mapping = 1; mapping <= 5; ++mapping)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " mapping " << mapping);
            for (int i = 0; i < 20; ++i)
                indices[i] = static_cast<uint16_t>(150 + i);
            const auto primitives = kavtest::CaptureFeedback(
                [&]
                {
                    BKDrawElement(m_dc, m_vertices, m_elementNodes, type, false, true, mapping,
                                  indices, &m_legend);
                });
            ASSERT_EQ(size_t(BKElementTypeTable[type].m_iNumSurfacePolygons), primitives.size());
            for (const FBPrimitive& p : primitives)
            {
                for (const FBVertex& v : p.v)
                    EXPECT_EQ(expected(mapping, LocalNode(v)), IndexOf(v));
            }
        }
    }
    // No mapping, or no colour indices: the current colour stays.
    for (const int mapping : {0, 6, 99})
    {
        m_legend.SetGLColorByIndex(77, 255);
        const auto primitives = kavtest::CaptureFeedback(
            [&]
            {
                BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_ELEMENT_QUAD, false, true,
                              mapping, indices, &m_legend);
                BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_ELEMENT_QUAD, false, true, 1,
                              nullptr, &m_legend);
            });
        ASSERT_FALSE(primitives.empty());
        for (const FBPrimitive& p : primitives)
        {
            for (const FBVertex& v : p.v)
                EXPECT_EQ(77, IndexOf(v)) << mapping;
        }
    }
    // A type outside the table draws nothing.
    EXPECT_TRUE(kavtest::CaptureFeedback(
                    [&]
                    {
                        BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_NUM_ELEMENT_TYPES, false,
                                      true, 1, indices, &m_legend);
                        BKDrawElement(m_dc, m_vertices, m_elementNodes, -1, false, true, 1, indices,
                                      &m_legend);
                    })
                    .empty());
}

TEST_F(PolygonDrawingGL, ElementEdgesByMapping)
{
    uint16_t indices[20];
    for (int i = 0; i < 20; ++i)
        indices[i] = static_cast<uint16_t>(150 + i);
    struct Case
    {
        int mapping;
        int base; // the index of local node 0; -2: the colour set before stays
    };
    for (const Case c : {Case{1, 160}, Case{2, 150}, Case{3, 150}, Case{4, -2}, Case{5, -2}})
    {
        SCOPED_TRACE(c.mapping);
        m_legend.SetGLColorByIndex(77, 255);
        const auto lines = kavtest::CaptureFeedback(
            [&]
            {
                BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_ELEMENT_QUAD_8, false, false,
                              c.mapping, indices, &m_legend);
            });
        // The four corner edges of the quadrilateral.
        ASSERT_EQ(4u, lines.size());
        for (const FBPrimitive& line : lines)
        {
            EXPECT_EQ(FBPrimitive::LINE, line.kind);
            for (const FBVertex& v : line.v)
            {
                const int local = LocalNode(v);
                EXPECT_LT(local, 4);
                const int index = c.base == -2 ? 77 : (c.mapping == 2 ? 150 : c.base + local);
                EXPECT_EQ(index, IndexOf(v));
            }
        }
    }
}

TEST_F(PolygonDrawingGL, LinePolygonsUnlitAndLightingRestored)
{
    // With lighting on and no light, a lit primitive shows only the ambient term: grey;
    // an unlit one the current colour, green.
    m_dc.SetLighting(true);
    glColor3ub(0, 255, 0);
    const int beam[2] = {10, 11};
    const auto primitives = kavtest::CaptureFeedback(
        [&]
        {
            BKDrawElement(m_dc, m_vertices, beam, BK_ELEMENT_BEAM, true, true, 99, nullptr,
                          nullptr);
            BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_ELEMENT_QUAD, true, true, 99,
                          nullptr, nullptr);
        });
    ASSERT_GE(primitives.size(), 2u);
    EXPECT_EQ(FBPrimitive::LINE, primitives[0].kind);
    EXPECT_EQ(255, primitives[0].v[0].Byte(1));
    for (size_t i = 1; i < primitives.size(); ++i)
    {
        EXPECT_EQ(FBPrimitive::POLYGON, primitives[i].kind);
        EXPECT_LT(primitives[i].v[0].Byte(1), 128);
    }
    EXPECT_TRUE(m_dc.IsLightingOn());
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Edges are drawn unlit too, and lighting off stays off.
    m_dc.SetLighting(false);
    kavtest::CaptureFeedback(
        [&]
        {
            BKDrawElement(m_dc, m_vertices, m_elementNodes, BK_ELEMENT_QUAD, true, false, 99,
                          nullptr, nullptr);
        });
    EXPECT_FALSE(m_dc.IsLightingOn());
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

TEST_F(PolygonDrawingGL, HexahedronFacesAndEndColours)
{
    // The first end at z = 0, the second at z = -2: every face then looks out of the box.
    const BKVector corners[8] = {{0, 0, 0},  {3, 0, 0},  {0, 2, 0},  {3, 2, 0},
                                 {0, 0, -2}, {3, 0, -2}, {0, 2, -2}, {3, 2, -2}};
    auto draw = [&] { BKDrawHexahedronQuads(corners, &m_legend, 3, 9); };
    const auto normals = kavtest::CaptureTurned(draw, true);
    kavtest::ExpectFrontFacesAlongNormals(normals);
    const BKVector centre(1.5f, 1, -1);
    for (const FBPrimitive& p : normals)
    {
        BKVector mid;
        for (const FBVertex& v : p.v)
            mid += v.p / float(p.v.size());
        for (const FBVertex& v : p.v)
        {
            EXPECT_GT(v.Normal().Dot(mid - centre), 0.0f);
            // An axis direction.
            EXPECT_NEAR(1.0f,
                        std::max({std::fabs(v.Normal().x), std::fabs(v.Normal().y),
                                  std::fabs(v.Normal().z)}),
                        2e-3f);
        }
    }
    // Colour A on the first end, B on the second: a gradient along the sides.
    const auto coloured = kavtest::CaptureTurned(draw, false);
    ASSERT_FALSE(coloured.empty());
    for (const FBPrimitive& p : coloured)
    {
        for (const FBVertex& v : p.v)
            EXPECT_EQ(v.p.z > -1 ? 3 : 9, IndexOf(v));
    }
}
} // namespace
