/*
 * Draws polygons, finite elements and boxes with immediate-mode OpenGL calls, so a GL context must
 * be current on the calling thread. An element is looked up in the static element-type table and
 * split into its drawing polygons, each of which goes through the single-polygon routine with its
 * colour indices already resolved per corner. Unfilled elements bypass that routine and put their
 * edges into one GL_LINES block. The legend applies an index just before the vertex it belongs to.
 */
#include "BKOPolygonDrawing.h"

#include "BKOArray.h"
#include "BKOColorLegendInterface.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOIntersection.h"

#include <GL/gl.h>

namespace
{
// These are the numbers callers pass as the result mapping, so their values are fixed by the
// interface; 0 is left free and stands for drawing without colours.
enum : int
{
    MAPPING_NODE = 1,
    MAPPING_ELEMENT = 2,
    MAPPING_ELEMENT_NODE = 3,
    MAPPING_ELEMENT_SURFACE = 4,
    MAPPING_ELEMENT_SURFACE_NODE = 5,
};

GLenum FilledPrimitive(int count)
{
    switch (count)
    {
    case 1:
        return GL_POINTS;
    case 2:
        return GL_LINES;
    case 3:
        return GL_TRIANGLES;
    case 4:
        return GL_QUADS;
    default:
        return GL_POLYGON;
    }
}

// The colour index of one corner of a drawing polygon by the mapping; 0 (undefined) where
// the polygon lies on no face. Element-surface-node indices run face by face and end with
// the one of the nodes on no face (the centre of a Quad_9).
uint16_t CornerColorIndex(const BKElementTypeInfo& type, const BKElementSurfacePolygon& polygon,
                          int local, int node, int mapping, const uint16_t* colorIndices,
                          const BKIntArray& faceOffsets)
{
    switch (mapping)
    {
    case MAPPING_NODE:
        return colorIndices[node];
    case MAPPING_ELEMENT:
        return colorIndices[0];
    case MAPPING_ELEMENT_NODE:
        return colorIndices[local];
    case MAPPING_ELEMENT_SURFACE:
        // A face number at or past the type's face count marks a polygon on no face; it gets index
        // 0 instead of reading past the per-face array.
        return polygon.m_iFace >= type.m_iNumFaces ? 0 : colorIndices[polygon.m_iFace];
    default:
    {
        if (polygon.m_iFace >= type.m_iNumFaces || polygon.m_iFace >= faceOffsets.GetCount())
            return 0;
        // The node's position within the face is added to the start of the face's block. With
        // offsets 0, 4, 8 the third node of face 1 has index 4 + 2 = 6.
        const BKElementFace& face = type.m_pFaces[polygon.m_iFace];
        for (int k = 0; k < face.m_iNumNodes; ++k)
        {
            if (face.m_aiNodes[k] == local)
                return colorIndices[faceOffsets[polygon.m_iFace] + k];
        }
        return colorIndices[BKElementTypeGetNumFaceNodes(type.m_iType)];
    }
    }
}
} // namespace

void BKDrawPolygon(const BKVector* vertices, const int* nodeIndices, int count, bool faceNormal,
                   const uint16_t* colorIndices, const BKColorLegendInterface* legend,
                   bool perCorner, bool filled)
{
    if (count <= 0)
        return;
    if (filled)
    {
        // Fewer than three corners span no plane, so they get no normal. The normal is set once
        // before glBegin and applies to every corner.
        if (faceNormal && count > 2)
        {
            BKVector normal;
            BKComputePolygonNormal(nodeIndices, count, vertices, normal);
            glNormal3f(normal.x, normal.y, normal.z);
        }
        glBegin(FilledPrimitive(count));
    }
    else
        glBegin(GL_LINE_LOOP);
    const bool colours = legend && colorIndices;
    for (int i = 0; i < count; ++i)
    {
        const int node = nodeIndices[i];
        // The colour has to be set before glVertex3f, which captures the current attributes. With
        // nodeIndices {7, 9} the second corner reads colorIndices[1] per corner but
        // colorIndices[9] per node.
        if (colours)
            legend->ApplyColorIndex(perCorner ? colorIndices[i] : colorIndices[node]);
        const BKVector& v = vertices[node];
        glVertex3f(v.x, v.y, v.z);
    }
    glEnd();
}

void BKDrawElement(BKDrawContext& dc, const BKVector* vertices, const int* elementNodes,
                   int elementType, bool faceNormal, bool filled, int resultMapping,
                   const uint16_t* colorIndices, const BKColorLegendInterface* legend)
{
    if (elementType < 0 || elementType >= BK_NUM_ELEMENT_TYPES)
        return;
    const BKElementTypeInfo& type = BKElementTypeTable[elementType];
    // From here on a mapping of 0 means no colours, so the code below tests this one value and
    // never reads a null colorIndices.
    int mapping = colorIndices && resultMapping >= MAPPING_NODE &&
                          resultMapping <= MAPPING_ELEMENT_SURFACE_NODE
                      ? resultMapping
                      : 0;
    BKIntArray faceOffsets;
    if (mapping == MAPPING_ELEMENT_SURFACE_NODE &&
        !BKElementTypeGetFaceNodeOffsets(elementType, faceOffsets))
        mapping = 0;
    const bool wasLit = dc.IsLightingOn();
    if (filled)
    {
        for (int p = 0; p < type.m_iNumSurfacePolygons; ++p)
        {
            const BKElementSurfacePolygon& polygon = type.m_pSurfacePolygons[p];
            const int count = polygon.m_iNumNodes > 8 ? 8 : polygon.m_iNumNodes;
            int corners[8];
            uint16_t colours[8];
            for (int k = 0; k < count; ++k)
            {
                const int local = polygon.m_aiNodes[k];
                corners[k] = elementNodes[local];
                if (mapping != 0)
                    colours[k] = CornerColorIndex(type, polygon, local, corners[k], mapping,
                                                  colorIndices, faceOffsets);
            }
            // Lighting is switched before BKDrawPolygon opens its glBegin block, since GL rejects
            // changes such as glEnable inside one. The value comes from wasLit and not from the
            // present state, so a two-corner polygon does not leave the faces after it unlit.
            dc.SetLighting(count < 3 ? false : wasLit);
            if (mapping != 0)
                BKDrawPolygon(vertices, corners, count, faceNormal, colours, legend, true, true);
            else
                BKDrawPolygon(vertices, corners, count, faceNormal, nullptr, nullptr, true, true);
        }
    }
    else
    {
        dc.SetLighting(false);
        const bool colours = legend && mapping != 0;
        glBegin(GL_LINES);
        // One colour serves the whole element, so it is set once ahead of the loop. The two
        // surface mappings set no colour for edges, and the current one applies.
        if (colours && mapping == MAPPING_ELEMENT)
            legend->ApplyColorIndex(colorIndices[0]);
        for (int e = 0; e < type.m_iNumEdges; ++e)
        {
            for (const int local : {type.m_pEdges[e].m_iNodeA, type.m_pEdges[e].m_iNodeB})
            {
                const int node = elementNodes[local];
                if (colours && mapping == MAPPING_NODE)
                    legend->ApplyColorIndex(colorIndices[node]);
                else if (colours && mapping == MAPPING_ELEMENT_NODE)
                    legend->ApplyColorIndex(colorIndices[local]);
                const BKVector& v = vertices[node];
                glVertex3f(v.x, v.y, v.z);
            }
        }
        glEnd();
    }
    dc.SetLighting(wasLit);
}

void BKDrawHexahedronQuads(const BKVector corners[8], const BKColorLegendInterface* legend,
                           uint16_t a, uint16_t b)
{
    // Per face: the three corners of its normal, then its four corners, each with the end
    // colour to set before it ('A', 'B') or none (0) where the colour does not change.
    struct Face
    {
        uint8_t normal[3];
        uint8_t corner[4];
        char colour[4];
    };
    // A colour entry of 0 keeps the colour already set, so the corner order matters. In the third
    // face corners 0, 4, 5, 1 get A, B, B (kept) and A, which fits corners 0 to 3 taking a and 4
    // to 7 taking b. Each face sets the colour of its first corner, because the face before may
    // have ended on the other one.
    static constexpr Face kFaces[6] = {
        {{0, 1, 3}, {0, 1, 3, 2}, {'A', 0, 0, 0}},     {{4, 6, 7}, {4, 6, 7, 5}, {'B', 0, 0, 0}},
        {{0, 4, 5}, {0, 4, 5, 1}, {'A', 'B', 0, 'A'}}, {{2, 3, 7}, {2, 3, 7, 6}, {'A', 0, 'B', 0}},
        {{0, 2, 6}, {0, 2, 6, 4}, {'A', 0, 'B', 0}},   {{3, 1, 5}, {3, 1, 5, 7}, {'A', 0, 'B', 0}},
    };
    glBegin(GL_QUADS);
    for (const Face& face : kFaces)
    {
        BKVector normal;
        BKTriangleNormal(corners[face.normal[0]], corners[face.normal[1]], corners[face.normal[2]],
                         normal, true);
        glNormal3f(normal.x, normal.y, normal.z);
        for (int k = 0; k < 4; ++k)
        {
            if (legend && face.colour[k] != 0)
                legend->ApplyColorIndex(face.colour[k] == 'A' ? a : b);
            const BKVector& v = corners[face.corner[k]];
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}
