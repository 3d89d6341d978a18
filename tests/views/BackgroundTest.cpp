#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOPropertyGroup.h"
#include "BKOViewSettings.h"

#include "CountingView.h"

#include <gtest/gtest.h>

#include <vector>

using kavtest::CountingView;

TEST(BackgroundTest, DefaultsAndCopy)
{
    BKViewSettings settings;
    BKBackground& bg = *settings.GetBackground();
    EXPECT_EQ(bg.GetType(), 0);
    EXPECT_TRUE(bg.IsSingleColor());
    EXPECT_EQ(bg.GetEmptyViewColor(), BKRGBColor(128, 128, 128));
    EXPECT_EQ(bg.GetCenterColor(), BKRGBColor(0, 0, 0));
    EXPECT_EQ(bg.GetBottomRightColor(), BKRGBColor(0, 0, 0));

    bg.SetType(BKBackground::RADIAL);
    bg.SetTopRightColor(BKRGBColor(1, 2, 3));
    const BKBackground copy(bg);
    EXPECT_EQ(copy.GetType(), BKBackground::RADIAL);
    EXPECT_EQ(copy.GetTopRightColor(), BKRGBColor(1, 2, 3));
    EXPECT_EQ(copy.GetSettings(), nullptr);
    EXPECT_EQ(bg.GetSettings(), &settings);
}

TEST(BackgroundTest, GroupRoundTripAndStamps)
{
    BKBackground source;
    source.SetType(BKBackground::CORNERS);
    const BKRGBColor colors[6] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
    source.SetEmptyViewColor(colors[0]);
    source.SetCenterColor(colors[1]);
    source.SetTopLeftColor(colors[2]);
    source.SetTopRightColor(colors[3]);
    source.SetBottomLeftColor(colors[4]);
    source.SetBottomRightColor(colors[5]);

    BKPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 17));
    EXPECT_EQ(group.GetClassType(), BK_CT_BACKGROUND);
    ASSERT_EQ(group.GetNumContexts(), 1);
    EXPECT_EQ(group.GetContext(0), 17);
    ASSERT_EQ(group.GetNumProperties(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(group.GetProperty(k)->GetID(), 2001 + k);

    CountingView view;
    BKViewSettings settings;
    settings.SetView(&view);
    BKBackground& target = *settings.GetBackground();
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_EQ(target.GetType(), BKBackground::CORNERS);
    EXPECT_EQ(target.GetEmptyViewColor(), colors[0]);
    EXPECT_EQ(target.GetBottomRightColor(), colors[5]);
    EXPECT_EQ(view.stamps, 6);

    // The type alone gives no stamp; wrong-typed values and other ids are ignored.
    BKPropertyGroup only(0, BK_CT_BACKGROUND);
    only.AddPropertyInt(2001, 4, false);
    only.AddPropertyInt(2003, 7, false);
    only.AddPropertyColor(2999, BKRGBColor(9, 9, 9), false);
    view.stamps = 0;
    ASSERT_TRUE(target.ApplyPropertyGroup(only));
    EXPECT_EQ(target.GetType(), BKBackground::RADIAL);
    EXPECT_EQ(target.GetCenterColor(), colors[1]);
    EXPECT_EQ(view.stamps, 0);
}
