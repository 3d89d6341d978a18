/*
 * Builds the matrices that place mirrored or rotated copies of a model, draws symbols for the
 * planes involved, and moves the settings to and from property groups. ComputeAlignAngles turns a
 * plane normal into two angles, AppendReflection uses them to add a mirror step to a matrix, and
 * GetReflectionMatrix and GetPassMatrix build their results on that. Setting a plane overwrites
 * its orientation, so a custom orientation has to be set after its plane. The matrix methods look
 * at neither m_bEnabled nor m_iNumPasses; choosing valid pass numbers is up to the caller.
 */
#include "BKOMirrorHandler.h"

#include "BKOClassType.h"
#include "BKODrawContext.h"
#include "BKOFrame.h"
#include "BKOProperty.h"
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
    // The sign of the normal does not matter for the result: the opposite normal gives other
    // angles, but the same mirror plane.
    BKMirrorHandler::ComputeAlignAngles(normal, alpha, beta);
    BKVector q;
    plane.GetPointNearestOrigin(q);
    if (!IsZeroAngle(alpha))
        m.Rotate(1, 0, 0, -alpha);
    if (!IsZeroAngle(beta))
        m.Rotate(0, 1, 0, -beta);
    // q has gone through everything m holds so far, including a translation made by the caller, so
    // q.z is the depth of the plane in the turned frame, where the plane is perpendicular to z.
    q.TransformPoint(m);
    // Shift, flip, shift back: with q.z = 5, a point at z = 7 goes to 2, then -2, then 3.
    m.PreTranslate(0, 0, -q.z);
    m.PreScale(1, 1, -1);
    m.PreTranslate(0, 0, q.z);
    // The turns are undone in reverse order, y before x; otherwise the copy would stay tilted.
    if (!IsZeroAngle(beta))
        m.Rotate(0, 1, 0, beta);
    if (!IsZeroAngle(alpha))
        m.Rotate(1, 0, 0, alpha);
}

// The plane whose components are the four ids from first on, the current ones as defaults;
// with old, the older ids override them when present.
BKPlane GroupPlane(const BKPropertyGroup& group, int first, const BKPlane& current, bool old)
{
    float abcd[4] = {current.a, current.b, current.c, current.d};
    for (int k = 0; k < 4; ++k)
    {
        // Each read falls back on the value so far, so a group with one component changes just
        // that one. For first = 17006 and k = 3 this reads 17009, then 16009, and the older id
        // wins if both are there.
        abcd[k] = group.GetFloat(first + k, abcd[k]);
        if (old)
            abcd[k] = group.GetFloat(first + k - kOldMirrorIdOffset, abcd[k]);
    }
    return BKPlane(abcd[0], abcd[1], abcd[2], abcd[3]);
}

BKVector InPlaneVector(const BKPlane& plane)
{
    BKVector v(0, 0, 0);
    plane.GetInPlaneVector(v);
    return v;
}
} // namespace

// The initialiser list matters for m_vMasterOrientation, which SetDefaults leaves alone; the
// flags, the pass count and the arrow size get their first values from SetDefaults.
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
    // The planes x = 0 and z = 0, at right angles. The orientations below are written directly and
    // lie in their planes, so SetPlane is not needed to derive them.
    m_plane1.Set(1, 0, 0, 0);
    m_plane2.Set(0, 0, 1, 0);
    m_vOrientation1.Set(0, 1, 0);
    m_vOrientation2.Set(1, 0, 0);
    // A zero normal means no master plane: GetReflectionMatrix then returns false.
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

// Passes go in pairs: 0 and 1 are reflected, 2 and 3 are pure rotations, 4 and 5 are reflected
// again. This has to agree with the test of h in GetPassMatrix.
bool BKMirrorHandler::IsPassReflected(int k) const
{
    return m_bReflective && (k / 2) % 2 == 0;
}

void BKMirrorHandler::ComputeAlignAngles(const BKVector& normal, float& alpha, float& beta)
{
    const float x = normal.x;
    const float y = normal.y;
    const float z = normal.z;
    // A normal along x has no direction in the yz plane, so z / yz below would divide zero by
    // zero; a quarter turn about y is enough.
    if (std::fabs(y) < 1e-30f && std::fabs(z) < 1e-30f)
    {
        alpha = 0.0f;
        beta = x > 0.0f ? -kHalfPi : kHalfPi;
        return;
    }
    // Computed in double because the square of a component near 1e-30 is about 1e-60, which a
    // float would round to zero.
    const double yz = std::sqrt(double(y) * y + double(z) * z);
    // The clamp keeps a quotient that rounding pushed just past 1 from making acos return NaN.
    // acos gives 0 to pi, so the sign of y has to pick the side: (0, 1, 0) gives +pi/2, (0, -1, 0)
    // gives -pi/2.
    alpha = static_cast<float>(std::acos(std::clamp(z / yz, -1.0, 1.0)));
    if (y < 0.0f)
        alpha = -alpha;
    // The z component once the normal has been turned into the xz plane; it equals yz up to
    // rounding, so beta stays within a quarter turn. For (1, 0, 1), alpha is 0, zPrime is 1 and
    // beta is -pi/4.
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
    // Tested before any angle is computed, because ComputeAlignAngles would answer a zero normal
    // with a quarter turn instead of a failure.
    if (normal.x == 0.0f && normal.y == 0.0f && normal.z == 0.0f)
        return false;
    AppendReflection(matrix, m_masterPlane, normal);
    return true;
}

// Moves the intersection point p to the origin, applies a reflection, a rotation or both about it,
// and moves back. With the default planes, 90 degrees apart, pass 0 mirrors in plane 1, pass 1
// mirrors in plane 2 and pass 2 turns by 180 degrees, which together with the model itself fills
// four quadrants.
bool BKMirrorHandler::GetPassMatrix(int k, BKMatrix4* matrix) const
{
    if (!matrix)
        return false;
    BKMatrix4& m = *matrix;
    m.SetIdentity();
    const BKVector n1(m_plane1.a, m_plane1.b, m_plane1.c);
    // Plane 2 is taken with its normal reversed, which sets both theta and the direction of the
    // rotation axis.
    const BKVector m2(-m_plane2.a, -m_plane2.b, -m_plane2.c);
    const float theta = n1.GetAngle(m2);
    const BKVector axis = n1.Cross(m2);
    BKVector p(0, 0, 0);
    if (!m_plane1.Intersect(m_plane2, p))
    {
        // Without a common line there is nothing to rotate about, so just the single reflection in
        // plane 1 remains. p goes back to the origin to make the two translations harmless.
        if (k >= 1 || !m_bReflective)
            return false;
        p.Set(0, 0, 0);
    }
    m.PreTranslate(-p.x, -p.y, -p.z);
    float angle;
    if (!m_bReflective)
    {
        // Pass 0 is already turned by theta, since the unrotated model is not one of the passes.
        angle = static_cast<float>(k + 1) * theta;
    }
    else
    {
        // Two successive reflections make a turn of twice theta, so the angle is an even multiple:
        // h = 0 to 3 gives 0, 2, 2 and 4 times theta. Odd passes turn the other way, so pass 2
        // uses +2 theta and pass 3 uses -2 theta.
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
        // The symbol sits where the centre of the box projects onto the plane, and its size is the
        // largest side of the box, so it scales with the model.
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

bool BKMirrorHandler::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    // The planes come before the loop because SetPlane derives orientations, which would overwrite
    // those read from the group. A group without orientations therefore replaces custom ones with
    // derived ones.
    SetPlane(1, GroupPlane(group, BK_PF_MI_PLANE_1_A, m_plane1, true));
    SetPlane(2, GroupPlane(group, BK_PF_MI_PLANE_2_A, m_plane2, true));
    // The master plane has no older ids: 17017 less the offset is 16017, beyond the older range.
    SetMasterPlane(GroupPlane(group, BK_PF_MI_MASTER_PLANE_A, m_masterPlane, false));
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        int id = value->GetID();
        // Maps an older id to its current one, 16014 to 17014 for example, so one switch serves
        // both. If a group holds both forms of a setting handled here, the later entry wins.
        if (id >= BK_PB_MI_ENABLE_MIRRORING - kOldMirrorIdOffset &&
            id <= BK_PF_MI_ARROW_SIZE - kOldMirrorIdOffset)
            id += kOldMirrorIdOffset;
        switch (id)
        {
        case BK_PB_MI_ENABLE_MIRRORING:
            SetEnabled(value->GetBool());
            break;
        case BK_PB_MI_REFLECTIVE_SYMMETRY:
            SetReflective(value->GetBool());
            break;
        case BK_PI_MI_NUM_PASSES:
            SetNumPasses(value->GetInt());
            break;
        case BK_PB_MI_SHOW_PLANE_1:
            SetShowPlane(1, value->GetBool());
            break;
        case BK_PB_MI_SHOW_PLANE_2:
            SetShowPlane(2, value->GetBool());
            break;
        case BK_PV_MI_ORIETATION_PLANE_1:
        case BK_PV_MI_ORIETATION_PLANE_2:
        {
            BKVector orientation;
            value->GetVector(orientation);
            SetPlaneOrientation(id == BK_PV_MI_ORIETATION_PLANE_1 ? 1 : 2, orientation);
            break;
        }
        case BK_PF_MI_ARROW_SIZE:
            SetArrowSize(value->GetFloat());
            break;
        case BK_PB_MI_SHOW_MASTER_PLANE:
            SetShowMasterPlane(value->GetBool());
            break;
        default:
            break;
        }
    }
    return true;
}

bool BKMirrorHandler::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_MIRROR_SETTINGS);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, frameSetID);
    group.AddPropertyBool(BK_PB_MI_ENABLE_MIRRORING, m_bEnabled, true);
    group.AddPropertyBool(BK_PB_MI_REFLECTIVE_SYMMETRY, m_bReflective, true);
    group.AddPropertyInt(BK_PI_MI_NUM_PASSES, m_iNumPasses, true);
    group.AddPropertyBool(BK_PB_MI_SHOW_PLANE_1, m_bShowPlane1, true);
    group.AddPropertyBool(BK_PB_MI_SHOW_PLANE_2, m_bShowPlane2, true);
    const auto addPlane = [&group](int first, const BKPlane& plane)
    {
        const float abcd[4] = {plane.a, plane.b, plane.c, plane.d};
        for (int k = 0; k < 4; ++k)
            group.AddPropertyFloat(first + k, abcd[k], true);
    };
    addPlane(BK_PF_MI_PLANE_1_A, m_plane1);
    addPlane(BK_PF_MI_PLANE_2_A, m_plane2);
    addPlane(BK_PF_MI_MASTER_PLANE_A, m_masterPlane);
    group.AddPropertyBool(BK_PB_MI_SHOW_MASTER_PLANE, m_bShowMasterPlane, true);
    // Written along with the planes so that ApplyPropertyGroup can restore custom orientations.
    // The master orientation is not written, as it is derived from its plane.
    group.AddPropertyVector(BK_PV_MI_ORIETATION_PLANE_1, m_vOrientation1, true);
    group.AddPropertyVector(BK_PV_MI_ORIETATION_PLANE_2, m_vOrientation2, true);
    group.AddPropertyFloat(BK_PF_MI_ARROW_SIZE, m_fArrowSize, true);
    return true;
}
