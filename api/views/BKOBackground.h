// How the area behind the model is painted: one colour, a vertical gradient of two or three
// bands, a four-corner blend or a radial blend, and the colour of a view that shows nothing.
#pragma once

#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;

enum : int
{
    BK_PI_BG_TYPE = 2001,
    BK_PC_BG_EMPTY_VIEW_COLOR = 2002,
    BK_PC_BG_CENTER_COLOR = 2003,
    BK_PC_BG_TOP_LEFT_COLOR = 2004,
    BK_PC_BG_TOP_RIGHT_COLOR = 2005,
    BK_PC_BG_BOTTOM_LEFT_COLOR = 2006,
    BK_PC_BG_BOTTOM_RIGHT_COLOR = 2007,
};

class BKBackground : public BKViewSettingsItem
{
public:
    enum : int
    {
        SINGLE = 0,
        TOP_BOTTOM = 1,
        TOP_MIDDLE_BOTTOM = 2,
        CORNERS = 3,
        RADIAL = 4,
        IMAGE = 5,
    };

    BKBackground();
    // Type and colours; the copy has no owner.
    BKBackground(const BKBackground& other);

    // Stored without a new view stamp.
    void SetType(int type) { m_iType = type; }
    int GetType() const { return m_iType; }

    void SetEmptyViewColor(const BKRGBColor& c) { Store(m_EmptyViewColor, c); }
    void SetCenterColor(const BKRGBColor& c) { Store(m_CenterColor, c); }
    void SetTopLeftColor(const BKRGBColor& c) { Store(m_TopLeftColor, c); }
    void SetTopRightColor(const BKRGBColor& c) { Store(m_TopRightColor, c); }
    void SetBottomLeftColor(const BKRGBColor& c) { Store(m_BottomLeftColor, c); }
    void SetBottomRightColor(const BKRGBColor& c) { Store(m_BottomRightColor, c); }
    void SetTopColor(const BKRGBColor& c);
    void SetBottomColor(const BKRGBColor& c);
    void SetCornerColors(const BKRGBColor& c);
    // One plain colour for every type.
    void SetColor(const BKRGBColor& c);

    const BKRGBColor& GetEmptyViewColor() const { return m_EmptyViewColor; }
    const BKRGBColor& GetCenterColor() const { return m_CenterColor; }
    const BKRGBColor& GetTopLeftColor() const { return m_TopLeftColor; }
    const BKRGBColor& GetTopRightColor() const { return m_TopRightColor; }
    const BKRGBColor& GetBottomLeftColor() const { return m_BottomLeftColor; }
    const BKRGBColor& GetBottomRightColor() const { return m_BottomRightColor; }

    bool IsSingleColor() const { return m_iType == SINGLE; }
    // Whether Draw paints the whole view, so the colour buffer need not be cleared first.
    bool IsGradient() const { return m_iType >= TOP_BOTTOM && m_iType <= RADIAL; }

    // The start of a view's scene: depth cleared, and the colour buffer cleared to the
    // empty-view colour (empty), the centre colour (single colour and the types Draw does not
    // paint) or painted by Draw.
    void Clear(BKDrawContext& dc, bool empty) const;
    // The gradient types over the whole viewport; nothing for the others.
    void Draw(BKDrawContext& dc) const;

    bool GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const;
    bool ApplyPropertyGroup(const BKPropertyGroup& group);

private:
    int32_t m_iType;
    BKRGBColor m_EmptyViewColor;
    BKRGBColor m_CenterColor;
    BKRGBColor m_TopLeftColor;
    BKRGBColor m_TopRightColor;
    BKRGBColor m_BottomLeftColor;
    BKRGBColor m_BottomRightColor;
};
