// A frame set drawn off screen: an opaque part behind two transparent ones listed in the
// wrong depth order. Transparent polygons are drawn without depth writes, so the centre
// pixel shows the one drawn last: the nearest when opaque parts come first and the sorted
// pass draws far to near. Unlit parts draw their single colour opaque, which keeps the
// expected pixels exact. Draws given up midway must leave blending and depth writes as they
// found them.
#include "../frames/FrameFixture.h"

#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODrawContext.h"
#include "BKORenderContextWin.h"
#include "GLPixels.h"
#include "TextGLFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int kSize = 256;

class ViewSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
};

// Input waits from the call after the given number on.
class InputAfter : public BKFrameInputCheck
{
public:
    explicit InputAfter(int calls) : m_iCalls(calls) {}
    bool IsInputPending() override { return ++m_iAsked > m_iCalls; }
    int m_iCalls;
    int m_iAsked = 0;
};

class FrameSetDrawGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kSize, kSize)));
        m_context.SetAutoDelete(false);
        m_dc.SetRenderContext(&m_context);
        ASSERT_TRUE(m_dc.MakeCurrent());
        m_dc.SetDefaultState();
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kSize, kSize, 1));
        ASSERT_TRUE(m_dc.SetProjection(1, 200, false, BKFloatRect(-8, -8, 8, 8), 1));
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(0, 0, -100);
        m_dc.UpdateModelviewMatrix();
        glDisable(GL_DITHER);
        glEnable(GL_DEPTH_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        // Opaque green far behind, then red near and blue between them.
        m_frameSet = frametest::MakeSquareFrameSet({{6, -10, 0, false, {0, 255, 0}},
                                                    {4, 5, 0, true, {255, 0, 0}},
                                                    {4, 0, 0, true, {0, 0, 255}}});
        m_frameSet->SetID(5);
        ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(5));
        ASSERT_TRUE(m_dc.SetCurrentFrameSetDisplayLists(5));
        m_request.currentFrame = &m_reference;
        m_request.viewSettings = &m_settings;
        m_frameSet->PrepareFrame(m_reference);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        BKRefCountClass::Release(m_frameSet);
        m_dc.RemoveAllFrameSetDisplayLists(true);
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    static kavtest::RGB Centre()
    {
        return kavtest::ReadRGBPixels(kSize, kSize)[(kSize / 2) * kSize + kSize / 2];
    }
    static bool BlendingOff() { return glIsEnabled(GL_BLEND) == GL_FALSE; }
    static bool DepthWrites()
    {
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        return mask == GL_TRUE;
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKFrameSet* m_frameSet = nullptr;
    ViewSettings m_settings;
    BKFrameReference m_reference{0, 0};
    BKFrameDrawRequest m_request;
};

TEST_F(FrameSetDrawGL, OpaquePartsFirstThenTransparencyFarToNear)
{
    for (bool fast : {false, true})
    {
        SCOPED_TRACE(fast);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_request.fastTransparent = fast;
        ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        // The fast path draws the transparent parts in list order, red then blue.
        EXPECT_EQ(Centre(), fast ? (kavtest::RGB{0, 0, 255}) : (kavtest::RGB{255, 0, 0}));
        EXPECT_EQ(kavtest::ReadRGBPixels(kSize, kSize)[(kSize / 2) * kSize + kSize / 2 + 80],
                  (kavtest::RGB{0, 255, 0}))
            << "the opaque part around the transparent ones";
        EXPECT_TRUE(BlendingOff());
        EXPECT_TRUE(DepthWrites());
        // Outside the squares nothing is drawn.
        EXPECT_EQ(kavtest::ReadRGBPixels(kSize, kSize)[1], (kavtest::RGB{0, 0, 0}));
    }
}

TEST_F(FrameSetDrawGL, DrawGivenUpMidwayRestoresTheState)
{
    struct Case
    {
        bool fast;
        int callsBeforeInput;
    };
    // In the opaque list, and inside the blended pass of the fast path.
    const Case cases[] = {{false, 0}, {true, 1}, {false, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.callsBeforeInput);
        InputAfter input(c.callsBeforeInput);
        m_request.fastTransparent = c.fast;
        m_request.abortable = true;
        m_request.inputCheck = &input;
        EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
        EXPECT_TRUE(BlendingOff());
        EXPECT_TRUE(DepthWrites());
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        EXPECT_EQ(front, GL_CCW);
    }
    m_request.abortable = false;
    EXPECT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true))
        << "without abortable the input is not asked";
}

TEST_F(FrameSetDrawGL, PartLegendIsPlacedInTheLeftColumn)
{
    kavtest::PinMenuFont();
    BKColorLegend* legend = m_frameSet->CreateColorLegend();
    legend->SetLegendType(BK_LEGEND_TYPE_PARTS);
    legend->SetResultID(BKIntPair(-1, -1));
    ASSERT_TRUE(legend->SetNumLevels(3, true));
    ASSERT_TRUE(legend->UpdateColors());
    ASSERT_GE(m_frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    BKFloatRect rect;
    ASSERT_TRUE(m_frameSet->ComputeLegendLayout(BKIntPair(kSize, kSize), 0, 1, rect, nullptr));
    const int x = static_cast<int>((rect.x0 + rect.x1) / 2);
    const int y = static_cast<int>((rect.y0 + rect.y1) / 2);
    auto lit = [&]() {
        const kavtest::RGB c = kavtest::ReadRGBPixels(kSize, kSize)[y * kSize + x];
        return c.r + c.g + c.b > 0;
    };
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_FALSE(lit()) << "legends skipped";
    ASSERT_TRUE(m_frameSet->Draw(m_dc, nullptr, m_request, false, true));
    EXPECT_TRUE(lit());
    EXPECT_TRUE(BlendingOff());
}

TEST_F(FrameSetDrawGL, BlockedOrMissingFrameDrawsNothing)
{
    m_frameSet->SetDrawingBlocked(true);
    EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    m_frameSet->SetDrawingBlocked(false);
    BKFrameReference missing{0, 3};
    m_request.currentFrame = &missing;
    EXPECT_FALSE(m_frameSet->Draw(m_dc, nullptr, m_request, true, true));
    EXPECT_EQ(Centre(), (kavtest::RGB{0, 0, 0}));
}
} // namespace
