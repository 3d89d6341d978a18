// Scene features drawn with their frame off screen, seen from above: the unit cube's model
// hidden, its cut at z = 0.5 drawn unlit in its feature's colour, the cut plane's grid lines
// in the view's mesh colour, an associated clip plane off while the cut plane draws.
#include "../frames/FeatureFrameFixture.h"

#include "BKOClipPlane.h"
#include "BKODisplayFeatures.h"
#include "BKODrawContext.h"
#include "BKOFeatureManagers.h"
#include "BKORenderContextWin.h"
#include "GLPixels.h"
#include "PBufferScene.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int kSize = 128;

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
    BKRGBColor GetMeshColor() const override { return BKRGBColor(255, 255, 255); }
};

class FeatureDrawGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        // 64 pixels a unit, the cube's square from pixel 32 to 96.
        ASSERT_TRUE(kavtest::MakePBufferScene(m_context, m_dc, kSize,
                                              BKFloatRect(-0.5f, -0.5f, 1.5f, 1.5f), false));
        glDisable(GL_DITHER);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        m_frames = std::make_unique<featureframes::FeatureFrames>(
            std::vector<featuretest::Mesh>{featuretest::Hexahedra(1)});
        BKFrameSet& frameSet = *m_frames->frameSet;
        frameSet.SetID(5);
        frameSet.GetPartAttributes(0)->GetDrawAttributes().SetVisible(false);
        BKCutPlaneManager& planes = *frameSet.GetCutPlaneManager();
        planes.Add(-1, false);
        planes.GetItem(0)->SetPosition(BKVector(0, 0, 0.5f));
        BKCutPlanePartAttributes& attributes = *planes.GetPartAttributes(0);
        attributes.GetDrawAttributes().SetLighting(false);
        attributes.GetDrawAttributes().SetMesh(false);
        attributes.GetFringeAttributes().SetDrawFringeColors(false);
        const float red[3] = {1, 0, 0};
        attributes.GetMaterialAttributes().SetColor(red);
        attributes.GetMaterialAttributes().SetAlpha(255, true);
        ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(5));
        ASSERT_TRUE(m_dc.SetCurrentFrameSetDisplayLists(5));
        m_request.currentFrame = &m_reference;
        m_request.viewSettings = &m_settings;
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_frames.reset();
        m_dc.RemoveAllFrameSetDisplayLists(true);
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    kavtest::RGB Draw()
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_frames->frameSet->PrepareFrame(m_reference);
        EXPECT_TRUE(m_frames->frameSet->Draw(m_dc, nullptr, m_request, true, true));
        return kavtest::ReadRGBPixels(kSize, kSize)[60 * kSize + 60];
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    std::unique_ptr<featureframes::FeatureFrames> m_frames;
    ViewSettings m_settings;
    BKFrameReference m_reference{0, 0};
    BKFrameDrawRequest m_request;
};

} // namespace

TEST_F(FeatureDrawGL, TheCutPlaneDrawsInItsColourUntilItIsHidden)
{
    EXPECT_EQ(Draw(), (kavtest::RGB{255, 0, 0}));
    m_frames->frameSet->GetCutPlaneManager()->GetPartAttributes(0)->GetDrawAttributes().SetVisible(
        false);
    EXPECT_EQ(Draw(), (kavtest::RGB{0, 0, 0}));
}

TEST_F(FeatureDrawGL, GridLinesJoinTheValidPoints)
{
    BKCutPlaneManager& planes = *m_frames->frameSet->GetCutPlaneManager();
    planes.GetItem(0)->SetComputeGrid(true);
    planes.GetItem(0)->SetGridSpacing(0.25f, false);
    planes.GetPartAttributes(0)->GetDrawAttributes().SetVisible(false);
    planes.GetPartAttributes(0)->m_bDrawGridLines = true;
    Draw();
    // Grid points at 0.125, 0.375, 0.625 and 0.875 of the side: pixels 40, 56, 72, 88 (a
    // line on a pixel border lights the row or column on either side).
    const std::vector<kavtest::RGB> pixels = kavtest::ReadRGBPixels(kSize, kSize);
    auto lit = [&](int x, int y, bool vertical)
    {
        const kavtest::RGB white{255, 255, 255};
        return pixels[y * kSize + x] == white ||
               (vertical ? pixels[y * kSize + x - 1] : pixels[(y - 1) * kSize + x]) == white;
    };
    EXPECT_TRUE(lit(48, 40, false)) << "along the first row";
    EXPECT_TRUE(lit(40, 48, true)) << "along the first column";
    EXPECT_FALSE(lit(48, 48, false) || lit(48, 48, true)) << "between the lines";
    EXPECT_FALSE(lit(100, 40, false)) << "beyond the last point";
}

TEST_F(FeatureDrawGL, TheAssociatedClipPlaneIsOffWhileTheCutPlaneDraws)
{
    BKClipPlaneManager& clips = *m_frames->frameSet->GetClipPlaneManager();
    ASSERT_GE(clips.AddClipPlane(3), 0);
    const int id = 3;
    BKClipPlane* clip = clips.GetClipPlane(id);
    ASSERT_NE(clip, nullptr);
    // Everything above z = 0.2 is clipped away.
    BKPlane below;
    ASSERT_TRUE(below.SetFromPointNormal(BKVector(0, 0, 0.2f), BKVector(0, 0, -1)));
    clip->SetPlane(below);
    clip->SetEnabled(true);
    EXPECT_EQ(Draw(), (kavtest::RGB{0, 0, 0}));
    m_frames->frameSet->GetCutPlaneManager()->GetItem(0)->SetAssociatedClipPlaneID(id);
    EXPECT_EQ(Draw(), (kavtest::RGB{255, 0, 0}));
}
