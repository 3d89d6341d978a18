/*
 * Sets the defaults of a view's draw settings and part attributes, and compares factors before
 * storing them.
 */
#include "BKODrawSettings.h"

#include "BKOMath.h"

BKDrawSettings::BKDrawSettings()
    : m_bSmoothLines(false), m_bSmoothPoints(false), m_fMeshFactor(1.0f), m_fVecAndLabelLift(1.0f),
      m_fVisualPriorityFactor(1.0f), m_MeshColor(255, 255, 255), m_OutlineMeshColor(255, 255, 255),
      m_TextColor(255, 255, 255), m_bHiddenLineObscure(false)
{
    SetClassName("BKDrawSettings");
}

bool BKDrawSettings::StoreFactor(float& field, float value)
{
    // The comparison is with the stored value, so a run of tiny steps is stored once their sum
    // exceeds the tolerance.
    if (BKIsEqualRelative(field, value))
        return false;
    Store(field, value);
    return true;
}

BKViewPartAttributes::BKViewPartAttributes() : m_iDrawStyleOverride(OWN_DRAW_STYLE)
{
    SetClassName("BKViewPartAttributes");
}
