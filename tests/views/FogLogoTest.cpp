/*
 * Checks the values that fog and the view logo compute from their settings, without drawing
 * anything. The fog tests cover where linear fog ends and which colour it takes, with and without
 * a background. The logo test gives one scaled image to a logo and moves it through the position
 * codes, comparing the rectangle for a fixed window each time. Tables of cases drive the end
 * distance and the rectangles.
 */
#include "BKOBackground.h"
#include "BKOFog.h"
#include "BKOImage.h"
#include "BKOViewLogo.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FogTest, LinearEnd)
{
    struct Case
    {
        float start, range;
        bool extends;
        float farDistance, end;
    };
    const std::vector<Case> cases = {
        {2, 3, false, 10, 5},                     // start + range
        {2, 3, true, 10, 10},                     // the far plane
        {2, 3, true, 0, 5},                       // no far distance
        {2, 3, true, -1, 5},  {8, 3, true, 4, 8}, // a far plane before the start ends at the start
    };
    for (const Case& c : cases)
    {
        BKFog fog;
        fog.SetLinearStart(c.start);
        fog.SetLinearRange(c.range);
        fog.SetLinearExtends(c.extends);
        EXPECT_FLOAT_EQ(fog.GetLinearEnd(c.farDistance), c.end) << c.start << " " << c.farDistance;
    }
}

TEST(FogTest, ColourFollowsTheBackgroundCentre)
{
    BKFog fog;
    fog.SetColor(BKRGBColor(1, 2, 3));
    BKBackground bg;
    bg.SetType(BKBackground::TOP_BOTTOM);
    bg.SetCenterColor(BKRGBColor(40, 50, 60));
    bg.SetTopColor(BKRGBColor(200, 0, 0));
    EXPECT_EQ(fog.GetEffectiveColor(&bg), BKRGBColor(40, 50, 60));
    EXPECT_EQ(fog.GetEffectiveColor(nullptr), BKRGBColor(1, 2, 3));
    fog.SetUseBackgroundColor(false);
    // With the background colour switched off, the fog's own colour wins even though a background
    // is given.
    EXPECT_EQ(fog.GetEffectiveColor(&bg), BKRGBColor(1, 2, 3));
}

TEST(ViewLogoTest, RectanglesByPosition)
{
    BKRGBImage* image = new BKRGBImage;
    ASSERT_TRUE(image->Alloc(101, 40, true));
    BKViewLogo logo;
    logo.SetImage(image);
    logo.SetXScale(0.5f); // 50.5 truncates to 50
    logo.SetXOffset(5);
    logo.SetYOffset(7);
    struct Case
    {
        int position;
        BKFloatRect rect;
    };
    const int W = 300, H = 200;
    // The 101 x 40 image is drawn 50 x 40. Position 0 gives x 5 to 55 and y 153 to 193, counted
    // upward; position 4 fills the window and 5 gives an empty rectangle.
    const std::vector<Case> cases = {
        {0, {5, H - 7 - 40, 55, H - 7}},
        {1, {5, 7, 55, 47}},
        {2, {W - 5 - 50, H - 7 - 40, W - 5, H - 7}},
        {3, {W - 5 - 50, 7, W - 5, 47}},
        {4, {0, 0, W - 1, H - 1}},
        {5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        logo.SetPosition(c.position);
        const BKFloatRect r = logo.GetRect(W, H);
        EXPECT_EQ(r, c.rect) << c.position << ": " << r.x0 << " " << r.y0 << " " << r.x1 << " "
                             << r.y1;
    }
    // Scales from a file beyond any window stay finite.
    logo.SetPosition(1);
    logo.SetXScale(1e30f);
    // The scaled width is limited to 16777216 in either direction before the offset 5 is added.
    EXPECT_EQ(logo.GetRect(W, H).x1, 5.0f + (1 << 24));
    logo.SetXScale(-1e30f);
    EXPECT_EQ(logo.GetRect(W, H).x1, 5.0f - (1 << 24));
}
