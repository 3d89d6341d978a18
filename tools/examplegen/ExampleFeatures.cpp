// The scene-feature example: the hexahedron block in outline with a slanted cut plane
// (grid, vectors and value labels), a spherical iso surface of the distance from the block's
// centre, a curved cut surface under the top, and a second cut plane near the bottom stored
// precomputed for state 1. Seen from above the slanted plane crosses the block as a band,
// the other items show in the corners it leaves free.
#include "ExampleModels.h"

#include "BKOClassType.h"
#include "BKOJRFParser.h"
#include "BKOJRFPropertyBlocks.h"
#include "BKOPart.h"
#include "BKOPropertyGroup.h"

#include <cmath>
#include <string>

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

// One group as a properties block; the group is released again.
class GroupWriter
{
public:
    GroupWriter(JRFParser& parser, int classType, std::initializer_list<int> contexts)
        : m_parser(parser), m_pGroup(new BKPropertyGroupAPI)
    {
        BKRefCountClass::AddRef(m_pGroup);
        m_pGroup->SetClassType(classType);
        int k = 0;
        for (int c : contexts)
            m_pGroup->SetContext(k++, c);
    }
    ~GroupWriter() { BKRefCountClass::Release(m_pGroup); }
    GroupWriter(const GroupWriter&) = delete;
    GroupWriter& operator=(const GroupWriter&) = delete;

    BKPropertyGroupAPI& Group() { return *m_pGroup; }
    bool Write(int blockID)
    {
        JRFPropertiesBlock block(&m_parser, blockID);
        return block.WritePropertiesBlock(m_pGroup);
    }

private:
    JRFParser& m_parser;
    BKPropertyGroupAPI* m_pGroup;
};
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
            line(TextNumber(HexDistance(i)));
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
            line(TextVector(SheetNode(i, j)));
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
            line(TextVector(PlanePoint(i, j, n, 0.0f)));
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
            line(TextNumber(Temperature1(PlanePoint(i, j, n, 0.0f))));
    line("*NODES " + std::to_string(kGridNodes));
    for (int j = 0; j < kGridSize; ++j)
        for (int i = 0; i < kGridSize; ++i)
            line(TextVector(PlanePoint(i, j, kGridSize, 0.5f)));
    for (int block : {kGridFlags, kGridScalars})
    {
        line("*RESULTS " + std::to_string(block));
        line("%PER_NODE #" + std::to_string(kGridNodes));
        line("%DIMENSION 1");
        for (int j = 0; j < kGridSize; ++j)
            for (int i = 0; i < kGridSize; ++i)
                line(block == kGridFlags
                         ? std::string("1")
                         : TextNumber(Temperature1(PlanePoint(i, j, kGridSize, 0.5f))));
    }
    line("*INTERNALSTRING 1");
    line("%CUTPLANE " + std::to_string(kFeatureStoredPlane) + " 1");
    line("1 1 " + std::to_string(kPlaneBlock) + "," + std::to_string(kPlaneFringes) +
         ",-1,-1,1 GRID: " + std::to_string(kGridNodes) + "," + std::to_string(kGridSize) + "," +
         std::to_string(kGridSize) + "," + std::to_string(kGridFlags) + "," +
         std::to_string(kGridScalars) + ",-1");
}

bool WriteHexFeatureGroups(JRFParser& parser)
{
    int blockID = 1;
    const BKIntPair temperature(kTemperature, -1);
    {
        GroupWriter plane(parser, BK_CT_CUTPLANE, {0, kFeatureSlantedPlane});
        BKPropertyGroupAPI& g = plane.Group();
        g.AddPropertyString(13001, BKString(u"Slanted plane"), false);
        g.AddPropertyVector(13002, BKVector(kCentre, kCentre, kCentre), false);
        g.AddPropertyVector(13003, kSlantedPlaneNormal, false);
        g.AddPropertyIntPair(13004, temperature, false);
        g.AddPropertyIntPair(13005, BKIntPair(kVelocity, -1), false);
        g.AddPropertyBool(13006, true, false);
        g.AddPropertyFloat(13007, 0.25f, false);
        g.AddPropertyBool(13008, true, false);
        for (int grid : {13030, 13031, 13032})
            g.AddPropertyBool(grid, true, false);
        if (!plane.Write(blockID++))
            return false;
    }
    {
        GroupWriter plane(parser, BK_CT_CUTPLANE, {0, kFeatureStoredPlane});
        BKPropertyGroupAPI& g = plane.Group();
        g.AddPropertyString(13001, BKString(u"Bottom plane (stored for state 1)"), false);
        g.AddPropertyVector(13002, BKVector(kCentre, kCentre, kStoredPlaneHeight), false);
        g.AddPropertyVector(13003, BKVector(0.0f, 0.0f, 1.0f), false);
        g.AddPropertyIntPair(13004, temperature, false);
        g.AddPropertyBool(13006, true, false);
        g.AddPropertyFloat(13007, 0.25f, false);
        if (!plane.Write(blockID++))
            return false;
    }
    {
        GroupWriter iso(parser, BK_CT_ISO_SURFACE, {0, 0});
        BKPropertyGroupAPI& g = iso.Group();
        g.AddPropertyString(14001, BKString(u"Distance 1.5"), false);
        g.AddPropertyFloat(14002, kIsoDistance, false);
        g.AddPropertyIntPair(14003, BKIntPair(kFeatureDistanceResult, -1), false);
        g.AddPropertyIntPair(14004, temperature, false);
        if (!iso.Write(blockID++))
            return false;
    }
    {
        GroupWriter surface(parser, BK_CT_CUT_SURFACE, {0, 0});
        BKPropertyGroupAPI& g = surface.Group();
        g.AddPropertyString(18001, BKString(u"Sheet"), false);
        g.AddPropertyIntPair(18002, temperature, false);
        g.AddPropertyInt(18007, kFeatureSheetBlock, false);
        g.AddPropertyInt(18008, kFeatureSheetBlock, false);
        if (!surface.Write(blockID++))
            return false;
    }
    // The slanted plane unlit, so that its fringes keep their colours seen from above.
    {
        GroupWriter attributes(parser, BK_CT_PART_ATTRIBUTES,
                               {0, BK_PART_TYPE_CUT_PLANE, 1, kFeatureSlantedPlane});
        attributes.Group().AddPropertyBool(kPartAttributesLighting, false, false);
        if (!attributes.Write(blockID++))
            return false;
    }
    // The block in outline, so that the features inside it show.
    GroupWriter block(parser, BK_CT_PART_ATTRIBUTES, {0, BK_PART_TYPE_FEM, 1, 1});
    block.Group().AddPropertyInt(kPartAttributesDrawStyle, kDrawStyleOutline, false);
    return block.Write(blockID);
}
} // namespace kavexamples
