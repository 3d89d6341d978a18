// The flow example: a block of hexahedra in outline with a velocity swirling about its
// vertical axis and rising slowly, faster from state to state, and particle traces through
// it drawn as lines, tubes and ribbons, a massed particle shown as spheres, a transient trace
// carried from state to state and a trace stored precomputed for every state.
#include "BKOClassType.h"
#include "BKOPart.h"
#include "ExampleModels.h"
#include "ExampleText.h"

#include <cmath>
#include <functional>
#include <string>
#include <tuple>

namespace kavexamples
{
namespace
{
constexpr int kNodesX = kFlowCellsXY + 1;
constexpr int kLayer = kNodesX * kNodesX;
constexpr float kAxis = 0.5f * static_cast<float>(kFlowCellsXY);
// The case (frame set) the groups are written for.
constexpr int kCaseID = 0;
// Result blocks: velocity 200 + s - 1, speed 300 + s - 1, fluid density 400, viscosity 410;
// the stored trace's points 500 + s - 1 and times 510 + s - 1.
constexpr int kVelocityBlocks = 200;
constexpr int kSpeedBlocks = 300;
constexpr int kDensityBlock = 400;
constexpr int kViscosityBlock = 410;
constexpr int kStoredPointBlocks = 500;
constexpr int kStoredTimeBlocks = 510;
constexpr int kStoredPoints = 24;
// Property ids of the trace groups (classes 117, 118 and 124) and the others used here.
constexpr int kDescription = 15001;
constexpr int kMethod = 15002;
constexpr int kStart = 15003;
constexpr int kBackward = 15005;
constexpr int kTraceVector = 15007;
constexpr int kMapScalar = 15008;
constexpr int kTransient = 15010;
constexpr int kDrawStyle = 15502;
constexpr int kColor = 15504;
constexpr int kLineWidth = 15505;
constexpr int kPointSize = 15506;
constexpr int kFringes = 15507;
constexpr int kDraw3D = 15522;
constexpr int kEmitFactor = 15523;
constexpr int kFeatureSize = 15524;
constexpr int kRelativeFeatureSize = 15531;
constexpr int kRibbonWidth = 15544;
constexpr int kTimeStep = 15754;
constexpr int kParticleDensity = 15755;
constexpr int kParticleRadius = 15756;
constexpr int kFluidDensity = 15757;
constexpr int kFluidViscosity = 15758;
constexpr int kGravity = 15759;
constexpr int kPartDrawStyle = 16002;
constexpr int kDrawStyleOutline = 3;
constexpr int kGeneratorFringes = 12007;
constexpr int kGeneratorVectors = 12010;
constexpr int kMassMethod = 2;

void WriteBlocks(TextWriter& out)
{
    WriteHexahedronGrid(out, kFlowCellsXY, kFlowCellsXY, kFlowCellsZ, "Block", "Flow block");
    NodalResultBlocks(out, kVelocityBlocks, kFlowStates, FlowNumNodes(), true,
                      [](int s, int i) { return Vec(FlowVelocity(s, FlowNode(i))); });
    out.Line("*KAVRIOVECTOR " + std::to_string(kFlowVelocityResult));
    out.Line("%NAME \"Velocity\"");
    StepList(out, kFlowStates, kVelocityBlocks);
    NodalResultBlocks(out, kSpeedBlocks, kFlowStates, FlowNumNodes(), false,
                      [](int s, int i) { return Num(FlowVelocity(s, FlowNode(i)).GetLength()); });
    out.Line("*KAVRIOSCALAR " + std::to_string(kFlowSpeedResult));
    out.Line("%NAME \"Speed\"");
    StepList(out, kFlowStates, kSpeedBlocks);
    // The fluid the massed particle falls through, the same in every state.
    for (const auto& [block, result, name, value] :
         {std::tuple{kDensityBlock, kFlowDensityResult, "Fluid density", kFlowFluidDensity},
          std::tuple{kViscosityBlock, kFlowViscosityResult, "Viscosity", kFlowViscosity}})
    {
        out.Line("*RESULTS " + std::to_string(block));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 1");
        for (int i = 0; i < FlowNumNodes(); ++i)
            out.Line(Num(value));
        out.Line("*KAVRIOSCALAR " + std::to_string(result));
        out.Line("%NAME \"" + std::string(name) + "\"");
        for (int s = 1; s <= kFlowStates; ++s)
        {
            out.Line("%STEP " + std::to_string(s));
            out.Line(std::to_string(block));
        }
    }
    // The stored trace: its points and times for every state.
    std::string directory =
        "%PARTICLETRACE " + std::to_string(kFlowStoredTrace) + " " + std::to_string(kFlowStates);
    for (int s = 1; s <= kFlowStates; ++s)
    {
        out.Line("*RESULTS " + std::to_string(kStoredPointBlocks + s - 1));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 3");
        for (int k = 0; k < kStoredPoints; ++k)
            out.Line(Vec(FlowStoredPoint(s, static_cast<float>(k) / (kStoredPoints - 1))));
        out.Line("*RESULTS " + std::to_string(kStoredTimeBlocks + s - 1));
        out.Line("%PER_NODE #1");
        out.Line("%DIMENSION 1");
        for (int k = 0; k < kStoredPoints; ++k)
            out.Line(Num(static_cast<float>(k) / (kStoredPoints - 1)));
        directory += "\n" + std::to_string(s) + " " + std::to_string(kStoredPointBlocks + s - 1) +
                     "," + std::to_string(kStoredTimeBlocks + s - 1) + ",-1,-1";
    }
    out.Line("*INTERNALSTRING 1");
    out.Line(directory);
}

// The definition and the attribute groups of trace id.
struct TraceGroups
{
    BKPropertyGroupAPI* definition;
    BKPropertyGroupAPI* attributes;
};

TraceGroups Trace(int id, const char16_t* name, const BKVector& start, int style,
                  const BKRGBColor& color)
{
    BKPropertyGroupAPI* definition = NewGroup(BK_CT_PARTICLE_TRACE, {kCaseID, id});
    definition->AddPropertyString(kDescription, BKString(name), false);
    definition->AddPropertyVector(kStart, start, false);
    definition->AddPropertyIntPair(kTraceVector, BKIntPair(kFlowVelocityResult, -1), false);
    definition->AddPropertyIntPair(kMapScalar, BKIntPair(kFlowSpeedResult, -1), false);
    BKPropertyGroupAPI* attributes = NewGroup(BK_CT_PARTICLE_TRACE_ATTRIBUTES, {kCaseID, id});
    attributes->AddPropertyInt(kDrawStyle, style, false);
    attributes->AddPropertyColor(kColor, color, false);
    attributes->AddPropertyBool(kFringes, false, false);
    return {definition, attributes};
}
} // namespace

int FlowNumNodes()
{
    return kLayer * (kFlowCellsZ + 1);
}

BKVector FlowNode(int node)
{
    return BKVector(static_cast<float>(node % kNodesX),
                    static_cast<float>((node / kNodesX) % kNodesX),
                    static_cast<float>(node / kLayer));
}

BKVector FlowVelocity(int state, const BKVector& p)
{
    const float spin = 0.5f + 0.25f * static_cast<float>(state);
    return BKVector(-spin * (p.y - kAxis), spin * (p.x - kAxis), kFlowRise);
}

BKVector FlowStoredPoint(int state, float u)
{
    // A straight line across the block's top, turning with the state.
    const float angle = 0.4f * static_cast<float>(state);
    const float r = (2.0f * u - 1.0f) * 0.45f * static_cast<float>(kFlowCellsXY);
    return BKVector(kAxis + r * std::cos(angle), kAxis + r * std::sin(angle),
                    static_cast<float>(kFlowCellsZ) - 0.25f);
}

std::vector<BKPropertyGroupAPI*> FlowExampleProperties()
{
    std::vector<BKPropertyGroupAPI*> groups;
    auto add = [&](const TraceGroups& trace)
    {
        groups.push_back(trace.definition);
        groups.push_back(trace.attributes);
    };
    const float z = 0.5f;
    // Lines coloured by the speed.
    TraceGroups lines = Trace(kFlowLineTrace, u"Lines", BKVector(kAxis + 3.0f, kAxis, z), 1,
                              BKRGBColor(255, 255, 255));
    lines.attributes->AddPropertyBool(kFringes, true, false);
    lines.attributes->AddPropertyInt(kLineWidth, 3, false);
    add(lines);
    // Tubes and ribbons of their feature size in model units.
    TraceGroups tubes = Trace(kFlowTubeTrace, u"Tubes", BKVector(kAxis, kAxis + 2.0f, z), 1,
                              BKRGBColor(80, 160, 255));
    TraceGroups ribbons = Trace(kFlowRibbonTrace, u"Ribbons", BKVector(kAxis - 1.0f, kAxis, z), 3,
                                BKRGBColor(255, 200, 40));
    for (TraceGroups* trace : {&tubes, &ribbons})
    {
        trace->attributes->AddPropertyBool(kDraw3D, true, false);
        trace->attributes->AddPropertyBool(kRelativeFeatureSize, false, false);
        trace->attributes->AddPropertyFloat(kFeatureSize, 0.12f, false);
        add(*trace);
    }
    ribbons.attributes->AddPropertyFloat(kRibbonWidth, 3.0f, false);
    // A massed particle released at rest, carried by the swirl as it sinks, shown as a sphere
    // at every fourth sample of its path.
    TraceGroups massed =
        Trace(kFlowMassTrace, u"Massed particle",
              BKVector(kAxis + 1.0f, kAxis + 1.0f, kFlowCellsZ - 0.5f), 2, BKRGBColor(255, 80, 80));
    massed.definition->AddPropertyInt(kMethod, kMassMethod, false);
    massed.definition->AddPropertyBool(kBackward, false, false);
    massed.attributes->AddPropertyBool(kDraw3D, true, false);
    massed.attributes->AddPropertyBool(kRelativeFeatureSize, false, false);
    massed.attributes->AddPropertyFloat(kFeatureSize, 0.1f, false);
    massed.attributes->AddPropertyInt(kPointSize, 4, false);
    massed.attributes->AddPropertyInt(kEmitFactor, 4, false);
    add(massed);
    BKPropertyGroupAPI* method =
        NewGroup(BK_CT_PARTICLE_TRACE_METHOD, {kCaseID, kFlowMassTrace, kMassMethod});
    method->AddPropertyFloat(kTimeStep, 0.02f, false);
    method->AddPropertyFloat(kParticleDensity, 2.0f, false);
    method->AddPropertyFloat(kParticleRadius, 0.05f, false);
    method->AddPropertyIntPair(kFluidDensity, BKIntPair(kFlowDensityResult, -1), false);
    method->AddPropertyIntPair(kFluidViscosity, BKIntPair(kFlowViscosityResult, -1), false);
    method->AddPropertyVector(kGravity, BKVector(0.0f, 0.0f, -0.5f), false);
    groups.push_back(method);
    // A transient trace carried on from state to state.
    TraceGroups transient = Trace(kFlowTransientTrace, u"Transient",
                                  BKVector(kAxis - 2.5f, kAxis, z), 1, BKRGBColor(120, 255, 120));
    transient.definition->AddPropertyBool(kTransient, true, false);
    transient.attributes->AddPropertyInt(kLineWidth, 2, false);
    add(transient);
    // The stored trace; its start is where the stored line begins in state 1.
    TraceGroups stored =
        Trace(kFlowStoredTrace, u"Stored", FlowStoredPoint(1, 0.0f), 1, BKRGBColor(255, 0, 255));
    stored.attributes->AddPropertyInt(kLineWidth, 2, false);
    add(stored);

    BKPropertyGroupAPI* outline =
        NewGroup(BK_CT_PART_ATTRIBUTES, {kCaseID, BK_PART_TYPE_FEM, 1, 1});
    outline->AddPropertyInt(kPartDrawStyle, kDrawStyleOutline, false);
    groups.push_back(outline);
    // The results the case reads: Speed as fringes and Velocity as vectors.
    BKPropertyGroupAPI* generator = NewGroup(BK_CT_FRAME_GENERATOR_SETTINGS, {kCaseID});
    generator->AddPropertyIntPair(kGeneratorFringes, BKIntPair(kFlowSpeedResult, -1), false);
    generator->AddPropertyIntPair(kGeneratorVectors, BKIntPair(kFlowVelocityResult, -1), false);
    groups.push_back(generator);
    return groups;
}

bool WriteFlowExample(const std::string& folder, std::string& error)
{
    return WriteBinaryWithProperties(folder + "/" + kFlowName, WriteBlocks, FlowExampleProperties(),
                              error);
}
} // namespace kavexamples
