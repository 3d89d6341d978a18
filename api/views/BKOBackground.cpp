/*
 * Fills the view behind the scene with one colour or a gradient, and carries the type and colours
 * to and from property groups. Clear is the entry point for a frame: it picks the flat colour or
 * clears and then calls Draw, which lays coloured polygons over the whole view. It has to run
 * before the scene is drawn, since it overwrites what is there.
 */
#include "BKOBackground.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

BKBackground::BKBackground() : m_iType(SINGLE)
{
    SetClassName("BKBackground");
    SetEmptyViewColor(BKRGBColor(128, 128, 128));
    SetColor(BKRGBColor(0, 0, 0));
}

// The members are listed by hand: a new one has to be added here, or copies would not take it
// over.
BKBackground::BKBackground(const BKBackground& other)
    : BKViewSettingsItem(other), m_iType(other.m_iType), m_EmptyViewColor(other.m_EmptyViewColor),
      m_CenterColor(other.m_CenterColor), m_TopLeftColor(other.m_TopLeftColor),
      m_TopRightColor(other.m_TopRightColor), m_BottomLeftColor(other.m_BottomLeftColor),
      m_BottomRightColor(other.m_BottomRightColor)
{
    SetClassName("BKBackground");
}

void BKBackground::SetTopColor(const BKRGBColor& c)
{
    SetTopLeftColor(c);
    SetTopRightColor(c);
    Notify();
}

void BKBackground::SetBottomColor(const BKRGBColor& c)
{
    SetBottomLeftColor(c);
    SetBottomRightColor(c);
    Notify();
}

void BKBackground::SetCornerColors(const BKRGBColor& c)
{
    SetTopColor(c);
    SetBottomColor(c);
    Notify();
}

// The group setters nest, each ending in its own Notify, so one call here notifies at least four
// times: top, bottom, corners and this one. The first comes while the bottom corners still have
// their old colours.
void BKBackground::SetColor(const BKRGBColor& c)
{
    SetCenterColor(c);
    SetCornerColors(c);
    Notify();
}

void BKBackground::Clear(BKDrawContext& dc, bool empty) const
{
    if (empty)
        dc.Clear(&m_EmptyViewColor);
    else if (IsGradient())
    {
        dc.Clear(nullptr);
        Draw(dc);
    }
    else
        // An image background has no image to show yet; it and unknown types must still
        // not leave the previous frame behind the scene.
        dc.Clear(&m_CenterColor);
}

namespace
{
void Vertex(const BKRGBColor& c, float x, float y)
{
    glColor3ub(c.r, c.g, c.b);
    glVertex2f(x, y);
}
} // namespace

void BKBackground::Draw(BKDrawContext& dc) const
{
    if (!IsGradient())
        return;
    const bool overlay = dc.BeginOverlayNormalized();
    glLoadIdentity();
    // Flat shading would give each polygon a single colour instead of a blend.
    dc.SetSmoothShading(true);
    dc.SetLighting(false);
    // The polygons must cover the view yet leave the depth buffer as cleared, or they could hide
    // the scene drawn later.
    dc.SetDepthTest(false);
    dc.SetDepthMask(false);
    const BKRGBColor& tl = m_TopLeftColor;
    const BKRGBColor& tr = m_TopRightColor;
    const BKRGBColor& bl = m_BottomLeftColor;
    const BKRGBColor& br = m_BottomRightColor;
    const BKRGBColor& cc = m_CenterColor;
    switch (m_iType)
    {
    case TOP_BOTTOM:
        // Only the left corner colours are used in the two vertical gradients, so a right corner
        // set alone has no effect on them.
        glBegin(GL_QUADS);
        Vertex(bl, -1, -1);
        Vertex(bl, 1, -1);
        Vertex(tl, 1, 1);
        Vertex(tl, -1, 1);
        glEnd();
        break;
    case TOP_MIDDLE_BOTTOM:
        glBegin(GL_QUADS);
        Vertex(bl, -1, -1);
        Vertex(bl, 1, -1);
        Vertex(cc, 1, 0);
        Vertex(cc, -1, 0);
        Vertex(cc, -1, 0);
        Vertex(cc, 1, 0);
        Vertex(tl, 1, 1);
        Vertex(tl, -1, 1);
        glEnd();
        break;
    case CORNERS:
        // The split runs from bottom left to top right, so the centre of the view is the mean of
        // those two colours, whatever the other two corners are.
        glBegin(GL_TRIANGLES);
        Vertex(bl, -1, -1);
        Vertex(br, 1, -1);
        Vertex(tr, 1, 1);
        Vertex(bl, -1, -1);
        Vertex(tr, 1, 1);
        Vertex(tl, -1, 1);
        glEnd();
        break;
    case RADIAL:
    {
        // From each edge, bottom, right, top and left, to the centre.
        const BKRGBColor* corners[5] = {&bl, &br, &tr, &tl, &bl};
        const float xy[5][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
        glBegin(GL_TRIANGLES);
        for (int e = 0; e < 4; ++e)
        {
            Vertex(*corners[e], xy[e][0], xy[e][1]);
            Vertex(*corners[e + 1], xy[e + 1][0], xy[e + 1][1]);
            Vertex(cc, 0, 0);
        }
        glEnd();
        break;
    }
    default:
        break;
    }
    if (overlay)
        dc.EndOverlay();
    // Both are switched on whatever the caller had. A depth mask left off would also keep glClear
    // from clearing the depth buffer.
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
}

bool BKBackground::GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const
{
    group.SetClassType(BK_CT_BACKGROUND);
    if (group.GetNumContexts() > 0)
        group.SetContext(0, viewID);
    group.AddPropertyInt(BK_PI_BG_TYPE, m_iType, true);
    // The order is that of the consecutive colour ids, and ApplyPropertyGroup's setters follow it
    // too: first id + 3 is the top right colour in both. A new colour has to extend both arrays,
    // the loop count and the id range test.
    const BKRGBColor* colors[6] = {&m_EmptyViewColor, &m_CenterColor,     &m_TopLeftColor,
                                   &m_TopRightColor,  &m_BottomLeftColor, &m_BottomRightColor};
    for (int k = 0; k < 6; ++k)
        group.AddPropertyColor(BK_PC_BG_EMPTY_VIEW_COLOR + k, *colors[k], true);
    return true;
}

// Properties are applied in group order; null entries, other ids and wrong types are skipped, and
// what the group lacks stays as it is. The result is true even if nothing matched.
bool BKBackground::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    using Setter = void (BKBackground::*)(const BKRGBColor&);
    static constexpr Setter setters[6] = {
        &BKBackground::SetEmptyViewColor,  &BKBackground::SetCenterColor,
        &BKBackground::SetTopLeftColor,    &BKBackground::SetTopRightColor,
        &BKBackground::SetBottomLeftColor, &BKBackground::SetBottomRightColor};
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        const int id = value->GetID();
        // Values read from files may carry any type; only the property's own is taken.
        if (id == BK_PI_BG_TYPE && value->GetType() == BK_PT_INT)
            SetType(value->GetInt());
        else if (id >= BK_PC_BG_EMPTY_VIEW_COLOR && id <= BK_PC_BG_BOTTOM_RIGHT_COLOR &&
                 value->GetType() == BK_PT_COLOR)
        {
            BKRGBColor c;
            (this->*setters[id - BK_PC_BG_EMPTY_VIEW_COLOR])(value->GetColor(c));
        }
    }
    return true;
}
