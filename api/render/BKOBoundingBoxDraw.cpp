// BKBoundingBox::Draw: the box is a foundation value, but its drawing needs the draw context
// of the rendering layer, so it is defined here.
#include "BKOBoundingBox.h"

#include "BKODrawContext.h"
#include "BKOValues.h"

#include <GL/gl.h>

namespace
{
// Edge e runs along axis e / 4: edges 0 to 3 along x, 4 to 7 along y, 8 to 11 along z. The axis
// colours and the label values both rely on s_aiEdges keeping this order.
constexpr int kEdgesPerAxis = 4;
constexpr int kLabelIntervals = 10;
constexpr float kLabelValueScale = 1.0f;
constexpr BKRGBColor kLabelColor(255, 255, 255);
constexpr BKRGBColor kAxisColors[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

float AxisValue(const BKVector& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

void SetColor(BKDrawContext& dc, const BKRGBColor& color)
{
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    dc.SetColor3ub(rgb);
}
} // namespace

void BKBoundingBox::Draw(BKDrawContext& drawContext, bool solid, bool labels,
                         const BKRGBColor* color) const
{
    BKVector g[8];
    GetFaces(g);
    if (solid)
    {
        for (int f = 0; f < 6; ++f)
        {
            glBegin(GL_POLYGON);
            // The address of x is passed as an array of three floats, so x, y and z of BKVector
            // must stay adjacent and in this order.
            glNormal3fv(&s_avFaceNormals[f].x);
            for (int k = 0; k < 4; ++k)
                glVertex3fv(&g[s_aiFaces[f][k]].x);
            glEnd();
        }
    }
    else
    {
        // The colour is applied to the wireframe only; solid faces take whatever GL colour is
        // current.
        if (color)
            SetColor(drawContext, *color);
        glBegin(GL_LINES);
        for (int e = 0; e < 12; ++e)
        {
            // Without a given colour the axis colour changes at e = 0, 4 and 8, which GL permits
            // between glBegin and glEnd.
            if (!color && e % kEdgesPerAxis == 0)
                SetColor(drawContext, kAxisColors[e / kEdgesPerAxis]);
            glVertex3fv(&g[s_aiEdges[e][0]].x);
            glVertex3fv(&g[s_aiEdges[e][1]].x);
        }
        glEnd();
    }
    if (!labels)
        return;
    for (int e = 0; e < 12; ++e)
    {
        // Labels count from the start corner's own coordinate on the edge's axis.
        const BKVector& start = g[s_aiEdges[e][0]];
        drawContext.DrawDimensionLine(start, g[s_aiEdges[e][1]], kLabelColor, kLabelIntervals,
                                      AxisValue(start, e / kEdgesPerAxis), kLabelValueScale, u"%g",
                                      false);
    }
}
