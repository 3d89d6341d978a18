// Polygon text on a real context, read back through GL's feedback mode: the triangles of the
// table at their pen positions, clockwise, lit from the front, on one or more lines and in a
// plane of the scene.
#include "BKOPolygonFont.h"
#include "TextGLFixture.h"

#include <GL/gl.h>

#include <array>
#include <vector>

namespace
{
struct Vertex
{
    float x, y;
    float rgba[4];
};
using Triangle = std::array<Vertex, 3>;

class PolygonFontGL : public kavtest::TextGL
{
protected:
    // Mesa does not free a context's feedback stage when the context is destroyed, so the
    // feedback tests share one context that lives as long as the process.
    BKRenderContextWin* MakeContext() override
    {
        static BKRenderContextWin* shared = []
        {
            auto* rc = new BKRenderContextWin;
            if (rc->CreatePBuffer(BKIntPair(W, H)))
                return rc;
            delete rc;
            return static_cast<BKRenderContextWin*>(nullptr);
        }();
        return shared;
    }

    void SetUp() override
    {
        TextGL::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_font.Build());
        m_fScale = m_font.GetScale();
    }

    // The triangles a draw emits, in window coordinates with their lit colours.
    template <class F> std::vector<Triangle> Feedback(F&& draw)
    {
        std::vector<float> buffer(200000);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const int n = glRenderMode(GL_RENDER);
        std::vector<Triangle> triangles;
        EXPECT_GE(n, 0) << "feedback buffer overflow";
        for (int i = 0; i < n;)
        {
            const int token = static_cast<int>(buffer[i++]);
            if (token != GL_POLYGON_TOKEN)
            {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
            EXPECT_EQ(static_cast<int>(buffer[i++]), 3);
            Triangle t;
            for (Vertex& v : t)
            {
                v.x = buffer[i];
                v.y = buffer[i + 1];
                for (int k = 0; k < 4; ++k)
                    v.rgba[k] = buffer[i + 3 + k];
                i += 7;
            }
            triangles.push_back(t);
        }
        return triangles;
    }

    // The triangles of a text drawn from the pen position (x, y).
    std::vector<Triangle> DrawnAt(float x, float y, const BKString& text, float height)
    {
        return Feedback(
            [&]
            {
                glPushMatrix();
                glTranslatef(x, y, 0);
                m_font.DrawText(m_dc, text, height, 0);
                glPopMatrix();
            });
    }

    // The table's triangles of a character mapped by (gx, gy) -> (ox + ax gx + bx gy,
    // oy + ay gx + by gy).
    static void AppendGlyph(int c, float ox, float oy, float ax, float ay, float bx, float by,
                            std::vector<std::array<float, 6>>& out)
    {
        int count = 0;
        const float* v = nullptr;
        ASSERT_TRUE(BKGetPolygonFontGlyph(c, &count, &v, nullptr, nullptr, nullptr));
        for (int t = 0; t < count; ++t)
        {
            std::array<float, 6> tri;
            for (int k = 0; k < 3; ++k)
            {
                const float gx = v[9 * t + 3 * k], gy = v[9 * t + 3 * k + 1];
                tri[2 * k] = ox + ax * gx + bx * gy;
                tri[2 * k + 1] = oy + ay * gx + by * gy;
            }
            out.push_back(tri);
        }
    }

    static void ExpectSame(const std::vector<Triangle>& drawn,
                           const std::vector<std::array<float, 6>>& expected)
    {
        ASSERT_EQ(drawn.size(), expected.size());
        for (size_t t = 0; t < drawn.size(); ++t)
            for (int k = 0; k < 3; ++k)
            {
                ASSERT_NEAR(drawn[t][k].x, expected[t][2 * k], 2e-3) << "triangle " << t;
                ASSERT_NEAR(drawn[t][k].y, expected[t][2 * k + 1], 2e-3) << "triangle " << t;
            }
    }

    float Advance(int c) const
    {
        return m_font.GetGlyph(c)->m_box.m_vMax.x + m_font.GetLetterSpacing();
    }

    BKPolygonFont m_font;
    float m_fScale = 1;
};
} // namespace

TEST_F(PolygonFontGL, TextIsTheTablesTrianglesAtThePenPositions)
{
    const float height = 20, s = height * m_fScale;
    const auto drawn = DrawnAt(5, 10, u"Mg j", height);
    std::vector<std::array<float, 6>> expected;
    float pen = 0;
    for (char16_t c : std::u16string(u"Mg j"))
    {
        if (c == u' ')
        {
            pen += m_font.GetLetterSpacing() + m_font.GetSpaceAdvance();
            continue;
        }
        AppendGlyph(c, 5 + pen * s, 10, s, 0, 0, s, expected);
        pen += Advance(c);
    }
    ExpectSame(drawn, expected);
    // Clockwise seen from +z (the window's y is up), as the table lists them.
    for (const Triangle& t : drawn)
    {
        const float area =
            (t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y);
        ASSERT_LT(area, 0);
    }
    float normal[4] = {};
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[2], 1.0f);
}

TEST_F(PolygonFontGL, NormalsFaceTheReaderAtUnitLengthWhateverTheHeight)
{
    // A white light straight from +z: a unit normal (0, 0, 1) gives full white, a normal
    // shrunk by the glyph scale would give a dim grey.
    const float white[4] = {1, 1, 1, 1}, black[4] = {0, 0, 0, 1}, fromFront[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_POSITION, fromFront);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    glEnable(GL_LIGHT0);
    m_dc.SetLighting(true);
    for (bool normalizeBefore : {false, true})
    {
        m_dc.SetNormalize(normalizeBefore);
        const auto drawn = Feedback([&] { m_font.DrawText(m_dc, u"Iv", 30, 0); });
        ASSERT_FALSE(drawn.empty());
        for (const Triangle& t : drawn)
            for (const Vertex& v : t)
                ASSERT_NEAR(v.rgba[0], 1.0f, 1e-3);
        EXPECT_EQ(glIsEnabled(GL_NORMALIZE) == GL_TRUE, normalizeBefore);
        EXPECT_EQ(m_dc.GetNormalize(), normalizeBefore ? 1 : 0);
    }
}

TEST_F(PolygonFontGL, ALineFeedStartsOneHeightLowerAtTheLeft)
{
    const float height = 12, s = height * m_fScale;
    const auto drawn = DrawnAt(10, 30, u"IM\nI", height);
    std::vector<std::array<float, 6>> expected;
    AppendGlyph('I', 10, 30, s, 0, 0, s, expected);
    AppendGlyph('M', 10 + Advance('I') * s, 30, s, 0, 0, s, expected);
    AppendGlyph('I', 10, 30 - height, s, 0, 0, s, expected);
    ExpectSame(drawn, expected);
}

TEST_F(PolygonFontGL, TheMaximumWidthStopsTheText)
{
    const float height = 10, s = height * m_fScale;
    const float wI = m_font.GetGlyph('I')->m_box.m_vMax.x * s;
    struct Case
    {
        float maxWidth;
        size_t glyphs;
    };
    const size_t perI = static_cast<size_t>(m_font.GetGlyph('I')->m_iNumTriangles);
    const Case cases[] = {
        {wI * 0.5f, 0}, // the first glyph does not fit
        {wI * 1.01f, 1}, {(Advance('I') * s) + wI * 1.01f, 2}, {0, 3}, // 0 or less: no limit
        {-4, 3},
    };
    for (const Case& c : cases)
    {
        const auto drawn = Feedback([&] { m_font.DrawText(m_dc, u"III", height, c.maxWidth); });
        EXPECT_EQ(drawn.size(), c.glyphs * perI) << c.maxWidth;
    }
}

TEST_F(PolygonFontGL, NothingIsDrawnWithoutHeightOrText)
{
    for (bool normalize : {false, true})
    {
        m_dc.SetNormalize(normalize);
        for (float height : {0.0f, -3.0f})
            EXPECT_TRUE(Feedback([&] { m_font.DrawText(m_dc, u"IM", height, 0); }).empty());
        EXPECT_TRUE(Feedback([&] { m_font.DrawText(m_dc, BKString(), 10, 0); }).empty());
        EXPECT_EQ(glIsEnabled(GL_NORMALIZE) == GL_TRUE, normalize);
    }
    BKPolygonFont unbuilt;
    EXPECT_TRUE(Feedback([&] { unbuilt.DrawText(m_dc, u"IM", 10, 0); }).empty());
}

TEST_F(PolygonFontGL, TextIn3DLiesInThePlaneOfTheTwoDirections)
{
    const float height = 16, s = height * m_fScale;
    BKVector xDirection(0, 3, 0), up(-2, 0, 0);
    const BKVector origin(50, 10, 0);
    const auto drawn =
        Feedback([&] { m_font.DrawText3D(m_dc, origin, xDirection, up, u"Lj", height, 0); });
    EXPECT_EQ(xDirection, BKVector(0, 1, 0));
    EXPECT_EQ(up, BKVector(-1, 0, 0));
    // Glyph x runs along +y of the window, glyph y along -x.
    std::vector<std::array<float, 6>> expected;
    AppendGlyph('L', 50, 10, 0, s, -s, 0, expected);
    AppendGlyph('j', 50, 10 + Advance('L') * s, 0, s, -s, 0, expected);
    ExpectSame(drawn, expected);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(modelview[k], k % 5 == 0 ? 1.0f : 0.0f) << k;
}
