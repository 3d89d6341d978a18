// The building blocks of embedded plots: axis ticks over ranges of every kind, the mapping
// between plot areas, the curves' ranges, and a plot's placement and ranges over its curves.
#include "BKOPlot.h"
#include "BKOPlotCurves.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> Labels(const BKPlotAxis& axis)
{
    std::vector<std::string> labels;
    for (int i = 0; i < axis.GetTickLabels().GetCount(); ++i)
        labels.push_back(kavtest::U8(axis.GetTickLabels()[i]));
    return labels;
}

BKFloatArray Floats(const std::vector<float>& values)
{
    BKFloatArray a;
    for (float v : values)
        EXPECT_TRUE(a.SetGrow(a.GetCount(), v));
    return a;
}

TEST(PlotAxisTest, TicksOverAutomaticAndFixedRanges)
{
    struct Case
    {
        const char* what;
        float minimum, maximum;
        bool automatic;
        float step, first, last;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"0 to 10",
         0,
         10,
         true,
         1,
         0,
         10,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {"-3.7 to 12.2",
         -3.7f,
         12.2f,
         true,
         2,
         -4,
         14,
         {"-4", "-2", "0", "2", "4", "6", "8", "10", "12", "14"}},
        // One value widens by a tenth each way, then rounds out to the step.
        {"5 alone", 5, 5, true, 0.2f, 4.4f, 5.6f, {"4.4", "4.6", "4.8", "5", "5.2", "5.4", "5.6"}},
        // A tenth of the unit range in single precision is a little more: step 0.2.
        {"all 0", 0, 0, true, 0.2f, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {"undefined", 1e30f, -1e30f, true, 0.2f, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        // Fixed ends: the first tick is the minimum and none lies above the maximum.
        {"fixed",
         0.013f,
         0.0871f,
         false,
         0.01f,
         0.013f,
         0.0871f,
         {"0.013", "0.023", "0.033", "0.043", "0.053", "0.063", "0.073", "0.083"}},
        // Too narrow for a step, or not a number: the unit range with one tick.
        {"1e-32 to 2e-32", 1e-32f, 2e-32f, true, 1, 0, 1, {"0"}},
        {"not a number", NAN, NAN, true, 0.2f, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {"infinite", -INFINITY, INFINITY, true, 0.2f, 0, 1, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        // Near the float limits the ticks are counted in double precision.
        {"+-2.9e38",
         -2.9e38f,
         2.9e38f,
         true,
         1e38f,
         -3e38f,
         3e38f,
         {"-3E+38", "-2E+38", "-1E+38", "0", "1E+38", "2E+38", "3E+38"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BKPlotAxis axis;
        axis.SetAuto(c.automatic, c.automatic);
        axis.SetRange(c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(axis.GetTickStep(), c.step);
        EXPECT_FLOAT_EQ(axis.GetFirstTick(), c.first);
        EXPECT_FLOAT_EQ(axis.GetMin(), c.first);
        EXPECT_FLOAT_EQ(axis.GetMax(), c.last);
        EXPECT_EQ(axis.GetTickCount(), static_cast<int>(c.labels.size()));
        EXPECT_EQ(Labels(axis), c.labels);
    }
}

// A step that would give more than 99 intervals doubles; a tick next to 0 by rounding
// noise reads "0".
TEST(PlotAxisTest, TickCountStaysBelowAHundred)
{
    BKPlotAxis axis;
    axis.SetAuto(false, false);
    // Step 1 from the nice number of 10; 1000 intervals halve until fewer than 99.
    axis.SetRange(0.0f, 1000.0f);
    EXPECT_LE(axis.GetTickCount(), BK_PLOT_MAX_TICKS);
    EXPECT_FLOAT_EQ(axis.GetTickStep(), 100.0f);
    // -0.6 and three steps of 0.2, in floats, miss 0 by a little.
    axis.SetRange(-0.6f, 0.6f);
    ASSERT_GT(axis.GetTickValue(3), -1e-6f);
    ASSERT_NE(axis.GetTickValue(3), 0.0f);
    const std::vector<std::string> labels = Labels(axis);
    ASSERT_GE(labels.size(), 4u);
    EXPECT_EQ(labels[3], "0");
}

TEST(PlotAxisTest, AutomaticEndsFollowTheCurvesAndCrossingsClamp)
{
    BKPlotAxis axis;
    axis.ResetAutoEnds();
    BKFloatRangeIndex a;
    a.Expand(2.0f, 0);
    a.Expand(5.0f, 1);
    BKFloatRangeIndex b;
    b.Expand(-1.0f, 0);
    axis.ExpandAutoRange(a);
    axis.ExpandAutoRange(b);
    axis.ExpandAutoRange(BKFloatRangeIndex());
    EXPECT_EQ(axis.GetRange(), BKFloatRange(-1.0f, 5.0f));
    axis.SetAuto(false, true);
    axis.ResetAutoEnds();
    EXPECT_EQ(axis.GetRange(), BKFloatRange(-1.0f, -1e30f)) << "the fixed minimum stays";
    axis.SetCrossing(0.0f);
    EXPECT_EQ(axis.ClampCrossing(BKFloatRange(2.0f, 7.0f)), 2.0f);
    EXPECT_EQ(axis.ClampCrossing(BKFloatRange(-4.0f, -1.0f)), -1.0f);
    EXPECT_EQ(axis.ClampCrossing(BKFloatRange(-4.0f, 1.0f)), 0.0f);
}

TEST(PlotAreaTest, MapFromAnotherArea)
{
    BKPlotArea pixels;
    pixels.SetOrigin(10, 20);
    pixels.SetSize(200, 100);
    pixels.SetWindow(0, 200, 0, 100);
    BKPlotArea data;
    data.SetOrigin(30, 40);
    data.SetSize(100, 50);
    data.SetWindow(-1, 1, 0, 10);
    float x, y;
    pixels.MapFrom(data, 0.0f, 5.0f, x, y);
    EXPECT_FLOAT_EQ(x, 70.0f);
    EXPECT_FLOAT_EQ(y, 45.0f);
    // The same area maps a point onto itself.
    data.MapFrom(data, 0.25f, 7.5f, x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 7.5f);
    // An axis along which the other area has no extent maps to 0 on its own.
    BKPlotArea flat;
    flat.SetOrigin(30, 40);
    flat.SetSize(100, 0);
    flat.SetWindow(-1, 1, 3, 3);
    pixels.MapFrom(flat, 0.0f, 3.0f, x, y);
    EXPECT_FLOAT_EQ(x, 70.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    BKPlotArea empty;
    pixels.MapFrom(empty, 1.0f, 1.0f, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

// A curve has as many points as its shorter list; undefined and not-a-number values are
// left out of its ranges.
TEST(PlotCurveTest, PointsAndRangesOverBothLists)
{
    BKPlotCurve curve;
    EXPECT_EQ(kavtest::U8(curve.GetName()), "Curve name");
    ASSERT_TRUE(curve.SetData(Floats({0, 1, 2, 3, 4}), Floats({5, NAN, -2})));
    EXPECT_EQ(curve.GetPointCount(), 3);
    EXPECT_EQ(curve.GetXRange().minimum, 0.0f);
    EXPECT_EQ(curve.GetXRange().maximum, 2.0f) << "x beyond the y values is no point";
    EXPECT_EQ(curve.GetYRange().minimum, -2.0f);
    EXPECT_EQ(curve.GetYRange().maximumIndex, 0);
    ASSERT_TRUE(curve.SetData(Floats({FLT_MAX, 1}), Floats({INFINITY, 4})));
    EXPECT_EQ(curve.GetXRange().minimum, 1.0f);
    EXPECT_EQ(curve.GetYRange().minimum, 4.0f);
    ASSERT_TRUE(curve.SetData(BKFloatArray(), Floats({1})));
    EXPECT_EQ(curve.GetPointCount(), 0);
    EXPECT_FALSE(BKFloatRange(curve.GetYRange().minimum, curve.GetYRange().maximum).IsValid());
}

TEST(PlotTest, PlacementInTheViewport)
{
    BKPlot plot;
    EXPECT_EQ(kavtest::U8(plot.GetTitle()), "Default Plot Title");
    EXPECT_EQ(plot.GetBackgroundAlpha(), 170);
    EXPECT_EQ(plot.GetBackgroundColor(), BKRGBColor(0, 0, 200));
    plot.SetViewport(100, 50, 400, 300);
    plot.SetRelativePlacement(-1, -1, 0, 1);
    EXPECT_EQ(plot.GetPlotArea().GetOrigin(), BKIntPair(100, 50));
    EXPECT_EQ(plot.GetPlotArea().GetSize(), BKIntPair(200, 300));
    EXPECT_EQ(plot.GetPlotArea().GetX1(), 200.0f);
    // Far outside the view the rectangle stays within a million pixels.
    plot.SetRelativePlacement(-1e30f, -1, 1e30f, 1);
    EXPECT_EQ(plot.GetPlotArea().GetOrigin().first, -1000000);
    plot.SetPixelPlacement(BKIntRect(5, 6, 55, 106));
    EXPECT_FALSE(plot.IsRelativePlacement());
    EXPECT_EQ(plot.GetPlotArea().GetOrigin(), BKIntPair(5, 6));
    EXPECT_EQ(plot.GetPlotArea().GetSize(), BKIntPair(50, 100));
}

// The axes' automatic ends cover every curve; the axis lines cross at 0 of the other axis,
// clamped into its range.
TEST(PlotTest, RangesOverTheCurves)
{
    BKPlot plot;
    auto* a = new BKPlotCurve;
    ASSERT_TRUE(a->SetData(Floats({1, 2, 3}), Floats({10, 20, 30})));
    auto* b = new BKPlotCurve;
    b->SetID(4);
    ASSERT_TRUE(b->SetData(Floats({-2, 6}), Floats({15, 12})));
    EXPECT_EQ(plot.AddCurve(a), 0);
    EXPECT_EQ(plot.AddCurve(b), 1);
    EXPECT_EQ(plot.GetCurve(4), b);
    EXPECT_EQ(plot.GetCurveIndex(4), 1);
    EXPECT_EQ(plot.AddCurve(nullptr), -1);
    EXPECT_EQ(plot.GetXDataRange().minimum, -2.0f);
    EXPECT_EQ(plot.GetXDataRange().maximum, 6.0f);
    EXPECT_EQ(plot.GetXAxis().GetRange(), BKFloatRange(-2.0f, 6.0f));
    EXPECT_EQ(plot.GetYAxis().GetRange(), BKFloatRange(10.0f, 30.0f));
    EXPECT_EQ(plot.GetYAxis().GetCrossing(), 0.0f) << "x = 0 lies in the x range";
    EXPECT_EQ(plot.GetXAxis().GetCrossing(), 10.0f) << "y = 0 clamped to the y range";
}
} // namespace
