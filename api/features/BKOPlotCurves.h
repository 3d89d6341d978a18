// The building blocks of an embedded 2D plot: BKPlotArea maps a pixel rectangle of the view
// to the coordinates shown in it, BKPlotCurve holds one curve's points with its colours and
// markers, BKPlotAxis one axis with its range, automatic ends and ticks.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOShapes.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKDrawContext;

// The most ticks an axis shows.
constexpr int BK_PLOT_MAX_TICKS = 100;

class BKPlotArea
{
public:
    BKPlotArea() { Clear(); }

    void Clear();
    // Window pixels, origin bottom left.
    void SetOrigin(int x, int y);
    void SetSize(int width, int height);
    // The coordinates at the left, right, bottom and top edges.
    void SetWindow(float x0, float x1, float y0, float y1);
    BKIntPair GetOrigin() const { return BKIntPair(m_iOriginX, m_iOriginY); }
    BKIntPair GetSize() const { return BKIntPair(m_iWidth, m_iHeight); }
    float GetX0() const { return m_fX0; }
    float GetX1() const { return m_fX1; }
    float GetY0() const { return m_fY0; }
    float GetY1() const { return m_fY1; }
    // Units per pixel; 0 for an empty side.
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }

    // Viewport at the rectangle, orthographic projection of the window (near -1, far 1).
    bool Apply(BKDrawContext& dc) const;
    // A point of the other area's window in this area's window. An axis along which the
    // other area has no extent maps to 0.
    void MapFrom(const BKPlotArea& other, float x, float y, float& outX, float& outY) const;

private:
    void UpdateScales();

    int32_t m_iOriginX;
    int32_t m_iOriginY;
    int32_t m_iWidth;
    int32_t m_iHeight;
    float m_fX0;
    float m_fX1;
    float m_fY0;
    float m_fY1;
    float m_fScaleX;
    float m_fScaleY;
};

class BKPlotCurve : public BKObject
{
public:
    BKPlotCurve();

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const BKString& GetName() const { return m_sName; }
    void SetName(const BKString& name) { m_sName = name; }
    const BKRGBColor& GetLineColour() const { return m_LineColour; }
    void SetLineColour(const BKRGBColor& colour) { m_LineColour = colour; }
    void SetMarkerType(int type) { m_Marker.m_iType = type; }
    void SetMarkerColour(const BKRGBColor& colour) { m_Marker.m_color = colour; }
    const BKPlotMarker& GetMarker() const { return m_Marker; }

    // Copies both lists; false (the curve as it was) when memory runs out.
    bool SetData(const BKFloatArray& x, const BKFloatArray& y);
    // The points that have both values: the shorter list decides.
    int GetPointCount() const;
    // No index check.
    void GetPoint(int i, float& x, float& y) const;
    // Over the points, undefined and not-a-number values left out.
    const BKFloatRangeIndex& GetXRange() const { return m_XRange; }
    const BKFloatRangeIndex& GetYRange() const { return m_YRange; }

    // With the data area applied: a line strip through the points, broken at undefined ones,
    // in the line colour, or its inverse when that is the background within 5 per channel.
    virtual void Draw(BKDrawContext& dc, const BKRGBColor& background) const;

private:
    int32_t m_iID;
    BKString m_sName;
    BKFloatArray m_afX;
    BKFloatArray m_afY;
    BKFloatRangeIndex m_XRange;
    BKFloatRangeIndex m_YRange;
    BKRGBColor m_LineColour;
    BKPlotMarker m_Marker;
};

class BKPlotAxis : public BKObject
{
public:
    BKPlotAxis();

    void Reset();
    BKFloatRange GetRange() const { return BKFloatRange(m_fMin, m_fMax); }
    // Stores the ends and computes the ticks.
    void SetRange(float minimum, float maximum);
    float GetMin() const { return m_fMin; }
    float GetMax() const { return m_fMax; }
    // The automatic ends start undefined, so that the curves' data widen them again.
    void ResetAutoEnds();
    void ExpandAutoRange(const BKFloatRangeIndex& range);
    // The crossing value limited to the other axis' range.
    float ClampCrossing(const BKFloatRange& other) const;
    // Makes the range presentable and lays the ticks out over it: a nice step, automatic
    // ends on multiples of it, at most 100 ticks, each with its label.
    void ComputeTicks();

    const BKString& GetTitle() const { return m_sTitle; }
    void SetTitle(const BKString& title) { m_sTitle = title; }
    int GetTickCount() const { return m_iTickCount; }
    float GetTickStep() const { return m_fTickStep; }
    float GetFirstTick() const { return m_fFirstTick; }
    // 0 <= i < tick count, not checked.
    float GetTickValue(int i) const { return m_afTickValues[i]; }
    const BKStringArray& GetTickLabels() const { return m_asTickLabels; }
    float GetCrossing() const { return m_fCrossing; }
    void SetCrossing(float value) { m_fCrossing = value; }

    bool GetShowTickLabels() const { return m_bShowTickLabels; }
    bool GetShowTickMarks() const { return m_bShowTickMarks; }
    bool GetShowGridLines() const { return m_bShowGridLines; }
    bool GetShowTitle() const { return m_bShowTitle; }
    bool IsAutoMin() const { return m_bAutoMin; }
    bool IsAutoMax() const { return m_bAutoMax; }
    void SetAuto(bool minimum, bool maximum)
    {
        m_bAutoMin = minimum;
        m_bAutoMax = maximum;
    }
    bool NeedsUpdate() const { return m_bNeedsUpdate; }
    void SetNeedsUpdate(bool update) { m_bNeedsUpdate = update; }

private:
    float m_fMin;
    float m_fMax;
    BKString m_sTitle;
    BKStringArray m_asTickLabels;
    float m_afTickValues[BK_PLOT_MAX_TICKS];
    float m_fTickStep;
    float m_fFirstTick;
    int32_t m_iTickCount;
    float m_fCrossing;
    bool m_bShowTickLabels;
    bool m_bShowTickMarks;
    bool m_bShowGridLines;
    bool m_bShowTitle;
    bool m_bAutoMin;
    bool m_bAutoMax;
    bool m_bNeedsUpdate;
};
