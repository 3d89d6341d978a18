// What a run makes besides frames: the item-colour legend of a user property, the settings
// of element results, the notice to the views and the selection it drops with rebuilt
// surfaces.
#include "GeneratorFixture.h"

#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODataState.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOPartResults.h"
#include "BKOScalarSettings.h"
#include "BKOSelection.h"
#include "BKOVectorSettings.h"

namespace
{
using framestest::FrameGeneratorTest;

TEST_F(FrameGeneratorTest, UserPropertyGivesOneLevelPerDistinctValue)
{
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // Property 0 on the elements: 3, 1 on part 1, 3 on part 2, 7 on part 5.
    const std::vector<std::vector<int>> values = {{3, 1}, {3}, {7}};
    const BKFrame& frame = *frameSet->GetFrame(0);
    for (int i = 0; i < 3; ++i)
    {
        // The property is put straight on the data elements, one value per element. It is the
        // first array added to them, which makes it property index 0 for the colour source below.
        BKDataFEMElements* elements = frame.GetPart(i)->GetDataPart()->GetElements();
        ASSERT_EQ(elements->GetNumElements(), static_cast<int>(values[i].size()));
        BKIntArray property;
        for (int v : values[i])
            ASSERT_TRUE(property.Add(v));
        ASSERT_TRUE(elements->AddElementPropertyArray(property));
    }

    Generator().SetItemColorSource(1, 0);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // The legend of a user property belongs to no result, so it is found under the pair (-1, -1)
    // with the same type number that SetItemColorSource was given.
    const BKColorLegend* legend = frameSet->FindColorLegend(1, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(kavtest::U8(legend->GetDescription()), "User");
    // The four values 3, 1, 3 and 7 hold three distinct ones. The levels are sorted by value
    // across all parts, not in the order met: part 1 starts with 3, yet level 0 is 1.
    ASSERT_EQ(legend->GetNumLevels(), 3);
    const int ids[3] = {1, 3, 7};
    for (int l = 0; l < 3; ++l)
        EXPECT_EQ(legend->GetLevel(l).m_iLevelID, ids[l]);
    // Each element takes the colour of its value's level (3 + level).
    const BKPartItemColors* colors = frame.GetPart(0)->GetItemColors();
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->GetNumElementColorIndices(), 2);
    // Value 3 is level 1, so its colour index is 3 + 1 = 4; value 1 is level 0 and gives 3; value
    // 7 on the last part is level 2 and gives 5.
    EXPECT_EQ(colors->GetElementColorIndices()[0], 4);
    EXPECT_EQ(colors->GetElementColorIndices()[1], 3);
    EXPECT_EQ(frame.GetPart(2)->GetItemColors()->GetElementColorIndices()[0], 5);

    // A property index the elements do not carry leaves an empty legend and no colours.
    Generator().SetItemColorSource(1, 2);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // The pointer from the run before is used again: the legend is emptied in place, not replaced,
    // while the part's colours go away altogether.
    EXPECT_EQ(legend->GetNumLevels(), 0);
    EXPECT_EQ(frame.GetPart(0)->GetItemColors(), nullptr);
}

TEST_F(FrameGeneratorTest, LegendOfAResultNoLongerShownFreesItsTablesUnlessKept)
{
    Use(OpenDatabase(), {1});
    // Both rounds work on the same frame set. The second round shows the first result again after
    // its tables were freed, so the run has to build them anew before the check on them holds.
    for (bool release : {true, false})
    {
        SCOPED_TRACE(release);
        Generator().SetFringeResultID(BKIntPair(0, -1));
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
        BKColorLegend* first = frameSet->FindColorLegend(0, BKIntPair(0, -1));
        ASSERT_NE(first, nullptr);
        ASSERT_FALSE(first->LacksColorTables());
        first->SetReleaseWhenIdle(release);

        Generator().SetFringeResultID(BKIntPair(1, 1));
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
        // The legend itself stays registered in either case, as the same object with its flag;
        // just the tables depend on the flag.
        EXPECT_EQ(frameSet->FindColorLegend(0, BKIntPair(0, -1)), first);
        EXPECT_EQ(first->LacksColorTables(), release);
        const BKColorLegend* second = frameSet->FindColorLegend(0, BKIntPair(1, 1));
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(kavtest::U8(second->GetDescription()).substr(0, 8), "Frin [1]");
    }
}

TEST_F(FrameGeneratorTest, ElementResultsGetScalarAndVectorSettings)
{
    Use(OpenDatabase(), {1});
    BKIntPairArray elements;
    ASSERT_TRUE(elements.Add(BKIntPair(0, -1)));
    ASSERT_TRUE(elements.Add(BKIntPair(-1, 2)));
    ASSERT_TRUE(Generator().SetElementResultIDs(elements));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_NE(frameSet->GetScalarSettings(BKIntPair(0, -1)), nullptr);
    EXPECT_NE(frameSet->GetVectorSettings(BKIntPair(0, -1)), nullptr);
    // A result given as (0, -1) gets settings of both kinds, while (-1, 2) gets no vector
    // settings.
    EXPECT_EQ(frameSet->GetVectorSettings(BKIntPair(-1, 2)), nullptr);
    // A second run adds none twice.
    const int scalars = frameSet->GetNumScalarSettings();
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(frameSet->GetNumScalarSettings(), scalars);
}

TEST_F(FrameGeneratorTest, ViewsHearOfEveryRunAndRebuiltSurfacesDropTheSelection)
{
    Use(OpenDatabase(), {1});
    BKSelectionManager selection;
    ASSERT_TRUE(selection.SetItemType(9));
    selection.SetHighlight(false);
    // The generator is handed a pointer to a local object that the frame set outlives, which is
    // why the test takes it back at its end.
    Generator().SetSelectionManager(&selection);
    BKSelectItem item;
    item.m_iGeometryID = 7;
    item.m_part = BKIntPair(0, 1);
    item.m_frame = BKIntPair(0, 1);

    struct Step
    {
        bool addSet;
        int selectedAfter;
    };
    // The first run builds every surface, an unchanged run none, a new visible set all.
    const Step steps[] = {{false, 0}, {false, 1}, {true, 0}};
    int runs = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(runs);
        // The unchanged second run leaves the item selected, so the third step adds the same item
        // once more; Add must report success for that as well.
        ASSERT_TRUE(selection.Add(item));
        if (step.addSet)
        {
            ASSERT_TRUE(Generator().AddVisibleSetID(0));
        }
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
        EXPECT_EQ(selection.GetNumItems(), step.selectedAfter);
        ++runs;
        // The round brackets matter: they make as many entries as there were runs, each the frame
        // set's id 4, so {4, 4, 4} after the third. Braces would make the two entries runs and 4.
        EXPECT_EQ(Display().views.changedFrameSets, std::vector<int>(runs, 4));
    }
    // A failed run tells nobody.
    Generator().SetDatabaseID(99);
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(Display().views.changedFrameSets.size(), static_cast<size_t>(runs));
    Generator().SetSelectionManager(nullptr);
}

// Without any hand-over the frame set's own selection is the one a rebuild drops.
TEST_F(FrameGeneratorTest, RebuiltSurfacesDropTheFrameSetsOwnSelection)
{
    Use(OpenDatabase(), {1});
    // This manager comes from the frame set, and SetSelectionManager is not called, so the
    // generator has to find it by itself. The run below is the first, so it builds the surfaces
    // and must drop the item.
    BKSelectionManager& selection = *frameSet->GetSelectionManager();
    ASSERT_TRUE(selection.SetItemType(9));
    selection.SetHighlight(false);
    BKSelectItem item;
    item.m_iGeometryID = 7;
    item.m_part = BKIntPair(0, 1);
    item.m_frame = BKIntPair(0, 1);
    ASSERT_TRUE(selection.Add(item));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(selection.GetNumItems(), 0);
}
} // namespace
