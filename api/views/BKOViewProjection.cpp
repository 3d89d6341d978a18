// The view's projection and clipping, the home camera, rubber-band zoom, model scaling and
// picking.
#include "BKOView.h"

#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "BKOPlane.h"
#include "BKOPlot.h"
#include "BKOSelection.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
const float kHalfFieldTan = std::tan(0.34906584f);
constexpr float kUndefined = 2.99e38f;

float ExtentOrOne(const BKBoundingBox& box)
{
    const float e = box.GetMaxExtent();
    return e > 0.0f ? e : 1.0f;
}
} // namespace

bool BKView::ComputeBoundingBox(BKBoundingBox& box, bool option, bool applyModelScale,
                                bool withMirrorCopies) const
{
    if (m_apFrameSets.GetCount() == 0)
        return false;
    BKBoundingBox result;
    bool found = false;
    auto add = [&](const BKOArray<BKFrameSet*>& list)
    {
        for (int i = 0; i < list.GetCount(); ++i)
        {
            BKBoundingBox b;
            if (!list[i] || !list[i]->GetBoundingBox(b, 0, false, option, withMirrorCopies))
                continue;
            if (found)
                result.Expand(b);
            else
                result = b;
            found = true;
        }
    };
    add(m_apFrameSets);
    add(m_apSuperimposedFrameSets);
    if (!found)
        return false;
    if (applyModelScale && HasModelScaling())
    {
        BKMatrix4 scale;
        result.Transform(GetModelScaleMatrix(scale));
    }
    box = result;
    return true;
}

void BKView::SetViewport(int x, int y, int width, int height)
{
    int* v = m_aiViewport;
    if (v[0] == x && v[1] == y && v[2] == width && v[3] == height)
        return;
    const bool resized = v[2] != width || v[3] != height;
    v[0] = x;
    v[1] = y;
    v[2] = width;
    v[3] = height;
    if (m_pDrawContext)
        m_pDrawContext->SetViewportInvalid(true);
    for (int i = 0; i < m_apPlots.GetCount(); ++i)
        if (m_apPlots[i])
            m_apPlots[i]->SetViewport(x, y, width, height);
    if (!resized)
        return;
    if (width != 0 && height != 0)
    {
        m_Frustum.x1 = static_cast<float>(width) / static_cast<float>(height) * m_Frustum.y1;
        m_Frustum.x0 = -m_Frustum.x1;
        m_Frustum.y0 = -m_Frustum.y1;
        if (m_pDrawContext)
            m_pDrawContext->SetProjectionInvalid(true);
        if (m_pNavigationHandler)
            m_pNavigationHandler->RefitAfterResize();
    }
    m_AnimationControl.ResetFlipbookAnimation();
}

float BKView::GetAspectRatio() const
{
    if (m_aiViewport[3] == 0)
        return 1.0f;
    return static_cast<float>(m_aiViewport[2]) / static_cast<float>(m_aiViewport[3]);
}

void BKView::SetPerspective(bool perspective, bool redraw)
{
    if (perspective == m_bPerspective)
        return;
    SetPerspectiveFlag(perspective);
    ResetView(redraw);
}

void BKView::SetPerspectiveFlag(bool perspective)
{
    m_bPerspective = perspective;
    if (m_pDrawContext)
        m_pDrawContext->SetProjectionInvalid(true);
}

float BKView::GetFieldOfView(float* horizontal) const
{
    constexpr float kDegrees = 180.0f / 3.1415927f;
    if (horizontal)
        *horizontal =
            m_Frustum.x0 < 0.0f ? 2.0f * std::atan(-m_Frustum.x0 / m_fNear) * kDegrees : 0.0f;
    if (m_Frustum.y1 <= 0.0f)
        return 0.0f;
    return 2.0f * std::atan(m_Frustum.y1 / m_fNear) * kDegrees;
}

bool BKView::SetClipPlanes(float nearDist, float farDist)
{
    if (nearDist > kUndefined)
        nearDist = m_fNear;
    if (farDist > kUndefined)
        farDist = m_fFar;
    // The negated comparisons also refuse NaN.
    if (!(nearDist > 0.0f) || !(farDist > 0.0f) || !(nearDist < farDist))
        return false;
    const BKFloatRect old = m_Frustum;
    if (m_bPerspective)
    {
        const float f = m_fNear > 0.0f ? nearDist / m_fNear : 1.0f;
        m_Frustum = BKFloatRect(old.x0 * f, old.y0 * f, old.x1 * f, old.y1 * f);
    }
    const bool changed = nearDist != m_fNear || farDist != m_fFar || old.x0 != m_Frustum.x0 ||
                         old.y0 != m_Frustum.y0 || old.x1 != m_Frustum.x1 || old.y1 != m_Frustum.y1;
    m_fNear = nearDist;
    m_fFar = farDist;
    if (changed && m_pDrawContext)
        m_pDrawContext->SetProjectionInvalid(true);
    return true;
}

void BKView::GetClipPlanes(float* nearDist, float* farDist) const
{
    if (nearDist)
        *nearDist = m_fNear;
    if (farDist)
        *farDist = m_fFar;
}

bool BKView::HasDefaultClipPlanes() const
{
    return BKIsEqualRelative(m_fNear, 0.01f) && BKIsEqualRelative(m_fFar, 8.0f);
}

void BKView::UpdateClippingAndFrustum(bool redraw, bool resetClipping)
{
    BKBoundingBox box;
    if (m_apFrameSets.GetCount() > 0 && ComputeBoundingBox(box, true, true, false))
    {
        const float e = ExtentOrOne(box);
        if (resetClipping)
        {
            m_fFar = 8.0f * e;
            m_fNear = 0.01f * e;
        }
        const int w = m_aiViewport[2];
        const int h = m_aiViewport[3];
        const float a = w != 0 && h != 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
        const float zoom = m_pNavigationHandler ? m_pNavigationHandler->GetZoomFactor() : 1.0f;
        const float t = m_bPerspective ? kHalfFieldTan * m_fNear : zoom * e / 1.83f;
        m_Frustum = BKFloatRect(-t * a, -t, t * a, t);
        if (m_pDrawContext)
        {
            m_pDrawContext->SetSceneExtent(box.IsValid() ? box.GetMaxExtent() : FLT_MAX);
            m_pDrawContext->SetProjectionInvalid(true);
        }
    }
    if (redraw)
        RequestRedraw(false);
}

bool BKView::ExtendFarPlaneToBox(const BKBoundingBox& box)
{
    BKVector eye;
    BKVector vrp;
    if (!box.IsValid() || !m_pNavigationHandler ||
        !m_pNavigationHandler->GetEyeVrpUp(&eye, &vrp, nullptr))
        return false;
    BKVector normal = vrp - eye;
    BKPlane plane;
    if (!normal.Normalize() || !plane.SetFromPointNormal(eye, normal))
        return false;
    BKFloatRange range;
    box.GetPlaneDistanceRange(plane, range);
    // Nothing to keep in sight when the whole model lies behind the eye.
    if (range.minimum > range.maximum || !(range.maximum > 0.0f))
        return false;
    float margin = 0.01f * (range.maximum - range.minimum);
    if (BKIsZero(margin))
        margin = 0.1f * ExtentOrOne(box);
    const float farDist = range.maximum + margin;
    if (!(farDist > m_fFar))
        return false;
    float nearDist = m_fNear;
    if (farDist / nearDist > m_fFarNearRatioLimit)
        nearDist = farDist / m_fFarNearRatioLimit;
    return SetClipPlanes(nearDist, farDist);
}

bool BKView::ComputeAutoClipPlanes(BKFrameSet* frameSet)
{
    if (!frameSet || !m_pNavigationHandler)
        return false;
    BKVector eye;
    BKVector vrp;
    if (!m_pNavigationHandler->GetEyeVrpUp(&eye, &vrp, nullptr))
        return false;
    BKVector normal = vrp - eye;
    BKPlane plane;
    if (!normal.Normalize() || !plane.SetFromPointNormal(eye, normal))
        return false;
    BKBoundingBox box;
    if (!frameSet->GetBoundingBox(box, 0, false, true, false))
        return false;
    const float e = ExtentOrOne(box);
    BKFloatRange range;
    box.GetPlaneDistanceRange(plane, range);
    float nearDist;
    float farDist;
    if (range.minimum > range.maximum || !(range.maximum > 0.0f))
    {
        nearDist = 0.01f * e;
        farDist = 8.0f * e;
    }
    else
    {
        float margin = 0.01f * (range.maximum - range.minimum);
        if (BKIsZero(margin))
            margin = 0.1f * e;
        farDist = range.maximum + margin;
        nearDist = range.minimum - margin;
        if (nearDist <= 0.0f)
            nearDist = farDist / 10000.0f;
        if (farDist / nearDist > m_fFarNearRatioLimit)
            nearDist = farDist / m_fFarNearRatioLimit;
        if (farDist <= nearDist)
            nearDist = farDist / 10000.0f;
    }
    return SetClipPlanes(nearDist, farDist);
}

void BKView::SetupProjection(BKDrawContext& dc, bool force)
{
    if (force || dc.IsViewportInvalid())
    {
        dc.SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3], 1);
        dc.SetViewportInvalid(false);
    }
    const float z = m_pNavigationHandler ? m_pNavigationHandler->GetZoomFactor() : 1.0f;
    if (!force && !dc.IsProjectionInvalid() && dc.GetZoomFactor() == z)
        return;
    const BKFloatRect box(m_Frustum.x0 / z, m_Frustum.y0 / z, m_Frustum.x1 / z, m_Frustum.y1 / z);
    dc.SetProjection(m_fNear, m_fFar, m_bPerspective, box, 1);
    dc.SetZoomFactor(z);
    dc.SetProjectionInvalid(false);
}

void BKView::SetupModelView(BKDrawContext& dc)
{
    if (m_pNavigationHandler)
        glMultMatrixf(m_pNavigationHandler->GetNavigationMatrix().GetData());
    dc.UpdateModelviewMatrix();
}

void BKView::ResetView(bool redraw)
{
    BKBoundingBox box;
    if (m_pNavigationHandler && m_apFrameSets.GetCount() > 0 &&
        ComputeBoundingBox(box, true, true, true) && box.IsValid())
    {
        const BKVector c = box.GetCenter();
        const float e = box.GetMaxExtent();
        m_pNavigationHandler->SetViewpoint(c + BKVector(0.0f, 0.0f, 2.0f * e), c,
                                           BKVector(0.0f, 1.0f, 0.0f));
        m_pNavigationHandler->SetRotationPoint(c, 0);
        m_pNavigationHandler->SetZoomFactor(1.0f);
        UpdateClippingAndFrustum(false, true);
    }
    if (redraw)
        RequestRedraw(false);
}

bool BKView::ZoomToRectangle(int x0, int y0, int x1, int y1)
{
    const float w = static_cast<float>(m_aiViewport[2]);
    const float h = static_cast<float>(m_aiViewport[3]);
    if (m_aiViewport[2] < 1 || m_aiViewport[3] < 1 || !m_pNavigationHandler)
        return false;
    float left = static_cast<float>(x0) / w;
    float right = static_cast<float>(x1) / w;
    float bottom = (h - static_cast<float>(y0)) / h;
    float top = (h - static_cast<float>(y1)) / h;
    if (bottom > top)
        std::swap(bottom, top);
    if (left > right)
        std::swap(left, right);
    if (!(right - left > 0.0f))
        return false;
    const float cx = (left + right) / 2.0f;
    const float cy = (bottom + top) / 2.0f;
    const float rw = right - left;
    const float rh = top - bottom;
    const float z = m_pNavigationHandler->GetZoomFactor();
    const float fw = m_Frustum.x1 - m_Frustum.x0;
    const float fh = m_Frustum.y1 - m_Frustum.y0;
    BKMatrix4 matrix = m_pNavigationHandler->GetNavigationMatrix();
    if (!m_bPerspective)
    {
        matrix.PreTranslate(-(cx - 0.5f) * fw / z, -(cy - 0.5f) * fh / z, 0.0f);
    }
    else
    {
        const float ax = std::atan((cx - 0.5f) * (fw / z) / m_fNear);
        const float ay = std::atan((cy - 0.5f) * (fh / z) / m_fNear);
        matrix.Rotate(0.0f, 1.0f, 0.0f, -ax);
        matrix.Rotate(1.0f, 0.0f, 0.0f, ay);
    }
    m_pNavigationHandler->SetNavigationMatrix(matrix);
    // A rectangle of no height zooms by its width alone.
    const float s = (h / w <= rh / rw && rh > 0.0f) ? rh : rw;
    m_pNavigationHandler->SetZoomFactor(z * (1.0f / s));
    return true;
}

bool BKView::SetModelScaleFactors(const BKVector& factors)
{
    for (const float f : {factors.x, factors.y, factors.z})
        if (!(f > 0.0f) || !std::isfinite(f))
            return false;
    m_vModelScale = factors;
    UpdateStamp();
    return true;
}

bool BKView::HasModelScaling() const
{
    return !BKIsEqualRelative(m_vModelScale.x, 1.0f) || !BKIsEqualRelative(m_vModelScale.y, 1.0f) ||
           !BKIsEqualRelative(m_vModelScale.z, 1.0f);
}

BKMatrix4 BKView::GetModelScaleMatrix(BKMatrix4& out) const
{
    out.SetIdentity();
    if (!HasModelScaling())
        return out;
    BKBoundingBox box;
    const BKVector c =
        ComputeBoundingBox(box, true, false, false) ? box.GetCenter() : BKVector(0.0f, 0.0f, 0.0f);
    // T(c) S T(-c), built from the right.
    out.PreTranslate(-c.x, -c.y, -c.z);
    out.PreScale(m_vModelScale.x, m_vModelScale.y, m_vModelScale.z);
    out.PreTranslate(c.x, c.y, c.z);
    return out;
}

void BKView::SetRotationPoint(const BKVector& point)
{
    if (!m_pNavigationHandler)
        return;
    BKVector p = point;
    if (HasModelScaling())
    {
        BKMatrix4 scale;
        p.TransformPoint(GetModelScaleMatrix(scale));
    }
    m_pNavigationHandler->SetRotationPoint(p, -1);
}

bool BKView::ComputePickRay(int x, int y, BKPickRay& ray) const
{
    ray = BKPickRay();
    if (!m_pDrawContext || m_pDrawContext->IsViewportInvalid() ||
        m_pDrawContext->IsProjectionInvalid())
        return false;
    const int* v = m_aiViewport;
    if (x < v[0] || x >= v[0] + v[2] || y < v[1] || y >= v[1] + v[3])
        return false;
    const double wx = x + 0.5;
    const double wy = (v[3] - y - 1) + 0.5;
    const GLint viewport[4] = {v[0], v[1], v[2], v[3]};
    const double* mv = m_pDrawContext->GetModelviewMatrixD();
    const double* pr = m_pDrawContext->GetProjectionMatrixD();
    double n[3];
    double f[3];
    if (gluUnProject(wx, wy, 0.0, mv, pr, viewport, &n[0], &n[1], &n[2]) != GL_TRUE ||
        gluUnProject(wx, wy, 1.0, mv, pr, viewport, &f[0], &f[1], &f[2]) != GL_TRUE)
        return false;
    BKVector d(static_cast<float>(f[0] - n[0]), static_cast<float>(f[1] - n[1]),
               static_cast<float>(f[2] - n[2]));
    if (d.IsZero(true))
        return false;
    d.Normalize();
    const float zoom = m_pNavigationHandler ? m_pNavigationHandler->GetZoomFactor() : 1.0f;
    ray.m_vOrigin =
        BKVector(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
    ray.m_vDirection = d;
    ray.m_fTolerance = ray.m_fTolerance / zoom;
    ray.m_pView = const_cast<BKView*>(this);
    ray.m_aiWindowPoint[0] = x;
    ray.m_aiWindowPoint[1] = y;
    return true;
}

bool BKView::Pick(const BKPickRay& ray, BKPickResult* result, bool select, int pickMode)
{
    BKPickResult local;
    BKPickResult& out = result ? *result : local;
    out.Clear();
    BKFrameSet* frameSet = GetCurrentFrameSet();
    const int frame = m_CurrentFrame.frameIndex;
    if (!frameSet || frame < 0 || frame >= frameSet->GetNumFrames())
        return false;
    BKPickRay copy = ray;
    if (HasModelScaling())
    {
        BKMatrix4 scale;
        BKMatrix4 inverse;
        if (!GetModelScaleMatrix(scale).GetInverse(inverse))
            return false;
        copy.m_vOrigin.TransformPoint(inverse);
        copy.m_vDirection.TransformVector(inverse);
        copy.m_vDirection.Normalize();
    }
    copy.m_iPickMode = pickMode;
    return frameSet->PickAndSelect(copy, frame, &out, select);
}

bool BKView::PickAtPoint(int x, int y, BKPickResult* result, bool select, int pickMode)
{
    BKPickRay ray;
    if (!ComputePickRay(x, y, ray))
        return false;
    return Pick(ray, result, select, pickMode);
}
