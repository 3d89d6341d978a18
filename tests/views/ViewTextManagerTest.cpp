// The view's text items without drawing: free ids, the nine anchor positions, and the class
// 122 group of an item read and written.
#include "BKOClassType.h"
#include "BKOPropertyGroup.h"
#include "BKOViewTextManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
TEST(ViewTextManagerTest, NewItemsTakeTheLowestFreeIDAndKeepTheirOwn)
{
    struct Case
    {
        std::vector<int> ids;
        int freeID;
    };
    const Case cases[] = {
        {{}, 0}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{0, 1, 2}, 3}, {{5}, 0},
    };
    for (const Case& c : cases)
    {
        BKViewTextManager manager;
        for (int id : c.ids)
        {
            auto* item = new BKViewTextItem;
            item->SetID(id);
            ASSERT_GE(manager.AddItem(item), 0);
        }
        EXPECT_EQ(manager.GetFreeID(), c.freeID);
        // An item without an id gets the free one; the next free id moves on.
        auto* item = new BKViewTextItem;
        EXPECT_EQ(manager.AddItem(item), static_cast<int>(c.ids.size()));
        EXPECT_EQ(item->GetID(), c.freeID);
        EXPECT_EQ(manager.GetItemByID(c.freeID), item);
        EXPECT_NE(manager.GetFreeID(), c.freeID);
    }
}

TEST(ViewTextManagerTest, PositionBasesAnchorTheBoxInNinePlaces)
{
    // A 100 x 40 box in a 401 x 301 viewport; integer halves of the viewport.
    struct Case
    {
        int base;
        float x;
        float y;
    };
    const Case cases[] = {
        {0, 0.0f, 261.0f},   {1, 150.0f, 261.0f}, {2, 301.0f, 261.0f}, {3, 0.0f, 130.0f},
        {4, 150.0f, 130.0f}, {5, 301.0f, 130.0f}, {6, 0.0f, 0.0f},     {7, 150.0f, 0.0f},
        {8, 301.0f, 0.0f},   {-1, 0.0f, 0.0f},    {9, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        BKViewTextItem item;
        item.SetPositionBase(c.base);
        float x = -1.0f;
        float y = -1.0f;
        BKViewTextManager::ComputeItemPosition(item, 100.0f, 40.0f, 401, 301, x, y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(ViewTextManagerTest, ItemGroupCarriesEveryValueAndSkipsForeignTypes)
{
    BKViewTextItem defaults;
    EXPECT_EQ(defaults.GetText(), BKString(u"N/A"));
    EXPECT_EQ(defaults.GetPositionBase(), BKViewTextItem::POSITION_TOP_RIGHT);
    EXPECT_EQ(defaults.GetBackgroundColor(), BKColorRGBAFloat(1.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(defaults.GetFontType(), 2);

    BKPropertyGroupAPI group;
    group.AddPropertyString(BK_PS_VT_TEXT, BKString(u"two\nlines"), false);
    group.AddPropertyBool(BK_PB_VT_VISIBLE, false, false);
    group.AddPropertyColor(BK_PC_VT_TEXT_COLOR, BKRGBColor(1, 2, 3), false);
    group.AddPropertyInt(BK_PI_VT_POSITION_BASE, 6, false);
    group.AddPropertyInt(BK_PI_VT_POSITION_OFFSET_X, -4, false);
    group.AddPropertyInt(BK_PI_VT_POSITION_OFFSET_Y, 9, false);
    group.AddPropertyBool(BK_PB_VT_DRAW_BACKGROUND, false, false);
    group.AddPropertyFloat4(BK_PT_VT_BACKGROUND_COLOR, BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.5f),
                            false);
    group.AddPropertyBool(BK_PB_VT_DRAW_BORDER, false, false);
    group.AddPropertyColor(BK_PC_VT_BORDER_COLOR, BKRGBColor(7, 8, 9), false);
    group.AddPropertyInt(BK_PI_VT_FONT_TYPE, 5, false);
    group.AddPropertyInt(BK_PI_VT_TEXT_MARGIN, 6, false);
    group.AddPropertyInt(BK_PI_VT_LINE_SPACING, 1, false);
    // A value of another type than its property's is not taken; the last of an id wins.
    group.AddPropertyFloat(BK_PI_VT_FONT_TYPE, 3.0f, false);
    group.AddPropertyInt(BK_PI_VT_LINE_SPACING, 4, false);
    BKViewTextItem item;
    item.SetID(7);
    ASSERT_TRUE(item.ApplyPropertyGroup(group));
    EXPECT_EQ(item.GetText(), BKString(u"two\nlines"));
    EXPECT_FALSE(item.GetVisible());
    EXPECT_EQ(item.GetPositionBase(), 6);
    EXPECT_EQ(item.GetOffsetX(), -4);
    EXPECT_EQ(item.GetBackgroundColor(), BKColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(item.GetFontType(), 5);
    EXPECT_EQ(item.GetLineSpacing(), 4);

    BKPropertyGroupAPI exported;
    ASSERT_TRUE(item.GetPropertyGroup(exported, 3));
    EXPECT_EQ(exported.GetClassType(), BK_CT_VIEW_TEXT);
    ASSERT_EQ(exported.GetNumContexts(), 2);
    EXPECT_EQ(exported.GetContext(0), 3);
    EXPECT_EQ(exported.GetContext(1), 7);
    ASSERT_EQ(exported.GetNumProperties(), 13);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(exported.GetProperty(k)->GetID(), BK_PS_VT_TEXT + k);
    BKViewTextItem copy;
    ASSERT_TRUE(copy.ApplyPropertyGroup(exported));
    BKPropertyGroupAPI again;
    copy.SetID(7);
    ASSERT_TRUE(copy.GetPropertyGroup(again, 3));
    for (int k = 0; k < 13; ++k)
        EXPECT_TRUE(*exported.GetProperty(k) == *again.GetProperty(k)) << k;
}

} // namespace
