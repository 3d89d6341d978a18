// Colour legends drawn off screen on a p-buffer under a pixel projection: the bar where the
// position and size put it, the end colours of its scheme at its ends, ticks and labels at
// nice-number steps, the label spacing of levels mode and the filter-range marks.
#include "BKOColorLegend.h"
#include "BKODisplayList.h"
#include "BKOScalarSettings.h"

#include "TextGLFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kavtest::RGB;

constexpr int kWidth = 200;
constexpr int kHeight = 400;
constexpr BKRGBColor kWhite{255, 255, 255};

// Records the value of every label it is asked to write.
class RecordingLegend : public BKColorLegend
{
public:
    BKString FormatValue(BKDrawContext& dc, float value, const BKString& suffix) const override
    {
        m_Values.push_back(value);
        return BKColorLegend::FormatValue(dc, value, suffix);
    }
    mutable std::vector<float> m_Values;
};

class ColorLegendGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
        kavtest::PinMenuFont();
        ASSERT_TRUE(m_context.CreatePBuffer(BKIntPair(kWidth, kHeight)));
        m_context.SetAutoDelete(false);
        m_dc.SetRenderContext(&m_context);
        ASSERT_TRUE(m_dc.MakeCurrent());
        m_dc.SetDefaultState();
        ASSERT_TRUE(m_dc.SetViewport(0, 0, kWidth, kHeight, 1));
        ASSERT_TRUE(m_dc.SetProjection(-1, 1, false, BKFloatRect(0, 0, kWidth, kHeight), 1));
        m_dc.UpdateModelviewMatrix();
        glDisable(GL_DITHER);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The frame set's fringe texture 0, which the legend uploads its strip into.
        ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(1));
        ASSERT_TRUE(m_dc.SetCurrentFrameSetDisplayLists(1));
        BKFrameSetDisplayLists* lists = m_dc.GetCurrentFrameSetDisplayLists();
        ASSERT_TRUE(lists->m_FringeTextures.SetNumLists(1));
        ASSERT_TRUE(lists->m_FringeTextures.GenerateNames());
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_dc.RemoveAllFrameSetDisplayLists(true);
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    void Upload(BKColorLegend& legend)
    {
        legend.SetTextureIndex(0);
        ASSERT_TRUE(legend.UpdateColors());
        ASSERT_TRUE(m_dc.SetFringeTexture(true, 0));
        ASSERT_TRUE(legend.UploadTexture());
        m_dc.SetFringeTexture(false, 0);
    }

    static RGB At(int x, int y) { return kavtest::ReadRGBPixels(kWidth, kHeight)[y * kWidth + x]; }
    // Whether any pixel of the rectangle (inclusive) is not the background.
    static bool AnyLit(int x0, int y0, int x1, int y1)
    {
        const std::vector<RGB> pixels = kavtest::ReadRGBPixels(kWidth, kHeight);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pixels[y * kWidth + x] != RGB{0, 0, 0})
                    return true;
        return false;
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
};
} // namespace

TEST_F(ColorLegendGL, InterpolatedBarTicksAndLabels)
{
    RecordingLegend legend;
    Upload(legend);
    // Bar (40.5, 40.5) - (80.5, 340.5): pixel rows and columns 41 .. 80 inside.
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    glFinish();

    EXPECT_EQ(At(60, 42), (RGB{0, 0, 255}));
    EXPECT_EQ(At(60, 339), (RGB{255, 0, 0}));
    EXPECT_EQ(At(60, 190).g, 255);
    EXPECT_EQ(At(60, 30), (RGB{0, 0, 0}));
    EXPECT_EQ(At(60, 350), (RGB{0, 0, 0}));
    EXPECT_EQ(At(30, 190), (RGB{0, 0, 0}));
    // The outline in the text colour along the left edge.
    EXPECT_EQ(At(40, 190), (RGB{255, 255, 255}));

    // The step is the nice number of 1 / 10, which is 0.1f itself: ticks at 0 .. 0.9 (the
    // label at 0 falls to the distance test), then the end labels.
    std::vector<float> expected;
    for (int i = 1; i <= 9; ++i)
        expected.push_back(0.1f * i);
    expected.push_back(0.0f);
    expected.push_back(1.0f);
    ASSERT_EQ(legend.m_Values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(legend.m_Values[i], expected[i], 1e-5f) << i;
    // Ticks run from the bar's right edge a quarter of its width outwards, at y0 + 0.2 H.
    EXPECT_EQ(At(85, 100), (RGB{255, 255, 255}));
    EXPECT_EQ(At(85, 115), (RGB{0, 0, 0}));
    // Labels start half the width to the right.
    EXPECT_TRUE(AnyLit(100, 94, 199, 107));
    EXPECT_FALSE(AnyLit(92, 41, 99, 339));
}

TEST_F(ColorLegendGL, TicksAroundZero)
{
    RecordingLegend legend;
    legend.SetRange(BKFloatRange(-3.0f, 7.0f), true);
    Upload(legend);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    // Step 1: upwards from zero to 6, then below zero from -2 to -1, then the end labels.
    const std::vector<float> expected = {0, 1, 2, 3, 4, 5, 6, -2, -1, -3, 7};
    ASSERT_EQ(legend.m_Values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(legend.m_Values[i], expected[i], 1e-5f) << i;
    // The zero tick at y0 + 0.3 H.
    EXPECT_EQ(At(85, 130), (RGB{255, 255, 255}));
}

TEST_F(ColorLegendGL, HugeTickCountsFromFilesStayBounded)
{
    RecordingLegend legend;
    legend.SetMaxNumTickMarks(2000000000);
    Upload(legend);
    // The step, 1e-9, vanishes next to the tick values long before 2e9 ticks are done; the
    // drawing still ends, with at most one tick per pixel row.
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    EXPECT_LE(legend.m_Values.size(), 302u);
    EXPECT_GE(legend.m_Values.size(), 2u);
}

TEST_F(ColorLegendGL, LevelsModeSpacesItsLabels)
{
    RecordingLegend legend;
    legend.SetLegendMode(BK_CL_MODE_LEVELS);
    ASSERT_TRUE(legend.SetNumLevels(20, true));
    legend.SetMinTickMarkTextDist(15.5f);
    Upload(legend);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));

    // Levels are 15 pixels high: every second maximum is labelled, the top one always.
    std::vector<float> expected = {0.0f};
    for (int i = 1; i <= 9; ++i)
        expected.push_back(0.1f * i);
    expected.push_back(1.0f);
    ASSERT_EQ(legend.m_Values.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(legend.m_Values[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(At(60, 48), (RGB{0, 0, 255}));
    EXPECT_EQ(At(60, 333), (RGB{255, 0, 0}));
}

TEST_F(ColorLegendGL, FilterRangeMarks)
{
    BKColorLegend legend;
    legend.SetTexturedFringes(false);
    Upload(legend);
    BKScalarSettings settings;
    settings.SetFilter(true);
    settings.SetVisibleRange(0.25f, 0.75f);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, &settings, kWhite, true));
    // Magenta bars at the limits, y0 + 75 and y0 + 225; the band below the minimum shaded.
    EXPECT_EQ(At(60, 115), (RGB{255, 0, 255}));
    EXPECT_EQ(At(60, 265), (RGB{255, 0, 255}));
    const RGB shaded = At(60, 45);
    EXPECT_LT(shaded.b, 200);
    EXPECT_GE(At(60, 190).g, 250);
}

TEST_F(ColorLegendGL, LogarithmicFilterBelowZeroStaysOnTheBar)
{
    BKColorLegend legend;
    legend.SetTexturedFringes(false);
    legend.SetRange(BKFloatRange(1.0f, 1000.0f), true);
    legend.SetLogarithmicMode(true, true);
    Upload(legend);
    BKScalarSettings settings;
    settings.SetFilter(true);
    settings.SetVisibleRange(-5.0f, 100.0f);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, &settings, kWhite, true));
    // The maximum 100 sits two decades of three up; the minimum marks nothing.
    EXPECT_EQ(At(60, 240), (RGB{255, 0, 255}));
    EXPECT_NE(At(60, 42), (RGB{255, 0, 255}));
}

TEST_F(ColorLegendGL, NothingWithoutLevelsOrTables)
{
    BKColorLegend legend;
    legend.FreeColorTables();
    EXPECT_FALSE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    BKColorLegend empty;
    empty.SetLegendMode(BK_CL_MODE_LEVELS);
    empty.SetNumLevels(0, true);
    EXPECT_FALSE(empty.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    glFinish();
    EXPECT_FALSE(AnyLit(0, 0, kWidth - 1, kHeight - 1));
}

TEST_F(ColorLegendGL, SetLegendDrawsAtMostItsDrawnLevels)
{
    BKColorLegend legend;
    legend.SetLegendType(BK_CL_TYPE_SETS);
    legend.SetLegendMode(BK_CL_MODE_LEVELS);
    ASSERT_TRUE(legend.SetNumLevels(40, true));
    Upload(legend);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    // 25 rows of 12 pixels fill the bar; the top row is level 24 of 40, not the last level:
    // the scheme at 24 / 39.
    EXPECT_EQ(At(60, 46), (RGB{0, 0, 255}));
    EXPECT_EQ(At(60, 334), (RGB{196, 255, 0}));
    // Each row is labelled at its middle; the last one with the total count.
    EXPECT_TRUE(AnyLit(100, 330, 199, 340));
}

TEST_F(ColorLegendGL, LogarithmicLevelsHaveEqualHeights)
{
    BKColorLegend legend;
    legend.SetTexturedFringes(false);
    legend.SetLegendMode(BK_CL_MODE_LEVELS);
    legend.SetRange(BKFloatRange(1.0f, 1000.0f), true);
    ASSERT_TRUE(legend.SetNumLevels(3, true));
    legend.GetLevel(0).m_Range = BKFloatRange(1.0f, 2.0f);
    legend.GetLevel(1).m_Range = BKFloatRange(2.0f, 500.0f);
    legend.GetLevel(2).m_Range = BKFloatRange(500.0f, 1000.0f);
    ASSERT_TRUE(legend.SetLogarithmicMode(true, false));
    Upload(legend);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 40.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, true));
    EXPECT_EQ(At(60, 130), (RGB{0, 0, 255}));
    EXPECT_EQ(At(60, 190), (RGB{0, 255, 0}));
    EXPECT_EQ(At(60, 250), (RGB{255, 0, 0}));
}

TEST_F(ColorLegendGL, TitleBoxesAndLabelsOnTheLeft)
{
    BKColorLegend legend;
    legend.SetDescription(BKString(u"Stress\nMPa"));
    legend.SetDrawAboveBelowColors(1);
    Upload(legend);
    ASSERT_TRUE(legend.DrawLegend(m_dc, 80.5f, 40.5f, 40.0f, 300.0f, nullptr, kWhite, false));
    const float lineHeight = static_cast<float>(m_dc.GetFont(0)->GetTextHeight(BKString(u"X")) + 3);
    // Two title lines, then the above box (16 high, 4 apart) and the bar.
    const float boxTop = 340.5f - 2.0f * lineHeight;
    const int aboveRow = static_cast<int>(boxTop) - 8;
    EXPECT_EQ(At(100, aboveRow), (RGB{255, 0, 0}));
    EXPECT_EQ(At(100, static_cast<int>(boxTop) - 18), (RGB{0, 0, 0}));
    EXPECT_EQ(At(100, static_cast<int>(boxTop) - 22), (RGB{255, 0, 0}));
    // The below box at the bottom, the bar 20 pixels up.
    EXPECT_EQ(At(100, 48), (RGB{0, 0, 255}));
    EXPECT_EQ(At(100, 58), (RGB{0, 0, 0}));
    EXPECT_EQ(At(100, 62), (RGB{0, 0, 255}));
    // Ticks left of the bar, labels ending 0.4 of the width before it.
    EXPECT_EQ(At(75, 60), (RGB{255, 255, 255}));
    EXPECT_TRUE(AnyLit(0, 55, 64, 68));
    // The box texts stay right of the boxes; nothing else is drawn on that side.
    EXPECT_TRUE(AnyLit(125, 41, 199, 56));
    EXPECT_FALSE(AnyLit(125, 70, 199, 250));
}
