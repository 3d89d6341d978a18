/*
 * Turns texts anchored in the scene into an overlay of text boxes in window pixels. Add stores a
 * copy with its anchor in scene coordinates; DrawAll later projects the anchors, probes the depth
 * buffer to decide which are visible, then opens a pixel overlay and draws those. The two passes
 * communicate through m_windowPosition and m_bVisible of the stored copies, so resolving has to
 * come before drawing. The drawer owns its copies, and drawing does not remove them: they
 * accumulate until Clear or destruction.
 */
#include "BKOLabel.h"

#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOShapes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// 4 for m_iFont, 4 for a padded bool, 64 for four colours, then 4 + 4 + 4 make 84. A new int or
// float field trips this.
static_assert(sizeof(BKLabelStyle) == 84, "label styles are copied whole");

namespace
{
void SetRGBA(float* out, float r, float g, float b, float a)
{
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// The lines of a text split at line feeds, as many as BKString::GetNumLines counts.
template <class F> void ForEachLine(const BKString& text, int numLines, F&& f)
{
    const char16_t* s = text.GetText();
    int start = 0;
    for (int line = 0; line < numLines; ++line)
    {
        int end = start;
        while (s[end] && s[end] != u'\n')
            ++end;
        f(line, text.Mid(start, end - start));
        // At the terminator start stays put, so any further lines asked for come out empty instead
        // of reading past the text.
        start = s[end] ? end + 1 : end;
    }
}
} // namespace

// ---------------------------------------------------------------------------------------
// Style and label

void BKLabelStyle::SetDefaults()
{
    m_iFont = 0;
    m_bShowBox = true;
    SetRGBA(m_textColor, 0.0f, 0.0f, 0.0f, 1.0f);
    SetRGBA(m_backgroundColor, 1.0f, 1.0f, 0.8f, 1.0f);
    SetRGBA(m_borderColor, 0.0f, 0.0f, 0.0f, 1.0f);
    SetRGBA(m_anchorColor, 1.0f, 0.0f, 1.0f, 1.0f);
    m_bShowAnchorPoint = true;
    m_iAnchorPointSize = 3;
    m_bAlwaysVisible = false;
}

const float* BKLabelStyle::GetColor(int role) const
{
    switch (role)
    {
    case BK_LABEL_BACKGROUND_COLOR:
        return m_backgroundColor;
    case BK_LABEL_BORDER_COLOR:
        return m_borderColor;
    case BK_LABEL_ANCHOR_COLOR:
        return m_anchorColor;
    default:
        return m_textColor;
    }
}

BKLabel::BKLabel() : m_bVisible(false)
{
    SetClassName("BKLabel");
    Reset();
}

BKLabel::BKLabel(const BKString& text) : BKLabel()
{
    m_text = text;
}

BKLabel::BKLabel(const BKLabel& other) : BKObject(), m_bVisible(false)
{
    SetClassName("BKLabel");
    CopyFrom(other);
}

BKLabel::~BKLabel() = default;

void BKLabel::CopyFrom(const BKLabel& other)
{
    m_text = other.m_text;
    m_style = other.m_style;
    m_position = other.m_position;
    m_windowPosition = other.m_windowPosition;
    m_bVisible = other.m_bVisible;
}

void BKLabel::Reset()
{
    m_text = BKString();
    m_style.SetDefaults();
    m_position.Set(0.0f, 0.0f, 0.0f);
    m_windowPosition.Set(0.0f, 0.0f, 0.0f);
    m_bVisible = false;
}

void BKLabel::SetColor(int role, float r, float g, float b, float a)
{
    // Needed because GetColor answers an unknown role with the text colour, which would then be
    // overwritten.
    if (role < BK_LABEL_TEXT_COLOR || role > BK_LABEL_ANCHOR_COLOR)
        return;
    SetRGBA(const_cast<float*>(m_style.GetColor(role)), r, g, b, a);
}

void BKLabel::SetColorBytes(int role, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    SetColor(role, r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// ---------------------------------------------------------------------------------------
// Drawer

BKLabelDrawer::BKLabelDrawer(BKDrawContext* dc) : m_pDrawContext(dc)
{
    SetClassName("BKLabelDrawer");
}

BKLabelDrawer::~BKLabelDrawer()
{
    Clear();
}

bool BKLabelDrawer::Add(const BKLabel& label)
{
    BKLabel* copy = new (std::nothrow) BKLabel(label);
    if (!copy)
        return BKReportAllocError("BKLabelDrawer::Add()", __FILE__, __LINE__);
    if (const BKMatrix4* model = m_pDrawContext->GetModelMatrix())
        copy->m_position.TransformPoint(*model);
    // A label the collection cannot take is dropped, and the caller learns it.
    if (!m_apLabels.SetAtGrow(m_apLabels.GetCount(), copy))
    {
        delete copy;
        return false;
    }
    return true;
}

bool BKLabelDrawer::Clear()
{
    // The array holds bare pointers, so the labels are deleted before it is emptied. Pointers
    // obtained from GetLabel end here.
    for (int i = 0; i < m_apLabels.GetCount(); ++i)
        delete m_apLabels[i];
    m_apLabels.SetSize(0);
    return true;
}

bool BKLabelDrawer::ProjectLabel(const BKVector& p, BKVector& window) const
{
    const int* viewport = m_pDrawContext->GetViewport();
    if (viewport[2] <= 0 || viewport[3] <= 0 || viewport[2] == INT_MAX || viewport[3] == INT_MAX)
        return false;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!gluProject(p.x, p.y, p.z, m_pDrawContext->GetModelviewMatrixD(),
                    m_pDrawContext->GetProjectionMatrixD(), viewport, &x, &y, &z))
        return false;
    // gluProject includes the viewport origin: with viewport (100, 50, 800, 600) a result of (500,
    // 350) becomes (400, 300).
    x -= viewport[0];
    y -= viewport[1];
    if (!(x >= 0.0 && y >= 0.0 && x < viewport[2] && y < viewport[3]))
        return false;
    window.Set(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    return true;
}

// Draws a tiny sphere at the anchor and compares the 3 by 3 depth block around it before and
// after. A change means part of the sphere passed the depth test, so the anchor is not hidden.
// This relies on the depth state set by ResolveLabels, and the sphere stays in the picture and the
// depth buffer.
bool BKLabelDrawer::IsLabelVisible(const BKVector& p, const BKVector& window) const
{
    const int* viewport = m_pDrawContext->GetViewport();
    const int w = viewport[2], h = viewport[3];
    // Keeps the block inside the viewport: at width 800 the largest column is 797, read as 796 to
    // 798. Anchors nearer the border count as hidden.
    if (!(window.x >= 1.0f && window.y >= 1.0f && window.x < w - 2 && window.y < h - 2))
        return false;
    // The probe: a sphere of 1.5 pixels radius at the anchor.
    BKVector centre = p;
    const float radius = BKComputeConstantScreenScale(*m_pDrawContext, centre,
                                                      1.5f / static_cast<float>(std::max(w, h)));
    const int x0 = viewport[0] + static_cast<int>(window.x) - 1;
    const int y0 = viewport[1] + static_cast<int>(window.y) - 1;
    float before[9], after[9];
    // Rows of 3 floats are 12 bytes, so alignment 4 packs them into exactly 9 floats; alignment 8
    // would pad rows to 16 bytes and overrun the arrays.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(x0, y0, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT, before);
    BKDrawSphereInScene(*m_pDrawContext, centre, radius, 6, false);
    glReadPixels(x0, y0, 3, 3, GL_DEPTH_COMPONENT, GL_FLOAT, after);
    return std::memcmp(before, after, sizeof(before)) != 0;
}

void BKLabelDrawer::ResolveLabels()
{
    BKDrawContext& dc = *m_pDrawContext;
    // The probe needs depth testing and depth writes, whatever the scene left.
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
    dc.SetDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    for (int i = 0; i < m_apLabels.GetCount(); ++i)
    {
        BKLabel* label = m_apLabels[i];
        if (!label)
            continue;
        // Cleared first, so an anchor that no longer projects into the viewport is not drawn from
        // an earlier resolve.
        label->m_bVisible = false;
        BKVector window;
        if (!ProjectLabel(label->m_position, window))
            continue;
        label->m_windowPosition = window;
        if (label->m_style.m_bAlwaysVisible)
            label->m_bVisible = true;
        else
        {
            glColor3fv(label->m_style.m_anchorColor);
            label->m_bVisible = IsLabelVisible(label->m_position, window);
        }
    }
    dc.SetDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
}

BKIntPair BKLabelDrawer::ComputeLabelSize(const BKLabel& label) const
{
    BKBitmapFont* font = m_pDrawContext->GetFont(label.m_style.m_iFont);
    const int n = label.m_text.GetNumLines();
    if (!font || n == 0)
        return BKIntPair(0, 0);
    if (n == 1)
        return font->GetTextSize(label.m_text);
    BKIntPair size(0, 0);
    ForEachLine(label.m_text, n,
                [&](int, const BKString& line)
                {
                    const BKIntPair s = font->GetTextSize(line);
                    size.first = std::max(size.first, s.first);
                    size.second = std::max(size.second, s.second);
                });
    return size;
}

bool BKLabelDrawer::DrawLabel(const BKLabel& label) const
{
    BKBitmapFont* font = m_pDrawContext->GetFont(label.m_style.m_iFont);
    if (!font || (font->NeedsRebuild() && !font->Rebuild()))
        return false;
    const BKLabelStyle& style = label.m_style;
    const float x = label.m_windowPosition.x, y = label.m_windowPosition.y;
    const int n = label.m_text.GetNumLines();
    const BKIntPair size = ComputeLabelSize(label);
    const BKIntPair box = BKLabelBoxSize(size, n);
    if (style.m_bShowBox)
    {
        glColor3fv(style.m_backgroundColor);
        // The projected anchor is the lower left corner of the box, which grows right and up.
        glRectf(x, y, x + box.first, y + box.second);
        glColor3fv(style.m_borderColor);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x, y);
        glVertex2f(x + box.first, y);
        glVertex2f(x + box.first, y + box.second);
        glVertex2f(x, y + box.second);
        glEnd();
    }
    glColor3fv(style.m_textColor);
    const float lineHeight = static_cast<float>(size.second);
    ForEachLine(label.m_text, n,
                [&](int line, const BKString& text)
                {
                    const float lineY = y + static_cast<float>(n - 1 - line) * lineHeight;
                    if (style.m_bShowBox)
                        font->DrawTextAligned(x + 3.0f, lineY + 3.0f, text, 1, 4, -1, nullptr,
                                              false, false);
                    else
                        font->DrawTextAligned(x + 3.0f, lineY, text, 1, 2, -1, nullptr, false,
                                              false);
                });
    // Drawn last, so the point lies over the corner of the box.
    if (style.m_bShowAnchorPoint)
    {
        m_pDrawContext->SetPointSize(style.m_iAnchorPointSize);
        glColor3fv(style.m_anchorColor);
        glBegin(GL_POINTS);
        glVertex2f(x, y);
        glEnd();
    }
    return true;
}

bool BKLabelDrawer::DrawAll()
{
    if (m_apLabels.GetCount() == 0)
        return true;
    BKDrawContext& dc = *m_pDrawContext;
    dc.SetLighting(false);
    dc.SetLineWidth(1);
    // Probing draws into the scene with the depth test on, so it comes before the overlay opens.
    // The clip planes are still active too, so a probe sphere cut away by one changes no depth and
    // its label is hidden.
    ResolveLabels();
    // Remembered and switched off here, since planes placed for the scene could cut the overlay.
    bool clipPlanes[6];
    for (int i = 0; i < 6; ++i)
    {
        clipPlanes[i] = glIsEnabled(GL_CLIP_PLANE0 + i) == GL_TRUE;
        glDisable(GL_CLIP_PLANE0 + i);
    }
    // An overlay that cannot be opened (another one is open) is not closed here either.
    bool ok = dc.BeginOverlayPixels();
    if (ok)
    {
        dc.SetDepthTest(false);
        // A failed label ends the loop, but EndOverlay and the state changes after it still run.
        for (int i = 0; i < m_apLabels.GetCount() && ok; ++i)
        {
            const BKLabel* label = m_apLabels[i];
            if (label && label->m_bVisible)
                ok = DrawLabel(*label);
        }
        dc.EndOverlay();
    }
    // Depth test and lighting are switched on whatever they were before; the clip planes return to
    // their earlier state.
    dc.SetDepthTest(true);
    dc.SetLighting(true);
    for (int i = 0; i < 6; ++i)
        if (clipPlanes[i])
            glEnable(GL_CLIP_PLANE0 + i);
    return ok;
}
