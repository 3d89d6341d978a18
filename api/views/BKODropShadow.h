// The drop-shadow switches of a view: whether and where the model's shadow is drawn and how
// the model is clipped against the shadow plane. The shadow image itself is rendered by the
// view's drawing.
#pragma once

#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cfloat>
#include <cstdint>

class BKDropShadow : public BKViewSettingsItem
{
public:
    enum : int
    {
        FOLLOW_MODEL = 0,
        BELOW_MODEL = 1,
        BOTTOM = 2,
    };

    BKDropShadow();

    void SetShow(bool on) { Store(m_bShow, on); }
    void SetShadowType(int type) { Store(m_iShadowType, type); }
    void SetColor(const BKRGBColor& c) { Store(m_Color, c); }
    // Distance from the rotation point to the shadow plane; FLT_MAX switches it off.
    void SetFixedDistance(float distance) { Store(m_fFixedDistance, distance); }
    void SetClipModel(bool on) { Store(m_bClipModel, on); }
    void SetClipShadowModel(bool on) { Store(m_bClipShadowModel, on); }
    void SetOverlayModelOnShadow(bool on) { Store(m_bOverlayModelOnShadow, on); }

    bool GetShow() const { return m_bShow; }
    int GetShadowType() const { return m_iShadowType; }
    const BKRGBColor& GetColor() const { return m_Color; }
    float GetFixedDistance() const { return m_fFixedDistance; }
    bool GetClipModel() const { return m_bClipModel; }
    bool GetClipShadowModel() const { return m_bClipShadowModel; }
    bool GetOverlayModelOnShadow() const { return m_bOverlayModelOnShadow; }

private:
    bool m_bShow = false;
    int32_t m_iShadowType = BOTTOM;
    BKRGBColor m_Color{64, 64, 64};
    float m_fFixedDistance = FLT_MAX;
    bool m_bClipModel = false;
    bool m_bClipShadowModel = true;
    bool m_bOverlayModelOnShadow = false;
};

// The stereo settings of a view.
class BKStereo : public BKViewSettingsItem
{
public:
    BKStereo() { SetClassName("BKStereo"); }

    void SetStereoOn(bool on) { Store(m_bStereoOn, on); }
    bool IsStereoOn() const { return m_bStereoOn; }

private:
    bool m_bStereoOn = false;
};
