#include "BKOStereo.h"

#include "BKODrawContext.h"
#include "BKONavigationHandler.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"

#include <GL/gl.h>

namespace
{
// The eyes sit this share of the focal plane's width apart.
constexpr double kEyeSeparationShare = 0.07;

void PushMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void PopMatrices()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
} // namespace

BKFloatRect& BKComputeStereoFrustum(BKFloatRect& out, bool rightEye, float nearDist, float,
                                    const BKFloatRect& box, float focalDistance, float separation,
                                    float asymmetry, float& eyeOffset)
{
    const double n = nearDist;
    const double focal = focalDistance;
    double e = (static_cast<double>(box.x1) - box.x0) * (focal / n) * kEyeSeparationShare *
               separation * 0.5;
    if (!rightEye)
        e = -e;
    const double shift = -(asymmetry * e) * (n / focal);
    out = BKFloatRect(static_cast<float>(box.x0 + shift), box.y0,
                      static_cast<float>(box.x1 + shift), box.y1);
    eyeOffset = static_cast<float>(e);
    return out;
}

BKStereo::BKStereo()
{
    SetClassName("BKStereo");
}

float BKStereo::ComputeFocalDistance(const BKView& view) const
{
    if (m_iFocusMode != BK_STEREO_FOCUS_FIXED_POINT &&
        m_iFocusMode != BK_STEREO_FOCUS_ROTATION_POINT)
        return m_fFocalDistance;
    const BKNavigationHandler* navigation = view.GetNavigationHandler();
    BKViewpoint camera;
    if (!navigation || !navigation->GetViewpoint(camera))
        return 1.0f;
    const BKVector point = m_iFocusMode == BK_STEREO_FOCUS_FIXED_POINT
                               ? m_vFocusPoint
                               : navigation->GetRotationPoint();
    const float distance = camera.GetDirection(true).Dot(point - camera.m_EyePoint);
    return distance > 0.0f ? distance : 1.0f;
}

BKFloatRect& BKStereo::GetEyeFrustum(BKFloatRect& out, bool rightEye, const BKView& view,
                                     float& nearDist, float& eyeOffset, float* focalDistance) const
{
    const float focal = ComputeFocalDistance(view);
    float farDist = 0.0f;
    view.GetClipPlanes(&nearDist, &farDist);
    const BKNavigationHandler* navigation = view.GetNavigationHandler();
    const float zoom = navigation ? navigation->GetZoomFactor() : 1.0f;
    const BKFloatRect f = view.GetFrustum();
    const BKFloatRect box(f.x0 / zoom, f.y0 / zoom, f.x1 / zoom, f.y1 / zoom);
    BKComputeStereoFrustum(out, rightEye, nearDist, farDist, box, focal, m_fEyeSeparation,
                           m_fFrustumAsymmetry, eyeOffset);
    if (focalDistance)
        *focalDistance = focal;
    return out;
}

void BKStereo::SetEyeProjection(bool rightEye, const BKView& view, BKDrawContext& dc) const
{
    BKFloatRect box;
    float nearDist = 0.0f;
    float eyeOffset = 0.0f;
    GetEyeFrustum(box, rightEye, view, nearDist, eyeOffset, nullptr);
    float farDist = 0.0f;
    view.GetClipPlanes(nullptr, &farDist);
    // Forced: the cache holds the other eye's projection with the same near and far.
    dc.SetProjection(nearDist, farDist, true, box, 1);
    glTranslatef(-eyeOffset, 0.0f, 0.0f);
    dc.UpdateModelviewMatrix();
}

bool BKStereo::BeginEye(bool rightEye, const BKView& view, BKDrawContext& dc, bool setProjection)
{
    glFlush();
    if (BKRenderContext* rc = dc.GetRenderContext())
    {
        const bool back = rc->IsDoubleBuffered();
        rc->SetDrawBuffer(rightEye ? (back ? GL_BACK_RIGHT : GL_FRONT_RIGHT)
                                   : (back ? GL_BACK_LEFT : GL_FRONT_LEFT));
    }
    PushMatrices();
    if (setProjection)
        SetEyeProjection(rightEye, view, dc);
    return true;
}

void BKStereo::End(BKDrawContext& dc)
{
    glFlush();
    PopMatrices();
    if (BKRenderContext* rc = dc.GetRenderContext())
        rc->SetDrawBuffer(rc->IsDoubleBuffered() ? GL_BACK : GL_FRONT);
}
