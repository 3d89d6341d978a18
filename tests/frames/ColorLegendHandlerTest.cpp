// The legend handler: lookup by type and result, texture indices by position, rebuilding
// only stale legends that still have their tables, and clearing.
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"

#include <gtest/gtest.h>

namespace
{
// The type is left at its default, which the lookups below find as type 0.
BKColorLegend* ScalarLegend(int resultID)
{
    auto* legend = new BKColorLegend();
    legend->SetResultID(BKIntPair(resultID, 0));
    return legend;
}
} // namespace

TEST(ColorLegendHandler, LookupAndTextureIndices)
{
    BKColorLegendHandler handler;
    BKColorLegend* five = ScalarLegend(5);
    BKColorLegend* seven = ScalarLegend(7);
    // The returned position is also the legend's texture index. A null legend gets -1 and takes up
    // no position, so the count stays at 2.
    EXPECT_EQ(handler.AddLegend(five), 0);
    EXPECT_EQ(handler.AddLegend(seven), 1);
    EXPECT_EQ(handler.AddLegend(nullptr), -1);
    EXPECT_EQ(seven->GetTextureIndex(), 1);
    EXPECT_EQ(handler.FindLegend(0, BKIntPair(7, 0)), seven);
    // Type and result must both match; the right result under another type finds nothing.
    EXPECT_EQ(handler.FindLegend(1, BKIntPair(7, 0)), nullptr);
    // No wildcard: the undefined pair finds only a legend of the undefined pair.
    EXPECT_EQ(handler.FindLegend(0, BKIntPair(-1, -1)), nullptr);
    const BKColorLegendHandler& constHandler = handler;
    EXPECT_EQ(constHandler.FindLegend(0, BKIntPair(5, 0)), five);
    EXPECT_EQ(handler.GetNumLegends(), 2);
    EXPECT_EQ(handler.GetLegend(2), nullptr);

    handler.Clear();
    EXPECT_EQ(handler.GetNumLegends(), 0);
    BKColorLegend* next = ScalarLegend(1);
    EXPECT_EQ(handler.AddLegend(next), 0);
    // Positions start again at 0 after clearing.
    EXPECT_EQ(next->GetTextureIndex(), 0);
}

TEST(ColorLegendHandler, UpdateLegendsSkipsFreedTables)
{
    BKColorLegendHandler handler;
    BKColorLegend* shown = ScalarLegend(1);
    BKColorLegend* idle = ScalarLegend(2);
    handler.AddLegend(shown);
    handler.AddLegend(idle);
    // New legends come with current tables, so there is nothing to rebuild.
    EXPECT_FALSE(handler.UpdateLegends());

    idle->FreeColorTables();
    idle->SetColorsChanged(true);
    EXPECT_FALSE(handler.UpdateLegends());
    // The skipped legend stays marked as changed, so the pending change is not lost while its
    // tables are gone.
    EXPECT_TRUE(idle->GetColorsChanged());
    EXPECT_TRUE(idle->LacksColorTables());

    ASSERT_TRUE(shown->SetColorScheme(4, true));
    // The count is read after the scheme change, so the growth checked below comes from the
    // rebuild.
    const int count = shown->GetTextureChangeCount();
    EXPECT_TRUE(handler.UpdateLegends());
    EXPECT_FALSE(shown->GetColorsChanged());
    EXPECT_GT(shown->GetTextureChangeCount(), count);
}
