// A cut-plane grid drawn off screen: its value labels in the colours the legend gives their
// values, and its vectors thinned by the vector settings' stride and start offset as a
// part's are.
#include "../parts/PartFixture.h"

#include "BKOCutPlaneGrid.h"
#include "BKOFeatureManagers.h"
#include "BKOPartDrawSettings.h"
#include "GLFeedback.h"
#include "TextGLFixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Colour indices 3 + level of the range 0 to 9 in ten levels, each a bright colour of its
// own.
class BrightLegend : public parttest::FakeLegend
{
public:
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        return BKRGBColor(static_cast<uint8_t>(20 * index), 255, 40);
    }
};

class NoSettings : public BKPartViewSettings
{
public:
    int GetPartDrawStyle() const override { return 7; }
    float GetLabelLiftFactor() const override { return 0.0f; }
};

// The grid's row of valid points one unit apart along x from the origin, scalar k at point
// k and vector (0, 1, 0) at each.
void FillRow(BKCutPlaneGrid& grid)
{
    for (int k = 0; k < grid.GetNumPoints(); ++k)
    {
        grid.GetPoints()[k] = BKVector(static_cast<float>(k), 0.0f, 0.0f);
        grid.GetFlags()[k] = 1;
        grid.GetScalars()[k] = static_cast<float>(k);
        grid.GetVectors()[k] = BKVector(0.0f, 1.0f, 0.0f);
    }
}

class CutPlaneGridLabelsGL : public kavtest::TextGL
{
};

class CutPlaneGridVectorsGL : public kavtest::FeedbackGL
{
};
} // namespace

TEST_F(CutPlaneGridLabelsGL, ValueLabelsTakeTheLegendColourOfTheirValue)
{
    // One unit is 30 pixels: the labels of points 0 and 2 lie apart.
    ASSERT_TRUE(m_dc.SetProjection(1, 20, false, BKFloatRect(-0.3f, -0.8f, 2.9f, 0.8f), 1));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -5);
    m_dc.UpdateModelviewMatrix();
    // The label probe's size on screen needs them.
    m_dc.SetZoomFactor(1);
    m_dc.SetSceneExtent(3);
    BKCutPlaneGrid grid(3, 1, true, true);
    FillRow(grid);
    grid.GetFlags()[1] = 0;
    BrightLegend legend;
    NoSettings settings;
    auto count = [](const kavtest::RGB& colour)
    {
        int n = 0;
        for (const kavtest::RGB& p : kavtest::ReadRGBPixels(W, H))
            n += p == colour;
        return n;
    };
    auto colourOf = [&](float value)
    {
        uint16_t index = 0;
        legend.MapValuesToColorIndices(&value, 1, nullptr, 1, &index);
        const BKRGBColor c = legend.GetColorByIndex(index);
        return kavtest::RGB{c.r, c.g, c.b};
    };
    ASSERT_FALSE(colourOf(0) == colourOf(2));
    grid.DrawLabels(m_dc, settings, nullptr, &legend);
    EXPECT_GT(count(colourOf(0)), 5);
    EXPECT_GT(count(colourOf(2)), 5);
    EXPECT_EQ(count(colourOf(1)), 0) << "the invalid point has no label";

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    grid.DrawLabels(m_dc, settings, nullptr, nullptr);
    EXPECT_EQ(count(colourOf(0)) + count(colourOf(2)), 0) << "without a legend";
}

TEST_F(CutPlaneGridVectorsGL, VectorsFollowTheStrideAndStartOffset)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case
    {
        int skipBy;
        int startOffset;
        std::vector<float> drawnAt;
    };
    const Case cases[] = {
        {0, 0, {0, 1, 2, 3, 4, 5, 6}},
        {1, 0, {0, 2, 4, 6}},
        {2, 1, {1, 4}},
        {0, 5, {5, 6}},
        // The ends of the range a file may set: no stride or index wraps.
        {kMax - 1, 1, {1}},
        {kMax, 0, {0}},
        {kMax, 6, {6}},
        {kMin, 2, {2, 3, 4, 5, 6}},
        {0, kMin, {0, 1, 2, 3, 4, 5, 6}},
        {0, kMax, {}},
        {kMax, kMax, {}},
    };
    BKCutPlaneGrid grid(7, 1, true, true);
    FillRow(grid);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "skip " << c.skipBy << ", start " << c.startOffset);
        BKPartVectorSettings vectors;
        vectors.autoScale = false;
        vectors.nullVectorThreshold = 0.0f;
        vectors.skipBy = c.skipBy;
        vectors.startOffset = c.startOffset;
        const auto primitives = kavtest::CaptureFeedback(
            [&] { grid.DrawVectors(m_dc, vectors, nullptr, 4.0f, false); });
        std::vector<float> at;
        for (const kavtest::FBPrimitive& p : primitives)
            if (p.kind == kavtest::FBPrimitive::LINE && !p.v.empty())
                at.push_back(std::round(p.v[0].p.x));
        EXPECT_EQ(at, c.drawnAt);
    }
}
