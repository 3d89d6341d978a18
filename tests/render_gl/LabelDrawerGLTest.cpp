// The label drawer on a real context: the depth probe that hides labels behind geometry, the
// boxes and lines of the overlay, and the GL state it leaves behind.
#include "BKOLabel.h"
#include "BKOPlane.h"
#include "TextGLFixture.h"

#include <GL/glu.h>

using kavtest::ExpectedText;
using kavtest::PixelSet;
using kavtest::RGB;
using kavtest::SystemFont;

namespace
{
constexpr RGB kQuad{51, 51, 153};
constexpr RGB kBackground{255, 255, 204}; // the default box colour
constexpr RGB kText{0, 0, 255};
constexpr RGB kBorder{255, 0, 0};

// A perspective camera five units in front of the origin, looking down -z, whose window is as
// wide as the distance at every depth (the views' frustum at zoom 1): the plane z = 0 shows x
// from -2.5 to 2.5 and y from -1.25 to 1.25.
class LabelDrawerGL : public kavtest::TextGL
{
protected:
    void SetUp() override
    {
        TextGL::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(m_dc.SetProjection(1, 20, true, BKFloatRect(-0.5f, -0.25f, 0.5f, 0.25f), 1));
        glTranslatef(0, 0, -5);
        m_dc.UpdateModelviewMatrix();
        m_dc.SetZoomFactor(1);
        m_dc.SetSceneExtent(10);
    }

    // Drawing labels leaves lighting on, as the views expect of their overlays.
    void DrawQuad(float z)
    {
        m_dc.SetLighting(false);
        glColor3ub(kQuad.r, kQuad.g, kQuad.b);
        glBegin(GL_QUADS);
        glVertex3f(-3, -2, z);
        glVertex3f(3, -2, z);
        glVertex3f(3, 2, z);
        glVertex3f(-3, 2, z);
        glEnd();
    }

    // The scene point that projects to the window pixel position (x, y) in the plane z = 0.
    BKVector PointAt(double x, double y) const
    {
        double wx, wy, wz, ox, oy, oz;
        gluProject(0, 0, 0, m_dc.GetModelviewMatrixD(), m_dc.GetProjectionMatrixD(),
                   m_dc.GetViewport(), &wx, &wy, &wz);
        gluUnProject(x, y, wz, m_dc.GetModelviewMatrixD(), m_dc.GetProjectionMatrixD(),
                     m_dc.GetViewport(), &ox, &oy, &oz);
        return BKVector(static_cast<float>(ox), static_cast<float>(oy), 0.0f);
    }

    static int Count(const RGB& colour)
    {
        int n = 0;
        for (const RGB& p : kavtest::ReadRGBPixels(W, H))
            n += p == colour;
        return n;
    }

    static PixelSet PixelsOf(const RGB& colour)
    {
        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(W, H);
        PixelSet set;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (pixels[y * W + x] == colour)
                    set.insert({x, y});
        return set;
    }

    BKLabel MakeLabel(const char16_t* text, const BKVector& at, int font = 2)
    {
        BKLabel label(text);
        label.SetPosition(at);
        label.m_style.m_iFont = font;
        label.SetColorBytes(BK_LABEL_TEXT_COLOR, kText.r, kText.g, kText.b, 255);
        label.SetColorBytes(BK_LABEL_BORDER_COLOR, kBorder.r, kBorder.g, kBorder.b, 255);
        return label;
    }
};
} // namespace

TEST_F(LabelDrawerGL, AnAnchorBehindAnOpaqueFaceHidesItsLabel)
{
    struct Case
    {
        const char* name;
        float anchorZ;
        bool quad, alwaysVisible, drawn;
    };
    const Case cases[] = {
        {"in front of the face", 1, true, false, true},
        {"on the face", 0, true, false, true},
        {"behind the face", -1, true, false, false},
        {"behind, always visible", -1, true, true, true},
        {"behind nothing", -1, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (c.quad)
            DrawQuad(0);
        BKLabel label = MakeLabel(u"n12", BKVector(0, 0, c.anchorZ));
        label.SetAlwaysVisible(c.alwaysVisible);
        ASSERT_TRUE(m_dc.AddLabel(label));
        ASSERT_TRUE(m_dc.DrawLabels());
        EXPECT_EQ(m_dc.GetLabelDrawer()->GetLabel(0)->m_bVisible, c.drawn);
        EXPECT_EQ(Count(kBackground) > 20, c.drawn);
        EXPECT_EQ(Count(kText) > 0, c.drawn);
        if (c.quad)
        {
            EXPECT_GT(Count(kQuad), 1000) << "the face itself stays";
        }
        EXPECT_TRUE(m_dc.ClearLabels());
    }
}

TEST_F(LabelDrawerGL, LinesAreDrawnFromTheTopInABoxAroundTheLongest)
{
    // Anchored at window (48, 12), exactly: the two lines need 32 of the 48 rows.
    BKLabel label = MakeLabel(u"L\nLLL", BKVector(0, -0.625f, 0));
    label.SetAlwaysVisible(true);
    label.SetShowAnchorPoint(false);
    BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
    BKBitmapFont& font = *m_dc.GetFont(2);
    const int lineHeight = font.GetAscent() + font.GetDescent();
    const BKIntPair size = drawer.ComputeLabelSize(label);
    EXPECT_EQ(size.first, font.GetTextWidth(u"LLL"));
    EXPECT_EQ(size.second, lineHeight);
    const BKIntPair box = BKLabelBoxSize(size, 2);
    EXPECT_EQ(box.first, font.GetTextWidth(u"LLL") + 6);
    EXPECT_EQ(box.second, 2 * lineHeight + 6);
    ASSERT_TRUE(m_dc.AddLabel(label));
    ASSERT_TRUE(m_dc.DrawLabels());
    // The anchor is the box's lower-left corner.
    const BKVector& at = drawer.GetLabel(0)->m_windowPosition;
    ASSERT_EQ(at.x, W / 2);
    ASSERT_EQ(at.y, 12);
    const int x = W / 2, y = 12;
    const int bottomBaseline = y + 3 + font.GetDescent();
    auto system = SystemFont(10);
    PixelSet expected = ExpectedText(*system, u"LLL", x + 3, bottomBaseline);
    const PixelSet top = ExpectedText(*system, u"L", x + 3, bottomBaseline + lineHeight);
    expected.insert(top.begin(), top.end());
    EXPECT_EQ(PixelsOf(kText), expected);
    // Box and border fill the rectangle of the box size from the anchor; the border is a
    // line on the rectangle's edges.
    const std::vector<RGB> pixels = kavtest::ReadRGBPixels(W, H);
    auto inBox = [&](int px, int py)
    {
        const RGB p = pixels[py * W + px];
        return p == kBackground || p == kBorder || p == kText;
    };
    EXPECT_TRUE(inBox(x + 1, y + 1));
    EXPECT_TRUE(inBox(x + box.first - 2, y + box.second - 2));
    EXPECT_FALSE(inBox(x + box.first + 1, y + 1));
    EXPECT_FALSE(inBox(x + 1, y + box.second + 1));
    EXPECT_FALSE(inBox(x - 2, y + 1));
    EXPECT_GT(Count(kBorder), 2 * (box.first + box.second) - 8);
}

TEST_F(LabelDrawerGL, EmptyTextsGetAMarginBoxAndUnknownFontsDrawWithFontZero)
{
    BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
    BKLabel empty = MakeLabel(u"", BKVector(0, 0, 0));
    const BKIntPair size = drawer.ComputeLabelSize(empty);
    EXPECT_EQ(size.first, 0);
    EXPECT_EQ(size.second, 0);
    EXPECT_EQ(BKLabelBoxSize(size, empty.m_text.GetNumLines()).first, 6);
    EXPECT_EQ(BKLabelBoxSize(size, empty.m_text.GetNumLines()).second, 6);
    // A font index from a result file outside 0 to 9 draws with font 0.
    for (int font : {99, -4})
    {
        SCOPED_TRACE(font);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BKLabel label = MakeLabel(u"Lg", BKVector(0, 0, 0), font);
        label.SetAlwaysVisible(true);
        ASSERT_TRUE(m_dc.AddLabel(label));
        ASSERT_TRUE(m_dc.DrawLabels());
        m_dc.ClearLabels();
        const int baseline = H / 2 + 3 + m_dc.GetFont(0)->GetDescent();
        EXPECT_EQ(PixelsOf(kText), ExpectedText(*SystemFont(8), u"Lg", W / 2 + 3, baseline));
    }
    // Without the box the text is centred on the anchor's height, no background is drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BKLabel bare = MakeLabel(u"Lg", BKVector(0, 0, 0), 0);
    bare.SetShowBox(false);
    bare.SetAlwaysVisible(true);
    ASSERT_TRUE(m_dc.AddLabel(bare));
    ASSERT_TRUE(m_dc.DrawLabels());
    EXPECT_EQ(Count(kBackground), 0);
    const float baseline = H / 2 - m_dc.GetFont(0)->GetAscent() * 0.5f;
    EXPECT_EQ(PixelsOf(kText),
              ExpectedText(*SystemFont(8), u"Lg", W / 2 + 3, static_cast<int>(baseline)));
}

TEST_F(LabelDrawerGL, AnchorsInTheOuterBandOrOutsideAreHidden)
{
    struct Case
    {
        double x, y;
        bool inside;  // projects into the viewport
        bool visible; // passes the probe with nothing in front
    };
    const Case cases[] = {
        {0.5, 20, true, false},     {1.5, 20, true, true},  {W - 2.5, 20, true, true},
        {W - 1.5, 20, true, false}, {30, 0.5, true, false}, {30, H - 1.5, true, false},
        {30, 1.5, true, true},      {-3, 20, false, false}, {30, H + 4, false, false},
    };
    for (const Case& c : cases)
    {
        for (bool always : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " always " << always);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            BKLabel label = MakeLabel(u"a", PointAt(c.x, c.y));
            label.SetAlwaysVisible(always);
            ASSERT_TRUE(m_dc.AddLabel(label));
            ASSERT_TRUE(m_dc.DrawLabels());
            const BKLabel& kept = *m_dc.GetLabelDrawer()->GetLabel(0);
            EXPECT_EQ(kept.m_bVisible, c.inside && (always || c.visible));
            if (c.inside)
            {
                EXPECT_NEAR(kept.m_windowPosition.x, c.x, 1e-3);
                EXPECT_NEAR(kept.m_windowPosition.y, c.y, 1e-3);
            }
            EXPECT_EQ(Count(kBorder) > 0, kept.m_bVisible);
            m_dc.ClearLabels();
        }
    }
}

TEST_F(LabelDrawerGL, DrawingRestoresClipPlanesAndLeavesTheSceneState)
{
    // A plane that cuts away everything: while the labels draw it must be off.
    const BKPlane all(0, 0, 0, -1);
    const BKPlane half(1, 0, 0, 0);
    m_dc.SetClipPlane(1, &all);
    m_dc.SetClipPlane(3, &half);
    BKLabel label = MakeLabel(u"a", BKVector(0, 0, 0));
    label.SetAlwaysVisible(true);
    ASSERT_TRUE(m_dc.AddLabel(label));
    m_dc.SetLighting(false);
    ASSERT_TRUE(m_dc.DrawLabels());
    EXPECT_GT(Count(kBackground), 20);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(glIsEnabled(GL_CLIP_PLANE0 + i) == GL_TRUE, i == 1 || i == 3) << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    int depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS);
    // The scene's projection and model-view are back.
    double projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int k = 0; k < 16; ++k)
        EXPECT_DOUBLE_EQ(projection[k], m_dc.GetProjectionMatrixD()[k]);
    float modelview[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_FLOAT_EQ(modelview[14], -5.0f);
    EXPECT_EQ(m_dc.GetOverlayDepth(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(LabelDrawerGL, NumberLabelsOfTheDrawContextAreDrawnAndCleared)
{
    m_dc.SetNumberFormat(u"%.2f");
    const BKRGBColor blue(0, 0, 255);
    ASSERT_TRUE(m_dc.AddNumberLabel(2.5f, BKVector(0, 0, 0), &blue));
    ASSERT_TRUE(m_dc.AddTextLabel(u"x", BKVector(-2, -0.9f, 0), nullptr));
    ASSERT_TRUE(m_dc.DrawLabels());
    const BKLabelDrawer& drawer = *m_dc.GetLabelDrawer();
    ASSERT_EQ(drawer.GetNumLabels(), 2);
    EXPECT_EQ(drawer.GetLabel(0)->m_text, BKString(u"2.50"));
    const int baseline = H / 2 + 3 + m_dc.GetFont(0)->GetDescent();
    EXPECT_EQ(PixelsOf(kText), ExpectedText(*SystemFont(8), u"2.50", W / 2 + 3, baseline));
    EXPECT_TRUE(drawer.GetLabel(1)->m_bVisible);
    ASSERT_TRUE(m_dc.ClearLabels());
    EXPECT_EQ(drawer.GetNumLabels(), 0);
}

TEST_F(LabelDrawerGL, ASubViewportIsMeasuredFromItsOrigin)
{
    // A viewport of 64 x 32 at (16, 8): the origin projects to its middle, window (48, 24).
    ASSERT_TRUE(m_dc.SetViewport(16, 8, 64, 32, 1));
    ASSERT_TRUE(m_dc.SetProjection(1, 20, true, BKFloatRect(-0.5f, -0.25f, 0.5f, 0.25f), 1));
    glTranslatef(0, 0, -5);
    m_dc.UpdateModelviewMatrix();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    BKLabel label = MakeLabel(u"", BKVector(0, 0, 0));
    label.SetShowAnchorPoint(false);
    ASSERT_TRUE(m_dc.AddLabel(label));
    ASSERT_TRUE(m_dc.DrawLabels());
    const BKLabel& kept = *m_dc.GetLabelDrawer()->GetLabel(0);
    EXPECT_TRUE(kept.m_bVisible);
    EXPECT_EQ(kept.m_windowPosition.x, 32);
    EXPECT_EQ(kept.m_windowPosition.y, 16);
    // The 6 x 6 box of the empty text starts at the anchor's window pixel.
    const std::vector<RGB> pixels = kavtest::ReadRGBPixels(W, H);
    EXPECT_EQ(pixels[26 * W + 50], kBackground);
    EXPECT_NE(pixels[26 * W + 58], kBackground);
    EXPECT_NE(pixels[18 * W + 34], kBackground);
}

TEST_F(LabelDrawerGL, TheProbeWritesDepthWhateverTheSceneLeftAndRefusesAnOpenOverlay)
{
    m_dc.SetDepthMask(false);
    m_dc.SetDepthFunc(GL_ALWAYS);
    ASSERT_TRUE(m_dc.AddLabel(MakeLabel(u"a", BKVector(0, 0, 0.5f))));
    ASSERT_TRUE(m_dc.DrawLabels());
    EXPECT_TRUE(m_dc.GetLabelDrawer()->GetLabel(0)->m_bVisible);
    EXPECT_GT(Count(kBackground), 20);
    // With an overlay of the caller's open the labels are not drawn, and its overlay stays.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_TRUE(m_dc.BeginOverlayNormalized());
    EXPECT_FALSE(m_dc.DrawLabels());
    EXPECT_EQ(m_dc.GetOverlayDepth(), 1);
    EXPECT_EQ(Count(kBackground), 0);
    EXPECT_TRUE(m_dc.EndOverlay());
}
