/*
 * Lays out a 2D curve plot in a rectangle of the viewport and draws it with OpenGL over what is
 * already there. The curves determine axis ranges and ticks in UpdateRanges, the measured texts
 * then decide in UpdateLayout which parts fit, and Draw runs both when they are stale. Two nested
 * areas carry the coordinates: the plot area counts pixels from its own lower left corner, the
 * data area inside it counts in axis values. Changes that affect sizes raise m_bLayoutNeedsUpdate,
 * because measuring text needs a drawing context and so waits for the next Draw.
 */
#include "BKOPlot.h"

#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOMath.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
// How close a colour may come to its background before it is drawn inverted.
constexpr int kContrastTolerance = 5;
// Pixel margins of the layout.
constexpr int kMargin = 15;
// The least room axes need, and what the tick labels and titles must leave of it.
constexpr int kAxesRoom = 105;
// Equals kAxesRoom less one kMargin: the tick label test runs before the margin is added, the
// later tests use a left or bottom that already contains it. Both leave at least 90 pixels, 75 of
// them for data once the opposite margin is taken.
constexpr int kTitleRoom = 90;
// A pixel rectangle from a file stays within this many pixels of the origin.
constexpr double kMaxPixel = 1e6;

// NaN and infinity become 0. The clamp has to come before the cast, since converting a double
// outside the range of int is undefined; fractions are cut towards zero.
int ToPixel(double v)
{
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kMaxPixel, kMaxPixel));
}

// Takes the colour by value, so the configured colour stays as it was set and only the drawn one
// is inverted.
BKRGBColor Contrasting(BKRGBColor color, const BKRGBColor& background)
{
    if (color.IsEqual(background, kContrastTolerance))
        color.Invert();
    return color;
}

// Width and height in pixels, (0, 0) without a font or text, so a missing font costs no room in
// the layout.
BKIntPair TextSize(BKDrawContext& dc, int font, const BKString& text)
{
    BKBitmapFont* f = dc.GetFont(font);
    return f && !text.IsEmpty() ? f->GetTextSize(text) : BKIntPair(0, 0);
}

// Drawn whole without a fit width; a text fitted to a negative width is not drawn.
constexpr float kWhole = -1.0f;
// The position is in plot area pixels and the current colour applies, so callers set the colour
// first. A fit width is cut to whole pixels.
void DrawText(BKDrawContext& dc, int font, float x, float y, const BKString& text, int hAlign,
              int vAlign, float fitWidth)
{
    BKBitmapFont* f = dc.GetFont(font);
    if (f && (fitWidth == kWhole || fitWidth >= 0.0f))
        f->DrawTextAligned(x, y, text, hAlign, vAlign, static_cast<int>(fitWidth), nullptr, false,
                           false);
}

// Opaque fills skip blending. Blending is off on return whatever it was before, so what follows is
// drawn opaque.
void FillRect(BKDrawContext& dc, float x0, float y0, float x1, float y1, const BKRGBColor& color,
              uint8_t alpha)
{
    const bool blend = alpha < 255;
    dc.SetBlending(blend);
    if (blend)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4ub(color.r, color.g, color.b, alpha);
    glRectf(x0, y0, x1, y1);
    dc.SetBlending(false);
}

// Uses the current colour, width and stipple; these must be set before the call, as OpenGL allows
// no such state change between glBegin and glEnd, apart from the colour.
void Line(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

// Shows the extent of the curves' data, not the axis range. UpdateLayout measures this same string
// and DrawAxisTitles draws it, so both must go on using this function for the reserved room to
// match.
BKString AxisTitle(const BKPlotAxis& axis, const BKFloatRangeIndex& data)
{
    return BKString::Formatted(u"%s (min: %g, max: %g)", axis.GetTitle().GetText(),
                               static_cast<double>(data.minimum),
                               static_cast<double>(data.maximum));
}
} // namespace

BKPlot::BKPlot()
    : m_iID(-1), m_bVisible(true), m_aiViewport{0, 0, 0, 0},
      m_bRelative(true), m_afRelative{-1.0f, -1.0f, 1.0f, 1.0f}, m_PixelRect(0, 0, 100, 100),
      m_sTitle(u"Default Plot Title"),
      m_ucBackgroundAlpha(170), m_aColors{BKRGBColor(0, 0, 200),     BKRGBColor(255, 255, 255),
                                          BKRGBColor(255, 255, 255), BKRGBColor(255, 255, 255),
                                          BKRGBColor(192, 192, 192), BKRGBColor(100, 100, 255),
                                          BKRGBColor(255, 255, 255)},
      m_iAxisLineWidth(1), m_iTickMarkLength(5), m_iGridLineWidth(1), m_iGridStipple(1),
      m_fMarkerValue(FLT_MAX), m_MarkerLineColor(255, 0, 0), m_bShowMarkerLines(true),
      m_iMarkersPerCurve(3), m_bShowCurveMarkers(true), m_bShowLegend(true),
      m_sLegendTitle(u"Curve legend"), m_bDrawLegendBackground(true), m_afLegend{0, 0, 0, 0},
      m_fLegendScale(1.0f), m_bRoomForAxes(false), m_bRoomForTickLabels(false),
      m_bRoomForAxisTitles(false), m_bRoomForTitle(false), m_bRoomForLegend(false),
      m_bLayoutNeedsUpdate(true)
{
    SetClassName("BKPlot");
    m_XAxis.SetTitle(BKString(u"X Axis"));
    m_YAxis.SetTitle(BKString(u"Y Axis"));
    // The viewport is still 0 by 0, so the area comes out empty and Draw shows nothing until a
    // viewport or a pixel rectangle is given.
    UpdateArea();
}

// The title's height decides the top margin and whether the title fits at all, hence the new
// layout.
void BKPlot::SetTitle(const BKString& title)
{
    m_sTitle = title;
    m_bLayoutNeedsUpdate = true;
}

// An index out of range is ignored. Colours take no room, so the layout stays valid; the contrast
// colours are derived again when the plot is drawn.
void BKPlot::SetColor(int which, const BKRGBColor& color)
{
    if (which >= 0 && which < BK_PLOT_NUM_COLORS)
        m_aColors[which] = color;
}

void BKPlot::SetShowLegend(bool show)
{
    m_bShowLegend = show;
    m_bLayoutNeedsUpdate = true;
}

void BKPlot::SetViewport(int x, int y, int width, int height)
{
    m_aiViewport[0] = x;
    m_aiViewport[1] = y;
    m_aiViewport[2] = width;
    m_aiViewport[3] = height;
    UpdateArea();
}

// The last placement call wins: this one switches to relative corners, SetPixelPlacement to fixed
// pixels. Relative corners follow later viewport changes, a pixel rectangle does not.
void BKPlot::SetRelativePlacement(float left, float bottom, float right, float top)
{
    m_afRelative[0] = left;
    m_afRelative[1] = bottom;
    m_afRelative[2] = right;
    m_afRelative[3] = top;
    m_bRelative = true;
    UpdateArea();
}

void BKPlot::SetPixelPlacement(const BKIntRect& rect)
{
    m_PixelRect = rect;
    m_bRelative = false;
    UpdateArea();
}

// Derives the plot area from the placement and must run after any change to the viewport or the
// placement. Corners given in the wrong order are not swapped; they yield a negative size, which
// Draw takes as nothing to show.
void BKPlot::UpdateArea()
{
    int left = m_PixelRect.x0;
    int bottom = m_PixelRect.y0;
    int right = m_PixelRect.x1;
    int top = m_PixelRect.y1;
    if (m_bRelative)
    {
        // Relative -1 to 1 spans the viewport. With width 800, left corner 100 and relative 0.5
        // the result is 800 * 1.5 * 0.5 + 100 = 700.
        const double w = m_aiViewport[2];
        const double h = m_aiViewport[3];
        const auto place = [](double size, float relative, int corner)
        { return ToPixel(size * (static_cast<double>(relative) + 1.0) * 0.5 + corner); };
        left = place(w, m_afRelative[0], m_aiViewport[0]);
        bottom = place(h, m_afRelative[1], m_aiViewport[1]);
        right = place(w, m_afRelative[2], m_aiViewport[0]);
        top = place(h, m_afRelative[3], m_aiViewport[1]);
    }
    m_PlotArea.SetOrigin(left, bottom);
    // 64-bit differences: the corners may lie anywhere within the clamp.
    const int width = static_cast<int>(static_cast<int64_t>(right) - left);
    const int height = static_cast<int>(static_cast<int64_t>(top) - bottom);
    m_PlotArea.SetSize(width, height);
    // One window unit is one pixel and the window starts at 0, so everything drawn in the plot
    // area uses offsets from its lower left corner, while the origin above is in viewport pixels.
    m_PlotArea.SetWindow(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
    m_bLayoutNeedsUpdate = true;
}

// Returns the curve's index, or -1 for null or when the array cannot take it. The ranges are
// renewed at once, so axes and ticks already cover the new curve.
int BKPlot::AddCurve(BKPlotCurve* curve)
{
    if (!curve || !m_apCurves.Add(curve))
        return -1;
    UpdateRanges();
    return m_apCurves.GetCount() - 1;
}

// Rebuilds everything that depends on the curves' data. Starting from reset ranges lets the axes
// shrink as well as grow when the data changes.
void BKPlot::UpdateRanges()
{
    m_XAxis.ResetAutoEnds();
    m_YAxis.ResetAutoEnds();
    m_XDataRange.SetUndefined();
    m_YDataRange.SetUndefined();
    for (int i = 0; i < m_apCurves.GetCount(); ++i)
    {
        const BKPlotCurve* curve = m_apCurves.Get(i);
        if (!curve)
            continue;
        m_XAxis.ExpandAutoRange(curve->GetXRange());
        m_YAxis.ExpandAutoRange(curve->GetYRange());
        // Kept apart from the axis ranges because the axis titles report the data's own minimum
        // and maximum.
        m_XDataRange.Expand(curve->GetXRange());
        m_YDataRange.Expand(curve->GetYRange());
    }
    m_XAxis.ComputeTicks();
    m_YAxis.ComputeTicks();
    // The x axis crosses at a y value and the y axis at an x value, so each crossing is clamped to
    // the other axis' range. Both start again from zero, so a position clamped for earlier data
    // does not carry over, and the clamp reads the ranges after the ticks are computed.
    m_XAxis.SetCrossing(0.0f);
    m_YAxis.SetCrossing(0.0f);
    m_XAxis.SetCrossing(m_XAxis.ClampCrossing(m_YAxis.GetRange()));
    m_YAxis.SetCrossing(m_YAxis.ClampCrossing(m_XAxis.GetRange()));
    // Cleared last, so that a flag raised by the calls above does not make Draw repeat this work
    // for every frame.
    m_XAxis.SetNeedsUpdate(false);
    m_YAxis.SetNeedsUpdate(false);
    m_bLayoutNeedsUpdate = true;
}

// Two names 60 and 80 wide and a title 100 wide, all 12 high, give a width of max(80 + 22, 100) +
// 8 = 110 and a height of 3 * (12 + 4) + 8 = 56. The 22 is the 20 pixel line sample and a gap of
// 2, the 8 a margin of 4 on both sides; DrawLegend relies on the same numbers.
void BKPlot::MeasureLegend(BKDrawContext& dc, float& width, float& height) const
{
    int widest = 0;
    int sum = 0;
    for (int i = 0; i < m_apCurves.GetCount(); ++i)
    {
        const BKPlotCurve* curve = m_apCurves.Get(i);
        if (!curve)
            continue;
        const BKIntPair size = TextSize(dc, LEGEND_FONT, curve->GetName());
        widest = std::max(widest, size.first);
        sum += size.second + 4;
    }
    width = static_cast<float>(widest + 22);
    height = static_cast<float>(sum);
    if (!m_sLegendTitle.IsEmpty())
    {
        const BKIntPair size = TextSize(dc, LEGEND_FONT, m_sLegendTitle);
        width = std::max(width, static_cast<float>(size.first));
        height += static_cast<float>(size.second + 4);
    }
    width += 8.0f;
    height += 8.0f;
}

// Grants room in steps, tick labels, axis titles, then plot title, and a step is tried only if the
// one before it fitted. For 300 by 200 pixels with y labels 30 wide and x labels 12 high, left is
// 45 and bottom 27. Axis titles taking 100 and 12 make them 145 and 39, and a title 16 high makes
// top 31. Without a legend the data area is then 300 - 15 - 145 = 140 by 200 - 39 - 31 = 130.
void BKPlot::UpdateLayout(BKDrawContext& dc)
{
    if (!m_bLayoutNeedsUpdate)
        return;
    m_bLayoutNeedsUpdate = false;
    const BKIntPair size = m_PlotArea.GetSize();
    const int w = size.first;
    const int h = size.second;
    int left = kMargin, bottom = kMargin, top = kMargin, right = kMargin;
    m_bRoomForAxes = m_bRoomForTickLabels = m_bRoomForAxisTitles = false;
    m_bRoomForTitle = m_bRoomForLegend = false;
    if (w >= kAxesRoom && h >= kAxesRoom)
    {
        m_bRoomForAxes = true;
        int widestY = 0, tallestX = 0;
        const BKStringArray& xLabels = m_XAxis.GetTickLabels();
        for (int i = 0; i < xLabels.GetCount(); ++i)
            tallestX = std::max(tallestX, TextSize(dc, TICK_LABEL_FONT, xLabels[i]).second);
        const BKStringArray& yLabels = m_YAxis.GetTickLabels();
        for (int i = 0; i < yLabels.GetCount(); ++i)
            widestY = std::max(widestY, TextSize(dc, TICK_LABEL_FONT, yLabels[i]).first);
        if (widestY + kAxesRoom <= w && tallestX + kAxesRoom <= h)
        {
            m_bRoomForTickLabels = true;
            left = widestY + kMargin;
            bottom = tallestX + kMargin;
        }
    }
    if (m_bRoomForTickLabels)
    {
        const int tx = m_XAxis.GetShowTitle()
                           ? TextSize(dc, X_TITLE_FONT, AxisTitle(m_XAxis, m_XDataRange)).second
                           : 0;
        const int ty = m_YAxis.GetShowTitle()
                           ? TextSize(dc, Y_TITLE_FONT, AxisTitle(m_YAxis, m_YDataRange)).first
                           : 0;
        // The y title costs width and the x title height. Both must fit or neither is shown; a
        // hidden title counts as 0.
        if (ty + left + kTitleRoom <= w && tx + bottom + kTitleRoom <= h)
        {
            m_bRoomForAxisTitles = true;
            left += ty;
            bottom += tx;
        }
    }
    if (m_bRoomForAxisTitles)
    {
        const int titleHeight = TextSize(dc, TITLE_FONT, m_sTitle).second;
        if (titleHeight + bottom + kTitleRoom <= h)
        {
            m_bRoomForTitle = true;
            top = titleHeight + kMargin;
        }
    }
    if (m_bShowLegend)
    {
        float lw = 0.0f, lh = 0.0f;
        MeasureLegend(dc, lw, lh);
        // With w 400, left 145 and a legend 110 wide, 165 > 110 holds: the box starts at 283 and
        // the data area ends at 400 - 125 = 275, which leaves a gap of 8. The box is aligned with
        // the top of the data area and cut to its height, so a long legend may lose lines.
        if (static_cast<float>(w - left - kTitleRoom) > lw)
        {
            m_bRoomForLegend = true;
            lh = std::min(lh, static_cast<float>(h - bottom - top));
            m_afLegend[0] = std::trunc(static_cast<float>(w) - lw - 7.0f);
            m_afLegend[1] = std::trunc(static_cast<float>(h - top) - lh);
            m_afLegend[2] = lw;
            m_afLegend[3] = lh;
            m_fLegendScale = 1.0f;
            right = static_cast<int>(lw) + kMargin;
        }
    }
    if (!m_bRoomForAxes)
    {
        m_DataArea.Clear();
        return;
    }
    // The data area is placed in viewport pixels, so the plot origin is added; the legend box
    // above stays relative to the plot area. The axis ranges as window let curves be drawn
    // directly in data values.
    const BKIntPair origin = m_PlotArea.GetOrigin();
    m_DataArea.SetOrigin(origin.first + left, origin.second + bottom);
    m_DataArea.SetSize(w - right - left, h - bottom - top);
    m_DataArea.SetWindow(m_XAxis.GetMin(), m_XAxis.GetMax(), m_YAxis.GetMin(), m_YAxis.GetMax());
}

// Turns data values into plot area pixels, so that ticks, texts and markers keep their pixel size
// at any axis scale. It needs the data area set by UpdateLayout, and therefore room for the axes.
void BKPlot::DataToPlot(float x, float y, float& px, float& py) const
{
    m_PlotArea.MapFrom(m_DataArea, x, y, px, py);
}

// Must run before the axes, texts and legend are drawn. The legend text is compared with the
// legend's own background, the others with the plot's.
void BKPlot::ComputeDrawingColors()
{
    const BKRGBColor& background = m_aColors[BK_PLOT_COLOR_BACKGROUND];
    m_TextColorUsed = Contrasting(m_aColors[BK_PLOT_COLOR_TEXT], background);
    m_AxesColorUsed = Contrasting(m_aColors[BK_PLOT_COLOR_AXES], background);
    m_AxesTextColorUsed = Contrasting(m_aColors[BK_PLOT_COLOR_AXES_TEXT], background);
    m_LegendTextColorUsed = Contrasting(m_aColors[BK_PLOT_COLOR_LEGEND_TEXT],
                                        m_aColors[BK_PLOT_COLOR_LEGEND_BACKGROUND]);
}

void BKPlot::DrawGridLines(BKDrawContext& dc)
{
    const BKRGBColor& color = m_aColors[BK_PLOT_COLOR_GRID];
    // Passes the address of the first component, which relies on r, g and b lying next to each
    // other in BKRGBColor.
    dc.SetColor3ub(&color.r);
    dc.SetLineWidth(m_iGridLineWidth);
    const float xMin = m_XAxis.GetMin(), xMax = m_XAxis.GetMax();
    const float yMin = m_YAxis.GetMin(), yMax = m_YAxis.GetMax();
    const auto lines = [&](const BKPlotAxis& axis, bool vertical)
    {
        if (!axis.GetShowGridLines())
            return;
        for (int i = 0; i < axis.GetTickCount(); ++i)
        {
            const float v = axis.GetTickValue(i);
            float x0, y0, x1, y1;
            if (vertical)
            {
                DataToPlot(v, yMin, x0, y0);
                DataToPlot(v, yMax, x1, y1);
            }
            else
            {
                DataToPlot(xMin, v, x0, y0);
                DataToPlot(xMax, v, x1, y1);
            }
            // The line at exactly zero gets stipple 0 instead of the grid's pattern, which sets it
            // apart from the other grid lines.
            dc.SetLineStipple(v == 0.0f ? 0 : m_iGridStipple);
            Line(x0, y0, x1, y1);
        }
    };
    lines(m_XAxis, true);
    lines(m_YAxis, false);
    // Keeps the grid's pattern from reaching the axes, which are drawn next.
    dc.SetLineStipple(0);
}

void BKPlot::DrawAxes(BKDrawContext& dc)
{
    dc.SetColor3ub(&m_AxesColorUsed.r);
    dc.SetLineWidth(m_iAxisLineWidth);
    const float half = static_cast<float>(m_iTickMarkLength) * 0.5f;
    float x0, y0, x1, y1;
    // The x axis at the y value where it crosses, its tick marks across it.
    DataToPlot(m_XAxis.GetMin(), m_XAxis.GetCrossing(), x0, y0);
    DataToPlot(m_XAxis.GetMax(), m_XAxis.GetCrossing(), x1, y1);
    Line(x0, y0, x1, y1);
    for (int i = 0; m_XAxis.GetShowTickMarks() && i < m_XAxis.GetTickCount(); ++i)
    {
        float px, py;
        DataToPlot(m_XAxis.GetTickValue(i), m_XAxis.GetCrossing(), px, py);
        Line(px, py - half, px, py + half);
    }
    // Arguments change places against the x axis: the crossing is now the x value and the tick
    // value the y value.
    DataToPlot(m_YAxis.GetCrossing(), m_YAxis.GetMin(), x0, y0);
    DataToPlot(m_YAxis.GetCrossing(), m_YAxis.GetMax(), x1, y1);
    Line(x0, y0, x1, y1);
    for (int i = 0; m_YAxis.GetShowTickMarks() && i < m_YAxis.GetTickCount(); ++i)
    {
        float px, py;
        DataToPlot(m_YAxis.GetCrossing(), m_YAxis.GetTickValue(i), px, py);
        Line(px - half, py, px + half, py);
    }
}

void BKPlot::DrawTickLabels(BKDrawContext& dc)
{
    dc.SetColor3ub(&m_AxesTextColorUsed.r);
    // With the default length of 5 the label starts 3.3 pixels from the axis, just beyond the tick
    // mark, which reaches 2.5.
    const float offset = static_cast<float>(m_iTickMarkLength) / 1.5f;
    const float xCrossing = m_XAxis.GetCrossing();
    const float yCrossing = m_YAxis.GetCrossing();
    // A label where the other axis' line crosses is left out unless that line lies at the
    // edge of the data area.
    const bool xAtBottom = BKIsEqualRelative(xCrossing, m_YAxis.GetMin());
    const bool yAtLeft = BKIsEqualRelative(yCrossing, m_XAxis.GetMin());
    const BKStringArray& xLabels = m_XAxis.GetTickLabels();
    for (int i = 0; m_XAxis.GetShowTickLabels() && i < m_XAxis.GetTickCount(); ++i)
    {
        const float v = m_XAxis.GetTickValue(i);
        if (!xAtBottom && BKIsEqualRelative(v, xCrossing))
            continue;
        float px, py;
        DataToPlot(v, xCrossing, px, py);
        DrawText(dc, TICK_LABEL_FONT, px, py - offset, xLabels[i], 2, 1, kWhole);
    }
    const BKStringArray& yLabels = m_YAxis.GetTickLabels();
    for (int i = 0; m_YAxis.GetShowTickLabels() && i < m_YAxis.GetTickCount(); ++i)
    {
        const float v = m_YAxis.GetTickValue(i);
        if (!yAtLeft && BKIsEqualRelative(v, yCrossing))
            continue;
        float px, py;
        DataToPlot(yCrossing, v, px, py);
        DrawText(dc, TICK_LABEL_FONT, px - offset, py, yLabels[i], 3, 2, kWhole);
    }
}

void BKPlot::DrawAxisTitles(BKDrawContext& dc)
{
    dc.SetColor3ub(&m_AxesTextColorUsed.r);
    const BKIntPair origin = m_DataArea.GetOrigin();
    const BKIntPair plotOrigin = m_PlotArea.GetOrigin();
    const BKIntPair size = m_DataArea.GetSize();
    // Both origins are in viewport pixels; their difference is the data area's corner in the plot
    // area pixels DrawText expects.
    const float left = static_cast<float>(origin.first - plotOrigin.first);
    const float bottom = static_cast<float>(origin.second - plotOrigin.second);
    if (m_XAxis.GetShowTitle())
        DrawText(dc, X_TITLE_FONT, left + static_cast<float>(size.first) * 0.5f, 5.0f,
                 AxisTitle(m_XAxis, m_XDataRange), 2, 4, static_cast<float>(size.first));
    if (m_YAxis.GetShowTitle())
        DrawText(dc, Y_TITLE_FONT, 5.0f, bottom + static_cast<float>(size.second) * 0.5f,
                 AxisTitle(m_YAxis, m_YDataRange), 1, 2, static_cast<float>(size.second));
}

void BKPlot::DrawPlotTitle(BKDrawContext& dc)
{
    dc.SetColor3ub(&m_TextColorUsed.r);
    const float left =
        static_cast<float>(m_DataArea.GetOrigin().first - m_PlotArea.GetOrigin().first);
    const BKIntPair size = m_PlotArea.GetSize();
    // Starts above the left edge of the data area and may extend to the right edge of the plot, so
    // a legend does not narrow it.
    DrawText(dc, TITLE_FONT, left, static_cast<float>(size.second) - 5.0f, m_sTitle, 1, 1,
             static_cast<float>(size.first) - left);
}

// Works downwards from the top of the box, with y growing upwards: background, title, then one
// line for each curve.
void BKPlot::DrawLegend(BKDrawContext& dc)
{
    const float s = m_fLegendScale;
    const float x = m_afLegend[0], y = m_afLegend[1], width = m_afLegend[2], height = m_afLegend[3];
    if (m_bDrawLegendBackground)
        FillRect(dc, x, y, x + width, y + height, m_aColors[BK_PLOT_COLOR_LEGEND_BACKGROUND],
                 m_ucBackgroundAlpha);
    const float textWidth = width - 8.0f * s;
    const float left = x + 4.0f * s;
    const float sample = 20.0f * s;
    float current = y + height - 4.0f;
    dc.SetColor3ub(&m_LegendTextColorUsed.r);
    if (!m_sLegendTitle.IsEmpty())
    {
        const float titleHeight =
            static_cast<float>(TextSize(dc, LEGEND_FONT, m_sLegendTitle).second);
        // A title too high for a box that was cut is left out, and its room goes to the curves.
        if (titleHeight <= height - 8.0f)
        {
            DrawText(dc, LEGEND_FONT, left, current, m_sLegendTitle, 1, 1, textWidth);
            current -= titleHeight + 4.0f;
        }
    }
    const int n = GetNumVisibleCurves();
    if (n < 1)
        return;
    float textHeight = 0.0f;
    for (int i = 0; i < n; ++i)
        if (const BKPlotCurve* curve = m_apCurves.Get(i))
            textHeight = std::max(
                textHeight, static_cast<float>(TextSize(dc, LEGEND_FONT, curve->GetName()).second));
    // The lines share what is left of the box above its bottom margin.
    const float line = std::max((current - y - 4.0f * s) / static_cast<float>(n), textHeight);
    // Without a positive line height all the curves would land on the same spot.
    if (!(line > 0.0f))
        return;
    current -= line * 0.5f;
    // Positions are line centres, and a line is drawn only while its lower half stays inside the
    // box. In a box 56 high with a title and names 12 high, two curves get 16 each, centred at 28
    // and 12 above the bottom. Cut to 40, the lines take 12, the first is centred at 14 and the
    // second, at 2, is dropped.
    for (int i = 0; i < n && current > y + line * 0.5f; ++i)
    {
        const BKPlotCurve* curve = m_apCurves.Get(i);
        if (!curve)
            continue;
        // Set again for every line, because the sample below changes the current colour to the
        // curve's.
        dc.SetColor3ub(&m_LegendTextColorUsed.r);
        DrawText(dc, LEGEND_FONT, left + 22.0f * s, current, curve->GetName(), 1, 2,
                 textWidth - 22.0f * s);
        dc.SetColor3ub(&curve->GetLineColour().r);
        dc.SetLineWidth(1);
        Line(left, current, left + sample, current);
        curve->GetMarker().Draw(left + sample * 0.5f, current, dc.GetFont(LEGEND_FONT));
        current -= line;
    }
}

void BKPlot::DrawCurveMarkers(BKDrawContext& dc)
{
    for (int c = 0; m_bShowCurveMarkers && c < m_apCurves.GetCount(); ++c)
    {
        const BKPlotCurve* curve = m_apCurves.Get(c);
        if (!curve)
            continue;
        const int n = curve->GetPointCount();
        // The step spreads the markers evenly, starting half a step in. With 3 per curve, 100
        // points give a step of 33 and markers at 16, 49 and 82. The number is approximate: 11
        // points give a step of 3 and four markers, and 5 points are all marked.
        const int a = std::max(1, n / m_iMarkersPerCurve);
        for (int i = a / 2; i < n; i += a)
        {
            float x, y;
            curve->GetPoint(i, x, y);
            // An undefined value is tested separately from NaN and infinity. Such a point loses
            // its marker; no neighbour takes its place.
            if (!std::isfinite(x) || !std::isfinite(y) || BKIsUndefinedFloat(x) ||
                BKIsUndefinedFloat(y))
                continue;
            float px, py;
            DataToPlot(x, y, px, py);
            curve->GetMarker().Draw(px, py, dc.GetFont(LEGEND_FONT));
        }
    }
}

void BKPlot::DrawMarkerLine(BKDrawContext& dc)
{
    // The initial marker value FLT_MAX is finite, so it is the range test that decides whether it
    // is shown.
    if (!m_bShowMarkerLines || !std::isfinite(m_fMarkerValue) ||
        !m_XAxis.GetRange().ContainsApprox(m_fMarkerValue))
        return;
    const BKRGBColor color = Contrasting(m_MarkerLineColor, m_aColors[BK_PLOT_COLOR_BACKGROUND]);
    dc.SetColor3ub(&color.r);
    dc.SetLineWidth(1);
    float x0, y0, x1, y1;
    DataToPlot(m_fMarkerValue, m_YAxis.GetMin(), x0, y0);
    DataToPlot(m_fMarkerValue, m_YAxis.GetMax(), x1, y1);
    Line(x0, y0, x1, y1);
}

void BKPlot::DrawMessage(BKDrawContext& dc)
{
    // Computed here because ComputeDrawingColors does not run when the plot shows only a message.
    const BKRGBColor color =
        Contrasting(m_aColors[BK_PLOT_COLOR_TEXT], m_aColors[BK_PLOT_COLOR_BACKGROUND]);
    dc.SetColor3ub(&color.r);
    const bool curves = m_apCurves.GetCount() > 0;
    const BKIntPair size = m_PlotArea.GetSize();
    DrawText(dc, curves ? TICK_LABEL_FONT : TITLE_FONT, static_cast<float>(size.first) * 0.5f,
             static_cast<float>(size.second) * 0.5f,
             BKString(curves ? u"No room to display curves" : u"No plot data to display"), 2, 2,
             static_cast<float>(size.first));
}

// Returns false only when the previous viewport or projection could not be restored; a plot with
// no area counts as drawn.
bool BKPlot::Draw(BKDrawContext& dc, BKView* view)
{
    (void)view;
    // Ranges come before the layout, which measures the tick labels and takes the axis ranges as
    // the data area's window. UpdateRanges also marks the layout as stale.
    if (m_XAxis.NeedsUpdate() || m_YAxis.NeedsUpdate())
        UpdateRanges();
    UpdateLayout(dc);
    const BKIntPair size = m_PlotArea.GetSize();
    // A rectangle turned inside out shows nothing.
    if (size.first <= 0 || size.second <= 0)
        return true;
    const int* viewport = dc.GetViewport();
    // Copies the four numbers rather than keeping the pointer, as applying the areas changes the
    // context's viewport before they are needed again.
    const int savedViewport[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    float nearDist = 0.0f, farDist = 0.0f;
    dc.GetNearFar(&nearDist, &farDist);
    BKFloatRect box;
    dc.GetProjectionBox(&box);
    const uint8_t perspective = dc.GetPerspective();

    // Without the depth test the order of the calls decides what covers what, so the background
    // must come first and the markers last.
    dc.SetDepthTest(false);
    dc.SetLighting(false);
    // The returns for an empty area lie above this push, so it is always matched by the pop at the
    // end.
    glPushMatrix();
    glLoadIdentity();
    m_PlotArea.Apply(dc);
    const float w = static_cast<float>(size.first);
    const float h = static_cast<float>(size.second);
    FillRect(dc, 0.0f, 0.0f, w, h, m_aColors[BK_PLOT_COLOR_BACKGROUND], m_ucBackgroundAlpha);
    if (m_bRoomForAxes && m_apCurves.GetCount() > 0)
    {
        ComputeDrawingColors();
        DrawGridLines(dc);
        DrawAxes(dc);
        // Curves are drawn in data values, hence the switch of area. The plot area has to be
        // applied again before the labels, legend and markers, which are placed in pixels.
        m_DataArea.Apply(dc);
        dc.SetLineSmooth(true);
        for (int i = 0; i < m_apCurves.GetCount(); ++i)
            if (const BKPlotCurve* curve = m_apCurves.Get(i))
                curve->Draw(dc, m_aColors[BK_PLOT_COLOR_BACKGROUND]);
        dc.SetLineSmooth(false);
        m_PlotArea.Apply(dc);
        if (m_bRoomForTickLabels)
            DrawTickLabels(dc);
        if (m_bRoomForAxisTitles)
            DrawAxisTitles(dc);
        if (m_bRoomForTitle)
            DrawPlotTitle(dc);
        if (m_bRoomForLegend)
            DrawLegend(dc);
        DrawCurveMarkers(dc);
        DrawMarkerLine(dc);
    }
    else
        DrawMessage(dc);
    // The projection first: setting it loads the identity into the pushed matrix.
    bool restored =
        dc.SetViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3], 1);
    // A value of 255 means there is no projection to put back, so it is only marked invalid.
    // Otherwise SetProjection stands before the && so that it runs even if restoring the viewport
    // failed.
    if (perspective == 255)
        dc.SetProjectionInvalid(true);
    else
        restored = dc.SetProjection(nearDist, farDist, perspective == 1, box, 1) && restored;
    glPopMatrix();
    dc.SetDepthTest(true);
    return restored;
}
