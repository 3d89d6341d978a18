// Embedded plots drawn off screen over a grey scene: the blended background, the messages
// of plots without room or data, curves in their colours, the markers along a curve and the
// marker line, and the draw context's viewport and projection left as they were.
#include "BKODrawContext.h"
#include "BKOPlot.h"
#include "BKOPlotCurves.h"
#include "BKORenderContextWin.h"
#include "GLPixels.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <vector>

namespace
{
constexpr int kSize = 256;
constexpr kavtest::RGB kScene{50, 60, 70};

using kavtest::RGB;

bool Near(const RGB& a, const RGB& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

BKFloatArray Floats(const std::vector<float>& values)
{
    BKFloatArray a;
    for (float v : values)
        EXPECT_TRUE(a.SetGrow(a.GetCount(), v));
    return a;
}

class PlotDrawGL : public ::testing::Test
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
        ASSERT_TRUE(m_dc.SetProjection(1, 200, true, BKFloatRect(-2, -2, 2, 2), 1));
        glDisable(GL_DITHER);
        glClearColor(kScene.r / 255.0f, kScene.g / 255.0f, kScene.b / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_plot.SetViewport(0, 0, kSize, kSize);
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        m_dc.DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }
    std::vector<RGB> Draw()
    {
        EXPECT_TRUE(m_plot.Draw(m_dc, nullptr));
        return kavtest::ReadRGBPixels(kSize, kSize);
    }
    static RGB At(const std::vector<RGB>& image, int x, int y) { return image[y * kSize + x]; }
    // The pixel of a data point.
    RGB AtData(const std::vector<RGB>& image, float x, float y) const
    {
        float px, py;
        m_plot.GetPlotArea().MapFrom(m_plot.GetDataArea(), x, y, px, py);
        const BKIntPair origin = m_plot.GetPlotArea().GetOrigin();
        return At(image, origin.first + static_cast<int>(px), origin.second + static_cast<int>(py));
    }
    // Of the pixels around a data point, the one nearest the colour: curves are drawn
    // smoothed, so the colour shows fully only where the line covers a whole pixel.
    RGB NearestAround(const std::vector<RGB>& image, float x, float y, const RGB& color) const
    {
        float px, py;
        m_plot.GetPlotArea().MapFrom(m_plot.GetDataArea(), x, y, px, py);
        RGB best{0, 0, 0};
        int bestDistance = 1 << 30;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
            {
                const RGB p = At(image, static_cast<int>(px) + dx, static_cast<int>(py) + dy);
                const int d =
                    std::abs(p.r - color.r) + std::abs(p.g - color.g) + std::abs(p.b - color.b);
                if (d < bestDistance)
                {
                    bestDistance = d;
                    best = p;
                }
            }
        return best;
    }
    // Whether a pixel of the colour lies in the rows around the plot's middle.
    static bool ShowsInMiddleRows(const std::vector<RGB>& image, const RGB& color, int y0, int y1)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < kSize; ++x)
                if (At(image, x, y) == color)
                    return true;
        return false;
    }
    BKPlotCurve* AddCurve(const std::vector<float>& x, const std::vector<float>& y,
                          const BKRGBColor& line)
    {
        auto* curve = new BKPlotCurve;
        EXPECT_TRUE(curve->SetData(Floats(x), Floats(y)));
        curve->SetLineColour(line);
        EXPECT_GE(m_plot.AddCurve(curve), 0);
        return curve;
    }

    BKRenderContextWin m_context;
    BKDrawContext m_dc;
    BKPlot m_plot;
};

// The background (0, 0, 200) at alpha 170 over the scene; a plot without curves says so in
// the middle, and the draw context's viewport and projection are as before.
TEST_F(PlotDrawGL, BlendedBackgroundAndNoDataMessage)
{
    m_plot.SetPixelPlacement(BKIntRect(20, 30, 220, 230));
    const std::vector<RGB> image = Draw();
    const RGB blended{static_cast<uint8_t>(kScene.r * 85 / 255),
                      static_cast<uint8_t>(kScene.g * 85 / 255),
                      static_cast<uint8_t>((200 * 170 + kScene.b * 85) / 255)};
    EXPECT_TRUE(Near(At(image, 25, 35), blended, 1));
    EXPECT_EQ(At(image, 10, 10), kScene) << "outside the rectangle";
    EXPECT_TRUE(ShowsInMiddleRows(image, RGB{255, 255, 255}, 110, 150))
        << "No plot data to display";
    EXPECT_FALSE(ShowsInMiddleRows(image, RGB{255, 255, 255}, 40, 90));
    EXPECT_EQ(std::vector<int>(m_dc.GetViewport(), m_dc.GetViewport() + 4),
              (std::vector<int>{0, 0, kSize, kSize}));
    float nearDist = 0, farDist = 0;
    m_dc.GetNearFar(&nearDist, &farDist);
    EXPECT_EQ(nearDist, 1.0f);
    EXPECT_EQ(m_dc.GetPerspective(), 1);
    // Opaque, the scene does not show through.
    m_plot.SetBackgroundAlpha(255);
    EXPECT_EQ(At(Draw(), 25, 35), (RGB{0, 0, 200}));
}

// Below 105 pixels a side there is no room for axes: the plot says so instead of drawing
// its curves.
TEST_F(PlotDrawGL, SmallPlotHasNoRoomForCurves)
{
    m_plot.SetBackgroundAlpha(255);
    AddCurve({0, 1, 2}, {0, 1, 0}, BKRGBColor(0, 255, 0));
    m_plot.SetPixelPlacement(BKIntRect(50, 50, 150, 150));
    const std::vector<RGB> image = Draw();
    EXPECT_FALSE(m_plot.HasRoomForAxes());
    EXPECT_TRUE(ShowsInMiddleRows(image, RGB{255, 255, 255}, 90, 110))
        << "No room to display curves";
    EXPECT_FALSE(ShowsInMiddleRows(image, RGB{0, 255, 0}, 50, 150));
    m_plot.SetPixelPlacement(BKIntRect(0, 0, 200, 200));
    Draw();
    EXPECT_TRUE(m_plot.HasRoomForAxes() && m_plot.HasRoomForTickLabels());
}

// Markers at a third of the points each (9 points: 1, 4 and 7), drawn over the curve; a
// curve of the background's colour is drawn inverted.
TEST_F(PlotDrawGL, CurvesAndTheirMarkers)
{
    m_plot.SetBackgroundAlpha(255);
    m_plot.SetPixelPlacement(BKIntRect(0, 0, kSize, kSize));
    BKPlotCurve* curve =
        AddCurve({0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 1, 0, 1, 0, 1, 0, 1, 0}, BKRGBColor(0, 255, 0));
    curve->SetMarkerType(1);
    curve->SetMarkerColour(BKRGBColor(255, 255, 0));
    // A second curve in the background's colour, within 5 per channel.
    AddCurve({0, 8}, {0.5f, 0.5f}, BKRGBColor(3, 2, 197));
    const std::vector<RGB> image = Draw();
    ASSERT_TRUE(m_plot.HasRoomForAxes());
    const RGB yellow{255, 255, 0};
    for (int i = 0; i < 9; ++i)
    {
        const bool marked = i == 1 || i == 4 || i == 7;
        EXPECT_EQ(AtData(image, static_cast<float>(i), static_cast<float>(i % 2)) == yellow, marked)
            << "point " << i;
    }
    // Between the points the line; the second curve, at y = 0.5, inverted.
    EXPECT_TRUE(Near(NearestAround(image, 2.25f, 0.25f, RGB{0, 255, 0}), RGB{0, 255, 0}, 40));
    // Smoothed, a horizontal line covers the rows around it by parts that add up to one.
    float px, py;
    m_plot.GetPlotArea().MapFrom(m_plot.GetDataArea(), 3.25f, 0.5f, px, py);
    int sum[3] = {0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
    {
        const RGB p = At(image, static_cast<int>(px), static_cast<int>(py) + dy);
        sum[0] += p.r;
        sum[1] += p.g;
        sum[2] += p.b - 200;
    }
    EXPECT_NEAR(sum[0], 252, 6) << "(3, 2, 197) inverted";
    EXPECT_NEAR(sum[1], 253, 6);
    EXPECT_NEAR(sum[2], 58 - 200, 6);
}

// A curve of two points gets its markers at both.
TEST_F(PlotDrawGL, TwoPointsGetTwoMarkers)
{
    m_plot.SetBackgroundAlpha(255);
    m_plot.SetPixelPlacement(BKIntRect(0, 0, kSize, kSize));
    BKPlotCurve* curve = AddCurve({0, 4}, {0, 4}, BKRGBColor(0, 255, 0));
    curve->SetMarkerType(1);
    curve->SetMarkerColour(BKRGBColor(255, 255, 0));
    const std::vector<RGB> image = Draw();
    EXPECT_EQ(AtData(image, 0, 0), (RGB{255, 255, 0}));
    EXPECT_EQ(AtData(image, 4, 4), (RGB{255, 255, 0}));
}

// The marker line at the frame's time, in red, across the data area; none outside the x
// range or without a time.
TEST_F(PlotDrawGL, MarkerLineAtTheMarkerValue)
{
    m_plot.SetBackgroundAlpha(255);
    m_plot.SetPixelPlacement(BKIntRect(0, 0, kSize, kSize));
    AddCurve({0, 10}, {0, 10}, BKRGBColor(0, 255, 0));
    const RGB red{255, 0, 0};
    m_plot.SetMarkerValue(3.3f);
    std::vector<RGB> image = Draw();
    EXPECT_EQ(AtData(image, 3.3f, 8.3f), red);
    EXPECT_EQ(AtData(image, 3.3f, 1.7f), red);
    m_plot.SetMarkerValue(FLT_MAX);
    image = Draw();
    EXPECT_NE(AtData(image, 3.3f, 8.3f), red);
    m_plot.SetMarkerValue(30.0f);
    image = Draw();
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_NE(At(image, x, y), red) << x << ", " << y;
    m_plot.SetMarkerValue(3.3f);
    m_plot.SetShowMarkerLines(false);
    EXPECT_NE(AtData(Draw(), 3.3f, 8.3f), red);
}
} // namespace

namespace
{
// The legend lists every curve with a sample of its line; a curve is broken where a value is
// undefined; a rectangle turned inside out draws nothing.
TEST_F(PlotDrawGL, LegendSamplesGapsAndAnEmptyRectangle)
{
    m_plot.SetBackgroundAlpha(255);
    m_plot.SetPixelPlacement(BKIntRect(0, 0, kSize, kSize));
    AddCurve({0, 1, 2, 3, 4}, {2.25f, 2.25f, FLT_MAX, 2.25f, 2.25f}, BKRGBColor(0, 255, 0));
    AddCurve({0, 4}, {0, 4}, BKRGBColor(255, 255, 0));
    const std::vector<RGB> image = Draw();
    ASSERT_TRUE(m_plot.HasRoomForLegend());
    const float* legend = m_plot.GetLegendRect();
    int green = 0, yellow = 0;
    for (int y = static_cast<int>(legend[1]); y < static_cast<int>(legend[1] + legend[3]); ++y)
        for (int x = static_cast<int>(legend[0]); x < static_cast<int>(legend[0] + legend[2]); ++x)
        {
            green += At(image, x, y) == RGB{0, 255, 0} ? 1 : 0;
            yellow += At(image, x, y) == RGB{255, 255, 0} ? 1 : 0;
        }
    EXPECT_GT(green, 5);
    EXPECT_GT(yellow, 5) << "the last curve is listed too";
    // The green of the rows around the line: a whole line's worth beside the points, none
    // between 1 and 3, where the point at 2 is undefined.
    const auto greenAcross = [&](float x)
    {
        float px, py;
        m_plot.GetPlotArea().MapFrom(m_plot.GetDataArea(), x, 2.25f, px, py);
        int sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            sum += At(image, static_cast<int>(px), static_cast<int>(py) + dy).g;
        return sum;
    };
    EXPECT_NEAR(greenAcross(0.25f), 255, 8);
    EXPECT_EQ(greenAcross(1.75f), 0);

    glClear(GL_COLOR_BUFFER_BIT);
    m_plot.SetPixelPlacement(BKIntRect(200, 200, 20, 20));
    for (const RGB& p : Draw())
        ASSERT_EQ(p, kScene);
}
} // namespace
