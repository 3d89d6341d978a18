// The frame set's operations over ranges of part-attribute records, picking into the
// selection, and what Clear resets of the members it owns.
#include "FrameFixture.h"

#include "BKOClipPlane.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameGenerator.h"
#include "BKOMirrorHandler.h"
#include "BKOProperty.h"
#include "BKOSelection.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Builds the frame set that most tests here start from, with one part-attribute record for each
// square at indices 0 to 3. The caller ends its use with Release.
BKFrameSet* MakeFourSquares()
{
    BKFrameSet* frameSet = frametest::MakeSquareFrameSet({{1, 0, 0, false, {255, 0, 0}},
                                                          {1, 1, 0, false, {0, 255, 0}},
                                                          {1, 2, 0, false, {0, 0, 255}},
                                                          {1, 3, 0, false, {255, 255, 0}}});
    // Record i gets part ID 10 + i in geometry 7, so index 2 is part 12 and a mix-up of index and
    // ID shows in the values.
    for (int i = 0; i < 4; ++i)
        frameSet->GetPartAttributes(i)->SetPartIDs(10 + i, 7);
    return frameSet;
}

TEST(FrameSetPartOperations, PartIDsOfARange)
{
    BKFrameSet* frameSet = MakeFourSquares();
    struct Case
    {
        int first;
        int last;
        bool ok;
        std::vector<int> partIDs;
    };
    // A first index below zero starts at 0 and a last index of -1 runs to the end, so -5..1 gives
    // records 0 and 1. A reversed range such as 3..1, or a last index of 4 with four records, is
    // refused rather than cut short.
    const Case cases[] = {
        {0, -1, true, {10, 11, 12, 13}},
        {-5, 1, true, {10, 11}},
        {3, 1, false, {}},
        {2, 2, true, {12}},
        {1, 4, false, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        BKIntArray parts;
        BKIntArray geometries;
        ASSERT_EQ(frameSet->GetPartIDs(c.first, c.last, parts, &geometries), c.ok);
        if (!c.ok)
            continue;
        // The count must match before the loop, which indexes the expected list by the returned
        // count and would otherwise read past its end.
        ASSERT_EQ(parts.GetCount(), static_cast<int>(c.partIDs.size()));
        for (int i = 0; i < parts.GetCount(); ++i)
        {
            EXPECT_EQ(parts[i], c.partIDs[static_cast<size_t>(i)]);
            EXPECT_EQ(geometries[i], 7);
        }
    }
    BKIntArray parts;
    // The geometry array is optional; with null just the part IDs are collected.
    EXPECT_TRUE(frameSet->GetPartIDs(1, -1, parts, nullptr));
    // With no records left even the range 0..-1 is refused, although it meant the whole list while
    // there were four.
    frameSet->SetNumPartAttributes(0);
    EXPECT_FALSE(frameSet->GetPartIDs(0, -1, parts, nullptr));
    BKRefCountClass::Release(frameSet);
}

// The records of a frame set of many parts are found (through hashes) as a search of them
// would, in the order of these steps: repeated keys, keys without geometry or part id,
// records without part id, and records that change their ids or the list its length.
TEST(FrameSetPartOperations, RecordsOfManyPartsAreFoundAsASearchWould)
{
    auto* frameSet = new BKFrameSet;
    ASSERT_TRUE(frameSet->SetNumPartAttributes(40));
    // Fetches the record by index on each call, so no pointer is kept across the steps that change
    // the length of the list.
    const auto record = [&](int i) { return frameSet->GetPartAttributes(i); };
    // Part 100 + i of geometry 7 or 8; record 30 repeats part 110 in another geometry, record
    // 36 part 105 in geometry 9, record 35 has no part id and record 37 a negative one.
    for (int i = 0; i < 40; ++i)
        record(i)->SetPartIDs(100 + i, 7 + i % 2);
    // Record 30 would have been part 130 of geometry 7. As 110 in geometry 8 it shares its part ID
    // with record 10, which is 110 in geometry 7, so the geometry has to decide between them.
    record(30)->SetPartIDs(110, 8);
    record(35)->SetPartIDs(-1, 7);
    record(36)->SetPartIDs(105, 9);
    record(37)->SetPartIDs(-5, 7);
    const std::function<void()> none = [] {};
    // The steps share one frame set and build on each other, so their order matters: record 20
    // takes over 100 in geometry 7 while record 0 still has it, and is found only once record 0
    // has lost its IDs.
    const struct
    {
        std::function<void()> change;
        // A geometry of -1 leaves it open: part 110 then finds record 10, ahead of record 30.
        int geometryID;
        // A part ID of -1 leaves the part open, so geometry 9 alone finds record 36. The key -5
        // finds nothing, although record 37 holds exactly that ID.
        int partID;
        // The lowest matching index, or -1 for no match. Shrinking to 10 and growing back to 40
        // does not bring old IDs back: record 9 still answers to 109, but part 100 of record 20 is
        // gone.
        int index;
    } steps[] = {
        {none, 7, 100, 0},
        {none, 8, 101, 1},
        {none, 7, 101, -1},
        {none, 8, 110, 30},
        {none, -1, 110, 10},
        {none, 9, 105, 36},
        {none, -1, 105, 5},
        {none, 7, 999, -1},
        {none, 7, -5, -1},
        {none, -1, -5, -1},
        {none, -1, -1, 0},
        {none, 9, -1, 36},
        {[&] { record(3)->SetPartIDs(500, 7); }, 7, 500, 3},
        {none, -1, 103, -1},
        {[&] { record(20)->SetPartIDs(100, 7); }, 7, 100, 0},
        {[&] { record(0)->SetPartIDs(-1, -1); }, 7, 100, 20},
        {none, -1, -1, 1},
        {[&] { record(2)->CopyFrom(*record(36)); }, 9, 105, 2},
        {none, -1, 105, 2},
        {none, 7, 102, -1},
        {[&] { ASSERT_TRUE(frameSet->SetNumPartAttributes(45)); }, 7, 139, -1},
        {none, 8, 139, 39},
        {[&] { record(44)->SetPartIDs(600, 7); }, 7, 600, 44},
        {[&] { ASSERT_TRUE(frameSet->SetNumPartAttributes(10)); }, 8, 110, -1},
        {[&] { ASSERT_TRUE(frameSet->SetNumPartAttributes(40)); }, 7, 100, -1},
        {none, 8, 109, 9},
        {none, 7, 600, -1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.geometryID << "/" << step.partID);
        // The change runs before both lookups, so they must see the new IDs or length. A failing
        // ASSERT inside a step leaves just its lambda, and the lookups below still run.
        step.change();
        const BKPartKey key(-1, -1, step.geometryID, step.partID);
        EXPECT_EQ(frameSet->FindPartAttributesIndex(key), step.index);
        // The pointer lookup must agree with the index lookup; the expected record is fetched
        // after the change, so it belongs to the current list.
        EXPECT_EQ(frameSet->FindPartAttributes(key), step.index < 0 ? nullptr : record(step.index));
    }
    BKRefCountClass::Release(frameSet);
}

TEST(FrameSetPartOperations, PropertyOverARangeAndTheCommonValue)
{
    BKFrameSet* frameSet = MakeFourSquares();
    // Starts as false so that the true checked below must have been written by the call.
    bool visible = false;
    EXPECT_TRUE(frameSet->GetPartAttributeBool(BK_PB_PA_VISIBLE, &visible, 0, -1));
    EXPECT_TRUE(visible);
    // Setting reports whether a record changed, not whether the range was valid; reading succeeds
    // only when the records in the range agree.
    EXPECT_TRUE(frameSet->SetPartAttributeBool(BK_PB_PA_VISIBLE, false, 1, 2));
    EXPECT_FALSE(frameSet->SetPartAttributeBool(BK_PB_PA_VISIBLE, false, 1, 2))
        << "nothing changed the second time";
    EXPECT_FALSE(frameSet->GetPartAttributeBool(BK_PB_PA_VISIBLE, &visible, 0, -1))
        << "the records differ";
    ASSERT_TRUE(frameSet->GetPartAttributeBool(BK_PB_PA_VISIBLE, &visible, 1, 2));
    EXPECT_FALSE(visible);
    EXPECT_TRUE(frameSet->GetPartAttributes(3)->GetDrawAttributes().GetVisible());

    BKPropertyValue style(BK_PI_PA_DRAW_STYLE);
    ASSERT_TRUE(style.SetInt(3));
    // Records 2 and 3 get the style, as -1 means up to the last one; record 1 just before the
    // range keeps style 0.
    EXPECT_TRUE(frameSet->ApplyPartAttributeProperty(style, 2, -1));
    // A second value object, so that the 3 read back comes from the records and not from the value
    // that was applied.
    BKPropertyValue read(BK_PI_PA_DRAW_STYLE);
    ASSERT_TRUE(frameSet->GetPartAttributeProperty(read, 2, 3));
    EXPECT_EQ(read.GetInt(), 3);
    EXPECT_EQ(frameSet->GetPartAttributes(1)->GetDrawAttributes().GetDrawStyle(), 0);
    BKRefCountClass::Release(frameSet);
}

TEST(FrameSetPartOperations, PickAndSelectAndClear)
{
    BKFrameSet* frameSet = MakeFourSquares();
    BKSelectionManager& selection = *frameSet->GetSelectionManager();
    ASSERT_TRUE(selection.SetItemType(BK_PICK_ITEM_PART));
    BKPickRay ray;
    // The ray starts at height 100 and points straight down, so the square it meets first is the
    // highest one in its way.
    ray.m_vOrigin = BKVector(0.2f, 0.3f, 100.0f);
    ray.m_vDirection = BKVector(0, 0, -1);
    // A hit is reported without a result object, and with the last argument false the selection
    // stays empty.
    EXPECT_TRUE(frameSet->PickAndSelect(ray, 0, nullptr, false));
    EXPECT_EQ(selection.GetNumItems(), 0);
    BKPickResult result;
    ASSERT_TRUE(frameSet->PickAndSelect(ray, 0, &result, true));
    EXPECT_EQ(result.GetFirstItem()->m_part.first, 3) << "the nearest square";
    ASSERT_EQ(selection.GetNumItems(), 1);
    EXPECT_EQ(selection.GetItem(0)->m_part.first, 3);
    ASSERT_TRUE(selection.HighlightItem(0, true));
    EXPECT_TRUE(frameSet->GetFrame(0)->GetPart(3)->IsHighlighted());
    EXPECT_FALSE(frameSet->GetFrame(0)->GetPart(2)->IsHighlighted());

    // Each of these members is moved away from its empty state first, otherwise the checks after
    // Clear would pass without it doing anything.
    frameSet->GetMirrorHandler()->SetEnabled(true);
    frameSet->GetClipPlaneManager()->AddClipPlane(-1);
    frameSet->GetCutPlaneManager()->Add(4, false);
    frameSet->GetParticleTraceManager()->Add(1, false);
    frameSet->Clear();
    // The reference was taken before Clear, so the test relies on the selection manager being
    // emptied in place.
    EXPECT_EQ(selection.GetNumItems(), 0);
    EXPECT_FALSE(frameSet->GetMirrorHandler()->IsEnabled());
    EXPECT_EQ(frameSet->GetClipPlaneManager()->GetNumClipPlanes(), 0);
    EXPECT_EQ(frameSet->GetCutPlaneManager()->GetNumItems(), 0);
    EXPECT_EQ(frameSet->GetParticleTraceManager()->GetNumItems(), 0);
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    BKRefCountClass::Release(frameSet);
}
TEST(FrameSetPartOperations, AttributeChangesInvalidateWhatTheyAffect)
{
    BKFrameSet* frameSet = MakeFourSquares();
    BKCutPlaneManager& cutPlanes = *frameSet->GetCutPlaneManager();
    cutPlanes.Add(1, false);
    cutPlanes.Add(2, false);
    // Index 1 is the cut plane with ID 2; the one at index 0 keeps using all parts.
    cutPlanes.GetItem(1)->SetVisiblePartsOnly(true);
    BKParticleTraceManager& traces = *frameSet->GetParticleTraceManager();
    traces.Add(1, false);
    struct Case
    {
        int id;
        int allPlanes;   // raised change counter of cut plane 1
        int visibleOnly; // of cut plane 2, which is computed on visible parts only
        int trace;
        int displayChange;
    };
    // Hiding a part matters only to the plane on visible parts, while displacements affect both
    // planes and the trace. Smoothing raises just the display count, and the mesh flag raises none
    // of the four.
    const Case cases[] = {
        {BK_PB_PA_VISIBLE, 0, 1, 0, 1},
        {BK_PB_PA_DISPLACEMENTS, 1, 1, 1, 1},
        {BK_PB_PA_TRANSFORMATIONS, 1, 1, 1, 0},
        {BK_PB_PA_SMOOTH, 0, 0, 0, 1},
        {BK_PB_PA_MESH, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // The counters keep growing from case to case, so each case compares the difference to the
        // values read just before its change.
        const int planeCount = cutPlanes.GetItem(0)->GetChangeCounter();
        const int visibleCount = cutPlanes.GetItem(1)->GetChangeCounter();
        const int traceCount = traces.GetItem(0)->GetChangeCounter();
        const int displayCount = frameSet->GetDisplayChangeCount();
        const unsigned int stamp = frameSet->GetStamp();
        bool value = false;
        // The opposite of the current value is written, because setting an equal value returns
        // false.
        ASSERT_TRUE(frameSet->GetPartAttributeBool(c.id, &value, 0, 0));
        ASSERT_TRUE(frameSet->SetPartAttributeBool(c.id, !value, 0, 0));
        EXPECT_EQ(cutPlanes.GetItem(0)->GetChangeCounter() - planeCount, c.allPlanes);
        EXPECT_EQ(cutPlanes.GetItem(1)->GetChangeCounter() - visibleCount, c.visibleOnly);
        EXPECT_EQ(traces.GetItem(0)->GetChangeCounter() - traceCount, c.trace);
        EXPECT_EQ(frameSet->GetDisplayChangeCount() - displayCount, c.displayChange);
        // The stamp changes in each case, even for the mesh flag, which leaves the four counters
        // alone.
        EXPECT_NE(frameSet->GetStamp(), stamp);
    }
    BKRefCountClass::Release(frameSet);
}

TEST(FrameSetPartOperations, ResultsOfDerivedItemsJoinTheListsAndLegends)
{
    BKFrameSet* frameSet = MakeFourSquares();
    BKFrameGenerator& generator = *frameSet->GetFrameGenerator();
    generator.SetFringeResultID(BKIntPair(3, 0));
    BKIsoSurfaceManager& iso = *frameSet->GetIsoSurfaceManager();
    iso.Add(1, false);
    iso.GetItem(0)->SetMapScalarResultID(BKIntPair(5, 1));
    iso.GetItem(0)->SetMapVectorResultID(BKIntPair(6, 0));
    frameSet->GetCutSurfaceManager()->Add(1, false);
    frameSet->GetCutSurfaceManager()->GetItem(0)->SetContourLinesResultID(BKIntPair(7, 0));

    BKIntPairArray ids;
    frameSet->GetLegendResultIDs(ids, false);
    // The iso surface's scalar result and the cut surface's contour lines count here; its vector
    // result (6, 0) does not.
    ASSERT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetAt(0), BKIntPair(5, 1));
    EXPECT_EQ(ids.GetAt(1), BKIntPair(7, 0));
    // The array still holds two pairs from the call before. A count of 3 instead of 5 shows that
    // the call replaces the contents, with the fringe result now in front.
    frameSet->GetLegendResultIDs(ids, true);
    EXPECT_EQ(ids.GetCount(), 3) << "the fringe result; the undefined contour result is dropped";
    EXPECT_EQ(ids.GetAt(0), BKIntPair(3, 0));
    BKIntPairArray vectors;
    frameSet->GetUsedVectorResultIDs(vectors);
    EXPECT_GE(vectors.Find(BKIntPair(6, 0)), 0);
    BKIntPairArray scalars;
    frameSet->GetUsedScalarResultIDs(scalars);
    EXPECT_GE(scalars.Find(BKIntPair(5, 1)), 0);

    // Parts coloured by their part colour: the result legend of the fringe result is not
    // shown, the one of the iso surface's result is.
    for (int i = 0; i < 4; ++i)
        frameSet->GetPartAttributes(i)->GetFringeAttributes().SetDrawFringeColors(false);
    // Both results get a legend in the handler, so the single one returned below is the outcome of
    // the choice and not of a missing legend.
    for (const BKIntPair& pair : {BKIntPair(3, 0), BKIntPair(5, 1)})
    {
        BKColorLegend* legend = frameSet->CreateColorLegend();
        legend->SetLegendType(BK_LEGEND_TYPE_SCALAR_RESULT);
        legend->SetResultID(pair);
        ASSERT_TRUE(legend->UpdateColors());
        ASSERT_GE(frameSet->GetColorLegendHandler()->AddLegend(legend), 0);
    }
    BKOArray<BKColorLegend*> shown;
    frameSet->GetAutoPlacedLegends(shown);
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_EQ(shown[0]->GetResultID(), BKIntPair(5, 1));
    BKRefCountClass::Release(frameSet);
}
} // namespace
