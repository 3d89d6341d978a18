// A view's fog: linear from a start over a range (or to the far clipping plane), or
// exponential, in its own colour or the background's.
#pragma once

#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKBackground;
class BKDrawContext;

class BKFog : public BKViewSettingsItem
{
public:
    enum : int
    {
        LINEAR = 0,
        EXP = 1,
        EXP2 = 2,
    };

    BKFog();

    void SetEnable(bool on) { Store(m_bEnable, on); }
    void SetMode(int mode) { Store(m_iMode, mode); }
    void SetLinearStart(float start) { Store(m_fLinearStart, start); }
    void SetLinearRange(float range) { Store(m_fLinearRange, range); }
    // The linear fog reaches the far clipping plane.
    void SetLinearExtends(bool on) { Store(m_bLinearExtends, on); }
    void SetDensity(float density) { Store(m_fDensity, density); }
    void SetColor(const BKRGBColor& color) { Store(m_Color, color); }
    void SetUseBackgroundColor(bool on) { Store(m_bUseBackgroundColor, on); }

    bool GetEnable() const { return m_bEnable; }
    int GetMode() const { return m_iMode; }
    float GetLinearStart() const { return m_fLinearStart; }
    float GetLinearRange() const { return m_fLinearRange; }
    bool GetLinearExtends() const { return m_bLinearExtends; }
    float GetDensity() const { return m_fDensity; }
    const BKRGBColor& GetColor() const { return m_Color; }
    bool GetUseBackgroundColor() const { return m_bUseBackgroundColor; }

    // The end of the linear fog for the view's far clipping distance.
    float GetLinearEnd(float farDistance) const;
    // The fog colour: the background's centre colour when asked for and given.
    const BKRGBColor& GetEffectiveColor(const BKBackground* background) const;
    // Switches the fog on for the model; nothing while disabled.
    void Apply(BKDrawContext& dc, float farDistance, const BKBackground* background) const;

private:
    bool m_bEnable;
    int32_t m_iMode;
    float m_fLinearStart;
    float m_fLinearRange;
    bool m_bLinearExtends;
    float m_fDensity;
    BKRGBColor m_Color;
    bool m_bUseBackgroundColor;
};
