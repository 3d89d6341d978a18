// The vector drawer on a real context: a known field of 3D arrows drawn in every glyph mode
// (buffer objects, client arrays, immediate mode; the GL 1.1 profile falls back to client
// arrays) and probed pixel by pixel; the glyph's vertices and normals under each vector's
// matrix through GL feedback; the culling of back faces, which leaves the picture as it was;
// line vectors, their head styles and their colours across the runs they are drawn in; the
// batch rules and the state a batch leaves.
#include "BKOBufferObject.h"
#include "BKOVectorDrawer.h"

#include "GLFeedback.h"
#include "GLPixels.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
using kavtest::ExpectNear;
using kavtest::FBPrimitive;
using kavtest::FBVertex;
using kavtest::RGB;

constexpr RGB kBlack{0, 0, 0};
constexpr RGB kRed{255, 0, 0};

class VectorDrawerGL : public kavtest::FeedbackGL
{
protected:
    void SetUp() override
    {
        kavtest::FeedbackGL::SetUp();
        if (IsSkipped())
            return;
        m_bVBO = BKGetVBOExtensions(&m_context) != nullptr;
    }

    // One window pixel per unit from (0, 0); lit by the global ambient only, so that the
    // colour material shows unshaded.
    void SetUpPixelScene()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kavtest::kFeedbackSize, 0, kavtest::kFeedbackSize, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const float white[4] = {1, 1, 1, 1};
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
        for (int light = 0; light < 8; ++light)
            glDisable(GL_LIGHT0 + light);
        glDisable(GL_DITHER);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 0, 0);
    }

    void Draw(BKVectorDrawer& drawer, int mode, const std::vector<BKVector>& points,
              const std::vector<BKVector>& vectors)
    {
        ASSERT_TRUE(drawer.BeginDrawing(m_dc, mode));
        for (size_t i = 0; i < points.size(); ++i)
        {
            BKVector v;
            if (drawer.TransformVector(vectors[i], v))
                drawer.DrawVector(m_dc, points[i], v);
        }
        drawer.EndDrawing(m_dc);
    }

    bool m_bVBO = false;
};

// Arrows of length 12 from pixel centres: along +x, +y, -x and -y.
const std::vector<BKVector> kPoints = {BKVector(16.5f, 16.5f, 0), BKVector(48.5f, 16.5f, 0),
                                       BKVector(28.5f, 48.5f, 0), BKVector(48.5f, 60.5f, 0)};
const std::vector<BKVector> kVectors = {BKVector(12, 0, 0), BKVector(0, 12, 0), BKVector(-12, 0, 0),
                                        BKVector(0, -12, 0)};

// The pixel a along the vector's direction and b to its left from its point.
RGB Probe(const std::vector<RGB>& pixels, size_t i, int a, int b)
{
    BKVector d = kVectors[i];
    d.Normalize();
    const BKVector e(-d.y, d.x, 0);
    const BKVector c = kPoints[i] + d * float(a) + e * float(b);
    const int x = int(std::floor(c.x)), y = int(std::floor(c.y));
    return pixels[size_t(y) * kavtest::kFeedbackSize + size_t(x)];
}

// Shaft radius 1.2, head radius 3 and head length 3.6 for these arrows.
void ExpectArrowField(const std::vector<RGB>& pixels)
{
    for (size_t i = 0; i < kPoints.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kRed, Probe(pixels, i, 1, 0));
        EXPECT_EQ(kRed, Probe(pixels, i, 3, 0));
        EXPECT_EQ(kRed, Probe(pixels, i, 11, 0));
        EXPECT_EQ(kBlack, Probe(pixels, i, 3, 3));
        // Two off the axis the head covers, the shaft does not: the head is at the tip.
        EXPECT_EQ(kRed, Probe(pixels, i, 9, 2));
        EXPECT_EQ(kRed, Probe(pixels, i, 9, -2));
        EXPECT_EQ(kBlack, Probe(pixels, i, 5, 2));
        EXPECT_EQ(kBlack, Probe(pixels, i, -3, 0));
        EXPECT_EQ(kBlack, Probe(pixels, i, 13, 0));
    }
}

TEST_F(VectorDrawerGL, ArrowFieldInEveryMode)
{
    struct Case
    {
        int requested;
        int withVBO;
        int withoutVBO;
    };
    const Case cases[] = {
        {BK_VD_MODE_AUTO, BK_VD_MODE_BUFFER_OBJECTS, BK_VD_MODE_VERTEX_ARRAYS},
        {BK_VD_MODE_BUFFER_OBJECTS, BK_VD_MODE_BUFFER_OBJECTS, BK_VD_MODE_VERTEX_ARRAYS},
        {BK_VD_MODE_VERTEX_ARRAYS, BK_VD_MODE_VERTEX_ARRAYS, BK_VD_MODE_VERTEX_ARRAYS},
        {BK_VD_MODE_IMMEDIATE, BK_VD_MODE_IMMEDIATE, BK_VD_MODE_IMMEDIATE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        SetUpPixelScene();
        BKVectorDrawer drawer(1, u"VD_NORM_1");
        BKApplyVectorSettingsToDrawer(1, 5, 1, 1.0f, true, m_dc, drawer);
        EXPECT_TRUE(m_dc.IsLightingOn());
        glColor3ub(255, 0, 0);
        drawer.SetArrowGeometry(0.1f, 1, 0.25f, 0.3f);
        ASSERT_NO_FATAL_FAILURE(Draw(drawer, c.requested, kPoints, kVectors));
        EXPECT_EQ(m_bVBO ? c.withVBO : c.withoutVBO, drawer.GetDrawMode());
        EXPECT_EQ(4, drawer.GetNumDrawn());
        EXPECT_EQ(GL_NO_ERROR, glGetError());
        ExpectArrowField(kavtest::ReadRGBPixels(kavtest::kFeedbackSize, kavtest::kFeedbackSize));
        EXPECT_EQ(m_bVBO, drawer.ReleaseVBOs(&m_context));
    }
}

TEST_F(VectorDrawerGL, BatchLeavesStateAsItFoundIt)
{
    SetUpPixelScene();
    BKVectorDrawer drawer(1, u"VD");
    m_dc.SetNormalize(false);
    m_dc.SetTwoSidedLighting(true);
    ASSERT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
    EXPECT_TRUE(drawer.IsBatchOpen());
    EXPECT_TRUE(m_dc.IsNormalizeOn());
    EXPECT_FALSE(m_dc.IsTwoSidedLightingOn());
    // No second batch, and no glyph changes while one is open.
    EXPECT_FALSE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
    drawer.SetArrowGeometry(0.3f, 2, 0.3f, 0.3f);
    drawer.SetUse3DArrows(false);
    drawer.SetArrowSettings(4, 3, 2);
    EXPECT_EQ(BKArrowShape(), drawer.GetArrowShape());
    EXPECT_TRUE(drawer.GetUse3DArrows());
    EXPECT_EQ(1, drawer.GetLineWidth());
    drawer.DrawVector(m_dc, kPoints[0], kVectors[0]);
    drawer.EndDrawing(m_dc);
    EXPECT_FALSE(drawer.IsBatchOpen());
    EXPECT_FALSE(m_dc.IsNormalizeOn());
    EXPECT_FALSE(glIsEnabled(GL_NORMALIZE));
    EXPECT_TRUE(m_dc.IsTwoSidedLightingOn());
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_NORMAL_ARRAY));
    if (m_bVBO)
    {
        int array = -1, element = -1;
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING_ARB, &array);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING_ARB, &element);
        EXPECT_EQ(0, array);
        EXPECT_EQ(0, element);
    }
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    // A second end changes nothing; drawing outside a batch draws nothing.
    drawer.EndDrawing(m_dc);
    EXPECT_TRUE(kavtest::CaptureFeedback([&] { drawer.DrawVector(m_dc, kPoints[0], kVectors[0]); })
                    .empty());

    // Without a render context there is no batch.
    BKDrawContext detached;
    EXPECT_FALSE(drawer.BeginDrawing(detached, BK_VD_MODE_AUTO));
    // A drawer kept among the context objects loses its buffers with the render context.
    BKVectorDrawer* kept = new BKVectorDrawer(2, u"VD_CUTPLANEGRID");
    ASSERT_TRUE(m_dc.AddContextObject(kept));
    ASSERT_TRUE(kept->BeginDrawing(m_dc, BK_VD_MODE_AUTO));
    kept->EndDrawing(m_dc);
    EXPECT_EQ(kept, m_dc.GetContextObject(2, BK_CTX_OBJ_TYPE_VECTOR_DRAWER));
}

TEST_F(VectorDrawerGL, GlyphUnderEachVectorsMatrix)
{
    BKVectorDrawer reference(1, u"VD");
    ASSERT_TRUE(reference.RebuildGlyph());
    const BKVectorArray& vertices = reference.GetGlyphVertices();
    const BKVectorArray& normals = reference.GetGlyphNormals();
    const BKUshortArray& indices = reference.GetGlyphIndices();

    struct Case
    {
        BKVector point, vector;
    };
    BKVector slanted(2, -3, 6); // length 7
    const Case cases[] = {{BKVector(1, 2, 3), BKVector(0, 0, 5)},
                          {BKVector(-4, 0, 1), BKVector(0, 0, -6)},
                          {BKVector(0, 5, 0), BKVector(8, 0, 0)},
                          {BKVector(3, -2, -1), slanted}};
    const int modes[] = {BK_VD_MODE_IMMEDIATE, BK_VD_MODE_VERTEX_ARRAYS, BK_VD_MODE_BUFFER_OBJECTS};
    for (const Case& c : cases)
    {
        const float length = c.vector.GetLength();
        const BKVector d = c.vector / length;
        for (const int mode : modes)
        {
            SCOPED_TRACE(testing::Message() << "vector z " << c.vector.z << " mode " << mode);
            BKVectorDrawer drawer(1, u"VD");
            auto draw = [&]
            {
                ASSERT_TRUE(drawer.BeginDrawing(m_dc, mode));
                drawer.DrawVector(m_dc, c.point, c.vector);
                drawer.EndDrawing(m_dc);
            };
            const auto captured = kavtest::CaptureTurned(draw, true);
            std::vector<FBVertex> fed;
            for (const FBPrimitive& p : captured)
                fed.insert(fed.end(), p.v.begin(), p.v.end());
            ASSERT_EQ(size_t(indices.GetCount()), fed.size());
            for (int k = 0; k < indices.GetCount(); ++k)
            {
                const BKVector glyph = vertices[indices[k]];
                const BKVector& at = fed[size_t(k)].p;
                // The tip of the unit glyph lands on point + vector; its axis follows d.
                const float along = (at - c.point).Dot(d);
                EXPECT_NEAR(glyph.z * length, along, 1e-3f);
                const float radial = (at - c.point - d * along).GetLength();
                EXPECT_NEAR(std::hypot(glyph.x, glyph.y) * length, radial, 1e-3f);
                // Normals turn with the glyph (unit again under the scale).
                const BKVector n = fed[size_t(k)].Normal();
                EXPECT_NEAR(1.0f, n.GetLength(), 3e-3f);
                EXPECT_NEAR(normals[indices[k]].z, n.Dot(d), 3e-3f);
            }
            // Along -z the glyph is turned by a half turn about y: x mirrored, y kept.
            if (c.vector.x == 0 && c.vector.y == 0 && c.vector.z < 0)
            {
                for (int k = 0; k < indices.GetCount(); ++k)
                {
                    const BKVector glyph = vertices[indices[k]];
                    ExpectNear(c.point + BKVector(-glyph.x, glyph.y, -glyph.z) * length,
                               fed[size_t(k)].p, 1e-3f);
                }
            }
        }
    }
}

TEST_F(VectorDrawerGL, ShortVectorsAsPoints)
{
    BKVectorDrawer drawer(1, u"VD");
    drawer.SetMinimumLength(1.0f);
    drawer.SetShortVectorPoints(true, 3);
    const auto primitives = kavtest::CaptureTurned(
        [&]
        {
            ASSERT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
            for (const BKVector& v : {BKVector(0.5f, 0, 0), BKVector(0, 0, 0), BKVector(0, 2, 0)})
            {
                BKVector out;
                if (drawer.TransformVector(v, out))
                    drawer.DrawVector(m_dc, BKVector(1, 2, 3), out);
            }
            drawer.EndDrawing(m_dc);
        },
        false);
    EXPECT_EQ(2, drawer.GetNumShort());
    EXPECT_EQ(1, drawer.GetNumDrawn());
    int points = 0;
    for (const FBPrimitive& p : primitives)
    {
        if (p.kind != FBPrimitive::POINT)
            continue;
        ++points;
        ExpectNear(BKVector(1, 2, 3), p.v[0].p, 1e-3f);
    }
    EXPECT_EQ(2, points);
    float size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(3.0f, size);
}

TEST_F(VectorDrawerGL, LineVectorStyles)
{
    const BKVector p(1, 2, 3), v(0, 0, 10);
    struct Case
    {
        int style;
        BKVector from, to;
        int triangles;
        int outlines; // line-loop segments of style 4
    };
    const Case cases[] = {
        {0, p, p + v, 0, 0},
        {1, p, p + v, 2, 0},
        {2, p, p + v, 2, 0},
        {3, p, p + v, 4, 0},
        {4, p, p + v, 0, 6},
        {101, p - v * 0.5f, p + v * 0.5f, 4, 0},
        {104, p - v * 0.5f, p + v * 0.5f, 0, 0},
        {105, p - v * 0.5f, p + v * 0.5f, 0, 2},
        {50, p, p, 0, 0},
        {-1, p, p, 0, 0},
        {106, p, p, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        BKVectorDrawer drawer(1, u"VD");
        BKApplyVectorSettingsToDrawer(0, 2, c.style, 1.0f, true, m_dc, drawer);
        EXPECT_FALSE(drawer.GetUse3DArrows());
        EXPECT_FALSE(m_dc.IsLightingOn());
        const auto primitives = kavtest::CaptureTurned(
            [&]
            {
                ASSERT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
                drawer.DrawVector(m_dc, p, v);
                drawer.EndDrawing(m_dc);
            },
            false);
        float width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(2.0f, width);
        if (c.from == c.to)
        {
            EXPECT_TRUE(primitives.empty());
            continue;
        }
        ASSERT_FALSE(primitives.empty());
        ASSERT_EQ(FBPrimitive::LINE, primitives[0].kind);
        ExpectNear(c.from, primitives[0].v[0].p, 1e-3f);
        ExpectNear(c.to, primitives[0].v[1].p, 1e-3f);
        int triangles = 0, lines = 0;
        for (size_t i = 1; i < primitives.size(); ++i)
        {
            if (primitives[i].kind == FBPrimitive::POLYGON)
            {
                ++triangles;
                // Heads point outwards: style 101's apexes are the two ends.
                if (c.style == 101)
                {
                    const BKVector apex = primitives[i].v[0].p;
                    EXPECT_TRUE(apex.GetDistance(c.from) < 1e-3f || apex.GetDistance(c.to) < 1e-3f);
                }
            }
            else
                ++lines;
        }
        EXPECT_EQ(c.triangles, triangles);
        EXPECT_EQ(c.outlines, lines);
    }
    // Without heads the settings give style 0.
    BKVectorDrawer drawer(1, u"VD");
    BKApplyVectorSettingsToDrawer(0, 1, 2, 1.0f, false, m_dc, drawer);
    EXPECT_EQ(0, drawer.GetArrowStyle());
}

// Many line vectors, each in its own colour, over several runs of the drawer's arrays: every
// vector's segment and head come once, in its colour and in its place, short ones as points,
// and the colour of the last vector is the current one afterwards.
TEST_F(VectorDrawerGL, LineVectorsKeepTheirColoursAcrossRuns)
{
    struct Case
    {
        int style;
        int lines;     // per vector: the segment and outlines or bars of heads
        int triangles; // per vector
    };
    const Case cases[] = {{1, 1, 2}, {4, 7, 0}, {103, 1, 8}, {105, 3, 0}};
    constexpr int kCount = 3000;
    // Vector i: its colour names it; every seventh is too short and drawn as a point.
    auto colorOf = [](int i) { return BKRGBColor(uint8_t(i % 251), uint8_t(i / 251), 77); };
    auto indexOf = [](const FBVertex& v) { return v.Byte(0) + 251 * v.Byte(1); };
    auto pointOf = [](int i)
    { return BKVector(float(i % 50) - 25.0f, float(i / 50 % 50) - 25.0f, 0); };
    const BKVector vector(2, 1, 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        BKVectorDrawer drawer(1, u"VD");
        BKApplyVectorSettingsToDrawer(0, 1, c.style, 1.0f, true, m_dc, drawer);
        drawer.SetMinimumLength(0.5f);
        drawer.SetShortVectorPoints(true, 2);
        const auto primitives = kavtest::CaptureFeedback(
            [&]
            {
                ASSERT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
                for (int i = 0; i < kCount; ++i)
                {
                    drawer.SetVectorColor(colorOf(i), 255);
                    drawer.DrawVector(m_dc, pointOf(i), i % 7 == 0 ? BKVector(0, 0, 0) : vector);
                }
                drawer.EndDrawing(m_dc);
            });
        EXPECT_EQ(kCount / 7 + 1, drawer.GetNumShort());
        EXPECT_EQ(kCount - drawer.GetNumShort(), drawer.GetNumDrawn());
        std::vector<int> lines(kCount), triangles(kCount), points(kCount);
        for (const FBPrimitive& p : primitives)
        {
            const int i = indexOf(p.v[0]);
            ASSERT_LT(i, kCount);
            for (const FBVertex& v : p.v)
            {
                ASSERT_EQ(i, indexOf(v));
                EXPECT_EQ(77, v.Byte(2));
            }
            if (p.kind == FBPrimitive::POINT)
            {
                ++points[size_t(i)];
                kavtest::ExpectNear(pointOf(i), p.v[0].p, 1e-3f);
            }
            else if (p.kind == FBPrimitive::LINE)
            {
                // The segment comes first, from the point (centred on it for the 100 styles).
                if (lines[size_t(i)]++ == 0)
                {
                    const BKVector from = c.style > 100 ? pointOf(i) - vector * 0.5f : pointOf(i);
                    kavtest::ExpectNear(from, p.v[0].p, 1e-3f);
                    kavtest::ExpectNear(from + vector, p.v[1].p, 1e-3f);
                }
            }
            else
                ++triangles[size_t(i)];
        }
        for (int i = 0; i < kCount; ++i)
        {
            const bool isShort = i % 7 == 0;
            ASSERT_EQ(isShort ? 1 : 0, points[size_t(i)]) << i;
            ASSERT_EQ(isShort ? 0 : c.lines, lines[size_t(i)]) << i;
            ASSERT_EQ(isShort ? 0 : c.triangles, triangles[size_t(i)]) << i;
        }
        float current[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, current);
        const BKRGBColor last = colorOf(kCount - 1);
        EXPECT_FLOAT_EQ(last.r / 255.0f, current[0]);
        EXPECT_FLOAT_EQ(last.g / 255.0f, current[1]);
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        EXPECT_EQ(GL_NO_ERROR, glGetError());
    }
    // Without a colour of their own, line vectors take the current colour of the batch start.
    BKVectorDrawer drawer(1, u"VD");
    BKApplyVectorSettingsToDrawer(0, 1, 1, 1.0f, true, m_dc, drawer);
    glColor3ub(10, 200, 30);
    const auto primitives = kavtest::CaptureFeedback(
        [&]
        {
            Draw(drawer, BK_VD_MODE_AUTO, {BKVector(-10, 0, 0), BKVector(10, 0, 0)},
                 {BKVector(5, 0, 0), BKVector(0, 5, 0)});
        });
    ASSERT_EQ(6u, primitives.size());
    for (const FBPrimitive& p : primitives)
    {
        EXPECT_EQ(10, p.v[0].Byte(0));
        EXPECT_EQ(200, p.v[0].Byte(1));
    }
}

// A field of lit 3D arrows in many directions, towards the eye and away from it too: where
// the glyph is closed and depth hides what lies behind, its back faces are culled, and the
// picture covers the pixels the one drawn without culling covers (blending that copies the
// source stops it), in the same colours but for the odd outline pixel, where front and back
// faces meet at one depth and the back face drawn first kept the pixel. The flat end discs
// of style 105 stand out of its shaft and show their backs: never culled. The cull state is
// the caller's again afterwards.
TEST_F(VectorDrawerGL, CullingBackFacesKeepsThePicture)
{
    struct Case
    {
        int style;
        int lineWidth;
        float arrowSize;
        bool culls;
    };
    const Case cases[] = {
        {0, 1, 1.0f, true},    {1, 1, 1.0f, true},    {1, 5, 0.5f, false},   {1, 1, 6.0f, false},
        {2, 5, 0.5f, true},    {3, 3, 2.5f, true},    {3, 1, 3.0f, false},   {101, 2, 1.0f, true},
        {102, 5, 2.0f, true},  {103, 1, 1.0f, true},  {103, 1, 1.5f, false}, {104, 4, 1.0f, true},
        {105, 1, 1.0f, false}, {105, 5, 0.5f, false},
    };
    std::vector<BKVector> points, vectors;
    for (int k = 0; k < 25; ++k)
    {
        const float a = 0.9f * float(k), b = 0.37f * float(k) - 1.5f;
        points.push_back(BKVector(6.5f + 12.0f * float(k % 5), 6.5f + 12.0f * float(k / 5), 0));
        vectors.push_back(
            BKVector(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b)) * 9.0f);
    }
    vectors[3] = BKVector(0, 0, 9);
    vectors[4] = BKVector(0, 0, -9);
    auto picture = [&](BKVectorDrawer& drawer, bool blend, bool& culled)
    {
        SetUpPixelScene();
        glClear(GL_DEPTH_BUFFER_BIT);
        const float direction[4] = {0.3f, 0.5f, 1.0f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
        glEnable(GL_LIGHT0);
        m_dc.SetDepthTest(true);
        glCullFace(GL_FRONT);
        if (blend)
        {
            glBlendFunc(GL_ONE, GL_ZERO);
            glEnable(GL_BLEND);
        }
        glColor3ub(200, 120, 40);
        EXPECT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
        culled = drawer.IsCulling();
        for (size_t i = 0; i < points.size(); ++i)
            drawer.DrawVector(m_dc, points[i], vectors[i]);
        drawer.EndDrawing(m_dc);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHT0);
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        GLint mode = 0;
        glGetIntegerv(GL_CULL_FACE_MODE, &mode);
        EXPECT_EQ(GL_FRONT, mode);
        return kavtest::ReadRGBPixels(kavtest::kFeedbackSize, kavtest::kFeedbackSize);
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "style " << c.style << " width " << c.lineWidth << " size " << c.arrowSize);
        BKVectorDrawer drawer(1, u"VD");
        BKApplyVectorSettingsToDrawer(1, c.lineWidth, c.style, c.arrowSize, true, m_dc, drawer);
        bool culled = false;
        const std::vector<RGB> plain = picture(drawer, true, culled);
        EXPECT_FALSE(culled);
        const std::vector<RGB> drawn = picture(drawer, false, culled);
        EXPECT_EQ(c.culls, culled);
        int covered = 0, recoloured = 0;
        for (size_t k = 0; k < plain.size(); ++k)
        {
            ASSERT_EQ(plain[k] == kBlack, drawn[k] == kBlack) << "pixel " << k;
            covered += plain[k] == kBlack ? 0 : 1;
            recoloured += plain[k] == drawn[k] ? 0 : 1;
        }
        EXPECT_LE(100 * recoloured, covered);
    }
    // Nothing is culled where back faces could show: without depth test or depth writes, or
    // with polygons drawn as outlines.
    BKVectorDrawer drawer(1, u"VD");
    BKApplyVectorSettingsToDrawer(1, 1, 1, 1.0f, true, m_dc, drawer);
    const std::function<void(bool)> states[] = {
        [&](bool on) { m_dc.SetDepthTest(!on); },
        [&](bool on) { m_dc.SetDepthMask(!on); },
        [&](bool on) { glPolygonMode(GL_BACK, on ? GL_LINE : GL_FILL); },
    };
    for (const auto& state : states)
    {
        m_dc.SetDepthTest(true);
        state(true);
        ASSERT_TRUE(drawer.BeginDrawing(m_dc, BK_VD_MODE_AUTO));
        EXPECT_FALSE(drawer.IsCulling());
        drawer.EndDrawing(m_dc);
        state(false);
    }
}
} // namespace
