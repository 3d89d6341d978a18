// Small shapes in immediate-mode OpenGL: arrow heads, segments and rectangles, 2D plot
// markers, GLU spheres and disks, and cylinders, pipes and cones along +z or between two
// points. They keep no state and draw with the current colour, material and matrices, in the
// coordinates of the current model-view matrix; the 2D helpers take window coordinates under
// an orthographic projection the caller has set.
//
// The solids can be coloured per end by 16-bit colour indices through a colour legend;
// without a legend they set no colour. Caps: 0 none, 1 a flat disk, 2 a sphere of the end's
// radius.
#pragma once

#include "BKOMath.h"
#include "BKOValues.h"

#include <cstdint>

class BKBitmapFont;
class BKColorLegendInterface;
class BKDrawContext;

enum : int
{
    BK_SHAPE_CAP_NONE = 0,
    BK_SHAPE_CAP_DISK = 1,
    BK_SHAPE_CAP_SPHERE = 2,
};

// A head at the end of the segment start to end, sized relative to the segment's length
// (size 1: 0.2 of it long, 0.1 wide). Styles 1, 101 and 999 two crossed triangles pointing at
// the end; 2 and 102 pointing back; 3 and 103 two heads one behind the other; 4 the outlines
// of style 1; 105 a bar across the end; any other nothing. Nothing for a segment shorter
// than 1e-5.
void BKDrawArrowHead(const BKVector& start, const BKVector& end, float size, int style);

// The corners of that head without drawing it, for callers that collect many heads: how many
// there are (0 when nothing is drawn) and how they join, triangles or outlines of triangles
// by threes, lines by twos.
enum class BKArrowHeadKind
{
    TRIANGLES,
    LOOPS,
    LINES,
};
constexpr int BK_ARROW_HEAD_MAX_VERTICES = 12;
int BKGetArrowHead(const BKVector& start, const BKVector& end, float size, int style,
                   BKVector (&vertices)[BK_ARROW_HEAD_MAX_VERTICES], BKArrowHeadKind& kind);

void BKDrawLineSegment(const BKVector& a, const BKVector& b);
void BKDrawRectangleOutline2D(float x0, float y0, float x1, float y1);
void BKDrawRectOutline(const BKFloatRect& rect);
// Centred on the origin in z = 0; filled with the normal +z, else its outline.
void BKDrawRectangle(float width, float height, bool filled);
void BKDrawRectangleAt(const BKVector& point, float width, float height, bool filled);
// Sets the depth of the draw context's viewport to nearly far, colours untouched, so that a
// corner overlay drawn next lies over the scene; leaves lighting off and depth tests on.
void BKClearViewportDepth(BKDrawContext& dc);

// A marker of a 2D plot curve: types 1 to 10 are shapes (square, triangle, cross, diamond,
// star, dash, plus, octagon, open square, open octagon), 100 to 801 the letter codes "A" to
// "ZZ"; size in pixels.
class BKPlotMarker
{
public:
    BKPlotMarker() : m_iType(1), m_iSize(7), m_color(0, 0, 0) {}
    BKPlotMarker(int type, int size, const BKRGBColor& color)
        : m_iType(type), m_iSize(size), m_color(color)
    {
    }

    // At the window position, in the marker's colour; letter codes are drawn with the font.
    void Draw(float x, float y, BKBitmapFont* font) const;

    // The letters of a letter-code type: 100 "A" to 125 "Z", 126 "AA" to 801 "ZZ"; false
    // (out empty) for any other type.
    static bool GetLetterCode(int type, char out[3]);

    int32_t m_iType;
    int32_t m_iSize;
    BKRGBColor m_color;
};

// GLU spheres at the origin (or the point), outward normals, smooth or per facet.
void BKDrawSphere(float radius, int slices, int stacks, bool smooth);
void BKDrawSphereAt(const BKVector& point, float radius, int slices, int stacks, bool smooth);
// A GLU partial disk in z = 0; angles in radians, 0 along +y, clockwise towards +x. Filled
// with the normal +z, else its silhouette.
void BKDrawPartialDisk(float innerRadius, float outerRadius, int slices, int loops,
                       float startAngle, float sweepAngle, bool filled);

// The world size that keeps factor of the window at the point's depth; with a scene matrix
// the point is carried through it in place.
float BKComputeConstantScreenScale(const BKDrawContext& dc, BKVector& point, float factor);
// A sphere of that size, at most half the scene extent, at the point; returns the radius.
float BKDrawSphereConstantSize(const BKDrawContext& dc, const BKVector& point, float factor,
                               int segments, bool smooth);
// A sphere at a point already carried through the scene matrix (as the constant-size scale
// leaves it), drawn under the inverse of that matrix.
void BKDrawSphereInScene(const BKDrawContext& dc, const BKVector& scenePoint, float radius,
                         int segments, bool smooth);

// Solids along +z from the origin, and the same placed from start to end.
void BKDrawCylinderZ(float radius, float length, int segments, bool smooth,
                     const BKColorLegendInterface* legend, uint16_t baseColor, uint16_t topColor,
                     int baseCap, int topCap);
void BKDrawCylinderBetween(const BKVector& start, const BKVector& end, float radius, bool smooth,
                           int segments, const BKColorLegendInterface* legend, uint16_t startColor,
                           uint16_t endColor, int startCap, int endCap);
// A hollow cylinder: outer and inner walls, and rings (or spheres) as caps.
void BKDrawPipeBetween(const BKVector& start, const BKVector& end, float outerRadius,
                       float wallThickness, bool smooth, int segments,
                       const BKColorLegendInterface* legend, uint16_t startColor, uint16_t endColor,
                       int startCap, int endCap);
// A cone or truncated cone from the base radius at z = 0 to the top radius at the length.
void BKDrawConeZ(float baseRadius, float topRadius, float length, int segments, bool smooth,
                 const BKColorLegendInterface* legend, uint16_t baseColor, uint16_t topColor,
                 int baseCap, int topCap);
void BKDrawConeBetween(const BKVector& start, const BKVector& end, float baseRadius,
                       float topRadius, int segments, bool smooth,
                       const BKColorLegendInterface* legend, uint16_t startColor, uint16_t endColor,
                       int startCap, int endCap);
