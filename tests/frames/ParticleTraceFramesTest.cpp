// Particle traces computed in frames: straight traces in uniform fields through hexahedra and
// tetrahedra, hand-overs between parts, the budgets and limits of a definition, transient
// traces carried from frame to frame, and the trace groups through a frame set.
#include "TraceFrameFixture.h"

#include "BKOClassType.h"
#include "BKOPartResults.h"
#include "BKOPropertyGroup.h"
#include "BKOVectorSettings.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <set>

using namespace tracetest;

namespace
{
BKVector Uniform(const BKVector&, int, int)
{
    return BKVector(2.0f, 0.0f, 0.0f);
}

// Computes the trace of definition 0 in frame 0 with the frame set's pass.
const BKDisplayParticleTrace& Computed(TraceFrames& frames)
{
    frames.frameSet->ComputeParticleTraces(nullptr, true, false);
    EXPECT_EQ(frames.Frame().GetNumDisplayParticleTraces(), frames.Manager().GetNumItems());
    return *frames.Frame().GetDisplayParticleTrace(0);
}

// The final state of one direction traced from the definition's seed.
BKParticleState TraceOneWay(TraceFrames& frames, const BKParticleTraceSettings& definition,
                            bool backward, BKDisplayParticleTrace& trace)
{
    int part = -1;
    int element = -1;
    int face = -1;
    BKParticleState state;
    EXPECT_TRUE(frames.Frame().FindPartAtPoint(definition.GetStartPosition(), part, element, face,
                                               nullptr, 1e-6f, false));
    EXPECT_TRUE(trace.Configure(true, false, false, true, definition.GetPointBudget()));
    EXPECT_TRUE(
        frames.Frame().TraceParticle(definition, trace, part, element, face, backward, &state));
    return state;
}

// The trace through part 0 alone from the definition's seed at time 0: the number of points
// it gives, or -1 (also when the seed lies in no element).
struct PartTrace
{
    int count = -1;
    BKParticleState end;
    BKVectorArray positions;
    BKFloatArray times;
};

PartTrace TraceInPart(TraceFrames& frames, const BKParticleTraceSettings& definition, int maxPoints,
                      float maxTime)
{
    PartTrace out;
    const BKPart& part = *frames.Frame().GetPart(0);
    BKParticleState start;
    start.SetFromSeed(definition);
    int element = -1;
    int face = -1;
    float distance = 0.0f;
    if (!part.LocateElement(start.m_position, element, face, 0.0f, distance, false))
        return out;
    start.SetLocation(0, element, face);
    start.SetTime(0.0f, BK_PARTICLE_MOVING);
    out.count =
        part.TraceParticle(*definition.GetMethod(), maxPoints, maxTime, false, start, out.end,
                           out.positions, out.times, nullptr, nullptr, nullptr, nullptr, nullptr);
    return out;
}

float MaxStep(const std::vector<BKVector>& points)
{
    float step = 0.0f;
    for (size_t k = 1; k < points.size(); ++k)
        step = std::max(step, (points[k] - points[k - 1]).GetLength());
    return step;
}
} // namespace

TEST(ParticleTraceFrames, AUniformFieldGivesAStraightTraceTimedByItsSpeed)
{
    struct Case
    {
        bool tetrahedra;
        BKVector seed;
        bool trees;
    };
    // The third seed lies on the diagonal y = z of the hexahedra's x faces, between the two
    // triangles a face is tested as. The last two locate the seed through search trees.
    const Case cases[] = {{false, BKVector(1.5f, 0.37f, 0.61f), false},
                          {true, BKVector(1.5f, 0.37f, 0.61f), false},
                          {false, BKVector(1.5f, 0.2f, 0.2f), false},
                          {false, BKVector(1.5f, 0.37f, 0.61f), true},
                          {true, BKVector(1.5f, 0.37f, 0.61f), true}};
    for (const Case& c : cases)
    {
        const bool tetrahedra = c.tetrahedra;
        const BKVector seed = c.seed;
        SCOPED_TRACE(tetrahedra ? "tetrahedra" : "hexahedra");
        SCOPED_TRACE(seed.y);
        SCOPED_TRACE(c.trees ? "trees" : "no trees");
        TraceFrames frames({Bar(10, 0.0f, tetrahedra)}, Uniform);
        frames.Manager().SetUseSearchTrees(c.trees);
        frames.AddTrace(seed);
        const BKDisplayParticleTrace& trace = Computed(frames);
        const std::vector<BKVector> points = Points(trace);
        ASSERT_GE(points.size(), 4u);
        for (size_t k = 0; k < points.size(); ++k)
        {
            EXPECT_NEAR(points[k].y, seed.y, 1e-6f);
            EXPECT_NEAR(points[k].z, seed.z, 1e-6f);
            EXPECT_NEAR((*trace.GetTimes())[int(k)], (points[k].x - 1.5f) / 2.0f, 1e-5f);
            if (k > 0)
                EXPECT_GE(points[k].x, points[k - 1].x);
        }
        // Every point carries the particle's velocity, the field's.
        ASSERT_NE(trace.GetVelocities(), nullptr);
        ASSERT_EQ(trace.GetVelocities()->GetCount(), static_cast<int>(points.size()));
        for (int k = 0; k < trace.GetVelocities()->GetCount(); ++k)
            EXPECT_LT(((*trace.GetVelocities())[k] - BKVector(2, 0, 0)).GetLength(), 1e-3f) << k;
        // The backward end comes first.
        EXPECT_NEAR(seed.x - points.front().x, 1.5f, 1e-5f);
        EXPECT_NEAR(points.back().x - seed.x, 8.5f, 1e-5f);
        if (!tetrahedra)
            EXPECT_EQ(points.size(), 3u + 10u) << "one point per crossed element";

        // The part's trace ends when the particle leaves the part (1), the frame's when no
        // other part takes it (2).
        BKDisplayParticleTrace oneWay;
        EXPECT_EQ(TraceOneWay(frames, *frames.Manager().GetItem(0), false, oneWay).m_iStatus,
                  BK_PARTICLE_NO_PART);
        const PartTrace inPart = TraceInPart(frames, *frames.Manager().GetItem(0), 1000, FLT_MAX);
        EXPECT_GT(inPart.count, 1);
        EXPECT_EQ(inPart.end.m_iStatus, BK_PARTICLE_LEFT_PART);
        EXPECT_EQ(inPart.end.m_iElementIndex, -1);
    }
}

// A trace mapping a vector result takes the scale factor of the part's vector result of it;
// one that maps none keeps 1.
TEST(ParticleTraceFrames, TheTraceTakesTheScaleOfTheMappedVectors)
{
    for (const bool mapped : {false, true})
    {
        SCOPED_TRACE(mapped);
        TraceFrames frames({Bar(4, 0.0f, false)}, Uniform);
        auto* vectors = new BKPartVectorResult;
        vectors->SetResultIDs(kPositions);
        vectors->SetScaleFactor(2.5f);
        ASSERT_GE(frames.Frame().GetPart(0)->AddVectorResult(vectors), 0);
        BKParticleTraceSettings& definition = frames.AddTrace(BKVector(0.5f, 0.5f, 0.5f));
        if (mapped)
            definition.SetMapVectorResultID(kPositions);
        const BKDisplayParticleTrace& trace = Computed(frames);
        ASSERT_GT(trace.GetNumPoints(), 1);
        EXPECT_FLOAT_EQ(trace.GetVectorScaleFactor(), mapped ? 2.5f : 1.0f);
    }
}

TEST(ParticleTraceFrames, APartStopsAtItsPointAndTimeLimits)
{
    struct Case
    {
        const char* name;
        int maxPoints;
        float maxTime;
        std::vector<float> times;
    };
    // Steps of 0.5 at speed 1 from x = 0.5 take 0.5 each; the step past the time limit is not
    // recorded.
    const Case cases[] = {{"one point", 1, FLT_MAX, {0.0f}},
                          {"three points", 3, FLT_MAX, {0.0f, 0.5f, 1.0f}},
                          {"time limit 2", 100, 2.0f, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TraceFrames frames({Bar(10, 0.0f, false)},
                           [](const BKVector&, int, int) { return BKVector(1, 0, 0); });
        BKParticleTraceSettings& definition =
            frames.AddTrace(BKVector(0.5f, 0.5f, 0.5f), BK_PT_METHOD_ELEMENT_STEP);
        static_cast<BKElementStepParticle*>(definition.GetMethod())->SetNumStepsPerElement(2);
        const PartTrace inPart = TraceInPart(frames, definition, c.maxPoints, c.maxTime);
        EXPECT_EQ(inPart.count, int(c.times.size()));
        ASSERT_EQ(inPart.times.GetCount(), int(c.times.size()));
        for (int k = 0; k < inPart.times.GetCount(); ++k)
        {
            EXPECT_FLOAT_EQ(inPart.times[k], c.times[size_t(k)]) << k;
            EXPECT_FLOAT_EQ(inPart.positions[k].x, 0.5f + c.times[size_t(k)]) << k;
        }
    }
}

TEST(ParticleTraceFrames, APartDrawnWithAMatrixIsTracedInItsOwnCoordinates)
{
    // The bar x 0..10 drawn shifted by 10 along x, or turned a quarter about z so that it
    // lies along y (x -1..0). Its nodes' velocity is given in global coordinates unless the
    // vector settings say local: either way the particle runs along the drawn bar.
    struct Case
    {
        const char* name;
        bool turned;
        BKVector velocity;
        bool local;
        BKVector seed;
        BKVector along;
    };
    const Case cases[] = {
        {"shifted", false, {2, 0, 0}, false, {11.5f, 0.37f, 0.61f}, {1, 0, 0}},
        {"turned, global velocity", true, {0, 2, 0}, false, {-0.37f, 1.5f, 0.61f}, {0, 1, 0}},
        {"turned, local velocity", true, {2, 0, 0}, true, {-0.37f, 1.5f, 0.61f}, {0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const BKVector velocity = c.velocity;
        TraceFrames frames({Bar(10, 0.0f, false)},
                           [velocity](const BKVector&, int, int) { return velocity; });
        auto* settings = new BKVectorSettings;
        settings->SetResultID(kVelocity);
        settings->SetLocalCoords(c.local);
        ASSERT_TRUE(frames.frameSet->AddVectorSettings(settings));
        frames.frameSet->GetPartAttributes(0)->GetDrawAttributes().SetTransformations(true);
        BKMatrix4 matrix;
        if (c.turned)
            matrix.RotateTransposed(BKVector(0, 0, 1), 3.14159265f / 2.0f);
        else
            matrix.Translate(10.0f, 0.0f, 0.0f);
        BKPart& part = *frames.Frame().GetPart(0);
        part.SetMatrix(&matrix);
        part.UpdateBoundingBoxes(true, true, true);
        frames.AddTrace(c.seed);
        const BKDisplayParticleTrace& trace = Computed(frames);
        const std::vector<BKVector> points = Points(trace);
        ASSERT_EQ(points.size(), 3u + 10u) << "one point per crossed element";
        for (size_t k = 0; k < points.size(); ++k)
        {
            const float s = (points[k] - c.seed).Dot(c.along);
            EXPECT_NEAR((points[k] - (c.seed + c.along * s)).GetLength(), 0.0f, 1e-5f) << k;
            EXPECT_NEAR((*trace.GetTimes())[int(k)], s / 2.0f, 1e-5f) << k;
        }
        EXPECT_NEAR((points.front() - c.seed).Dot(c.along), -1.5f, 1e-5f);
        EXPECT_NEAR((points.back() - c.seed).Dot(c.along), 8.5f, 1e-5f);
    }
}

TEST(ParticleTraceFrames, ElementStepsAreTheElementOverTheStepCount)
{
    struct Case
    {
        int steps;
        float length;
    };
    // A count of 0 or less takes the element in one step. A step that would leave the element
    // is cut at its face, so each element's last step may be shorter.
    for (const Case c : {Case{20, 0.05f}, Case{1, 1.0f}, Case{0, 1.0f}, Case{-3, 1.0f}})
    {
        SCOPED_TRACE(c.steps);
        TraceFrames frames({Bar(10, 0.0f, false)}, Uniform);
        BKParticleTraceSettings& definition =
            frames.AddTrace(BKVector(1.0f, 0.5f, 0.5f), BK_PT_METHOD_ELEMENT_STEP);
        definition.SetBackward(false);
        static_cast<BKElementStepParticle*>(definition.GetMethod())->SetNumStepsPerElement(c.steps);
        const std::vector<BKVector> points = Points(Computed(frames));
        std::set<long> faces;
        for (size_t k = 1; k < points.size(); ++k)
        {
            const float step = points[k].x - points[k - 1].x;
            const bool onFace = std::fabs(points[k].x - std::round(points[k].x)) < 1e-5f;
            EXPECT_LE(step, c.length + 1e-5f) << k;
            if (onFace)
                faces.insert(std::lround(points[k].x));
            else
                EXPECT_NEAR(step, c.length, 1e-5f) << k;
        }
        EXPECT_EQ(faces, (std::set<long>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_LE(points.size(), size_t(std::lround(9.0f / c.length)) + 1 + 9);
        EXPECT_NEAR(points.back().x, 10.0f, 1e-5f);
    }
}

TEST(ParticleTraceFrames, AParticleThatCannotMoveGivesOnePointAndStops)
{
    // In still fluid the velocity is exactly zero.
    TraceFrames still({Bar(3, 0.0f, false)},
                      [](const BKVector&, int, int) { return BKVector(0, 0, 0); });
    BKParticleTraceSettings& definition = still.AddTrace(BKVector(1.5f, 0.5f, 0.5f));
    BKDisplayParticleTrace trace;
    EXPECT_EQ(TraceOneWay(still, definition, false, trace).m_iStatus, BK_PARTICLE_STOPPED);
    EXPECT_EQ(trace.GetNumPoints(), 1);

    // A shell has no face to leave through.
    Mesh shell{
        "shell", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{BK_ELEMENT_QUAD, {0, 1, 2, 3}}}};
    TraceFrames shells({shell}, Uniform);
    BKParticleTraceSettings& onShell = shells.AddTrace(BKVector(0.5f, 0.5f, 0.0f));
    BKParticleState start;
    start.SetFromSeed(onShell);
    start.SetLocation(0, 0, -1);
    start.SetTime(0.0f, BK_PARTICLE_MOVING);
    BKParticleState end;
    BKVectorArray positions;
    BKFloatArray times;
    EXPECT_EQ(shells.Frame().GetPart(0)->TraceParticle(*onShell.GetMethod(), 100, FLT_MAX, false,
                                                       start, end, positions, times, nullptr,
                                                       nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(end.m_iStatus, BK_PARTICLE_STOPPED);
}

TEST(ParticleTraceFrames, TheParticleGoesOnInTheNextPart)
{
    struct Case
    {
        const char* name;
        float gap;
        float ratio;
        float end;
        int status;
    };
    // Extrapolation goes on for the last step's length x ratio (1 x 0.2) in 20 steps: it
    // bridges a gap of 0.1, but with ratio 0.05 not.
    const Case cases[] = {{"touching", 0.0f, 0.2f, 10.0f, BK_PARTICLE_NO_PART},
                          {"gap bridged", 0.1f, 0.2f, 10.1f, BK_PARTICLE_NO_PART},
                          {"gap too wide", 0.1f, 0.05f, 5.0f, BK_PARTICLE_NO_PART}};
    for (const Case& c : cases)
    {
        for (const bool trees : {false, true})
        {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(trees ? "trees" : "no trees");
            TraceFrames frames({Bar(5, 0.0f, false), Bar(5, 5.0f + c.gap, false)}, Uniform);
            frames.Manager().SetUseSearchTrees(trees);
            for (int p = 0; trees && p < frames.Frame().GetNumParts(); ++p)
                ASSERT_TRUE(frames.Frame().GetPart(p)->GetDataPart()->CreateSearchTree(false));
            BKParticleTraceSettings& definition = frames.AddTrace(BKVector(1.5f, 0.5f, 0.5f));
            definition.SetBackward(false);
            definition.SetExtrapolateRatio(c.ratio);
            BKDisplayParticleTrace trace;
            EXPECT_EQ(TraceOneWay(frames, definition, false, trace).m_iStatus, c.status);
            const std::vector<BKVector> points = Points(trace);
            EXPECT_NEAR(points.back().x, c.end, 1e-4f);
            EXPECT_LE(MaxStep(points), 1.0f + 1e-5f);
        }
    }
}

TEST(ParticleTraceFrames, APartLeftBeforeTakesTheParticleBackElsewhere)
{
    // Part 0 is two blocks (x 0..3 and 6..9) around part 1 (x 3..6).
    Mesh split = Bar(3, 0.0f, false);
    const Mesh far = Bar(3, 6.0f, false);
    const int offset = static_cast<int>(split.nodes.size());
    split.nodes.insert(split.nodes.end(), far.nodes.begin(), far.nodes.end());
    for (featuretest::Element e : far.elements)
    {
        for (int& node : e.nodes)
            node += offset;
        split.elements.push_back(e);
    }
    TraceFrames frames({split, Bar(3, 3.0f, false)}, Uniform);
    BKParticleTraceSettings& definition = frames.AddTrace(BKVector(0.5f, 0.5f, 0.5f));
    definition.SetBackward(false);
    BKDisplayParticleTrace trace;
    EXPECT_EQ(TraceOneWay(frames, definition, false, trace).m_iStatus, BK_PARTICLE_NO_PART);
    EXPECT_NEAR(Points(trace).back().x, 9.0f, 1e-5f);
}

TEST(ParticleTraceFrames, BudgetsAndExtrapolationAreKeptInBounds)
{
    struct Case
    {
        const char* name;
        int budget;
        int iterations;
        float ratio;
        int points;
        float end;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Forward only from x = 1.5 across a gap of 0.1 behind x = 5.
    const Case cases[] = {
        {"negative budget", -5, 20, 0.2f, 0, 0.0f},
        {"budget of one", 1, 20, 0.2f, 1, 1.5f},
        {"huge budget", 2147483647, 20, 0.2f, 11, 10.1f},
        {"a billion iterations", 5000, 1000000000, 0.2f, 11, 10.1f},
        {"negative iterations", 5000, -7, 0.2f, 5, 5.0f},
        {"NaN ratio", 5000, 20, nan, 5, 5.0f},
        {"infinite ratio", 5000, 20, std::numeric_limits<float>::infinity(), 5, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TraceFrames frames({Bar(5, 0.0f, false), Bar(5, 5.1f, false)}, Uniform);
        BKParticleTraceSettings& definition = frames.AddTrace(BKVector(1.5f, 0.5f, 0.5f));
        definition.SetBackward(false);
        definition.SetMaxNumPoints(c.budget);
        definition.SetExtrapolateNumIterations(c.iterations);
        definition.SetExtrapolateRatio(c.ratio);
        const BKDisplayParticleTrace& trace = Computed(frames);
        ASSERT_EQ(trace.GetNumPoints(), c.points);
        if (c.points > 0)
            EXPECT_NEAR(Points(trace).back().x, c.end, 1e-4f);
        // The stored values export unchanged.
        BKPropertyGroupAPI group;
        ASSERT_TRUE(definition.GetPropertyGroup(group, 1));
        EXPECT_EQ(group.GetInt(BK_PI_PT_MAX_NUM_POINTS, 0), c.budget);
        EXPECT_EQ(group.GetInt(BK_PI_PT_EXTRAPOLATE_NUM_INTER, 0), c.iterations);
    }
}

TEST(ParticleTraceFrames, AVelocityResultShorterThanTheNodesIsNotRead)
{
    TraceFrames frames({Bar(3, 0.0f, false)}, Uniform);
    frames.AddTrace(BKVector(1.5f, 0.5f, 0.5f));
    const BKPart& part = *frames.Frame().GetPart(0);
    BKDataPartVectorResult* velocities =
        frames.Frame().GetDataPartVectorResult(part.GetIDs(), kVelocity);
    ASSERT_NE(velocities, nullptr);
    BKVectorArray two;
    ASSERT_TRUE(two.SetGrow(1, BKVector(2, 0, 0)));
    two[0] = BKVector(2, 0, 0);
    ASSERT_TRUE(velocities->CopyVectors(two));
    frames.frameSet->ComputeParticleTraces(nullptr, true, false);
    EXPECT_EQ(frames.Frame().GetDisplayParticleTrace(0)->GetNumPoints(), 0);
}

TEST(ParticleTraceFrames, TracesBehindARemovedOneMoveUpWithTheirPoints)
{
    TraceFrames frames({Bar(10, 0.0f, false)}, Uniform);
    for (const float y : {0.2f, 0.4f, 0.6f})
        frames.AddTrace(BKVector(1.5f, y, 0.5f));
    ASSERT_TRUE(frames.frameSet->ComputeParticleTraces(nullptr, false, false));
    const BKDisplayParticleTrace* second = frames.Frame().GetDisplayParticleTrace(1);
    const BKDisplayParticleTrace* third = frames.Frame().GetDisplayParticleTrace(2);
    frames.Manager().Remove(0);
    // Nothing is traced again: the traces left keep their objects and points.
    EXPECT_FALSE(frames.frameSet->ComputeParticleTraces(nullptr, false, false));
    ASSERT_EQ(frames.Frame().GetNumDisplayParticleTraces(), 2);
    EXPECT_EQ(frames.Frame().GetDisplayParticleTrace(0), second);
    EXPECT_EQ(frames.Frame().GetDisplayParticleTrace(1), third);
    EXPECT_EQ(third->GetNumPoints(), 3 + 10);
    EXPECT_NEAR(third->GetPoints()[0].y, 0.6f, 1e-6f);
}

TEST(ParticleTraceFrames, ABudgetAboveAMillionTracesAMillionPoints)
{
    // Three million steps across one element, forward only, of which the first million are
    // kept.
    TraceFrames frames({Bar(1, 0.0f, false)}, Uniform);
    BKParticleTraceSettings& definition =
        frames.AddTrace(BKVector(0.25f, 0.5f, 0.5f), BK_PT_METHOD_ELEMENT_STEP);
    definition.SetBackward(false);
    definition.SetMaxNumPoints(2147483647);
    static_cast<BKElementStepParticle*>(definition.GetMethod())->SetNumStepsPerElement(4000000);
    const BKDisplayParticleTrace& trace = Computed(frames);
    ASSERT_EQ(trace.GetNumPoints(), BKParticleTraceSettings::MAX_TRACE_POINTS);
    // Stopped by the budget, well inside the element.
    const float end = trace.GetPoints()[trace.GetNumPoints() - 1].x;
    EXPECT_GT(end, 0.4f);
    EXPECT_LT(end, 0.6f);
}

TEST(ParticleTraceFrames, AParticleHandedToAndFroBetweenTwoPartsStops)
{
    // Two overlapping parts whose flows meet: each hands the particle to the other at the
    // other's boundary, which would repeat until the budget is spent.
    for (const bool tetrahedra : {false, true})
    {
        SCOPED_TRACE(tetrahedra ? "tetrahedra" : "hexahedra");
        TraceFrames frames({Bar(5, 0.0f, tetrahedra), Bar(5, 4.9f, tetrahedra)},
                           [](const BKVector&, int, int part)
                           { return BKVector(part == 0 ? 1.0f : -1.0f, 0.0f, 0.0f); });
        BKParticleTraceSettings& definition = frames.AddTrace(BKVector(1.5f, 0.37f, 0.61f));
        definition.SetBackward(false);
        definition.SetMaxNumPoints(20000);
        BKDisplayParticleTrace trace;
        EXPECT_EQ(TraceOneWay(frames, definition, false, trace).m_iStatus, BK_PARTICLE_STOPPED);
        EXPECT_LT(trace.GetNumPoints(), 40);
        EXPECT_NEAR(Points(trace).back().x, 5.0f, 0.1f + 1e-5f);
    }
}
