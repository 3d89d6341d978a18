/*
 * Draws axes, arrows, plane symbols and distance and angle measures with immediate mode OpenGL,
 * setting most state through the draw context. Names, tick values and measured values mostly
 * become labels that are handed to the context, while the shapes are drawn on the spot. The axis
 * and the shaded arrow both leave their tick values to DrawTickLabels. The two measures share a
 * guard for the depth state, a marker routine and a line routine; these depend on each other,
 * because the line routine changes the depth state that the guard puts back at the end.
 */
#include "BKOAxes.h"

#include "BKODrawContext.h"
#include "BKOPlane.h"
#include "BKOShapes.h"
#include "BKOUtils.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

void Vertex(const BKVector& v)
{
    glVertex3f(v.x, v.y, v.z);
}

// A label without a box at the position, text and anchor in the colour.
BKLabel PlainLabel(const BKString& text, const BKVector& position, const BKRGBColor& color)
{
    BKLabel label(text);
    label.SetPosition(position);
    label.SetShowBox(false);
    label.SetColorBytes(BK_LABEL_TEXT_COLOR, color.r, color.g, color.b, 255);
    label.SetColorBytes(BK_LABEL_ANCHOR_COLOR, color.r, color.g, color.b, 255);
    return label;
}

// The name at the end of an axis or arrow, as a label without an anchor point.
void AddNameLabel(BKDrawContext& dc, const BKString& text, const BKVector& position,
                  const BKRGBColor& color)
{
    BKLabel label = PlainLabel(text, position, color);
    label.SetShowAnchorPoint(false);
    dc.AddLabel(label);
}

bool HasText(const BKString* text)
{
    return text && !text->IsEmpty();
}

// Depth states of a measurement drawn on top of the model: off while it draws, then back to
// what the cache knew (on only when known to be on).
class OnTopDepth
{
public:
    OnTopDepth(BKDrawContext& dc, bool onTop)
        : m_dc(dc), m_bOnTop(onTop), m_bDepthTest(dc.IsDepthTestOn()),
          m_bDepthMask(dc.IsDepthMaskOn())
    {
        if (!m_bOnTop)
            return;
        m_dc.SetDepthTest(false);
        m_dc.SetDepthMask(false);
    }
    // Runs on early returns as well, so a measure with an undefined point also gives the depth
    // state back.
    ~OnTopDepth()
    {
        if (!m_bOnTop)
            return;
        m_dc.SetDepthTest(m_bDepthTest);
        m_dc.SetDepthMask(m_bDepthMask);
    }
    // A copy would restore the depth state a second time, possibly after other drawing has changed
    // it.
    OnTopDepth(const OnTopDepth&) = delete;
    OnTopDepth& operator=(const OnTopDepth&) = delete;

private:
    BKDrawContext& m_dc;
    bool m_bOnTop;
    bool m_bDepthTest;
    bool m_bDepthMask;
};

// Lines of a measurement: on top, first stippled through the model, then solid where the
// model does not hide them. Each set of lines starts through the model again, also after
// another set of the same measure.
template <class Draw> void DrawMeasureLines(BKDrawContext& dc, bool onTop, Draw&& draw)
{
    if (onTop)
    {
        // Set again although OnTopDepth has done so, because a previous set of lines left the
        // depth test and depth writes on.
        dc.SetDepthTest(false);
        dc.SetDepthMask(false);
        dc.SetLineStipple(2);
        draw();
        dc.SetLineStipple(0);
        // The solid pass needs the depth test to tell hidden parts from visible ones. It stays on
        // afterwards until OnTopDepth restores the state found at the start.
        dc.SetDepthTest(true);
        dc.SetDepthMask(true);
    }
    draw();
}

// Spheres of constant screen size at the defined points.
void DrawMeasureMarkers(BKDrawContext& dc, const BKVector* points, const BKRGBColor* colors,
                        int count)
{
    dc.SetLighting(true);
    // Makes the current colour act as the material, without which the lit spheres would ignore the
    // marker colours.
    dc.SetColorMaterial(true);
    for (int i = 0; i < count; ++i)
    {
        // Skipping single points lets a half-defined measure show the markers it already has.
        if (BKIsUndefinedVector(points[i]))
            continue;
        const uint8_t rgb[3] = {colors[i].r, colors[i].g, colors[i].b};
        dc.SetColor3ub(rgb);
        BKDrawSphereConstantSize(dc, points[i], 0.005f, 6, false);
    }
}

void SetColor(BKDrawContext& dc, const BKRGBColor& color)
{
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    dc.SetColor3ub(rgb);
}
} // namespace

void BKDistanceMeasureStyle::SetDefaults()
{
    m_bShowMarkers = true;
    m_bShowLine = true;
    m_bShowLabel = false;
    m_bOnTop = false;
    m_firstMarkerColor = BKRGBColor(192, 192, 192);
    m_secondMarkerColor = BKRGBColor(192, 192, 192);
    m_lineColor = BKRGBColor(255, 255, 255);
    m_iLineWidth = 1;
    m_sPrefix = BKString();
    m_sSuffix = BKString();
    m_sFixedText = BKString();
    m_labelStyle.SetDefaults();
}

void BKAngleMeasureStyle::SetDefaults()
{
    m_bShowMarkers = true;
    m_bShowLegs = true;
    m_bShowArc = true;
    m_bShowLabel = true;
    m_bOnTop = false;
    m_bDegrees = true;
    for (BKRGBColor& color : m_markerColors)
        color = BKRGBColor(192, 192, 192);
    m_legColor = BKRGBColor(255, 255, 255);
    m_arcColor = BKRGBColor(255, 0, 255);
    m_iLegLineWidth = 1;
    m_iArcLineWidth = 1;
    // In percent of the shorter leg.
    m_fArcSize = 33.33f;
    m_sPrefix = BKString();
    m_sSuffix = BKString();
    m_labelStyle.SetDefaults();
}

// Places labels at multiples of a round step and not at even parts of the segment. For a segment
// of length 10, 1 per length, 5 ticks, a start value of 3 and a step of 2, u0 is 4, f0 is 0.1 and
// the fraction grows by 0.2, so 4, 6, 8, 10 and 12 are labelled. Returns false when no usable step
// exists; true does not promise that a label was added.
bool BKDrawContext::DrawTickLabels(const BKVector& start, const BKVector& end,
                                   const BKRGBColor& color, int tickCount, float startValue,
                                   float valuePerLength, const char16_t* format, bool skipZero)
{
    const BKVector segment = end - start;
    const float g = segment.GetLength();
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(g > 0.0f) || tickCount < 1)
        return false;
    const float h = g * valuePerLength;
    const float m = BKGetNiceNumber(h / static_cast<float>(tickCount));
    // Also turns away a negative value per length, as the loop below relies on a positive, finite
    // step to reach its end.
    if (!(m > 0.0f) || !(h > 0.0f) || !std::isfinite(m / h))
        return false;
    // The first multiple of the step at or after the start value. The quotient is truncated as
    // a float rather than an int, so that a start value far beyond the int range still lands
    // on the segment.
    float u0 = m * std::trunc(startValue / m);
    // Truncation goes towards zero. A start of 3 with step 2 gives 2, which lies before the
    // segment, so one step is added; a start of -3 gives -2, which is already past it.
    if (startValue >= 0.0f && !BKIsEqualRelative(u0, startValue))
        u0 += m;
    const float f0 = (u0 - startValue) / h;
    const float step = m / h;
    BKString labelFormat(u" ");
    labelFormat += format ? format : u"%g";
    // The step is at least 1 / tick count of the segment; positions and values are taken from
    // the tick index so that a small step cannot stall a running sum.
    for (int i = 0;; ++i)
    {
        const float f = f0 + static_cast<float>(i) * step;
        // Leaves out the last hundredth of the segment, where BKDrawLabelledAxis puts the axis
        // name.
        if (!(f < 0.99f))
            break;
        float u = u0 + static_cast<float>(i) * m;
        // Tested before the rounding below, so just a true zero is skipped and not a small value
        // that prints as 0.
        if (skipZero && std::fabs(u) < 1e-30f)
            continue;
        // Shows the residue of float arithmetic, such as 3e-8, as a clean 0.
        if (std::fabs(u) < 1e-6f)
            u = 0.0f;
        const BKString text = BKString::Formatted(labelFormat.GetText(), static_cast<double>(u));
        BKLabel label = PlainLabel(text, start + segment * f, color);
        // The anchor point stays visible here, unlike for names, and serves as the tick mark.
        label.SetAnchorPointSize(3);
        AddLabel(label);
    }
    return true;
}

void BKDrawLabelledAxis(BKDrawContext& dc, const BKVector& origin, const BKVector& direction,
                        float length, float arrowSize, const BKRGBColor& axisColor,
                        const BKRGBColor& labelColor, const BKString* text, bool textAsLabel,
                        int tickCount)
{
    // A copy, so the caller's direction keeps its length; the drawn length comes from the length
    // argument alone.
    BKVector d = direction;
    d.Normalize();
    const BKVector end = origin + d * length;
    SetColor(dc, axisColor);
    BKDrawLineSegment(origin, end);
    if (arrowSize > 0.0f)
        BKDrawArrowHead(origin, end, arrowSize, 1);
    if (HasText(text))
    {
        if (textAsLabel)
            AddNameLabel(dc, *text, end, labelColor);
        else
        {
            SetColor(dc, labelColor);
            dc.SetCurrentFont(0);
            dc.DrawText3D(&end.x, *text);
        }
    }
    // Start value 0 and 1 per length make the labels read as the distance from the origin.
    if (tickCount > 0)
        dc.DrawTickLabels(origin, end, labelColor, tickCount, 0.0f, 1.0f, u"%g", false);
}

// Draws a lit shaft and head, then the name, then the ticks. The fractions are relative to the
// length: with length 10 and a head length fraction of 0.2 the shaft ends at 8 and the tip is at
// 10. Both vectors are in-out arguments: the direction comes back normalised, and with ticks the
// origin comes back moved to the surface of the shaft.
void BKDrawContext::DrawShadedArrow(BKVector& origin, BKVector& direction, float length,
                                    const BKRGBColor& arrowColor, const BKRGBColor& labelColor,
                                    const BKString* text, bool textAsLabel, int tickCount,
                                    bool ballAtOrigin, float shaftRadiusFraction,
                                    float headRadiusFraction, float headLengthFraction,
                                    bool textDepthTested)
{
    BKVector& d = direction;
    d.Normalize();
    const float L = length;
    const BKVector tip = origin + d * L;
    const BKVector headBase = origin + d * (L * (1.0f - headLengthFraction));
    const float shaftRadius = L * shaftRadiusFraction;
    const float headRadius = L * headRadiusFraction;

    SetColorMaterial(true);
    SetColor(*this, arrowColor);
    SetLighting(true);
    SetSmoothShading(true);
    BKDrawCylinderBetween(origin, headBase, shaftRadius, true, 20, nullptr, 0, 0,
                          ballAtOrigin ? BK_SHAPE_CAP_SPHERE : BK_SHAPE_CAP_NONE,
                          BK_SHAPE_CAP_NONE);
    // The disk closes the cone's base, which would otherwise be open around the thinner shaft. A
    // head radius of 0 draws no cone, and the shaft still ends at the head's base.
    if (headRadius > 0.0f)
        BKDrawConeBetween(headBase, tip, headRadius, 0.0f, 20, true, nullptr, 0, 0,
                          BK_SHAPE_CAP_DISK, BK_SHAPE_CAP_NONE);

    if (HasText(text))
    {
        if (textAsLabel)
            AddNameLabel(*this, *text, tip, labelColor);
        else
        {
            // Without the depth test the name is readable even where the model or the arrow's own
            // head lies in front of it.
            const bool depthOff = !textDepthTested;
            if (depthOff)
                SetDepthTest(false);
            SetLighting(false);
            SetColor(*this, labelColor);
            SetCurrentFont(2);
            DrawText3D(&tip.x, *text);
            if (depthOff)
                SetDepthTest(true);
        }
    }

    if (tickCount > 0)
    {
        // The labels sit on the side of the shaft that faces the eye.
        BKPlane plane;
        plane.SetFromPointNormal(origin, d);
        BKVector towardsEye;
        GetViewDirection(towardsEye);
        BKVector offset;
        // Projecting the direction to the eye onto the plane across the shaft gives the sideways
        // part of it. When the view runs along the shaft nothing is left to normalise, and the
        // labels stay on the axis.
        if (plane.ProjectVector(-towardsEye, offset) && offset.Normalize())
            offset *= shaftRadius;
        else
            offset.Set(0.0f, 0.0f, 0.0f);
        origin += offset;
        // The ticks end before the head: with length 10 and a head length fraction of 0.2 the
        // labelled part is 7.5 long, while the head starts at 8. Zero is skipped, so no label sits
        // on the arrow's origin.
        DrawTickLabels(origin, origin + d * (L * (1.0f - 1.25f * headLengthFraction)), labelColor,
                       tickCount, 0.0f, 1.0f, u"%g", true);
    }
}

// Draws a rectangle around the centre, either as an outline or as a lit, possibly transparent
// face, with an optional arrow along the normal. The width runs along up and the height across it.
// The given up vector is normalised but not projected into the plane, so it has to be
// perpendicular to the normal.
void BKDrawContext::DrawPlaneSymbol(const BKVector& centre, const BKVector& normal,
                                    const BKVector* up, float width, float height, bool normalArrow,
                                    float arrowSize, const float* frontColor, bool filled,
                                    const float* backColor, bool noDepthWritesWhenTransparent)
{
    BKVector n = normal;
    n.Normalize();
    BKVector u;
    if (up)
        u = *up;
    else
        n.GetPerpendicular(u);
    u.Normalize();
    BKVector v = n.Cross(u);
    v.Normalize();
    const BKVector U = u * (width / 2.0f);
    const BKVector V = v * (height / 2.0f);
    // The corners go round the edge, as both the line loop and the quad need. Since v is n cross
    // u, they run counter-clockwise seen from the side the normal points to, which is OpenGL's
    // default front face.
    const BKVector corners[4] = {centre + U + V, centre - U + V, centre - U - V, centre + U - V};

    if (normalArrow)
    {
        // The arrow is a fifth of the longer side: a symbol of 10 by 4 gets an arrow of length 2.
        const BKVector tip = centre + n * (0.2f * std::max(width, height));
        SetLighting(false);
        if (frontColor)
            SetColor3f(frontColor);
        BKDrawLineSegment(centre, tip);
        BKDrawArrowHead(centre, tip, arrowSize, 1);
        SetLighting(true);
    }

    if (!filled)
    {
        SetLighting(false);
        glBegin(GL_LINE_LOOP);
        if (frontColor)
            glColor4fv(frontColor);
        for (const BKVector& corner : corners)
            Vertex(corner);
        glEnd();
        SetLighting(true);
        return;
    }

    // The fourth component is alpha; a value that equals 1 within the relative tolerance counts as
    // opaque and avoids blending.
    const bool transparent = (frontColor && !BKIsEqualRelative(frontColor[3], 1.0f)) ||
                             (backColor && !BKIsEqualRelative(backColor[3], 1.0f));
    if (transparent)
    {
        SetBlending(true);
        // Without depth writes, objects drawn later behind the plane still show through it.
        if (noDepthWritesWhenTransparent)
            SetDepthMask(false);
    }
    SetLighting(true);
    // Lights the back with the reversed normal, so the plane does not turn dark when seen from
    // behind.
    SetTwoSidedLighting(true);
    if (frontColor)
    {
        // A single colour has to serve both faces.
        const GLenum frontFace = backColor ? GL_FRONT : GL_FRONT_AND_BACK;
        glMaterialfv(frontFace, GL_AMBIENT, frontColor);
        glMaterialfv(frontFace, GL_DIFFUSE, frontColor);
        if (backColor)
        {
            glMaterialfv(GL_BACK, GL_AMBIENT, backColor);
            glMaterialfv(GL_BACK, GL_DIFFUSE, backColor);
        }
    }
    glBegin(GL_QUADS);
    glNormal3f(n.x, n.y, n.z);
    for (const BKVector& corner : corners)
        Vertex(corner);
    glEnd();
    if (transparent)
    {
        SetBlending(false);
        SetDepthMask(true);
    }
    SetTwoSidedLighting(false);
}

void BKDrawContext::DrawDistanceMeasure(const BKVector& first, const BKVector& second,
                                        const BKDistanceMeasureStyle& style)
{
    // Has to be declared before any drawing, since its constructor saves the depth state that its
    // destructor restores.
    const OnTopDepth depth(*this, style.m_bOnTop);
    const BKVector points[2] = {first, second};
    if (style.m_bShowMarkers)
    {
        const BKRGBColor colors[2] = {style.m_firstMarkerColor, style.m_secondMarkerColor};
        DrawMeasureMarkers(*this, points, colors, 2);
    }
    // Checked after the markers, so one defined point is shown while the other is still missing.
    if (BKIsUndefinedVector(first) || BKIsUndefinedVector(second))
        return;
    if (style.m_bShowLabel)
    {
        // A fixed text takes the place of the number but keeps prefix and suffix. With prefix
        // "d=", suffix " mm" and points 12.5 apart the label reads "d=12.5 mm"; %g limits the
        // number to six significant digits.
        const BKString text =
            style.m_sFixedText.IsBlank()
                ? BKString::Formatted(u"%s%g%s", style.m_sPrefix.GetText(),
                                      std::fabs(static_cast<double>(first.GetDistance(second))),
                                      style.m_sSuffix.GetText())
                : BKString::Formatted(u"%s%s%s", style.m_sPrefix.GetText(),
                                      style.m_sFixedText.GetText(), style.m_sSuffix.GetText());
        BKLabel label(text);
        label.SetStyle(style.m_labelStyle);
        label.SetPosition((first + second) * 0.5f);
        AddLabel(label);
    }
    if (style.m_bShowLine)
    {
        SetLighting(false);
        SetColor(*this, style.m_lineColor);
        SetLineWidth(style.m_iLineWidth);
        DrawMeasureLines(*this, style.m_bOnTop, [&] { BKDrawLineSegment(first, second); });
    }
}

// Works with the two legs as vectors from the vertex, and with the angle between them in radians.
// Markers come first, because an undefined point ends the drawing after them; label, legs and arc
// follow, each with its own switch.
void BKDrawContext::DrawAngleMeasure(const BKVector& first, const BKVector& vertex,
                                     const BKVector& third, const BKAngleMeasureStyle& style)
{
    const OnTopDepth depth(*this, style.m_bOnTop);
    const BKVector points[3] = {first, vertex, third};
    if (style.m_bShowMarkers)
        DrawMeasureMarkers(*this, points, style.m_markerColors, 3);
    for (const BKVector& p : points)
    {
        if (BKIsUndefinedVector(p))
            return;
    }
    BKVector a = first - vertex;
    BKVector b = third - vertex;
    const float la = a.GetLength();
    const float lb = b.GetLength();
    // The shorter leg sets the radius, so up to an arc size of 100 the arc does not reach beyond
    // either leg. Legs of 6 and 9 with 33.33 give about 2.
    const float r = std::min(la, lb) * style.m_fArcSize / 100.0f;
    const float angle = a.GetAngle(b);
    if (style.m_bShowLabel)
    {
        const double value = style.m_bDegrees ? angle * 180.0 / kPi : angle;
        const BKString text = BKString::Formatted(u"%s%.3f%s", style.m_sPrefix.GetText(), value,
                                                  style.m_sSuffix.GetText());
        // Along the bisector at the arc's radius.
        BKVector sa = a, sb = b;
        // The sum of two vectors follows the bisector only when they are equally long, so the
        // shorter one is stretched: legs of 3 and 5 are both taken as 5.
        if (la < lb)
            sa.SetLength(lb);
        else
            sb.SetLength(la);
        BKVector along = sa + sb;
        along.SetLength(r);
        BKLabel label(text);
        label.SetStyle(style.m_labelStyle);
        label.SetPosition(vertex + along);
        AddLabel(label);
    }
    if (style.m_bShowLegs)
    {
        SetLighting(false);
        SetColor(*this, style.m_legColor);
        SetLineWidth(style.m_iLegLineWidth);
        DrawMeasureLines(*this, style.m_bOnTop,
                         [&]
                         {
                             glBegin(GL_LINE_STRIP);
                             Vertex(first);
                             Vertex(vertex);
                             Vertex(third);
                             glEnd();
                         });
    }
    const BKVector n = a.Cross(b);
    // Sixteen slices per radian: a right angle gives 25. Below a sixteenth of a radian, about 3.6
    // degrees, the count is 0 and no arc is drawn.
    const int slices = static_cast<int>(16.0f * angle);
    // Legs along one line span no plane for the arc.
    if (!style.m_bShowArc || n.IsZero() || slices < 1)
        return;
    // Perpendicular to b within the plane of the legs, on the side where a lies. The order of the
    // factors matters: swapped, the arc would open away from a.
    BKVector x = b.Cross(n);
    BKVector y = b;
    x.Normalize();
    y.Normalize();
    const BKVector zero(0.0f, 0.0f, 0.0f);
    BKMatrix4 frame;
    // The arc is drawn around the origin of the XY plane; this matrix turns X and Y onto x and y
    // and moves the origin to the vertex. Equal inner and outer radii then reduce the disk to a
    // curve.
    BKAxisPair(BK_UNIT_X, BK_UNIT_Y).GetRotationTo(BKAxisPair(x, y), &zero, &vertex, frame);
    SetLighting(false);
    SetColor(*this, style.m_arcColor);
    SetLineWidth(style.m_iArcLineWidth);
    // The push and pop enclose both passes of the line routine, so the stippled and the solid arc
    // coincide and later drawing is not displaced.
    glPushMatrix();
    glMultMatrixf(frame.m);
    // GLU's start angle 0 lies along b; the sweep turns towards a.
    DrawMeasureLines(*this, style.m_bOnTop,
                     [&] { BKDrawPartialDisk(r, r, slices, 1, 0.0f, angle, false); });
    glPopMatrix();
}
