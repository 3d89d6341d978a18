#include "BKOFog.h"

#include "BKOBackground.h"
#include "BKODrawContext.h"

#include <GL/gl.h>

BKFog::BKFog()
    : m_bEnable(false), m_iMode(LINEAR), m_fLinearStart(0.0f), m_fLinearRange(1.0f),
      m_bLinearExtends(true), m_fDensity(0.35f), m_Color(0, 0, 0), m_bUseBackgroundColor(true)
{
    SetClassName("BKFog");
}

float BKFog::GetLinearEnd(float farDistance) const
{
    if (m_bLinearExtends && farDistance > 0.0f)
        return farDistance < m_fLinearStart ? m_fLinearStart : farDistance;
    return m_fLinearStart + m_fLinearRange;
}

const BKRGBColor& BKFog::GetEffectiveColor(const BKBackground* background) const
{
    return m_bUseBackgroundColor && background ? background->GetCenterColor() : m_Color;
}

void BKFog::Apply(BKDrawContext& dc, float farDistance, const BKBackground* background) const
{
    if (!m_bEnable)
        return;
    if (m_iMode == LINEAR)
    {
        glFogi(GL_FOG_MODE, GL_LINEAR);
        glFogf(GL_FOG_START, m_fLinearStart);
        glFogf(GL_FOG_END, GetLinearEnd(farDistance));
    }
    else
    {
        glFogi(GL_FOG_MODE, m_iMode == EXP ? GL_EXP : GL_EXP2);
        glFogf(GL_FOG_DENSITY, m_fDensity);
    }
    float color[4] = {0, 0, 0, 0};
    GetEffectiveColor(background).GetFloats(color);
    glFogfv(GL_FOG_COLOR, color);
    glHint(GL_FOG_HINT, GL_NICEST);
    dc.SetFog(true);
}
