// User texts of a view: BKViewTextItem, one boxed text anchored to one of nine places of the
// view (property class 122), and BKViewTextManager, the view's list of them, which draws
// them over the scene in window pixels.
#pragma once

#include "BKOError.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;
class BKPropertyGroup;
class BKPropertyGroupAPI;

// The properties of class 122 (context 1 the item id).
enum : int
{
    BK_PS_VT_TEXT = 19001,
    BK_PB_VT_VISIBLE = 19002,
    BK_PC_VT_TEXT_COLOR = 19003,
    BK_PI_VT_POSITION_BASE = 19004,
    BK_PI_VT_POSITION_OFFSET_X = 19005,
    BK_PI_VT_POSITION_OFFSET_Y = 19006,
    BK_PB_VT_DRAW_BACKGROUND = 19007,
    BK_PT_VT_BACKGROUND_COLOR = 19008,
    BK_PB_VT_DRAW_BORDER = 19009,
    BK_PC_VT_BORDER_COLOR = 19010,
    BK_PI_VT_FONT_TYPE = 19011,
    BK_PI_VT_TEXT_MARGIN = 19012,
    BK_PI_VT_LINE_SPACING = 19013,
};

// The item knows no view: its setters store and answer whether the value changed, nothing
// is redrawn or stamped.
class BKViewTextItem
{
public:
    enum : int
    {
        POSITION_TOP_LEFT = 0,
        POSITION_TOP_CENTER = 1,
        POSITION_TOP_RIGHT = 2,
        POSITION_MIDDLE_LEFT = 3,
        POSITION_CENTER = 4,
        POSITION_MIDDLE_RIGHT = 5,
        POSITION_BOTTOM_LEFT = 6,
        POSITION_BOTTOM_CENTER = 7,
        POSITION_BOTTOM_RIGHT = 8,
    };
    // Font types are the draw context's bitmap fonts 0 (8 point) to 6 (12 point bold
    // italic); other types draw nothing.
    static constexpr int kNumFontTypes = 7;

    BKViewTextItem();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }

    // Lines are separated by line feeds.
    bool SetText(const BKString& text) { return Store(m_sText, text); }
    bool SetVisible(bool visible) { return Store(m_bVisible, visible); }
    bool SetTextColor(const BKRGBColor& color) { return Store(m_cTextColor, color); }
    bool SetPositionBase(int base) { return Store(m_iPositionBase, base); }
    bool SetOffsetX(int x) { return Store(m_iOffsetX, x); }
    bool SetOffsetY(int y) { return Store(m_iOffsetY, y); }
    bool SetDrawBackground(bool draw) { return Store(m_bDrawBackground, draw); }
    bool SetBackgroundColor(const BKColorRGBAFloat& color)
    {
        return Store(m_cBackgroundColor, color);
    }
    bool SetDrawBorder(bool draw) { return Store(m_bDrawBorder, draw); }
    bool SetBorderColor(const BKRGBColor& color) { return Store(m_cBorderColor, color); }
    bool SetTextMargin(int margin) { return Store(m_iTextMargin, margin); }
    bool SetLineSpacing(int spacing) { return Store(m_iLineSpacing, spacing); }
    bool SetFontType(int type) { return Store(m_iFontType, type); }

    const BKString& GetText() const { return m_sText; }
    bool GetVisible() const { return m_bVisible; }
    const BKRGBColor& GetTextColor() const { return m_cTextColor; }
    int GetPositionBase() const { return m_iPositionBase; }
    int GetOffsetX() const { return m_iOffsetX; }
    int GetOffsetY() const { return m_iOffsetY; }
    bool GetDrawBackground() const { return m_bDrawBackground; }
    const BKColorRGBAFloat& GetBackgroundColor() const { return m_cBackgroundColor; }
    bool GetDrawBorder() const { return m_bDrawBorder; }
    const BKRGBColor& GetBorderColor() const { return m_cBorderColor; }
    int GetTextMargin() const { return m_iTextMargin; }
    int GetLineSpacing() const { return m_iLineSpacing; }
    int GetFontType() const { return m_iFontType; }

    // The values 19001 to 19013 in group order; a value of another type than its
    // property's is passed over. Always true.
    bool ApplyPropertyGroup(const BKPropertyGroup& group);
    // Class 122, context 0 the view id and 1 the item id, then 19001 to 19013.
    bool GetPropertyGroup(BKPropertyGroupAPI& group, int viewID) const;

private:
    template <class T> bool Store(T& field, const T& value)
    {
        if (field == value)
            return false;
        field = value;
        return true;
    }

    BKString m_sText;
    int32_t m_iID;
    bool m_bVisible;
    BKRGBColor m_cTextColor;
    int32_t m_iPositionBase;
    int32_t m_iOffsetX;
    int32_t m_iOffsetY;
    bool m_bDrawBackground;
    BKColorRGBAFloat m_cBackgroundColor;
    bool m_bDrawBorder;
    BKRGBColor m_cBorderColor;
    int32_t m_iTextMargin;
    int32_t m_iLineSpacing;
    int32_t m_iFontType;
};

// Owns its items; lookup by item id.
using BKViewTextItemIDArray = BKTemplateIPArray_NRP<BKViewTextItem>;

class BKViewTextManager : public BKObject, public BKErrorBase
{
public:
    BKViewTextManager();

    // Takes ownership; an item with a negative id first gets GetFreeID. Its index, or -1
    // when the list cannot grow (the caller keeps the item then).
    int AddItem(BKViewTextItem* item);
    BKViewTextItem* GetItemByID(int id) const { return m_apItems.GetByID(id); }
    // The lowest id from 0 on that no item has.
    int GetFreeID() const { return m_apItems.GetLowestFreeID(); }
    int GetNumItems() const { return m_apItems.GetCount(); }
    // No index check.
    BKViewTextItem* GetItem(int i) const { return m_apItems.Get(i); }

    // The visible items in list order over the scene; GL state is touched only when there
    // are items. Always true.
    bool Draw(BKDrawContext& drawContext);
    // False without a font of the item's type; a box starting left of or below the viewport
    // is not drawn (true).
    bool DrawItem(BKDrawContext& drawContext, const BKViewTextItem& item);
    // The lower-left corner (x, y) of a box of the size at the item's position base, before
    // the offsets.
    static void ComputeItemPosition(const BKViewTextItem& item, float width, float height,
                                    int viewportWidth, int viewportHeight, float& x, float& y);

private:
    BKViewTextItemIDArray m_apItems;
};
