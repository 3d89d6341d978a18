// Item colours of a display part from element sets and from element user properties.
#include "PartFixture.h"

#include "BKOSets.h"

using namespace parttest;
using elemtest::Element;

namespace
{
// Four triangles of elements 0 to 3 and a fifth polygon without element; the part's
// geometry and part IDs are (3, 11).
std::vector<Element> FourElements()
{
    return {{BK_ELEMENT_TRIANGLE, {0, 1, 2}},
            {BK_ELEMENT_TRIANGLE, {0, 2, 3}},
            {BK_ELEMENT_TRIANGLE, {1, 2, 3}},
            {BK_ELEMENT_TRIANGLE, {0, 1, 3}}};
}

std::vector<Polygon> FourPolygons()
{
    return {{{0, 1, 2}, 0}, {{0, 2, 3}, 1}, {{1, 2, 3}, 2}, {{0, 1, 3}, 3}, {{0, 1, 2}, -1}};
}

void AddSet(BKDataSetManager& sets, int id, int type, const std::vector<int>& elements,
            int partID = 11)
{
    auto* set = new BKDataSet;
    set->SetID(id);
    set->SetType(type);
    ASSERT_TRUE(set->SetNumItems(static_cast<int>(elements.size())));
    for (size_t i = 0; i < elements.size(); ++i)
        ASSERT_TRUE(set->SetItem(static_cast<int>(i), new BKDataSetItem(3, partID, elements[i])));
    ASSERT_GE(sets.AddSet(set), 0);
}

std::vector<int> ElementColors(const BKPartItemColors& colors)
{
    const uint16_t* p = colors.GetElementColorIndices();
    return p ? std::vector<int>(p, p + colors.GetNumElementColorIndices()) : std::vector<int>();
}

std::vector<int> PolygonColors(const BKPartItemColors& colors)
{
    const uint16_t* p = colors.GetPolygonColorIndices();
    return p ? std::vector<int>(p, p + colors.GetNumPolygonColorIndices()) : std::vector<int>();
}
} // namespace

TEST(PartItemColorsTest, FirstVisitedSetWithALegendLevelWins)
{
    PartFixture f(SquarePoints(), FourPolygons(), FourElements());
    FakeLegend& legend = f.frameSet.itemLegend;
    legend.levels = 3;
    legend.ids = {7, 5, 9};
    BKDataSetManager sets(nullptr);
    AddSet(sets, 5, 4, {3, 0});
    AddSet(sets, 7, 4, {3, 1});
    // No level for set 8; a node set and an element set of another part are ignored.
    AddSet(sets, 8, 4, {2});
    AddSet(sets, 9, 1, {2});
    AddSet(sets, 10, 4, {2}, 12);
    AddSet(sets, 12, 4, {2, 3, -1, 99});
    legend.ids.push_back(12);
    legend.levels = 4;

    BKPartItemColors colors;
    colors.SetSourceType(BK_ITEM_COLOR_SOURCE_SETS);
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, &sets));
    EXPECT_EQ(ElementColors(colors), (std::vector<int>{4, 3, 6, 4}));
    EXPECT_EQ(PolygonColors(colors), (std::vector<int>{4, 3, 6, 4, 0}));

    // The complement of the visible set 5: sets 7, 8, 9, 10 and 12 are visited.
    f.frameSet.setMode = 2;
    f.frameSet.visibleSets = {5};
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, &sets));
    EXPECT_EQ(ElementColors(colors), (std::vector<int>{0, 3, 6, 3}));
    f.frameSet.setMode = 1;
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, &sets));
    EXPECT_EQ(ElementColors(colors), (std::vector<int>{4, 0, 0, 4}));
}

TEST(PartItemColorsTest, UserPropertyValuesSelectLevelsByID)
{
    PartFixture f(SquarePoints(), FourPolygons(), FourElements());
    BKIntArray values;
    for (int v : {10, 20, 30, 20})
        ASSERT_TRUE(values.Add(v));
    ASSERT_TRUE(f.Elements()->AddElementPropertyArray(values));
    FakeLegend& legend = f.frameSet.itemLegend;
    legend.levels = 2;
    legend.ids = {20, 30};
    BKPartItemColors colors;
    colors.SetSourceType(BK_ITEM_COLOR_SOURCE_USER_PROPERTY);
    colors.SetSourceID(0);
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, nullptr));
    EXPECT_EQ(ElementColors(colors), (std::vector<int>{0, 3, 4, 3}));
    EXPECT_EQ(PolygonColors(colors), (std::vector<int>{0, 3, 4, 3, 0}));

    // A property array that does not exist leaves the colours as they were.
    colors.SetSourceID(2);
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, nullptr));
    EXPECT_EQ(ElementColors(colors), (std::vector<int>{0, 3, 4, 3}));
    colors.SetSourceID(7);
    EXPECT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, nullptr));
}

TEST(PartItemColorsTest, PartsWithoutElementsColourPolygonsThroughTheirElementIndices)
{
    PartFixture f(SquarePoints(), FourPolygons(), FourElements());
    // The data part loses its elements; the face set keeps its element indices, one of
    // them far beyond any element count.
    f.dataPart->SetElements(nullptr);
    (*f.ifs->GetElementIndexArray())[2] = 1000000;
    FakeLegend& legend = f.frameSet.itemLegend;
    legend.levels = 2;
    legend.ids = {5, 6};
    BKDataSetManager sets(nullptr);
    AddSet(sets, 6, 4, {1, 1000000});
    AddSet(sets, 5, 4, {1, 3, -4});
    BKPartItemColors colors;
    colors.SetSourceType(BK_ITEM_COLOR_SOURCE_SETS);
    ASSERT_TRUE(colors.ComputeItemColorIndices(*f.part, legend, &sets));
    EXPECT_EQ(PolygonColors(colors), (std::vector<int>{0, 4, 4, 3, 0}));
    EXPECT_EQ(colors.GetElementColorIndices(), nullptr);
}
