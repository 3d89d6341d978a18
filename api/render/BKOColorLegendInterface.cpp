/*
 * Sends a colour index to GL as current state, either a legend texture coordinate or a colour, so
 * it must precede the vertices it applies to.
 */
#include "BKOColorLegendInterface.h"

#include <GL/gl.h>

void BKColorLegendInterface::SetGLColorByIndex(uint16_t index, uint8_t alpha) const
{
    const BKRGBColor color = GetColorByIndex(index);
    glColor4ub(color.r, color.g, color.b, alpha);
}

void BKColorLegendInterface::ApplyColorIndex(uint16_t index) const
{
    if (GetTexturedFringes())
    {
        float s, t;
        GetTextureCoordinateByIndex(index, s, t);
        glTexCoord2f(s, t);
    }
    else
        SetGLColorByIndex(index, 255);
}
