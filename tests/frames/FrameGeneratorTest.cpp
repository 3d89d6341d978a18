// The frame generator over the in-memory reader: frames at their positions, parts of one
// state only, reuse on a second run, rebuilt surfaces after a set change, full ranges, and
// the counts it refuses.
#include "GeneratorFixture.h"

#include "../parts/PartFixture.h"

#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOLabel.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOSets.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{

using framestest::FrameGeneratorTest;

// With n states and k frames between neighbours there are (n - 1) * (k + 1) + 1 frames, and state
// number i, counted from 0, sits at i * (k + 1). For three states and k = 2 that is 2 * 3 + 1 = 7
// frames, with the states at 0, 3 and 6.
TEST_F(FrameGeneratorTest, ReadFramesSitAtTheirPositions)
{
    struct Case
    {
        int interstate;
        int frames;
        std::vector<int> readPositions;
    };
    const Case cases[] = {{0, 3, {0, 1, 2}}, {2, 7, {0, 3, 6}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interstate);
        // Starts each case from an empty frame set, so frames of the previous case cannot satisfy
        // the checks.
        frameSet->Clear();
        Use(OpenDatabase(), {1, 2, 3});
        Generator().SetNumInterstateFrames(c.interstate);
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, true, false));
        ASSERT_EQ(frameSet->GetNumFrames(), c.frames);
        for (size_t k = 0; k < c.readPositions.size(); ++k)
        {
            const BKFrame* frame = frameSet->GetFrame(c.readPositions[k]);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->GetStateID(), static_cast<int>(k) + 1);
            EXPECT_EQ(frame->GetNumParts(), 3);
            EXPECT_EQ(frame->GetOwner(), frameSet);
            EXPECT_NE(frame->GetDataState(), nullptr);
        }
        EXPECT_EQ(frameSet->GetNumPartAttributes(), 3);
        // Generation blocks drawing while it changes the frames; the block has to be gone once it
        // returns.
        EXPECT_FALSE(frameSet->IsDrawingBlocked());
        BKBoundingBox box;
        EXPECT_TRUE(frameSet->GetBoundingBox(box, 0, false, true, false));
    }
}

TEST_F(FrameGeneratorTest, PartOfOneStateAppearsOnlyThere)
{
    // The lines for states 1 and 3 list the same items and the one for state 2 lists more, which
    // is where the third part comes from.
    Use(OpenDatabase(
            {"MEMDB", "state 1 Step_1 1 7", "state 2 Step_2 1,2 7,8", "state 3 Step_3 1 7"}),
        {1, 2, 3});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frameSet->GetNumFrames(), 3);
    for (int f = 0; f < 3; ++f)
    {
        const BKFrame* frame = frameSet->GetFrame(f);
        ASSERT_EQ(frame->GetNumParts(), 3) << "frames are padded to the same part count";
        // The missing part leaves a null at its position instead of shortening the list, so an
        // index means the same part in each frame. Code that walks the parts of a frame must
        // expect nulls.
        const BKPart* plate = frame->GetPart(2);
        if (f == 1)
        {
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->GetIDs().pair.second, 5);
            EXPECT_NE(plate->GetPartIFS(), nullptr);
        }
        else
        {
            EXPECT_EQ(plate, nullptr);
        }
        EXPECT_NE(frame->GetPart(0), nullptr);
        EXPECT_NE(frame->GetPart(1), nullptr);
    }
}

TEST_F(FrameGeneratorTest, SecondRunReusesSurfacesAndSetChangeRebuildsThem)
{
    Use(OpenDatabase(), {1, 2, 3});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const std::vector<BKPartIFS*> first = Surfaces();
    // Three frames of three parts, listed frame by frame, so entries 0, 3 and 6 are the surface of
    // part 0 in the three frames.
    ASSERT_EQ(first.size(), 9u);
    for (BKPartIFS* ifs : first)
        ASSERT_NE(ifs, nullptr);
    // One surface per FEM part for the whole animation.
    EXPECT_EQ(first[0], first[3]);
    EXPECT_EQ(first[0], first[6]);
    // The part objects are remembered as well, since equal surfaces alone would not show that the
    // parts themselves were kept.
    std::vector<const BKPart*> parts;
    for (int f = 0; f < 3; ++f)
        parts.push_back(frameSet->GetFrame(f)->GetPart(0));

    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(Surfaces(), first);
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(frameSet->GetFrame(f)->GetPart(0), parts[static_cast<size_t>(f)]);

    // A visible set changes which elements are drawn, so the surfaces built before no longer fit,
    // even though the run below is not forced.
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const std::vector<BKPartIFS*> rebuilt = Surfaces();
    ASSERT_EQ(rebuilt.size(), first.size());
    // Looking at frame 0 covers each part once.
    for (int k = 0; k < 3; ++k)
        EXPECT_NE(rebuilt[static_cast<size_t>(k)], first[static_cast<size_t>(k)]);
}

TEST_F(FrameGeneratorTest, FullRangeCoversAllStates)
{
    Use(OpenDatabase(), {1, 2, 3});
    Generator().SetFringeResultID(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // The fringe legend is filed under the pair (-1, -1), as are the fringe's scalar settings. The
    // result it currently shows is given by GetResultID.
    const BKColorLegend* legend = frameSet->FindColorLegend(0, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->GetResultID(), BKIntPair(0, -1));
    // The automatic description names the fringe result by its id, then by its name.
    EXPECT_EQ(legend->GetDescription().Left(8), BKString(u"Frin [0]"));
    ASSERT_NE(frameSet->GetScalarSettings(BKIntPair(-1, -1)), nullptr);
    // Start values far outside the results, so the first frame replaces both.
    float lowest = 1e30f;
    float highest = -1e30f;
    for (int f = 0; f < 3; ++f)
    {
        BKFloatRangeIndex range;
        ASSERT_TRUE(frameSet->GetFrame(f)->GetScalarRange(BKIntPair(0, -1), range));
        lowest = std::min(lowest, range.minimum);
        highest = std::max(highest, range.maximum);
        ASSERT_NE(frameSet->GetFrame(f)->GetPart(0)->GetScalarResult(), nullptr);
    }
    // With a constant result a legend range taken from one frame would pass as well, so the limits
    // must differ.
    EXPECT_LT(lowest, highest);
    EXPECT_FLOAT_EQ(legend->GetRange().minimum, lowest);
    EXPECT_FLOAT_EQ(legend->GetRange().maximum, highest);
    // The parts see the legend through the frame set.
    const BKPartColorLegend* view = frameSet->GetColorLegend(0, BKIntPair(0, -1));
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->GetRange().maximum, highest);
}

// Draws the labels of one frame into a label drawer and reads them back as text, first with the
// setting off and then with and without the line that names the item.
TEST_F(FrameGeneratorTest, MinMaxLabelsMarkTheEndsOfTheFringeRange)
{
    Use(OpenDatabase(), {1, 2});
    Generator().SetFringeResultID(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKScalarSettings* settings = frameSet->GetScalarSettings(BKIntPair(-1, -1));
    ASSERT_NE(settings, nullptr);
    const BKFrame& frame = *frameSet->GetFrame(1);
    BKFloatRangeIndex range;
    ASSERT_TRUE(frame.GetScalarRange(BKIntPair(0, -1), range));

    BKDrawContext dc;
    const BKLabelDrawer& labels = *dc.GetLabelDrawer();
    frame.DrawMinMaxLabels(dc);
    EXPECT_EQ(labels.GetNumLabels(), 0) << "not asked for";
    settings->SetShowMinMax(true);
    for (bool itemLabels : {false, true})
    {
        SCOPED_TRACE(itemLabels);
        frameSet->GetFrameSetAttributes()->m_bMinMaxItemLabels = itemLabels;
        // The drawer collects labels across calls; without this the second round would also count
        // those of the first.
        dc.ClearLabels();
        frame.DrawMinMaxLabels(dc);
        int maxima = 0;
        int minima = 0;
        for (int i = 0; i < labels.GetNumLabels(); ++i)
        {
            const BKString& text = labels.GetLabel(i)->m_text;
            const bool isMax = text.Left(5) == BKString(u"Max: ");
            maxima += isMax;
            minima += text.Left(5) == BKString(u"Min: ");
            // The item is named on a second line, so a line break must be there exactly when item
            // labels are on.
            EXPECT_EQ(text.Find(u'\n') >= 0, itemLabels);
            // The first component is red: full for a maximum, none for a minimum.
            EXPECT_EQ(labels.GetLabel(i)->m_style.m_textColor[0], isMax ? 1.0f : 0.0f);
        }
        EXPECT_GE(maxima, 1);
        EXPECT_GE(minima, 1);
        // Several places can share the extreme value, so the number of labels is not fixed, but
        // each part adds at most three of either kind.
        EXPECT_LE(maxima, 3 * frame.GetNumParts());
        EXPECT_LE(minima, 3 * frame.GetNumParts());
    }
}

// Results of the element-node, element-surface, element-surface-node and polygon-node
// mappings are labelled at their items too, from the drawn polygons and (element nodes)
// from all elements. Each part's values count up from 0, so every part holds the minimum
// and the largest part the maximum.
TEST_F(FrameGeneratorTest, MinMaxLabelsForEveryMapping)
{
    Use(OpenDatabase(), {1});
    Generator().SetFringeResultID(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKScalarSettings* settings = frameSet->GetScalarSettings(BKIntPair(-1, -1));
    ASSERT_NE(settings, nullptr);
    settings->SetShowMinMax(true);
    frameSet->GetFrameSetAttributes()->m_bMinMaxItemLabels = true;
    // Held without const because each case overwrites the mapping in the metadata, which has to
    // agree with the result data put into the parts.
    BKDataResultInfo* info = frameSet->GetDatabase()->GetMetaData()->m_apScalarInfo.Get(0);
    const BKFrame& frame = *frameSet->GetFrame(0);
    struct Case
    {
        int mapping;
        bool drawnItems;
        const char16_t* itemType;
    };
    // Mapping 3 comes twice, since it is the one whose range is also taken from all elements and
    // not just the drawn ones.
    const Case cases[] = {
        {3, true, u"Element Node"}, {4, true, u"Element Face"},  {5, true, u"Element Face Node"},
        {7, true, u"Node"},         {3, false, u"Element Node"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mapping << (c.drawnItems ? " drawn" : " all"));
        info->m_mapping = c.mapping;
        settings->SetRangeFromDrawnItems(c.drawnItems);
        // A deque does not move its elements when it grows at the end, and this one lives until
        // the labels of the case have been drawn and checked.
        std::deque<parttest::Held<BKDataPartScalarResult>> results;
        for (int i = 0; i < frame.GetNumParts(); ++i)
        {
            BKPart* part = frame.GetPart(i);
            const BKDataFEMElements* elements = part->GetDataElements();
            ASSERT_NE(elements, nullptr);
            // The number of values the mapping needs. One eight-node hexahedron would take 8 for
            // mapping 3 (its nodes), 6 for mapping 4 (its faces) and 24 for mapping 5 (six faces
            // of four nodes).
            int count = 0;
            for (int e = 0; e < elements->GetNumElements(); ++e)
                count += c.mapping == 3   ? elements->GetNumElementNodes(e)
                         : c.mapping == 4 ? elements->GetNumFaces(e)
                                          : 0;
            // Runs for mapping 5 alone. The face sizes come from the type table, since the faces
            // of one element may differ in their number of nodes, as in a wedge.
            for (int e = 0; c.mapping == 5 && e < elements->GetNumElements(); ++e)
            {
                const BKElementTypeInfo& type = BKElementTypeTable[elements->GetElementType(e)];
                for (int f = 0; f < type.m_iNumFaces; ++f)
                    count += type.m_pFaces[f].m_iNumNodes;
            }
            // Polygon nodes belong to the drawn surface, so this count comes from the part and not
            // from its elements.
            if (c.mapping == 7)
                count = part->GetNumPolygonNodes();
            auto* data = new BKDataPartScalarResult;
            results.emplace_back(data);
            data->SetMapping(c.mapping);
            ASSERT_TRUE(data->SetNumResults(count, false));
            for (int k = 0; k < count; ++k)
                data->SetValue(k, static_cast<float>(k));
            // Has to follow the loop: the range is worked out from the values just set.
            data->ComputeRange();
            part->GetScalarResult()->SetDataResult(data);
            // The colours still reflect the generator's own result, so they are brought up to date
            // after the data was exchanged.
            part->UpdateFringeColors(true);
        }
        BKDrawContext dc;
        frame.DrawMinMaxLabels(dc);
        const BKLabelDrawer& labels = *dc.GetLabelDrawer();
        int maxima = 0, minima = 0;
        for (int i = 0; i < labels.GetNumLabels(); ++i)
        {
            const BKString& text = labels.GetLabel(i)->m_text;
            maxima += text.Left(5) == BKString(u"Max: ");
            minima += text.Left(5) == BKString(u"Min: ");
            // The leading line break matters: without it the search for Node would also be
            // satisfied by a label that says Element Node.
            EXPECT_GE(text.Find(BKString(u"\n") + BKString(c.itemType) + BKString(u" ")), 0)
                << kavtest::U8(text);
        }
        EXPECT_GE(maxima, 1);
        EXPECT_GE(minima, 1);
        EXPECT_LE(maxima, 3 * frame.GetNumParts());
        EXPECT_LE(minima, 3 * frame.GetNumParts());
    }
}

// Set records follow the metadata's set list; a database whose metadata lists no sets gives
// one record per set object it holds, a missing object a default record without a set.
TEST_F(FrameGeneratorTest, SetRecordsFallBackToTheDatabasesSets)
{
    BKDatabase* database = OpenDatabase();
    Use(database, {1});
    ASSERT_TRUE(frameSet->UpdateSetAttributes());
    ASSERT_EQ(frameSet->GetNumSetAttributes(), 1);
    EXPECT_EQ(frameSet->GetSetAttributes(0)->GetSetID(), 0);

    // With the metadata's list emptied, the next update has to turn to the set manager.
    ASSERT_TRUE(database->GetMetaData()->m_apSetInfo.DeleteItemsFrom(0, -1));
    BKDataSetManager& sets = *database->GetSetManager();
    // The ids are added in falling order, so records sorted by id could differ from records that
    // follow the manager.
    for (const int id : {7, 3})
    {
        auto* set = new BKDataSet;
        set->SetID(id);
        ASSERT_GE(sets.AddSet(set), 0);
    }
    ASSERT_TRUE(frameSet->UpdateSetAttributes());
    ASSERT_EQ(frameSet->GetNumSetAttributes(), sets.GetNumSets());
    std::vector<int> ids;
    for (int i = 0; i < frameSet->GetNumSetAttributes(); ++i)
        ids.push_back(frameSet->GetSetAttributes(i)->GetSetID());
    // Read from the manager instead of written out, because the manager decides the order and may
    // hold other sets already.
    std::vector<int> expected;
    for (int i = 0; i < sets.GetNumSets(); ++i)
        expected.push_back(sets.GetSetAt(i)->GetID());
    EXPECT_EQ(ids, expected);
}

// Switches on vectors, element results, a transformation and contours together, then drops the
// vectors to see that they go while the element results stay.
TEST_F(FrameGeneratorTest, PerPartResultsFollowTheSettings)
{
    Use(OpenDatabase(), {1, 2});
    BKIntPairArray vectors;
    vectors.Add(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().SetVectorResultIDs(vectors));
    BKIntPairArray elements;
    elements.Add(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().SetElementResultIDs(elements));
    // The constructor takes the values and not a size: this is a list with the one result 0, just
    // as states(1, 3) further down holds two states.
    BKIntArray transformations(0);
    ASSERT_TRUE(Generator().SetTransformationResultIDs(transformations));
    Generator().SetContourResultID(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKPart* part = frameSet->GetFrame(1)->GetPart(0);
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part->GetContourLines(), nullptr);
    ASSERT_EQ(part->GetNumVectorResults(), 1);
    ASSERT_NE(frameSet->GetVectorSettings(BKIntPair(0, -1)), nullptr);
    EXPECT_NE(part->GetMatrix(), nullptr);
    const int elementResults = part->GetNumElementResults();
    EXPECT_GT(elementResults, 0);
    // Kept only to compare addresses after the next run, so its type does not matter.
    const void* elementResult = elementResults > 0 ? part->GetElementResult(0) : nullptr;

    // A forced run keeps element results of unchanged pairs; a pair dropped from the vector
    // list disappears from every part.
    ASSERT_TRUE(Generator().SetVectorResultIDs(BKIntPairArray()));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, true));
    for (int f = 0; f < frameSet->GetNumFrames(); ++f)
    {
        for (int i = 0; i < frameSet->GetFrame(f)->GetNumParts(); ++i)
            EXPECT_EQ(frameSet->GetFrame(f)->GetPart(i)->GetNumVectorResults(), 0);
    }
    // The part fetched before the forced run is used again here, which relies on the generator
    // keeping the part object and not replacing it.
    ASSERT_EQ(part->GetNumElementResults(), elementResults);
    if (elementResults > 0)
    {
        EXPECT_EQ(part->GetElementResult(0), elementResult);
    }
}

TEST_F(FrameGeneratorTest, ItemColoursBySetsAndNone)
{
    Use(OpenDatabase(), {1});
    // Source 0 colours the items by their set. Source 2, used below, turns the colouring off.
    Generator().SetItemColorSource(0, -1);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    ASSERT_EQ(frameSet->GetNumSetAttributes(), 1);
    EXPECT_EQ(frameSet->GetSetAttributes(0)->GetColor(), BKRGBColor(255, 0, 0));
    // Item colours have a legend of type 1, filed under (-1, -1) like the fringe legend of type 0,
    // so it takes both type and pair to find one.
    const BKColorLegend* legend = frameSet->FindColorLegend(1, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetNumLevels(), 1);
    // The level carries the id of the set and takes its name from the set.
    EXPECT_EQ(legend->GetLevel(0).m_iLevelID, 0);
    EXPECT_EQ(kavtest::U8(legend->GetLevel(0).m_sName), "Corner elements");
    const BKPart* part = frameSet->GetFrame(0)->GetPart(0);
    ASSERT_NE(part->GetItemColors(), nullptr);

    Generator().SetItemColorSource(2, -1);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // The colours made by the first run must be removed and not merely left unused.
    for (int i = 0; i < frameSet->GetFrame(0)->GetNumParts(); ++i)
        EXPECT_EQ(frameSet->GetFrame(0)->GetPart(i)->GetItemColors(), nullptr);
}

TEST_F(FrameGeneratorTest, FramesAnswerStateIDsAndRangesOfResultsTheyHave)
{
    Use(OpenDatabase(), {1, 2});
    Generator().SetFringeResultID(BKIntPair(0, -1));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKFrame* frame = frameSet->GetFrame(1);
    BKFloatRangeIndex range;
    EXPECT_TRUE(frame->GetScalarRange(BKIntPair(0, -1), range));
    // A result neither the parts nor the state hold has no range.
    BKFloatRangeIndex none;
    EXPECT_FALSE(frame->GetScalarRange(BKIntPair(42, -1), none));

    // A mode-shape frame adds its position to the state id of its source.
    frame->SetStateID(7);
    EXPECT_EQ(frame->GetStateID(), 7);
    frame->SetFrameType(BK_FRAME_TYPE_MODE_SHAPE);
    EXPECT_EQ(frame->GetStateID(), 8);
    // The search goes by the computed id: 8 is the stored 7 plus the position 1.
    EXPECT_EQ(frameSet->FindFrameIndexByStateID(8), 1);
}

TEST_F(FrameGeneratorTest, VisibilityResultHidesElementsPerState)
{
    // Part 1 has two quadrilaterals; element e shows in state s unless (e + s) % 3 == 0, so
    // element 1 is gone in state 2 and element 0 in state 3.
    Use(OpenDatabase(), {1, 2, 3});
    Generator().SetVisibilityResultID(0);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // Indexed by frame, which is one less than the state. The -1 matches no element, so nothing is
    // hidden in state 1.
    const int hiddenElement[3] = {-1, 1, 0};
    for (int f = 0; f < 3; ++f)
    {
        SCOPED_TRACE(f);
        const BKPart* part = frameSet->GetFrame(f)->GetPart(0);
        ASSERT_NE(part->GetPartIFS(), nullptr);
        ASSERT_GT(part->GetNumPolygons(), 0);
        for (int j = 0; j < part->GetNumPolygons(); ++j)
        {
            // A hidden polygon stays in the surface and is marked in the part's own flags. Frames
            // can share a surface, so leaving the polygon out would remove it from the other
            // states too.
            const bool hidden = (part->GetPolygonFlags()[j] & BK_POLYGON_FLAG_INVISIBLE) != 0;
            EXPECT_EQ(hidden, part->GetPartIFS()->GetElementIndex(j) == hiddenElement[f]) << j;
        }
        // The summary tells whether the flag occurs at all, so it must be clear in frame 0, where
        // no element is hidden.
        EXPECT_EQ((part->GetPolygonFlagsUsed() & BK_POLYGON_FLAG_INVISIBLE) != 0, f > 0);
    }
}

TEST_F(FrameGeneratorTest, CommonFaceIsInteriorOnlyWhenTheSetModeShowsBothSides)
{
    // Part 2 is two hexahedra sharing a face, both visible in state 1; set 0 holds the first.
    // Listed: the element of each drawn copy of the common face and whether it is hidden.
    struct Case
    {
        int mode;
        bool removeInner;
        int polygons;
        std::vector<std::pair<int, bool>> commonFaces;
    };
    // In mode 0 both elements are drawn: 2 * 6 = 12 faces, of which the two copies of the common
    // face are hidden, or 10 once inner surfaces are removed. Modes 1 and 2 draw one element each,
    // the one in the set or the other. Its 6 faces are then all outer ones, so the common face
    // shows and there is nothing to remove.
    const Case cases[] = {
        {0, false, 12, {{0, true}, {1, true}}},
        {0, true, 10, {}},
        {1, false, 6, {{0, false}}},
        {1, true, 6, {{0, false}}},
        {2, false, 6, {{1, false}}},
        {2, true, 6, {{1, false}}},
    };
    Use(OpenDatabase({"stacked-hexahedra"}), {1});
    ASSERT_TRUE(Generator().AddVisibleSetID(0));
    Generator().SetVisibilityResultID(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mode << c.removeInner);
        Generator().SetSetMode(c.mode);
        Generator().SetRemoveInnerSurfaces(c.removeInner);
        // Not forced, so a changed mode or inner surface setting has to be enough to rebuild the
        // surface from the previous case.
        ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
        const BKPart& part = *frameSet->GetFrame(0)->GetPart(1);
        const BKPartIFS& ifs = *part.GetPartIFS();
        ASSERT_EQ(ifs.GetNumPolygons(), c.polygons);
        const BKDataFEMElements& elements = *part.GetDataElements();
        std::vector<std::pair<int, bool>> common;
        bool anyHidden = false;
        for (int j = 0; j < ifs.GetNumPolygons(); ++j)
        {
            const int e = ifs.GetElementIndex(j);
            const bool hidden = (part.GetPolygonFlags()[j] & BK_POLYGON_FLAG_INVISIBLE) != 0;
            anyHidden = anyHidden || hidden;
            int neighbour = -1;
            // The neighbour is looked up in the whole mesh, whatever the set mode draws, so a
            // common face is recognised even when the element behind it is left out.
            if (elements.GetFaceNeighbour(e, ifs.GetElementFace(j), neighbour, nullptr) &&
                neighbour >= 0)
                common.emplace_back(e, hidden);
            else
                EXPECT_FALSE(hidden) << "outer face " << j;
        }
        // Compared in polygon order, which puts the copy of element 0 before that of element 1.
        EXPECT_EQ(common, c.commonFaces);
        EXPECT_EQ((part.GetPolygonFlagsUsed() & BK_POLYGON_FLAG_INVISIBLE) != 0, anyHidden);
    }
}

TEST_F(FrameGeneratorTest, PartLegendHasALevelPerPartAndIsReused)
{
    Use(OpenDatabase(), {1});
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKColorLegend* legend = frameSet->FindColorLegend(2, BKIntPair(-1, -1));
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(legend->GetNumLevels(), 3);
    // Level ids are part ids and not positions: the third level has id 5, that of the third part.
    EXPECT_EQ(legend->GetLevel(0).m_iLevelID, 1);
    EXPECT_EQ(legend->GetLevel(2).m_iLevelID, 5);
    for (int l = 0; l < 3; ++l)
        EXPECT_FALSE(legend->GetLevel(l).m_sName.IsEmpty());
    EXPECT_EQ(frameSet->GetActiveLegendType(), 2) << "no fringes: the part legend";
    BKOArray<BKColorLegend*> shown;
    frameSet->GetAutoPlacedLegends(shown);
    ASSERT_EQ(shown.GetCount(), 1);
    EXPECT_EQ(shown[0], legend);

    // An update refills the legend that is already there, so pointers to it stay good and the
    // handler still holds just one.
    ASSERT_TRUE(frameSet->UpdatePartLegend());
    EXPECT_EQ(frameSet->FindColorLegend(2, BKIntPair(-1, -1)), legend);
    EXPECT_EQ(frameSet->GetColorLegendHandler()->GetNumLegends(), 1);

    // More records than a legend has levels: the first ones get a level, the rest none.
    ASSERT_TRUE(frameSet->SetNumPartAttributes(BK_CL_MAX_NUM_LEVELS + 3));
    ASSERT_TRUE(frameSet->UpdatePartLegend());
    ASSERT_EQ(legend->GetNumLevels(), BK_CL_MAX_NUM_LEVELS);
    EXPECT_EQ(legend->GetLevel(BK_CL_MAX_NUM_LEVELS - 1).m_sName, BKString(u"Part -1,-1"));
}

TEST_F(FrameGeneratorTest, SettingsGroupRoundTrips)
{
    BKIntArray states(1, 3);
    ASSERT_TRUE(Generator().SetStateIDs(states));
    Generator().SetFringeResultID(BKIntPair(1, 3));
    Generator().SetNumInterstateFrames(2);
    Generator().SetSetMode(2);
    BKPropertyGroupAPI exported;
    ASSERT_TRUE(Generator().GetPropertyGroup(exported));
    EXPECT_EQ(exported.GetClassType(), BK_CT_FRAME_GENERATOR_SETTINGS);
    // The context names the frame set the settings belong to; 4 is the id under which the manager
    // finds the fixture's frame set.
    EXPECT_EQ(exported.GetContext(0), 4);

    // A generator of its own, outside the fixture's frame set, so whatever it holds below came
    // from the group.
    BKFrameGenerator copy;
    ASSERT_TRUE(copy.ApplyPropertyGroup(exported));
    EXPECT_EQ(copy.GetStateIDs().GetCount(), 2);
    EXPECT_EQ(copy.GetFringeResultID(), BKIntPair(1, 3));
    EXPECT_EQ(copy.GetNumInterstateFrames(), 2);
    EXPECT_EQ(copy.GetSetMode(), 2);
    // Two states with two frames between them: (2 - 1) * 3 + 1 = 4.
    EXPECT_EQ(copy.GetNumFramesToGenerate(), 4);

    // A group without state ids leaves the list alone; a negative count from a file is 0.
    BKPropertyGroup partial(-1, BK_CT_FRAME_GENERATOR_SETTINGS);
    partial.AddPropertyInt(BK_PI_FG_NUM_INTERSTATE_FRAMES, -7, false);
    ASSERT_TRUE(copy.ApplyPropertyGroup(partial));
    EXPECT_EQ(copy.GetStateIDs().GetCount(), 2);
    EXPECT_EQ(copy.GetNumInterstateFrames(), 0);
}

// Goes through the limits one at a time. Each step first takes back the setting that caused the
// previous refusal, so that a refusal can be put down to the new one.
TEST_F(FrameGeneratorTest, AbsurdCountsAreRefusedBeforeTheySizeAnything)
{
    Use(OpenDatabase(), {1, 2, 3});
    Generator().SetNumInterstateFrames(-5);
    EXPECT_EQ(Generator().GetNumInterstateFrames(), 0);
    Generator().SetNumModeShapeFrames(INT_MIN);
    EXPECT_EQ(Generator().GetNumModeShapeFrames(), 0);

    // Two gaps of this many frames exceed the range of an int, so the total must be checked
    // without letting the product wrap round to a small or negative count.
    Generator().SetNumInterstateFrames(INT_MAX);
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(ErrorCode(Generator()), 1004);
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    // A refusal must not leave the frame set blocked, or it would stay undrawn.
    EXPECT_FALSE(frameSet->IsDrawingBlocked());

    Generator().SetNumInterstateFrames(0);
    Generator().SetNumModeShapeFrames(12);
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false))
        << "mode shapes need exactly one state";
    // Down to one state, which mode shapes require, so what is left to refuse is the count one
    // above the limit.
    Generator().SetStateID(1);
    Generator().SetNumModeShapeFrames(BK_FG_MAX_NUM_FRAMES + 1);
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
}

TEST_F(FrameGeneratorTest, MissingDatabaseAndUnlistedStateAreHandled)
{
    // No database has this id, which is an error with a code of its own, unlike the cases below
    // where there is simply nothing to generate.
    Generator().SetDatabaseID(77);
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(ErrorCode(Generator()), 1500);

    Use(OpenDatabase(), {1, 2});
    // State 3 is not in the list {1, 2}. Asking for it succeeds and leaves the frame set empty, so
    // callers cannot take true to mean that there are frames.
    EXPECT_TRUE(Generator().GenerateDisplayModel(nullptr, 3, false, false));
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    EXPECT_TRUE(Generator().SetStateIDs(BKIntArray()));
    EXPECT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
}

TEST_F(FrameGeneratorTest, DisplacementScaleChangeReachesOnlyItsFrameSets)
{
    Use(OpenDatabase(), {1, 2});
    Generator().SetDisplacementResultID(0);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    // Makes sure that the parts are displaced; otherwise a change of scale would have nothing to
    // act on.
    ASSERT_NE(frameSet->GetFrame(0)->GetPart(0)->GetDisplacements(), nullptr);
    const int count = frameSet->GetDisplayChangeCount();
    // Neither id is the one this frame set uses, so the count of display changes must not move.
    for (int id : {-1, 1})
    {
        frameSets->OnDisplacementScaleChanged(id);
        EXPECT_EQ(frameSet->GetDisplayChangeCount(), count) << id;
    }
    const unsigned int stamp = frameSet->GetStamp();
    frameSets->OnDisplacementScaleChanged(0);
    // One notification counts as exactly one change, and the stamp grows with it so that users of
    // the frame set can notice.
    EXPECT_EQ(frameSet->GetDisplayChangeCount(), count + 1);
    EXPECT_GT(frameSet->GetStamp(), stamp);
    BKBoundingBox box;
    // The box depends on the displaced positions, so it must still be available after the change.
    EXPECT_TRUE(frameSet->GetBoundingBox(box, 0, false, true, false));
}

TEST_F(FrameGeneratorTest, ReadFailureEndsWithoutFramesAndUnblocked)
{
    // The second line tells the in-memory reader to fail while reading geometry, after generation
    // has already begun.
    Use(OpenDatabase({"MEMDB", "fail geometry 1210"}), {1, 2, 3});
    EXPECT_FALSE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    EXPECT_EQ(frameSet->GetNumFrames(), 0);
    EXPECT_FALSE(frameSet->IsDrawingBlocked());
    // The code comes from the failed read and is only required to be set, while the message is the
    // generator's own.
    EXPECT_NE(ErrorCode(Generator()), 0);
    EXPECT_EQ(ErrorMessage(Generator()), "Error creating display model");
}

TEST_F(FrameGeneratorTest, ManagerListsOnlyCompleteFrameSets)
{
    // Null is refused through the return value and leaves the list as it was, as the count of 1 at
    // the end confirms.
    EXPECT_FALSE(frameSets->AddFrameSet(nullptr));
    EXPECT_EQ(frameSets->FindFrameSet(4), frameSet);
    EXPECT_EQ(frameSet->GetOwner(), frameSets.get());
    EXPECT_EQ(frameSets->FindFrameSetIndex(9), -1);
    // The start index lies one past the last entry, so there is nothing to remove and the one
    // frame set stays.
    frameSets->RemoveFrom(frameSets->GetNumFrameSets());
    EXPECT_EQ(frameSets->GetNumFrameSets(), 1);
}
} // namespace
