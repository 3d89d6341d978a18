// A colour legend for the drawers' tests: index i has the colour (10 i, 200 - i, 7) and the
// texture coordinate s = 0.05 i.
#pragma once

#include "BKOColorLegendInterface.h"

namespace kavtest
{
class FakeColorLegend : public BKColorLegendInterface
{
public:
    explicit FakeColorLegend(bool textured = false) : m_bTextured(textured) {}

    bool GetTexturedFringes() const override { return m_bTextured; }
    BKRGBColor GetColorByIndex(uint16_t index) const override
    {
        return BKRGBColor(static_cast<uint8_t>(10 * index), static_cast<uint8_t>(200 - index), 7);
    }
    float GetTextureSByIndex(uint16_t index) const override { return 0.05f * index; }

    static uint8_t Red(uint16_t index) { return static_cast<uint8_t>(10 * index); }

private:
    bool m_bTextured;
};
} // namespace kavtest
