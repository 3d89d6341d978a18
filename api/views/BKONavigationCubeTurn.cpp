// What a click on the navigation cube does: the target camera of a face, edge, corner,
// arrow, roll or home click, and the animated turn that zooms out, aims at the model,
// corrects the distance and orbits to the target, drawing the view after every step.
#include "BKONavigationCube.h"

#include "BKOBoundingBox.h"
#include "BKONavigationHandler.h"
#include "BKOView.h"
#include "BKOViewpoint.h"
#include "KavClock.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kQuarterTurn = 1.5707964f;
// The aim phase turns at 45 degrees per second and only beyond 2 degrees.
constexpr float kAimSpeed = 0.7853982f;
constexpr float kAimThreshold = 2.0f * kPi / 180.0f;
// Eye and up axes this far apart turn the other way round.
constexpr float kOppositeAxes = 3.1101768f;

// Seconds since start on the millisecond clock; at least minMs milliseconds.
float SecondsSince(uint32_t start, uint32_t minMs = 0)
{
    const uint32_t elapsed = KavMonotonicMs() - start;
    return static_cast<float>(std::max(elapsed, minMs)) / 1000.0f;
}

bool Parallel(BKVector a, BKVector b)
{
    return a.Normalize() && b.Normalize() && std::fabs(a.Dot(b)) >= 0.999f;
}

float SignOf(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// The signed principal axis of v's largest component; the hint's axis instead when v's
// components along the two differ by less than 0.01 in magnitude.
BKVector Snap(const BKVector& v, const BKVector& hint)
{
    const BKVector axes[3] = {BK_UNIT_X, BK_UNIT_Y, BK_UNIT_Z};
    int axis = BKVector::GetMaxAbsAxis(v);
    const int h = BKVector::GetMaxAbsAxis(hint);
    if (std::fabs(std::fabs(v.Dot(axes[axis])) - std::fabs(v.Dot(axes[h]))) < 0.01f)
        axis = h;
    return axes[axis] * SignOf(v.Dot(axes[axis]));
}
} // namespace

BKVector BKNavigationCube::ComputeUpVector(const BKVector& d, const BKViewpoint& current)
{
    BKVector currentUp = current.m_UpVector;
    currentUp.Normalize();
    const BKVector a = Snap(currentUp, BK_UNIT_Z);
    const BKVector n = -d;
    const BKVector o = current.GetDirection(true);
    const BKVector axis = Parallel(o, n) ? current.m_UpVector : o.Cross(n);
    BKVector u = a;
    u.Rotate(axis, o.GetAngle(n));
    u = std::fabs(a.Dot(u)) > 0.01f ? a : Snap(u, a);
    if (!Parallel(u, n))
        return u;
    const BKVector& cu = current.m_UpVector;
    if (Parallel(n, BK_UNIT_Z))
        return std::fabs(cu.y) >= std::fabs(cu.x) ? BK_UNIT_Y * SignOf(cu.y)
                                                  : BK_UNIT_X * SignOf(cu.x);
    if (Parallel(n, BK_UNIT_Y))
        return std::fabs(cu.z) <= std::fabs(cu.x) ? BK_UNIT_X * SignOf(cu.x)
                                                  : BK_UNIT_Z * SignOf(cu.z);
    return std::fabs(cu.y) >= std::fabs(cu.z) ? BK_UNIT_Y * SignOf(cu.y) : BK_UNIT_Z * SignOf(cu.z);
}

bool BKNavigationCube::GetModelBox(BKVector& centre, float& size) const
{
    BKBoundingBox box;
    if (!m_pView || !m_pView->ComputeBoundingBox(box, true, true, false) || !box.IsValid())
        return false;
    centre = box.GetCenter();
    size = box.GetMaxExtent();
    return size > 0.0f && std::isfinite(size) && std::isfinite(centre.x) &&
           std::isfinite(centre.y) && std::isfinite(centre.z);
}

bool BKNavigationCube::Click(int x, int y)
{
    const int code = HitTest(x, y);
    BKNavigationHandler* handler = m_pView ? m_pView->GetNavigationHandler() : nullptr;
    BKViewpoint current;
    if (code == HIT_NONE || !handler || !handler->GetViewpoint(current))
        return false;
    if (code == HIT_HOME)
    {
        // The reset camera, found by resetting and undoing it.
        const BKMatrix4 matrix = handler->GetNavigationMatrix();
        const float zoom = handler->GetZoomFactor();
        m_pView->ResetView(false);
        BKViewpoint home;
        const bool found = handler->GetViewpoint(home);
        const float homeZoom = handler->GetZoomFactor();
        handler->SetNavigationMatrix(matrix);
        handler->SetZoomFactor(zoom);
        if (found)
            AnimateTo(home, homeZoom);
        return true;
    }
    if (code == HIT_ROLL_NEGATIVE || code == HIT_ROLL_POSITIVE)
    {
        BKViewpoint rolled = current;
        rolled.m_UpVector.Rotate(current.GetDirection(true),
                                 code == HIT_ROLL_NEGATIVE ? -kQuarterTurn : kQuarterTurn);
        AnimateTo(rolled, 0.0f);
        return true;
    }
    BKVector d;
    if (!GetRegionDirection(code, d))
    {
        BKVector up = current.m_UpVector;
        BKVector right = current.GetDirection(false).Cross(up);
        up.Normalize();
        right.Normalize();
        d = code == HIT_LEFT_ARROW    ? -right
            : code == HIT_RIGHT_ARROW ? right
            : code == HIT_UP_ARROW    ? up
                                      : -up;
    }
    // Without a model box the eye has no place to go.
    BKVector centre;
    float size = 0.0f;
    if (!GetModelBox(centre, size) || !d.Normalize())
        return false;
    BKViewpoint target = current;
    target.m_UpVector = ComputeUpVector(d, current);
    target.m_EyePoint = centre + d * (2.0f * size);
    target.m_ViewReferencePoint = centre;
    AnimateTo(target, 0.0f);
    UpdateHighlight(x, y);
    return true;
}

void BKNavigationCube::RunZoom(float from, float to, float seconds, bool easeOut)
{
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    const uint32_t start = KavMonotonicMs();
    for (;;)
    {
        const float f = SecondsSince(start) / seconds;
        if (!(f < 1.0f))
            break;
        const float g = easeOut ? 2.0f * f - f * f : f * f;
        handler->SetZoomFactor(from + (to - from) * g);
        m_pView->RequestRedraw(true);
    }
}

void BKNavigationCube::RunAim(const BKViewpoint& start, const BKVector& centre)
{
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    const BKVector direction = start.GetDirection(true);
    BKVector toCentre = centre - start.m_EyePoint;
    if (!toCentre.Normalize())
        return;
    const float g = direction.GetAngle(toCentre);
    if (!(g > kAimThreshold))
        return;
    const BKVector axis = direction.Cross(toCentre);
    const uint32_t begin = KavMonotonicMs();
    for (;;)
    {
        const float angle = SecondsSince(begin, 1) * kAimSpeed;
        if (!(angle < g))
            break;
        BKVector turned = direction;
        turned.Rotate(axis, angle);
        handler->SetViewpoint(start.m_EyePoint, start.m_EyePoint + turned, start.m_UpVector);
        m_pView->RequestRedraw(true);
    }
}

void BKNavigationCube::RunDistance(const BKViewpoint& start, const BKViewpoint& target,
                                   const BKVector& centre, float size)
{
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    const float E = start.m_EyePoint.GetDistance(centre);
    const float D = target.m_EyePoint.GetDistance(centre);
    const float F = std::fabs(E - D);
    BKVector direction = centre - start.m_EyePoint;
    BKViewpoint now;
    if (!(F > 0.01f * size) || !direction.Normalize() || !handler->GetViewpoint(now))
        return;
    const float seconds = std::min(1.0f, F / (2.0f * size));
    const bool approach = D < E;
    const uint32_t begin = KavMonotonicMs();
    for (;;)
    {
        const float G = SecondsSince(begin) / seconds;
        if (!(G < 1.0f))
            break;
        const float moved = approach ? F * (2.0f * G - G * G) : -F * G * G;
        handler->SetViewpoint(start.m_EyePoint + direction * moved, centre, now.m_UpVector);
        m_pView->RequestRedraw(true);
    }
}

void BKNavigationCube::RunOrbit(const BKViewpoint& start, const BKViewpoint& target,
                                const BKVector& centre)
{
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    BKViewpoint from;
    BKVector w = centre - start.m_EyePoint;
    if (!handler->GetViewpoint(from) || !w.Normalize())
        return;
    const BKVector t = target.GetDirection(true);
    BKVector eyeAxis = std::fabs(w.Dot(t)) >= 0.999f ? from.m_UpVector : w.Cross(t);
    const float M = w.GetAngle(t);
    const BKVector upAxis = from.m_UpVector.Cross(target.m_UpVector);
    const float U = from.m_UpVector.GetAngle(target.m_UpVector);
    float total = M < 1e-30f ? U : M;
    const bool opposite = eyeAxis.GetAngle(upAxis) > kOppositeAxes;
    if (opposite)
    {
        eyeAxis = t + w;
        eyeAxis.Normalize();
        total = kPi;
    }
    if (!(total > 0.0f))
        return;
    const BKVector offset = from.m_EyePoint - centre;
    const uint32_t begin = KavMonotonicMs();
    for (;;)
    {
        const float p = SecondsSince(begin, 1) * kPi / total;
        if (!(p < 1.0f))
            break;
        BKVector eye = offset;
        eye.Rotate(eyeAxis, (opposite ? kPi : M) * p);
        BKVector up = from.m_UpVector;
        if (!opposite)
            up.Rotate(upAxis, U * p);
        handler->SetViewpoint(centre + eye, centre, up);
        m_pView->RequestRedraw(true);
    }
}

void BKNavigationCube::AnimateTo(const BKViewpoint& target, float targetZoom)
{
    BKNavigationHandler* handler = m_pView ? m_pView->GetNavigationHandler() : nullptr;
    BKViewpoint start;
    if (!handler || !handler->GetViewpoint(start))
        return;
    const float z0 = handler->GetZoomFactor();
    const bool zoomOut = targetZoom != 0.0f || z0 > 2.0f;
    const float z1 = targetZoom != 0.0f ? targetZoom : 1.5f;
    const float seconds = std::min(1.0f, 0.2f * std::sqrt(std::fabs(z0 - z1)));
    if (zoomOut)
    {
        if (seconds > 0.0f)
            RunZoom(z0, z1, seconds, true);
        handler->SetZoomFactor(z1);
    }
    // Aim, distance and orbit turn about the model; without a box the target is set at once.
    BKVector centre;
    float size = 0.0f;
    if (GetModelBox(centre, size))
    {
        RunAim(start, centre);
        RunDistance(start, target, centre, size);
        m_bTurning = true;
        RunOrbit(start, target, centre);
    }
    handler->SetViewpoint(target);
    m_bTurning = false;
    if (zoomOut && targetZoom == 0.0f)
    {
        if (seconds > 0.0f)
            RunZoom(z1, z0, seconds, false);
        handler->SetZoomFactor(z0);
    }
    m_pView->RequestRedraw(true);
}
