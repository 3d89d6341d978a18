// Particle traces drawn with the fixed-function pipeline: markers, the trace up to the
// particle's position as lines, points or a mesh, the tail, the mapped vectors and the
// particles an emitter releases along the path.
#include "BKODisplayFeatures.h"

#include "BKODrawContext.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceGeometry.h"
#include "BKOParticleTraceSettings.h"
#include "BKOShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
const BKRGBColor kMarkerColor(255, 255, 255);
// Marks a particle whose time lies outside the trace; it is then shown at one of the trace's ends.
const BKRGBColor kOutOfRangeColor(255, 128, 255);
constexpr int kStartMarkerSize = 2;
constexpr int kPositionMarkerSize = 3;
// Samples of an emitter when the view has no animation steps.
constexpr int kDefaultSamples = 100;
// Vectors shorter than this fraction of the scene extent, squared, are left out.
constexpr float kMinVectorLengthSq = 5e-5f;

// The trace accepts all four styles, the tail only lines and points.
enum : int
{
    STYLE_LINES = 1,
    STYLE_POINTS = 2,
    STYLE_RIBBONS = 3,
    STYLE_COMETS = 4,
};

void DrawMarker(BKDrawContext& dc, const BKVector& p, const BKRGBColor& color, int size)
{
    dc.SetPointSize(size);
    dc.SetColor3ub(&color.r);
    glBegin(GL_POINTS);
    glVertex3fv(&p.x);
    glEnd();
}

// The styles a GLSL program draws when the context has GLSL.
void SetUndefinedColor(BKDrawContext& dc, const BKPartColorLegend& legend)
{
    const BKRGBColor color = legend.GetColorByIndex(0);
    dc.SetColor3ub(&color.r);
}

int64_t PositiveModulo(int64_t a, int64_t b)
{
    // In C++ the remainder takes the sign of the dividend: -3 % 5 is -3, which becomes 2 here. The
    // divisor must be positive.
    const int64_t r = a % b;
    return r < 0 ? r + b : r;
}

// Has to match the GLSL branches of DrawTrace: Draw ends the shader programs for every trace for
// which this returns false.
bool DrawnByShader(const BKParticleTraceAttributes& a, const BKParticleTraceFrameInfo& info)
{
    return a.m_bDraw3DPrimitives &&
           (a.m_iDrawStyle == STYLE_POINTS || a.m_iDrawStyle == STYLE_COMETS ||
            (a.m_iDrawStyle == STYLE_LINES && info.managerDrawingFlag));
}
} // namespace

const uint16_t* BKDisplayParticleTrace::GetColorIndexData() const
{
    // Indices are used only if there is exactly one per point; otherwise callers get null and fall
    // back to the undefined colour.
    return m_pColorIndices && m_pColorIndices->GetCount() == GetNumPoints()
               ? m_pColorIndices->GetData()
               : nullptr;
}

// Moves segment forward to the one containing time and interpolates linearly in it. Since segment
// never goes back for a later call, successive times must not decrease. With times 0, 1, 3 and
// time 2, segment becomes 1 and the result lies halfway between points 1 and 2. The trace needs
// times and at least one point, which the caller checks.
BKVector BKDisplayParticleTrace::InterpolateAtTime(float time, int& segment, int last,
                                                   bool relative) const
{
    const BKFloatArray& times = *m_pTimes;
    if (last >= GetNumPoints())
        last = GetNumPoints() - 1;
    if (segment > last)
        segment = last < 0 ? 0 : last;
    while (segment < last &&
           (relative ? BKIsGreaterRelative(time, times[segment + 1]) : time > times[segment + 1]))
        ++segment;
    const BKVector& p = m_points[segment];
    // Times beyond the last allowed point stay on that point.
    if (segment >= last)
        return p;
    const float span = std::fabs(times[segment + 1] - times[segment]);
    // Equal times would divide by zero: the particle is at the segment's start.
    if (!(span > 0.0f) || (relative && BKIsEqualRelative(times[segment + 1], times[segment])))
        return p;
    return p + (m_points[segment + 1] - p) * (std::fabs(time - times[segment]) / span);
}

bool BKDisplayParticleTrace::ClampToPoints(int& first, int& last) const
{
    if (first < 0)
        first = 0;
    if (last >= GetNumPoints())
        last = GetNumPoints() - 1;
    // For an empty trace last becomes -1 and first is at least 0, so the result is false and
    // nothing is drawn.
    return last >= first;
}

// A legend without colour indices colours the trace in its undefined colour, index 0.
void BKDisplayParticleTrace::Draw(BKDrawContext& drawContext,
                                  const BKParticleTraceAttributes& attributes,
                                  const BKParticleTraceFrameInfo& info)
{
    const bool threeD = attributes.m_bDraw3DPrimitives;
    // Uses the definition alone, so the start is marked even for a trace that has no points.
    if (attributes.m_bShowStartPosition && info.currentFrame && !threeD)
        DrawMarker(drawContext, m_Definition.GetStartPosition(), kMarkerColor, kStartMarkerSize);
    const int n = GetNumPoints();
    if (n < 1)
        return;
    const int current = FindPointAtTime(info.particleTime);
    // Programs may stay active from one shader-drawn trace to the next; they are ended before
    // anything is drawn with the fixed pipeline.
    if (drawContext.IsGLSLSupported() && !DrawnByShader(attributes, info))
        BKEndParticleTraceShaderPrograms(drawContext);
    if (!threeD)
    {
        // A negative index means no point for this time. In the current frame the marker then goes
        // to the nearer end: with a range of 5 to 9, time 2 gives the first point and time 12 the
        // last.
        if (current >= 0)
            DrawMarker(drawContext, m_points[current], kMarkerColor, kPositionMarkerSize);
        else if (info.currentFrame)
            DrawMarker(drawContext,
                       m_TimeRange.minimum > info.particleTime ? m_points[0] : m_points[n - 1],
                       kOutOfRangeColor, kPositionMarkerSize);
        drawContext.SetLineSmooth(attributes.m_bSmoothLines);
    }
    const bool emitting =
        (attributes.m_iDrawStyle == STYLE_POINTS || attributes.m_iDrawStyle == STYLE_COMETS) &&
        attributes.m_iEmitFactor >= 2;
    // An incremental trace stays hidden until the particle starts. Emitters with a factor of 2 or
    // more are exempt, as are traces without times.
    const bool beforeStart = attributes.m_bIncremental && HasTimes() &&
                             BKIsLessRelative(info.particleTime, m_TimeRange.minimum) && !emitting;
    if (!beforeStart)
    {
        drawContext.SetLighting(false);
        if (attributes.m_bShowTrace)
            DrawTrace(drawContext, attributes, info, current);
        if (attributes.m_bShowTail && HasTimes() && !(info.particleTime < m_TimeRange.minimum) &&
            !threeD)
            DrawTail(drawContext, attributes, info.particleTime, current, info.colorLegend,
                     info.fringeTexture, info.vectorSettings);
    }
    // Line smoothing and the fringe texture are switched off again so that they do not affect what
    // is drawn next.
    if (!threeD)
        drawContext.SetLineSmooth(false);
    drawContext.SetFringeTexture(false, -1);
}

void BKDisplayParticleTrace::DrawTrace(BKDrawContext& drawContext,
                                       const BKParticleTraceAttributes& attributes,
                                       const BKParticleTraceFrameInfo& info, int last)
{
    const int style = attributes.m_iDrawStyle;
    const bool threeD = attributes.m_bDraw3DPrimitives;
    // Without GLSL a 3D trace falls through to the fixed-function code below.
    if (threeD && drawContext.IsGLSLSupported())
    {
        if (style == STYLE_LINES && info.managerDrawingFlag)
            return DrawCylindersGLSL(drawContext, attributes, info, last);
        if (style == STYLE_POINTS)
            return DrawSpheresGLSL(drawContext, attributes, info, last);
        if (style == STYLE_COMETS)
            return DrawComets(drawContext, attributes, info, last);
    }
    // Applies from a factor of 1, where each sample is drawn. The return skips the vector code at
    // the end of this method.
    if (style == STYLE_POINTS && attributes.m_iEmitFactor > 0)
        return DrawEmittedPoints(drawContext, attributes, info, last);
    const BKPartColorLegend* legend = info.colorLegend;
    const bool byLegend = attributes.m_bFringes && legend;
    if (!byLegend)
        drawContext.SetColor3ub(&attributes.m_color.r);
    // An incremental trace ends at the particle: of 10 points with last 4, points 0 to 4 are
    // drawn. With last negative or without the incremental mode it runs to point 9.
    const int end = attributes.m_bIncremental && last >= 0 ? last : GetNumPoints() - 1;
    if (style == STYLE_LINES || style == STYLE_RIBBONS)
    {
        // Lines and ribbons share this path. If there is no mesh, or 3D is off, both appear as a
        // plain line strip.
        if (m_pGeometry && threeD)
        {
            m_pGeometry->Draw(drawContext, 0, end, attributes.m_color, byLegend, legend,
                              info.fringeTexture);
        }
        else
        {
            drawContext.SetLineWidth(attributes.m_iLineWidth);
            DrawLineStrip(drawContext, 0, end, byLegend, legend, info.fringeTexture);
        }
    }
    else if (style == STYLE_POINTS || style == STYLE_COMETS)
    {
        drawContext.SetPointSize(attributes.m_iPointSize);
        DrawPoints(drawContext, 0, end, byLegend, legend);
    }
    // The vectors that follow carry plain colours, so the texture must be off first.
    drawContext.SetFringeTexture(false, -1);
    if (attributes.m_bVectors && m_pVectors)
    {
        drawContext.SetLineWidth(1);
        DrawVectors(drawContext, attributes, 0, end, info.vectorSettings, legend);
    }
}

void BKDisplayParticleTrace::DrawTail(BKDrawContext& drawContext,
                                      const BKParticleTraceAttributes& attributes, float time,
                                      int last, const BKPartColorLegend* legend, int fringeTexture,
                                      const BKPartVectorSettings* vectorSettings)
{
    const int n = GetNumPoints();
    // The tail covers the time from start up to the particle: time 5 with a span of 2 begins at 3.
    // Once start is past the end of the trace, the tail has run out.
    const float start = time - attributes.m_fTailTimeSpan;
    if (!HasTimes() || start > m_TimeRange.maximum)
        return;
    int first = FindPointAtTime(start);
    if (first < 0)
        first = 0;
    // The point found may lie before start; moving on to the first one that does not keeps the
    // tail within its span. It begins at a stored point, not an interpolated one.
    while (first < n - 1 && (*m_pTimes)[first] < start)
        ++first;
    // Draw calls this only from the trace's first time onward, so a negative last means the
    // particle is past the end and the tail reaches the last point.
    const int end = last >= 0 ? last : n - 1;
    if (first >= n || end < first)
        return;
    const bool byLegend = attributes.m_bTailFringes && legend;
    if (!byLegend)
        drawContext.SetColor3ub(&attributes.m_tailColor.r);
    // The tail lies on the trace drawn just before, at equal depth, and GL_LESS would reject it.
    // Every early return is above this line, so the function is always set back at the end.
    drawContext.SetDepthFunc(GL_LEQUAL);
    if (attributes.m_iTailDrawStyle == STYLE_LINES)
    {
        drawContext.SetLineWidth(attributes.m_iTailLineWidth);
        DrawLineStrip(drawContext, first, end, byLegend, legend, fringeTexture);
    }
    else if (attributes.m_iTailDrawStyle == STYLE_POINTS)
    {
        drawContext.SetPointSize(attributes.m_iTailPointSize);
        DrawPoints(drawContext, first, end, byLegend, legend);
    }
    drawContext.SetFringeTexture(false, -1);
    // With the trace's own vectors switched on, drawing the tail's would repeat the same arrows.
    if (attributes.m_bTailVectors && !attributes.m_bVectors && m_pVectors)
    {
        drawContext.SetLineWidth(1);
        DrawVectors(drawContext, attributes, first, end, vectorSettings, legend);
    }
    drawContext.SetDepthFunc(GL_LESS);
}

void BKDisplayParticleTrace::DrawLineStrip(BKDrawContext& drawContext, int first, int last,
                                           bool colorByLegend, const BKPartColorLegend* legend,
                                           int fringeTexture) const
{
    if (!ClampToPoints(first, last))
        return;
    const uint16_t* indices = colorByLegend && legend ? GetColorIndexData() : nullptr;
    // Texturing needs an index per point, so a trace without indices takes the plain branch even
    // if the legend is textured.
    const bool textured = indices && legend->GetTexturedFringes();
    if (textured)
    {
        // White with modulation off lets the legend's texture colours through unchanged.
        const uint8_t white[3] = {255, 255, 255};
        drawContext.SetColor3ub(white);
        drawContext.SetFringeTexture(true, fringeTexture);
        drawContext.SetTextureModulate(false);
    }
    else
    {
        drawContext.SetTexture2D(false);
        if (colorByLegend && legend && !indices)
            SetUndefinedColor(drawContext, *legend);
    }
    glBegin(GL_LINE_STRIP);
    for (int i = first; i <= last; ++i)
    {
        if (textured)
        {
            float s = 0.0f;
            float t = 0.0f;
            // Between two points the texture coordinate is interpolated, so the line runs through
            // the legend's colours there; the untextured branch blends the two end colours
            // instead.
            legend->GetTextureCoordinateByIndex(indices[i], s, t);
            glTexCoord2f(s, t);
        }
        else if (indices)
        {
            legend->SetGLColorByIndex(indices[i], 255);
        }
        glVertex3fv(&m_points[i].x);
    }
    glEnd();
}

void BKDisplayParticleTrace::DrawPoints(BKDrawContext& drawContext, int first, int last,
                                        bool colorByLegend, const BKPartColorLegend* legend) const
{
    if (!ClampToPoints(first, last))
        return;
    const uint16_t* indices = colorByLegend && legend ? GetColorIndexData() : nullptr;
    // A point has a single colour, so even a textured legend is applied by index here.
    drawContext.SetTexture2D(false);
    if (colorByLegend && legend && !indices)
        SetUndefinedColor(drawContext, *legend);
    glBegin(GL_POINTS);
    for (int i = first; i <= last; ++i)
    {
        if (indices)
            legend->SetGLColorByIndex(indices[i], 255);
        glVertex3fv(&m_points[i].x);
    }
    glEnd();
}

void BKDisplayParticleTrace::DrawVectors(BKDrawContext& drawContext,
                                         const BKParticleTraceAttributes& attributes, int first,
                                         int last, const BKPartVectorSettings* vectorSettings,
                                         const BKPartColorLegend* legend) const
{
    const BKPartVectorSettings* v = vectorSettings;
    if (!v || !v->showVectors || !m_pVectors || !ClampToPoints(first, last))
        return;
    drawContext.SetLighting(false);
    drawContext.SetTexture2D(false);
    const bool byScalar = attributes.m_bColorVectorsByScalar && legend;
    const uint16_t* indices = byScalar ? GetColorIndexData() : nullptr;
    if (!byScalar)
        drawContext.SetColor3ub(&v->color.r);
    // The automatic factor replaces the trace's own factor instead of multiplying it.
    const float scale = v->autoScale ? v->autoScaleFactor : attributes.m_fVectorScaleFactor;
    const float extent = drawContext.GetSceneExtent();
    // Squared to spare a root per vector. With an extent of 100 the limit is 0.5, so vectors
    // shorter than about 0.71 are left out.
    const float minimumSq = kMinVectorLengthSq * extent * extent;
    // The limits are given for unscaled vectors, so they are scaled and squared to match lengthSq:
    // 2 to 4 at scale 3 becomes 36 to 144.
    const BKFloatRange visible((v->visibleMin * scale) * (v->visibleMin * scale),
                               (v->visibleMax * scale) * (v->visibleMax * scale));
    for (int i = first; i <= last; ++i)
    {
        BKVector vector = (*m_pVectors)[i];
        if (BKIsUndefinedVector(vector))
            continue;
        vector *= scale;
        const float lengthSq = vector.GetLengthSq();
        // Filtering precedes clamping, so the vector's true scaled length decides whether it
        // appears.
        if (lengthSq < minimumSq || (v->filter && !visible.ContainsApprox(lengthSq)))
            continue;
        if (v->clamp)
        {
            const float length = std::sqrt(lengthSq);
            // Clamping changes the length and keeps the direction: with a minimum of 2 and scale
            // 3, a vector of length 5 is drawn with length 6.
            if (length < v->clampMin * scale)
                vector.SetLength(v->clampMin * scale);
            else if (length > v->clampMax * scale)
                vector.SetLength(v->clampMax * scale);
        }
        if (byScalar)
            legend->SetGLColorByIndex(indices ? indices[i] : 0, 255);
        const BKVector end = m_points[i] + vector;
        drawContext.DrawLine(m_points[i], end);
        if (attributes.m_bVectorArrowHeads)
            BKDrawArrowHead(m_points[i], end, v->arrowSize, 1);
    }
}

// Divides the view's time range into equal samples and draws every m_iEmitFactor-th one, shifted
// by the animation step, so that the particles seem to travel along the path.
void BKDisplayParticleTrace::DrawEmittedPoints(BKDrawContext& drawContext,
                                               const BKParticleTraceAttributes& attributes,
                                               const BKParticleTraceFrameInfo& info, int last) const
{
    const int n = GetNumPoints();
    // InterpolateAtTime reads the times and points without checking that they exist.
    if (n < 2 || !attributes.m_bShowTrace || !HasTimes())
        return;
    const BKPartColorLegend* legend = info.colorLegend;
    const bool byLegend = attributes.m_bFringes && legend;
    const uint16_t* indices = byLegend ? GetColorIndexData() : nullptr;
    if (!byLegend)
        drawContext.SetColor3ub(&attributes.m_color.r);
    else if (!indices)
        SetUndefinedColor(drawContext, *legend);
    drawContext.SetTexture2D(false);
    // One sample would divide the time range by zero.
    int samples =
        info.animationSteps > 0 ? std::min(info.animationSteps, MAX_DRAW_SAMPLES) : kDefaultSamples;
    if (samples < 2)
        samples = 2;
    const float minimum = info.timeRange.minimum;
    // The samples include both ends: 10 samples over 0 to 9 are 1 apart.
    const float spacing = (info.timeRange.maximum - minimum) / static_cast<float>(samples - 1);
    const int every = attributes.m_iEmitFactor > 1 ? attributes.m_iEmitFactor : 1;
    int64_t phase = info.currentAnimationStep;
    int end = n - 1;
    // Counting steps across loops keeps the pattern moving when samples is not a multiple of
    // every. With 10 samples, every 4 and step 2, the first loop has phase 2 and draws 2, 6 and 9;
    // the next has 12 mod 4 = 0 and draws 0, 4, 8 and 9. The 64-bit product keeps a high loop
    // count from overflowing.
    if (!attributes.m_bIncremental || (info.loopCount > 0 && every > 1))
        phase =
            PositiveModulo(int64_t(samples) * info.loopCount + info.currentAnimationStep, every);
    else if (last >= 0)
        end = last;
    drawContext.SetPointSize(attributes.m_iPointSize);
    glBegin(GL_POINTS);
    // Kept across the iterations: t only rises, so the trace is walked once for all samples.
    int segment = 0;
    for (int i = 0; i < samples; ++i)
    {
        // The difference is often negative, hence PositiveModulo. The last sample is exempt from
        // the pattern.
        if (PositiveModulo(i - phase, every) != 0 && i != samples - 1)
            continue;
        const float t = minimum + static_cast<float>(i) * spacing;
        // Later samples lie still further ahead of the particle, so the loop can end here.
        if (t > info.particleTime)
            break;
        const BKVector p = InterpolateAtTime(t, segment, end, false);
        // Must follow InterpolateAtTime, which updates segment. The colour is that of the
        // segment's first point and is not interpolated.
        if (indices)
            legend->SetGLColorByIndex(indices[segment], 255);
        glVertex3fv(&p.x);
    }
    glEnd();
}
