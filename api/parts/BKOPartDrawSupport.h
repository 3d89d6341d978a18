// Immediate-mode helpers of the display-part drawing: packed normals to GL, runs of
// triangles and quads, fringe colour indices per polygon, node or corner, the edge walk of
// the line passes, and the pass observer through which tests see what a part drew in which
// pass.
#pragma once

#include "BKOMath.h"

#include <cstdint>

class BKColorLegendInterface;
class BKIFS;
class BKNormals;
class BKPart;

// The passes of a part's drawing, in the order the part's draw runs them.
enum BKPartDrawPass : int
{
    BK_PDP_SURFACE = 1,         // filled polygons, edges or points in part colour
    BK_PDP_FRINGES = 2,         // the same with fringe colours
    BK_PDP_SHRUNKEN = 3,        // shrunken elements or polygons
    BK_PDP_COMPLEMENT_MESH = 4, // the complement mesh
    BK_PDP_NUMERIC_VALUES = 5,
    BK_PDP_ELEMENT_RESULTS = 6,
    BK_PDP_MESH_LINES = 7,    // the mesh over the surface
    BK_PDP_OUTLINE_LINES = 8, // the outline mesh over the surface
    BK_PDP_UNDEFORMED_MESH = 9,
    BK_PDP_VECTORS = 10,
    BK_PDP_NORMALS = 11,
    BK_PDP_PART_HIGHLIGHT = 12,
    BK_PDP_NODE_LABELS = 13,
    BK_PDP_ELEMENT_LABELS = 14,
    BK_PDP_HIGHLIGHTED_ITEMS = 15,
    BK_PDP_CONTOUR_LINES = 16,
    BK_PDP_TRANSPARENT = 17, // a run of the depth-sorted transparency pass
    BK_PDP_PLAIN = 18,       // unlit silhouettes
};

// Told when a part begins a pass; for tests and profiling.
class BKPartDrawObserver
{
public:
    virtual ~BKPartDrawObserver() = default;
    virtual void PassBegins(const BKPart& part, int pass) = 0;
};

// The observer of every part's drawing on this (the GUI) thread; null for none.
void BKSetPartDrawObserver(BKPartDrawObserver* observer);
BKPartDrawObserver* BKGetPartDrawObserver();
inline void BKNotifyPartDrawPass(const BKPart& part, int pass)
{
    if (BKPartDrawObserver* observer = BKGetPartDrawObserver())
        observer->PassBegins(part, pass);
}

// Normal i as glNormal3bv (byteNormals) or as glNormal3f of each byte times 1/127.
void BKSetGLNormal(const BKNormals& normals, int i, bool byteNormals);
// Node normal node when there is one and it is defined, else polygon normal polygon (when
// there are polygon normals).
void BKSetGLNodeNormal(const BKNormals* nodeNormals, int node, const BKNormals* polygonNormals,
                       int polygon, bool byteNormals);

// The open glBegin of a face loop: consecutive triangles share one block, as do consecutive
// quads; every polygon of five or more corners is a GL_POLYGON of its own.
class BKPrimitiveRun
{
public:
    BKPrimitiveRun() = default;
    ~BKPrimitiveRun() { End(); }
    BKPrimitiveRun(const BKPrimitiveRun&) = delete;
    BKPrimitiveRun& operator=(const BKPrimitiveRun&) = delete;

    // Opens the block for a polygon of that many corners (3 or more).
    void Begin(int corners);
    void BeginMode(unsigned int mode);
    void End();

private:
    unsigned int m_eOpen = 0xFFFFFFFFu;
};

// GL_TRIANGLES, GL_QUADS or GL_POLYGON for a polygon of that many corners (3 or more).
unsigned int BKFacePrimitive(int corners);

// The fringe colours of a face-set loop. Indices past the array's end read as 0
// (undefined), so that a result of another item count draws, never reads past its end.
struct BKFringeColoring
{
    const BKColorLegendInterface* legend = nullptr;
    const uint16_t* indices = nullptr;
    int numIndices = 0;
    // BK_COLOR_INDEX_LAYOUT_* of BKOPart.h: 0 none, 1 per polygon, 2 per node, 3 per
    // corner (connectivity position).
    int layout = 0;
    bool textured = false;
    uint8_t alpha = 255;

    uint16_t Index(int i) const { return indices && i >= 0 && i < numIndices ? indices[i] : 0; }
    bool PerPolygon() const { return layout == 1; }
    bool PerVertex() const { return layout == 2 || layout == 3; }
    // The index as glTexCoord2f (s, 0.0125), index 0 at (s of 0, 0.9875), with a textured
    // legend, else as glColor4ub of its colour with the alpha.
    void Emit(uint16_t index) const;
    void EmitPolygon(int polygon) const
    {
        if (PerPolygon())
            Emit(Index(polygon));
    }
    // Corner at connectivity position of node.
    void EmitVertex(int position, int node) const
    {
        if (layout == 2)
            Emit(Index(node));
        else if (layout == 3)
            Emit(Index(position));
    }
};

// Emits index through the legend: glTexCoord2f with a textured legend, else glColor4ub with
// the alpha.
void BKEmitColorIndex(const BKColorLegendInterface& legend, bool textured, uint16_t index,
                      uint8_t alpha);

inline void BKGLVertex(const BKVector& v);

// The edge walk of the line passes over a face set: for every polygon whose flag byte (when
// flags are given) shares no bit with flagMask, the segments whose edge type has edgeBit, and
// single-node polygons as points. Nodes outside the coordinates are skipped. With oneAtATime
// every segment and point gets its own glBegin/glEnd, else the lines form one GL_LINES block
// that points interrupt. vertexColor(position, node) runs before each vertex when given.
struct BKEdgeWalk
{
    const BKIFS* ifs = nullptr;
    const uint8_t* edgeTypes = nullptr;
    const BKVector* coordinates = nullptr;
    int numCoordinates = 0;
    const uint8_t* flags = nullptr;
    int numFlags = 0;
    uint8_t flagMask = 0;
    uint8_t edgeBit = 1;
    bool oneAtATime = false;
    // Smallest polygon size walked (1: points too).
    int minSize = 1;
    // Two-node polygons drawn whatever their edge type.
    bool segmentsAlways = false;

    template <class VertexColor> int Walk(VertexColor&& vertexColor) const;
    int Walk() const
    {
        return Walk([](int, int) {});
    }
    bool Skipped(int polygon) const
    {
        return flags && flagMask && polygon < numFlags && (flags[polygon] & flagMask) != 0;
    }
};

// The shrunken copy of a polygon's corners: each q becomes q + (c - q) f with c the mean of
// the corners. Up to 255 corners (a face set's largest polygon); out must hold count points.
void BKShrinkPolygon(const BKVector* coordinates, const int* nodes, int count, float factor,
                     BKVector* out);

#include "BKOPartDrawSupport.inl"
