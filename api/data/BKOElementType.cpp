#include "BKOElementType.h"

#include "BKOArray.h"
#include "BKOIFSGeometry.h"
#include "BKOObject.h"

namespace
{

// Line and point types: polygons outside any face.
constexpr BKElementSurfacePolygon kBeamPolygons[] = {{255, 2, {0, 1}}};
constexpr BKElementSurfacePolygon kBeam3Polygons[] = {{255, 2, {0, 1}}, {255, 2, {1, 2}}};
constexpr BKElementSurfacePolygon kPointPolygons[] = {{255, 1, {0}}};
constexpr BKElementEdge kBeamEdges[] = {{0, 1}};
// The corner-to-corner edge. Node 1 is the middle node, so the two corners are 0 and 2
// although the record counts two corner nodes, which breaks the corners-first rule.
constexpr BKElementEdge kBeam3Edges[] = {{0, 2}};

constexpr BKElementSurfacePolygon kTrianglePolygons[] = {{0, 3, {0, 1, 2}}};
constexpr BKElementFace kTriangleFaces[] = {{3, {0, 1, 2}}};
constexpr BKElementEdge kTriangleEdges[] = {{0, 1}, {1, 2}, {2, 0}};

constexpr BKElementSurfacePolygon kTriangle6Polygons[] = {
    {0, 3, {0, 3, 5}}, {0, 3, {3, 1, 4}}, {0, 3, {4, 2, 5}}, {0, 3, {3, 4, 5}}};
constexpr BKElementFace kTriangle6Faces[] = {{6, {0, 3, 1, 4, 2, 5}}};

constexpr BKElementSurfacePolygon kQuadPolygons[] = {{0, 4, {0, 1, 2, 3}}};
constexpr BKElementFace kQuadFaces[] = {{4, {0, 1, 2, 3}}};
constexpr BKElementEdge kQuadEdges[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};

constexpr BKElementSurfacePolygon kQuad8Polygons[] = {{0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}},
                                                      {0, 3, {5, 2, 6}}, {0, 3, {6, 3, 7}},
                                                      {0, 3, {4, 5, 7}}, {0, 3, {5, 6, 7}}};
// Shared by Quad_8 and Quad_9: the centre node of Quad_9 is on no face list.
constexpr BKElementFace kQuad8Faces[] = {{8, {0, 4, 1, 5, 2, 6, 3, 7}}};

constexpr BKElementSurfacePolygon kQuad9Polygons[] = {
    {0, 3, {0, 4, 7}}, {0, 3, {4, 1, 5}}, {0, 3, {5, 2, 6}}, {0, 3, {6, 3, 7}},
    {0, 3, {4, 8, 7}}, {0, 3, {4, 5, 8}}, {0, 3, {5, 6, 8}}, {0, 3, {6, 7, 8}}};

constexpr BKElementSurfacePolygon kTetraPolygons[] = {
    {0, 3, {0, 2, 1}}, {1, 3, {0, 1, 3}}, {2, 3, {1, 2, 3}}, {3, 3, {0, 3, 2}}};
constexpr BKElementFace kTetraFaces[] = {
    {3, {0, 2, 1}}, {3, {0, 1, 3}}, {3, {1, 2, 3}}, {3, {0, 3, 2}}};
// Edge numbers index the surface-intersection case tables; the order matters.
constexpr BKElementEdge kTetraEdges[] = {{0, 3}, {0, 1}, {1, 3}, {1, 2}, {0, 2}, {2, 3}};

constexpr BKElementSurfacePolygon kTetra10Polygons[] = {
    {0, 3, {0, 6, 4}}, {0, 3, {6, 5, 4}}, {0, 3, {6, 2, 5}}, {0, 3, {4, 5, 1}},
    {1, 3, {0, 4, 7}}, {1, 3, {4, 8, 7}}, {1, 3, {4, 1, 8}}, {1, 3, {7, 8, 3}},
    {2, 3, {1, 5, 8}}, {2, 3, {5, 9, 8}}, {2, 3, {5, 2, 9}}, {2, 3, {8, 9, 3}},
    {3, 3, {2, 6, 9}}, {3, 3, {6, 7, 9}}, {3, 3, {6, 0, 7}}, {3, 3, {9, 7, 3}}};
constexpr BKElementFace kTetra10Faces[] = {{6, {0, 6, 2, 5, 1, 4}},
                                           {6, {0, 4, 1, 8, 3, 7}},
                                           {6, {1, 5, 2, 9, 3, 8}},
                                           {6, {0, 7, 3, 9, 2, 6}}};

constexpr BKElementSurfacePolygon kHexaPolygons[] = {{0, 4, {0, 3, 2, 1}}, {1, 4, {4, 5, 6, 7}},
                                                     {2, 4, {0, 1, 5, 4}}, {3, 4, {1, 2, 6, 5}},
                                                     {4, 4, {2, 3, 7, 6}}, {5, 4, {0, 4, 7, 3}}};
constexpr BKElementFace kHexaFaces[] = {{4, {0, 3, 2, 1}}, {4, {4, 5, 6, 7}}, {4, {0, 1, 5, 4}},
                                        {4, {1, 2, 6, 5}}, {4, {2, 3, 7, 6}}, {4, {0, 4, 7, 3}}};
constexpr BKElementEdge kHexaEdges[] = {{1, 5}, {0, 1}, {0, 4}, {0, 3}, {1, 2}, {2, 6},
                                        {5, 6}, {4, 5}, {4, 7}, {3, 7}, {6, 7}, {2, 3}};

constexpr BKElementSurfacePolygon kHexa20Polygons[] = {
    {0, 3, {3, 10, 11}},  {0, 3, {10, 9, 11}},  {0, 3, {10, 2, 9}},   {0, 3, {11, 8, 0}},
    {0, 3, {11, 9, 8}},   {0, 3, {8, 9, 1}},    {1, 3, {4, 12, 15}},  {1, 3, {12, 13, 15}},
    {1, 3, {12, 5, 13}},  {1, 3, {15, 14, 7}},  {1, 3, {15, 13, 14}}, {1, 3, {14, 13, 6}},
    {2, 3, {0, 8, 16}},   {2, 3, {8, 17, 16}},  {2, 3, {8, 1, 17}},   {2, 3, {16, 12, 4}},
    {2, 3, {16, 17, 12}}, {2, 3, {12, 17, 5}},  {3, 3, {1, 9, 17}},   {3, 3, {9, 18, 17}},
    {3, 3, {9, 2, 18}},   {3, 3, {17, 13, 5}},  {3, 3, {17, 18, 13}}, {3, 3, {13, 18, 6}},
    {4, 3, {2, 10, 18}},  {4, 3, {10, 19, 18}}, {4, 3, {10, 3, 19}},  {4, 3, {18, 14, 6}},
    {4, 3, {18, 19, 14}}, {4, 3, {14, 19, 7}},  {5, 3, {3, 11, 19}},  {5, 3, {11, 16, 19}},
    {5, 3, {11, 0, 16}},  {5, 3, {19, 15, 7}},  {5, 3, {19, 16, 15}}, {5, 3, {15, 16, 4}}};
constexpr BKElementFace kHexa20Faces[] = {
    {8, {0, 11, 3, 10, 2, 9, 1, 8}},   {8, {4, 12, 5, 13, 6, 14, 7, 15}},
    {8, {0, 8, 1, 17, 5, 12, 4, 16}},  {8, {1, 9, 2, 18, 6, 13, 5, 17}},
    {8, {2, 10, 3, 19, 7, 14, 6, 18}}, {8, {0, 16, 4, 15, 7, 19, 3, 11}}};

constexpr BKElementSurfacePolygon kPentaPolygons[] = {{0, 3, {0, 2, 1}},
                                                      {1, 3, {3, 4, 5}},
                                                      {2, 4, {0, 1, 4, 3}},
                                                      {3, 4, {1, 2, 5, 4}},
                                                      {4, 4, {0, 3, 5, 2}}};
constexpr BKElementFace kPentaFaces[] = {
    {3, {0, 2, 1}}, {3, {3, 4, 5}}, {4, {0, 1, 4, 3}}, {4, {1, 2, 5, 4}}, {4, {0, 3, 5, 2}}};
constexpr BKElementEdge kPentaEdges[] = {{1, 4}, {0, 1}, {0, 3}, {0, 2}, {1, 2},
                                         {2, 5}, {4, 5}, {3, 4}, {3, 5}};

constexpr BKElementSurfacePolygon kPenta15Polygons[] = {
    {0, 3, {0, 8, 6}},   {0, 3, {8, 7, 6}},   {0, 3, {8, 2, 7}},   {0, 3, {6, 7, 1}},
    {1, 3, {5, 11, 10}}, {1, 3, {11, 9, 10}}, {1, 3, {11, 3, 9}},  {1, 3, {10, 9, 4}},
    {2, 3, {0, 6, 12}},  {2, 3, {6, 1, 13}},  {2, 3, {12, 6, 9}},  {2, 3, {6, 13, 9}},
    {2, 3, {12, 9, 3}},  {2, 3, {9, 13, 4}},  {3, 3, {1, 7, 13}},  {3, 3, {7, 2, 14}},
    {3, 3, {13, 7, 10}}, {3, 3, {7, 14, 10}}, {3, 3, {13, 10, 4}}, {3, 3, {10, 14, 5}},
    {4, 3, {2, 8, 14}},  {4, 3, {8, 0, 12}},  {4, 3, {14, 8, 11}}, {4, 3, {8, 12, 11}},
    {4, 3, {14, 11, 5}}, {4, 3, {11, 12, 3}}};
constexpr BKElementFace kPenta15Faces[] = {{6, {0, 8, 2, 7, 1, 6}},
                                           {6, {3, 9, 4, 10, 5, 11}},
                                           {8, {0, 6, 1, 13, 4, 9, 3, 12}},
                                           {8, {1, 7, 2, 14, 5, 10, 4, 13}},
                                           {8, {0, 12, 3, 11, 5, 14, 2, 8}}};

constexpr BKElementSurfacePolygon kPyramidPolygons[] = {{0, 4, {0, 3, 2, 1}},
                                                        {1, 3, {0, 1, 4}},
                                                        {2, 3, {1, 2, 4}},
                                                        {3, 3, {2, 3, 4}},
                                                        {4, 3, {0, 4, 3}}};
constexpr BKElementFace kPyramidFaces[] = {
    {4, {0, 3, 2, 1}}, {3, {0, 1, 4}}, {3, {1, 2, 4}}, {3, {2, 3, 4}}, {3, {0, 4, 3}}};
constexpr BKElementEdge kPyramidEdges[] = {{0, 1}, {1, 2}, {2, 3}, {0, 3},
                                           {0, 4}, {1, 4}, {2, 4}, {3, 4}};

constexpr BKElementSurfacePolygon kPyramid13Polygons[] = {
    {0, 3, {1, 5, 6}},  {0, 3, {5, 8, 6}},   {0, 3, {5, 0, 8}},  {0, 3, {6, 7, 2}},
    {0, 3, {6, 8, 7}},  {0, 3, {7, 8, 3}},   {1, 3, {0, 5, 9}},  {1, 3, {5, 10, 9}},
    {1, 3, {5, 1, 10}}, {1, 3, {9, 10, 4}},  {2, 3, {1, 6, 10}}, {2, 3, {6, 11, 10}},
    {2, 3, {6, 2, 11}}, {2, 3, {10, 11, 4}}, {3, 3, {2, 7, 11}}, {3, 3, {7, 12, 11}},
    {3, 3, {7, 3, 12}}, {3, 3, {11, 12, 4}}, {4, 3, {3, 8, 12}}, {4, 3, {8, 9, 12}},
    {4, 3, {8, 0, 9}},  {4, 3, {12, 9, 4}}};
constexpr BKElementFace kPyramid13Faces[] = {{8, {0, 8, 3, 7, 2, 6, 1, 5}},
                                             {6, {0, 5, 1, 10, 4, 9}},
                                             {6, {1, 6, 2, 11, 4, 10}},
                                             {6, {2, 7, 3, 12, 4, 11}},
                                             {6, {0, 9, 4, 12, 3, 8}}};

} // namespace

// The surface node count is the face-node total for volume types but the polygon-node total
// for line and shell types (Triangle_6 carries 12, not 6). Tetrahedron_10's 24 is below its
// 48 polygon-node entries; both are as the result layouts expect.
constinit const BKElementTypeInfo BKElementTypeTable[BK_NUM_ELEMENT_TYPES] = {
    {0, 2, 2, 1, 2, 0, 1, 0, u"Beam", "%BEAMS", kBeamPolygons, nullptr, nullptr, kBeamEdges},
    {1, 3, 2, 2, 4, 0, 1, 0, u"Beam_3", "%BEAMS_3", kBeam3Polygons, nullptr, nullptr, kBeam3Edges},
    {2, 3, 3, 1, 3, 1, 3, 0, u"Triangle", "%TRIANGLES", kTrianglePolygons, kTriangleFaces,
     kTriangleFaces, kTriangleEdges},
    {3, 6, 3, 4, 12, 1, 3, 0, u"Triangle_6", "%TRIANGLES_6", kTriangle6Polygons, kTriangle6Faces,
     kTriangleFaces, kTriangleEdges},
    {4, 4, 4, 1, 4, 1, 4, 0, u"Quad", "%QUADS", kQuadPolygons, kQuadFaces, kQuadFaces, kQuadEdges},
    {5, 8, 4, 6, 18, 1, 4, 0, u"Quad_8", "%QUADS_8", kQuad8Polygons, kQuad8Faces, kQuadFaces,
     kQuadEdges},
    {6, 9, 4, 8, 24, 1, 4, 0, u"Quad_9", "%QUADS_9", kQuad9Polygons, kQuad8Faces, kQuadFaces,
     kQuadEdges},
    {7, 4, 4, 4, 12, 4, 6, 1, u"Tetrahedron", "%TETRAHEDRONS", kTetraPolygons, kTetraFaces,
     kTetraFaces, kTetraEdges},
    {8, 10, 4, 16, 24, 4, 6, 1, u"Tetrahedron_10", "%TETRAHEDRONS_10", kTetra10Polygons,
     kTetra10Faces, kTetraFaces, kTetraEdges},
    {9, 8, 8, 6, 24, 6, 12, 1, u"Hexahedron", "%HEXAHEDRONS", kHexaPolygons, kHexaFaces, kHexaFaces,
     kHexaEdges},
    {10, 20, 8, 36, 48, 6, 12, 1, u"Hexahedron_20", "%HEXAHEDRONS_20", kHexa20Polygons,
     kHexa20Faces, kHexaFaces, kHexaEdges},
    {11, 6, 6, 5, 18, 5, 9, 1, u"Pentahedron", "%PENTAHEDRONS", kPentaPolygons, kPentaFaces,
     kPentaFaces, kPentaEdges},
    {12, 15, 6, 26, 36, 5, 9, 1, u"Pentahedron_15", "%PENTAHEDRONS_15", kPenta15Polygons,
     kPenta15Faces, kPentaFaces, kPentaEdges},
    // The singular keywords "%BRICK", "%THICKSHELL", "%SHELL" are what JRF files hold.
    {13, 8, 8, 6, 24, 6, 12, 1, u"Brick", "%BRICK", kHexaPolygons, kHexaFaces, kHexaFaces,
     kHexaEdges},
    {14, 8, 8, 6, 24, 6, 12, 1, u"Thick shell", "%THICKSHELL", kHexaPolygons, kHexaFaces,
     kHexaFaces, kHexaEdges},
    {15, 4, 4, 1, 4, 1, 4, 0, u"Shell", "%SHELL", kQuadPolygons, kQuadFaces, kQuadFaces,
     kQuadEdges},
    {16, 4, 4, 1, 4, 1, 4, 0, u"Rigid Shell", "%RIGIDSHELL", kQuadPolygons, kQuadFaces, kQuadFaces,
     kQuadEdges},
    {17, 1, 1, 1, 1, 0, 0, 0, u"Point", "%POINTS", kPointPolygons, nullptr, nullptr, nullptr},
    {18, 5, 5, 5, 16, 5, 8, 1, u"Pyramid", "%PYRAMIDS", kPyramidPolygons, kPyramidFaces,
     kPyramidFaces, kPyramidEdges},
    {19, 13, 5, 22, 32, 5, 8, 1, u"Pyramid_13", "%PYRAMIDS_13", kPyramid13Polygons, kPyramid13Faces,
     kPyramidFaces, kPyramidEdges},
    {20, 0, 0, 0, 0, 0, 0, 0, u"Unknown", "%UNKNOWN", nullptr, nullptr, nullptr, nullptr},
    {21, 0, 0, 0, 0, 0, 0, 0, u"NULL", "NULL", nullptr, nullptr, nullptr, nullptr},
};

BKString BKElementTypeGetName(int type)
{
    return BKString(BKElementTypeTable[type].m_szName);
}

int BKElementTypeFromName(BKString name)
{
    for (int type = 0; type < BK_NUM_ELEMENT_TYPES; ++type)
    {
        if (name == BKElementTypeTable[type].m_szName)
            return type;
    }
    return BK_ELEMENT_UNKNOWN;
}

BKString BKElementTypeGetKeyword(int type)
{
    return BKString(BKElementTypeTable[type].m_szKeyword);
}

namespace
{

// Keywords are ASCII, so code units compare one to one.
bool EqualsAscii(const BKString& text, const char* ascii)
{
    const char16_t* t = text.GetText();
    if (!t)
        return false;
    for (; *ascii; ++t, ++ascii)
    {
        if (*t != static_cast<unsigned char>(*ascii))
            return false;
    }
    return *t == 0;
}

} // namespace

int BKElementTypeFromKeyword(BKString keyword)
{
    for (int type = 0; type < BK_NUM_ELEMENT_TYPES; ++type)
    {
        if (EqualsAscii(keyword, BKElementTypeTable[type].m_szKeyword))
            return type;
    }
    return BK_ELEMENT_NULL;
}

int BKElementTypeGetFaceNumNodes(int type, int face)
{
    return BKElementTypeTable[type].m_pFaces[face].m_iNumNodes;
}

int BKElementTypeGetNumFaceNodes(int type)
{
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    int total = 0;
    for (int f = 0; f < info.m_iNumFaces; ++f)
        total += info.m_pFaces[f].m_iNumNodes;
    return total;
}

bool BKElementTypeGetFaceNodeOffsets(int type, BKIntArray& offsets)
{
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (info.m_iNumFaces == 0)
        return false;
    if (!offsets.Alloc(info.m_iNumFaces, -1, true))
    {
        BKSetAllocErrorFlag(true);
        return false;
    }
    int offset = 0;
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        offsets[f] = offset;
        offset += info.m_pFaces[f].m_iNumNodes;
    }
    return true;
}

void BKElementTypeGetSurfacePolygonCounts(int type, int face, int& numPolygons, int& numNodes,
                                          bool cornerOnly)
{
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (cornerOnly && face >= 0)
    {
        numPolygons = 1;
        numNodes = info.m_pCornerFaces[face].m_iNumNodes;
        return;
    }
    if (cornerOnly)
    {
        // What BKElementTypeAddSurfacePolygons adds for face -1: one polygon.
        const bool any = info.m_iNumSurfacePolygons > 0;
        numPolygons = any ? 1 : 0;
        numNodes =
            type == BK_ELEMENT_BEAM_3 ? 2 : (any ? info.m_pSurfacePolygons[0].m_iNumNodes : 0);
        return;
    }
    numPolygons = 0;
    numNodes = 0;
    for (int p = 0; p < info.m_iNumSurfacePolygons; ++p)
    {
        const BKElementSurfacePolygon& polygon = info.m_pSurfacePolygons[p];
        if (face == -1 || polygon.m_iFace == face)
        {
            ++numPolygons;
            numNodes += polygon.m_iNumNodes;
        }
    }
}

namespace
{

// The face set takes local node numbers as ints.
bool AddPolygon(BKPartIFS* ifs, const int* elementNodes, const uint8_t* local, int count,
                int element, uint8_t face)
{
    int numbers[8];
    for (int k = 0; k < count; ++k)
        numbers[k] = local[k];
    return ifs->AddElementPolygon(elementNodes, numbers, static_cast<uint8_t>(count), element,
                                  face);
}

} // namespace

bool BKElementTypeAddSurfacePolygons(int type, const int* elementNodes, BKPartIFS* ifs, int element,
                                     int face, bool cornerOnly)
{
    return BKElementTypeForEachSurfacePolygon(
        type, face, cornerOnly,
        [&](const uint8_t* local, int count, uint8_t polygonFace)
        { return AddPolygon(ifs, elementNodes, local, count, element, polygonFace); });
}
