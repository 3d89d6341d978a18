#include "BKONavigationHandler.h"

#include "BKOClassType.h"
#include "BKOPlane.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <cmath>

namespace
{
// Half the view's 40 degree field of view.
constexpr float kHalfFieldOfView = 0.34906584f;
constexpr float kTrackballRadius = 0.8f;
// The share of the view's width or height a fitted model fills.
constexpr float kFitMargin = 0.9f;

float Clamp1(float v)
{
    return std::clamp(v, -1.0f, 1.0f);
}

BKVector Transformed(BKVector v, const BKMatrix4& m, bool point)
{
    if (point)
        v.TransformPoint(m);
    else
        v.TransformVector(m);
    return v;
}

BKVector UnitAxis(const BKMatrix4& inverse, const BKVector& axis)
{
    BKVector v = Transformed(axis, inverse, false);
    v.Normalize();
    return v;
}

// The value with the id when it has the type the id stands for; a value of another type
// would read as zeros.
const BKPropertyValue* Typed(const BKPropertyValue* value, int type)
{
    return value && value->GetType() == type ? value : nullptr;
}

// A camera a file may set: finite, with an inverse. A singular or NaN matrix would leave a
// picture that no mouse action brings back.
bool IsUsableCamera(const BKMatrix4& matrix)
{
    for (int k = 0; k < 16; ++k)
        if (!std::isfinite(matrix.GetData()[k]))
            return false;
    BKMatrix4 inverse;
    return matrix.GetInverse(inverse);
}
} // namespace

float BKTrackballProjectToSphere(float r, float x, float y)
{
    float d = std::sqrt(x * x + y * y);
    if (d < r * 0.7071067811865476f)
        return std::sqrt(r * r - d * d);
    float t = r / 1.4142135f;
    return t * t / d;
}

BKNavigationHandler::BKNavigationHandler(BKNavigationView* view) : m_pView(view)
{
    SetClassName("BKNavigationHandler");
    Reset();
    m_vRotationPoint.Set(0.0f, 0.0f, 0.0f);
}

BKNavigationHandler::~BKNavigationHandler() = default;

void BKNavigationHandler::Reset()
{
    m_NavigationMatrix.SetIdentity();
    m_fRotateSensitivity = 1.0f;
    m_fWalkSensitivity = 1.0f;
    m_fZoomFactor = 1.0f;
    m_bInvertZoom = false;
    m_bNavigating = false;
    m_iMode = MODE_NONE;
    m_iDrawCountAtBegin = 0;
    m_bAllowZoom = true;
    m_bAllowWalk = true;
    m_bAllowPan = true;
    m_bAllowRotation = true;
    m_iLastX = -1;
    m_iLastY = -1;
    m_bCameraUnset = true;
    m_bRotatingOnCube = false;
    m_Spin = BKQuaternion();
    m_pView->Invalidate();
}

float BKNavigationHandler::GetSceneExtent() const
{
    float extent = m_pView->GetSceneExtent();
    return extent > 0.0f && !BKIsUndefinedFloat(extent) ? extent : 1.0f;
}

// ---------------------------------------------------------------------------------------
// Mouse navigation

bool BKNavigationHandler::BeginNavigation(int mode)
{
    // A navigation left open after simplified drawing gets its full picture first.
    if (m_iMode != MODE_NONE && m_pView->GetDrawCount() != m_iDrawCountAtBegin &&
        m_pView->GetMoveAsMode() != 0)
        m_pView->RequestRedraw(false);
    m_iMode = mode;
    m_bNavigating = true;
    m_iLastX = -1;
    m_iLastY = -1;
    m_bRotatingOnCube = false;
    m_iDrawCountAtBegin = m_pView->GetDrawCount();
    m_Spin = BKQuaternion();
    m_pView->ResetFlipbookTexture();
    return true;
}

bool BKNavigationHandler::BeginNavigationAt(int mode, int x, int y)
{
    BeginNavigation(mode);
    m_iLastX = x;
    m_iLastY = m_pView->GetViewportSize().second - y;
    m_bRotatingOnCube = mode == MODE_ROTATE && m_pView->IsNavigationCubeEnabled() &&
                        m_pView->IsInsideNavigationCube(x, y);
    return true;
}

bool BKNavigationHandler::MouseMove(int x, int y, bool redraw)
{
    if (!m_bNavigating || m_iMode < MODE_PAN || m_iMode >= MODE_NONE)
        return false;
    const BKIntPair viewport = m_pView->GetViewportSize();
    const int w = viewport.first;
    const int h = viewport.second;
    if (w <= 0 || h <= 0)
        return false;
    if (m_iMode == MODE_ROTATE && m_iLastX == -1 && m_iLastY == -1 &&
        m_pView->IsNavigationCubeEnabled() && m_pView->IsInsideNavigationCube(x, y))
        m_bRotatingOnCube = true;

    const int yf = h - y;
    const int prevX = m_iLastX == -1 ? x : m_iLastX;
    const int prevY = m_iLastY == -1 ? yf : m_iLastY;
    m_iLastX = x;
    m_iLastY = yf;
    if (x == prevX && yf == prevY)
        return false;

    const BKVector eye = m_pView->GetEyePosition();
    switch (m_iMode)
    {
    case MODE_PAN:
    case MODE_WALK:
        if (!PanOrWalk(x - prevX, yf - prevY, w, h, eye))
            return false;
        break;
    case MODE_ROTATE:
        if (m_bAllowRotation)
            Rotate(x, yf, prevX, prevY, w, h, eye);
        break;
    case MODE_ZOOM:
        if (m_bAllowZoom)
            Zoom(yf - prevY, h);
        break;
    }
    m_pView->UpdateAnimation();
    m_pView->Invalidate();
    if (redraw)
        m_pView->RequestRedraw(true);
    return true;
}

bool BKNavigationHandler::EndNavigation(bool redraw)
{
    const bool drew = m_pView->GetDrawCount() != m_iDrawCountAtBegin;
    m_bNavigating = false;
    m_iMode = MODE_NONE;
    m_iLastX = -1;
    m_iLastY = -1;
    m_bRotatingOnCube = false;
    m_iDrawCountAtBegin = 0;
    if (redraw && drew && m_pView->GetMoveAsMode() != 0)
        m_pView->RequestRedraw(false);
    return drew;
}

bool BKNavigationHandler::PanOrWalk(int dx, int dy, int w, int h, const BKVector& eye)
{
    const bool walk = m_iMode == MODE_WALK;
    if (walk ? !m_bAllowWalk : !m_bAllowPan)
        return false;
    BKMatrix4 inverse;
    if (!m_NavigationMatrix.GetInverse(inverse))
        return false;
    const BKVector X = UnitAxis(inverse, BK_UNIT_X);
    const BKVector Y = UnitAxis(inverse, BK_UNIT_Y);
    const BKVector Z = UnitAxis(inverse, BK_UNIT_Z);
    // The depth of the rotation point: there the model follows the mouse pixel for pixel.
    float D = std::fabs((eye - m_vRotationPoint).Dot(Z));
    if (walk)
        D = std::max(D, 0.25f * GetSceneExtent()) * m_fWalkSensitivity;
    // World units per viewport height at depth 1.
    const float J = 2.0f * std::tan(kHalfFieldOfView) / m_fZoomFactor;
    // World units per viewport height at the rotation point. A parallel projection shows the
    // frustum's height at every depth, so a pan there moves by it to follow the mouse.
    const BKFloatRect frustum = m_pView->GetFrustum();
    const float H = !walk && !m_pView->IsPerspective() && frustum.y1 > frustum.y0
                        ? (frustum.y1 - frustum.y0) / m_fZoomFactor
                        : D * J;
    const float fx = static_cast<float>(dx) / static_cast<float>(w);
    const float fy = static_cast<float>(dy) / static_cast<float>(h);
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    BKVector move = walk ? Z * (fy * H) : X * (fx * H * aspect) + Y * (fy * H);
    m_NavigationMatrix.Translate(move.x, move.y, move.z);
    m_Spin = BKQuaternion();
    return true;
}

void BKNavigationHandler::Rotate(int x, int yf, int prevX, int prevY, int w, int h,
                                 const BKVector& eye)
{
    BKIntPair centre(0, 0);
    if (!m_pView->ProjectToScreen(m_vRotationPoint, centre))
        centre.Set(0, 0);
    int cx = centre.first < 0 || centre.first > w ? w / 2 : centre.first;
    int cy = centre.second < 0 || centre.second > h ? h / 2 : centre.second;
    float zoom = m_fZoomFactor;
    if (m_bRotatingOnCube)
    {
        int cube[4];
        m_pView->GetNavigationCubeViewport(cube);
        if (cube[2] <= 0 || cube[3] <= 0)
            return;
        cx = cube[0] + cube[2] / 2;
        cy = cube[1] + cube[3] / 2;
        w = cube[2];
        h = cube[3];
        zoom = 1.0f;
    }
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const BKQuaternion q =
        Trackball(Clamp1(2.0f * static_cast<float>(prevX - cx) / fw),
                  Clamp1(2.0f * static_cast<float>(prevY - cy) / fh),
                  Clamp1(2.0f * static_cast<float>(x - cx) / fw),
                  Clamp1(2.0f * static_cast<float>(yf - cy) / fh), m_NavigationMatrix,
                  m_fRotateSensitivity, zoom, &m_vRotationPoint, &eye, GetSceneExtent());
    TurnAboutRotationPoint(q);
    m_Spin = q;
}

void BKNavigationHandler::Zoom(int dy, int h)
{
    float a = static_cast<float>(dy) / static_cast<float>(h);
    if (m_bInvertZoom)
        a = -a;
    SetZoomFactor(a >= 0.0f ? m_fZoomFactor * (1.0f + a) : m_fZoomFactor / (1.0f - a));
}

void BKNavigationHandler::TurnAboutRotationPoint(const BKQuaternion& q)
{
    const BKVector& r = m_vRotationPoint;
    BKMatrix4 rotation;
    rotation.SetRotationTransposed(q);
    BKMatrix4 turn;
    turn.Translate(r.x, r.y, r.z);
    turn *= rotation;
    turn.Translate(-r.x, -r.y, -r.z);
    m_NavigationMatrix *= turn;
}

BKQuaternion BKNavigationHandler::Trackball(float p1x, float p1y, float p2x, float p2y,
                                            const BKMatrix4& navigation, float sensitivity,
                                            float zoom, const BKVector* rotationPoint,
                                            const BKVector* eye, float sceneExtent)
{
    BKMatrix4 inverse;
    if (!navigation.GetInverse(inverse))
        return BKQuaternion();
    // Half the sensitivity while the rotation point is nearer than the scene extent, more in
    // proportion to its depth beyond that, so that far points still turn with the mouse.
    float scale = 1.0f;
    if (rotationPoint && eye && sceneExtent > 0.0f && !BKIsUndefinedFloat(sceneExtent))
    {
        const BKVector Z = UnitAxis(inverse, BK_UNIT_Z);
        const float depth = (*eye - *rotationPoint).Dot(Z) / zoom;
        scale = std::max(sceneExtent, std::fabs(depth)) / (2.0f * sceneExtent) * sensitivity;
    }
    p1x = Clamp1(p1x);
    p1y = Clamp1(p1y);
    p2x = Clamp1(p2x);
    p2y = Clamp1(p2y);
    if (p1x == p2x && p1y == p2y)
        return BKQuaternion();
    const BKVector P1(p1x, p1y, BKTrackballProjectToSphere(kTrackballRadius, p1x, p1y));
    const BKVector P2(p2x, p2y, BKTrackballProjectToSphere(kTrackballRadius, p2x, p2y));
    BKVector axis = Transformed(P1.Cross(P2), inverse, false);
    const float t = Clamp1((P1 - P2).GetLength() / (2.0f * kTrackballRadius));
    BKQuaternion q;
    BKQuaternion::SetFromAxisAngle(axis, 2.0f * std::asin(t) * scale, q);
    return q;
}

bool BKNavigationHandler::ApplySpin(bool redraw)
{
    if (m_Spin == BKQuaternion())
        return false;
    TurnAboutRotationPoint(m_Spin);
    if (redraw)
        m_pView->RequestRedraw(true);
    return true;
}

// ---------------------------------------------------------------------------------------
// Camera

void BKNavigationHandler::SetNavigationMatrix(const BKMatrix4& matrix)
{
    m_NavigationMatrix = matrix;
    m_bCameraUnset = false;
    m_pView->Invalidate();
}

void BKNavigationHandler::SetZoomFactor(float zoom)
{
    m_fZoomFactor = zoom;
    m_pView->Invalidate();
}

void BKNavigationHandler::SetRotationPoint(const BKVector& point, signed char adjust)
{
    const bool compensate = adjust == 1 || (adjust == -1 && m_bAllowZoom);
    BKBoundingBox box;
    BKMatrix4 inverse;
    if (compensate && m_pView->ComputeBoundingBox(box, true, true, false) && box.IsValid() &&
        m_NavigationMatrix.GetInverse(inverse))
    {
        const BKVector d = UnitAxis(inverse, BK_UNIT_NEG_Z);
        const BKVector eye = Transformed(BKVector(), inverse, true);
        // Move the camera along the view axis by the depth difference of the two points and
        // zoom so that the picture keeps its scale at the new point.
        const float e = -(point - m_vRotationPoint).Dot(d);
        const BKVector move = d * e;
        m_NavigationMatrix.Translate(move.x, move.y, move.z);
        const float m = std::fabs((point - eye).Dot(d));
        if (m >= 1e-30f && m + e >= 1e-30f)
            SetZoomFactor(m_fZoomFactor / (m / (m + e)));
        m_pView->Invalidate();
    }
    m_vRotationPoint = point;
}

bool BKNavigationHandler::SetViewpoint(const BKVector& eye, const BKVector& vrp, const BKVector& up)
{
    BKMatrix4 matrix;
    const bool ok = BKLookAt(eye, vrp, up, matrix);
    if (ok)
    {
        m_NavigationMatrix = matrix;
        m_bCameraUnset = false;
    }
    m_pView->Invalidate();
    ResetSpin();
    return ok;
}

bool BKNavigationHandler::SetViewpoint(const BKViewpoint& viewpoint)
{
    if (!viewpoint.IsValid())
        return false;
    return SetViewpoint(viewpoint.m_EyePoint, viewpoint.m_ViewReferencePoint, viewpoint.m_UpVector);
}

bool BKNavigationHandler::GetEyeVrpUp(BKVector* eye, BKVector* vrp, BKVector* up) const
{
    BKMatrix4 inverse;
    if (!m_NavigationMatrix.GetInverse(inverse))
        return false;
    if (eye)
        *eye = Transformed(BKVector(), inverse, true);
    if (vrp)
        *vrp = Transformed(BKVector(0.0f, 0.0f, -0.5f * GetSceneExtent()), inverse, true);
    if (up)
        *up = Transformed(BK_UNIT_Y, inverse, false);
    return true;
}

bool BKNavigationHandler::GetViewpoint(BKViewpoint& out) const
{
    if (GetEyeVrpUp(&out.m_EyePoint, &out.m_ViewReferencePoint, &out.m_UpVector))
        return true;
    out.Clear();
    return false;
}

BKViewpoint BKNavigationHandler::GetViewpoint() const
{
    BKViewpoint out;
    GetViewpoint(out);
    return out;
}

bool BKNavigationHandler::SetViewDirection(const BKVector& direction, const BKVector* up)
{
    BKVector u = BK_UNIT_Z;
    if (up)
        u = *up;
    else if (direction == BK_UNIT_Z || direction == BK_UNIT_NEG_Z ||
             direction.IsParallel(BK_UNIT_Z))
        u = BK_UNIT_Y;
    // Without an invertible matrix there is no eye to keep.
    BKVector eye;
    if (!GetEyeVrpUp(&eye, nullptr, nullptr))
        return false;
    BKVector n = direction;
    if (n.IsZero(true))
        n = BK_UNIT_Z;
    else
        n.Normalize();
    const float length = eye.GetLength();
    const float g = length > 1.0f ? length * 0.1f : 1.0f;
    return SetViewpoint(eye, eye - n * g, u);
}

void BKNavigationHandler::FrameModel(bool fitByZoom, float factor)
{
    BKBoundingBox box;
    if (!m_pView->ComputeBoundingBox(box, true, true, true) || !box.IsValid())
        return;
    const BKVector centre = box.GetCenter();
    BKVector corners[8];
    box.GetCorners(corners);
    BKVector eye, vrp, up;
    if (!GetEyeVrpUp(&eye, &vrp, &up))
        return;
    BKVector d = vrp - eye;
    d.Normalize();
    BKVector right = d.Cross(up);
    right.Normalize();
    BKVector unitUp = up;
    unitUp.Normalize();

    // Put the model centre on the view axis.
    BKPlane eyePlane;
    eyePlane.SetFromPointNormal(eye, -d);
    BKVector p;
    if (eyePlane.ProjectVector(centre - eye, p))
    {
        m_NavigationMatrix.Translate(-p.x, -p.y, -p.z);
        eye += p;
    }

    if (fitByZoom && !m_pView->IsPerspective())
    {
        BKPlane plane;
        plane.SetFromPointNormal(eye, d);
        float x0 = FLT_MAX, x1 = -FLT_MAX, y0 = FLT_MAX, y1 = -FLT_MAX;
        for (const BKVector& corner : corners)
        {
            BKVector v;
            plane.ProjectPoint(corner, v);
            const BKVector rel = v - eye;
            const float h = rel.Dot(right);
            const float vert = rel.Dot(unitUp);
            x0 = std::min(x0, h);
            x1 = std::max(x1, h);
            y0 = std::min(y0, vert);
            y1 = std::max(y1, vert);
        }
        const float hw = (x1 - x0) * 0.5f;
        const float hh = (y1 - y0) * 0.5f;
        const BKFloatRect frustum = m_pView->GetFrustum();
        // A flat model seen edge-on is fitted by its one extent.
        float s = 1.0f;
        const bool wide = !BKIsZero(hw);
        const bool high = !BKIsZero(hh);
        if (wide && high)
            s = std::min(frustum.x1 / hw, frustum.y1 / hh);
        else if (wide)
            s = frustum.x1 / hw;
        else if (high)
            s = frustum.y1 / hh;
        SetZoomFactor(s * kFitMargin * factor);
        RememberFit(fitByZoom, factor);
        return;
    }

    if (fitByZoom)
    {
        // The zoom divides the tangents of the half field angles at zoom 1, so the model
        // fits when the largest tangent of a corner's angle to the view axis, horizontally
        // and vertically, is the margin's share of them. A corner at or behind the eye cannot
        // be fitted by zooming: the eye first moves back.
        float nearDist = 0.0f;
        m_pView->GetClipPlanes(&nearDist, nullptr);
        const auto tangents = [&](float& horizontal, float& vertical)
        {
            horizontal = vertical = 0.0f;
            for (const BKVector& corner : corners)
            {
                const BKVector rel = corner - eye;
                const float depth = rel.Dot(d);
                if (!(depth > nearDist))
                    return false;
                horizontal = std::max(horizontal, std::fabs(rel.Dot(right)) / depth);
                vertical = std::max(vertical, std::fabs(rel.Dot(unitUp)) / depth);
            }
            return true;
        };
        float th = 0.0f, tv = 0.0f;
        if (!tangents(th, tv))
        {
            const float dist =
                std::max(DollyDistance(box.GetRadius()), box.GetRadius() + 2.0f * nearDist);
            SetViewpoint(centre - d * dist, centre, up);
            if (!GetEyeVrpUp(&eye, nullptr, nullptr) || !tangents(th, tv))
                return;
        }
        const BKFloatRect frustum = m_pView->GetFrustum();
        const float halfWidth = nearDist > 0.0f ? frustum.x1 / nearDist : 0.0f;
        const float halfHeight = nearDist > 0.0f ? frustum.y1 / nearDist : 0.0f;
        const bool wide = th >= 1e-30f && halfWidth > 0.0f;
        const bool high = tv >= 1e-30f && halfHeight > 0.0f;
        // A model that subtends no angle keeps the zoom it has.
        if (wide || high)
        {
            float s = FLT_MAX;
            if (wide)
                s = halfWidth / th;
            if (high)
                s = std::min(s, halfHeight / tv);
            SetZoomFactor(s * kFitMargin * factor);
        }
        RememberFit(fitByZoom, factor);
        m_pView->Invalidate();
        return;
    }

    SetViewpoint(centre - d * DollyDistance(box.GetRadius()), centre, up);
    RememberFit(fitByZoom, factor);
    m_pView->Invalidate();
}

float BKNavigationHandler::DollyDistance(float radius) const
{
    // The distance at which the bounding sphere fits both field angles; the field of view is
    // that at zoom 1 and the zoom factor narrows what is shown.
    float horizontalFov = 0.0f;
    const float verticalFov = m_pView->GetFieldOfView(&horizontalFov);
    const float toHalfRadians = 0.5f * 3.1415927f / 180.0f;
    const float halfH = std::atan(std::tan(horizontalFov * toHalfRadians) / m_fZoomFactor);
    const float halfV = std::atan(std::tan(verticalFov * toHalfRadians) / m_fZoomFactor);
    const float dh = halfH != 0.0f ? radius / std::sin(halfH) : -1.0f;
    const float dv = halfV != 0.0f ? radius / std::sin(halfV) : -1.0f;
    float nearDist = 0.0f;
    m_pView->GetClipPlanes(&nearDist, nullptr);
    return std::max(std::max(dh, dv), nearDist);
}

void BKNavigationHandler::RememberFit(bool fitByZoom, float factor)
{
    m_Fit.valid = true;
    m_Fit.byZoom = fitByZoom;
    m_Fit.factor = factor;
    m_Fit.matrix = m_NavigationMatrix;
    m_Fit.zoom = m_fZoomFactor;
}

void BKNavigationHandler::RefitAfterResize()
{
    // Only a camera the user has not moved since the fit follows the new size.
    if (m_Fit.valid && m_Fit.matrix == m_NavigationMatrix && m_Fit.zoom == m_fZoomFactor)
        FrameModel(m_Fit.byZoom, m_Fit.factor);
}

void BKNavigationHandler::MoveEyeOutsideModel(float factor)
{
    BKBoundingBox box;
    BKVector eye, vrp, up;
    if (m_pView->ComputeBoundingBox(box, true, true, true) && box.IsValid() &&
        GetEyeVrpUp(&eye, &vrp, &up))
    {
        const float dist = (box.GetCenter() - eye).GetLength();
        const float radius = box.GetExtent().GetLength() * factor;
        if (dist < radius)
        {
            const float m = (eye - m_vRotationPoint).GetLength();
            BKVector dir = vrp - eye;
            dir.Normalize();
            const BKVector newEye = eye - dir * (radius - dist);
            SetViewpoint(newEye, vrp, up);
            // Keep the picture's scale at the rotation point.
            if (m_pView->IsPerspective() && m_bAllowZoom && m >= 1e-30f)
                SetZoomFactor(m_fZoomFactor * ((newEye - m_vRotationPoint).GetLength() / m));
        }
    }
    m_pView->RequestRedraw(false);
}

// ---------------------------------------------------------------------------------------
// Property groups

bool BKNavigationHandler::GetPropertyGroup(BKPropertyGroupAPI& group) const
{
    group.SetClassType(BK_CT_NAVIGATION_SETUP);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, m_pView->GetID());
    group.AddPropertyMatrix(BK_PM_NS_NAVIGATION_MATRIX, m_NavigationMatrix, true);
    group.AddPropertyFloat(BK_PF_NS_ROTATE_SENSITIVITY_FACTOR, m_fRotateSensitivity, true);
    group.AddPropertyFloat(BK_PF_NS_ZOOM_FACTOR, m_fZoomFactor, true);
    group.AddPropertyBool(BK_PB_NS_ALLOW_ZOOM, m_bAllowZoom, true);
    group.AddPropertyBool(BK_PB_NS_ALLOW_WALK, m_bAllowWalk, true);
    group.AddPropertyBool(BK_PB_NS_ALLOW_PAN, m_bAllowPan, true);
    group.AddPropertyBool(BK_PB_NS_ALLOW_ROTATION, m_bAllowRotation, true);
    group.AddPropertyVector(BK_PV_NS_ROTATION_POINT, m_vRotationPoint, true);
    group.AddPropertyFloat(BK_PF_NS_WALK_SENSITIVITY_FACTOR, m_fWalkSensitivity, true);
    return true;
}

bool BKNavigationHandler::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PM_NS_NAVIGATION_MATRIX:
            if (Typed(value, BK_PT_MATRIX))
            {
                BKMatrix4 matrix;
                if (IsUsableCamera(value->GetMatrix(matrix)))
                    SetNavigationMatrix(matrix);
            }
            break;
        case BK_PF_NS_ROTATE_SENSITIVITY_FACTOR:
            if (Typed(value, BK_PT_FLOAT))
                SetRotateSensitivity(value->GetFloat());
            break;
        case BK_PF_NS_WALK_SENSITIVITY_FACTOR:
            if (Typed(value, BK_PT_FLOAT))
                SetWalkSensitivity(value->GetFloat());
            break;
        case BK_PF_NS_ZOOM_FACTOR:
            if (Typed(value, BK_PT_FLOAT) && std::isfinite(value->GetFloat()) &&
                value->GetFloat() > 0.0f)
                SetZoomFactor(value->GetFloat());
            break;
        case BK_PB_NS_ALLOW_ZOOM:
            if (Typed(value, BK_PT_BOOL))
                SetAllowZoom(value->GetBool());
            break;
        case BK_PB_NS_ALLOW_WALK:
            if (Typed(value, BK_PT_BOOL))
                SetAllowWalk(value->GetBool());
            break;
        case BK_PB_NS_ALLOW_PAN:
            if (Typed(value, BK_PT_BOOL))
                SetAllowPan(value->GetBool());
            break;
        case BK_PB_NS_ALLOW_ROTATION:
            if (Typed(value, BK_PT_BOOL))
                SetAllowRotation(value->GetBool());
            break;
        case BK_PV_NS_ROTATION_POINT:
            if (Typed(value, BK_PT_VECTOR))
            {
                BKVector point;
                SetRotationPoint(value->GetVector(point), 0);
            }
            break;
        }
    }
    // A complete eye, reference point and up vector wins over a matrix of the same group.
    BKVector camera[3];
    const int ids[3] = {BK_PV_NS_EYE_POINT, BK_PV_NS_VIEW_REF_POINT, BK_PV_NS_UP_VECTOR};
    for (int c = 0; c < 3; ++c)
    {
        camera[c] = BK_UNDEFINED_VECTOR;
        if (const BKPropertyValue* value = Typed(group.GetPropertyByID(ids[c]), BK_PT_VECTOR))
            value->GetVector(camera[c]);
    }
    if (!BKIsUndefinedVector(camera[0]) && !BKIsUndefinedVector(camera[1]) &&
        !BKIsUndefinedVector(camera[2]))
        SetViewpoint(camera[0], camera[1], camera[2]);
    return true;
}
