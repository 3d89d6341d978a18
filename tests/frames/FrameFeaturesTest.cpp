// The computed scene features a frame holds: copies start without them, the particle
// traces give the frame its time span, and feature values stand in for result ranges no
// part or state has.
#include "FrameFixture.h"

#include "BKODisplayFeatures.h"

namespace
{
using frametest::MakeSquareFrameSet;

// Builds a trace with point i at x = i, carrying times[i] and values[i], so values needs at least
// as many entries as times. The definition maps result (3, -1), the pair under which the frame
// later finds the values. The caller receives the new trace and has to place or delete it.
BKDisplayParticleTrace* MakeTrace(const std::vector<float>& times, const std::vector<float>& values)
{
    auto* trace = new BKDisplayParticleTrace;
    BKParticleTraceSettings definition;
    definition.SetMapScalarResultID(BKIntPair(3, -1));
    trace->SetDefinition(definition, false);
    BKVectorArray points;
    BKFloatArray t;
    BKFloatArray s;
    for (size_t i = 0; i < times.size(); ++i)
    {
        EXPECT_TRUE(points.SetGrow(static_cast<int>(i), BKVector(static_cast<float>(i), 0, 0)));
        EXPECT_TRUE(t.SetGrow(static_cast<int>(i), times[i]));
        EXPECT_TRUE(s.SetGrow(static_cast<int>(i), values[i]));
    }
    EXPECT_TRUE(trace->Set(points, &t, &s, nullptr));
    return trace;
}

TEST(FrameFeaturesTest, TracesGiveTimeSpanAndStandInForMissingRanges)
{
    BKFrameSet* frameSet = MakeSquareFrameSet({{1.0f, 0.0f, 1, false, BKRGBColor(255, 0, 0)}});
    BKFrame& frame = *frameSet->GetFrame(0);
    BKFloatRange span;
    EXPECT_TRUE(frame.GetParticleTraceTimeRange(span).IsUndefined());
    BKFloatRangeIndex range;
    // Neither the parts nor the state have result 3, so a range found later can come only from the
    // traces.
    EXPECT_FALSE(frame.GetScalarRange(BKIntPair(3, -1), range));

    BKOArray<BKDisplayParticleTrace*>& traces = *frame.GetDisplayParticleTraces();
    ASSERT_TRUE(traces.SetAtGrow(0, MakeTrace({0.5f, 1.0f, 2.0f}, {4.0f, -1.0f, 2.0f})));
    // Growing to three leaves position 1 without a trace, a gap that both range queries have to
    // step over.
    ASSERT_TRUE(traces.SetSize(3));
    ASSERT_TRUE(traces.SetAtGrow(2, MakeTrace({-1.0f, 0.0f}, {7.0f, 0.0f})));
    frame.GetParticleTraceTimeRange(span);
    // The traces span 0.5 to 2 and -1 to 0, together -1 to 2. Their values span -1 to 4 and 0 to
    // 7, together -1 to 7.
    EXPECT_EQ(span.minimum, -1.0f);
    EXPECT_EQ(span.maximum, 2.0f);
    ASSERT_TRUE(frame.GetScalarRange(BKIntPair(3, -1), range));
    EXPECT_EQ(range.minimum, -1.0f);
    EXPECT_EQ(range.maximum, 7.0f);

    // A copy has the parts, null positions included, and no features.
    ASSERT_TRUE(frame.SetNumParts(2));
    ASSERT_TRUE(frame.GetDisplayCutPlanes()->SetAtGrow(0, new BKDisplayCutPlane));
    BKFrame* copy = frame.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNumParts(), 2);
    EXPECT_NE(copy->GetPart(0), nullptr);
    EXPECT_EQ(copy->GetPart(1), nullptr);
    EXPECT_EQ(copy->GetNumDisplayCutPlanes(), 0);
    EXPECT_EQ(copy->GetNumDisplayParticleTraces(), 0);
    // The copy was not put into a frame set, so the test deletes it itself.
    delete copy;

    frame.DeleteParticleTraces();
    EXPECT_EQ(frame.GetNumDisplayParticleTraces(), 0);
    // The variable still holds -1 to 2 from above, so old limits must not survive a query that
    // finds no traces.
    EXPECT_TRUE(frame.GetParticleTraceTimeRange(span).IsUndefined());
    BKRefCountClass::Release(frameSet);
}

TEST(FrameFeaturesTest, TraceRefusesDataOfAnotherLength)
{
    BKDisplayParticleTrace trace;
    BKVectorArray points;
    // Growing an empty array to index 1 gives two points, against the single time below.
    ASSERT_TRUE(points.SetGrow(1, BKVector(1, 2, 3)));
    BKFloatArray times;
    ASSERT_TRUE(times.SetGrow(0, 1.0f));
    EXPECT_FALSE(trace.Set(points, &times, nullptr, nullptr));
    // Leaving the times out is allowed, unlike giving too few; the trace then has points but no
    // time range.
    EXPECT_TRUE(trace.Set(points, nullptr, nullptr, nullptr));
    EXPECT_EQ(trace.GetNumPoints(), 2);
    EXPECT_TRUE(trace.GetTimeRange().IsUndefined());
}
} // namespace
