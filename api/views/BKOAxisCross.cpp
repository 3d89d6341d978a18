/*
 * Draws a view's two axis triads with OpenGL and works out where the corner one goes and how it is
 * coloured. DrawFixed takes its viewport from GetFixedViewport, sets up its own projection around
 * it, keeps just the rotation of the current model-view matrix and has GetFixedAxisColors dim the
 * colours by it. It must therefore run while that matrix still holds the scene's rotation.
 * DrawOrigin draws under the matrices it finds, with a length taken from the scene extent.
 */
#include "BKOAxisCross.h"

#include "BKOAxes.h"
#include "BKODrawContext.h"
#include "BKOLight.h"
#include "BKOShapes.h"
#include "BKOUtils.h"

#include <GL/gl.h>

#include <cmath>

BKAxisCross::BKAxisCross()
    : m_bShowFixed(true), m_bShowOrigin(false), m_bFixedDraw3D(true), m_bOriginDraw3D(true),
      m_fFixed3DShaftRadius(0.045f), m_fFixed3DHeadRadius(0.12f), m_fFixed3DHeadLength(0.2f),
      m_fOrigin3DShaftRadius(0.02f), m_fOrigin3DHeadRadius(0.06f), m_fOrigin3DHeadLength(0.15f),
      m_iFixedAnchor(BOTTOM_LEFT), m_FixedOffset(45, 45), m_FixedSize(90, 90),
      m_bDimInwardAxis(true), m_vOrigin(0, 0, 0), m_fOriginAxisSize(0.2f), m_bOriginSphere(true),
      m_iOriginMaxTicks(3), m_avAxes{BKVector(1, 0, 0), BKVector(0, 1, 0), BKVector(0, 0, 1)},
      m_asNames{BKString(u"x"), BKString(u"y"), BKString(u"z")}, m_aColors{BKRGBColor(255, 75, 75),
                                                                           BKRGBColor(75, 255, 75),
                                                                           BKRGBColor(75, 75, 255)},
      m_fArrowSize(1.25f)
{
    SetClassName("BKAxisCross");
}

namespace
{
void SetColor(const BKRGBColor& c)
{
    glColor3ub(c.r, c.g, c.b);
}

// The draw context's shaded arrow, which moves its origin and direction in place.
void ShadedArrow(BKDrawContext& dc, const BKVector& origin, const BKVector& direction,
                 float length, const BKRGBColor& arrowColor, const BKRGBColor& labelColor,
                 const BKString& label, bool queued, int maxTicks, bool startSphere,
                 float shaftRadius, float headRadius, float headLength)
{
    // Copies, because DrawOrigin passes the same m_vOrigin for three arrows in a row: moved by the
    // first, it would displace the others.
    BKVector o = origin;
    BKVector d = direction;
    dc.DrawShadedArrow(o, d, length, arrowColor, labelColor, &label, queued, maxTicks,
                       startSphere, shaftRadius, headRadius, headLength, true);
}
} // namespace

void BKAxisCross::DrawOrigin(BKDrawContext& dc, const BKRGBColor& textColor) const
{
    if (!m_bShowOrigin)
        return;
    const float length = dc.GetSceneExtent() * m_fOriginAxisSize;
    if (m_bOriginDraw3D)
    {
        for (int k = 0; k < 3; ++k)
            ShadedArrow(dc, m_vOrigin, m_avAxes[k], length, m_aColors[k], textColor,
                              m_asNames[k], true, m_iOriginMaxTicks, k == 0, m_fOrigin3DShaftRadius,
                              m_fOrigin3DHeadRadius, m_fOrigin3DHeadLength);
    }
    else
    {
        if (m_bOriginSphere)
        {
            dc.SetLighting(true);
            // With lighting on, glColor reaches the material only through colour material, so that
            // is on just for the sphere.
            dc.SetColorMaterial(true);
            SetColor(BKRGBColor(200, 200, 200));
            BKDrawSphereAt(m_vOrigin, length * 0.075f, 8, 8, true);
            dc.SetColorMaterial(false);
        }
        // Axis lines are unlit, whatever the scene left on.
        dc.SetLighting(false);
        for (int k = 0; k < 3; ++k)
            BKDrawLabelledAxis(dc, m_vOrigin, m_avAxes[k], length, m_fArrowSize, m_aColors[k],
                               textColor, &m_asNames[k], true, m_iOriginMaxTicks);
    }
    // The axis calls above queue their names; they are drawn after all three axes, and the list is
    // emptied so that they are not drawn again.
    dc.DrawLabels();
    dc.ClearLabels();
}

// Places the size box around the anchor point, then extends the viewport to twice the box, right
// and upwards, as far as the view allows. In an 800 x 600 view the defaults give (0, 0, 180, 180);
// anchored top right they give (710, 510, 90, 90). out is written only on success.
bool BKAxisCross::GetFixedViewport(int width, int height, int out[4]) const
{
    const int sx = m_FixedSize.first;
    const int sy = m_FixedSize.second;
    if (!m_bShowFixed || sx <= 0 || sy <= 0 || width <= 0 || height <= 0)
        return false;
    // 64-bit: offsets and sizes come from property files.
    const int64_t ox = m_FixedOffset.first;
    const int64_t oy = m_FixedOffset.second;
    const int64_t W = width;
    const int64_t H = height;
    int64_t ax = 0;
    int64_t ay = 0;
    switch (m_iFixedAnchor)
    {
    case TOP_LEFT:
        ax = ox;
        ay = H - oy;
        break;
    case TOP_RIGHT:
        ax = W - ox;
        ay = H - oy;
        break;
    case BOTTOM_LEFT:
        ax = ox;
        ay = oy;
        break;
    case BOTTOM_RIGHT:
        ax = W - ox;
        ay = oy;
        break;
    case CENTER:
        ax = W / 2 + ox;
        ay = H / 2 + oy;
        break;
    // An unknown anchor leaves the point at (0, 0), which the clamp turns into a box in the lower
    // left corner.
    default:
        break;
    }
    auto clamp = [](int64_t v, int64_t hi)
    { return static_cast<int>(v < 0 ? 0 : (v > hi ? hi : v)); };
    // A box past the left or lower edge is pushed back in; one past the right or upper edge fails
    // the test below. With 90 pixels in a width of 800, a centre at 10 starts at 0, but a centre
    // at 790 starts at 745 and is refused.
    const int x0 = clamp(ax - sx / 2, W - 1);
    const int y0 = clamp(ay - sy / 2, H - 1);
    if (x0 + static_cast<int64_t>(sx) > W || y0 + static_cast<int64_t>(sy) > H)
        return false;
    const int w = 2 * sx < width - x0 ? 2 * sx : width - x0;
    const int h = 2 * sy < height - y0 ? 2 * sy : height - y0;
    if (w <= 0 || h <= 0)
        return false;
    out[0] = x0;
    out[1] = y0;
    out[2] = w;
    out[3] = h;
    return true;
}

// Only the sign of the entry counts, and an axis lying in the screen plane (0) keeps its full
// colour. After a half turn about x the entries are 0, 0 and -1, so z alone is dimmed, by 0.7.
void BKAxisCross::GetFixedAxisColors(const float modelview[16], BKRGBColor out[3]) const
{
    static constexpr float kDim[3] = {0.6f, 0.6f, 0.7f};
    for (int k = 0; k < 3; ++k)
    {
        out[k] = m_aColors[k];
        // The z of the unit axis k after the rotation is the matrix's entry (2, k).
        if (m_bDimInwardAxis && modelview[4 * k + 2] < 0.0f)
            out[k].Scale(kDim[k]);
    }
}

void BKAxisCross::DrawFixed(BKDrawContext& dc, const BKRGBColor& textColor) const
{
    BKIntPair size;
    dc.GetViewportSize(size);
    int vp[4];
    if (!GetFixedViewport(size.first, size.second, vp))
        return;
    const int* view = dc.GetViewport();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    dc.PushViewport(view[0] + vp[0], view[1] + vp[1], vp[2], vp[3]);

    // Shaded arrows rely on the depth test, so depths the scene left in this corner would hide
    // parts of the cross.
    if (m_bFixedDraw3D)
        BKClearViewportDepth(dc);

    const float sx = static_cast<float>(m_FixedSize.first);
    const float sy = static_cast<float>(m_FixedSize.second);
    const float a = sx / sy;
    // 20 degrees at the near distance 0.1. The eye looks through the point (hx, hy) of the
    // viewport, and the right and top sides grow with its size, so a viewport cut at the view's
    // edge keeps the same scale per pixel: for size 90, width 180 puts the right side at 3 t a,
    // width 90 at t a.
    const float t = std::tan(0.34906584f) * 0.1f;
    const float hx = sx / 2.0f;
    const float hy = sy / 2.0f;
    const BKFloatRect frustum(-t * a, -t, (vp[2] - hx) / hx * t * a, (vp[3] - hy) / hy * t);
    const bool overlay = dc.BeginOverlay(0.1f, 5.0f, true, frustum);

    BKOpenGLLighting lighting;
    BKLightConfigBasicHeadlight headlight;
    headlight.Attach(&lighting);
    lighting.ApplyLightModel(&dc);
    lighting.ApplyLights(&dc, false);

    float rotation[16];
    dc.GetModelviewMatrix(rotation);
    // Without the translation the cross stays in place when the model is moved. Set 2 units before
    // the eye, axes of 0.6 stay between z -1.4 and -2.6, inside the depth range.
    rotation[12] = rotation[13] = rotation[14] = 0.0f;
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -2.0f);
    glMultMatrixf(rotation);

    BKRGBColor colors[3];
    GetFixedAxisColors(rotation, colors);
    dc.SetLighting(false);
    dc.SetLineWidth(2);
    const float length = 0.6f;
    const BKVector o(0, 0, 0);
    const BKVector axes[3] = {BKVector(1, 0, 0), BKVector(0, 1, 0), BKVector(0, 0, 1)};
    auto drawAxis = [&](int k, const BKRGBColor& line, const BKRGBColor& name)
    {
        if (m_bFixedDraw3D)
            ShadedArrow(dc, o, axes[k], length, colors[k], textColor, m_asNames[k], false, 0,
                              k == 0, m_fFixed3DShaftRadius, m_fFixed3DHeadRadius,
                              m_fFixed3DHeadLength);
        else
            BKDrawLabelledAxis(dc, o, axes[k], length, m_fArrowSize, line, name, &m_asNames[k],
                               false, 0);
    };

    // Line mode orders by hand: z first, then the quadrant, x and y over it at any depth. The
    // second z axis, under GL_LESS, covers them just where it is nearer to the eye.
    if (!m_bFixedDraw3D)
    {
        dc.SetDepthFunc(GL_ALWAYS);
        BKDrawLabelledAxis(dc, o, axes[2], length, m_fArrowSize, colors[2], textColor, &m_asNames[2],
                           false, 0);
    }
    // The x-y quadrant.
    glBegin(GL_TRIANGLES);
    SetColor(colors[0]);
    glVertex3f(0, 0, 0);
    glVertex3f(0.3f, 0, 0);
    glVertex3f(0.12f, 0.12f, 0);
    SetColor(colors[1]);
    glVertex3f(0, 0, 0);
    glVertex3f(0.12f, 0.12f, 0);
    glVertex3f(0, 0.3f, 0);
    glEnd();
    drawAxis(0, textColor, colors[0]);
    drawAxis(1, textColor, colors[1]);
    if (!m_bFixedDraw3D)
        dc.SetDepthFunc(GL_LESS);
    drawAxis(2, textColor, colors[2]);

    dc.SetLineWidth(1);
    dc.SetLighting(true);
    if (overlay)
        dc.EndOverlay();
    dc.PopViewport();
    // The mode is set again so that the pop meets the model-view stack, whatever mode is current
    // by now.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
