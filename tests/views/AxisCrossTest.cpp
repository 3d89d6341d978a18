#include "BKOAxisCross.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(AxisCrossTest, FixedViewportByAnchor)
{
    struct Case
    {
        int anchor;
        BKIntPair offset, size;
        int width, height;
        bool drawn;
        std::array<int, 4> viewport;
    };
    const std::vector<Case> cases = {
        // The defaults: bottom left, 45 in, 90 wide; the viewport is twice the box.
        {2, {45, 45}, {90, 90}, 400, 300, true, {0, 0, 180, 180}},
        {0, {45, 45}, {90, 90}, 400, 300, true, {0, 210, 180, 90}},
        {1, {45, 45}, {90, 90}, 400, 300, true, {310, 210, 90, 90}},
        {3, {45, 45}, {90, 90}, 400, 300, true, {310, 0, 90, 180}},
        // The centre with offsets 0 puts the box centre at the window centre.
        {4, {0, 0}, {90, 90}, 400, 300, true, {155, 105, 180, 180}},
        {4, {10, -20}, {60, 40}, 400, 300, true, {180, 110, 120, 80}},
        // An unknown anchor is the origin; the box is clamped into the window.
        {9, {45, 45}, {90, 90}, 400, 300, true, {0, 0, 180, 180}},
        {2, {10, 10}, {90, 90}, 400, 300, true, {0, 0, 180, 180}},
        // A window smaller than the box hides the cross.
        {2, {45, 45}, {90, 90}, 89, 300, false, {}},
        {2, {45, 45}, {90, 90}, 90, 90, true, {0, 0, 90, 90}},
        {1, {45, 45}, {90, 90}, 80, 300, false, {}},
        // A size of 0 or less in either direction hides it.
        {2, {45, 45}, {0, 90}, 400, 300, false, {}},
        {2, {45, 45}, {90, -1}, 400, 300, false, {}},
        {2, {45, 45}, {90, 90}, 0, 0, false, {}},
        // Huge sizes from a file do not overflow.
        {2, {0, 0}, {2147483647, 90}, 400, 300, false, {}},
        {3, {-2147483647 - 1, 45}, {90, 90}, 400, 300, false, {}},
        {1, {45, -2147483647 - 1}, {90, 90}, 400, 300, false, {}},
        {4, {2147483647, 2147483647}, {90, 90}, 400, 300, false, {}},
    };
    for (const Case& c : cases)
    {
        BKAxisCross ax;
        ax.SetFixedAnchor(c.anchor);
        ax.SetFixedOffset(c.offset);
        ax.SetFixedSize(c.size);
        std::array<int, 4> vp{};
        EXPECT_EQ(ax.GetFixedViewport(c.width, c.height, vp.data()), c.drawn)
            << c.anchor << " " << c.width << "x" << c.height;
        if (c.drawn)
        {
            EXPECT_EQ(vp, c.viewport) << c.anchor << " " << c.width << "x" << c.height;
        }
    }
    BKAxisCross hidden;
    hidden.SetShowFixed(false);
    int vp[4];
    EXPECT_FALSE(hidden.GetFixedViewport(400, 300, vp));
}

TEST(AxisCrossTest, AxesPointingAwayAreDimmed)
{
    // Column-major rotations: identity, half a turn about y (z points away), quarter turns
    // about y (x goes to -z) and about x (y goes to -z).
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float aboutY[16] = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    const float quarterY[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    const float aboutX[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    const BKRGBColor x(255, 75, 75), y(75, 255, 75), z(75, 75, 255);
    BKRGBColor xDim = x, yDim = y, zDim = z;
    xDim.Scale(0.6f);
    yDim.Scale(0.6f);
    zDim.Scale(0.7f);
    struct Case
    {
        const float* m;
        bool dim;
        std::array<BKRGBColor, 3> colors;
    };
    const std::vector<Case> cases = {
        {identity, true, {x, y, z}},  {aboutY, true, {x, y, zDim}}, {quarterY, true, {xDim, y, z}},
        {aboutX, true, {x, yDim, z}}, {aboutY, false, {x, y, z}},
    };
    EXPECT_EQ(zDim, BKRGBColor(52, 52, 178));
    for (size_t i = 0; i < cases.size(); ++i)
    {
        BKAxisCross ax;
        ax.SetDimInwardAxis(cases[i].dim);
        std::array<BKRGBColor, 3> out;
        ax.GetFixedAxisColors(cases[i].m, out.data());
        EXPECT_EQ(out, cases[i].colors) << i;
    }
}
