#include "BKODrawContext.h"

#include "BKOGLStateCache.h"
#include "BKOPlane.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------------------
// Viewport

bool BKDrawContext::SetViewport(int x, int y, int width, int height, uint8_t mode)
{
    if (!IsRenderContextCurrent())
    {
        SetViewportInvalid(true);
        return false;
    }
    if (mode == 0 && x == m_aiViewport[0] && y == m_aiViewport[1] && width == m_aiViewport[2] &&
        height == m_aiViewport[3])
        return true;
    if (mode != 255)
        m_pGL->viewport(x, y, width, height);
    m_pGL->getIntegerv(GL_VIEWPORT, m_aiViewport);
    return true;
}

void BKDrawContext::SetViewportInvalid(bool invalid)
{
    m_bViewportInvalid = invalid;
    if (!invalid)
        return;
    for (int k = 0; k < 4; ++k)
        m_aiViewport[k] = INT_MAX;
    for (auto& saved : m_aiSavedViewports)
        for (int k = 0; k < 4; ++k)
            saved[k] = INT_MAX;
}

bool BKDrawContext::PushViewport(int x, int y, int width, int height)
{
    const int slot =
        m_iViewportPushDepth < MAX_VIEWPORT_STACK ? m_iViewportPushDepth : MAX_VIEWPORT_STACK - 1;
    std::memcpy(m_aiSavedViewports[slot], m_aiViewport, sizeof(m_aiViewport));
    const bool ok = SetViewport(x, y, width, height, 0);
    ++m_iViewportPushDepth;
    return ok;
}

bool BKDrawContext::PopViewport()
{
    if (m_iViewportPushDepth < 1)
        return false;
    const int slot = m_iViewportPushDepth <= MAX_VIEWPORT_STACK ? m_iViewportPushDepth - 1
                                                                : MAX_VIEWPORT_STACK - 1;
    const int* saved = m_aiSavedViewports[slot];
    SetViewport(saved[0], saved[1], saved[2], saved[3], 0);
    --m_iViewportPushDepth;
    return true;
}

void BKDrawContext::GetViewportOrigin(BKIntPair& out) const
{
    out.first = m_aiViewport[0];
    out.second = m_aiViewport[1];
}

void BKDrawContext::GetViewportSize(BKIntPair& out) const
{
    out.first = m_aiViewport[2];
    out.second = m_aiViewport[3];
}

// ---------------------------------------------------------------------------------------
// Projection

bool BKDrawContext::SetProjection(float nearDist, float farDist, bool perspective,
                                  const BKFloatRect& box, uint8_t mode)
{
    if (!IsRenderContextCurrent())
    {
        SetProjectionInvalid(true);
        return false;
    }
    const uint8_t flag = perspective ? 1 : 0;
    if (mode == 0 && nearDist == m_fNear && farDist == m_fFar && box == m_rProjectionBox &&
        flag == m_ucPerspective)
        return true;
    if (mode != 255)
    {
        m_pGL->matrixMode(GL_PROJECTION);
        m_pGL->loadIdentity();
        if (perspective)
            m_pGL->frustum(box.x0, box.x1, box.y0, box.y1, nearDist, farDist);
        else
            m_pGL->ortho(box.x0, box.x1, box.y0, box.y1, nearDist, farDist);
        m_pGL->matrixMode(GL_MODELVIEW);
        m_pGL->loadIdentity();
    }
    m_fNear = nearDist;
    m_fFar = farDist;
    m_rProjectionBox = box;
    m_ucPerspective = flag;
    UpdateProjectionMatrix();
    return true;
}

void BKDrawContext::SetProjectionInvalid(bool invalid)
{
    m_bProjectionInvalid = invalid;
    if (!invalid)
        return;
    for (double& v : m_adProjection)
        v = 0.0;
    m_ucPerspective = 255;
    m_ucSavedPerspective = 255;
    m_fNear = m_fFar = m_fSavedNear = m_fSavedFar = FLT_MAX;
    m_rProjectionBox.SetUndefined();
    m_rSavedBox.SetUndefined();
}

bool BKDrawContext::ReapplyViewportAndProjection()
{
    if (!SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3], 1))
        return false;
    return SetProjection(m_fNear, m_fFar, m_ucPerspective == 1, m_rProjectionBox, 0);
}

void BKDrawContext::GetNearFar(float* nearDist, float* farDist) const
{
    if (nearDist)
        *nearDist = m_fNear;
    if (farDist)
        *farDist = m_fFar;
}

const BKFloatRect* BKDrawContext::GetProjectionBox(BKFloatRect* out) const
{
    if (out)
        *out = m_rProjectionBox;
    return &m_rProjectionBox;
}

void BKDrawContext::UpdateProjectionMatrix()
{
    m_pGL->getDoublev(GL_PROJECTION_MATRIX, m_adProjection);
}

// ---------------------------------------------------------------------------------------
// Overlays

bool BKDrawContext::BeginOverlayNormalized()
{
    return BeginOverlay(-1.0f, 1.0f, false, BKFloatRect(-1.0f, -1.0f, 1.0f, 1.0f));
}

bool BKDrawContext::BeginOverlayPixels()
{
    return BeginOverlay(-1.0f, 1.0f, false,
                        BKFloatRect(0.0f, 0.0f, static_cast<float>(m_aiViewport[2]),
                                    static_cast<float>(m_aiViewport[3])));
}

bool BKDrawContext::BeginOverlayAspect(float nearDist, float farDist, float h)
{
    const float a = m_aiViewport[3] > 0
                        ? static_cast<float>(m_aiViewport[2]) / static_cast<float>(m_aiViewport[3])
                        : 1.0f;
    return BeginOverlay(nearDist, farDist, false, BKFloatRect(-a * h, -h, a * h, h));
}

bool BKDrawContext::BeginOverlay(float nearDist, float farDist, bool perspective,
                                 const BKFloatRect& box)
{
    // A nested begin would overwrite the saved projection; a begin without the current
    // context would push onto another context's matrix stack.
    if (m_iOverlayDepth != 0)
        return false;
    if (!IsRenderContextCurrent())
    {
        SetProjectionInvalid(true);
        return false;
    }
    m_fSavedNear = m_fNear;
    m_fSavedFar = m_fFar;
    m_rSavedBox = m_rProjectionBox;
    m_ucSavedPerspective = m_ucPerspective == 1 ? 1 : 0;
    m_fSavedZoomFactor = m_fZoomFactor;
    m_pGL->pushMatrix();
    m_fZoomFactor = 1.0f;
    const bool ok = SetProjection(nearDist, farDist, perspective, box, 0);
    ++m_iOverlayDepth;
    return ok;
}

bool BKDrawContext::EndOverlay()
{
    if (m_iOverlayDepth != 1)
        return false;
    // Without the current context the overlay still ends, but nothing is popped from
    // another context's stack and the projection is left invalid for the next draw.
    m_fZoomFactor = m_fSavedZoomFactor;
    const bool ok =
        SetProjection(m_fSavedNear, m_fSavedFar, m_ucSavedPerspective == 1, m_rSavedBox, 0);
    if (ok)
        m_pGL->popMatrix();
    --m_iOverlayDepth;
    return ok;
}

// ---------------------------------------------------------------------------------------
// Model-view and derived values

void BKDrawContext::UpdateModelviewMatrix()
{
    m_pGL->getFloatv(GL_MODELVIEW_MATRIX, m_afModelview);
    m_pGL->getDoublev(GL_MODELVIEW_MATRIX, m_adModelview);
    BKMatrix4 modelview;
    std::memcpy(modelview.m, m_afModelview, sizeof(m_afModelview));
    BKMatrix4 inverse;
    if (modelview.GetInverse(inverse))
        std::memcpy(m_afInverseModelview, inverse.m, sizeof(m_afInverseModelview));
    BKMatrix4 current;
    std::memcpy(current.m, m_afInverseModelview, sizeof(m_afInverseModelview));
    m_vEye.Set(0.0f, 0.0f, 0.0f);
    m_vEye.TransformPoint(current);
}

void BKDrawContext::GetModelviewMatrix(float out[16]) const
{
    std::memcpy(out, m_afModelview, sizeof(m_afModelview));
}

const BKVector* BKDrawContext::GetEyePosition(BKVector* out) const
{
    if (out)
        *out = m_vEye;
    return &m_vEye;
}

bool BKDrawContext::TransformByInverseRotation(BKVector v, BKVector& out) const
{
    BKMatrix4 inverse;
    std::memcpy(inverse.m, m_afInverseModelview, sizeof(m_afInverseModelview));
    v.TransformVector(inverse);
    out = v;
    return out.Normalize();
}

bool BKDrawContext::GetViewDirection(BKVector& out) const
{
    if (m_fSceneExtent > 2.99e38f)
    {
        out.Set(0.0f, 0.0f, -1.0f);
        return false;
    }
    return TransformByInverseRotation(BKVector(0.0f, 0.0f, -m_fSceneExtent / 2.0f), out);
}

bool BKDrawContext::GetViewUpVector(BKVector& out) const
{
    return TransformByInverseRotation(BKVector(0.0f, 1.0f, 0.0f), out);
}

void BKDrawContext::SetSceneMatrix(const BKMatrix4* matrix)
{
    if (matrix)
    {
        m_mScene = *matrix;
        m_bSceneMatrixSet = true;
    }
    else
    {
        m_mScene.SetIdentity();
        m_bSceneMatrixSet = false;
    }
}

void BKDrawContext::SetModelMatrix(const BKMatrix4* matrix)
{
    if (matrix)
    {
        m_mModel = *matrix;
        m_bModelMatrixSet = true;
    }
    else
        m_bModelMatrixSet = false;
}

// ---------------------------------------------------------------------------------------
// Services

bool BKDrawContext::ProjectToScreen(const BKVector& point, BKIntPair& out, double* depth) const
{
    double x = 0.0, y = 0.0, z = 0.0;
    if (!m_pGL->project(point.x, point.y, point.z, m_adModelview, m_adProjection, m_aiViewport, &x,
                        &y, &z))
        return false;
    if (!(x <= 2147483646.0 && x >= -2147483645.0 && y <= 2147483646.0 && y >= -2147483645.0))
        return false;
    out.first = static_cast<int>(x + 0.5);
    out.second = static_cast<int>(y + 0.5);
    if (depth)
        *depth = z;
    return true;
}

bool BKDrawContext::GetNearFarPlane(BKPlane& out, bool farPlane) const
{
    if (m_fNear == 0.0f)
        return false;
    BKVector d;
    GetViewDirection(d);
    BKVector corner(m_rProjectionBox.x0, m_rProjectionBox.y0, -m_fNear);
    if (farPlane)
        corner.Set(m_fFar * m_rProjectionBox.x0 / m_fNear, m_fFar * m_rProjectionBox.y0 / m_fNear,
                   -m_fFar);
    BKMatrix4 inverse;
    std::memcpy(inverse.m, m_afInverseModelview, sizeof(m_afInverseModelview));
    corner.TransformPoint(inverse);
    return out.SetFromPointNormal(corner, d);
}

bool BKDrawContext::GetFrustumPlanes(BKPartitionerPlanes& planes, bool modelSpace) const
{
    BKMatrix4 modelview;
    std::memcpy(modelview.m, m_afModelview, sizeof(m_afModelview));
    if (!planes.SetFrustum(m_rProjectionBox, m_fNear, m_fFar, modelview))
        return false;
    BKMatrix4 inverse;
    if (modelSpace && m_bModelMatrixSet && m_mModel.GetInverse(inverse))
        planes.Transform(inverse);
    return true;
}

void BKDrawContext::GetDepthOffsetVector(float factor, BKVector& out) const
{
    BKVector d;
    GetViewDirection(d);
    const float c = (m_fFar - m_fNear) * 0.0003f * factor;
    out.Set(-d.x * c, -d.y * c, -d.z * c);
    BKMatrix4 inverse;
    if (m_bModelMatrixSet && m_mModel.GetInverse(inverse))
        out.TransformVector(inverse);
}

float BKDrawContext::ComputeDepthForScreenSize(float worldSize, float pixelSize) const
{
    const int w = m_aiViewport[2];
    const int h = m_aiViewport[3];
    if (w <= 0 || h <= 0 || w == INT_MAX || h == INT_MAX)
        return 0.0f;
    const float cw = (m_rProjectionBox.x1 - m_rProjectionBox.x0) / static_cast<float>(w);
    const float ch = (m_rProjectionBox.y1 - m_rProjectionBox.y0) / static_cast<float>(h);
    const float c = cw < ch ? cw : ch;
    if (std::fabs(c) < 1e-30f || pixelSize == 0.0f)
        return 0.0f;
    return m_fNear * worldSize / (c * pixelSize);
}
