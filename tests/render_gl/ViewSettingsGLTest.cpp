// What the view's settings draw, read back from a p-buffer: every background type, the
// fixed axis cross at its anchor and the info box in its corner.
#include "BKOAxisCross.h"
#include "BKOBackground.h"
#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOFog.h"
#include "BKOImage.h"
#include "BKOInfoBox.h"
#include "BKORenderContextWin.h"
#include "BKORenderSettings.h"
#include "BKOViewLogo.h"

#include "GLPixels.h"
#include "TextGLFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using kavtest::ReadRGBPixels;
using kavtest::RGB;

RGB ToRGB(const BKRGBColor& c)
{
    return RGB{c.r, c.g, c.b};
}

// A draw context on its own p-buffer of the given size, viewport over all of it.
class SettingsGL : public ::testing::Test
{
protected:
    void Open(int width, int height)
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        kavtest::PinMenuFont();
        m_width = width;
        m_height = height;
        m_context = std::make_unique<BKRenderContextWin>();
        ASSERT_TRUE(m_context->CreatePBuffer(BKIntPair(width, height)));
        m_context->SetAutoDelete(false);
        m_dc.SetRenderContext(m_context.get());
        ASSERT_TRUE(m_dc.MakeCurrent());
        m_dc.SetDefaultState();
        m_dc.SetDither(false);
        ASSERT_TRUE(m_dc.SetViewport(0, 0, width, height, 1));
        ASSERT_TRUE(m_dc.SetProjection(1, 10, false, BKFloatRect(-1, -1, 1, 1), 1));
        m_dc.UpdateModelviewMatrix();
        // A colour no drawing here uses, so that a missing clear shows.
        const BKRGBColor stale(250, 0, 250);
        m_dc.Clear(&stale);
    }
    void TearDown() override
    {
        if (!m_context)
            return;
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    std::vector<RGB> Pixels() const { return ReadRGBPixels(m_width, m_height); }
    RGB At(int x, int y) const { return Pixels()[y * m_width + x]; }

    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<BKRenderContextWin> m_context;
    BKDrawContext m_dc;
};

// Corner colours a few units apart: interpolation at the pixel centres next to a corner
// rounds to the corner's own colour, yet every corner is told apart.
const BKRGBColor kBL(100, 100, 100), kBR(100, 100, 104), kTR(100, 104, 104), kTL(104, 100, 100),
    kCC(102, 102, 102);

BKBackground Gradient(int type)
{
    BKBackground bg;
    bg.SetType(type);
    bg.SetBottomLeftColor(kBL);
    bg.SetBottomRightColor(kBR);
    bg.SetTopRightColor(kTR);
    bg.SetTopLeftColor(kTL);
    bg.SetCenterColor(kCC);
    return bg;
}

TEST_F(SettingsGL, BackgroundTypes)
{
    Open(64, 64);
    struct Case
    {
        int type;
        BKRGBColor bl, br, tr, tl, centre;
    };
    const BKRGBColor mid(102, 100, 100);      // halfway from bottom left to top left
    const BKRGBColor diagonal(100, 102, 102); // halfway from bottom left to top right
    const std::vector<Case> cases = {
        {BKBackground::SINGLE, kCC, kCC, kCC, kCC, kCC},
        // The vertical gradients use only the left-hand colours.
        {BKBackground::TOP_BOTTOM, kBL, kBL, kTL, kTL, mid},
        {BKBackground::TOP_MIDDLE_BOTTOM, kBL, kBL, kTL, kTL, kCC},
        {BKBackground::CORNERS, kBL, kBR, kTR, kTL, diagonal},
        {BKBackground::RADIAL, kBL, kBR, kTR, kTL, kCC},
        // An image background without an image, and unknown types, clear to the centre.
        {BKBackground::IMAGE, kCC, kCC, kCC, kCC, kCC},
        {99, kCC, kCC, kCC, kCC, kCC},
        {-1, kCC, kCC, kCC, kCC, kCC},
    };
    for (const Case& c : cases)
    {
        const BKRGBColor stale(250, 0, 250);
        m_dc.Clear(&stale);
        Gradient(c.type).Clear(m_dc, false);
        const std::vector<RGB> p = Pixels();
        EXPECT_EQ(p[0], ToRGB(c.bl)) << c.type;
        EXPECT_EQ(p[63], ToRGB(c.br)) << c.type;
        EXPECT_EQ(p[63 * 64 + 63], ToRGB(c.tr)) << c.type;
        EXPECT_EQ(p[63 * 64], ToRGB(c.tl)) << c.type;
        // The pixel just above and right of the middle.
        EXPECT_EQ(p[32 * 64 + 32], ToRGB(c.centre)) << c.type;
    }
}

TEST_F(SettingsGL, BackgroundClearingAndState)
{
    Open(32, 24);
    // A view with nothing to show clears to the empty-view colour.
    BKBackground bg = Gradient(BKBackground::CORNERS);
    bg.Clear(m_dc, true);
    for (const RGB& p : Pixels())
        ASSERT_EQ(p, (RGB{128, 128, 128}));

    // One colour for every type makes every gradient plain.
    for (int type = 0; type <= 4; ++type)
    {
        BKBackground plain = Gradient(type);
        plain.SetColor(BKRGBColor(10, 200, 30));
        plain.Clear(m_dc, false);
        for (const RGB& p : Pixels())
            ASSERT_EQ(p, (RGB{10, 200, 30})) << type;
    }

    // Changing the top-right colour of a two-band gradient changes nothing on screen.
    BKBackground twoBands = Gradient(BKBackground::TOP_BOTTOM);
    twoBands.Clear(m_dc, false);
    const std::vector<RGB> before = Pixels();
    twoBands.SetTopRightColor(BKRGBColor(255, 0, 0));
    twoBands.Clear(m_dc, false);
    EXPECT_EQ(Pixels(), before);

    // The gradient leaves the matrices and depth state as it found them, depth cleared.
    double projection[16], projectionAfter[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    Gradient(BKBackground::RADIAL).Clear(m_dc, false);
    glGetDoublev(GL_PROJECTION_MATRIX, projectionAfter);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(projection[k], projectionAfter[k]) << k;
    double modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    EXPECT_EQ(modelview[12], 1.0);
    EXPECT_EQ(modelview[14], 3.0);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    float depth = 0.0f;
    glReadPixels(5, 5, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);
}

TEST_F(SettingsGL, FixedAxisCrossAtItsAnchor)
{
    Open(160, 120);
    const BKRGBColor black(0, 0, 0);
    for (bool draw3D : {false, true})
    {
        m_dc.Clear(&black);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        m_dc.UpdateModelviewMatrix();
        BKAxisCross ax;
        ax.SetFixedDraw3D(draw3D);
        ax.SetFixedAnchor(BKAxisCross::BOTTOM_RIGHT);
        ax.SetFixedOffset(BKIntPair(45, 45));
        int vp[4];
        ASSERT_TRUE(ax.GetFixedViewport(160, 120, vp));
        EXPECT_EQ(vp[0], 70);
        ax.DrawFixed(m_dc, BKRGBColor(255, 255, 255));

        // Everything lies in the cross's viewport, which starts 45 left of the anchor.
        const std::vector<RGB> p = Pixels();
        int lit = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (p[y * 160 + x] != RGB{0, 0, 0})
                {
                    ++lit;
                    EXPECT_GE(x, 70) << draw3D << " " << x << "," << y;
                }
        EXPECT_GT(lit, 100) << draw3D;
        // The x-y quadrant triangles next to the axis origin at the anchor (115, 45), in the
        // unlit axis colours: x below the diagonal, y above it.
        EXPECT_EQ(p[(45 + 4) * 160 + 115 + 10], (RGB{255, 75, 75})) << draw3D;
        EXPECT_EQ(p[(45 + 10) * 160 + 115 + 4], (RGB{75, 255, 75})) << draw3D;
        // Viewport, projection and model-view come back.
        EXPECT_EQ(m_dc.GetViewportPushDepth(), 0);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 160);
        EXPECT_EQ(viewport[3], 120);
        EXPECT_EQ(m_dc.GetOverlayDepth(), 0);
    }

    // A window smaller than the box shows no cross.
    m_dc.Clear(&black);
    BKAxisCross big;
    big.SetFixedSize(BKIntPair(200, 90));
    big.DrawFixed(m_dc, BKRGBColor(255, 255, 255));
    for (const RGB& px : Pixels())
        ASSERT_EQ(px, (RGB{0, 0, 0}));
}

TEST_F(SettingsGL, InfoBoxInTheLowerRightCorner)
{
    Open(400, 200);
    const BKRGBColor black(0, 0, 0);
    m_dc.Clear(&black);
    BKBitmapFont* font = m_dc.GetFont(0);
    ASSERT_NE(font, nullptr);
    const int L = font->GetTextHeight(BKString(u"A")) + 1;
    ASSERT_GT(L, 1);

    BKInfoBox box;
    box.SetUserMode(true);
    box.SetAutoWidth(false);
    box.SetTransparent(false);
    box.SetCustomText(BKString(u"x"));
    box.Draw(m_dc);
    // Two rows (the line and the empty row after it) less the last one's gap, 3 pixels of
    // margin above and below: box (237, 2) to (397, 2 + 2 L - 1 + 6).
    const int top = 2 * L + 7;
    EXPECT_EQ(At(300, 4), (RGB{0, 0, 200}));
    EXPECT_EQ(At(390, 4), (RGB{0, 0, 200}));
    EXPECT_EQ(At(237, 5), (RGB{50, 200, 255}));
    EXPECT_EQ(At(396, 5), (RGB{50, 200, 255}));
    EXPECT_EQ(At(300, 2), (RGB{50, 200, 255}));
    EXPECT_EQ(At(236, 5), (RGB{0, 0, 0}));
    EXPECT_EQ(At(397, 5), (RGB{0, 0, 0}));
    EXPECT_EQ(At(300, 1), (RGB{0, 0, 0}));
    EXPECT_EQ(At(300, top), (RGB{0, 0, 0}));
    EXPECT_EQ(At(300, top - 1), (RGB{50, 200, 255}));

    // Blended: 170 of 255 of the blue over black.
    m_dc.Clear(&black);
    box.SetTransparent(true);
    box.Draw(m_dc);
    const RGB blended = At(300, 4);
    EXPECT_EQ(blended.r, 0);
    EXPECT_NEAR(blended.b, 133, 1);
}

// The box of a default view: two header rows, then the database row.
class OneDatabase : public BKInfoBoxSource
{
public:
    BKString GetViewTitle() const override { return BKString(u"View"); }
    BKString GetApplicationName() const override { return BKString(u"Kavrio"); }
    bool HasDatabase() const override { return true; }
    BKString GetDatabaseName() const override { return BKString(u"crash"); }
    BKString GetAnalysisTitle() const override { return BKString(); }
    int GetNumModels() const override { return 0; }
    BKInfoBoxModel GetModel(int) const override { return {}; }
    int GetNumResults() const override { return 0; }
    BKInfoBoxResult GetResult(int) const override { return {}; }
};

TEST_F(SettingsGL, InfoBoxRowsInHeaderAndTextColours)
{
    Open(400, 200);
    const BKRGBColor black(0, 0, 0);
    m_dc.Clear(&black);
    BKBitmapFont* font = m_dc.GetFont(0);
    ASSERT_NE(font, nullptr);
    const int L = font->GetTextHeight(BKString(u"A")) + 1;
    BKInfoBox box;
    box.SetAutoWidth(false);
    box.SetTransparent(false);
    box.UpdateTexts(OneDatabase());
    box.Draw(m_dc);
    // Three rows: application and title in the header colour, then 2 pixels lower the
    // database in the text colour; the text starts 3 pixels below the box's top, 2 + 3 L - 1
    // + 2 + 6.
    const int textTop = 3 * L + 6;
    const std::vector<RGB> p = Pixels();
    auto count = [&](int y0, int y1, RGB colour)
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 241; x < 393; ++x)
                n += p[y * 400 + x] == colour;
        return n;
    };
    const RGB header{50, 200, 255}, text{255, 255, 255};
    EXPECT_GT(count(textTop - 2 * L, textTop, header), 20);
    EXPECT_EQ(count(textTop - 2 * L, textTop, text), 0);
    EXPECT_GT(count(3, textTop - 2 * L - 2, text), 10);
    EXPECT_EQ(count(3, textTop - 2 * L - 2, header), 0);
}

TEST_F(SettingsGL, OriginCrossScalesWithTheScene)
{
    Open(100, 100);
    ASSERT_TRUE(m_dc.SetProjection(-10, 10, false, BKFloatRect(-5, -5, 5, 5), 1));
    const BKRGBColor black(0, 0, 0);
    // The label batch leaves lighting on, as the scene has it: the second round draws lit.
    for (float extent : {10.0f, 20.0f})
    {
        m_dc.Clear(&black);
        m_dc.SetSceneExtent(extent);
        BKAxisCross ax;
        ax.SetShowOrigin(true);
        ax.SetOriginDraw3D(false);
        ax.SetOriginSphere(false);
        ax.SetOriginMaxTicks(0);
        ax.SetOrigin(BKVector(-4, -4, 0));
        ax.DrawOrigin(m_dc, BKRGBColor(255, 255, 255));
        // The x axis from window (10, 10), 10 pixels a unit, 0.2 of the extent long.
        const int length = static_cast<int>(extent * 0.2f * 10.0f);
        const std::vector<RGB> p = Pixels();
        auto redAt = [&](int x) {
            return p[10 * 100 + x] == RGB{255, 75, 75} || p[9 * 100 + x] == RGB{255, 75, 75};
        };
        EXPECT_TRUE(redAt(10 + length / 2)) << extent;
        EXPECT_FALSE(redAt(10 + length + 8)) << extent;
    }
}

TEST_F(SettingsGL, NoInfoBoxInASmallView)
{
    Open(300, 200);
    const BKRGBColor black(0, 0, 0);
    m_dc.Clear(&black);
    BKInfoBox box;
    box.Draw(m_dc);
    for (const RGB& px : Pixels())
        ASSERT_EQ(px, (RGB{0, 0, 0}));
}
TEST_F(SettingsGL, LogoQuadrantsWhereItsPositionPutsThem)
{
    Open(120, 80);
    const BKRGBColor black(0, 0, 0);
    BKRGBImage* image = new BKRGBImage;
    ASSERT_TRUE(image->Alloc(16, 8, true));
    // Rows bottom-up: red bottom left, green bottom right, blue top left, white top right.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            image->SetPixel(x, y,
                            y < 4 ? (x < 8 ? BKRGBColor(255, 0, 0) : BKRGBColor(0, 255, 0))
                                  : (x < 8 ? BKRGBColor(0, 0, 255) : BKRGBColor(255, 255, 255)));
    BKViewLogo logo;
    logo.SetImage(image);
    logo.SetXScale(2.0f);
    logo.SetYScale(2.0f);
    struct Case
    {
        int position;
        int left, bottom; // of the 32 x 16 rectangle
    };
    const std::vector<Case> cases = {
        {0, 5, 80 - 5 - 16}, {1, 5, 5}, {2, 120 - 5 - 32, 80 - 5 - 16}, {3, 120 - 5 - 32, 5}};
    for (const Case& c : cases)
    {
        m_dc.Clear(&black);
        logo.SetPosition(c.position);
        logo.Draw(m_dc);
        const int l = c.left, b = c.bottom;
        EXPECT_EQ(At(l + 4, b + 3), (RGB{255, 0, 0})) << c.position;
        EXPECT_EQ(At(l + 28, b + 3), (RGB{0, 255, 0})) << c.position;
        EXPECT_EQ(At(l + 4, b + 13), (RGB{0, 0, 255})) << c.position;
        EXPECT_EQ(At(l + 28, b + 13), (RGB{255, 255, 255})) << c.position;
        EXPECT_EQ(At(l - 1, b - 1), (RGB{0, 0, 0})) << c.position;
        EXPECT_EQ(At(l + 32, b + 16), (RGB{0, 0, 0})) << c.position;
    }
    // Half transparent over black; hidden draws nothing.
    m_dc.Clear(&black);
    m_dc.SetLighting(true);
    logo.SetPosition(1);
    logo.SetAlpha(0.5f);
    logo.Draw(m_dc);
    EXPECT_NEAR(At(9, 8).r, 128, 1);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    m_dc.Clear(&black);
    logo.SetShow(false);
    logo.Draw(m_dc);
    EXPECT_EQ(At(9, 8), (RGB{0, 0, 0}));
}

TEST_F(SettingsGL, RenderSettingsOnTheContext)
{
    Open(8, 8);
    BKRenderSettings rs;
    rs.SetDithering(false);
    rs.SetUseZBuffer(false);
    rs.Apply(m_dc);
    EXPECT_FALSE(glIsEnabled(GL_DITHER));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    rs.SetDithering(true);
    rs.SetUseZBuffer(true);
    rs.Apply(m_dc);
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    // The software renderer is none of the known drivers.
    rs.AutoDetect(*m_context);
    EXPECT_TRUE(rs.GetByteNormals());
    EXPECT_FALSE(rs.GetFinishAfterDrawing());
}

TEST_F(SettingsGL, FogParameters)
{
    Open(8, 8);
    BKBackground bg;
    bg.SetType(BKBackground::TOP_BOTTOM);
    bg.SetCenterColor(BKRGBColor(51, 102, 255));
    BKFog fog;
    fog.Apply(m_dc, 50.0f, &bg);
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    fog.SetEnable(true);
    fog.SetLinearStart(2.0f);
    fog.Apply(m_dc, 50.0f, &bg);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLint mode = 0;
    glGetIntegerv(GL_FOG_MODE, &mode);
    EXPECT_EQ(mode, GL_LINEAR);
    float value = 0.0f;
    glGetFloatv(GL_FOG_START, &value);
    EXPECT_EQ(value, 2.0f);
    glGetFloatv(GL_FOG_END, &value);
    EXPECT_EQ(value, 50.0f);
    float color[4];
    glGetFloatv(GL_FOG_COLOR, color);
    EXPECT_FLOAT_EQ(color[0], 0.2f);
    EXPECT_FLOAT_EQ(color[1], 0.4f);
    EXPECT_FLOAT_EQ(color[2], 1.0f);
    EXPECT_EQ(color[3], 0.0f);

    for (int m : {1, 2, 7})
    {
        fog.SetMode(m);
        fog.SetDensity(0.5f);
        fog.Apply(m_dc, 50.0f, nullptr);
        glGetIntegerv(GL_FOG_MODE, &mode);
        EXPECT_EQ(mode, m == 1 ? GL_EXP : GL_EXP2) << m;
        glGetFloatv(GL_FOG_DENSITY, &value);
        EXPECT_EQ(value, 0.5f);
        glGetFloatv(GL_FOG_COLOR, color);
        EXPECT_EQ(color[2], 0.0f);
    }
}
} // namespace
