// The two axis crosses of a view: the fixed cross, a triad in a corner that turns with the
// model but keeps its place and pixel size, and the origin cross, a triad at a model point
// scaled to the scene.
#pragma once

#include "BKOMath.h"
#include "BKOString.h"
#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cstdint>

class BKDrawContext;

class BKAxisCross : public BKViewSettingsItem
{
public:
    enum : int
    {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        BOTTOM_LEFT = 2,
        BOTTOM_RIGHT = 3,
        CENTER = 4,
    };

    BKAxisCross();

    void SetShowFixed(bool on) { Store(m_bShowFixed, on); }
    void SetShowOrigin(bool on) { Store(m_bShowOrigin, on); }
    void SetFixedDraw3D(bool on) { Store(m_bFixedDraw3D, on); }
    void SetOriginDraw3D(bool on) { Store(m_bOriginDraw3D, on); }
    // Radii and head lengths of the 3D arrows, relative to the arrow length.
    void SetFixed3DShaftRadius(float r) { Store(m_fFixed3DShaftRadius, r); }
    void SetFixed3DHeadRadius(float r) { Store(m_fFixed3DHeadRadius, r); }
    void SetFixed3DHeadLength(float l) { Store(m_fFixed3DHeadLength, l); }
    void SetOrigin3DShaftRadius(float r) { Store(m_fOrigin3DShaftRadius, r); }
    void SetOrigin3DHeadRadius(float r) { Store(m_fOrigin3DHeadRadius, r); }
    void SetOrigin3DHeadLength(float l) { Store(m_fOrigin3DHeadLength, l); }
    void SetFixedAnchor(int anchor) { Store(m_iFixedAnchor, anchor); }
    // Pixels, x and y together.
    void SetFixedOffset(const BKIntPair& offset) { Store(m_FixedOffset, offset); }
    void SetFixedSize(const BKIntPair& size) { Store(m_FixedSize, size); }
    void SetDimInwardAxis(bool on) { Store(m_bDimInwardAxis, on); }
    void SetOrigin(const BKVector& origin) { Store(m_vOrigin, origin); }
    // Fraction of the scene extent.
    void SetOriginAxisSize(float size) { Store(m_fOriginAxisSize, size); }
    void SetOriginSphere(bool on) { Store(m_bOriginSphere, on); }
    void SetOriginMaxTicks(int n) { Store(m_iOriginMaxTicks, n); }
    void SetXAxis(const BKVector& v) { Store(m_avAxes[0], v); }
    void SetYAxis(const BKVector& v) { Store(m_avAxes[1], v); }
    void SetZAxis(const BKVector& v) { Store(m_avAxes[2], v); }
    void SetXAxisName(const BKString& s) { Store(m_asNames[0], s); }
    void SetYAxisName(const BKString& s) { Store(m_asNames[1], s); }
    void SetZAxisName(const BKString& s) { Store(m_asNames[2], s); }
    void SetXAxisColor(const BKRGBColor& c) { Store(m_aColors[0], c); }
    void SetYAxisColor(const BKRGBColor& c) { Store(m_aColors[1], c); }
    void SetZAxisColor(const BKRGBColor& c) { Store(m_aColors[2], c); }
    // Arrow heads of the line mode.
    void SetArrowSize(float size) { Store(m_fArrowSize, size); }

    bool GetShowFixed() const { return m_bShowFixed; }
    bool GetShowOrigin() const { return m_bShowOrigin; }
    bool GetFixedDraw3D() const { return m_bFixedDraw3D; }
    bool GetOriginDraw3D() const { return m_bOriginDraw3D; }
    float GetFixed3DShaftRadius() const { return m_fFixed3DShaftRadius; }
    float GetFixed3DHeadRadius() const { return m_fFixed3DHeadRadius; }
    float GetFixed3DHeadLength() const { return m_fFixed3DHeadLength; }
    float GetOrigin3DShaftRadius() const { return m_fOrigin3DShaftRadius; }
    float GetOrigin3DHeadRadius() const { return m_fOrigin3DHeadRadius; }
    float GetOrigin3DHeadLength() const { return m_fOrigin3DHeadLength; }
    int GetFixedAnchor() const { return m_iFixedAnchor; }
    const BKIntPair& GetFixedOffset() const { return m_FixedOffset; }
    const BKIntPair& GetFixedSize() const { return m_FixedSize; }
    bool GetDimInwardAxis() const { return m_bDimInwardAxis; }
    const BKVector& GetOrigin() const { return m_vOrigin; }
    float GetOriginAxisSize() const { return m_fOriginAxisSize; }
    bool GetOriginSphere() const { return m_bOriginSphere; }
    int GetOriginMaxTicks() const { return m_iOriginMaxTicks; }
    const BKVector& GetXAxis() const { return m_avAxes[0]; }
    const BKVector& GetYAxis() const { return m_avAxes[1]; }
    const BKVector& GetZAxis() const { return m_avAxes[2]; }
    BKString GetXAxisName() const { return m_asNames[0]; }
    BKString GetYAxisName() const { return m_asNames[1]; }
    BKString GetZAxisName() const { return m_asNames[2]; }
    const BKRGBColor& GetXAxisColor() const { return m_aColors[0]; }
    const BKRGBColor& GetYAxisColor() const { return m_aColors[1]; }
    const BKRGBColor& GetZAxisColor() const { return m_aColors[2]; }
    float GetArrowSize() const { return m_fArrowSize; }

    // The viewport of the fixed cross in a view of width x height: (x, y, w, h), the axis
    // origin at the centre of the size box at its lower left. False when the cross is not
    // drawn there (hidden, no size, or the box does not fit).
    bool GetFixedViewport(int width, int height, int out[4]) const;
    // The axis colours for the model-view rotation (column-major 4 x 4): an axis that points
    // away from the eye is dimmed when dim inward axes is on.
    void GetFixedAxisColors(const float modelview[16], BKRGBColor out[3]) const;

    void DrawOrigin(BKDrawContext& dc, const BKRGBColor& textColor) const;
    void DrawFixed(BKDrawContext& dc, const BKRGBColor& textColor) const;

private:
    bool m_bShowFixed;
    bool m_bShowOrigin;
    bool m_bFixedDraw3D;
    bool m_bOriginDraw3D;
    float m_fFixed3DShaftRadius;
    float m_fFixed3DHeadRadius;
    float m_fFixed3DHeadLength;
    float m_fOrigin3DShaftRadius;
    float m_fOrigin3DHeadRadius;
    float m_fOrigin3DHeadLength;
    int32_t m_iFixedAnchor;
    BKIntPair m_FixedOffset;
    BKIntPair m_FixedSize;
    bool m_bDimInwardAxis;
    BKVector m_vOrigin;
    float m_fOriginAxisSize;
    bool m_bOriginSphere;
    int32_t m_iOriginMaxTicks;
    BKVector m_avAxes[3];
    BKString m_asNames[3];
    BKRGBColor m_aColors[3];
    float m_fArrowSize;
};
