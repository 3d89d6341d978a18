// Set attributes, frame-set attributes with their class 107 group, frames' part lists and
// the frame set's lists without a database.
#include "BKOClassType.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPart.h"
#include "BKOPartDrawSettings.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOSelection.h"
#include "BKOVectorSettings.h"

#include <gtest/gtest.h>

#include <new>

// The nothrow allocation countdown: 0 makes the next nothrow allocation fail once, -1 none.
namespace
{
// A positive count lets that many allocations through first: with 2, the first two succeed, the
// third returns null and the counter is back at -1.
int g_nothrowFailAfter = -1;
}

// Replaces the library's nothrow form for the whole test program, so allocations inside the code
// under test pass through here too. Plain new does not, and the default nothrow array form goes to
// the throwing operators, so neither moves the countdown.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_nothrowFailAfter == 0)
    {
        // Disarming before the null return limits the failure to one allocation. The ones after it
        // succeed, so each armed run has exactly one missing member.
        g_nothrowFailAfter = -1;
        return nullptr;
    }
    // Counting down only above 0 keeps -1 stable as the idle value.
    if (g_nothrowFailAfter > 0)
        --g_nothrowFailAfter;
    // The function is noexcept, so a bad_alloc leaving it would end the program. Taking the block
    // from the plain operator keeps it releasable by the ordinary delete, which is not replaced.
    try
    {
        return ::operator new(size);
    }
    catch (...)
    {
        return nullptr;
    }
}

namespace
{
TEST(FrameSetTest, FrameSetWithAMissingMemberIsNotListed)
{
    // The constructor allocates its eleven members one after the other, the particle-trace
    // manager followed by its template's tracing method; the legend handler is the ninth.
    for (int k = 0; k < 12; ++k)
    {
        SCOPED_TRACE(k);
        // Armed directly before the constructor, because any nothrow allocation in between would
        // use up a count. The frame set object itself comes from plain new, so k = 0 hits its
        // first member and k = 8 the ninth.
        g_nothrowFailAfter = k;
        auto* frameSet = new BKFrameSet;
        // Needed even when the failure has already happened: a count still pending would otherwise
        // strike in the manager below.
        g_nothrowFailAfter = -1;
        BKRefCountClass::AddRef(frameSet);
        EXPECT_FALSE(frameSet->IsComplete());
        if (k == 8)
        {
            EXPECT_EQ(frameSet->GetColorLegendHandler(), nullptr);
        }
        BKFrameSetManager manager(nullptr, nullptr);
        EXPECT_FALSE(manager.AddFrameSet(frameSet));
        EXPECT_EQ(manager.GetErrorCode(false), 1002);
        EXPECT_EQ(manager.GetNumFrameSets(), 0);
        EXPECT_EQ(frameSet->GetOwner(), nullptr);
        // Runs on a set with a null member, as does the destruction after the release, so both
        // have to tolerate any one of the members being absent.
        frameSet->Clear();
        BKRefCountClass::Release(frameSet);
    }
    // Twelve successes cover k = 0 to 11 of the loop. A further nothrow allocation in the
    // constructor would get null here, so this number and the loop bound must grow together with
    // the member list.
    g_nothrowFailAfter = 12;
    auto* complete = new BKFrameSet;
    g_nothrowFailAfter = -1;
    BKRefCountClass::AddRef(complete);
    EXPECT_TRUE(complete->IsComplete());
    BKRefCountClass::Release(complete);
}

// The palette repeats after 13 entries: 12 gives the last colour and 13 gives red again. A
// negative number is expected to give the first colour.
TEST(FrameSetSetAttributesTest, DefaultColoursCycleThroughThePalette)
{
    struct Case
    {
        int n;
        BKRGBColor color;
    };
    const Case cases[] = {{-3, {255, 0, 0}},  {0, {255, 0, 0}},      {1, {0, 255, 0}},
                          {2, {255, 255, 0}}, {12, {200, 200, 200}}, {13, {255, 0, 0}}};
    for (const Case& c : cases)
    {
        BKFrameSetSetAttributes attributes;
        attributes.SetDefaultColor(c.n);
        EXPECT_EQ(attributes.GetColor(), c.color) << c.n;
    }
    // A fresh object, so red here is the colour it starts with. Applying a group without
    // properties succeeds and leaves that colour alone.
    BKFrameSetSetAttributes attributes;
    attributes.SetSetID(9);
    BKPropertyGroup empty(-1, BK_CT_SET_ATTRIBUTES);
    EXPECT_TRUE(attributes.ApplyPropertyGroup(empty));
    EXPECT_EQ(attributes.GetColor(), BKRGBColor(255, 0, 0));
    BKPropertyGroupAPI group;
    // The caller's number arrives as context 0 and the object's own set ID as context 1.
    ASSERT_TRUE(attributes.GetPropertyGroup(group, 4));
    EXPECT_EQ(group.GetContext(0), 4);
    EXPECT_EQ(group.GetContext(1), 9);
}

TEST(FrameSetAttributesTest, ExportsDefaultsAndAppliesTheUserBox)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    BKBoundingBox box;
    // With no frames and no user box there is nothing to measure, so the call reports failure. The
    // same call succeeds further down once a user box is applied.
    EXPECT_FALSE(frameSet->GetBoundingBox(box, 0, false, true, false));
    BKPropertyGroupAPI group;
    ASSERT_TRUE(frameSet->GetFrameSetAttributesGroup(group));
    EXPECT_FLOAT_EQ(group.GetFloat(BK_PF_FS_OUTLINE_CREASE_ANGLE, 0), 1.0471976f);
    EXPECT_EQ(group.GetColor(BK_PC_FS_UNDEFORMED_COLOR, {}), BKRGBColor(0, 0, 255));
    EXPECT_EQ(group.GetInt(BK_PI_FS_MAX_NUM_LABELS_TO_DRAW, 0), 233);
    EXPECT_EQ(group.GetInt(BK_PI_FS_MIN_NUM_PIXELS_PARTBB_CULL, 0), 20);
    EXPECT_FLOAT_EQ(group.GetVector(BK_PV_FS_USER_BOUNDING_BOX_MIN, {}).x, 1e30f);

    BKPropertyGroup apply(-1, BK_CT_FRAME_SET_ATTRIBUTES);
    apply.AddPropertyVector(BK_PV_FS_USER_BOUNDING_BOX_MIN, BKVector(0, 0, 0), false);
    apply.AddPropertyVector(BK_PV_FS_USER_BOUNDING_BOX_MAX, BKVector(1, 2, 3), false);
    apply.AddPropertyBool(BK_PB_FS_LEGENDS_LEFT_SIDE_ONLY, true, false);
    ASSERT_TRUE(frameSet->ApplyFrameSetAttributesGroup(apply));
    EXPECT_TRUE(frameSet->GetFrameSetAttributes()->m_bLegendsLeftSideOnly);
    // The set still has no frames, so this box can only come from the two corners just applied.
    ASSERT_TRUE(frameSet->GetBoundingBox(box, 0, false, true, false));
    EXPECT_FLOAT_EQ(box.m_vMax.z, 3.0f);

    // A group of another class type is refused as a whole: the property in it is a frame-set one,
    // yet the mode stays 1 instead of becoming 3.
    BKPropertyGroup application(-1, 501);
    application.AddPropertyInt(BK_PI_FS_PART_HIGHLIGHT_MODE, 3, false);
    EXPECT_FALSE(frameSet->ApplyFrameSetAttributesGroup(application));
    EXPECT_EQ(frameSet->GetFrameSetAttributes()->m_iPartHighlightMode, 1);
    BKRefCountClass::Release(frameSet);
}

TEST(FrameSetTest, PartsDrawHighlightsAsTheSelectionManagerSays)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    BKSelectionManager& selection = *frameSet->GetSelectionManager();
    selection.SetShowHighlights(false);
    selection.SetHighlightColor(BKRGBColor(10, 20, 30));
    selection.SetHighlightLineWidth(5);
    selection.SetLabelMode(4);
    BKPartHighlightSettings settings;
    // The cast selects the interface through which parts see their frame set, so the test covers
    // the hand-over from the selection manager and not just its setters.
    static_cast<const BKPartFrameSet*>(frameSet)->GetHighlightSettings(settings);
    EXPECT_FALSE(settings.drawGeometry);
    EXPECT_EQ(settings.color, BKRGBColor(10, 20, 30));
    EXPECT_EQ(settings.lineWidth, 5);
    EXPECT_EQ(settings.labelMode, 4);
    BKRefCountClass::Release(frameSet);
}

TEST(FrameTest, PartListRefusesDuplicateKeysAndClonesKeepNullPositions)
{
    BKFrame frame;
    // Creates two null positions. Only position 1 is filled below, which leaves position 0 as the
    // gap the clone has to keep.
    ASSERT_TRUE(frame.SetNumParts(2));
    auto* part = new BKPart(BK_PART_TYPE_FEM);
    part->SetIDs(BKPartKey(1, 1, 7, 2));
    frame.SetPart(1, part);
    EXPECT_EQ(part->GetIndex(), 1);
    // Can live on the stack because the frame refuses it and keeps no pointer. Its key differs
    // from the stored one only by -1 in the third field, which matches the stored 7 and makes it a
    // duplicate.
    BKPart duplicate(BK_PART_TYPE_FEM);
    duplicate.SetIDs(BKPartKey(1, 1, -1, 2));
    EXPECT_EQ(frame.AddPart(&duplicate), -1);
    EXPECT_EQ(frame.GetNumParts(), 2);
    // The -1 fields match anything here as well, so the last two numbers are enough to find the
    // part.
    EXPECT_EQ(frame.FindPart(BKPartKey(-1, -1, 7, 2)), part);

    BKBoundingBox box;
    BKFrame empty;
    EXPECT_FALSE(empty.GetBoundingBox(box, 0, false, true, false));
    // Without parts no box can be computed, so the update must leave the stale mark set.
    empty.UpdateBoundingBox(true);
    EXPECT_TRUE(empty.IsBoundingBoxStale());

    // The caller owns the clone and deletes it. Its parts are new objects pointing back to the
    // clone, while positions, including empty ones, stay as in the source.
    std::unique_ptr<BKFrame> clone(frame.Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetNumParts(), 2);
    EXPECT_EQ(clone->GetPart(0), nullptr);
    ASSERT_NE(clone->GetPart(1), nullptr);
    EXPECT_NE(clone->GetPart(1), part);
    EXPECT_EQ(clone->GetPart(1)->GetFrame(), clone.get());
}

// Legends fill the left column from the top down, then the right one. Rows share the available
// height less 25 pixels between neighbours: four rows get (300 - 3 * 25) / 4 = 56.25 each, so the
// top one starts at 80 + 3 * 81.25 = 323.75 and ends at 380.
TEST(FrameSetTest, LegendLayoutColumnsRowsAndSizes)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    BKFrameSetAttributes& a = *frameSet->GetFrameSetAttributes();
    struct Case
    {
        bool leftOnly;
        int minRows;
        int n;
        int i;
        bool left;
        float y0; // bottom of the legend in a 400 x 415 viewport (300 pixels available)
    };
    // Two columns, one row: 300 pixels high, 25 wide; left only: 3 rows of 83.3 pixels;
    // at least 4 rows: the fifth legend tops the right column.
    const Case cases[] = {{false, 1, 2, 0, true, 80.0f},
                          {false, 1, 2, 1, false, 80.0f},
                          {true, 1, 3, 0, true, 80.0f + 2 * (250.0f / 3 + 25)},
                          {true, 1, 3, 2, true, 80.0f},
                          {false, 4, 5, 3, true, 80.0f},
                          {false, 4, 5, 4, false, 80.0f + 3 * (225.0f / 4 + 25)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.i);
        a.m_bLegendsLeftSideOnly = c.leftOnly;
        a.m_iMinNumLegendRows = c.minRows;
        BKFloatRect rect;
        // Seeded with the wrong answer, so a call that never writes the flag fails the check.
        bool left = !c.left;
        ASSERT_TRUE(frameSet->ComputeLegendLayout(BKIntPair(400, 415), c.i, c.n, rect, &left));
        EXPECT_EQ(left, c.left);
        EXPECT_NEAR(rect.y0, c.y0, 0.01f);
        // Both sides keep a margin of 15 pixels. The width is read from the result because it
        // depends on the legend's height.
        EXPECT_FLOAT_EQ(rect.x0, c.left ? 15.0f : 400.0f - 15.0f - (rect.x1 - rect.x0));
    }
    // The last case left a minimum of four rows, which would cut the height to 56.25 and spoil the
    // width checks below.
    a.m_bLegendsLeftSideOnly = false;
    a.m_iMinNumLegendRows = 1;
    BKFloatRect rect;
    ASSERT_TRUE(frameSet->ComputeLegendLayout(BKIntPair(400, 415), 0, 1, rect, nullptr));
    EXPECT_FLOAT_EQ(rect.x1 - rect.x0, 25.0f) << "300 pixels high";
    // The available height is the viewport's less 115, here 100. The width does not shrink in
    // proportion, as a third of 25 would be about 8. A viewport 130 high leaves 15 pixels, too few
    // for a legend.
    ASSERT_TRUE(frameSet->ComputeLegendLayout(BKIntPair(400, 215), 0, 1, rect, nullptr));
    EXPECT_FLOAT_EQ(rect.x1 - rect.x0, 12.0f) << "100 pixels high";
    EXPECT_FALSE(frameSet->ComputeLegendLayout(BKIntPair(400, 130), 0, 1, rect, nullptr))
        << "below 20 pixels high";
    BKRefCountClass::Release(frameSet);
}

TEST(FrameSetTest, ListsAndSettings)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    EXPECT_TRUE(frameSet->IsComplete());
    EXPECT_EQ(frameSet->GetID(), -1);
    ASSERT_TRUE(frameSet->SetNumPartAttributes(3));
    // Asking for the current count again counts as success, and so does shrinking the list.
    EXPECT_TRUE(frameSet->SetNumPartAttributes(3));
    ASSERT_TRUE(frameSet->SetNumPartAttributes(1));
    EXPECT_EQ(frameSet->GetNumPartAttributes(), 1);

    auto* settings = new BKScalarSettings;
    settings->SetResultID(BKIntPair(2, 0));
    ASSERT_TRUE(frameSet->AddScalarSettings(settings));
    // A second object with the same result ID is refused and not kept, which is why it may live on
    // the stack.
    BKScalarSettings twin;
    twin.SetResultID(BKIntPair(2, 0));
    EXPECT_FALSE(frameSet->AddScalarSettings(&twin));
    EXPECT_EQ(frameSet->GetNumScalarSettings(), 1);
    // The generator's fringe result is what the ID (-1, -1) stands for when scalar settings are
    // looked up. The vector lookup finds nothing, as no vector settings were added.
    frameSet->GetFrameGenerator()->SetFringeResultID(BKIntPair(2, 0));
    EXPECT_EQ(frameSet->GetScalarSettings(BKIntPair(-1, -1)), settings);
    EXPECT_EQ(frameSet->GetVectorSettings(BKIntPair(-1, -1)), nullptr);

    ASSERT_TRUE(frameSet->SetNumFrames(2));
    // Position 0 stays null, so the search by state ID has to step over an empty position to reach
    // index 1.
    frameSet->SetFrame(1, new BKFrame);
    frameSet->GetFrame(1)->SetStateID(7);
    EXPECT_EQ(frameSet->FindFrameIndexByStateID(7), 1);
    frameSet->Clear();
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    EXPECT_EQ(frameSet->GetNumPartAttributes(), 0);
    EXPECT_EQ(frameSet->GetNumScalarSettings(), 0);
    BKRefCountClass::Release(frameSet);
}

// What a part reads of a result's vector settings through the part-side interface: every
// setting as set, each distinct from its default; nothing for a result without settings.
TEST(FrameSetTest, PartsReadTheVectorSettingsOfTheirResults)
{
    auto* frameSet = new BKFrameSet;
    BKRefCountClass::AddRef(frameSet);
    auto* settings = new BKVectorSettings;
    settings->SetResultID(BKIntPair(4, 2));
    settings->SetShowVectors(false);
    settings->SetLocalCoords(false);
    settings->SetShowOnlyRefNodes(false);
    settings->SetFilter(true);
    settings->SetVisibleRange(0.5f, 7.0f);
    settings->SetClamp(true);
    settings->SetClampRange(1.5f, 6.0f);
    settings->SetVectorScaleFactor(2.5f);
    settings->SetAutomaticScaling(false);
    // The computed factor is stored apart from the 2.5 set by hand, and it is computed even with
    // automatic scaling off. Parts read both values and the switch.
    ASSERT_TRUE(settings->ComputeAutomaticScaleFactor(BKBoundingBox(0, 0, 0, 10, 1, 1), 4.0f));
    settings->SetDisplayOffsetVector(BKVector(1, -2, 3));
    settings->SetNullVectorThreshold(0.01f);
    settings->SetNullVectorPoints(true);
    settings->SetNullVectorPointSize(5);
    settings->SetColorMode(1);
    settings->SetVectorColor(BKRGBColor(10, 20, 30));
    settings->SetSkipBy(3);
    settings->SetStartOffset(2);
    settings->SetDrawMode(1);
    settings->SetLineWidth(4);
    settings->SetVectorType(2);
    settings->SetArrowSize(1.75f);
    ASSERT_TRUE(frameSet->AddVectorSettings(settings));

    const BKPartFrameSet& parts = *frameSet;
    BKPartVectorSettings read;
    ASSERT_TRUE(parts.GetVectorSettings(BKIntPair(4, 2), read));
    EXPECT_FALSE(read.showVectors);
    EXPECT_FALSE(read.localCoords);
    EXPECT_FALSE(read.showOnlyRefNodes);
    EXPECT_TRUE(read.filter);
    EXPECT_EQ(read.visibleMin, 0.5f);
    EXPECT_EQ(read.visibleMax, 7.0f);
    EXPECT_TRUE(read.clamp);
    EXPECT_EQ(read.clampMin, 1.5f);
    EXPECT_EQ(read.clampMax, 6.0f);
    EXPECT_EQ(read.scaleFactor, 2.5f);
    EXPECT_FALSE(read.autoScale);
    // This value is calculated, hence the tolerant comparison. The other floats are only passed on
    // and must match exactly.
    EXPECT_FLOAT_EQ(read.autoScaleFactor, 0.5f);
    EXPECT_EQ(read.offset, BKVector(1, -2, 3));
    EXPECT_EQ(read.nullVectorThreshold, 0.01f);
    EXPECT_TRUE(read.nullVectorPoints);
    EXPECT_EQ(read.nullVectorPointSize, 5);
    EXPECT_EQ(read.colorMode, 1);
    EXPECT_EQ(read.color, BKRGBColor(10, 20, 30));
    EXPECT_EQ(read.skipBy, 3);
    EXPECT_EQ(read.startOffset, 2);
    EXPECT_EQ(read.drawMode, 1);
    EXPECT_EQ(read.lineWidth, 4);
    EXPECT_EQ(read.vectorType, 2);
    EXPECT_EQ(read.arrowSize, 1.75f);

    // In this lookup -1 does not stand for any value: (4, -1) misses the settings stored under (4,
    // 2). The preset 9 shows that a failed read leaves the caller's structure as it was.
    BKPartVectorSettings untouched;
    untouched.lineWidth = 9;
    EXPECT_FALSE(parts.GetVectorSettings(BKIntPair(4, -1), untouched));
    EXPECT_EQ(untouched.lineWidth, 9);
    BKRefCountClass::Release(frameSet);
}
} // namespace
