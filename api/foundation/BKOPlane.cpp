/*
 * Does plane arithmetic and builds region tests on top of it. BKPlane works from four coefficients
 * whose normal may have any length, so its methods normalise or divide by that length where the
 * result depends on it. BKPartitionPlane turns the sign of Evaluate into a side and matches it
 * against its accept flags. BKPartitionerPlanes asks its planes in array order, counts acceptances
 * against a minimum and gives up at a required plane that rejects; its polygon test relies on
 * segment clipping, which relies on the point test. A new partition plane accepts nothing until
 * its flags are set.
 */
#include "BKOPlane.h"

#include "BKOBoundingBox.h"

#include <cfloat>
#include <cmath>
#include <new>

bool BKPlane::GetNormal(BKVector& out) const
{
    out.Set(a, b, c);
    return out.Normalize();
}

bool BKPlane::SetFromPointNormal(const BKVector& point, const BKVector& normal)
{
    BKVector n = normal;
    const bool ok = n.Normalize();
    a = n.x;
    b = n.y;
    c = n.z;
    // With a unit normal, d is minus the plane's signed distance from the origin: point (1, 1, 5)
    // and normal (0, 0, 2) give n = (0, 0, 1) and d = -5.
    d = -n.Dot(point);
    return ok;
}

void BKPlane::SetFromPoints(const BKVector& p1, const BKVector& p2, const BKVector& p3)
{
    // The order of the points decides which side is positive; swapping two of them flips the
    // normal. SetFrustum depends on this.
    const BKVector n = (p2 - p1).Cross(p3 - p1);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(p1);
}

float BKPlane::GetDistance(const BKVector& p) const
{
    const float length = std::sqrt(a * a + b * b + c * c);
    // Written as a negated comparison so that a NaN length also ends here instead of reaching the
    // division.
    if (!(length > 0.0f))
        return FLT_MAX;
    return Evaluate(p) / length;
}

float BKPlane::GetOriginFactor() const
{
    const float lengthSq = a * a + b * b + c * c;
    if (!(lengthSq > 0.0f))
        return FLT_MAX;
    // Multiplying the unnormalised normal by this factor gives the point nearest the origin. For
    // (0, 0, 2, -10) it is 10 / 4 = 2.5, and 2.5 * (0, 0, 2) is (0, 0, 5).
    return -d / lengthSq;
}

void BKPlane::GetPointNearestOrigin(BKVector& out) const
{
    // For the normal (0, 0, 0) the factor is FLT_MAX, but its products with 0 are 0, so the result
    // is the origin.
    const float f = GetOriginFactor();
    out.Set(a * f, b * f, c * f);
}

bool BKPlane::ProjectVector(const BKVector& v, BKVector& out) const
{
    BKVector n;
    // The return value can be ignored: a zero normal leaves n zero, the cross products vanish and
    // the length test below returns false.
    GetNormal(n);
    // For a unit n, (n x v) x n is v without its part along n. With n = (0, 0, 1) and v = (3, 0,
    // 4) it gives (3, 0, 0).
    BKVector p = n.Cross(v).Cross(n);
    const float length = p.GetLength();
    if (BKIsZero(length))
        return false;
    p /= length;
    out = p * p.Dot(v);
    return true;
}

bool BKPlane::GetInPlaneVector(BKVector& out) const
{
    // The normal runs along x (or is zero), so the x axis has no part in the plane to project; the
    // y axis is perpendicular to such a normal and serves instead.
    if (BKIsZero(b) && BKIsZero(c))
    {
        out.Set(0.0f, 1.0f, 0.0f);
        return true;
    }
    // The result is the shadow of the unit x axis and is generally shorter than 1; callers that
    // need a unit vector must normalise it.
    return ProjectVector(BK_UNIT_X, out);
}

bool BKPlane::ProjectPoint(const BKVector& p, BKVector& out) const
{
    BKVector p0;
    GetPointNearestOrigin(p0);
    BKVector inPlane;
    // The offset from p0, a point of the plane, is projected as a direction and added back. When
    // it has no in-plane part, p0 itself is the foot, which is why out is still set on the false
    // path.
    if (ProjectVector(p - p0, inPlane))
    {
        out = p0 + inPlane;
        return true;
    }
    out = p0;
    return false;
}

bool BKPlane::Intersect(const BKPlane& other, BKVector& point, BKVector* direction) const
{
    BKVector n1, n2;
    GetNormal(n1);
    other.GetNormal(n2);
    // The cross product of the unit normals runs along the shared line, and its length is the sine
    // of the angle between the planes. The zero tests below therefore do not depend on how the
    // coefficients are scaled.
    BKVector u = n1.Cross(n2);
    const float ux2 = u.x * u.x, uy2 = u.y * u.y, uz2 = u.z * u.z;

    // The coordinate along the line's dominant axis is set to 0; the other two solve both
    // plane equations by Cramer's rule.
    const float a1 = a, b1 = b, c1 = c, d1 = d;
    const float a2 = other.a, b2 = other.b, c2 = other.c, d2 = other.d;
    BKVector p;
    // The determinant in each branch is the matching component of the unnormalised cross product,
    // so choosing the largest component avoids dividing by a needlessly small number. For x = 2
    // and y = 3, that is (1, 0, 0, -2) and (0, 1, 0, -3), u is (0, 0, 1), det is 1 and p is (2, 3,
    // 0).
    if (uz2 > uy2 && uz2 > ux2)
    {
        if (BKIsZero(uz2))
            return false;
        const float det = a1 * b2 - a2 * b1;
        p.Set((b1 * d2 - b2 * d1) / det, (a2 * d1 - a1 * d2) / det, 0.0f);
    }
    else if (uy2 > ux2)
    {
        if (BKIsZero(uy2))
            return false;
        const float det = a1 * c2 - a2 * c1;
        p.Set((c1 * d2 - c2 * d1) / det, 0.0f, (a2 * d1 - a1 * d2) / det);
    }
    else
    {
        if (BKIsZero(ux2))
            return false;
        const float det = b1 * c2 - b2 * c1;
        p.Set(0.0f, (c1 * d2 - c2 * d1) / det, (b2 * d1 - b1 * d2) / det);
    }
    // Outputs are written only after the parallel checks have passed, which keeps them untouched
    // on a false return.
    point = p;
    if (direction)
    {
        u.Normalize();
        *direction = u;
    }
    return true;
}

bool BKPlane::Transform(const BKMatrix4& matrix)
{
    BKVector n, p;
    GetNormal(n);
    GetPointNearestOrigin(p);
    n.TransformVector(matrix);
    p.TransformPoint(matrix);
    // The plane is rebuilt from a moved normal and a moved point, because d has to be recomputed
    // to match both.
    return SetFromPointNormal(p, n);
}

BKPartitionPlane::BKPartitionPlane()
    : m_iID(-1), m_plane(0.0f, 0.0f, 1.0f, 0.0f), m_ucAcceptFlags(0), m_bRequired(0)
{
    SetClassName("BKPartitionPlane");
}

BKPartitionPlane::BKPartitionPlane(const BKPartitionPlane& other)
    : BKObject(), m_iID(other.m_iID), m_plane(other.m_plane),
      m_ucAcceptFlags(other.m_ucAcceptFlags), m_bRequired(other.m_bRequired)
{
    SetClassName("BKPartitionPlane");
}

BKPartitionPlane& BKPartitionPlane::operator=(const BKPartitionPlane& other)
{
    m_iID = other.m_iID;
    m_plane = other.m_plane;
    m_ucAcceptFlags = other.m_ucAcceptFlags;
    m_bRequired = other.m_bRequired;
    return *this;
}

bool BKPartitionPlane::Classify(const BKVector& point) const
{
    const float e = m_plane.Evaluate(point);
    uint8_t side = ACCEPT_NEGATIVE;
    if (BKIsEqualRelative(e, 0.0f))
        side = ACCEPT_ON;
    else if (e > 0.0f)
        side = ACCEPT_POSITIVE;
    // The flags are a bit set, so sides can be combined: 3 accepts positive and on. With
    // ACCEPT_POSITIVE alone, a point exactly on the plane is rejected, since 1 & 2 is 0.
    return (m_ucAcceptFlags & side) != 0;
}

bool BKPartitionPlane::AcceptsGroup(int on, int positive, int negative) const
{
    // Only whether a tally is zero matters, so tallies cut short by an early exit give the same
    // answer. Three positive points and one negative straddle the plane and count as ACCEPT_ON,
    // which a plane flagged ACCEPT_POSITIVE alone rejects.
    uint8_t side = ACCEPT_POSITIVE;
    if (on > 0)
        side = ACCEPT_ON;
    else if (positive == 0)
        side = ACCEPT_NEGATIVE;
    else if (negative > 0)
        side = ACCEPT_ON;
    return (m_ucAcceptFlags & side) != 0;
}

namespace
{
// Tallies the sides of a point group; the class is settled once a point lies on the plane
// or points lie on both sides.
struct SideCount
{
    int on = 0;
    int positive = 0;
    int negative = 0;

    // Returns true once further points cannot change the class, which tells the caller to stop.
    bool Add(const BKPlane& plane, const BKVector& p)
    {
        const float e = plane.Evaluate(p);
        if (BKIsEqualRelative(e, 0.0f))
            ++on;
        else if (e > 0.0f)
            ++positive;
        else
            ++negative;
        return on > 0 || (positive > 0 && negative > 0);
    }
};
} // namespace

bool BKPartitionPlane::ClassifyPoints(const BKVectorArray& points) const
{
    SideCount sides;
    const int n = points.GetCount();
    for (int i = 0; i < n; ++i)
    {
        if (sides.Add(m_plane, points[i]))
            break;
    }
    return AcceptsGroup(sides.on, sides.positive, sides.negative);
}

bool BKPartitionPlane::ClassifyIndexedPoints(const BKVectorArray& points, const int* indices,
                                             int count) const
{
    if (count < 1 || !indices)
        return false;
    SideCount sides;
    const int n = points.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const int k = indices[i];
        // If no index is valid, the tallies stay zero and the group counts as negative, just like
        // an empty array in ClassifyPoints.
        if (k < 0 || k >= n)
            continue;
        if (sides.Add(m_plane, points[k]))
            break;
    }
    return AcceptsGroup(sides.on, sides.positive, sides.negative);
}

BKPartitioner::BKPartitioner()
{
    SetClassName("BKPartitioner");
}

BKPartitionerPlanes::BKPartitionerPlanes() : m_iMinNumInside(-1)
{
    SetClassName("BKPartitionerPlanes");
}

int BKPartitionerPlanes::AddPlane(const BKPartitionPlane& plane)
{
    const int index = m_aPlanes.GetCount();
    return m_aPlanes.SetAtGrow(index, plane) ? index : -1;
}

bool BKPartitionerPlanes::CopyFrom(const BKPartitionerPlanes& other)
{
    // Existing planes are kept, and a failure part way leaves the new minimum and the planes
    // appended so far in place. Clone starts from an empty object and deletes it on failure, so
    // its callers never see a partial copy.
    m_iMinNumInside = other.m_iMinNumInside;
    const int n = other.GetNumPlanes();
    for (int i = 0; i < n; ++i)
    {
        if (AddPlane(other.GetPlane(i)) < 0)
            return false;
    }
    return true;
}

BKPartitioner* BKPartitionerPlanes::Clone() const
{
    BKPartitionerPlanes* copy = new (std::nothrow) BKPartitionerPlanes();
    if (!copy)
    {
        BKReportAllocError("BKPartitionerPlanes::Clone()", __FILE__, __LINE__);
        return nullptr;
    }
    if (!copy->CopyFrom(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

void BKPartitionerPlanes::Transform(const BKMatrix4& matrix)
{
    const int n = m_aPlanes.GetCount();
    for (int i = 0; i < n; ++i)
        m_aPlanes[i].Transform(matrix);
}

int BKPartitionerPlanes::GetRequiredCount() const
{
    // A negative minimum follows the array: with four planes it means 4, and after another
    // AddPlane it means 5.
    return m_iMinNumInside < 0 ? m_aPlanes.GetCount() : m_iMinNumInside;
}

// Shared loop behind the three IsInside overloads, which differ only in how a plane is asked. With
// a minimum of 2 and answers yes, no (not required), yes, it returns true at the third plane.
// Without planes the result is false.
template <class CLASSIFY> bool BKPartitionerPlanes::IsInsideBy(CLASSIFY classify) const
{
    const int m = GetRequiredCount();
    const int n = m_aPlanes.GetCount();
    int accepted = 0;
    for (int i = 0; i < n; ++i)
    {
        const BKPartitionPlane& plane = m_aPlanes[i];
        const bool accepts = classify(plane);
        // Checked before the count, so a required plane that rejects wins even when the minimum is
        // 0.
        if (!accepts && plane.IsRequired())
            return false;
        if (accepts)
            ++accepted;
        if (accepted >= m)
            return true;
    }
    return false;
}

bool BKPartitionerPlanes::IsInside(const BKVectorArray& points, const int* indices, int count) const
{
    return IsInsideBy([&](const BKPartitionPlane& plane)
                      { return plane.ClassifyIndexedPoints(points, indices, count); });
}

bool BKPartitionerPlanes::IsInside(const BKVectorArray& points) const
{
    return IsInsideBy([&](const BKPartitionPlane& plane) { return plane.ClassifyPoints(points); });
}

bool BKPartitionerPlanes::IsInside(const BKVector& point) const
{
    return IsInsideBy([&](const BKPartitionPlane& plane) { return plane.Classify(point); });
}

bool BKPartitionerPlanes::IsPolygonInside(const BKVectorArray& points, const int* indices,
                                          int count) const
{
    // The corners as a group must pass the planes as in IsInside; the outline then decides.
    const int m = GetRequiredCount();
    const int n = m_aPlanes.GetCount();
    int accepted = 0;
    bool enough = false;
    for (int i = 0; i < n && !enough; ++i)
    {
        const BKPartitionPlane& plane = m_aPlanes[i];
        const bool accepts = plane.ClassifyIndexedPoints(points, indices, count);
        // A polygon straddling a required plane gets past this point only if that plane's flags
        // include ACCEPT_ON.
        if (!accepts && plane.IsRequired())
            return false;
        if (accepts)
            ++accepted;
        enough = accepted >= m;
    }
    if (!enough)
        return false;

    const int numPoints = points.GetCount();
    for (int k = 0; k < count; ++k)
    {
        const int i0 = indices[k];
        // The last corner connects back to the first, closing the outline.
        const int i1 = indices[k + 1 < count ? k + 1 : 0];
        if (i0 < 0 || i0 >= numPoints || i1 < 0 || i1 >= numPoints)
            continue;
        if (ClipSegment(points[i0], points[i1]))
            return true;
    }
    return false;
}

bool BKPartitionerPlanes::IsBoxInside(const BKBoundingBox& box) const
{
    const int n = m_aPlanes.GetCount();
    for (int i = 0; i < n; ++i)
    {
        const BKPlane& p = m_aPlanes[i].GetPlane();
        // Picks the box corner farthest along the normal; if even that one is negative, the whole
        // box is. For (1, 0, 0, -5) and x from 0 to 4, the value is 4 - 5 = -1 and the box is out.
        // A box outside the region that no single plane excludes still passes.
        const float x = p.a > 0.0f ? box.m_vMax.x : box.m_vMin.x;
        const float y = p.b > 0.0f ? box.m_vMax.y : box.m_vMin.y;
        const float z = p.c > 0.0f ? box.m_vMax.z : box.m_vMin.z;
        if (p.a * x + p.b * y + p.c * z + p.d < 0.0f)
            return false;
    }
    return true;
}

bool BKPartitionerPlanes::IsCrossingInside(const BKVector& point, int j) const
{
    const int n = m_aPlanes.GetCount();
    int accepted = 0;
    for (int i = 0; i < n; ++i)
    {
        // Rounding can put a computed crossing slightly to either side of its own plane, and the
        // flags may not accept ACCEPT_ON, so plane j is counted without being asked.
        if (i == j)
        {
            ++accepted;
            continue;
        }
        const BKPartitionPlane& plane = m_aPlanes[i];
        const bool accepts = plane.Classify(point);
        if (!accepts && plane.IsRequired())
            return false;
        if (accepts)
            ++accepted;
    }
    return accepted >= GetRequiredCount();
}

bool BKPartitionerPlanes::ClipSegment(const BKVector& p0, const BKVector& p1, BKVector* a,
                                      BKVector* b) const
{
    BKVector found[2];
    int numFound = 0;
    if (IsInside(p0))
        found[numFound++] = p0;
    if (IsInside(p1))
        found[numFound++] = p1;

    const BKVector d = p1 - p0;
    const int n = m_aPlanes.GetCount();
    for (int j = 0; j < n && numFound < 2; ++j)
    {
        const BKPlane& plane = m_aPlanes[j].GetPlane();
        // Solves Evaluate(p0 + d * t) = 0. From (0, 0, 0) to (10, 0, 0), the plane (1, 0, 0, -4)
        // gives t = 4 / 10 and the crossing (4, 0, 0).
        const float t = -plane.Evaluate(p0) / (plane.a * d.x + plane.b * d.y + plane.c * d.z);
        // A segment parallel to the plane divides by zero; the resulting infinity or NaN fails
        // this range test and the plane is skipped.
        if (!(t >= 0.0f && t <= 1.0f))
            continue;
        const BKVector candidate = p0 + d * t;
        if (IsCrossingInside(candidate, j))
            found[numFound++] = candidate;
    }
    if (numFound < 2)
        return false;
    if (a)
        *a = found[0];
    if (b)
        *b = found[1];
    return true;
}

void BKPartitionerPlanes::Offset(float distance)
{
    const int n = m_aPlanes.GetCount();
    for (int i = 0; i < n; ++i)
    {
        BKVector normal;
        m_aPlanes[i].GetPlane().GetNormal(normal);
        BKMatrix4 shift;
        // Translation by -distance along the unit normal: a plane z = 5 facing +z moves to z = 3
        // for a distance of 2. With inward normals, a positive distance therefore enlarges the
        // region.
        shift[12] = -distance * normal.x;
        shift[13] = -distance * normal.y;
        shift[14] = -distance * normal.z;
        m_aPlanes[i].Transform(shift);
    }
}

bool BKPartitionerPlanes::SetFrustum(const BKFloatRect& rect, float nearDist, float farDist,
                                     const BKMatrix4& matrix)
{
    if (nearDist == 0.0f)
        return false;
    // Inverted before any plane is appended, so a singular matrix leaves the partitioner as it
    // was.
    BKMatrix4 inverse;
    if (!matrix.GetInverse(inverse))
        return false;

    // Scales the near rectangle to the far distance by similar triangles: near 1, far 100 and x1 =
    // 0.5 put the far edge at x = 50.
    const float s = farDist / nearDist;
    const BKVector n00(rect.x0, rect.y0, -nearDist), n10(rect.x1, rect.y0, -nearDist);
    const BKVector n01(rect.x0, rect.y1, -nearDist), n11(rect.x1, rect.y1, -nearDist);
    const BKVector f00(rect.x0 * s, rect.y0 * s, -farDist), f10(rect.x1 * s, rect.y0 * s, -farDist);
    const BKVector f01(rect.x0 * s, rect.y1 * s, -farDist), f11(rect.x1 * s, rect.y1 * s, -farDist);
    // Left, right, top, bottom, near, far; each normal points into the frustum.
    const BKVector corners[6][3] = {
        {n00, f00, f01}, {n11, f11, f10}, {n11, n01, f01},
        {n00, n10, f10}, {n10, n00, n01}, {f11, f01, f00},
    };

    const int oldCount = m_aPlanes.GetCount();
    for (const auto& c : corners)
    {
        BKPartitionPlane plane;
        BKPlane p;
        p.SetFromPoints(c[0], c[1], c[2]);
        plane.SetPlane(p);
        plane.SetAcceptFlags(BKPartitionPlane::ACCEPT_POSITIVE);
        plane.SetRequired(true);
        if (AddPlane(plane) < 0)
        {
            // Drops the frustum planes already appended, so a failed call leaves only the earlier
            // ones.
            m_aPlanes.SetSize(oldCount);
            return false;
        }
    }
    // Runs only after all six planes are stored, and it also moves planes that were in the array
    // before the call.
    Transform(inverse);
    m_iMinNumInside = 6;
    return true;
}
