// The cut-plane example: the hexahedron block in outline with a slanted cut plane
// (grid, vectors and value labels), a spherical iso surface of the distance from the block's
// centre, a curved cut surface under the top, and a second cut plane near the bottom stored
// precomputed for state 1. Seen from above the slanted plane crosses the block as a band,
// the other items show in the corners it leaves free.
#include "ExampleModels.h"
#include "ExampleText.h"

#include "BKOClassType.h"
#include "BKOPart.h"
#include "BKOPropertyGroup.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace kavexamples
{
namespace
{
constexpr float kCentre = 0.5f * static_cast<float>(kHexCells);
// The cut surface: a sheet of kSheetCells^2 quadrilaterals over the corner of the block
// from kSheetStart to kSheetEnd in x and y, bulging up towards its middle.
constexpr int kSheetCells = 6;
constexpr float kSheetStart = 2.6f;
constexpr float kSheetEnd = 3.8f;

// Result ids of the hexahedron block, and the block IDs of the features' own blocks.
constexpr int kTemperature = 1;
constexpr int kVelocity = 2;
constexpr int kDistanceBlocks = 400;
constexpr int kPlaneBlock = 800;
constexpr int kPlaneFringes = 801;
constexpr int kGridNodes = 810;
constexpr int kGridFlags = 811;
constexpr int kGridScalars = 812;
constexpr int kGridSize = 4;

const BKVector kSlantedPlaneNormal(1.0f, 0.6f, 0.4f);

constexpr int kPartAttributesDrawStyle = 16002;
constexpr int kPartAttributesLighting = 16014;
constexpr int kDrawStyleOutline = 3;

BKVector SheetNode(int i, int j)
{
    const float step = (kSheetEnd - kSheetStart) / static_cast<float>(kSheetCells);
    const float u = static_cast<float>(i) / kSheetCells;
    const float v = static_cast<float>(j) / kSheetCells;
    return BKVector(kSheetStart + step * static_cast<float>(i),
                    kSheetStart + step * static_cast<float>(j),
                    3.0f + 0.6f * std::sin(3.1415927f * u) * std::sin(3.1415927f * v));
}

// Point (i, j) of an n x n lattice over the block's top view at the stored plane's height.
BKVector PlanePoint(int i, int j, int n, float inset)
{
    const float step = (static_cast<float>(kHexCells) - 2.0f * inset) / static_cast<float>(n - 1);
    return BKVector(inset + step * static_cast<float>(i), inset + step * static_cast<float>(j),
                    kStoredPlaneHeight);
}

// The block's temperature of state 1 at a point (the field is linear in the coordinates).
float Temperature1(const BKVector& p)
{
    return 21.5f + 2.0f * p.x + p.y + 0.25f * p.z;
}

// A new group of the class with the contexts, one reference held for the caller.
BKPropertyGroupAPI* NewGroup(int classType, std::initializer_list<int> contexts)
{
    auto* group = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(group);
    group->SetClassType(classType);
    int k = 0;
    for (int c : contexts)
        group->SetContext(k++, c);
    return group;
}
} // namespace

float HexDistance(int node)
{
    const BKVector p = HexNode(node);
    return std::sqrt((p.x - kCentre) * (p.x - kCentre) + (p.y - kCentre) * (p.y - kCentre) +
                     (p.z - kCentre) * (p.z - kCentre));
}

void WriteHexFeatureBlocks(const std::function<void(const std::string&)>& line)
{
    for (int s = 1; s <= kHexStates; ++s)
    {
        line("*RESULTS " + std::to_string(kDistanceBlocks + s - 1));
        line("%PER_NODE #1");
        line("%DIMENSION 1");
        for (int i = 0; i < HexNumNodes(); ++i)
            line(Num(HexDistance(i)));
    }
    line("*KAVRIOSCALAR " + std::to_string(kFeatureDistanceResult));
    line("%NAME \"Distance\"");
    for (int s = 1; s <= kHexStates; ++s)
    {
        line("%STEP " + std::to_string(s));
        line(std::to_string(kDistanceBlocks + s - 1));
    }

    // The cut surface.
    const std::string sheet = std::to_string(kFeatureSheetBlock);
    const int m = kSheetCells + 1;
    line("*NODES " + sheet);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
            line(Vec(SheetNode(i, j)));
    line("*INDEXEDFACESET " + sheet);
    line("%NODES #" + sheet);
    line("%NAME \"Sheet\"");
    line("%MAP_NODE_INDICES");
    for (int j = 0; j < kSheetCells; ++j)
        for (int i = 0; i < kSheetCells; ++i)
        {
            const int a = 1 + i + m * j;
            line(std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + 1 + m) +
                 " -" + std::to_string(a + m));
        }

    // Cut plane 1 as stored for state 1: one part of (kHexCells + 1)^2 nodes with the state's
    // temperature, and a kGridSize x kGridSize grid with scalars.
    const int n = kHexCells + 1;
    line("*NODES " + std::to_string(kPlaneBlock));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            line(Vec(PlanePoint(i, j, n, 0.0f)));
    line("*INDEXEDFACESET " + std::to_string(kPlaneBlock));
    line("%NODES #" + std::to_string(kPlaneBlock));
    line("%MAP_NODE_INDICES");
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i)
        {
            const int a = 1 + i + n * j;
            line(std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + 1 + n) +
                 " -" + std::to_string(a + n));
        }
    line("*RESULTS " + std::to_string(kPlaneFringes));
    line("%PER_NODE #" + std::to_string(kPlaneBlock));
    line("%DIMENSION 1");
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            line(Num(Temperature1(PlanePoint(i, j, n, 0.0f))));
    line("*NODES " + std::to_string(kGridNodes));
    for (int j = 0; j < kGridSize; ++j)
        for (int i = 0; i < kGridSize; ++i)
            line(Vec(PlanePoint(i, j, kGridSize, 0.5f)));
    for (int block : {kGridFlags, kGridScalars})
    {
        line("*RESULTS " + std::to_string(block));
        line("%PER_NODE #" + std::to_string(kGridNodes));
        line("%DIMENSION 1");
        for (int j = 0; j < kGridSize; ++j)
            for (int i = 0; i < kGridSize; ++i)
                line(block == kGridFlags ? std::string("1")
                                         : Num(Temperature1(PlanePoint(i, j, kGridSize, 0.5f))));
    }
    line("*INTERNALSTRING 1");
    line("%CUTPLANE " + std::to_string(kFeatureStoredPlane) + " 1");
    line("1 1 " + std::to_string(kPlaneBlock) + "," + std::to_string(kPlaneFringes) +
         ",-1,-1,1 GRID: " + std::to_string(kGridNodes) + "," + std::to_string(kGridSize) + "," +
         std::to_string(kGridSize) + "," + std::to_string(kGridFlags) + "," +
         std::to_string(kGridScalars) + ",-1");
}

std::vector<BKPropertyGroupAPI*> HexFeatureProperties()
{
    const BKIntPair temperature(kTemperature, -1);
    BKPropertyGroupAPI* slanted = NewGroup(BK_CT_CUTPLANE, {0, kFeatureSlantedPlane});
    slanted->AddPropertyString(13001, BKString(u"Slanted plane"), false);
    slanted->AddPropertyVector(13002, BKVector(kCentre, kCentre, kCentre), false);
    slanted->AddPropertyVector(13003, kSlantedPlaneNormal, false);
    slanted->AddPropertyIntPair(13004, temperature, false);
    slanted->AddPropertyIntPair(13005, BKIntPair(kVelocity, -1), false);
    slanted->AddPropertyBool(13006, true, false);
    slanted->AddPropertyFloat(13007, 0.25f, false);
    slanted->AddPropertyBool(13008, true, false);
    for (int grid : {13030, 13031, 13032})
        slanted->AddPropertyBool(grid, true, false);

    BKPropertyGroupAPI* stored = NewGroup(BK_CT_CUTPLANE, {0, kFeatureStoredPlane});
    stored->AddPropertyString(13001, BKString(u"Bottom plane (stored for state 1)"), false);
    stored->AddPropertyVector(13002, BKVector(kCentre, kCentre, kStoredPlaneHeight), false);
    stored->AddPropertyVector(13003, BKVector(0.0f, 0.0f, 1.0f), false);
    stored->AddPropertyIntPair(13004, temperature, false);
    stored->AddPropertyBool(13006, true, false);
    stored->AddPropertyFloat(13007, 0.25f, false);

    BKPropertyGroupAPI* iso = NewGroup(BK_CT_ISO_SURFACE, {0, 0});
    iso->AddPropertyString(14001, BKString(u"Distance 1.5"), false);
    iso->AddPropertyFloat(14002, kIsoDistance, false);
    iso->AddPropertyIntPair(14003, BKIntPair(kFeatureDistanceResult, -1), false);
    iso->AddPropertyIntPair(14004, temperature, false);

    BKPropertyGroupAPI* sheet = NewGroup(BK_CT_CUT_SURFACE, {0, 0});
    sheet->AddPropertyString(18001, BKString(u"Sheet"), false);
    sheet->AddPropertyIntPair(18002, temperature, false);
    sheet->AddPropertyInt(18007, kFeatureSheetBlock, false);
    sheet->AddPropertyInt(18008, kFeatureSheetBlock, false);

    // The slanted plane unlit, so that its fringes keep their colours seen from above.
    BKPropertyGroupAPI* unlit =
        NewGroup(BK_CT_PART_ATTRIBUTES, {0, BK_PART_TYPE_CUT_PLANE, 1, kFeatureSlantedPlane});
    unlit->AddPropertyBool(kPartAttributesLighting, false, false);
    // The block in outline, so that the features inside it show.
    BKPropertyGroupAPI* outline = NewGroup(BK_CT_PART_ATTRIBUTES, {0, BK_PART_TYPE_FEM, 1, 1});
    outline->AddPropertyInt(kPartAttributesDrawStyle, kDrawStyleOutline, false);
    // The results the case reads: Temperature fringes, Distance as contour result and Velocity
    // as vectors. A file that flags precomputed items has the features' own results read only
    // through these.
    BKPropertyGroupAPI* generator = NewGroup(BK_CT_FRAME_GENERATOR_SETTINGS, {0});
    generator->AddPropertyIntPair(12007, temperature, false);
    generator->AddPropertyIntPair(12008, BKIntPair(kFeatureDistanceResult, -1), false);
    generator->AddPropertyIntPair(12010, BKIntPair(kVelocity, -1), false);
    return {slanted, stored, iso, sheet, unlit, outline, generator};
}
} // namespace kavexamples
