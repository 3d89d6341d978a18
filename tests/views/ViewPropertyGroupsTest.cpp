// A view's tree of property groups without drawing: the class 101 values the view keeps or
// refuses, text items found again by their ids, the lighting, and a view's whole export
// applied to a new view giving the same export.
#include "BKOAxisCross.h"
#include "BKOBackground.h"
#include "BKOClassType.h"
#include "BKOFrameSet.h"
#include "BKOLight.h"
#include "BKONavigationCube.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOView.h"
#include "BKOViewSettings.h"
#include "BKOViewTextManager.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A tree the test holds.
struct Tree
{
    // The member initializer creates root before this body runs, so the reference is taken on a
    // finished object.
    Tree() { BKRefCountClass::AddRef(root); }
    ~Tree() { BKRefCountClass::Release(root); }
    // A copy would share root without a reference of its own, and both destructors would release
    // it.
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;
    // Returns the new child so that a property can be chained onto the call. For a view's groups
    // the contexts start with the view's ID, followed by the item's ID where there is one.
    BKPropertyGroupAPI& Add(int classType, const std::vector<int>& contexts)
    {
        return kavtest::AddChildGroup(*root, classType, contexts);
    }
    BKPropertyGroupAPI* root = new BKPropertyGroupAPI;
};

// Lists the IDs in the manager's own order, unsorted, so the tests also check the order in which
// items were added.
std::vector<int> ItemIDs(const BKView& view)
{
    std::vector<int> ids;
    const BKViewTextManager* texts = view.GetViewTextManager();
    for (int i = 0; i < texts->GetNumItems(); ++i)
        ids.push_back(texts->GetItem(i)->GetID());
    return ids;
}

// Clip distances are checked as a pair, with the stored value standing in for a missing half. The
// expected 0.01 and 8 are what the view holds before the group arrives, so they mark the values it
// refused.
TEST(ViewPropertyGroupsTest, ViewSettingsTakeOnlyValidClippingAndKeepTheOtherHalf)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> clipping; // (id, value)
        float nearDist;
        float farDist;
    };
    // A lone far of 0.005 is measured against the stored near of 0.01 and refused, while a lone
    // near of 0.2 lies below the stored 8 and is taken. In the first case 0.1 lies below 0.5, and
    // neither value is kept.
    const Case cases[] = {
        {"near beyond far", {{BK_PF_VS_CLIP_FRONT, 0.5f}, {BK_PF_VS_CLIP_BACK, 0.1f}}, 0.01f, 8.0f},
        {"both valid", {{BK_PF_VS_CLIP_FRONT, 0.5f}, {BK_PF_VS_CLIP_BACK, 9.0f}}, 0.5f, 9.0f},
        {"near alone", {{BK_PF_VS_CLIP_FRONT, 0.2f}}, 0.2f, 8.0f},
        {"far alone below near", {{BK_PF_VS_CLIP_BACK, 0.005f}}, 0.01f, 8.0f},
        {"negative near", {{BK_PF_VS_CLIP_FRONT, -1.0f}}, 0.01f, 8.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a distance taken in one cannot become the stored half of the
        // next.
        BKView view(1);
        view.SetPerspective(false, false);
        BKAxisCross* axes = view.GetViewSettings()->GetAxisCross();
        // Both halves get known values; the group below brings only x = 50, so y has to stay 40.
        axes->SetFixedOffset(BKIntPair(30, 40));
        BKPropertyGroupAPI group;
        group.SetClassType(BK_CT_VIEW_SETTINGS);
        for (const auto& [id, value] : c.clipping)
            group.AddPropertyFloat(id, value, false);
        group.AddPropertyInt(BK_PI_VS_AX_FIXED_ANCHOR_OFFSET_X, 50, false);
        group.AddPropertyString(BK_PS_VS_VIEW_TITLE, BKString(u"Front"), false);
        // Values of another type than their property's are passed over.
        group.AddPropertyInt(BK_PB_VS_AUTO_CLIP, 1, false);
        group.AddPropertyFloat(BK_PI_VS_AX_FIXED_ANCHOR_SIZE_X, 9.0f, false);
        // A refused clip pair or a value of the wrong type does not fail the call, and the
        // remaining properties still take effect.
        ASSERT_TRUE(view.ApplyViewSettings(group));
        float nearDist = 0.0f;
        float farDist = 0.0f;
        view.GetClipPlanes(&nearDist, &farDist);
        EXPECT_FLOAT_EQ(nearDist, c.nearDist);
        EXPECT_FLOAT_EQ(farDist, c.farDist);
        EXPECT_EQ(axes->GetFixedOffset(), BKIntPair(50, 40));
        EXPECT_EQ(view.GetTitle(), BKString(u"Front"));
        EXPECT_FALSE(view.GetAutoClip());
    }

    // Application classes are left to an application's own view.
    BKView view(1);
    BKPropertyGroupAPI application;
    application.SetClassType(501);
    application.AddPropertyString(BK_PS_VS_VIEW_TITLE, BKString(u"Mine"), false);
    // The group is refused as a whole: its title property is a valid one, yet the title stays
    // empty.
    EXPECT_FALSE(view.ApplyViewSettings(application));
    EXPECT_TRUE(view.GetTitle().IsEmpty());
}

// Each assignment of a case applies its tree again: a text group reaches the item of its
// own id instead of adding a copy, and ids with gaps survive.
TEST(ViewPropertyGroupsTest, TextGroupsFindTheirItemsAgainByID)
{
    // The view's ID is the first context of the text groups below.
    BKView view(3);
    Tree tree;
    tree.Add(BK_CT_VIEW_TEXT, {3, 7}).AddPropertyString(BK_PS_VT_TEXT, BKString(u"seven"), false);
    tree.Add(BK_CT_VIEW_TEXT, {3, 2}).AddPropertyInt(BK_PI_VT_POSITION_BASE, 6, false);
    // Without an id of its own an item takes the lowest free one.
    tree.Add(BK_CT_VIEW_TEXT, {3, -4});
    // In the first pass 7 and 2 are taken as given, and the group with -4 gets 0. In the second
    // pass 7 and 2 find their items, but -4 matches none, so another item is added with the next
    // free ID, 1.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(view.ApplyAllPropertyGroups(*tree.root));
        const std::vector<int> expected =
            pass == 0 ? std::vector<int>{7, 2, 0} : std::vector<int>{7, 2, 0, 1};
        EXPECT_EQ(ItemIDs(view), expected);
    }
    const BKViewTextManager* texts = view.GetViewTextManager();
    // Read after the second pass, so the items reached by ID still hold what their groups carry.
    EXPECT_EQ(texts->GetItemByID(7)->GetText(), BKString(u"seven"));
    EXPECT_EQ(texts->GetItemByID(2)->GetPositionBase(), 6);
}

// The view swaps its light configuration only for a type it knows. Comparing the pointer with the
// one read at the start tells whether that happened.
TEST(ViewPropertyGroupsTest, LightingGroupReplacesTheConfigurationOfAKnownType)
{
    BKView view(1);
    BKLightConfigBase* before = view.GetLightConfig();
    ASSERT_NE(before, nullptr);
    {
        Tree tree;
        // The first group names a type that is not known and the second names none. Both are
        // passed over without failing the call, and the old object stays in place.
        tree.Add(BK_CT_LIGHTING, {1}).AddPropertyInt(BK_PI_LT_LIGHT_CONFIG_TYPE, 9, false);
        tree.Add(BK_CT_LIGHTING, {1}).AddPropertyFloat(BK_PF_LT_AMBIENT_INT, 0.5f, false);
        ASSERT_TRUE(view.ApplyAllPropertyGroups(*tree.root));
        EXPECT_EQ(view.GetLightConfig(), before);
    }
    Tree tree;
    BKPropertyGroupAPI& sun = tree.Add(BK_CT_LIGHTING, {1});
    sun.AddPropertyInt(BK_PI_LT_LIGHT_CONFIG_TYPE, BKLightConfigBase::TYPE_SUN_AND_HEADLIGHT,
                       false);
    sun.AddPropertyFloat(BK_PF_LT_AMBIENT_INT, 0.25f, false);
    ASSERT_TRUE(view.ApplyAllPropertyGroups(*tree.root));
    ASSERT_NE(view.GetLightConfig(), before);
    EXPECT_EQ(view.GetLightConfig()->GetType(), BKLightConfigBase::TYPE_SUN_AND_HEADLIGHT);
    // The intensity from the same group lands on the new configuration, so the swap comes before
    // the other values are applied.
    EXPECT_EQ(view.GetLightConfig()->GetAmbientIntensity(), 0.25f);
}

// A view set up through its setters, exported, applied to a new view and exported again.
TEST(ViewPropertyGroupsTest, ExportedTreeAppliedToANewViewExportsTheSame)
{
    BKView view(5);
    view.SetTitle(BKString(u"Top"));
    view.SetDescription(BKString(u"from above"));
    view.SetPerspective(false, false);
    view.SetAutoClip(true);
    ASSERT_TRUE(view.SetClipPlanes(0.5f, 60.0f));
    ASSERT_TRUE(view.SetModelScaleFactors(BKVector(1.0f, 2.0f, 0.5f)));
    BKViewSettings* settings = view.GetViewSettings();
    settings->SetShowLegend(false);
    settings->SetStateInfoType(BKViewSettings::STATE_INFO_TEXT);
    settings->GetAxisCross()->SetFixedOffset(BKIntPair(11, 12));
    settings->GetDrawSettings()->SetMeshColor(BKRGBColor(10, 20, 30));
    settings->GetFog()->SetEnable(true);
    settings->GetInfoBox()->SetCustomText(BKString(u"note"));
    view.GetBackground()->SetTopLeftColor(BKRGBColor(200, 0, 0));
    view.GetNavigationHandler()->SetZoomFactor(2.5f);
    view.GetNavigationCube()->SetAnchor(BKNavigationCube::BOTTOM_LEFT);
    BKViewTextManager* texts = view.GetViewTextManager();
    // Ids with gaps, and an item that is not drawn but still exported.
    for (int id : {3, 8})
    {
        // Handed to the manager without a reference of the test's own; the test does not use the
        // pointer after AddItem.
        auto* item = new BKViewTextItem;
        item->SetID(id);
        item->SetText(BKString::Formatted(u"text %d", id));
        // Item 3 is visible and item 8 is not, yet both must appear in the export.
        item->SetVisible(id == 3);
        // AddItem gives an index, so a negative result means the item was not taken.
        ASSERT_GE(texts->AddItem(item), 0);
    }
    BKLightConfigBase* lights = BKCreateLightConfig(BKLightConfigBase::TYPE_MULTI_HEADLIGHT);
    ASSERT_NE(lights, nullptr);
    // Set before the configuration is handed over, after which the test no longer touches it.
    lights->SetAmbientIntensity(0.3f);
    view.SetLightConfig(lights);

    Tree exported;
    ASSERT_TRUE(view.GetAllPropertyGroups(*exported.root));
    std::vector<int> classes;
    for (int i = 0; i < exported.root->GetNumChildGroups(); ++i)
        classes.push_back(exported.root->GetChildGroup(i)->GetClassType());
    // Fixes the order of the groups as well as their number. The text class appears twice, once
    // for item 3 and once for item 8.
    EXPECT_EQ(classes,
              (std::vector<int>{BK_CT_VIEW_SETTINGS, BK_CT_BACKGROUND, BK_CT_NAVIGATION_CUBE,
                                BK_CT_NAVIGATION_SETUP, BK_CT_ANIMATION_CONTROL, BK_CT_VIEW_TEXT,
                                BK_CT_VIEW_TEXT, BK_CT_LIGHTING}));
    const BKPropertyGroup* first = exported.root->GetChildGroup(0);
    EXPECT_EQ(first->GetProperty(0)->GetID(), BK_PS_VS_VIEW_TITLE);
    EXPECT_EQ(first->GetFloat(BK_PF_VS_CLIP_FRONT, 0.0f), 0.5f);

    // Has the same ID as the exporting view, which the exported groups carry as their first
    // context.
    BKView fresh(5);
    ASSERT_TRUE(fresh.ApplyAllPropertyGroups(*exported.root));
    // The IDs come back as 3 and 8 instead of being numbered again from 0.
    EXPECT_EQ(ItemIDs(fresh), (std::vector<int>{3, 8}));
    Tree again;
    ASSERT_TRUE(fresh.GetAllPropertyGroups(*again.root));
    // Comparing two exports covers values that have no check of their own here. A property that is
    // written but not read back shows up only if it was set to something other than a new view's
    // value.
    kavtest::ExpectSameChildGroups(*exported.root, *again.root);
}
// A case's tree holds the groups of both: each takes its own and passes over the other's.
TEST(ViewPropertyGroupsTest, OneTreeConfiguresTheFrameSetAndTheView)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    // The frame set and the view both have ID 2, so the ID alone does not tell their groups apart.
    frameSet->SetID(2);
    auto* scalar = new BKScalarSettings;
    scalar->SetResultID(BKIntPair(1, -1));
    ASSERT_TRUE(frameSet->AddScalarSettings(scalar));
    ASSERT_GE(frameSet->GetCutPlaneManager()->Add(4, false), 0);
    BKView view(2);
    view.SetTitle(BKString(u"Case"));
    auto* item = new BKViewTextItem;
    item->SetID(6);
    ASSERT_GE(view.GetViewTextManager()->AddItem(item), 0);

    Tree both;
    ASSERT_TRUE(frameSet->GetAllPropertyGroups(*both.root));
    // Exporting appends to the tree, so this count marks the border: groups below this index came
    // from the frame set, the rest from the view.
    const int frameSetGroups = both.root->GetNumChildGroups();
    ASSERT_TRUE(view.GetAllPropertyGroups(*both.root));

    auto* freshFrameSet = new BKFrameSet;
    BKRefCountClass::AddRef(freshFrameSet);
    freshFrameSet->SetID(2);
    BKView freshView(2);
    // Each side must return true although the tree also holds groups meant for the other.
    ASSERT_TRUE(freshFrameSet->ApplyAllPropertyGroups(*both.root));
    ASSERT_TRUE(freshView.ApplyAllPropertyGroups(*both.root));
    Tree fromFrameSet;
    Tree fromView;
    ASSERT_TRUE(freshFrameSet->GetAllPropertyGroups(*fromFrameSet.root));
    ASSERT_TRUE(freshView.GetAllPropertyGroups(*fromView.root));
    Tree expectedFrameSet;
    Tree expectedView;
    // Splits the joint tree at the border into what each side should export again, keeping the
    // order of the groups.
    for (int i = 0; i < both.root->GetNumChildGroups(); ++i)
        (i < frameSetGroups ? expectedFrameSet : expectedView)
            .root->AppendChildGroup(both.root->GetChildGroup(i));
    // A group taken by the wrong side would turn up as an extra one in that side's export and fail
    // one of these comparisons.
    kavtest::ExpectSameChildGroups(*expectedFrameSet.root, *fromFrameSet.root);
    kavtest::ExpectSameChildGroups(*expectedView.root, *fromView.root);
    // Only the two frame sets were referenced by hand; the trees release their roots in their
    // destructors.
    BKRefCountClass::Release(freshFrameSet);
    BKRefCountClass::Release(frameSet);
}
} // namespace
