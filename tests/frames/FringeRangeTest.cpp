// A new legend range maps the fringe values again: after BKFrameSet::SetScalarRange every
// colour index of the fringe result is the legend's index of its value in the new range. A
// frame's range spans the values of all its parts.
#include "GeneratorFixture.h"

#include "BKOColorLegend.h"
#include "BKODataResults.h"
#include "BKOPartResults.h"
#include "InMemoryReader.h"

namespace
{
using framestest::FrameGeneratorTest;

// Parts whose fringe indices differ from what the legend maps their values to.
int StaleParts(const BKFrameSet& frameSet, const BKColorLegend& legend)
{
    int stale = 0;
    const BKFrame& frame = *frameSet.GetFrame(0);
    for (int p = 0; p < frame.GetNumParts(); ++p)
    {
        const BKPartScalarResult* result = frame.GetPart(p)->GetScalarResult();
        const uint16_t* indices = result ? result->GetFringeColorIndices() : nullptr;
        if (!indices)
            return -1;
        bool same = true;
        for (int i = 0; i < result->GetNumColorIndices(); ++i)
            same = same && indices[i] == legend.GetColorIndex(result->GetDataResult()->GetValue(i));
        stale += same ? 0 : 1;
    }
    return stale;
}

TEST_F(FrameGeneratorTest, ANewLegendRangeMapsTheFringesAgain)
{
    Use(OpenDatabase(), {1});
    const BKIntPair fringe(0, -1);
    Generator().SetFringeResultID(fringe);
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    BKColorLegend* legend = frameSet->FindColorLegend(BK_CL_TYPE_SCALAR, fringe);
    ASSERT_NE(legend, nullptr);
    ASSERT_EQ(StaleParts(*frameSet, *legend), 0);
    const BKFloatRange range = legend->GetRange();
    // The upper half of the values in the range, the lower half below it.
    ASSERT_TRUE(
        frameSet->SetScalarRange(range.minimum + 0.5f * range.GetExtent(), range.maximum, fringe));
    EXPECT_EQ(StaleParts(*frameSet, *legend), 0);
    EXPECT_FALSE(legend->GetMappingChanged());
}

TEST_F(FrameGeneratorTest, AFramesRangeSpansEveryPart)
{
    Use(OpenDatabase(), {1});
    const BKIntPair fringe(0, -1);
    Generator().SetFringeResultID(fringe);
    const BKIntPair velocity(0, -1);
    BKIntPairArray vectors;
    vectors.Add(velocity);
    ASSERT_TRUE(Generator().SetVectorResultIDs(vectors));
    ASSERT_TRUE(Generator().GenerateDisplayModel(nullptr, -1, false, false));
    const BKFrame& frame = *frameSet->GetFrame(0);
    ASSERT_EQ(frame.GetNumParts(), 3);
    // Part 1 holds the lowest values (6 nodes), part 5 the highest (4 nodes).
    using kavtest::InMemoryReader;
    BKFloatRangeIndex range;
    ASSERT_TRUE(frame.GetScalarRange(fringe, range));
    EXPECT_EQ(range.minimum, InMemoryReader::ScalarValue(1, 1, -1, 0));
    EXPECT_EQ(range.maximum, InMemoryReader::ScalarValue(1, 5, -1, 3));
    const BKColorLegend* legend = frameSet->FindColorLegend(BK_CL_TYPE_SCALAR, fringe);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->GetRange().minimum, range.minimum);
    EXPECT_EQ(legend->GetRange().maximum, range.maximum);
    // Vector lengths: the shortest on part 1, the longest on part 2 (8 nodes).
    BKFloatRangeIndex lengths;
    ASSERT_TRUE(frame.GetVectorRange(lengths, velocity));
    EXPECT_FLOAT_EQ(lengths.minimum, InMemoryReader::VectorValue(1, 1, 0).GetLength());
    EXPECT_FLOAT_EQ(lengths.maximum, InMemoryReader::VectorValue(1, 2, 7).GetLength());
}
} // namespace
