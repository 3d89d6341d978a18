// Labels: short texts tied to points of the scene. Drawing code hands copies to the draw
// context's label drawer; after the scene is drawn the drawer projects them, hides those whose
// anchor a depth probe finds behind geometry, and draws the rest as boxes of text in window
// pixels over the image.
#pragma once

#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

class BKDrawContext;

// Colour roles of a label.
enum : int
{
    BK_LABEL_TEXT_COLOR = 0,
    BK_LABEL_BACKGROUND_COLOR = 1,
    BK_LABEL_BORDER_COLOR = 2,
    BK_LABEL_ANCHOR_COLOR = 3,
};

struct BKLabelStyle
{
    // One of the draw context's bitmap fonts; any other index draws with font 0.
    int m_iFont;
    bool m_bShowBox;
    float m_textColor[4];
    float m_backgroundColor[4];
    float m_borderColor[4];
    // The anchor point and the visibility probe.
    float m_anchorColor[4];
    bool m_bShowAnchorPoint;
    int m_iAnchorPointSize;
    bool m_bAlwaysVisible;

    BKLabelStyle() { SetDefaults(); }
    void SetDefaults();
    // Roles 0 to 3; any other role gives the text colour.
    const float* GetColor(int role) const;
};

class BKLabel : public BKObject
{
public:
    BKLabel();
    explicit BKLabel(const BKString& text);
    BKLabel(const BKLabel& other);
    BKLabel& operator=(const BKLabel& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~BKLabel() override;

    void CopyFrom(const BKLabel& other);
    void Reset();

    void SetText(const BKString& text) { m_text = text; }
    void SetStyle(const BKLabelStyle& style) { m_style = style; }
    void SetPosition(const BKVector& position) { m_position = position; }
    // Roles 0 text, 1 background, 2 border, 3 anchor; other roles are ignored.
    void SetColor(int role, float r, float g, float b, float a);
    void SetColorBytes(int role, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SetShowBox(bool show) { m_style.m_bShowBox = show; }
    void SetShowAnchorPoint(bool show) { m_style.m_bShowAnchorPoint = show; }
    void SetAnchorPointSize(int size) { m_style.m_iAnchorPointSize = size; }
    void SetAlwaysVisible(bool always) { m_style.m_bAlwaysVisible = always; }

    BKString m_text;
    BKLabelStyle m_style;
    BKVector m_position;
    // Window pixels (relative to the viewport) and depth of the anchor, from the last resolve.
    BKVector m_windowPosition;
    bool m_bVisible;
};

// The box around a text of size (width, line height) with n lines: 3 pixels of margin.
inline BKIntPair BKLabelBoxSize(const BKIntPair& textSize, int numLines)
{
    return BKIntPair(textSize.first + 6, textSize.second * numLines + 6);
}

class BKLabelDrawer : public BKObject
{
public:
    explicit BKLabelDrawer(BKDrawContext* dc);
    ~BKLabelDrawer() override;
    BKLabelDrawer(const BKLabelDrawer&) = delete;
    BKLabelDrawer& operator=(const BKLabelDrawer&) = delete;

    // Keeps a copy, carried into scene coordinates by the draw context's model matrix when
    // one is set. False when the copy could not be kept.
    bool Add(const BKLabel& label);
    // Resolves and draws every label; false when one failed (drawing stops there).
    bool DrawAll();
    bool Clear();

    int GetNumLabels() const { return m_apLabels.GetCount(); }
    const BKLabel* GetLabel(int i) const { return m_apLabels[i]; }

    // Steps of DrawAll. The window position is (x, y, depth) relative to the viewport.
    bool ProjectLabel(const BKVector& p, BKVector& window) const;
    bool IsLabelVisible(const BKVector& p, const BKVector& window) const;
    void ResolveLabels();
    // (width, line height) of the text in the label's font; (0, 0) for an empty text.
    BKIntPair ComputeLabelSize(const BKLabel& label) const;
    bool DrawLabel(const BKLabel& label) const;

private:
    BKOArray<BKLabel*> m_apLabels;
    BKDrawContext* m_pDrawContext;
};
