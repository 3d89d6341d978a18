// Drawing of a colour legend as a 2D overlay in window pixels: title, undefined/above/below
// boxes, the bar (flat levels or the gradient strip), ticks and labels, the filter range.
#include "BKOColorLegend.h"

#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOScalarSettings.h"
#include "BKOUtils.h"

#include <GL/gl.h>

#include <climits>
#include <cmath>

namespace
{
// The strip has 8 rows, so row 0 covers t from 0 to 0.125. This value falls inside it, on the
// level colours rather than on the undefined colour of rows 1 to 7.
constexpr float kTextureRowT = 0.0125f;

// Where ticks and labels go beside a bar.
struct TickSide
{
    // Left and right end of a tick line, in window pixels; tick0 is the smaller x on either side
    // of the bar.
    float tick0;
    float tick1;
    float labelX;
    // Horizontal alignment handed to DrawTextAligned: 1 for labels right of the bar, 3 for labels
    // left of it.
    int hAlign;
};

// Offsets scale with the bar width. A bar from x 100 to 200 gets ticks from 200 to 225 and labels
// at 250 on the right, or ticks from 75 to 100 and labels at 60 on the left.
TickSide GetTickSide(const BKFloatRect& bar, bool labelsRight)
{
    const float w = bar.x1 - bar.x0;
    if (labelsRight)
        return {bar.x1, bar.x1 + 0.25f * w, bar.x1 + 0.5f * w, 1};
    return {bar.x0 - 0.25f * w, bar.x0, bar.x0 - 0.4f * w, 3};
}

// Sets neither colour nor texture coordinate, so all four corners take the current ones; callers
// must set them first.
void Quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void Line(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void Outline(const BKFloatRect& r)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(r.x0, r.y0);
    glVertex2f(r.x1, r.y0);
    glVertex2f(r.x1, r.y1);
    glVertex2f(r.x0, r.y1);
    glEnd();
}

void SetColor(BKDrawContext& dc, const BKRGBColor& color)
{
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    dc.SetColor3ub(rgb);
}

// The negated test also sends a NaN to lo, so the result always lies between the bounds as long as
// lo <= hi.
float ClampTo(float v, float lo, float hi)
{
    if (!(v > lo))
        return lo;
    return v > hi ? hi : v;
}

// Converting a float outside the int range is undefined, so such values saturate and a NaN becomes
// INT_MIN. INT_MAX rounds up to 2147483648 as a float, hence >= rather than > in the second test.
int TruncToInt(float v)
{
    if (!(v > INT_MIN))
        return INT_MIN;
    return v >= INT_MAX ? INT_MAX : static_cast<int>(v);
}
} // namespace

// The result is always positive: an explicit size first, then the range extent, then 1 for an
// empty range. DrawLevels relies on this when it divides by the sum of the sizes.
float BKColorLegend::GetLevelSize(int i) const
{
    const BKColorLegendLevel& level = m_Levels[i];
    if (level.m_fSize > 0.0f)
        return level.m_fSize;
    const float extent = level.m_Range.GetExtent();
    return extent > 0.0f ? extent : 1.0f;
}

// With limitToDrawn the sum stops at the same level as the loops in DrawLevels; if the two
// disagreed, the last drawn level would not end at the top of the bar.
float BKColorLegend::GetTotalLevelSize(bool limitToDrawn) const
{
    int n = m_Levels.GetCount();
    if (limitToDrawn && n > m_iMaxNumDrawLevels)
        n = m_iMaxNumDrawLevels;
    float total = 0.0f;
    for (int i = 0; i < n; ++i)
        total += GetLevelSize(i);
    return total;
}

BKString BKColorLegend::FormatValue(BKDrawContext& dc, float value, const BKString& suffix) const
{
    float v = ApplyUserScaling(value);
    // Ticks reach their values by repeated addition, so a tiny remainder near zero is printed as
    // plain 0.
    if (BKIsZero(v))
        v = 0.0f;
    // The number format of the context must consume exactly one double, because the suffix follows
    // as the second argument. An empty suffix still leaves the blank in front of it.
    const BKString format = dc.GetSingleNumberFormat() + BKString(u" %s");
    return BKString::Formatted(format.GetText(), static_cast<double>(v), suffix.GetText());
}

// Without a font the label is silently dropped, while the rest of the legend is still drawn.
void BKColorLegend::DrawLabel(BKDrawContext& dc, float x, float y, const BKString& text, int hAlign,
                              int vAlign)
{
    if (BKBitmapFont* font = dc.GetFont(0))
        font->DrawTextAligned(x, y, text, hAlign, vAlign, -1, nullptr, false, m_bTextContrast);
}

bool BKColorLegend::Draw(BKDrawContext& dc, const BKScalarSettings* settings,
                         const BKRGBColor& textColor)
{
    return DrawLegend(dc, m_fDrawPositionX, m_fDrawPositionY, m_fDrawSizeX, m_fDrawSizeY, settings,
                      textColor, true);
}

// Draws from the outside in: the title and the colour boxes each cut their space off bar, and what
// remains goes to the colours. With y 100, height 300, no title and both the undefined and the
// above/below boxes shown, the bar ends up from 120 to 360. Depth test and depth writes are
// switched on at the end whatever they were before; lighting, smoothing, shading and line width
// stay as set here.
bool BKColorLegend::DrawLegend(BKDrawContext& dc, float x, float y, float width, float height,
                               const BKScalarSettings* settings, const BKRGBColor& textColor,
                               bool labelsRight)
{
    // Checked before any state changes, so a refused call leaves the context as it was. DrawLevels
    // also depends on it, since it reads level 0 unconditionally.
    if (m_Levels.GetCount() == 0 || LacksColorTables())
        return false;
    dc.SetDepthTest(false);
    dc.SetDepthMask(false);
    dc.SetLighting(false);
    dc.SetLineSmooth(false);
    dc.SetSmoothShading(true);
    dc.SetLineWidth(1);

    BKFloatRect bar(x, y, x + width, y + height);
    if (!m_sDescription.IsBlank())
    {
        dc.SetFringeTexture(false, 0);
        BKBitmapFont* font = dc.GetFont(0);
        const float lineHeight =
            static_cast<float>((font ? font->GetTextHeight(BKString(u"X")) : 0) + 3);
        SetColor(dc, textColor);
        const float titleX = labelsRight ? bar.x0 : bar.x1;
        const int hAlign = labelsRight ? 1 : 3;
        int start = 0;
        const int length = m_sDescription.GetLength();
        // The test is <= so that a text ending in a line break still gets its last, empty line.
        // For "a\nb" the lines start at 0 and 2, and start becomes 4, past the length of 3.
        while (start <= length)
        {
            int end = m_sDescription.Find(u'\n', start);
            if (end < 0)
                end = length;
            DrawLabel(dc, titleX, bar.y1, m_sDescription.Mid(start, end - start), hAlign, 2);
            bar.y1 -= lineHeight;
            start = end + 1;
        }
    }
    // DrawColorBox sets no colour before a textured quad, so with modulation the last colour used,
    // such as the text colour, would tint the box.
    if (m_bTexturedFringes)
        dc.SetTextureModulate(false);
    if (m_bDrawUndefined && m_iLegendType == BK_CL_TYPE_SCALAR)
    {
        DrawColorBox(dc, BKFloatRect(bar.x0, bar.y1 - 16.0f, bar.x1, bar.y1), textColor, 0,
                     m_sUndefinedText);
        // 16 pixels of box plus a gap of 4; the above and below boxes use the same spacing.
        bar.y1 -= 20.0f;
    }
    if (ShouldDrawAboveBelow())
    {
        DrawColorBox(dc, BKFloatRect(bar.x0, bar.y1 - 16.0f, bar.x1, bar.y1), textColor, 2,
                     m_sAboveText);
        DrawColorBox(dc, BKFloatRect(bar.x0, bar.y0, bar.x1, bar.y0 + 16.0f), textColor, 1,
                     m_sBelowText);
        bar.y0 += 20.0f;
        bar.y1 -= 20.0f;
    }
    if (m_iLegendMode == BK_CL_MODE_INTERPOLATED)
    {
        // The filter shade goes over the colours but under the ticks and labels, so those stay
        // readable.
        DrawInterpolated(dc, bar);
        if (settings)
            DrawFilterRange(dc, bar, *settings, 1.0f);
        if (m_bDrawTicks)
            DrawTicks(dc, bar, textColor, 1.0f, labelsRight);
    }
    else
    {
        // DrawLevels draws its own ticks and labels whatever m_bDrawTicks says, so here the filter
        // range comes after them.
        DrawLevels(dc, bar, textColor, labelsRight);
        if (settings)
            DrawFilterRange(dc, bar, *settings, 1.0f);
    }
    SetColor(dc, textColor);
    Outline(bar);
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
    return true;
}

void BKColorLegend::DrawInterpolated(BKDrawContext& dc, const BKFloatRect& bar)
{
    // Only the textured quad is drawn with this black; the untextured path sets a colour at each
    // vertex.
    if (HasTransparentColors())
        SetColor(dc, BKRGBColor(0, 0, 0));
    if (m_bTexturedFringes)
    {
        dc.SetFringeTexture(true, m_iTextureIndex);
        const float s0 = GetTextureSByIndex(3);
        // Colour k has index 3 + k, so the last of n colours has index n + 2: with 24 colours the
        // quad runs from index 3 to 26, leaving out the below and above columns.
        const float s1 = GetTextureSByIndex(static_cast<uint16_t>(m_iNumLevelColors + 2));
        glBegin(GL_QUADS);
        glTexCoord2f(s0, kTextureRowT);
        glVertex2f(bar.x0, bar.y0);
        glVertex2f(bar.x1, bar.y0);
        glTexCoord2f(s1, kTextureRowT);
        glVertex2f(bar.x1, bar.y1);
        glVertex2f(bar.x0, bar.y1);
        glEnd();
        dc.SetFringeTexture(false, 0);
        return;
    }
    const float range = m_Range.GetExtent();
    // Also stops on a NaN extent, before the divisions below.
    if (!(range > 0.0f))
        return;
    const float h = bar.y1 - bar.y0;
    glBegin(GL_QUADS);
    for (int i = 0; i < m_Levels.GetCount(); ++i)
    {
        const BKColorLegendLevel& level = m_Levels[i];
        // Places each segment by its values: in a range of 0 to 10 on a bar from y 100 to 300, a
        // segment from 2.5 to 5 spans 150 to 200. The smooth shading set in DrawLegend blends its
        // bottom colour into its top colour.
        const float yb = bar.y0 + h * (level.m_Range.minimum - m_Range.minimum) / range;
        const float yt = bar.y0 + h * (level.m_Range.maximum - m_Range.minimum) / range;
        glColor3ub(level.m_cBottomColor.r, level.m_cBottomColor.g, level.m_cBottomColor.b);
        glVertex2f(bar.x0, yb);
        glVertex2f(bar.x1, yb);
        glColor3ub(level.m_cTopColor.r, level.m_cTopColor.g, level.m_cTopColor.b);
        glVertex2f(bar.x1, yt);
        glVertex2f(bar.x0, yt);
    }
    glEnd();
}

void BKColorLegend::DrawLevels(BKDrawContext& dc, const BKFloatRect& bar,
                               const BKRGBColor& textColor, bool labelsRight)
{
    const bool scalar = m_iLegendType == BK_CL_TYPE_SCALAR;
    const int total = m_Levels.GetCount();
    // Only set and part legends are cut to the drawing limit; a scalar legend shows all its
    // levels, since dropping some would hide part of its range.
    const int count = !scalar && total > m_iMaxNumDrawLevels ? m_iMaxNumDrawLevels : total;
    const float sum = GetTotalLevelSize(!scalar);
    const float h = bar.y1 - bar.y0;
    dc.SetFringeTexture(false, 0);

    // Level i spans y(i) .. y(i + 1).
    auto levelY = [&](int i, float below)
    {
        // Logarithmic legends give every level the same height. Otherwise heights follow the
        // sizes: sizes 1, 1 and 2 on a bar from y 100 to 300 put the edges at 100, 150, 200 and
        // 300.
        if (m_bLogarithmic)
            return bar.y0 + h * static_cast<float>(i) / static_cast<float>(count);
        return bar.y0 + h * below / sum;
    };
    const bool blend = HasTransparentColors();
    if (blend)
    {
        dc.SetBlending(true);
        SetColor(dc, BKRGBColor(0, 0, 0));
        // An opaque black base, so that transparent level colours mix with black instead of with
        // the scene behind the legend.
        Quad(bar.x0, bar.y0, bar.x1, bar.y1);
    }
    float below = 0.0f;
    glBegin(GL_QUADS);
    for (int i = 0; i < count; ++i)
    {
        const BKColorLegendLevel& level = m_Levels[i];
        const float yb = levelY(i, below);
        // Advanced between the two calls, so the top of one level is exactly the bottom of the
        // next and no gap shows.
        below += GetLevelSize(i);
        const float yt = levelY(i + 1, below);
        glColor4ub(level.m_cBottomColor.r, level.m_cBottomColor.g, level.m_cBottomColor.b,
                   level.m_ucBottomAlpha);
        glVertex2f(bar.x0, yb);
        glVertex2f(bar.x1, yb);
        glColor4ub(level.m_cTopColor.r, level.m_cTopColor.g, level.m_cTopColor.b,
                   level.m_ucTopAlpha);
        glVertex2f(bar.x1, yt);
        glVertex2f(bar.x0, yt);
    }
    glEnd();
    if (blend)
        dc.SetBlending(false);

    dc.SetColorMaterial(true);
    SetColor(dc, textColor);
    const TickSide side = GetTickSide(bar, labelsRight);
    Line(bar.x0, bar.y0, bar.x1, bar.y0);
    Line(side.tick0, bar.y0, side.tick1, bar.y0);
    // The loop below labels only the upper end of each unnamed level, so the lower end of the
    // whole range needs its own label.
    if (scalar && m_Levels[0].m_sName.IsBlank())
        DrawLabel(dc, side.labelX, bar.y0, FormatValue(dc, m_Range.minimum, BKString()),
                  side.hAlign, 2);
    float lastLabel = bar.y0;
    below = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const BKColorLegendLevel& level = m_Levels[i];
        const float yb = levelY(i, below);
        below += GetLevelSize(i);
        const float yt = levelY(i + 1, below);
        if (scalar && level.m_sName.IsBlank())
        {
            // Keeps a label clear of the previous one and of the top label, which is always drawn.
            // With levels 10 pixels high, a distance of 15 and a bar of 100 pixels, the edges at
            // 20, 40, 60, 80 and 100 get labels.
            const bool apart =
                yt - lastLabel > m_fMinTickTextDist && bar.y1 - yt > m_fMinTickTextDist;
            if (apart || i == count - 1)
            {
                DrawLabel(dc, side.labelX, yt, FormatValue(dc, level.m_Range.maximum, BKString()),
                          side.hAlign, 2);
                lastLabel = yt;
            }
        }
        else
        {
            // Named levels, sets and parts are labelled at their middle, without a distance test;
            // a blank name falls back to the level id.
            BKString text = level.m_sName;
            if (text.IsBlank())
                text = BKString::Formatted(u"%d", level.m_iLevelID);
            // The last row of a shortened legend gives the total instead of its own name: with 40
            // parts and a limit of 25, row 25 reads "... #40" but keeps the colour of its level.
            if (!scalar && total > count && i == count - 1)
                text = BKString::Formatted(u"... #%d", total);
            DrawLabel(dc, side.labelX, 0.5f * (yb + yt), text, side.hAlign, 2);
        }
        Line(bar.x0, yt, bar.x1, yt);
        Line(side.tick0, yt, side.tick1, yt);
    }
}

void BKColorLegend::DrawColorBox(BKDrawContext& dc, const BKFloatRect& box,
                                 const BKRGBColor& textColor, uint16_t index, const BKString& text)
{
    if (m_bTexturedFringes)
    {
        dc.SetFringeTexture(true, m_iTextureIndex);
        float s, t;
        GetTextureCoordinateByIndex(index, s, t);
        // One coordinate for the whole quad, so the box is filled with a single colour of the
        // strip.
        glTexCoord2f(s, t);
    }
    else
        SetGLColorByIndex(index, 255);
    Quad(box.x0, box.y0, box.x1, box.y1);
    // Texturing must be off before the outline, or the frame would sample the strip instead of
    // using the text colour.
    dc.SetFringeTexture(false, 0);
    SetColor(dc, textColor);
    Outline(box);
    if (!text.IsBlank())
    {
        BKBitmapFont* font = dc.GetFont(0);
        const float ascent = font ? static_cast<float>(font->GetAscent()) : 0.0f;
        DrawLabel(dc, box.x1 + ascent, 0.5f * (box.y0 + box.y1), text, 1, 2);
    }
}

// Puts ticks on multiples of a round step, then adds both range ends, which are always labelled.
// Returns false, having drawn nothing, for an empty range, a viewport without height or a
// vanishing step.
bool BKColorLegend::DrawTicks(BKDrawContext& dc, const BKFloatRect& bar,
                              const BKRGBColor& textColor, float scale, bool labelsRight)
{
    const float min = m_Range.minimum;
    const float max = m_Range.maximum;
    const float range = max - min;
    if (!(range > 0.0f) || dc.GetViewport()[3] <= 0)
        return false;
    const float step = BKGetNiceNumber(range / static_cast<float>(m_iMaxNumTickMarks));
    if (BKIsZero(step))
        return false;
    // Single precision, as the step itself: 1 / 0.2f is 5 here, 4.99... in double.
    const float h = bar.y1 - bar.y0;
    // More ticks than pixel rows show nothing more; the cap also bounds the loops when a huge
    // maximum tick count makes the step vanish next to the values.
    const int pixelRows = TruncToInt(h) + 1;
    auto capped = [pixelRows](int count) { return count < pixelRows ? count : pixelRows; };
    const int n = capped(TruncToInt(range / step));
    const float pixelStep = step / range * h;
    const TickSide side = GetTickSide(bar, labelsRight);
    BKBitmapFont* font = dc.GetFont(0);
    // Labels are placed by baseline; lowering them by half the ascent centres the digits on their
    // tick.
    const float halfAscent = 0.5f * (font ? static_cast<float>(font->GetAscent()) : 0.0f) * scale;
    SetColor(dc, textColor);

    // Starts at the bottom of the bar because the label of the range minimum sits there.
    float lastBaseline = bar.y0;
    // A tick at y, and its label unless it comes too close to the last one or to the limit.
    auto tick = [&](float y, float v, float limit)
    {
        Line(side.tick0, y, side.tick1, y);
        const float baseline = y - halfAscent;
        if (baseline - lastBaseline > m_fMinTickTextDist && limit - baseline > m_fMinTickTextDist)
        {
            DrawLabel(dc, side.labelX, baseline, FormatValue(dc, v, BKString()), side.hAlign, 3);
            lastBaseline = baseline;
        }
    };
    auto yOf = [&](float v) { return bar.y0 + (v - min) / range * h; };

    // Zero lies outside the range here, so the ticks start at the first multiple of the step
    // inside it. With a range of 13 to 97 and a step of 20, v goes from 0 to 20, and the ticks
    // fall at 20, 40, 60 and 80.
    if (min * max > 0.0f)
    {
        float v = std::trunc(min / step) * step;
        if (v < min)
            v += step;
        // Skips a tick within 0.3 steps of the minimum, where it would crowd the end tick; the
        // loop condition does the same at the maximum.
        if (v < min + 0.3f * step)
            v += step;
        float y = yOf(v);
        for (int i = 0; i < n && v < max - 0.3f * step; ++i)
        {
            tick(y, v, bar.y1);
            y += pixelStep;
            v += step;
        }
    }
    else
    {
        // With zero in the range, counting starts at zero so that it gets an exact tick. A range
        // of -50 to 100 with step 20 gives 0, 20, 40, 60 and 80 going up, then -40 and -20 from
        // the second loop.
        const float zeroY = yOf(0.0f);
        float y = zeroY;
        float v = 0.0f;
        for (int i = 0; i < n && std::fabs(v) < max - 0.2f * step; ++i)
        {
            tick(y, v, bar.y1);
            y += pixelStep;
            v += step;
        }
        const int belowCount = capped(TruncToInt(std::fabs(min) / step));
        v = -std::trunc(std::fabs(min) / step) * step;
        if (v < min)
            v += step;
        if (v < min + 0.2f * step)
            v += step;
        y = yOf(v);
        // The upward pass left this near the top of the bar; without the reset the distance test
        // would reject the labels below zero.
        lastBaseline = bar.y0;
        for (int i = 0; i < belowCount && v < -0.2f * step; ++i)
        {
            // The limit is the zero line rather than the top of the bar, which keeps these labels
            // clear of the one at zero.
            tick(y, v, zeroY);
            y += pixelStep;
            v += step;
        }
    }
    Line(side.tick0, bar.y0, side.tick1, bar.y0);
    Line(side.tick0, bar.y1, side.tick1, bar.y1);
    DrawLabel(dc, side.labelX, bar.y0 - halfAscent, FormatValue(dc, min, BKString()), side.hAlign,
              3);
    DrawLabel(dc, side.labelX, bar.y1 - halfAscent, FormatValue(dc, max, BKString()), side.hAlign,
              3);
    return true;
}

// Darkens the part of the bar that the filter hides and marks the filter limits that lie on the
// legend's range.
void BKColorLegend::DrawFilterRange(BKDrawContext& dc, const BKFloatRect& bar,
                                    const BKScalarSettings& settings, float scale)
{
    const float range = m_Range.GetExtent();
    if (!settings.GetShowFilterRange() || !(range > 0.0f))
        return;
    const BKFloatRange& visible = *settings.GetVisibleRange();
    const float h = bar.y1 - bar.y0;
    auto yOf = [&](float v)
    {
        float y;
        if (m_bLogarithmic)
        {
            // Filter limits at or below zero sit at the bottom rather than at log(0).
            const BKFloatRange r = BoundForLogarithm(m_Range);
            const float l0 = std::log10(r.minimum);
            const float d = std::log10(r.maximum) - l0;
            // Position by decades: in a range of 1 to 1000 a limit of 10 sits one third of the way
            // up. If both ends have the same logarithm, the limit goes to the bottom instead of
            // dividing by zero.
            y = d > 0.0f ? bar.y0 + h * (std::log10(v > 1e-30f ? v : 1e-30f) - l0) / d : bar.y0;
        }
        else
            y = bar.y0 + h * (v - m_Range.minimum) / range;
        // Limits beyond the legend's range stop at the ends of the bar, so the shade never leaves
        // it.
        return ClampTo(y, bar.y0, bar.y1);
    };
    const float yc = yOf(visible.minimum);
    const float yd = yOf(visible.maximum);
    dc.SetBlending(true);
    const float shade[4] = {0.1f, 0.1f, 0.1f, 0.5f};
    dc.SetColor4f(shade);
    // Inverted filtering hides the values between the limits, so the middle is shaded; otherwise
    // the two outer parts are.
    if (settings.GetInvertedFiltering())
        Quad(bar.x0, yc, bar.x1, yd);
    else
    {
        Quad(bar.x0, bar.y0, bar.x1, yc);
        Quad(bar.x0, yd, bar.x1, bar.y1);
    }
    dc.SetBlending(false);
    SetColor(dc, BKRGBColor(255, 0, 255));
    const float half = 2.0f * scale;
    // Tests the unclamped value: a limit below the range has been moved to the bar's end and must
    // not be marked as if it were there. The marker is 4 pixels high at scale 1 and is cut off at
    // the bottom edge; the upper limit mirrors this.
    if (visible.minimum >= m_Range.minimum)
        Quad(bar.x0, yc - half > bar.y0 ? yc - half : bar.y0, bar.x1, yc + half);
    if (visible.maximum <= m_Range.maximum)
        Quad(bar.x0, yd - half, bar.x1, yd + half < bar.y1 ? yd + half : bar.y1);
}
