// Axes, shaded arrows, plane symbols and measurements on a real context: their geometry and
// outward normals through GL feedback, the labels they hand to the draw context, the GL
// state they leave, and the stippled line of a measurement drawn through the model.
#include "BKOAxes.h"
#include "BKODrawContext.h"
#include "BKOShapes.h"

#include "GLFeedback.h"
#include "TextGLFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using kavtest::FBPrimitive;
using kavtest::FBVertex;

void ExpectNear(const BKVector& expected, const BKVector& actual, float tolerance = 1e-4f)
{
    kavtest::ExpectNear(expected, actual, tolerance);
}

// Positions counted once each: those within 1e-3 of one counted before are the same.
size_t CountDistinct(const std::vector<BKVector>& points)
{
    std::vector<BKVector> seen;
    for (const BKVector& p : points)
    {
        bool known = false;
        for (const BKVector& q : seen)
            known |= p.GetDistance(q) < 1e-3f;
        if (!known)
            seen.push_back(p);
    }
    return seen.size();
}

std::vector<const BKLabel*> Labels(const BKDrawContext& dc)
{
    std::vector<const BKLabel*> out;
    for (int i = 0; i < dc.GetLabelDrawer()->GetNumLabels(); ++i)
        out.push_back(dc.GetLabelDrawer()->GetLabel(i));
    return out;
}

const BKRGBColor kWhite(255, 255, 255);

// Feedback in eye coordinates 20 units in front of the eye: positions are the object's
// shifted by (0, 0, -20), and the draw context knows the eye for constant-size markers.
class AxesGL : public kavtest::FeedbackGL
{
protected:
    void SetUp() override
    {
        FeedbackGL::SetUp();
        if (IsSkipped())
            return;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -20);
        m_dc.UpdateModelviewMatrix();
        m_dc.SetZoomFactor(1);
        m_dc.SetSceneExtent(40);
    }
    static BKVector Eye(const BKVector& object) { return object - BKVector(0, 0, 20); }
    std::vector<FBPrimitive> Capture(const std::function<void()>& draw)
    {
        return kavtest::CaptureFeedback(draw);
    }
};
} // namespace

TEST_F(AxesGL, ShadedArrowTessellatesShaftBallAndHeadWithOutwardNormals)
{
    // Length 18 along (1, 2, 2) / 3: shaft radius 0.9 up to 14.4, head radius 1.8 to the tip.
    const BKVector origin(-4, -6, 2);
    const BKVector d(1.0f / 3, 2.0f / 3, 2.0f / 3);
    auto draw = [&]
    {
        BKVector o = origin, direction(1, 2, 2);
        m_dc.SetStateCacheInvalid(true);
        m_dc.DrawShadedArrow(o, direction, 18, kWhite, kWhite, nullptr, false, 0, true, 0.05f, 0.1f,
                             0.2f, true);
        ExpectNear(d, direction);
    };
    const auto primitives = kavtest::CaptureTurned(draw, true);
    kavtest::ExpectFrontFacesAlongNormals(primitives);
    std::vector<BKVector> shaftRim, headRim;
    int ball = 0, disk = 0, head = 0;
    for (const FBPrimitive& p : primitives)
    {
        for (const FBVertex& v : p.v)
        {
            const BKVector rel = v.p - origin;
            const float along = rel.Dot(d);
            const BKVector radial = rel - d * along;
            const float rad = radial.GetLength();
            const BKVector n = v.Normal();
            if (std::fabs(rad - 0.9f) < 1e-3f && along < 14.4f + 1e-3f)
            {
                // The shaft's side, from the ball's equator to the head.
                EXPECT_GE(along, -1e-3f);
                EXPECT_GT(n.Dot(radial), 0.0f);
                EXPECT_NEAR(0.0f, n.Dot(d), 0.1f);
                if (std::fabs(along - 14.4f) < 1e-3f)
                    shaftRim.push_back(v.p);
            }
            else if (along < 14.4f - 1e-3f)
            {
                // The ball: a sphere of the shaft radius about the origin.
                EXPECT_NEAR(0.9f, rel.GetLength(), 1e-3f);
                EXPECT_GT(n.Dot(rel), 0.0f);
                ++ball;
            }
            else if (std::fabs(along - 14.4f) < 1e-3f && n.Dot(d) < -0.99f)
            {
                // The disk under the head faces back along the shaft.
                EXPECT_LE(rad, 1.8f + 1e-3f);
                ++disk;
                if (std::fabs(rad - 1.8f) < 1e-3f)
                    headRim.push_back(v.p);
            }
            else
            {
                // The head's side: its radius falls from 1.8 to 0 at the tip.
                EXPECT_NEAR(1.8f * (18 - along) / 3.6f, rad, 2e-3f);
                if (rad > 1e-3f)
                {
                    BKVector expected = radial / rad + d * 0.5f;
                    expected.Normalize();
                    ExpectNear(expected, n, 3e-3f);
                }
                ++head;
            }
        }
    }
    EXPECT_GT(ball, 0);
    EXPECT_GT(disk, 0);
    EXPECT_GT(head, 0);
    // Twenty segments around both the shaft and the head.
    EXPECT_EQ(20u, CountDistinct(shaftRim));
    EXPECT_EQ(20u, CountDistinct(headRim));
}

TEST_F(AxesGL, ShadedArrowLabelsItsTipAndTicksBeforeTheHeadOnTheSideOfTheEye)
{
    glLoadIdentity();
    m_dc.UpdateModelviewMatrix();
    BKVector origin(0, 0, 0), direction(2, 0, 0);
    const BKString name(u"X");
    const BKRGBColor label(10, 200, 30);
    m_dc.DrawShadedArrow(origin, direction, 1, kWhite, label, &name, true, 5, false, 0.05f, 0.1f,
                         0.2f, true);
    // The eye looks down -z: the ticks move by the shaft radius towards +z.
    ExpectNear(BKVector(0, 0, 0.05f), origin);
    ExpectNear(BK_UNIT_X, direction);
    const auto labels = Labels(m_dc);
    ASSERT_EQ(4u, labels.size());
    EXPECT_EQ(std::u16string(u"X"), labels[0]->m_text.GetText());
    ExpectNear(BKVector(1, 0, 0), labels[0]->m_position);
    EXPECT_FALSE(labels[0]->m_style.m_bShowAnchorPoint);
    EXPECT_FALSE(labels[0]->m_style.m_bShowBox);
    EXPECT_NEAR(200 / 255.0f, labels[0]->m_style.m_textColor[1], 1e-6f);
    // The head spans 0.8 to 1; ticks stop before 0.75 and skip the zero.
    const char16_t* texts[] = {u" 0.2", u" 0.4", u" 0.6"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(std::u16string(texts[i]), labels[i + 1]->m_text.GetText());
        ExpectNear(BKVector(0.2f * (i + 1), 0, 0.05f), labels[i + 1]->m_position);
        EXPECT_TRUE(labels[i + 1]->m_style.m_bShowAnchorPoint);
    }
    // A text drawn directly leaves lighting off and the depth test as it found it.
    m_dc.SetDepthTest(true);
    m_dc.ClearLabels();
    origin.Set(0, 0, 0);
    m_dc.DrawShadedArrow(origin, direction, 1, kWhite, label, &name, false, 0, false, 0.05f, 0.1f,
                         0.2f, false);
    EXPECT_EQ(0, m_dc.GetLabelDrawer()->GetNumLabels());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(2, m_dc.GetCurrentFont());
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(AxesGL, LabelledAxisIsALineWithAHeadANameAndTicks)
{
    const BKRGBColor axis(200, 10, 20), label(1, 2, 3);
    const BKString name(u"Y");
    const auto primitives = Capture(
        [&]
        {
            BKDrawLabelledAxis(m_dc, BKVector(1, 2, 3), BKVector(0, 3, 0), 10, 1, axis, label,
                               &name, true, 5);
        });
    int lines = 0, triangles = 0;
    for (const FBPrimitive& p : primitives)
    {
        for (const FBVertex& v : p.v)
            EXPECT_EQ(200, v.Byte(0));
        if (p.kind == FBPrimitive::LINE)
        {
            ExpectNear(Eye(BKVector(1, 2, 3)), p.v[0].p);
            ExpectNear(Eye(BKVector(1, 12, 3)), p.v[1].p);
            ++lines;
        }
        else
        {
            // Two crossed triangles 2 long pointing at the end.
            ASSERT_EQ(3u, p.v.size());
            ExpectNear(Eye(BKVector(1, 12, 3)), p.v[0].p);
            EXPECT_NEAR(Eye(BKVector(1, 10, 3)).y, p.v[1].p.y, 1e-4f);
            ++triangles;
        }
    }
    EXPECT_EQ(1, lines);
    EXPECT_EQ(2, triangles);
    const auto labels = Labels(m_dc);
    ASSERT_EQ(6u, labels.size());
    EXPECT_EQ(std::u16string(u"Y"), labels[0]->m_text.GetText());
    ExpectNear(BKVector(1, 12, 3), labels[0]->m_position);
    EXPECT_FALSE(labels[0]->m_style.m_bShowAnchorPoint);
    for (int i = 1; i < 6; ++i)
    {
        EXPECT_EQ(BKString::Formatted(u" %d", 2 * (i - 1)).GetText(),
                  std::u16string(labels[i]->m_text.GetText()));
        ExpectNear(BKVector(1, 2 + 2.0f * (i - 1), 3), labels[i]->m_position);
    }
    // Without a head, a text or ticks: the line alone.
    m_dc.ClearLabels();
    const auto bare = Capture(
        [&]
        { BKDrawLabelledAxis(m_dc, BKVector(), BK_UNIT_X, 5, 0, axis, label, nullptr, true, 0); });
    ASSERT_EQ(1u, bare.size());
    EXPECT_EQ(FBPrimitive::LINE, bare[0].kind);
    EXPECT_EQ(0, m_dc.GetLabelDrawer()->GetNumLabels());
}

TEST_F(AxesGL, PlaneSymbolCornersArrowAndTransparency)
{
    // Up along +x in the plane z = 1: u = +x, v = n x u = +y; width 4, height 2.
    const BKVector centre(1, 1, 1), up(1, 0, 0);
    const float front[4] = {1, 0, 0, 1};
    const auto outline = Capture(
        [&]
        {
            m_dc.DrawPlaneSymbol(centre, BKVector(0, 0, 2), &up, 4, 2, true, 1, front, false,
                                 nullptr, false);
        });
    std::vector<BKVector> loop;
    int arrowLines = 0, arrowTriangles = 0;
    for (const FBPrimitive& p : outline)
    {
        for (const FBVertex& v : p.v)
            EXPECT_EQ(255, v.Byte(0));
        if (p.kind == FBPrimitive::POLYGON)
            ++arrowTriangles;
        else if (std::fabs(p.v[0].p.z - p.v[1].p.z) > 1e-4f)
        {
            // The normal arrow: 0.2 of the larger side along the normal.
            ExpectNear(Eye(centre), p.v[0].p);
            ExpectNear(Eye(centre + BKVector(0, 0, 0.8f)), p.v[1].p);
            ++arrowLines;
        }
        else
            loop.push_back(p.v[0].p);
    }
    EXPECT_EQ(1, arrowLines);
    EXPECT_EQ(2, arrowTriangles);
    ASSERT_EQ(4u, loop.size());
    const BKVector corners[4] = {BKVector(3, 2, 1), BKVector(-1, 2, 1), BKVector(-1, 0, 1),
                                 BKVector(3, 0, 1)};
    for (int i = 0; i < 4; ++i)
        ExpectNear(Eye(corners[i]), loop[i]);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Without an up vector the rectangle still lies in the plane with its sides 4 and 2.
    const auto free = Capture(
        [&]
        {
            m_dc.DrawPlaneSymbol(centre, BKVector(1, 1, 0), nullptr, 4, 2, false, 1, nullptr, false,
                                 nullptr, false);
        });
    ASSERT_EQ(4u, free.size());
    for (int i = 0; i < 4; ++i)
    {
        const BKVector a = free[i].v[0].p, b = free[(i + 1) % 4].v[0].p;
        EXPECT_NEAR(0.0f, (a - Eye(centre)).Dot(BKVector(1, 1, 0)), 1e-4f);
        EXPECT_NEAR(i % 2 == 0 ? 4.0f : 2.0f, a.GetDistance(b), 1e-4f);
    }

    // Filled and transparent: blending and depth writes are back afterwards; the two sides
    // take their own materials.
    const float halfRed[4] = {1, 0, 0, 0.5f}, back[4] = {0, 0, 1, 1};
    m_dc.SetDepthMask(true);
    const auto filled = Capture(
        [&]
        {
            m_dc.DrawPlaneSymbol(centre, BKVector(0, 0, 1), &up, 4, 2, false, 1, halfRed, true,
                                 back, true);
        });
    ASSERT_FALSE(filled.empty());
    for (const FBPrimitive& p : filled)
        for (const FBVertex& v : p.v)
            EXPECT_NEAR(1.0f, v.p.z + 20, 1e-4f);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    GLint twoSided = 1;
    glGetIntegerv(GL_LIGHT_MODEL_TWO_SIDE, &twoSided);
    EXPECT_EQ(0, twoSided);
    float material[4];
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, material);
    EXPECT_FLOAT_EQ(1.0f, material[2]);
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, material);
    EXPECT_FLOAT_EQ(0.5f, material[3]);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
}

TEST_F(AxesGL, DistanceMeasureLabelsLinesAndMarkers)
{
    const BKVector a(0, 0, 0), b(3, 4, 0);
    struct Case
    {
        const char16_t* fixed;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"", u"d=5 mm"},
        {u" \t\r\n", u"d=5 mm"},
        {u"gap", u"d=gap mm"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::u16string(c.fixed).size());
        m_dc.ClearLabels();
        BKDistanceMeasureStyle style;
        style.m_bShowLabel = true;
        style.m_sPrefix = u"d=";
        style.m_sSuffix = u" mm";
        style.m_sFixedText = c.fixed;
        style.m_labelStyle.m_iFont = 4;
        m_dc.DrawDistanceMeasure(a, b, style);
        const auto labels = Labels(m_dc);
        ASSERT_EQ(1u, labels.size());
        EXPECT_EQ(std::u16string(c.expected), labels[0]->m_text.GetText());
        ExpectNear(BKVector(1.5f, 2, 0), labels[0]->m_position);
        EXPECT_EQ(4, labels[0]->m_style.m_iFont);
    }
    m_dc.ClearLabels();

    // Markers are small spheres about the points in their colours; the line joins them.
    BKDistanceMeasureStyle style;
    style.m_firstMarkerColor = BKRGBColor(255, 0, 0);
    style.m_secondMarkerColor = BKRGBColor(0, 255, 0);
    style.m_lineColor = BKRGBColor(0, 0, 255);
    m_dc.SetLighting(false);
    auto count = [&](const BKVector& second, bool onTop, int& nearA, int& nearB, int& lines)
    {
        nearA = nearB = lines = 0;
        style.m_bOnTop = onTop;
        for (const FBPrimitive& p : Capture([&] { m_dc.DrawDistanceMeasure(a, second, style); }))
        {
            if (p.kind == FBPrimitive::LINE)
            {
                ExpectNear(Eye(a), p.v[0].p);
                ExpectNear(Eye(second), p.v[1].p);
                EXPECT_EQ(255, p.v[0].Byte(2));
                ++lines;
                continue;
            }
            // 20 units away at zoom 1: radius 0.1.
            const bool first = p.v[0].p.GetDistance(Eye(a)) < 0.2f;
            for (const FBVertex& v : p.v)
                EXPECT_NEAR(0.1f, v.p.GetDistance(Eye(first ? a : second)), 1e-3f);
            ++(first ? nearA : nearB);
        }
    };
    int nearA, nearB, lines;
    count(b, false, nearA, nearB, lines);
    EXPECT_GT(nearA, 0);
    EXPECT_EQ(nearA, nearB);
    EXPECT_EQ(1, lines);
    // On top the line is drawn twice: stippled through the model, then solid.
    count(b, true, nearA, nearB, lines);
    EXPECT_EQ(2, lines);
    // An undefined point: its marker, the line and the label are left out.
    style.m_bShowLabel = true;
    count(BK_UNDEFINED_VECTOR, false, nearA, nearB, lines);
    EXPECT_GT(nearA, 0);
    EXPECT_EQ(0, nearB);
    EXPECT_EQ(0, lines);
    EXPECT_EQ(0, m_dc.GetLabelDrawer()->GetNumLabels());
}

TEST_F(AxesGL, OnTopMeasuresRestoreTheDepthStatesTheCacheKnew)
{
    BKDistanceMeasureStyle style;
    style.m_bOnTop = true;
    style.m_bShowMarkers = false;
    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on);
        m_dc.SetDepthTest(on);
        m_dc.SetDepthMask(on);
        Capture([&] { m_dc.DrawDistanceMeasure(BKVector(), BKVector(1, 0, 0), style); });
        EXPECT_EQ(on, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE);
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(on, mask == GL_TRUE);
        EXPECT_FALSE(glIsEnabled(GL_LINE_STIPPLE));
    }
    // States the cache did not know stay off afterwards.
    m_dc.SetStateCacheInvalid(true);
    BKAngleMeasureStyle angle;
    angle.m_bOnTop = true;
    angle.m_bShowMarkers = false;
    Capture([&] { m_dc.DrawAngleMeasure(BK_UNIT_X, BKVector(), BK_UNIT_Y, angle); });
    EXPECT_FALSE(m_dc.IsDepthTestOn());
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(AxesGL, AngleMeasureLegsArcAndLabel)
{
    // A right angle at (1, 1, 0) between legs 4 along +x and 2 along +y.
    const BKVector vertex(1, 1, 0), first = vertex + BKVector(4, 0, 0),
                                    third = vertex + BKVector(0, 2, 0);
    BKAngleMeasureStyle style;
    style.m_bShowMarkers = false;
    style.m_sPrefix = u"A=";
    style.m_sSuffix = u" deg";
    const float r = 2 * 33.33f / 100;
    std::vector<BKVector> legs, arc;
    for (const FBPrimitive& p :
         Capture([&] { m_dc.DrawAngleMeasure(first, vertex, third, style); }))
    {
        ASSERT_EQ(FBPrimitive::LINE, p.kind);
        const bool leg = std::fabs(p.v[0].p.GetDistance(Eye(vertex)) - r) > 1e-3f ||
                         std::fabs(p.v[1].p.GetDistance(Eye(vertex)) - r) > 1e-3f;
        for (const FBVertex& v : p.v)
        {
            (leg ? legs : arc).push_back(v.p);
            if (leg)
                EXPECT_EQ(255, v.Byte(1));
            else
            {
                // Magenta, between the legs.
                EXPECT_EQ(0, v.Byte(1));
                EXPECT_GE(v.p.x - Eye(vertex).x, -1e-4f);
                EXPECT_GE(v.p.y - Eye(vertex).y, -1e-4f);
                EXPECT_NEAR(Eye(vertex).z, v.p.z, 1e-4f);
            }
        }
    }
    ASSERT_EQ(4u, legs.size());
    ExpectNear(Eye(first), legs[0]);
    ExpectNear(Eye(vertex), legs[1]);
    ExpectNear(Eye(vertex), legs[2]);
    ExpectNear(Eye(third), legs[3]);
    // int(16 x pi / 2) = 25 slices: 26 points from +y round to +x.
    EXPECT_EQ(26u, CountDistinct(arc));
    auto labels = Labels(m_dc);
    ASSERT_EQ(1u, labels.size());
    EXPECT_EQ(std::u16string(u"A=90.000 deg"), labels[0]->m_text.GetText());
    // On the bisector at the arc's radius.
    ExpectNear(vertex + BKVector(r, r, 0) / std::sqrt(2.0f), labels[0]->m_position);

    // In radians; legs along one line span no arc but keep their legs and label.
    m_dc.ClearLabels();
    style.m_bDegrees = false;
    Capture([&] { m_dc.DrawAngleMeasure(first, vertex, third, style); });
    labels = Labels(m_dc);
    ASSERT_EQ(1u, labels.size());
    EXPECT_EQ(std::u16string(u"A=1.571 deg"), labels[0]->m_text.GetText());
    m_dc.ClearLabels();
    const auto straight =
        Capture([&] { m_dc.DrawAngleMeasure(first, vertex, vertex - BKVector(2, 0, 0), style); });
    EXPECT_EQ(2u, straight.size());
    labels = Labels(m_dc);
    ASSERT_EQ(1u, labels.size());
    EXPECT_EQ(std::u16string(u"A=3.142 deg"), labels[0]->m_text.GetText());

    // An undefined vertex: only the markers of the other two points.
    m_dc.ClearLabels();
    style.m_bShowMarkers = true;
    const auto undefined =
        Capture([&] { m_dc.DrawAngleMeasure(first, BK_UNDEFINED_VECTOR, third, style); });
    ASSERT_FALSE(undefined.empty());
    for (const FBPrimitive& p : undefined)
    {
        EXPECT_EQ(FBPrimitive::POLYGON, p.kind);
        EXPECT_TRUE(p.v[0].p.GetDistance(Eye(first)) < 0.2f ||
                    p.v[0].p.GetDistance(Eye(third)) < 0.2f);
    }
    EXPECT_EQ(0, m_dc.GetLabelDrawer()->GetNumLabels());
}

namespace
{
// Window pixels: the measurement's line along the row y = 24.
class AxesPixelsGL : public kavtest::TextGL
{
};
} // namespace

TEST_F(AxesPixelsGL, AnOnTopLineShowsStippledWhereTheModelHidesIt)
{
    m_dc.SetDepthTest(true);
    m_dc.SetDepthMask(true);
    m_dc.SetLighting(false);
    // An opaque quad nearer the eye over the left half.
    glColor3ub(0, 0, 255);
    glBegin(GL_QUADS);
    glVertex3f(0, 0, 0.5f);
    glVertex3f(48, 0, 0.5f);
    glVertex3f(48, 48, 0.5f);
    glVertex3f(0, 48, 0.5f);
    glEnd();
    BKDistanceMeasureStyle style;
    style.m_bShowMarkers = false;
    style.m_bOnTop = true;
    style.m_lineColor = BKRGBColor(255, 255, 255);
    m_dc.DrawDistanceMeasure(BKVector(0, 24.5f, 0), BKVector(96, 24.5f, 0), style);
    const auto row = kavtest::ReadRGBPixels(W, H);
    int hiddenWhite = 0, hiddenBlue = 0;
    for (int x = 4; x < 44; ++x)
    {
        const kavtest::RGB p = row[24 * W + x];
        hiddenWhite += p == kavtest::RGB{255, 255, 255};
        hiddenBlue += p == kavtest::RGB{0, 0, 255};
    }
    // Pattern 0x3333: two pixels on, two off.
    EXPECT_EQ(20, hiddenWhite);
    EXPECT_EQ(20, hiddenBlue);
    for (int x = 52; x < 92; ++x)
        EXPECT_EQ((kavtest::RGB{255, 255, 255}), row[24 * W + x]) << x;
}
