// BKPlot, a 2D plot embedded in a view: its placement over the view (relative to the view
// from -1 to 1, or in pixels), its visibility and the opacity of its background. The plot
// draws its background over its rectangle; curves and axes come with the plot feature.
#pragma once

#include "BKOObject.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

class BKDrawContext;
class BKView;

// The properties of class 125 (context 1 the plot id) that the plot holds.
enum : int
{
    BK_PB_EP_SHOW_MARKER_LINES = 21009,
    BK_PI_EP_BACKGROUND_ALPHA = 21010,
    BK_PB_EP_RELATIVE_PLACEMENT = 21011,
    BK_PF_EP_POS_BOTTOM = 21012,
    BK_PF_EP_POS_LEFT = 21013,
    BK_PF_EP_POS_TOP = 21014,
    BK_PF_EP_POS_RIGHT = 21015,
    BK_PC_EP_BACKGROUND_COLOR = 21016,
};

class BKPlot : public BKRefCountClass
{
public:
    BKPlot();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // The view's viewport; the plot lays itself out in the rectangle x, y to x + w, y + h.
    void SetViewport(int x, int y, int width, int height);
    const int* GetViewport() const { return m_aiViewport; }
    // Setting either rectangle chooses that placement.
    void SetRelativeRect(float x0, float y0, float x1, float y1);
    void SetPixelRect(int x0, int y0, int x1, int y1);
    bool IsRelativePlacement() const { return m_bRelative; }
    const float* GetRelativeRect() const { return m_afRelative; }
    const int* GetPixelRect() const { return m_aiPixel; }
    // The rectangle in window pixels (origin bottom left) within the viewport.
    void GetWindowRect(int out[4]) const;

    uint8_t GetBackgroundAlpha() const { return m_ucBackgroundAlpha; }
    void SetBackgroundAlpha(uint8_t alpha) { m_ucBackgroundAlpha = alpha; }
    const BKRGBColor& GetBackgroundColor() const { return m_BackgroundColor; }
    void SetBackgroundColor(const BKRGBColor& color) { m_BackgroundColor = color; }

    virtual bool Draw(BKDrawContext& dc, BKView* view);

    // The animation's marker line; the animation tick redraws a view whose plot shows it.
    bool GetShowMarkerLines() const { return m_bShowMarkerLines; }
    void SetShowMarkerLines(bool show) { m_bShowMarkerLines = show; }
    // The x value of the marker line (the shown frame's time); FLT_MAX when there is none.
    float GetMarkerValue() const { return m_fMarkerValue; }
    void SetMarkerValue(float value) { m_fMarkerValue = value; }

private:
    int32_t m_iID;
    bool m_bVisible;
    int32_t m_aiViewport[4];
    bool m_bRelative;
    float m_afRelative[4];
    int32_t m_aiPixel[4];
    uint8_t m_ucBackgroundAlpha;
    BKRGBColor m_BackgroundColor;
    bool m_bShowMarkerLines = false;
    float m_fMarkerValue = FLT_MAX;
};
