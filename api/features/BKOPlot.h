// BKPlot, a 2D plot embedded in a view: its rectangle over the view (relative to the view from
// -1 to 1, or in pixels), title, two axes with ticks, labels and grid, the curves with their
// markers and legend, and a vertical marker line at the time of the frame shown. The plot
// lays itself out anew when its rectangle or its data change and draws over the 3D scene.
#pragma once

#include "BKOObject.h"
#include "BKOPlotCurves.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cfloat>
#include <cstdint>

class BKDrawContext;
class BKView;

// The properties of class 125 (context 1 the plot id) and of class 126, a curve (context 2
// the curve id).
enum : int
{
    BK_PS_EP_TITLE = 21001,
    BK_PS_EP_X_AXIS_TITLE = 21002,
    BK_PS_EP_Y_AXIS_TITLE = 21003,
    BK_PF_EP_X_MIN = 21004,
    BK_PF_EP_X_MAX = 21005,
    BK_PF_EP_Y_MIN = 21006,
    BK_PF_EP_Y_MAX = 21007,
    BK_PB_EP_SHOW_CURVE_LEGEND = 21008,
    BK_PB_EP_SHOW_MARKER_LINES = 21009,
    BK_PI_EP_BACKGROUND_ALPHA = 21010,
    BK_PB_EP_RELATIVE_PLACEMENT = 21011,
    BK_PF_EP_POS_BOTTOM = 21012,
    BK_PF_EP_POS_LEFT = 21013,
    BK_PF_EP_POS_TOP = 21014,
    BK_PF_EP_POS_RIGHT = 21015,
    BK_PC_EP_BACKGROUND_COLOR = 21016,
    BK_PC_EP_TEXT_COLOR = 21017,
    BK_PC_EP_AXES_COLOR = 21018,
    BK_PC_EP_AXES_TEXT_COLOR = 21019,
    BK_PC_EP_AXES_GRIDLINES_COLOR = 21020,
    BK_PC_EP_CURVELEGEND_BACKGROUND_COLOR = 21021,
    BK_PC_EP_CURVELEGEND_TEXT_COLOR = 21022,

    BK_PS_EC_NAME = 22001,
    BK_PC_EC_LINE_COLOR = 22002,
    BK_PI_EC_POINT_MARKER_TYPE = 22003,
    BK_PI_EC_2DPLOT_BLOCK_ID = 22004,
    BK_PI_EC_2DPLOT_VARIABLE_IDX_X = 22005,
    BK_PI_EC_2DPLOT_VARIABLE_IDX_Y = 22006,
    BK_PC_EC_POINT_MARKER_COLOR = 22007,
};

// The colours of a plot, as its groups set them.
enum : int
{
    BK_PLOT_COLOR_BACKGROUND = 0,
    BK_PLOT_COLOR_TEXT = 1,
    BK_PLOT_COLOR_AXES = 2,
    BK_PLOT_COLOR_AXES_TEXT = 3,
    BK_PLOT_COLOR_GRID = 4,
    BK_PLOT_COLOR_LEGEND_BACKGROUND = 5,
    BK_PLOT_COLOR_LEGEND_TEXT = 6,
    BK_PLOT_NUM_COLORS = 7,
};

using BKPlotCurveINPArray = BKTemplateIPArray_NRP<BKPlotCurve>;

class BKPlot : public BKRefCountClass
{
public:
    BKPlot();

    virtual BKString GetTitle() const { return m_sTitle; }
    virtual void SetTitle(const BKString& title);
    // Over the 3D scene; the draw context's viewport and projection are restored after.
    virtual bool Draw(BKDrawContext& dc, BKView* view);

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // The view's viewport (x, y, width, height); the plot lays itself out in it.
    void SetViewport(int x, int y, int width, int height);
    const int* GetViewport() const { return m_aiViewport; }
    // Setting either rectangle (left, bottom, right, top) chooses that placement.
    void SetRelativePlacement(float left, float bottom, float right, float top);
    void SetPixelPlacement(const BKIntRect& rect);
    bool IsRelativePlacement() const { return m_bRelative; }
    // Left, bottom, right, top.
    const float* GetRelativeRect() const { return m_afRelative; }
    const BKIntRect& GetPixelRect() const { return m_PixelRect; }
    // The whole rectangle in window pixels.
    const BKPlotArea& GetPlotArea() const { return m_PlotArea; }
    // The data rectangle inside the margins, with the data range as its window; empty
    // without room for axes.
    const BKPlotArea& GetDataArea() const { return m_DataArea; }

    uint8_t GetBackgroundAlpha() const { return m_ucBackgroundAlpha; }
    void SetBackgroundAlpha(uint8_t alpha) { m_ucBackgroundAlpha = alpha; }
    const BKRGBColor& GetColor(int which) const { return m_aColors[which]; }
    void SetColor(int which, const BKRGBColor& color);
    const BKRGBColor& GetBackgroundColor() const { return m_aColors[BK_PLOT_COLOR_BACKGROUND]; }
    void SetBackgroundColor(const BKRGBColor& color) { SetColor(BK_PLOT_COLOR_BACKGROUND, color); }
    bool GetShowLegend() const { return m_bShowLegend; }
    void SetShowLegend(bool show);

    // The animation's marker line; the animation tick redraws a view whose plot shows it.
    bool GetShowMarkerLines() const { return m_bShowMarkerLines; }
    void SetShowMarkerLines(bool show) { m_bShowMarkerLines = show; }
    // The x value of the marker line (the shown frame's time); FLT_MAX when there is none.
    float GetMarkerValue() const { return m_fMarkerValue; }
    void SetMarkerValue(float value) { m_fMarkerValue = value; }

    // Takes ownership; the index, or -1 (the caller keeps it) when the list cannot grow.
    int AddCurve(BKPlotCurve* curve);
    BKPlotCurve* GetCurve(int id) const { return m_apCurves.GetByID(id); }
    int GetCurveIndex(int id) const { return m_apCurves.FindIndexByID(id); }
    int GetNumCurves() const { return m_apCurves.GetCount(); }
    // No index check.
    BKPlotCurve* GetCurveAt(int i) const { return m_apCurves.Get(i); }
    // Every curve is drawn.
    int GetNumVisibleCurves() const { return m_apCurves.GetCount(); }

    BKPlotAxis& GetXAxis() { return m_XAxis; }
    BKPlotAxis& GetYAxis() { return m_YAxis; }
    const BKPlotAxis& GetXAxis() const { return m_XAxis; }
    const BKPlotAxis& GetYAxis() const { return m_YAxis; }
    const BKFloatRangeIndex& GetXDataRange() const { return m_XDataRange; }
    const BKFloatRangeIndex& GetYDataRange() const { return m_YDataRange; }
    // The axes' automatic ends follow the curves' data; ticks and crossings are computed.
    void UpdateRanges();
    // Margins, room for axes, labels, titles and legend, and the areas; only when marked.
    // Text sizes come from the draw context's fonts.
    void UpdateLayout(BKDrawContext& dc);

    // What the last layout found room for.
    bool HasRoomForAxes() const { return m_bRoomForAxes; }
    bool HasRoomForTickLabels() const { return m_bRoomForTickLabels; }
    bool HasRoomForAxisTitles() const { return m_bRoomForAxisTitles; }
    bool HasRoomForTitle() const { return m_bRoomForTitle; }
    bool HasRoomForLegend() const { return m_bRoomForLegend; }
    // The legend box in pixels of the plot area (x, y, width, height).
    const float* GetLegendRect() const { return m_afLegend; }

    // Font indices of the draw context.
    enum : int
    {
        TICK_LABEL_FONT = 0,
        LEGEND_FONT = 1,
        X_TITLE_FONT = 2,
        Y_TITLE_FONT = 4,
        TITLE_FONT = 6,
    };

private:
    void UpdateArea();
    // Width and height of the legend box.
    void MeasureLegend(BKDrawContext& dc, float& width, float& height) const;
    void ComputeDrawingColors();
    void DrawGridLines(BKDrawContext& dc);
    void DrawAxes(BKDrawContext& dc);
    void DrawTickLabels(BKDrawContext& dc);
    void DrawAxisTitles(BKDrawContext& dc);
    void DrawPlotTitle(BKDrawContext& dc);
    void DrawLegend(BKDrawContext& dc);
    void DrawCurveMarkers(BKDrawContext& dc);
    void DrawMarkerLine(BKDrawContext& dc);
    void DrawMessage(BKDrawContext& dc);
    // A point of the data window in pixels of the plot area.
    void DataToPlot(float x, float y, float& px, float& py) const;

    int32_t m_iID;
    bool m_bVisible;
    int32_t m_aiViewport[4];
    bool m_bRelative;
    float m_afRelative[4];
    BKIntRect m_PixelRect;
    BKPlotCurveINPArray m_apCurves;
    BKString m_sTitle;
    BKFloatRangeIndex m_XDataRange;
    BKFloatRangeIndex m_YDataRange;
    BKPlotAxis m_XAxis;
    BKPlotAxis m_YAxis;
    uint8_t m_ucBackgroundAlpha;
    BKRGBColor m_aColors[BK_PLOT_NUM_COLORS];
    int32_t m_iAxisLineWidth;
    int32_t m_iTickMarkLength;
    int32_t m_iGridLineWidth;
    int32_t m_iGridStipple;
    float m_fMarkerValue;
    BKRGBColor m_MarkerLineColor;
    bool m_bShowMarkerLines;
    int32_t m_iMarkersPerCurve;
    bool m_bShowCurveMarkers;
    bool m_bShowLegend;
    BKString m_sLegendTitle;
    bool m_bDrawLegendBackground;
    float m_afLegend[4];
    float m_fLegendScale;
    BKPlotArea m_PlotArea;
    BKPlotArea m_DataArea;
    bool m_bRoomForAxes;
    bool m_bRoomForTickLabels;
    bool m_bRoomForAxisTitles;
    bool m_bRoomForTitle;
    bool m_bRoomForLegend;
    // The text, axes, axes-text and legend-text colours as drawn.
    BKRGBColor m_TextColorUsed;
    BKRGBColor m_AxesColorUsed;
    BKRGBColor m_AxesTextColorUsed;
    BKRGBColor m_LegendTextColorUsed;
    bool m_bLayoutNeedsUpdate;
};
