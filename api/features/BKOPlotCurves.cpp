/*
 * Turns curve data into what a 2D plot can draw: curves keep copied points and their value ranges,
 * axes widen over such ranges and work out tick values and labels, and areas tie pixel rectangles
 * to data windows. For automatic ends the order matters: ResetAutoEnds, ExpandAutoRange for the
 * data ranges, then ComputeTicks, since ends and ticks agree only after that last call. One shared
 * test filters undefined and non-finite values for ranges and line strips alike. An area must be
 * applied before a curve draws, because vertices are sent in data coordinates.
 */
#include "BKOPlotCurves.h"

#include "BKODrawContext.h"
#include "BKOMath.h"
#include "BKOUtils.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// How close a colour may come to the background before it is drawn inverted.
constexpr int kContrastTolerance = 5;
// Step doublings allowed to bring the tick count under the limit; a finite positive step
// doubles past any float range long before.
constexpr int kMaxStepDoublings = 64;
// Tick counts above this make the step double.
constexpr double kMaxTickIntervals = 98.0;

bool IsPlotValue(float v)
{
    return std::isfinite(v) && !BKIsUndefinedFloat(v);
}

// Automatic ends rounded out beyond the float range stay at its limit.
float ToFloat(double v)
{
    // The clamp comes first because casting a double beyond the float range is undefined in C++.
    return static_cast<float>(std::clamp(v, -double(FLT_MAX), double(FLT_MAX)));
}

// A range end is unusable when undefined or not finite.
bool IsUnusableRange(float minimum, float maximum)
{
    return !IsPlotValue(minimum) || !IsPlotValue(maximum) ||
           (minimum == 1e30f && maximum == -1e30f);
}
} // namespace

void BKPlotArea::Clear()
{
    m_iOriginX = m_iOriginY = m_iWidth = m_iHeight = 0;
    m_fX0 = m_fX1 = m_fY0 = m_fY1 = 0.0f;
    m_fScaleX = m_fScaleY = 0.0f;
}

void BKPlotArea::SetOrigin(int x, int y)
{
    m_iOriginX = x;
    m_iOriginY = y;
    UpdateScales();
}

void BKPlotArea::SetSize(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
    UpdateScales();
}

void BKPlotArea::SetWindow(float x0, float x1, float y0, float y1)
{
    m_fX0 = x0;
    m_fX1 = x1;
    m_fY0 = y0;
    m_fY1 = y1;
    UpdateScales();
}

void BKPlotArea::UpdateScales()
{
    m_fScaleX = m_iWidth != 0 ? (m_fX1 - m_fX0) / static_cast<float>(m_iWidth) : 0.0f;
    m_fScaleY = m_iHeight != 0 ? (m_fY1 - m_fY0) / static_cast<float>(m_iHeight) : 0.0f;
}

bool BKPlotArea::Apply(BKDrawContext& dc) const
{
    return dc.SetViewport(m_iOriginX, m_iOriginY, m_iWidth, m_iHeight, 1) &&
           dc.SetProjection(-1.0f, 1.0f, false, BKFloatRect(m_fX0, m_fY0, m_fX1, m_fY1), 1);
}

void BKPlotArea::MapFrom(const BKPlotArea& other, float x, float y, float& outX, float& outY) const
{
    const auto map = [](float v, float otherStart, float otherScale, int otherOrigin, int origin,
                        float scale, float start)
    {
        if (otherScale == 0.0f)
            return 0.0f;
        // Goes through window pixels: with 0.1 units per pixel from 0 at origin 50, the value 5 is
        // pixel 50 of the other area and pixel 100 of an area at origin 0.
        return ((v - otherStart) / otherScale + static_cast<float>(otherOrigin - origin)) * scale +
               start;
    };
    outX = map(x, other.m_fX0, other.m_fScaleX, other.m_iOriginX, m_iOriginX, m_fScaleX, m_fX0);
    outY = map(y, other.m_fY0, other.m_fScaleY, other.m_iOriginY, m_iOriginY, m_fScaleY, m_fY0);
}

BKPlotCurve::BKPlotCurve()
    : m_iID(-1), m_sName(u"Curve name"), m_LineColour(254, 254, 254),
      m_Marker(0, 7, BKRGBColor(254, 254, 254))
{
    SetClassName("BKPlotCurve");
}

bool BKPlotCurve::SetData(const BKFloatArray& x, const BKFloatArray& y)
{
    BKFloatArray newX;
    BKFloatArray newY;
    // Both copies must succeed before either list is swapped in, so x and y never come from
    // different calls.
    if (!newX.Set(x, x.GetCount(), 0, 0) || !newY.Set(y, y.GetCount(), 0, 0))
        return false;
    m_afX.Swap(newX);
    m_afY.Swap(newY);
    m_XRange.SetUndefined();
    m_YRange.SetUndefined();
    const int n = GetPointCount();
    for (int i = 0; i < n; ++i)
    {
        // Each coordinate counts by itself: a point with an undefined y still widens the x range,
        // though Draw skips it.
        if (IsPlotValue(m_afX[i]))
            m_XRange.Expand(m_afX[i], i);
        if (IsPlotValue(m_afY[i]))
            m_YRange.Expand(m_afY[i], i);
    }
    return true;
}

int BKPlotCurve::GetPointCount() const
{
    return std::min(m_afX.GetCount(), m_afY.GetCount());
}

void BKPlotCurve::GetPoint(int i, float& x, float& y) const
{
    x = m_afX[i];
    y = m_afY[i];
}

void BKPlotCurve::Draw(BKDrawContext& dc, const BKRGBColor& background) const
{
    BKRGBColor colour = m_LineColour;
    if (colour.IsEqual(background, kContrastTolerance))
        colour.Invert();
    dc.SetColor3ub(&colour.r);
    dc.SetLineWidth(1);
    bool open = false;
    const int n = GetPointCount();
    for (int i = 0; i < n; ++i)
    {
        if (!IsPlotValue(m_afX[i]) || !IsPlotValue(m_afY[i]))
        {
            // The strip ends at a gap and the next usable point begins a new one; a lone point
            // between two gaps gives no line.
            if (open)
                glEnd();
            open = false;
            continue;
        }
        if (!open)
            glBegin(GL_LINE_STRIP);
        open = true;
        glVertex2f(m_afX[i], m_afY[i]);
    }
    if (open)
        glEnd();
}

BKPlotAxis::BKPlotAxis()
{
    SetClassName("BKPlotAxis");
    Reset();
}

void BKPlotAxis::Reset()
{
    // The reversed pair marks an empty range, which the first usable data range below 1e30 and
    // above -1e30 replaces at both ends.
    m_fMin = 1e30f;
    m_fMax = -1e30f;
    m_asTickLabels.Free();
    m_fTickStep = 0.0f;
    m_fFirstTick = 0.0f;
    m_iTickCount = 0;
    m_fCrossing = 0.0f;
    m_bShowTickLabels = m_bShowTickMarks = m_bShowGridLines = m_bShowTitle = true;
    m_bAutoMin = m_bAutoMax = true;
    m_bNeedsUpdate = false;
}

void BKPlotAxis::SetRange(float minimum, float maximum)
{
    m_fMin = minimum;
    m_fMax = maximum;
    ComputeTicks();
}

void BKPlotAxis::ResetAutoEnds()
{
    if (m_bAutoMin)
        m_fMin = 1e30f;
    if (m_bAutoMax)
        m_fMax = -1e30f;
}

void BKPlotAxis::ExpandAutoRange(const BKFloatRangeIndex& range)
{
    if (!IsPlotValue(range.minimum) || !IsPlotValue(range.maximum) || range.minimum > range.maximum)
        return;
    if (m_bAutoMin && range.minimum < m_fMin)
        m_fMin = range.minimum;
    if (m_bAutoMax && range.maximum > m_fMax)
        m_fMax = range.maximum;
}

float BKPlotAxis::ClampCrossing(const BKFloatRange& other) const
{
    // Sorting the ends first matters because std::clamp is undefined when the lower bound exceeds
    // the upper, as in an axis just reset.
    return std::clamp(m_fCrossing, std::min(other.minimum, other.maximum),
                      std::max(other.minimum, other.maximum));
}

void BKPlotAxis::ComputeTicks()
{
    // An unusable range becomes 0 to 0 here and is widened to 0 to 1 below.
    if (IsUnusableRange(m_fMin, m_fMax))
        m_fMin = m_fMax = 0.0f;
    if (m_fMin > m_fMax)
        m_fMax = m_fMin;
    if (BKIsEqualRelative(m_fMin, m_fMax))
    {
        if (m_fMax == 0.0f)
            m_fMax = 1.0f;
        else
        {
            // The absolute values push both ends outwards for either sign: 10 to 10 becomes 9 to
            // 11, and -10 to -10 becomes -11 to -9.
            m_fMax += std::fabs(0.1f * m_fMax);
            m_fMin -= std::fabs(0.1f * m_fMin);
        }
    }
    // In double: the extent of a range near the float limits does not overflow, and the
    // multiples of the step stay exact enough to compare.
    double minimum = m_fMin;
    double maximum = m_fMax;
    double step = BKGetNiceNumber(static_cast<float>((maximum - minimum) / 10.0), true);
    // A range too narrow for a float step keeps one tick over 0..1.
    if (!(step > 0.0) || !std::isfinite(step))
    {
        m_fMin = 0.0f;
        m_fMax = 1.0f;
        m_fTickStep = 1.0f;
        m_fFirstTick = 0.0f;
        m_iTickCount = 1;
        m_afTickValues[0] = 0.0f;
        m_asTickLabels.Free();
        m_asTickLabels.SetGrow(0, BKString(u"0"));
        return;
    }
    if (m_bAutoMin)
    {
        // Truncation goes towards zero, so a negative end needs one step more: -0.3 with step 1
        // gives 0, then -1.
        double m = std::trunc(minimum / step) * step;
        if (m > minimum)
            m -= step;
        minimum = m;
    }
    // A fixed minimum is itself the first tick: from 0.5 with step 1 the ticks are 0.5, 1.5 and so
    // on.
    const double first = minimum;
    double n = std::trunc((maximum - first) / step);
    // At most 98 whole steps may remain, because the code below can add one, and 99 intervals need
    // 100 ticks, the size of the value array.
    for (int k = 0; n > kMaxTickIntervals && k < kMaxStepDoublings; ++k)
    {
        step *= 2.0;
        n = std::trunc((maximum - first) / step);
    }
    if (m_bAutoMax)
    {
        double m = first + n * step;
        // With step 1 from 0, a maximum of 9.7 holds 9 whole steps, so a tenth is added and the
        // axis ends at 10.
        if (!BKIsEqualRelative(static_cast<float>(maximum), static_cast<float>(m)) && maximum > m)
        {
            n += 1.0;
            m += step;
        }
        maximum = m;
    }
    else
    {
        const double next = first + (n + 1.0) * step;
        // A fixed end stays put, but rounding can hide its tick: a quotient of 2.9999999 truncates
        // to 2 although the third step lands on the end.
        if (!(next > maximum) ||
            BKIsEqualRelative(static_cast<float>(next), static_cast<float>(maximum)))
            n += 1.0;
    }
    const int count = static_cast<int>(std::clamp(n + 1.0, 1.0, double(BK_PLOT_MAX_TICKS)));
    m_fMin = ToFloat(minimum);
    m_fMax = ToFloat(maximum);
    m_fTickStep = ToFloat(step);
    m_fFirstTick = ToFloat(first);
    m_iTickCount = count;
    m_asTickLabels.Free();
    double value = first;
    for (int i = 0; i < count; ++i, value += step)
    {
        m_afTickValues[i] = ToFloat(value);
        // Adding steps up can leave a tiny residue instead of zero, which would otherwise be
        // printed as an exponent.
        const BKString label =
            std::fabs(value) < 0.001 * step ? BKString(u"0") : BKString::Formatted(u"%.5G", value);
        if (!m_asTickLabels.SetGrow(i, label))
        {
            // The count drops to the labels stored so far, so each counted tick has both value and
            // label.
            m_iTickCount = i;
            return;
        }
    }
}
