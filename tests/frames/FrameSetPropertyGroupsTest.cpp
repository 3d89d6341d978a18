// A case's tree of property groups applied to its frame set: each group reaches the object
// its contexts name, missing objects are made, legend levels come after their legends, the
// first failing group ends the call and application classes go to the frame set's hook.
#include "../datamodel/DataManagerFixture.h"

#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOVectorSettings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// Counts the legends announced to it and keeps the classes above 499 it was offered.
class RecordingFrameSet : public BKFrameSet
{
public:
    // Notes the pointer without taking a reference, so a noted legend can be used only while the
    // frame set keeps it.
    void OnColorLegendCreated(BKColorLegend* legend) override { announced.push_back(legend); }
    // The base class still handles the group and its answer is passed on, so recording does not
    // change which groups succeed.
    bool ApplyFrameSetAttributesGroup(const BKPropertyGroup& group) override
    {
        if (group.GetClassType() > 499)
            applicationClasses.push_back(group.GetClassType());
        return BKFrameSet::ApplyFrameSetAttributesGroup(group);
    }

    std::vector<BKColorLegend*> announced;
    std::vector<int> applicationClasses;
};

class FrameSetPropertyGroupsTest : public datamodeltest::DataManagerFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the manager below is built from its display and
        // instance.
        DataManagerFixture::SetUp();
        frameSets = std::make_unique<BKFrameSetManager>(&Display(), instance.get());
        frameSet = new RecordingFrameSet;
        BKRefCountClass::AddRef(frameSet);
        // Nearly all groups in these tests name the frame set by this ID, the 4 at the start of
        // their contexts.
        frameSet->SetID(4);
        ASSERT_TRUE(frameSets->AddFrameSet(frameSet));
        // Gives up the reference taken above. From here on the manager keeps the frame set alive,
        // and the raw pointer is good until the manager is reset.
        BKRefCountClass::Release(frameSet);
        root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the manager, and the frame set with it, must go before the base
        // fixture takes down the display and instance they were built on.
        BKRefCountClass::Release(root);
        frameSets.reset();
        DataManagerFixture::TearDown();
    }

    // A child of the root with the class and contexts (the frame-set id first).
    BKPropertyGroupAPI& Group(int classType, const std::vector<int>& contexts)
    {
        return kavtest::AddChildGroup(*root, classType, contexts);
    }

    // Joins code and message, as in "1001 Illegal context for Scalar Settings". The result is
    // empty when no error is set, so a group refused without a message compares equal to "".
    std::string Error()
    {
        return frameSet->HasError()
                   ? std::to_string(ErrorCode(*frameSet)) + " " + ErrorMessage(*frameSet)
                   : std::string();
    }

    std::unique_ptr<BKFrameSetManager> frameSets;
    RecordingFrameSet* frameSet = nullptr;
    BKPropertyGroupAPI* root = nullptr;
};

TEST_F(FrameSetPropertyGroupsTest, EachGroupReachesTheObjectItsContextsName)
{
    // A tree without groups is a success, not an error.
    EXPECT_TRUE(frameSet->ApplyAllPropertyGroups(*root));

    // The level comes before its legend in the tree: levels are applied after all legends.
    Group(BK_CT_COLOR_LEGEND_LEVEL, {4, 0, 0, -1, 2})
        .AddPropertyString(BK_PS_LL_LEVEL_NAME, BKString(u"warm"), false);
    // After the frame-set ID come the legend type 0 and the result pair (0, -1). The level group
    // above has the same contexts plus the level index 2, which is how it finds this legend.
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {4, 0, 0, -1})
        .AddPropertyString(BK_PS_CL_DESCRIPTION, BKString(u"Heat"), false);
    Group(BK_CT_FRAME_SET_ATTRIBUTES, {4})
        .AddPropertyBool(BK_PB_FS_SHOW_UNDEFORMED_MODEL, true, false);
    Group(BK_CT_SCALAR_SETTINGS, {4, 0, -1})
        .AddPropertyFloat(BK_PF_SA_VISIBLE_RANGE_MIN, 2.5f, false);
    // The group carries no property; being named in the tree is enough for the vector settings to
    // be made.
    Group(BK_CT_VECTOR_SETTINGS, {4, 0, -1});
    Group(BK_CT_SET_ATTRIBUTES, {4, 3})
        .AddPropertyColor(BK_PC_SE_SET_COLOR, BKRGBColor(1, 2, 3), false);
    Group(BK_CT_FRAME_GENERATOR_SETTINGS, {4}).AddPropertyInt(BK_PI_FG_SET_MODE, 2, false);
    // The contexts after the frame-set ID are part type 0, geometry 7 and part 9, so the record is
    // looked up below with the key (-1, -1, 7, 9).
    Group(BK_CT_PART_ATTRIBUTES, {4, 0, 7, 9}).AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    // The context 1 is not the ID of this frame set, yet the group must still be offered to the
    // hook.
    Group(501, {1}).AddPropertyInt(50002, 3, false);
    // Groups whose objects take no settings yet pass unnoticed.
    Group(BK_CT_PARTICLE_TRACE, {4, 1});
    Group(BK_CT_BACKGROUND, {4});

    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    EXPECT_FALSE(frameSet->HasError());

    BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(0, -1));
    ASSERT_NE(legend, nullptr);
    // Comparing the whole list shows that the legend was announced once and that no other legend
    // was made.
    EXPECT_EQ(frameSet->announced, std::vector<BKColorLegend*>{legend});
    EXPECT_EQ(legend->GetLegendType(), 0);
    EXPECT_EQ(legend->GetDescription(), BKString(u"Heat"));
    // Checked as an assertion because level 2 is read next, and that needs at least three levels.
    ASSERT_GT(legend->GetNumLevels(), 2);
    EXPECT_EQ(legend->GetLevel(2).m_sName, BKString(u"warm"));
    EXPECT_TRUE(frameSet->GetFrameSetAttributes()->m_bShowUndeformedModel);
    ASSERT_NE(frameSet->GetScalarSettings(BKIntPair(0, -1)), nullptr);
    EXPECT_EQ(frameSet->GetScalarSettings(BKIntPair(0, -1))->GetVisibleRange()->minimum, 2.5f);
    EXPECT_NE(frameSet->GetVectorSettings(BKIntPair(0, -1)), nullptr);
    ASSERT_NE(frameSet->FindSetAttributes(3), nullptr);
    EXPECT_EQ(frameSet->FindSetAttributes(3)->GetColor(), BKRGBColor(1, 2, 3));
    EXPECT_EQ(frameSet->GetFrameGenerator()->GetSetMode(), 2);
    const BKFrameSetPartAttributes* part = frameSet->FindPartAttributes(BKPartKey(-1, -1, 7, 9));
    ASSERT_NE(part, nullptr);
    EXPECT_FALSE(part->GetDrawAttributes().GetVisible());
    // This has to be checked before the tree is applied again, since the hook would then note 501
    // a second time.
    EXPECT_EQ(frameSet->applicationClasses, std::vector<int>{501});

    // A second time the same objects take the values again; nothing is added.
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    // The counts stay at one because each group finds its object by the same contexts that made
    // it; the legend is not announced again either.
    EXPECT_EQ(frameSet->GetColorLegendHandler()->GetNumLegends(), 1);
    EXPECT_EQ(frameSet->GetNumScalarSettings(), 1);
    EXPECT_EQ(frameSet->GetNumVectorSettings(), 1);
    EXPECT_EQ(frameSet->GetNumSetAttributes(), 1);
    EXPECT_EQ(frameSet->GetNumPartAttributes(), 1);
    EXPECT_EQ(frameSet->announced.size(), 1u);
}

TEST_F(FrameSetPropertyGroupsTest, TheFirstFailingGroupEndsTheCall)
{
    struct Case
    {
        const char* what;
        int classType;
        std::vector<int> contexts;
        std::string error; // empty: refused without a message
        // Levels are applied after every other group.
        bool secondPass = false;
    };
    // Fills a context that is to count as not given, so {4, none, -1} lacks the first half of the
    // result pair.
    const int none = INT_MAX;
    // The cases share one frame set, and the two level cases have to stay last. They leave set 8
    // behind, so a case after them that expects no set 8 would fail.
    const Case cases[] = {
        {"scalar settings without result",
         BK_CT_SCALAR_SETTINGS,
         {4},
         "1001 Illegal context for Scalar Settings"},
        {"vector settings without result",
         BK_CT_VECTOR_SETTINGS,
         {4, none, -1},
         "1001 Illegal context for Vector Settings"},
        {"legend without result", BK_CT_COLOR_LEGEND_SETTINGS, {4, 0, none, -1}, ""},
        {"negative set", BK_CT_SET_ATTRIBUTES, {4, -2}, ""},
        {"part attributes without part", BK_CT_PART_ATTRIBUTES, {4, 0, 7}, ""},
        {"part attributes of an unknown part type", BK_CT_PART_ATTRIBUTES, {4, 7, 1, 2}, ""},
        {"cut-plane part attributes without id", BK_CT_PART_ATTRIBUTES, {4, 2, 1, -1}, ""},
        {"negative clip plane", BK_CT_CLIPPING_SETTINGS, {4, -1}, ""},
        {"negative cut plane", BK_CT_CUTPLANE, {4, -3}, ""},
        {"iso surface without id", BK_CT_ISO_SURFACE, {4}, ""},
        {"negative cut surface", BK_CT_CUT_SURFACE, {4, -1}, ""},
        {"negative particle trace", BK_CT_PARTICLE_TRACE_METHOD, {4, -2}, ""},
        {"level of no legend", BK_CT_COLOR_LEGEND_LEVEL, {4, 0, 5, -1, 0}, "", true},
        {"negative level", BK_CT_COLOR_LEGEND_LEVEL, {4, 0, 0, -1, -1}, "", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without an empty tree the failing group of the case before would end this call too, and
        // an old error would be taken for a new one.
        root->RemoveAllChildGroups();
        frameSet->ClearError();
        // Stands before the failing group and asks for highlight mode 2.
        Group(BK_CT_FRAME_SET_ATTRIBUTES, {4})
            .AddPropertyInt(BK_PI_FS_PART_HIGHLIGHT_MODE, 2, false);
        Group(c.classType, c.contexts);
        // Stands after the failing group, so whether set 8 exists tells how far the call got.
        Group(BK_CT_SET_ATTRIBUTES, {4, 8});
        // Put back to 1 in each case, so that the 2 found afterwards must come from this call and
        // not from the case before.
        frameSet->GetFrameSetAttributes()->m_iPartHighlightMode = 1;
        EXPECT_FALSE(frameSet->ApplyAllPropertyGroups(*root));
        EXPECT_EQ(Error(), c.error);
        // The group before stays applied; the one after is reached only by a level.
        EXPECT_EQ(frameSet->GetFrameSetAttributes()->m_iPartHighlightMode, 2);
        // Levels wait until the other groups are done, so a bad level fails only after set 8 has
        // been made; a failure in the first pass stops before it.
        EXPECT_EQ(frameSet->FindSetAttributes(8) != nullptr, c.secondPass);
    }
}

// Cut planes, iso surfaces and cut surfaces found by the ID in their managers, or added, in
// tree order; their part attributes come by the part type (1 iso surface, 2 cut plane, 3 cut
// surface) and the ID in context 3.
TEST_F(FrameSetPropertyGroupsTest, FeatureGroupsReachTheirManagers)
{
    Group(BK_CT_PART_ATTRIBUTES, {4, BK_PART_TYPE_ISO_SURFACE, 1, 7})
        .AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    BKPropertyGroupAPI& plane = Group(BK_CT_CUTPLANE, {4, 3});
    plane.AddPropertyString(BK_PS_CP_DESCRIPTION, BKString(u"Across"), false);
    plane.AddPropertyVector(BK_PV_CP_NORMAL, BKVector(0, 1, 0), false);
    // Given in the cut plane's own group, but it ends up in the part attributes of the plane,
    // where it is checked below.
    plane.AddPropertyBool(BK_PB_CP_SHOW_REG_GRID_LABELS, true, false);
    Group(BK_CT_ISO_SURFACE, {4, 2}).AddPropertyFloat(BK_PF_IS_ISO_SCALAR_VALUE, 0.5f, false);
    // Without properties the cut surface is still added, and it gets its default description from
    // the ID, "Cut Surface 5".
    Group(BK_CT_CUT_SURFACE, {4, 5});
    Group(BK_CT_PART_ATTRIBUTES, {4, BK_PART_TYPE_CUT_PLANE, 1, 3})
        .AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    Group(BK_CT_PART_ATTRIBUTES, {4, BK_PART_TYPE_CUT_SURFACE, 1, 5})
        .AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    // The first pass adds the items, the second must find them by ID. If it added them again there
    // would be two cut planes and four iso surfaces.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
        const BKCutPlaneManager& planes = *frameSet->GetCutPlaneManager();
        ASSERT_EQ(planes.GetNumItems(), 1);
        EXPECT_EQ(planes.GetID(0), 3);
        EXPECT_EQ(planes.GetItem(0)->GetDescription(), BKString(u"Across"));
        EXPECT_EQ(planes.GetItem(0)->GetNormal(), BKVector(0, 1, 0));
        EXPECT_TRUE(planes.GetPartAttributes(0)->m_bDrawGridLabels);
        EXPECT_FALSE(planes.GetPartAttributes(0)->GetDrawAttributes().GetVisible());
        // The part-attribute group came first and added iso surface 7.
        const BKIsoSurfaceManager& isos = *frameSet->GetIsoSurfaceManager();
        // Iso surface 7 takes index 0 through its part-attribute group and iso surface 2 follows
        // at index 1. No part-attribute group names surface 2, so it stays visible.
        ASSERT_EQ(isos.GetNumItems(), 2);
        EXPECT_EQ(isos.GetID(0), 7);
        EXPECT_FALSE(isos.GetPartAttributes(0)->GetDrawAttributes().GetVisible());
        EXPECT_EQ(isos.GetID(1), 2);
        EXPECT_EQ(isos.GetItem(1)->GetIsoValue(), 0.5f);
        EXPECT_TRUE(isos.GetPartAttributes(1)->GetDrawAttributes().GetVisible());
        const BKCutSurfaceManager& surfaces = *frameSet->GetCutSurfaceManager();
        ASSERT_EQ(surfaces.GetNumItems(), 1);
        EXPECT_EQ(surfaces.GetItem(0)->GetDescription(), BKString(u"Cut Surface 5"));
        EXPECT_FALSE(surfaces.GetPartAttributes(0)->GetDrawAttributes().GetVisible());
    }

    // A cut surface whose face-set value is no face set is refused.
    root->RemoveAllChildGroups();
    // A plain integer sits where the property should hold a face set, so the existing cut surface
    // 5 is found but its settings are refused, this time with a message.
    Group(BK_CT_CUT_SURFACE, {4, 5}).AddPropertyInt(BK_PP_CU_PART_IFS_PTR, 12, false);
    EXPECT_FALSE(frameSet->ApplyAllPropertyGroups(*root));
    EXPECT_EQ(Error(), "1001 Error applying cut surface settings");
}

TEST_F(FrameSetPropertyGroupsTest, LevelIndexMustLieInsideTheLegend)
{
    // Four levels give the indices 0 to 3, so the level group with index 3 reaches the last one.
    // This works in one call because the legend gets its levels before level groups are applied.
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {4, 0, 0, -1}).AddPropertyInt(BK_PI_CL_NUM_LEVELS, 4, false);
    Group(BK_CT_COLOR_LEGEND_LEVEL, {4, 0, 0, -1, 3}).AddPropertyInt(BK_PI_LL_LEVEL_ID, 30, false);
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(0, -1));
    ASSERT_EQ(legend->GetNumLevels(), 4);
    EXPECT_EQ(legend->GetLevel(3).m_iLevelID, 30);

    // Index 4 is one past the end. The two groups from before are still in the tree and succeed
    // again, so the refusal comes from this one, and it leaves no error message.
    Group(BK_CT_COLOR_LEGEND_LEVEL, {4, 0, 0, -1, 4});
    EXPECT_FALSE(frameSet->ApplyAllPropertyGroups(*root));
    EXPECT_FALSE(frameSet->HasError());
}

TEST_F(FrameSetPropertyGroupsTest, FringeLegendAndSettingsOfTheUndefinedPair)
{
    // Must be set before the tree is applied, because the legend group with the pair (-1, -1)
    // takes its result from the generator at that moment.
    frameSet->GetFrameGenerator()->SetFringeResultID(BKIntPair(1, 3));
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {4, 0, -1, -1});
    Group(BK_CT_SCALAR_SETTINGS, {4, -1, -1});
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    // The legend is made for the fringe result, the settings keep the undefined pair.
    ASSERT_EQ(frameSet->announced.size(), 1u);
    // The contexts -1, -1 became the pair (1, 3), while the scalar settings made in the same call
    // keep (-1, -1).
    EXPECT_EQ(frameSet->announced[0]->GetResultID(), BKIntPair(1, 3));
    ASSERT_EQ(frameSet->GetNumScalarSettings(), 1);
    EXPECT_EQ(frameSet->GetScalarSettingsAt(0)->GetResultID(), BKIntPair(-1, -1));
    // Settings of the fringe result that exist take the group.
    auto* fringe = new BKScalarSettings;
    // The pair is set before the settings are added, so the frame set holds them under (1, 3) when
    // the group looks for the fringe result.
    fringe->SetResultID(BKIntPair(1, 3));
    ASSERT_TRUE(frameSet->AddScalarSettings(fringe));
    // Child 1 is the scalar-settings group, as the legend group was added first. The new property
    // makes it visible which settings object the group reaches.
    root->GetChildGroup(1)->AddPropertyFloat(BK_PF_SA_VISIBLE_RANGE_MIN, 7.0f, false);
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    // The two are the settings of the undefined pair and the ones added by hand. The value 7 lands
    // in the latter, and no third object is made.
    EXPECT_EQ(frameSet->GetNumScalarSettings(), 2);
    EXPECT_EQ(fringe->GetVisibleRange()->minimum, 7.0f);
}

TEST_F(FrameSetPropertyGroupsTest, PartAttributesFromTheTreeMeetTheGeneratedParts)
{
    BKDatabase* database = OpenDatabase();
    ASSERT_NE(database, nullptr);
    BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
    generator.SetDatabaseID(database->GetID());
    BKIntArray states;
    states.Add(1);
    ASSERT_TRUE(generator.SetStateIDs(states));
    // The model part 2 of geometry 7 hidden before any part exists.
    Group(BK_CT_PART_ATTRIBUTES, {4, 0, 7, 2}).AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    // This makes a record for part 2 of geometry 7 while there is no model yet. Generating the
    // model afterwards has to take up that record, or the part would come out visible.
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();
    ASSERT_TRUE(generator.GenerateDisplayModel(nullptr, -1, false, false));
    // At least two records are needed, otherwise the loop could not show both the hidden part and
    // one that stays visible.
    ASSERT_GT(frameSet->GetNumPartAttributes(), 1);
    for (int i = 0; i < frameSet->GetNumPartAttributes(); ++i)
    {
        int partID = -1;
        int geometryID = -1;
        const BKFrameSetPartAttributes* record = frameSet->GetPartAttributes(i);
        record->GetPartIDs(&partID, &geometryID);
        // Both IDs must match for a part to be hidden: part 2 of another geometry, or another part
        // of geometry 7, stays visible.
        EXPECT_EQ(record->GetDrawAttributes().GetVisible(), !(partID == 2 && geometryID == 7))
            << geometryID << "," << partID;
    }
}
// A frame set set up through its objects, exported, applied to a fresh frame set and exported
// again gives the same groups, each object's in the order of the export.
TEST_F(FrameSetPropertyGroupsTest, ExportedTreeAppliedToAFreshFrameSetExportsTheSame)
{
    frameSet->GetFrameSetAttributes()->m_bShowUndeformedModel = true;
    auto* scalar = new BKScalarSettings;
    scalar->SetResultID(BKIntPair(2, -1));
    scalar->SetInvertedFiltering(true);
    ASSERT_TRUE(frameSet->AddScalarSettings(scalar));
    auto* vectors = new BKVectorSettings;
    vectors->SetResultID(BKIntPair(5, 1));
    vectors->SetShowVectors(true);
    ASSERT_TRUE(frameSet->AddVectorSettings(vectors));
    BKColorLegend* legend = frameSet->AddNewColorLegend(0, BKIntPair(2, -1));
    ASSERT_NE(legend, nullptr);
    ASSERT_TRUE(legend->SetLegendMode(BK_CL_MODE_LEVELS));
    ASSERT_TRUE(legend->SetNumLevels(3, true));
    legend->SetDescription(BKString(u"Stress"));
    // A level read from a group keeps its colours as given.
    for (int i = 0; i < 3; ++i)
        legend->GetLevel(i).m_bColorSpecified = true;
    ASSERT_GE(frameSet->GetClipPlaneManager()->AddClipPlane(3), 0);
    frameSet->GetFrameGenerator()->SetSetMode(1);
    // Feature items with their part attributes; every kind with an id of its own.
    const auto addFeature = [](auto* manager, int id, bool visible)
    {
        const int index = manager->Add(id, false);
        ASSERT_GE(index, 0);
        manager->GetPartAttributes(index)->GetDrawAttributes().SetVisible(visible);
    };
    // The IDs 6, 2 and 9 all differ, so an item exported under the wrong kind shows up in the
    // expected contexts below.
    addFeature(frameSet->GetCutPlaneManager(), 6, true);
    addFeature(frameSet->GetCutSurfaceManager(), 2, false);
    addFeature(frameSet->GetIsoSurfaceManager(), 9, true);
    // Set and model part attributes come through groups.
    Group(BK_CT_SET_ATTRIBUTES, {4, 8})
        .AddPropertyColor(BK_PC_SE_SET_COLOR, BKRGBColor(9, 8, 7), false);
    Group(BK_CT_PART_ATTRIBUTES, {4, 0, 1, 12}).AddPropertyBool(BK_PB_PA_VISIBLE, false, false);
    // Has to run before the export, as set 8 and model part 12 exist only through these groups.
    ASSERT_TRUE(frameSet->ApplyAllPropertyGroups(*root)) << Error();

    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    ASSERT_TRUE(frameSet->GetAllPropertyGroups(*exported));
    // One entry per exported group, its class type followed by its contexts; the property values
    // are compared later.
    std::vector<std::vector<int>> heads;
    for (int i = 0; i < exported->GetNumChildGroups(); ++i)
    {
        // The cast is not checked at run time, so it relies on the exported children being of this
        // type.
        const auto* group = static_cast<const BKPropertyGroupAPI*>(exported->GetChildGroup(i));
        std::vector<int> head{group->GetClassType()};
        for (int k = 0; k < group->GetNumContexts(); ++k)
            head.push_back(group->GetContext(k));
        heads.push_back(head);
    }
    // Levels follow directly after their legend, and the part attributes of a feature directly
    // after the feature, with the part type, -1 and the feature's ID. Those of the model part come
    // last. The mirror group is there although the test set nothing on it.
    const std::vector<std::vector<int>> expected = {
        {BK_CT_FRAME_SET_ATTRIBUTES, 4},
        {BK_CT_MIRROR_SETTINGS, 4},
        {BK_CT_SCALAR_SETTINGS, 4, 2, -1},
        {BK_CT_VECTOR_SETTINGS, 4, 5, 1},
        {BK_CT_COLOR_LEGEND_SETTINGS, 4, 0, 2, -1},
        {BK_CT_COLOR_LEGEND_LEVEL, 4, 0, 2, -1, 0},
        {BK_CT_COLOR_LEGEND_LEVEL, 4, 0, 2, -1, 1},
        {BK_CT_COLOR_LEGEND_LEVEL, 4, 0, 2, -1, 2},
        {BK_CT_CLIPPING_SETTINGS, 4, 3},
        {BK_CT_SET_ATTRIBUTES, 4, 8},
        {BK_CT_CUTPLANE, 4, 6},
        {BK_CT_PART_ATTRIBUTES, 4, 2, -1, 6},
        {BK_CT_CUT_SURFACE, 4, 2},
        {BK_CT_PART_ATTRIBUTES, 4, 3, -1, 2},
        {BK_CT_ISO_SURFACE, 4, 9},
        {BK_CT_PART_ATTRIBUTES, 4, 1, -1, 9},
        {BK_CT_FRAME_GENERATOR_SETTINGS, 4},
        {BK_CT_PART_ATTRIBUTES, 4, 0, 1, 12},
    };
    EXPECT_EQ(heads, expected);

    auto* fresh = new RecordingFrameSet;
    BKRefCountClass::AddRef(fresh);
    // The exported contexts start with 4, so the fresh frame set needs the same ID. It is in no
    // manager and lives by the reference taken above.
    fresh->SetID(4);
    EXPECT_TRUE(fresh->ApplyAllPropertyGroups(*exported)) << ErrorMessage(*fresh);
    auto* again = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(again);
    EXPECT_TRUE(fresh->GetAllPropertyGroups(*again));
    // Compares the groups of the two exports with each other, where the list above covered just
    // class types and contexts.
    kavtest::ExpectSameChildGroups(*exported, *again);
    // Applying the tree once more changes nothing.
    EXPECT_TRUE(fresh->ApplyAllPropertyGroups(*exported));
    EXPECT_EQ(fresh->GetCutPlaneManager()->GetNumItems(), 1);
    // One record, for model part 12; the part attributes of the cut plane, cut surface and iso
    // surface are kept in their managers and do not count here.
    EXPECT_EQ(fresh->GetNumPartAttributes(), 1);
    BKRefCountClass::Release(again);
    BKRefCountClass::Release(fresh);
    BKRefCountClass::Release(exported);
}
} // namespace
