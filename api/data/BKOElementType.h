// The element-type table: node, corner, face, edge and surface-polygon layout of every
// element type, with its display name and JRF keyword. Compiled-in constant data.
#pragma once

#include <cstdint>

#include "BKOString.h"

class BKIntArray;
class BKPartIFS;

// Element type numbers (indices into BKElementTypeTable).
enum BKElementTypeNumber : int32_t
{
    BK_ELEMENT_BEAM = 0,
    BK_ELEMENT_BEAM_3 = 1,
    BK_ELEMENT_TRIANGLE = 2,
    BK_ELEMENT_TRIANGLE_6 = 3,
    BK_ELEMENT_QUAD = 4,
    BK_ELEMENT_QUAD_8 = 5,
    BK_ELEMENT_QUAD_9 = 6,
    BK_ELEMENT_TETRAHEDRON = 7,
    BK_ELEMENT_TETRAHEDRON_10 = 8,
    BK_ELEMENT_HEXAHEDRON = 9,
    BK_ELEMENT_HEXAHEDRON_20 = 10,
    BK_ELEMENT_PENTAHEDRON = 11,
    BK_ELEMENT_PENTAHEDRON_15 = 12,
    BK_ELEMENT_BRICK = 13,
    BK_ELEMENT_THICK_SHELL = 14,
    BK_ELEMENT_SHELL = 15,
    BK_ELEMENT_RIGID_SHELL = 16,
    BK_ELEMENT_POINT = 17,
    BK_ELEMENT_PYRAMID = 18,
    BK_ELEMENT_PYRAMID_13 = 19,
    BK_ELEMENT_UNKNOWN = 20,
    // The all-zero end record: "no type".
    BK_ELEMENT_NULL = 21,
    BK_NUM_ELEMENT_TYPES = 22
};

// Face index of surface polygons of line and point types, which belong to no face.
constexpr uint8_t BK_ELEMENT_NO_FACE = 255;

struct BKElementSurfacePolygon
{
    uint8_t m_iFace;
    uint8_t m_iNumNodes;
    uint8_t m_aiNodes[8];
};

// A face as local node numbers in order around it.
struct BKElementFace
{
    uint8_t m_iNumNodes;
    uint8_t m_aiNodes[8];
};

struct BKElementEdge
{
    uint8_t m_iNodeA;
    uint8_t m_iNodeB;
};

struct BKElementTypeInfo
{
    int32_t m_iType;
    uint8_t m_iNumNodes;
    // Corner nodes come first in an element's node list.
    uint8_t m_iNumCornerNodes;
    uint8_t m_iNumSurfacePolygons;
    // Element-surface-node values per element.
    uint8_t m_iNumSurfaceNodes;
    uint8_t m_iNumFaces;
    uint8_t m_iNumEdges;
    // 1 for volume types.
    uint8_t m_bSolid;
    const char16_t* m_szName;
    const char* m_szKeyword;
    // Null where the type has no such list.
    const BKElementSurfacePolygon* m_pSurfacePolygons;
    const BKElementFace* m_pFaces;
    const BKElementFace* m_pCornerFaces;
    const BKElementEdge* m_pEdges;
};

extern const BKElementTypeInfo BKElementTypeTable[BK_NUM_ELEMENT_TYPES];

// The type arguments below are type numbers 0..21 and are not checked.
BKString BKElementTypeGetName(int type);
// First type with exactly this display name; 20 when none.
int BKElementTypeFromName(BKString name);
BKString BKElementTypeGetKeyword(int type);
// First type with exactly this keyword; 21 when none.
int BKElementTypeFromKeyword(BKString keyword);

int BKElementTypeGetFaceNumNodes(int type, int face);
// Sum of the node counts of all faces.
int BKElementTypeGetNumFaceNodes(int type);
// Entry f: position of face f's first node in the concatenated face-node list. False for a
// type without faces (array untouched) and on allocation failure (flag raised).
bool BKElementTypeGetFaceNodeOffsets(int type, BKIntArray& offsets);

// Polygons and node entries that BKElementTypeAddSurfacePolygons adds for the same
// arguments; face -1 means all faces.
void BKElementTypeGetSurfacePolygonCounts(int type, int face, int& numPolygons, int& numNodes,
                                          bool cornerOnly);
// Hands the element's surface polygons of one face (-1 = all) to the face set; false when
// the face set refuses one.
bool BKElementTypeAddSurfacePolygons(int type, const int* elementNodes, BKPartIFS* ifs, int element,
                                     int face, bool cornerOnly);
// Calls visit(local nodes, count, face) for each polygon that BKElementTypeAddSurfacePolygons
// adds for the same arguments, in its order; false as soon as a call is.
template <class Visit>
bool BKElementTypeForEachSurfacePolygon(int type, int face, bool cornerOnly, Visit&& visit)
{
    if (type == BK_ELEMENT_UNKNOWN)
        return true;
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (!cornerOnly)
    {
        for (int p = 0; p < info.m_iNumSurfacePolygons; ++p)
        {
            const BKElementSurfacePolygon& polygon = info.m_pSurfacePolygons[p];
            if ((face == -1 || polygon.m_iFace == face) &&
                !visit(polygon.m_aiNodes, int(polygon.m_iNumNodes), polygon.m_iFace))
                return false;
        }
        return true;
    }
    if (face >= 0)
    {
        const BKElementFace& corners = info.m_pCornerFaces[face];
        return visit(corners.m_aiNodes, int(corners.m_iNumNodes), static_cast<uint8_t>(face));
    }
    if (type == BK_ELEMENT_BEAM_3)
    {
        static constexpr uint8_t kEnds[2] = {0, 2};
        return visit(kEnds, 2, BK_ELEMENT_NO_FACE);
    }
    if (info.m_iNumSurfacePolygons == 0)
        return true;
    const BKElementSurfacePolygon& first = info.m_pSurfacePolygons[0];
    return visit(first.m_aiNodes, int(first.m_iNumNodes), first.m_iFace);
}
