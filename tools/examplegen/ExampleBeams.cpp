// The beams example: a beam of each cross-section shape with a stress along it, and a row of
// hexahedra beside them drawn shrunken.
#include "BKOClassType.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPropertyGroup.h"
#include "ExampleModels.h"
#include "ExampleText.h"

#include <cmath>
#include <string>

namespace kavexamples
{
namespace
{
constexpr int kNodesPerBeam = kBeamsElements + 1;
constexpr int kBeamNodes = kBeamsShapes * kNodesPerBeam;
constexpr float kBeamLength = 12.0f;
// The beams in three rows of three: beam k at y = kRowSpacing (k / 3), z = kColumnSpacing
// (k % 3).
constexpr float kRowSpacing = 4.0f;
constexpr float kColumnSpacing = 12.0f;
// The row of hexahedra: cells kCell long in x, kBlockSide square in y and z, below the
// middle column.
constexpr float kCell = kBeamLength / kBeamsBlockCells;
constexpr float kBlockSide = 2.0f;
constexpr float kBlockY = -5.0f;
constexpr float kBlockZ = kColumnSpacing;
constexpr int kBlockNodesPerRow = kBeamsBlockCells + 1;

// The names of the shapes in the file, by type code.
const char* const kShapeNames[kBeamsShapes] = {"IORH",    "PIPE", "BOX",           "CYLINDER", "L",
                                               "CHANNEL", "BAR",  "UNSYMMETRIC_I", "CONE"};

// The block ids: cross-sections 101 + k of beam k, the directions 200.
constexpr int kSectionsBlock = 101;
constexpr int kDirectionsBlock = 200;

// The node before it was turned.
BKVector ModelNode(int node)
{
    if (node < kBeamNodes)
    {
        const int k = node / kNodesPerBeam;
        return BKVector(kBeamLength / kBeamsElements * static_cast<float>(node % kNodesPerBeam),
                        kRowSpacing * static_cast<float>(k / 3),
                        kColumnSpacing * static_cast<float>(k % 3));
    }
    const int b = node - kBeamNodes;
    const int i = b % kBlockNodesPerRow;
    const int j = (b / kBlockNodesPerRow) % 2;
    const int k = b / (2 * kBlockNodesPerRow);
    return BKVector(kCell * static_cast<float>(i), kBlockY + kBlockSide * static_cast<float>(j),
                    kBlockZ + kBlockSide * (static_cast<float>(k) - 0.5f));
}

void WriteBeams(TextWriter& out)
{
    out.Line("*NODES 1");
    for (int i = 0; i < BeamsNumNodes(); ++i)
        out.Line(Vec(BeamsNode(i)));
    for (int k = 0; k < kBeamsShapes; ++k)
    {
        out.Line("*CROSSECTIONS " + std::to_string(kSectionsBlock + k));
        // One section for all elements of the beam, but one for each element of the cone.
        const int sections = k == 8 ? kBeamsElements : 1;
        for (int e = 0; e < sections; ++e)
        {
            out.Line(std::string("%TYPE ") + kShapeNames[k]);
            std::string line;
            for (float v : BeamsSectionParameters(k, e))
                line += Num(v) + " ";
            out.Line(line);
        }
    }
    out.Line("*DIRECTIONS " + std::to_string(kDirectionsBlock));
    for (int e = 0; e < kBeamsElements; ++e)
        out.Line(Vec(BeamsTurn(BKVector(0.0f, 0.0f, 1.0f))));
    out.Line("*ELEMENTS 10");
    out.Line("%NODES #1");
    out.Line("%NAME \"Beams\"");
    out.Line("%PART_ID 1");
    out.Line("%MAP_NODE_INDICES");
    for (int k = 0; k < kBeamsShapes; ++k)
    {
        out.Line("%BEAMS");
        out.Line("%CROSSECTIONS #" + std::to_string(kSectionsBlock + k));
        out.Line("%DIRECTIONS #" + std::to_string(kDirectionsBlock));
        for (int e = 0; e < kBeamsElements; ++e)
        {
            const int a = 1 + k * kNodesPerBeam + e;
            out.Line(std::to_string(a) + " " + std::to_string(a + 1));
        }
    }
    out.Line("*ELEMENTS 11");
    out.Line("%NODES #1");
    out.Line("%NAME \"Blocks\"");
    out.Line("%PART_ID 2");
    out.Line("%MAP_NODE_INDICES");
    out.Line("%HEXAHEDRONS");
    for (int e = 0; e < kBeamsBlockCells; ++e)
    {
        std::string line;
        for (int c : BeamsBlockCorners(e))
            line += std::to_string(c + 1) + " ";
        out.Line(line);
    }
    out.Line("*KAVRIOGEOMETRY 1");
    out.Line("%NAME \"Beams\"");
    out.Line("%ELEMENTS");
    out.Line("10 11");
    out.Line("*RESULTS 100");
    out.Line("%PER_NODE #1");
    out.Line("%DIMENSION 1");
    for (int i = 0; i < BeamsNumNodes(); ++i)
        out.Line(Num(BeamsStress(i)));
    out.Line("*KAVRIOSCALAR 1");
    out.Line("%NAME \"Stress\"");
    StepList(out, 1, 100);
}
} // namespace

int BeamsNumNodes()
{
    return kBeamNodes + 4 * kBlockNodesPerRow;
}

BKVector BeamsTurn(const BKVector& v)
{
    // 50 degrees about y brings the beams' first ends, their sections, toward the viewer,
    // then 20 about x shows their sides.
    const float a = 50.0f * 3.1415927f / 180.0f;
    const float b = 20.0f * 3.1415927f / 180.0f;
    const BKVector y(v.x * std::cos(a) + v.z * std::sin(a), v.y,
                     -v.x * std::sin(a) + v.z * std::cos(a));
    return BKVector(y.x, y.y * std::cos(b) - y.z * std::sin(b),
                    y.y * std::sin(b) + y.z * std::cos(b));
}

BKVector BeamsNode(int node)
{
    return BeamsTurn(ModelNode(node));
}

float BeamsStress(int node)
{
    const BKVector p = ModelNode(node);
    // Both parts span 0 to 112, the beams with a step from shape to shape.
    return 8.0f * p.x + (node < kBeamNodes ? 2.0f * static_cast<float>(node / kNodesPerBeam)
                                           : 8.0f + 8.0f * (p.z - kBlockZ));
}

std::vector<float> BeamsSectionParameters(int shape, int element)
{
    switch (shape)
    {
    case 0: // Height, WidthTop, ThicknessTop, ThicknessWeb, WidthBottom, ThicknessBottom
        return {1.2f, 0.8f, 0.15f, 0.12f, 1.0f, 0.2f};
    case 1: // OuterDiameter, Thickness
        return {1.0f, 0.15f};
    case 2: // Height, Width, ThicknessTop, ThicknessWebs, ThicknessBottom
        return {1.2f, 0.9f, 0.15f, 0.15f, 0.15f};
    case 3: // OuterDiameter
        return {0.9f};
    case 4: // Height, Width, ThicknessWeb, ThicknessFlange, Orientation
    case 5:
        return {1.2f, 0.9f, 0.15f, 0.15f, 0.0f};
    case 6: // Height, WidthTop, WidthBottom
        return {1.0f, 0.5f, 1.0f};
    case 7: // Height, ThicknessWeb, WidthTop, WidthTopPos, ThicknessTop, WidthBottom,
            // WidthBottomPos, ThicknessBottom
        return {1.0f, 0.12f, 0.8f, 0.4f, 0.15f, 1.0f, 0.7f, 0.15f};
    default: // OuterDiameter1, OuterDiameter2: from 1 down to 0.4 along the beam
    {
        const float step = 0.6f / kBeamsElements;
        return {1.0f - step * static_cast<float>(element),
                1.0f - step * static_cast<float>(element + 1)};
    }
    }
}

std::vector<int> BeamsBlockCorners(int element)
{
    const int a = kBeamNodes + element;
    const int n = kBlockNodesPerRow;
    return {a, a + 1, a + 1 + n, a + n, a + 2 * n, a + 1 + 2 * n, a + 1 + 3 * n, a + 3 * n};
}

std::vector<BKPropertyGroupAPI*> BeamsExampleProperties()
{
    // Part 2 of geometry 1.
    BKPropertyGroupAPI* blocks = NewGroup(BK_CT_PART_ATTRIBUTES, {0, BK_PART_TYPE_FEM, 1, 2});
    blocks->AddPropertyBool(BK_PB_PA_SHRUNKEN_ELEMENTS, true, false);
    return {blocks};
}

bool WriteBeamsExample(const std::string& folder, std::string& error)
{
    return WriteBinaryWithProperties(folder + "/" + kBeamsExample, WriteBeams,
                                     BeamsExampleProperties(), error);
}
} // namespace kavexamples
