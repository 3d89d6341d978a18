// A part's surface in part colour: the texture projection's automatic scales, the level-of-
// detail companions, and pixels of flat unlit parts and fringes read back from the
// off-screen context.
#include "PartDrawFixture.h"

#include "BKOImage.h"
#include "BKOPartAttributes.h"
#include "GLPixels.h"

#include <gtest/gtest.h>

namespace
{
using kavtest::FBPrimitive;
using partdraw::Count;
using partdraw::DrawFrameSet;
using partdraw::DrawPart;
using partdraw::DrawViewSettings;
using partdraw::Held;

class TexturedFrameSet : public DrawFrameSet
{
public:
    int GetImageTextureIndex(const BKRGBImage* image) const override { return image ? 0 : -1; }
};

class PartSurfaceGL : public kavtest::FeedbackGL
{
protected:
    std::vector<FBPrimitive> Draw(BKPart& part, int lodLevel = 0)
    {
        return kavtest::CaptureFeedback([&] { part.Draw(m_dc, m_view, false, true, lodLevel); });
    }

    DrawViewSettings m_view;
};

TEST_F(PartSurfaceGL, AutomaticTextureScales)
{
    // One image texture in the frame set's lists.
    ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(5));
    ASSERT_TRUE(m_dc.SetCurrentFrameSetDisplayLists(5));
    BKDisplayListArray& images = m_dc.GetCurrentFrameSetDisplayLists()->m_ImageTextures;
    ASSERT_TRUE(images.SetNumLists(1));
    ASSERT_TRUE(images.GenerateNames());
    Held<BKRGBImage> image(new BKRGBImage);
    ASSERT_TRUE(image->Alloc(4, 2, true));

    struct Case
    {
        bool keepAspect;
        bool autoImageScale;
        // (s, t) at the corner (2, 4, 0) of the box (0, 0, 0) to (2, 4, 8).
        float s, t;
    } cases[] = {{true, false, 0.25f, 0.5f},
                 {false, false, 1.0f, 1.0f},
                 // A 4 x 2 image halves u.
                 {true, true, 0.125f, 0.5f}};
    for (const Case& c : cases)
    {
        TexturedFrameSet frameSet;
        DrawPart p({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 0, 8}}, {{{0, 1, 2}}, {{0, 1, 3}}});
        p.part->SetFrame(&frameSet);
        frameSet.Attributes().GetDrawAttributes().SetDrawStyle(0);
        BKPartTextureAttributes& ta = frameSet.Attributes().GetTextureAttributes();
        ta.SetEnableTextureMapping(true);
        ta.SetTextureImage(image.get());
        ta.SetTexturePlane(0);
        ta.SetTextureTile(false);
        ta.SetAutoModelScale(true);
        ta.SetKeepTextureAspect(c.keepAspect);
        ta.SetAutoCoordBox(true);
        ta.SetAutoImageScale(c.autoImageScale);
        ta.SetTextureImageScale(1.0f, 1.0f);
        const auto primitives = Draw(*p.part);
        ASSERT_EQ(2, Count(primitives, FBPrimitive::POLYGON));
        bool found = false;
        for (const auto& v : primitives[0].v)
        {
            if (v.p.GetDistance(BKVector(2, 4, 0)) > 1e-3f)
                continue;
            found = true;
            EXPECT_NEAR(c.s, v.s, 1e-4f) << c.keepAspect << c.autoImageScale;
            EXPECT_NEAR(c.t, v.t, 1e-4f) << c.keepAspect << c.autoImageScale;
        }
        EXPECT_TRUE(found);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
    // A texture keeps the full face set even where a LOD part is asked for.
    TexturedFrameSet frameSet;
    DrawPart p({{0, 0, 0}, {2, 0, 0}, {2, 4, 0}, {0, 0, 8}}, {{{0, 1, 2}}, {{0, 1, 3}}});
    p.part->SetFrame(&frameSet);
    BKPartTextureAttributes& ta = frameSet.Attributes().GetTextureAttributes();
    ta.SetEnableTextureMapping(true);
    ta.SetTextureImage(image.get());
    auto* lod = new BKPartLOD;
    Held<BKDisplayNodes> lodNodes(
        parttest::MakeDisplayNodes({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false));
    Held<BKPartIFS> lodIFS(parttest::MakeIFS({{{0, 1, 2}}}));
    lod->SetDisplayNodes(lodNodes.get());
    lod->SetPartIFS(lodIFS.get());
    ASSERT_TRUE(p.part->AddLODPart(lod));
    struct LODView : DrawViewSettings
    {
        bool GetUsePartLOD() const override { return true; }
    } lodView;
    const auto primitives =
        kavtest::CaptureFeedback([&] { p.part->Draw(m_dc, lodView, false, true, 1); });
    EXPECT_EQ(2, Count(primitives, FBPrimitive::POLYGON));
    m_dc.RemoveAllFrameSetDisplayLists(true);
}

TEST_F(PartSurfaceGL, LevelOfDetailCompanions)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    // One LOD part: a single triangle on nodes of its own.
    auto* lod = new BKPartLOD;
    Held<BKDisplayNodes> lodNodes(
        parttest::MakeDisplayNodes({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}}, false));
    Held<BKPartIFS> lodIFS(parttest::MakeIFS({{{0, 1, 2}}}));
    ASSERT_TRUE(lodIFS->ComputeNormals(lodNodes.get(), false, nullptr, 0.5f));
    lod->SetDisplayNodes(lodNodes.get());
    lod->SetPartIFS(lodIFS.get());
    ASSERT_TRUE(p.part->AddLODPart(lod));
    struct Case
    {
        bool allowed;
        int level;
        int polygons;
    } cases[] = {{true, 1, 1}, {true, 2, 18}, {true, 0, 18}, {false, 1, 18}};
    for (const Case& c : cases)
    {
        struct LODView : DrawViewSettings
        {
            bool GetUsePartLOD() const override { return use; }
            bool use = false;
        } lodView;
        lodView.use = c.allowed;
        const auto primitives =
            kavtest::CaptureFeedback([&] { p.part->Draw(m_dc, lodView, false, true, c.level); });
        EXPECT_EQ(c.polygons, Count(primitives, FBPrimitive::POLYGON))
            << c.allowed << " level " << c.level;
    }
}

// Pixels of the draw into the 64 x 64 p-buffer, pixel (x, y) at object (x - 32, y - 32).
class PartPixelsGL : public PartSurfaceGL
{
protected:
    kavtest::RGB PixelAt(const std::vector<kavtest::RGB>& pixels, float x, float y) const
    {
        const int px = static_cast<int>(x + kavtest::kFeedbackSize / 2.0f);
        const int py = static_cast<int>(y + kavtest::kFeedbackSize / 2.0f);
        return pixels[static_cast<size_t>(py * kavtest::kFeedbackSize + px)];
    }
    std::vector<kavtest::RGB> Render(BKPart& part)
    {
        glClearColor(0, 0, 0.2f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        part.Draw(m_dc, m_view, false, true, 0);
        glFinish();
        return kavtest::ReadRGBPixels(kavtest::kFeedbackSize, kavtest::kFeedbackSize);
    }
};

TEST_F(PartPixelsGL, FlatPartInItsColourOnTheBackground)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    const auto pixels = Render(*p.part);
    EXPECT_EQ((kavtest::RGB{255, 0, 0}), PixelAt(pixels, 0.5f, 0.5f));
    EXPECT_EQ((kavtest::RGB{255, 0, 0}), PixelAt(pixels, -11.5f, 11.5f));
    EXPECT_EQ((kavtest::RGB{0, 0, 51}), PixelAt(pixels, -20.5f, 0.5f));
    EXPECT_EQ((kavtest::RGB{0, 0, 51}), PixelAt(pixels, 30.5f, -30.5f));
}

TEST_F(PartPixelsGL, ElementFringesColourEachPolygon)
{
    // The square (-12, -12) to (12, 12) as two triangles; polygon colours by value.
    DrawPart p({{-12, -12, 0}, {12, -12, 0}, {12, 12, 0}, {-12, 12, 0}},
               {{{0, 1, 2}}, {{0, 2, 3}}});
    p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
    p.SetScalar(6, {2.5f, 7.5f});
    uint16_t low = 0, high = 0;
    const float values[2] = {2.5f, 7.5f};
    p.frameSet.legend.MapValuesToColorIndices(values, 2, nullptr, 1, &low);
    p.frameSet.legend.MapValuesToColorIndices(values + 1, 1, nullptr, 1, &high);
    const auto pixels = Render(*p.part);
    // Below the diagonal the first triangle, above it the second; red is the index.
    EXPECT_EQ((kavtest::RGB{uint8_t(low), 0, 0}), PixelAt(pixels, 6.5f, -6.5f));
    EXPECT_EQ((kavtest::RGB{uint8_t(high), 0, 0}), PixelAt(pixels, -6.5f, 6.5f));
    EXPECT_EQ((kavtest::RGB{0, 0, 51}), PixelAt(pixels, 20.5f, 20.5f));
}

TEST_F(PartPixelsGL, MeshOverTheSurface)
{
    DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
    p.Draw().SetMesh(true);
    glEnable(GL_DEPTH_TEST);
    m_dc.SetStateCacheInvalid(true);
    const auto pixels = Render(*p.part);
    glDisable(GL_DEPTH_TEST);
    // On the grid line x = -4 (a pixel edge: either column) the view's green mesh, beside it
    // the red surface.
    const kavtest::RGB green{0, 255, 0};
    EXPECT_TRUE(PixelAt(pixels, -4.5f, 2.5f) == green || PixelAt(pixels, -3.5f, 2.5f) == green);
    EXPECT_EQ((kavtest::RGB{255, 0, 0}), PixelAt(pixels, -1.5f, 5.5f));
}
// The part colour where each draw style puts it: probes inside a triangle, on an inner and
// on a boundary edge (lines fall on either pixel beside a pixel edge) and at an inner node
// (either of the four pixels around it).
TEST_F(PartPixelsGL, EachDrawStyleInThePartColour)
{
    const kavtest::RGB red{255, 0, 0};
    const kavtest::RGB background{0, 0, 51};
    struct Case
    {
        const char* name;
        int style;
        bool inside, innerEdge, boundary, node;
    } cases[] = {
        {"surface", 0, true, true, true, true},
        {"lines", 1, false, true, true, true},
        {"points", 2, false, false, false, true},
        {"outline", 3, false, false, true, false},
        {"hidden lines", 4, false, true, true, true},
        {"hidden", 5, false, false, false, false},
        {"outline with hidden-line removal", 6, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DrawPart p(partdraw::GridPoints(), partdraw::GridTriangles());
        p.Draw().SetDrawStyle(c.style);
        m_dc.SetStateCacheInvalid(true);
        const auto pixels = Render(*p.part);
        auto any = [&](std::initializer_list<std::pair<float, float>> at)
        {
            for (const auto& [x, y] : at)
            {
                if (PixelAt(pixels, x, y) == red)
                    return true;
            }
            return false;
        };
        EXPECT_EQ(PixelAt(pixels, -6.5f, -10.5f), c.inside ? red : background);
        EXPECT_EQ(any({{-4.5f, -10.5f}, {-3.5f, -10.5f}}), c.innerEdge);
        EXPECT_EQ(any({{-12.5f, -6.5f}, {-11.5f, -6.5f}}), c.boundary);
        EXPECT_EQ(any({{-4.5f, -4.5f}, {-3.5f, -4.5f}, {-4.5f, -3.5f}, {-3.5f, -3.5f}}), c.node);
        // Far from the part only the background.
        EXPECT_EQ(PixelAt(pixels, 20.5f, 20.5f), background);
    }
}

// Node fringes of a field rising linearly along x, 0 at the left edge to 9 at the right
// (indices 3 to 12): the colour runs linearly from the legend's colour of index 3 to that of
// index 12 across the square, the same along every column.
TEST_F(PartPixelsGL, NodeFringesFollowALinearField)
{
    DrawPart p({{-12, -12, 0}, {12, -12, 0}, {12, 12, 0}, {-12, 12, 0}},
               {{{0, 1, 2}}, {{0, 2, 3}}});
    p.frameSet.legend.spread = true;
    p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
    p.SetScalar(1, {0.0f, 9.0f, 9.0f, 0.0f});
    const auto pixels = Render(*p.part);
    const BKRGBColor left = p.frameSet.legend.GetColorByIndex(3);
    const BKRGBColor right = p.frameSet.legend.GetColorByIndex(12);
    for (float x = -11.5f; x < 12.0f; x += 2.0f)
    {
        const float t = (x + 12.0f) / 24.0f;
        for (float y : {-10.5f, -0.5f, 0.5f, 10.5f})
        {
            const kavtest::RGB got = PixelAt(pixels, x, y);
            EXPECT_NEAR(got.r, left.r + t * (right.r - left.r), 2.0f) << x << " " << y;
            EXPECT_NEAR(got.g, left.g + t * (right.g - left.g), 2.0f) << x << " " << y;
            EXPECT_EQ(got.b, 0) << x << " " << y;
        }
    }
}

// The scalar filter of a node result keeps the triangle whose corners are all 2.5, inside
// 0 to 5, and hides the one at 7.5; inverted, the other way round.
TEST_F(PartPixelsGL, ScalarFilterHidesPolygonsOutsideItsRange)
{
    for (bool inverted : {false, true})
    {
        SCOPED_TRACE(inverted);
        DrawPart p(
            {{-12, -12, 0}, {12, -12, 0}, {12, 12, 0}, {-12, -12, 0}, {12, 12, 0}, {-12, 12, 0}},
            {{{0, 1, 2}}, {{3, 4, 5}}});
        p.Attributes().GetFringeAttributes().SetDrawFringeColors(true);
        p.SetScalar(1, {2.5f, 2.5f, 2.5f, 7.5f, 7.5f, 7.5f});
        p.frameSet.scalarFilter = {true, inverted, {0.0f, 5.0f}, false};
        ASSERT_TRUE(p.part->UpdateFringeVisibility());
        const auto pixels = Render(*p.part);
        const kavtest::RGB background{0, 0, 51};
        // Index 3 + v rounded: 6 below the diagonal, 11 above it.
        EXPECT_EQ(PixelAt(pixels, 6.5f, -6.5f), inverted ? background : (kavtest::RGB{6, 0, 0}));
        EXPECT_EQ(PixelAt(pixels, -6.5f, 6.5f), inverted ? (kavtest::RGB{11, 0, 0}) : background);
    }
}
} // namespace
