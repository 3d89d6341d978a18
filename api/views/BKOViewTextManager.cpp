/*
 * Keeps a view's text items, converts them to and from property groups, and draws them as boxes of
 * text in pixel coordinates over the scene. A table of rows, each with an id, a type and two
 * functions, drives both import and export. For drawing, Draw sets up the overlay state and passes
 * each visible item to DrawItem, which splits and measures the text, gets the box corner from
 * ComputeItemPosition, adds the item's offsets and paints background, border and lines in that
 * order. Draw also puts the shared drawing state back afterwards, so DrawItem relies on being
 * called from within it.
 */
#include "BKOViewTextManager.h"

#include "BKOBitmapFont.h"
#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOMath.h"
#include "BKOPropertyGroup.h"

#include <GL/gl.h>

#include <algorithm>

namespace
{
// One property of an item: its value type, how a value is stored and how the item's value
// is added to a group.
struct TextProperty
{
    int id;
    int type;
    void (*apply)(BKViewTextItem& item, const BKPropertyValue& value);
    bool (*add)(const BKViewTextItem& item, BKPropertyGroup& group, int id);
};

BKRGBColor ColorOf(const BKPropertyValue& value)
{
    BKRGBColor color;
    return value.GetColor(color);
}

// The local is only a buffer for GetFloat4; the result is copied out before it goes away.
BKColorRGBAFloat Float4Of(const BKPropertyValue& value)
{
    BKColorRGBAFloat color;
    return value.GetFloat4(color);
}

// READ is a whole expression, not a function name, and it is pasted into the first lambda, so it
// must call that lambda's parameter v. The row for BK_PI_VT_TEXT_MARGIN becomes
// item.SetTextMargin(v.GetInt()) and g.AddPropertyInt(id, item.GetTextMargin(), true).
#define KAV_TEXT_PROP(ID, TYPE, READ, ADD, NAME)                                                   \
    {                                                                                              \
        ID, TYPE, [](BKViewTextItem& item, const BKPropertyValue& v) { item.Set##NAME(READ); },    \
            [](const BKViewTextItem& item, BKPropertyGroup& g, int id)                             \
        { return g.ADD(id, item.Get##NAME(), true); }                                              \
    }

// In id order, the order of the export.
const TextProperty kTextProperties[] = {
    KAV_TEXT_PROP(BK_PS_VT_TEXT, BK_PT_STRING, v.GetString(), AddPropertyString, Text),
    KAV_TEXT_PROP(BK_PB_VT_VISIBLE, BK_PT_BOOL, v.GetBool(), AddPropertyBool, Visible),
    KAV_TEXT_PROP(BK_PC_VT_TEXT_COLOR, BK_PT_COLOR, ColorOf(v), AddPropertyColor, TextColor),
    KAV_TEXT_PROP(BK_PI_VT_POSITION_BASE, BK_PT_INT, v.GetInt(), AddPropertyInt, PositionBase),
    KAV_TEXT_PROP(BK_PI_VT_POSITION_OFFSET_X, BK_PT_INT, v.GetInt(), AddPropertyInt, OffsetX),
    KAV_TEXT_PROP(BK_PI_VT_POSITION_OFFSET_Y, BK_PT_INT, v.GetInt(), AddPropertyInt, OffsetY),
    KAV_TEXT_PROP(BK_PB_VT_DRAW_BACKGROUND, BK_PT_BOOL, v.GetBool(), AddPropertyBool,
                  DrawBackground),
    KAV_TEXT_PROP(BK_PT_VT_BACKGROUND_COLOR, BK_PT_FLOAT4, Float4Of(v), AddPropertyFloat4,
                  BackgroundColor),
    KAV_TEXT_PROP(BK_PB_VT_DRAW_BORDER, BK_PT_BOOL, v.GetBool(), AddPropertyBool, DrawBorder),
    KAV_TEXT_PROP(BK_PC_VT_BORDER_COLOR, BK_PT_COLOR, ColorOf(v), AddPropertyColor, BorderColor),
    KAV_TEXT_PROP(BK_PI_VT_FONT_TYPE, BK_PT_INT, v.GetInt(), AddPropertyInt, FontType),
    KAV_TEXT_PROP(BK_PI_VT_TEXT_MARGIN, BK_PT_INT, v.GetInt(), AddPropertyInt, TextMargin),
    KAV_TEXT_PROP(BK_PI_VT_LINE_SPACING, BK_PT_INT, v.GetInt(), AddPropertyInt, LineSpacing),
};

#undef KAV_TEXT_PROP

// The lines of a text, split at line feeds.
BKStringArray SplitLines(const BKString& text)
{
    // The result has at least one line, because the rest of the text is added even when no line
    // feed is found. For "ab\ncd" the first pass finds 2 and takes two characters, then start
    // becomes 3 and the second pass takes the remainder. Two line feeds in a row give an empty
    // line, which keeps its place in the box.
    BKStringArray lines;
    int start = 0;
    for (;;)
    {
        const int end = text.Find(u'\n', start);
        lines.SetGrow(lines.GetCount(), text.Mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            return lines;
        start = end + 1;
    }
}
} // namespace

// The id of -1 marks an item that has not been numbered yet; AddItem replaces it. The default
// background has an alpha of 1, so it is drawn without blending.
BKViewTextItem::BKViewTextItem()
    : m_sText(u"N/A"), m_iID(-1), m_bVisible(true), m_cTextColor(0, 0, 0),
      m_iPositionBase(POSITION_TOP_RIGHT), m_iOffsetX(0), m_iOffsetY(0), m_bDrawBackground(true),
      m_cBackgroundColor(1.0f, 1.0f, 0.0f, 1.0f), m_bDrawBorder(true),
      m_cBorderColor(255, 255, 255), m_iTextMargin(3), m_iLineSpacing(2), m_iFontType(2)
{
}

// Reads the group in order, so a later value for the same property overrides an earlier one.
// Unknown ids and values of the wrong type are passed over, and the result is always true.
bool BKViewTextItem::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        for (const TextProperty& entry : kTextProperties)
        {
            if (entry.id == value->GetID() && entry.type == value->GetType())
                entry.apply(*this, *value);
        }
    }
    return true;
}

bool BKViewTextItem::GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const
{
    group.SetClassType(BK_CT_VIEW_TEXT);
    // The contexts are written only when the group has room for both. Slot 0 tells which view the
    // text belongs to and slot 1 which item it is.
    if (group.GetNumContexts() >= 2)
    {
        group.SetContext(0, viewID);
        group.SetContext(1, m_iID);
    }
    for (const TextProperty& entry : kTextProperties)
        entry.add(*this, group, entry.id);
    return true;
}

BKViewTextManager::BKViewTextManager()
{
    SetClassName("BKViewTextManager");
}

// Returns the item's index in the list, which is not its id, or -1 for a null item or a failed
// insertion.
int BKViewTextManager::AddItem(BKViewTextItem* item)
{
    if (!item)
        return -1;
    // Only a negative id is replaced; an id of zero or more is kept.
    if (item->GetID() < 0)
        item->SetID(GetFreeID());
    if (!m_apItems.Add(item))
        return -1;
    return m_apItems.GetCount() - 1;
}

// Gives the lower left corner of a box, with y growing upwards, before any offsets. Column and row
// are chosen by separate switches, and a base that neither lists falls to the left and bottom
// edges. In an 800 by 600 viewport a box of 100 by 40 lands at (700, 560) for POSITION_TOP_RIGHT
// and at (350, 280) for POSITION_CENTER.
void BKViewTextManager::ComputeItemPosition(const BKViewTextItem& item, float width, float height,
                                            int viewportWidth, int viewportHeight, float& x,
                                            float& y)
{
    switch (item.GetPositionBase())
    {
    case BKViewTextItem::POSITION_TOP_CENTER:
    case BKViewTextItem::POSITION_CENTER:
    case BKViewTextItem::POSITION_BOTTOM_CENTER:
        x = static_cast<float>(viewportWidth / 2) - width * 0.5f;
        break;
    case BKViewTextItem::POSITION_TOP_RIGHT:
    case BKViewTextItem::POSITION_MIDDLE_RIGHT:
    case BKViewTextItem::POSITION_BOTTOM_RIGHT:
        x = static_cast<float>(viewportWidth) - width;
        break;
    default:
        x = 0.0f;
        break;
    }
    switch (item.GetPositionBase())
    {
    case BKViewTextItem::POSITION_TOP_LEFT:
    case BKViewTextItem::POSITION_TOP_CENTER:
    case BKViewTextItem::POSITION_TOP_RIGHT:
        y = static_cast<float>(viewportHeight) - height;
        break;
    case BKViewTextItem::POSITION_MIDDLE_LEFT:
    case BKViewTextItem::POSITION_CENTER:
    case BKViewTextItem::POSITION_MIDDLE_RIGHT:
        y = static_cast<float>(viewportHeight / 2) - height * 0.5f;
        break;
    default:
        y = 0.0f;
        break;
    }
}

bool BKViewTextManager::Draw(BKDrawContext& drawContext)
{
    // Leaves before any state is touched when there is nothing to draw.
    if (m_apItems.GetCount() == 0)
        return true;
    drawContext.SetLighting(false);
    drawContext.SetLineWidth(1);
    const bool overlay = drawContext.BeginOverlayPixels();
    // Clears transforms left in the current matrix, which would otherwise move the pixel positions
    // computed in DrawItem.
    glLoadIdentity();
    // Without the depth test, scene geometry cannot hide the texts, and where boxes overlap the
    // later item in the list covers the earlier one.
    drawContext.SetDepthTest(false);
    for (int i = 0; i < m_apItems.GetCount(); ++i)
    {
        const BKViewTextItem* item = m_apItems.Get(i);
        if (item && item->GetVisible())
            DrawItem(drawContext, *item);
    }
    // The overlay is ended only if it was begun; the items are drawn in both cases.
    if (overlay)
        drawContext.EndOverlay();
    // These are fixed values, not the ones found on entry. Blending is switched off here because
    // DrawItem may turn it on and leaves it on.
    drawContext.SetDepthTest(true);
    drawContext.SetLighting(true);
    drawContext.SetBlending(false);
    return true;
}

bool BKViewTextManager::DrawItem(BKDrawContext& drawContext, const BKViewTextItem& item)
{
    const int fontType = item.GetFontType();
    // The font type can be any integer set from a property, so its range is checked before the
    // lookup. An item without a font is skipped and the others are still drawn.
    BKBitmapFont* font = fontType >= 0 && fontType < BKViewTextItem::kNumFontTypes
                             ? drawContext.GetFont(fontType)
                             : nullptr;
    if (!font)
        return false;
    const BKStringArray lines = SplitLines(item.GetText());
    const int n = lines.GetCount();
    int w = 0;
    int h = 0;
    for (int i = 0; i < n; ++i)
    {
        const BKIntPair size = font->GetTextSize(lines[i]);
        // All lines share one cell size, the largest width and the largest height found, so the
        // steps between them are even.
        w = std::max(w, size.first);
        h = std::max(h, size.second);
    }
    const int margin = item.GetTextMargin();
    const int spacing = item.GetLineSpacing();
    // 64-bit: margins and spacings come from files.
    const int64_t gaps = static_cast<int64_t>(n - 1) * spacing + 2 * static_cast<int64_t>(margin);
    // With a vertical font the lines stand side by side as columns, so their number widens the box
    // instead of raising it. Take three lines, cells of 50 by 12, margin 3 and spacing 2: gaps is
    // 2 * 2 + 2 * 3 = 10, which gives a box 56 wide and 10 + 36 = 46 high.
    const bool vertical = font->IsVertical();
    const float width =
        static_cast<float>(vertical ? gaps + static_cast<int64_t>(n) * w : w + 2 * int64_t{margin});
    const float height =
        static_cast<float>(vertical ? h + 2 * int64_t{margin} : gaps + static_cast<int64_t>(n) * h);
    BKIntPair viewport;
    drawContext.GetViewportSize(viewport);
    float x = 0.0f;
    float y = 0.0f;
    ComputeItemPosition(item, width, height, viewport.first, viewport.second, x, y);
    // Offsets point right and up whatever the base is, so an item at the top right moves inwards
    // with negative values.
    x += static_cast<float>(item.GetOffsetX());
    y += static_cast<float>(item.GetOffsetY());
    // A box starting left of or below the viewport is left out whole and counts as success. A box
    // 56 wide at the right edge of a 50 pixel viewport gets x = -6 and is not drawn unless its
    // offset makes up for it.
    if (x < 0.0f || y < 0.0f)
        return true;
    if (item.GetDrawBackground())
    {
        const BKColorRGBAFloat& c = item.GetBackgroundColor();
        if (!BKIsEqualRelative(c.a, 1.0f))
        {
            drawContext.SetBlending(true);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        const float rgba[4] = {c.r, c.g, c.b, c.a};
        drawContext.SetColor4f(rgba);
        glRectf(x, y, x + width, y + height);
    }
    if (item.GetDrawBorder())
    {
        const BKRGBColor& c = item.GetBorderColor();
        const uint8_t rgb[3] = {c.r, c.g, c.b};
        drawContext.SetColor3ub(rgb);
        glBegin(GL_LINE_LOOP);
        glVertex2f(x, y);
        glVertex2f(x + width, y);
        glVertex2f(x + width, y + height);
        glVertex2f(x, y + height);
        glEnd();
    }
    const BKRGBColor& c = item.GetTextColor();
    const uint8_t rgb[3] = {c.r, c.g, c.b};
    drawContext.SetColor3ub(rgb);
    float x0 = x + static_cast<float>(margin);
    // The first line sits one margin below the top edge. In the example of height 46 it starts at
    // y + 31, and steps of 14 lead to y + 17 and y + 3, which leaves the bottom margin of 3. For a
    // vertical font the same formula gives y + margin, and x0 advances instead.
    float y0 = y + height - static_cast<float>(h) - static_cast<float>(margin);
    for (int i = 0; i < n; ++i)
    {
        font->DrawTextAligned(x0, y0, lines[i], 1, 4, -1, nullptr, false, false);
        if (vertical)
            x0 += static_cast<float>(w) + static_cast<float>(spacing);
        else
            y0 -= static_cast<float>(h) + static_cast<float>(spacing);
    }
    return true;
}
