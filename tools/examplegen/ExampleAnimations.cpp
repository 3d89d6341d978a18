// The animation examples: a strip bending over three states played with interstate frames,
// and the same strip swinging through the phases of one eigenmode.
#include "BKOAnimationControl.h"
#include "BKOClassType.h"
#include "BKOFrameGenerator.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "ExampleModels.h"
#include "ExampleText.h"

#include <functional>

namespace kavexamples
{
namespace
{
constexpr int kStripNodesPerRow = kStripCells + 1;

float StripX(int node)
{
    return static_cast<float>(node % kStripNodesPerRow);
}

// The strip's nodes, elements and geometry; the results follow.
void WriteStrip(TextWriter& out)
{
    out.Line("*NODES 1");
    for (int i = 0; i < StripNumNodes(); ++i)
        out.Line(Vec(StripNode(i)));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Strip\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_INDICES");
    out.Line("%QUADS");
    for (int e = 0; e < kStripCells * kStripRows; ++e)
    {
        const int a = 1 + e % kStripCells + kStripNodesPerRow * (e / kStripCells);
        out.Line(std::to_string(a) + " " + std::to_string(a + 1) + " " +
                 std::to_string(a + 1 + kStripNodesPerRow) + " " +
                 std::to_string(a + kStripNodesPerRow));
    }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Strip\"");
    out.Line("%ELEMENTS");
    out.Line("10");
}

// Nodal results of block first + s - 1 for states s = 1..states, and the result block
// (keyword and id) that names them.
void WriteNodalResult(TextWriter& out, const std::string& keyword, int id, const std::string& name,
                      int states, int first, bool vector,
                      const std::function<std::string(int, int)>& value)
{
    for (int s = 1; s <= states; ++s)
    {
        out.Line("*RESULTS " + std::to_string(first + s - 1));
        out.Line("%PER_NODE #1");
        out.Line(vector ? "%DIMENSION 3" : "%DIMENSION 1");
        for (int i = 0; i < StripNumNodes(); ++i)
            out.Line(value(s, i));
    }
    out.Line("*" + keyword + " " + std::to_string(id));
    out.Line("%NAME \"" + name + "\"");
    if (vector)
        out.Line("%RELATIVE");
    StepList(out, states, first);
}

void WriteInterstate(TextWriter& out)
{
    WriteStrip(out);
    WriteNodalResult(out, "KAVRIOSCALAR", 1, "Stress", kInterstateStates, 100, false,
                     [](int s, int i) { return Num(StripStress(s, i)); });
    WriteNodalResult(out, "KAVRIODISPLACEMENT", 2, "Bending", kInterstateStates, 200, true,
                     [](int s, int i) { return Vec(StripBending(s, i)); });
}

void WriteModeShape(TextWriter& out)
{
    WriteStrip(out);
    WriteNodalResult(out, "KAVRIOSCALAR", 1, "Amplitude", 1, 100, false,
                     [](int, int i) { return Num(StripModeAmplitude(i)); });
    WriteNodalResult(out, "KAVRIODISPLACEMENT", 2, "Mode 1", 1, 200, true,
                     [](int, int i) { return Vec(StripMode(i)); });
}
} // namespace

int StripNumNodes()
{
    return kStripNodesPerRow * (kStripRows + 1);
}

BKVector StripNode(int node)
{
    return BKVector(StripX(node), static_cast<float>(node / kStripNodesPerRow), 0.0f);
}

float StripStress(int state, int node)
{
    return 10.0f * static_cast<float>(state) + StripX(node);
}

BKVector StripBending(int state, int node)
{
    const float x = StripX(node) / 4.0f;
    return BKVector(0.0f, 0.25f * static_cast<float>(state - 1) * x * x, 0.0f);
}

BKVector StripMode(int node)
{
    return BKVector(0.0f, StripModeAmplitude(node), 0.0f);
}

float StripModeAmplitude(int node)
{
    const float x = StripX(node) / static_cast<float>(kStripCells);
    return 6.0f * x * x;
}

const std::vector<AnimationExampleFile>& AnimationExampleFiles()
{
    static const std::vector<AnimationExampleFile> files = {
        {"interstate.jrf", false},
        {"modeshape.jrf", true},
    };
    return files;
}

std::vector<BKPropertyGroupAPI*> AnimationExampleProperties(const AnimationExampleFile& file)
{
    BKPropertyGroupAPI* generator = NewGroup(BK_CT_FRAME_GENERATOR_SETTINGS);
    BKPropertyGroupAPI* part = DisplacedPartAttributes();
    BKPropertyGroupAPI* animation = NewGroup(BK_CT_ANIMATION_CONTROL);
    if (file.modeShape)
    {
        generator->AddPropertyInt(BK_PI_FG_NUM_MODE_SHAPE_FRAMES, kModeShapeFrames, false);
        generator->AddPropertyBool(BK_PB_FG_MODE_SHAPE_BOUNCE, true, false);
    }
    else
    {
        generator->AddPropertyInt(BK_PI_FG_NUM_INTERSTATE_FRAMES, kInterstateFrames, false);
    }
    animation->AddPropertyBool(BK_PB_AC_ANIMATION_RUNNING, true, false);
    animation->AddPropertyBool(BK_PB_AC_CYCLE, !file.modeShape, false);
    return {generator, part, animation};
}

bool WriteAnimationExamples(const std::string& folder, std::string& error)
{
    for (const AnimationExampleFile& file : AnimationExampleFiles())
    {
        if (!WriteBinaryWithProperties(folder + "/" + file.name,
                                       file.modeShape ? WriteModeShape : WriteInterstate,
                                       AnimationExampleProperties(file), error))
            return false;
    }
    return true;
}
} // namespace kavexamples
