// The mass particle: its drag coefficient, a sphere settling in still fluid at Stokes's
// terminal velocity however stiff the drag makes the time step, and the fluid values that
// stop it; and transient traces going on from frame to frame.
#include "TraceFrameFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tracetest;

namespace
{
// With zero velocity everywhere, gravity, buoyancy and drag are the only forces in the expected
// speed and nothing pushes the sphere sideways, so its x velocity can be held to 0.
BKVector Still(const BKVector&, int, int)
{
    return BKVector(0.0f, 0.0f, 0.0f);
}

constexpr float kGravity = 9.81f;
constexpr float kRadius = 0.1f;
constexpr float kParticleDensity = 2.0f;

struct Fluid
{
    float density;
    float viscosity;
};

// A massed particle falling from the top of a column of still fluid.
class Falling
{
public:
    // The members are initialised in declaration order and each needs the one before: definition
    // refers to a trace held by frames, and mass to that trace's method. The static_cast holds
    // because AddTrace has already set the mass particle type. The seed at z = 9.5 is the middle
    // of the top element of a column 10 high.
    explicit Falling(const Fluid& fluid, float timeStep)
        : frames(
              {Column(10)}, Still, {0.0f}, [fluid](const BKVector&) { return fluid.density; },
              [fluid](const BKVector&) { return fluid.viscosity; }),
          definition(frames.AddTrace(BKVector(0.5f, 0.5f, 9.5f), BK_PT_METHOD_MASS_PARTICLE)),
          mass(*static_cast<BKMassParticle*>(definition.GetMethod()))
    {
        mass.SetFluidDensityResultID(kDensity);
        mass.SetFluidViscosityResultID(kViscosity);
        mass.SetDensityAndRadius(kParticleDensity, kRadius);
        mass.SetTimeStep(timeStep);
        start.SetFromSeed(definition);
        int element = -1;
        int face = -1;
        float distance = 0.0f;
        // The search fills element and face from the seed position, so it has to run before
        // SetLocation stores them in the start state.
        EXPECT_TRUE(Part().LocateElement(start.m_position, element, face, 0.0f, distance, false));
        start.SetLocation(0, element, face);
        start.SetTime(0.0f, BK_PARTICLE_MOVING);
    }

    const BKPart& Part() const { return *frames.Frame().GetPart(0); }
    // The state after the steps, with the number of points traced.
    BKParticleState Trace(int points, bool backward, int* count = nullptr)
    {
        BKParticleState end;
        BKVectorArray positions;
        BKFloatArray times;
        const int n = Part().TraceParticle(mass, points, FLT_MAX, backward, start, end, positions,
                                           times, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The count includes the start point, so a particle that cannot move gives 1, not 0.
        if (count)
            *count = n;
        return end;
    }
    // One step of the method from the start.
    BKParticleState Step()
    {
        // Prepare fills the context that Step reads, so it comes first. Going past TraceParticle
        // shows the method's own status: a step that reports LOST ends a whole trace as STOPPED.
        BKParticleTraceContext context;
        EXPECT_TRUE(mass.Prepare(Part(), start, context));
        BKParticleState next;
        EXPECT_TRUE(mass.Step(context, false, start, next));
        return next;
    }

    TraceFrames frames;
    BKParticleTraceSettings& definition;
    BKMassParticle& mass;
    BKParticleState start;
};

// Weight less buoyancy set equal to the Stokes drag 6 pi viscosity r v, solved for v. With density
// and viscosity 1 this is 2 x 1 x 9.81 x 0.01 / 9 = 0.0218. The viscosity must not be 0.
float TerminalSpeed(const Fluid& fluid)
{
    return 2.0f * (kParticleDensity - fluid.density) * kGravity * kRadius * kRadius /
           (9.0f * fluid.viscosity);
}

// The rate at which drag wipes out a speed error: 6 pi viscosity r over the sphere's mass. For
// viscosity 1 it is 1.885 / 0.00838, about 225 per unit of time; the fluid's density plays no
// part.
float StokesStiffness(const Fluid& fluid)
{
    const float mass = kParticleDensity * 4.0f / 3.0f * 3.1415927f * kRadius * kRadius * kRadius;
    return 6.0f * 3.1415927f * fluid.viscosity * kRadius / mass;
}
} // namespace

TEST(MassParticle, DragCoefficientFollowsItsFivePieces)
{
    struct Case
    {
        double reynolds;
        double coefficient;
    };
    // The coefficient jumps here, from about 0.47 to 0.1. The cases stay 1e-4 to either side, far
    // more than float rounding can move them, so each lands on its own piece.
    const double edge = std::pow(10.0, 5.5);
    const Case cases[] = {
        {0.1, 240.0},
        {0.5, 48.0},
        {1e4, std::pow(10.0, -0.4)},
        {edge * 0.9999, std::pow(10.0, -0.325)},
        {edge * 1.0001, 0.1},
        {1e7, std::pow(10.0, -0.7)},
    };
    const BKMassParticle mass;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reynolds);
        // A ratio makes the tolerance relative, as the coefficients run from 240 down to 0.1.
        EXPECT_NEAR(mass.GetDragCoefficient(float(c.reynolds)) / c.coefficient, 1.0, 1e-3);
    }
}

TEST(MassParticle, ASphereSettlesAtStokesTerminalVelocity)
{
    struct Case
    {
        const char* name;
        Fluid fluid;
        // The time step times the drag per velocity over the mass.
        float stiffness;
    };
    const Case cases[] = {
        {"single steps", {1.0f, 1.0f}, 0.2f},
        {"stiff", {1.0f, 1.0f}, 10.0f},
        {"very stiff", {1.0f, 1.0f}, 1e5f},
        {"no fluid density", {0.0f, 1.0f}, 0.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Turns the wanted stiffness into a time step: 0.2 / 225 is about 0.0009, while 1e5 / 225
        // is about 444, in which the terminal speed would cover 9.7, more than the 9.5 below the
        // seed.
        Falling falling(c.fluid, c.stiffness / StokesStiffness(c.fluid));
        int count = 0;
        const BKParticleState end = falling.Trace(400, false, &count);
        EXPECT_GT(count, 2);
        // A plain explicit step would multiply the speed error by 1 - 10 = -9 per step in the
        // stiff case and soon overflow.
        ASSERT_TRUE(std::isfinite(end.m_vector.z));
        EXPECT_NEAR(-end.m_vector.z / TerminalSpeed(c.fluid), 1.0f, 0.01f);
        EXPECT_NEAR(end.m_vector.x, 0.0f, 1e-6f);
        EXPECT_LT(end.m_position.z, 9.5f);
    }
}

TEST(MassParticle, FluidWithoutViscosityOrValuesStopsTheParticle)
{
    // Zero viscosity, negative viscosity and a NaN density must end alike: the single step is lost
    // and the trace keeps just its start point.
    for (const Fluid fluid : {Fluid{1.0f, 0.0f}, Fluid{1.0f, -1.0f}, Fluid{NAN, 1.0f}})
    {
        Falling falling(fluid, 0.01f);
        EXPECT_EQ(falling.Step().m_iStatus, BK_PARTICLE_LOST);
        int count = 0;
        EXPECT_EQ(falling.Trace(100, false, &count).m_iStatus, BK_PARTICLE_STOPPED);
        EXPECT_EQ(count, 1);
    }
    // Massed particles are traced forward only.
    Falling backward({1.0f, 1.0f}, 0.01f);
    int count = 0;
    EXPECT_EQ(backward.Trace(100, true, &count).m_iStatus, BK_PARTICLE_STOPPED);
    EXPECT_EQ(count, 1);
}

TEST(TransientTraces, GoOnFromFrameToFrameWhereTheyEnded)
{
    // Frames at times 0, 1 and 2 in a field of (2, 0, 0): each frame's part ends before the
    // next frame's time.
    TraceFrames frames({Bar(10, 0.0f, false)},
                       [](const BKVector&, int, int) { return BKVector(2.0f, 0.0f, 0.0f); },
                       {0.0f, 1.0f, 2.0f});
    BKParticleTraceSettings& transient = frames.AddTrace(BKVector(0.5f, 0.5f, 0.5f));
    transient.SetTransient(true);
    frames.AddTrace(BKVector(0.5f, 0.5f, 0.5f)).SetBackward(false);
    const BKFrameReference middle(0, 1);
    EXPECT_TRUE(frames.frameSet->ComputeParticleTraces(&middle, false, false));
    struct Expected
    {
        float firstX;
        float firstTime;
        float lastX;
        int others;
    };
    // At speed 2 the points fall on element faces. Frame 0 reaches x = 2 at time 0.75 and stops,
    // as x = 3 would come at 1.25, after frame 1. Frame 1 goes on from x = 2 but at its own time
    // 1, and reaches x = 4 at time 2. The last frame has no successor and runs to the bar's end.
    // The 11 points of the other trace are its start and the faces x = 1 to 10.
    const Expected expected[] = {
        {0.5f, 0.0f, 2.0f, 0}, {2.0f, 1.0f, 4.0f, 11}, {4.0f, 2.0f, 10.0f, 0}};
    for (int f = 0; f < 3; ++f)
    {
        SCOPED_TRACE(f);
        const BKDisplayParticleTrace& trace = *frames.Frame(f).GetDisplayParticleTrace(0);
        ASSERT_GT(trace.GetNumPoints(), 1);
        EXPECT_NEAR(trace.GetPoints()[0].x, expected[f].firstX, 1e-5f);
        EXPECT_NEAR((*trace.GetTimes())[0], expected[f].firstTime, 1e-5f);
        EXPECT_NEAR(trace.GetPoints()[trace.GetNumPoints() - 1].x, expected[f].lastX, 1e-5f);
        // The other trace is computed in the frame asked for only.
        EXPECT_EQ(frames.Frame(f).GetDisplayParticleTrace(1)->GetNumPoints(), expected[f].others);
    }
    // Nothing changed: nothing is computed again.
    EXPECT_FALSE(frames.frameSet->ComputeParticleTraces(&middle, false, false));
    // Moving the seed makes the whole chain stale: frame 0 now ends at x = 3, frame 1 at x = 5,
    // and frame 2 has to start there although only the middle frame is asked for.
    transient.SetStartPosition(BKVector(1.5f, 0.5f, 0.5f));
    EXPECT_TRUE(frames.frameSet->ComputeParticleTraces(&middle, false, false));
    EXPECT_NEAR(frames.Frame(2).GetDisplayParticleTrace(0)->GetPoints()[0].x, 5.0f, 1e-5f);
}
