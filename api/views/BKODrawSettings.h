// A view's draw settings (line and point smoothing, lift factors, mesh and text colours) and
// its part attributes (a draw style forced on every part).
#pragma once

#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKDrawSettings : public BKViewSettingsItem
{
public:
    BKDrawSettings();

    void SetSmoothLines(bool on) { Store(m_bSmoothLines, on); }
    void SetSmoothPoints(bool on) { Store(m_bSmoothPoints, on); }
    // The factors: false, and nothing changed, for a value equal to the stored one within
    // the relative tolerance.
    bool SetMeshFactor(float factor) { return StoreFactor(m_fMeshFactor, factor); }
    bool SetVecAndLabelLift(float factor) { return StoreFactor(m_fVecAndLabelLift, factor); }
    bool SetVisualPriorityFactor(float factor)
    {
        return StoreFactor(m_fVisualPriorityFactor, factor);
    }
    void SetMeshColor(const BKRGBColor& c) { Store(m_MeshColor, c); }
    void SetOutlineMeshColor(const BKRGBColor& c) { Store(m_OutlineMeshColor, c); }
    void SetTextColor(const BKRGBColor& c) { Store(m_TextColor, c); }
    void SetHiddenLineObscure(bool on) { Store(m_bHiddenLineObscure, on); }

    bool GetSmoothLines() const { return m_bSmoothLines; }
    bool GetSmoothPoints() const { return m_bSmoothPoints; }
    float GetMeshFactor() const { return m_fMeshFactor; }
    float GetVecAndLabelLift() const { return m_fVecAndLabelLift; }
    float GetVisualPriorityFactor() const { return m_fVisualPriorityFactor; }
    const BKRGBColor& GetMeshColor() const { return m_MeshColor; }
    const BKRGBColor& GetOutlineMeshColor() const { return m_OutlineMeshColor; }
    const BKRGBColor& GetTextColor() const { return m_TextColor; }
    bool GetHiddenLineObscure() const { return m_bHiddenLineObscure; }

private:
    bool StoreFactor(float& field, float value);

    bool m_bSmoothLines;
    bool m_bSmoothPoints;
    float m_fMeshFactor;
    float m_fVecAndLabelLift;
    float m_fVisualPriorityFactor;
    BKRGBColor m_MeshColor;
    BKRGBColor m_OutlineMeshColor;
    BKRGBColor m_TextColor;
    bool m_bHiddenLineObscure;
};

class BKViewPartAttributes : public BKViewSettingsItem
{
public:
    // Every part keeps its own draw style.
    static constexpr int OWN_DRAW_STYLE = 7;

    BKViewPartAttributes();

    // 0 to 6 force that draw style on every part of the view.
    int GetDrawStyleOverride() const { return m_iDrawStyleOverride; }

private:
    int32_t m_iDrawStyleOverride;
};
