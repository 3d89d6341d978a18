#include "BKOMirrorHandler.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOFrame.h"
#include "BKOPropertyGroup.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHalfPi = 1.5707964f;

bool IsZeroAngle(float angle)
{
    return std::fabs(angle) < 1e-30f;
}

// Composes the reflection through the plane after m.
void AppendReflection(BKMatrix4& m, const BKPlane& plane, const BKVector& normal)
{
    float alpha = 0.0f;
    float beta = 0.0f;
    BKMirrorHandler::ComputeAlignAngles(normal, alpha, beta);
    BKVector q;
    plane.GetPointNearestOrigin(q);
    if (!IsZeroAngle(alpha))
        m.Rotate(1, 0, 0, -alpha);
    if (!IsZeroAngle(beta))
        m.Rotate(0, 1, 0, -beta);
    q.TransformPoint(m);
    m.PreTranslate(0, 0, -q.z);
    m.PreScale(1, 1, -1);
    m.PreTranslate(0, 0, q.z);
    if (!IsZeroAngle(beta))
        m.Rotate(0, 1, 0, beta);
    if (!IsZeroAngle(alpha))
        m.Rotate(1, 0, 0, alpha);
}

BKVector InPlaneVector(const BKPlane& plane)
{
    BKVector v(0, 0, 0);
    plane.GetInPlaneVector(v);
    return v;
}
} // namespace

BKMirrorHandler::BKMirrorHandler()
    : m_plane1(0, 0, 0, 0), m_plane2(0, 0, 0, 0), m_vOrientation1(0, 0, 0),
      m_vOrientation2(0, 0, 0), m_masterPlane(0, 0, 0, 0), m_vMasterOrientation(0, 0, 0)
{
    SetClassName("BKMirrorHandler");
    SetDefaults();
}

void BKMirrorHandler::SetDefaults()
{
    m_bReflective = true;
    m_bEnabled = false;
    m_iNumPasses = 0;
    m_bShowPlane1 = false;
    m_bShowPlane2 = false;
    m_plane1.Set(1, 0, 0, 0);
    m_plane2.Set(0, 0, 1, 0);
    m_vOrientation1.Set(0, 1, 0);
    m_vOrientation2.Set(1, 0, 0);
    m_masterPlane.Set(0, 0, 0, 0);
    m_bShowMasterPlane = false;
    m_fArrowSize = 1.0f;
}

void BKMirrorHandler::SetPlane(int which, const BKPlane& plane)
{
    (which == 1 ? m_plane1 : m_plane2) = plane;
    (which == 1 ? m_vOrientation1 : m_vOrientation2) = InPlaneVector(plane);
}

void BKMirrorHandler::SetPlaneOrientation(int which, const BKVector& orientation)
{
    (which == 1 ? m_vOrientation1 : m_vOrientation2) = orientation;
}

void BKMirrorHandler::SetMasterPlane(const BKPlane& plane)
{
    m_masterPlane = plane;
    m_vMasterOrientation = InPlaneVector(plane);
}

void BKMirrorHandler::SetShowPlane(int which, bool show)
{
    if (which == 0 || which == 1)
        m_bShowPlane1 = show;
    if (which == 0 || which == 2)
        m_bShowPlane2 = show;
}

bool BKMirrorHandler::IsPassReflected(int k) const
{
    return m_bReflective && (k / 2) % 2 == 0;
}

void BKMirrorHandler::ComputeAlignAngles(const BKVector& normal, float& alpha, float& beta)
{
    const float x = normal.x;
    const float y = normal.y;
    const float z = normal.z;
    if (std::fabs(y) < 1e-30f && std::fabs(z) < 1e-30f)
    {
        alpha = 0.0f;
        beta = x > 0.0f ? -kHalfPi : kHalfPi;
        return;
    }
    const double yz = std::sqrt(double(y) * y + double(z) * z);
    alpha = static_cast<float>(std::acos(std::clamp(z / yz, -1.0, 1.0)));
    if (y < 0.0f)
        alpha = -alpha;
    const double zPrime = y * std::sin(double(alpha)) + z * std::cos(double(alpha));
    const double xz = std::sqrt(double(x) * x + zPrime * zPrime);
    beta = xz > 0.0 ? static_cast<float>(std::acos(std::clamp(zPrime / xz, -1.0, 1.0))) : 0.0f;
    if (x > 0.0f)
        beta = -beta;
}

bool BKMirrorHandler::GetReflectionMatrix(BKMatrix4& matrix) const
{
    matrix.SetIdentity();
    const BKVector normal(m_masterPlane.a, m_masterPlane.b, m_masterPlane.c);
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
        return false;
    AppendReflection(matrix, m_masterPlane, normal);
    return true;
}

bool BKMirrorHandler::GetPassMatrix(int k, BKMatrix4* matrix) const
{
    if (!matrix)
        return false;
    BKMatrix4& m = *matrix;
    m.SetIdentity();
    const BKVector n1(m_plane1.a, m_plane1.b, m_plane1.c);
    const BKVector m2(-m_plane2.a, -m_plane2.b, -m_plane2.c);
    const float theta = n1.GetAngle(m2);
    const BKVector axis = n1.Cross(m2);
    BKVector p(0, 0, 0);
    if (!m_plane1.Intersect(m_plane2, p))
    {
        if (k >= 1 || !m_bReflective)
            return false;
        p.Set(0, 0, 0);
    }
    m.PreTranslate(-p.x, -p.y, -p.z);
    float angle;
    if (!m_bReflective)
    {
        angle = static_cast<float>(k + 1) * theta;
    }
    else
    {
        const int h = k / 2;
        const bool odd = k % 2 != 0;
        if (h % 2 == 0)
        {
            if (odd)
                AppendReflection(m, m_plane2, m2);
            else
                AppendReflection(m, m_plane1, n1);
            angle = static_cast<float>(h) * theta;
        }
        else
        {
            angle = static_cast<float>(h + 1) * theta;
        }
        if (odd)
            angle = -angle;
    }
    const bool zeroAxis = axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f;
    if (!zeroAxis && angle != 0.0f)
        m.Rotate(axis, angle);
    m.PreTranslate(p.x, p.y, p.z);
    return true;
}

void BKMirrorHandler::DrawPlanes(BKDrawContext& drawContext, const BKFrame& frame) const
{
    if (!m_bShowPlane1 && !m_bShowPlane2 && !m_bShowMasterPlane)
        return;
    BKBoundingBox box;
    if (!frame.GetBoundingBox(box, 0, false, true, false))
        return;
    const BKVector centre = box.GetCenter();
    const float size = box.GetMaxExtent();
    auto draw = [&](const BKPlane& plane, const BKVector& orientation, const float rgba[4])
    {
        BKVector at = centre;
        plane.ProjectPoint(centre, at);
        const BKVector normal(plane.a, plane.b, plane.c);
        drawContext.DrawPlaneSymbol(at, normal, &orientation, size, size, true, m_fArrowSize, rgba,
                                    true, nullptr, false);
    };
    const float red[4] = {1, 0, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    const float green[4] = {0, 1, 0, 1};
    if (m_bShowPlane1)
        draw(m_plane1, m_vOrientation1, red);
    if (m_bShowPlane2)
        draw(m_plane2, m_vOrientation2, blue);
    if (m_bShowMasterPlane)
        draw(m_masterPlane, m_vMasterOrientation, green);
}

// The settings are not read or written yet: a group is taken as it comes and the export
// names the frame set only.
bool BKMirrorHandler::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    (void)group;
    return true;
}

bool BKMirrorHandler::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_MIRROR_SETTINGS);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, frameSetID);
    return true;
}
