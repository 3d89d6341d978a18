// What the drawing files of the display part share: the GL matrix scopes of a draw, the
// move-as styles, and the face-set inputs and fringe colourings made from a part.
#pragma once

#include "BKOPartDrawSupport.h"
#include "BKOPartFaceLoops.h"
#include "BKOValues.h"

#include <cstdint>

class BKColorLegendInterface;
class BKDrawContext;
class BKElementExpansionManager;
class BKIntArray;
class BKPart;
class BKPartColorLegend;
class BKPartDrawAttributes;
class BKPartIFS;
class BKPartViewSettings;
class BKVectorArray;

namespace bkpartdraw
{
// The style while navigating in a move-as mode: 1 (box) gives 7, which draws nothing;
// 2, 3 and 4 give points, lines and outline.
int MoveAsStyle(int style, const BKPartViewSettings& viewSettings, bool navigating);

// Pushes the model-view matrix and moves it toward the eye by the draw context's depth
// offset for the factor; pops at the end of the scope.
class LiftScope
{
public:
    LiftScope(BKDrawContext& dc, float factor, bool on = true);
    ~LiftScope();
    LiftScope(const LiftScope&) = delete;
    LiftScope& operator=(const LiftScope&) = delete;

private:
    bool m_bOn;
};

// The part's draw matrix on the model-view stack and as the draw context's model matrix
// (cleared without one), with the front face turned for a mirroring matrix; all restored
// at the end of the scope.
class MatrixScope
{
public:
    MatrixScope(const BKPart& part, BKDrawContext& dc);
    ~MatrixScope();
    MatrixScope(const MatrixScope&) = delete;
    MatrixScope& operator=(const MatrixScope&) = delete;

private:
    BKDrawContext& m_dc;
    bool m_bPushed = false;
    bool m_bFrontChanged = false;
    bool m_bOldClockwise = false;
};

// Entries of an index array the part hands out, found by which array it is.
int CountColorIndices(const BKPart& part, const uint16_t* indices, int layout);
// The part's fringe colour indices through the legend; false without indices.
bool MakeFringeColoring(const BKPart& part, const BKColorLegendInterface& legend, uint8_t alpha,
                        BKFringeColoring& out, int* fringeType);
// The scalar result's per-node indices (its own for a node result, else the node averages).
bool MakeNodeColoring(const BKPart& part, const BKColorLegendInterface& legend,
                      BKFringeColoring& out);
// The part's face set, drawn coordinates and normals, with its flags when some are used.
BKFaceLoopInput SurfaceInput(const BKPart& part, const BKPartViewSettings& viewSettings,
                             bool smooth, uint8_t mask);
// The edge walk of a face set on the coordinates, with the flags of flagsOf when given.
BKEdgeWalk EdgeWalk(const BKPartIFS& ifs, const BKVectorArray& coordinates, const BKPart* flagsOf,
                    uint8_t mask, uint8_t edgeBit, bool oneAtATime);
void SetColor(const BKRGBColor& color, uint8_t alpha);
BKRGBColor ByteColor(const float* rgb);
// The legend's colour index of a value.
uint16_t LegendIndex(const BKPartColorLegend& legend, float value);
// The elements' expansion manager when the part draws its elements expanded, else null.
const BKElementExpansionManager* ExpansionManager(const BKPart& part);
// The state of the shrunken drawings: unlit lines in the line width, or surfaces lit per
// the attributes in the polygon line width and point size, with colour material.
void BeginShrunkenState(BKDrawContext& dc, const BKPartDrawAttributes& da, bool asLines);
// Shading for fringes of the mapping and, with a textured legend, white with its texture
// bound; whether it is textured.
bool BeginShrunkenFringes(const BKPart& part, BKDrawContext& dc, const BKPartColorLegend& legend,
                          const BKPartDrawAttributes& da, int mapping);
// A face set of line polygons through the expansions (in the fringe colours with a legend),
// then their mesh when the part and the manager ask for it; false, nothing drawn, unless the
// part draws expanded and its face set holds only line polygons.
bool DrawExpandedFaceSet(BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs,
                         const BKPartColorLegend* legend);

// The two-node polygons whose element has an expansion: drawn expanded, or not at all when
// the expansion is switched off, never as lines.
class ExpandedLineFilter : public BKLinePolygonFilter
{
public:
    ExpandedLineFilter(const BKPartIFS& ifs, const BKElementExpansionManager& manager);
    bool IsDrawnOtherwise(int polygon) const override;

private:
    const BKIntArray* m_pElementIndices;
    const BKElementExpansionManager& m_manager;
};

// The points and lines of a face pass after its faces, points unlit and lines in the part's
// line drawing, then the beams among them expanded to their solids: lit when beamsLit (else
// unlit), in the fringe colours with a legend.
void DrawSmallPolygons(BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs,
                       BKFaceLoopInput in, const BKFaceLoopResult& faces,
                       const BKFringeColoring* coloring, const BKPartColorLegend* legend,
                       const BKIntArray* list, uint8_t mask, bool beamsLit);
} // namespace bkpartdraw
