// What the drawers of the rendering layer need of a colour legend: the colour or the legend
// texture coordinate of a 16-bit colour index. The colour legend of the frame sets implements
// it; the drawers take this interface so that the rendering layer does not depend on it.
//
// Colour indices: 0 undefined, 1 below the legend range, 2 above it, 3 + k level k.
#pragma once

#include "BKOValues.h"

#include <cstdint>

class BKColorLegendInterface
{
public:
    virtual ~BKColorLegendInterface() = default;

    // Whether indices are drawn as coordinates of the legend texture rather than as colours.
    virtual bool GetTexturedFringes() const = 0;
    // RGB of a colour index, and its s coordinate along the legend texture. Indices the
    // legend does not know answer as index 0.
    virtual BKRGBColor GetColorByIndex(uint16_t index) const = 0;
    virtual float GetTextureSByIndex(uint16_t index) const = 0;

    // (s of the index, 0.0125); index 0 (undefined) lies in the texture's other row, at
    // (s of index 0, 0.9875).
    void GetTextureCoordinateByIndex(uint16_t index, float& s, float& t) const
    {
        s = GetTextureSByIndex(index);
        t = index == 0 ? 0.9875f : 0.0125f;
    }
    // glColor4ub of the index's colour with the alpha.
    void SetGLColorByIndex(uint16_t index, uint8_t alpha) const;
    // The index's texture coordinate in textured mode, else its colour with alpha 255.
    void ApplyColorIndex(uint16_t index) const;
};

// ApplyColorIndex of the legend; nothing without one.
inline void BKApplyColorIndex(const BKColorLegendInterface* legend, uint16_t index)
{
    if (legend)
        legend->ApplyColorIndex(index);
}
