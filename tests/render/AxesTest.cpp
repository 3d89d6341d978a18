// Value labels along an axis, without a GL context: where the ticks fall, how their values
// read, and what a degenerate segment gives.
#include "BKOAxes.h"
#include "BKODrawContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Expected and measured labels share this form, so a case's table can be compared entry by entry
// with what TicksOf returns.
struct Tick
{
    std::u16string text;
    float at; // fraction of the segment
};

// Reads the labels back in drawer order and turns each position into a fraction of the segment by
// projecting it. With a segment of length 10 and a label 2 units from the start, the dot product
// is 20 and the squared length 100, which gives 0.2. The segment must have a length, since the
// projection divides by its square.
std::vector<Tick> TicksOf(const BKDrawContext& dc, const BKVector& start, const BKVector& end)
{
    std::vector<Tick> out;
    const BKLabelDrawer* drawer = dc.GetLabelDrawer();
    const BKVector segment = end - start;
    for (int i = 0; i < drawer->GetNumLabels(); ++i)
    {
        const BKLabel& label = *drawer->GetLabel(i);
        const BKVector offset = label.m_position - start;
        // The cross product's length is the distance from the line times the segment length, so
        // for a segment of length 10 the limit allows a distance of 1e-5. It has to be an EXPECT,
        // because ASSERT needs a function that returns void.
        EXPECT_LT(offset.Cross(segment).GetLength(), 1e-4f) << "off the segment";
        out.push_back({label.m_text.GetText(), offset.Dot(segment) / segment.GetLengthSq()});
    }
    return out;
}
} // namespace

// The value range is the length times valuePerLength, and the step is a round number derived from
// range and tick count. From 3 with range 10 and 5 ticks the step is 2, the first multiple is 4,
// and it lies at (4 - 3) / 10 = 0.1.
TEST(AxesTest, TickLabelsStartAtTheFirstMultipleOfTheNiceStep)
{
    struct Case
    {
        const char* name;
        float startValue, valuePerLength;
        // Asks for a density and does not fix the number of labels: "tenths" asks for 4 and gets
        // 2.
        int ticks;
        bool skipZero;
        std::vector<Tick> expected;
    };
    // A segment of length 10.
    const Case cases[] = {
        {"from 0",
         0,
         1,
         5,
         false,
         {{u" 0", 0}, {u" 2", 0.2f}, {u" 4", 0.4f}, {u" 6", 0.6f}, {u" 8", 0.8f}}},
        {"skip zero", 0, 1, 5, true, {{u" 2", 0.2f}, {u" 4", 0.4f}, {u" 6", 0.6f}, {u" 8", 0.8f}}},
        {"from 3",
         3,
         1,
         5,
         false,
         {{u" 4", 0.1f}, {u" 6", 0.3f}, {u" 8", 0.5f}, {u" 10", 0.7f}, {u" 12", 0.9f}}},
        {"from -3",
         -3,
         1,
         5,
         false,
         {{u" -2", 0.1f}, {u" 0", 0.3f}, {u" 2", 0.5f}, {u" 4", 0.7f}, {u" 6", 0.9f}}},
        // Range 1 in 4 ticks: step 0.5 (the next nice number above 0.25).
        {"tenths", 0, 0.1f, 4, false, {{u" 0", 0}, {u" 0.5", 0.5f}}},
        // Range 100, step 20: the tick at the very end is not labelled.
        {"scaled",
         0,
         10,
         5,
         false,
         {{u" 0", 0}, {u" 20", 0.2f}, {u" 40", 0.4f}, {u" 60", 0.6f}, {u" 80", 0.8f}}},
    };
    const BKVector start(1, 2, 3), end(1 + 6, 2 + 8, 3); // length 10
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh context for each case, so that its drawer holds just this case's labels.
        BKDrawContext dc;
        // The expected texts begin with a space that the format does not contain, so the space
        // must come from the label drawing itself.
        EXPECT_TRUE(dc.DrawTickLabels(start, end, BKRGBColor(10, 20, 30), c.ticks, c.startValue,
                                      c.valuePerLength, u"%g", c.skipZero));
        const std::vector<Tick> ticks = TicksOf(dc, start, end);
        // The loop below indexes the expected list with positions of the measured one, so a
        // difference in size has to stop the test here.
        ASSERT_EQ(c.expected.size(), ticks.size());
        for (size_t i = 0; i < ticks.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].text, ticks[i].text) << i;
            EXPECT_NEAR(c.expected[i].at, ticks[i].at, 1e-5f) << i;
        }
    }
}

TEST(AxesTest, TickValuesNearZeroReadZeroAndLabelsArePlainAnchors)
{
    // Just below zero the first tick is a negative zero: it reads " 0", not " -0".
    {
        BKDrawContext dc;
        ASSERT_TRUE(dc.DrawTickLabels(BKVector(0, 0, 0), BKVector(10, 0, 0), BKRGBColor(), 5,
                                      -1e-7f, 1, u"%g", false));
        const std::vector<Tick> ticks = TicksOf(dc, BKVector(0, 0, 0), BKVector(10, 0, 0));
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(u" 0", ticks[0].text);
    }
    // Decimal steps from a negative start.
    BKDrawContext dc;
    const BKVector start(0, 0, 0), end(1, 0, 0);
    // Range 1 in 10 ticks gives step 0.1. The ticks run from -0.3 to 0.6, and 0.7 falls on the end
    // of the segment and is left out. The fourth one must read exactly " 0", not a tiny remainder
    // from adding decimal steps.
    ASSERT_TRUE(dc.DrawTickLabels(start, end, BKRGBColor(255, 0, 51), 10, -0.3f, 1, u"%g", false));
    const std::vector<Tick> ticks = TicksOf(dc, start, end);
    ASSERT_GE(ticks.size(), 4u);
    EXPECT_EQ(u" -0.3", ticks[0].text);
    EXPECT_EQ(u" -0.1", ticks[2].text);
    EXPECT_EQ(u" 0", ticks[3].text);
    EXPECT_EQ(u" 0.6", ticks.back().text);
    const BKLabel& label = *dc.GetLabelDrawer()->GetLabel(0);
    EXPECT_FALSE(label.m_style.m_bShowBox);
    EXPECT_TRUE(label.m_style.m_bShowAnchorPoint);
    EXPECT_EQ(3, label.m_style.m_iAnchorPointSize);
    for (const int role : {BK_LABEL_TEXT_COLOR, BK_LABEL_ANCHOR_COLOR})
    {
        const float* color = label.m_style.GetColor(role);
        EXPECT_FLOAT_EQ(1.0f, color[0]);
        EXPECT_FLOAT_EQ(0.0f, color[1]);
        // 51 / 255 = 0.2. The colour was given without alpha, and the style's fourth component is
        // expected to be opaque.
        EXPECT_FLOAT_EQ(0.2f, color[2]);
        EXPECT_FLOAT_EQ(1.0f, color[3]);
    }
}

TEST(AxesTest, DegenerateTickSegmentsAddNothing)
{
    struct Case
    {
        const char* name;
        BKVector end;
        float startValue, valuePerLength;
        int ticks;
        bool result;
    };
    const Case cases[] = {
        {"zero length", BKVector(0, 0, 0), 0, 1, 5, false},
        {"no ticks", BKVector(1, 0, 0), 0, 1, 0, false},
        {"no value range", BKVector(1, 0, 0), 0, 0, 5, false},
        // Far beyond the int range the first tick still lands on the segment.
        {"huge start", BKVector(1, 0, 0), 3e12f, 1, 4, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BKDrawContext dc;
        EXPECT_EQ(c.result, dc.DrawTickLabels(BKVector(0, 0, 0), c.end, BKRGBColor(), c.ticks,
                                              c.startValue, c.valuePerLength, u"%g", false));
        // The refused cases stop here because TicksOf would divide by zero for the segment of zero
        // length.
        if (!c.result)
        {
            EXPECT_EQ(0, dc.GetLabelDrawer()->GetNumLabels());
            continue;
        }
        // Near 3e12 neighbouring floats are 262144 apart, so tick values cannot differ over a
        // range of 1. Just the positions are checked, with a little slack at the start.
        for (const Tick& t : TicksOf(dc, BKVector(0, 0, 0), c.end))
        {
            EXPECT_GE(t.at, -1e-3f);
            EXPECT_LT(t.at, 0.99f);
        }
    }
}

// Fields are first moved away from their defaults, the font inside the nested label style
// included, so that a reset which skips one of them shows.
TEST(AxesTest, MeasureStylesRestoreTheirDefaults)
{
    BKDistanceMeasureStyle distance;
    distance.m_bShowLabel = true;
    distance.m_iLineWidth = 4;
    distance.m_sFixedText = u"x";
    distance.m_labelStyle.m_iFont = 3;
    distance.SetDefaults();
    EXPECT_TRUE(distance.m_bShowMarkers && distance.m_bShowLine);
    EXPECT_FALSE(distance.m_bShowLabel || distance.m_bOnTop);
    EXPECT_EQ(BKRGBColor(192, 192, 192), distance.m_secondMarkerColor);
    EXPECT_EQ(BKRGBColor(255, 255, 255), distance.m_lineColor);
    EXPECT_EQ(1, distance.m_iLineWidth);
    EXPECT_TRUE(distance.m_sFixedText.IsEmpty());
    EXPECT_EQ(0, distance.m_labelStyle.m_iFont);

    BKAngleMeasureStyle angle;
    angle.m_bDegrees = false;
    angle.m_fArcSize = 80;
    angle.m_sSuffix = u"deg";
    angle.SetDefaults();
    EXPECT_TRUE(angle.m_bShowMarkers && angle.m_bShowLegs && angle.m_bShowArc &&
                angle.m_bShowLabel && angle.m_bDegrees);
    EXPECT_FALSE(angle.m_bOnTop);
    EXPECT_EQ(BKRGBColor(192, 192, 192), angle.m_markerColors[1]);
    EXPECT_EQ(BKRGBColor(255, 0, 255), angle.m_arcColor);
    EXPECT_FLOAT_EQ(33.33f, angle.m_fArcSize);
    EXPECT_TRUE(angle.m_sSuffix.IsEmpty());
}
