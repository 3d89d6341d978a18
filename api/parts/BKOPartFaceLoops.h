// The face-set loops of the display-part drawing, apart from the part so that the hot paths
// see plain arrays: filled polygons in runs of primitives, the single-node and two-node
// polygons as points and lines, the fast loops of uniform triangle and quad face sets, and
// the filling of vertex-buffer arrays. Every index into the coordinates, normals and flags
// is checked, so that a face set and node set that do not fit together draw less, never
// read past an array.
#pragma once

#include "BKOPartDrawSupport.h"

#include <cstdint>

class BKDrawContext;
class BKIFS;
class BKIntArray;
class BKNormals;
class BKVectorArray;

// Two-node polygons that are drawn some other way (beams expanded to their cross-section
// solids): the line block leaves them out.
class BKLinePolygonFilter
{
public:
    virtual bool IsDrawnOtherwise(int polygon) const = 0;

protected:
    ~BKLinePolygonFilter() = default;
};

struct BKFaceLoopInput
{
    const BKIFS* ifs = nullptr;
    const BKVectorArray* coordinates = nullptr;
    const BKNormals* nodeNormals = nullptr;
    const BKNormals* polygonNormals = nullptr;
    // Per-polygon flag bytes; a polygon sharing a bit with the mask is left out.
    const uint8_t* flags = nullptr;
    int numFlags = 0;
    uint8_t flagMask = 0;
    bool byteNormals = false;
    bool smooth = false;
    // Texture coordinates through the draw context's projection when set.
    const BKDrawContext* texturing = nullptr;
    const BKLinePolygonFilter* lineFilter = nullptr;

    bool Skipped(int polygon, uint8_t mask) const
    {
        return flags && mask && polygon >= 0 && polygon < numFlags && (flags[polygon] & mask);
    }
    // Whether every corner of polygon p names a coordinate.
    bool Valid(int p) const;
};

// What a face pass found besides its faces.
struct BKFaceLoopResult
{
    int faces = 0;
    bool points = false;
    bool lines = false;
};

// Polygons of 3 or more corners, in face-set order or in the order of list: flat with the
// polygon normal once, smooth with each corner's node normal (the polygon normal where it is
// undefined); colours from coloring when given. Triangles and quads go in runs unless
// polygonEach makes every face one GL_POLYGON. Polygons of 1 and 2 corners are noted.
BKFaceLoopResult BKDrawFaces(const BKFaceLoopInput& in, const BKFringeColoring* coloring,
                             const BKIntArray* list, bool polygonEach);

// One GL_POINTS block of the single-node polygons not hidden by mask; number drawn.
int BKDrawPointPolygons(const BKFaceLoopInput& in, const BKFringeColoring* coloring,
                        const BKIntArray* list, uint8_t mask);
// One GL_LINES block of the two-node polygons not hidden by mask nor left out by the
// input's line filter; number drawn.
int BKDrawLinePolygons(const BKFaceLoopInput& in, const BKFringeColoring* coloring,
                       const BKIntArray* list, uint8_t mask);

// The whole face set in one GL_TRIANGLES or GL_QUADS block when its fixed polygon size is 3
// or 4 (false otherwise, nothing drawn). Without flags in the input and without texturing
// the loop makes no per-polygon test.
bool BKDrawUniformFaces(const BKFaceLoopInput& in, const BKFringeColoring* coloring);

// Vertex-buffer arrays of polygons first to last of a triangle or quad face set: per corner
// three floats of position (then vertexStride floats skipped) and three of normal (then
// normalStride), with two texture coordinates from coloring's legend (then texCoordStride)
// when texCoords is given. Polygons sharing a bit with skipMask are left out. False without
// a fixed size of 3 or 4, coordinates, both normal arrays or, for texture coordinates, a
// legend; count is the number of polygons written.
bool BKFillFaceArrays(const BKFaceLoopInput& in, int first, int last, uint8_t skipMask,
                      float* vertices, int vertexStride, float* normals, int normalStride,
                      const BKFringeColoring* coloring, float* texCoords, int texCoordStride,
                      int& count);
