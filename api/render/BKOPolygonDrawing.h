// Single polygons, finite elements and box segments in immediate mode, optionally coloured
// through a colour legend by 16-bit colour indices; without a legend no colour is set and
// the current colour or material applies. One glBegin/glEnd pair per polygon.
#pragma once

#include "BKOMath.h"

#include <cstdint>

class BKColorLegendInterface;
class BKDrawContext;

// The polygon of the corners vertices[nodeIndices[0 .. count - 1]]. Filled it is a point,
// line, triangle, quad or polygon by its count, with the polygon normal when asked (3 or
// more corners); else a line loop. Colour indices are per corner, or per node
// (colorIndices[nodeIndices[i]]).
void BKDrawPolygon(const BKVector* vertices, const int* nodeIndices, int count, bool faceNormal,
                   const uint16_t* colorIndices, const BKColorLegendInterface* legend,
                   bool perCorner, bool filled);

// One element of the element-type table whose node k is vertices[elementNodes[k]]: its
// drawing polygons when filled (lighting off for those of fewer than 3 corners), else its
// edges as lines without lighting. Colour indices by the result mapping: 1 node, 2 element,
// 3 element node, 4 element surface, 5 element surface node (face by face, then one for the
// nodes on no face); any other draws without colours. The draw context's lighting ends as
// it was. Nothing for a type outside the table.
void BKDrawElement(BKDrawContext& dc, const BKVector* vertices, const int* elementNodes,
                   int elementType, bool faceNormal, bool filled, int resultMapping,
                   const uint16_t* colorIndices, const BKColorLegendInterface* legend);

// A six-sided box of GL_QUADS: corners P0 to P3 are the first end and P4 to P7 the second
// in the same order, each end two rows (P0 P1 over P2 P3). The first end takes colour
// index a, the second b.
void BKDrawHexahedronQuads(const BKVector corners[8], const BKColorLegendInterface* legend,
                           uint16_t a, uint16_t b);
