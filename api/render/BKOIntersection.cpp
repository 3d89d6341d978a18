/*
 * Answers picking queries by building larger tests from smaller ones. A triangle hit is a plane
 * intersection followed by a crossings test on the hit point, and both polygon tests split their
 * corners into a fan and try the triangle test on one piece after another. The thick segment test
 * rests on the closest points of two lines. When an intersection test returns false its outputs
 * are untouched, so a caller can keep an earlier hit in the same variables.
 */
#include "BKOIntersection.h"

#include <cmath>

namespace
{
float Component(const BKVector& v, int axis)
{
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

double DotD(const BKVector& a, const BKVector& b)
{
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

bool AllBelow(const BKVector& v, float limit)
{
    return std::fabs(v.x) < limit && std::fabs(v.y) < limit && std::fabs(v.z) < limit;
}
} // namespace

bool BKIntersectLinePlane(const BKVector& n, const BKVector& q, const BKVector& p,
                          const BKVector& d, BKVector* point, float* t)
{
    double den = DotD(n, d);
    if (std::fabs(den) < 1e-60)
        return false;
    // The length of n cancels out, so n need not be unit. With n = (0, 0, 1), q.z = 5, p.z = 1 and
    // d.z = 2, s = (5 - 1) / 2 = 2.
    double s = (DotD(n, q) - DotD(n, p)) / den;
    if (point)
        point->Set(static_cast<float>(p.x + s * d.x), static_cast<float>(p.y + s * d.y),
                   static_cast<float>(p.z + s * d.z));
    if (t)
        *t = static_cast<float>(s);
    return true;
}

bool BKIsPointInPolygon(const BKVector& n, const BKVector* points, const int* indices, int count,
                        const BKVector& x)
{
    if (count < 1)
        return false;
    // Drops the axis where n is largest, which keeps the projected polygon from collapsing to a
    // line. For k = 2 the test runs on ix = 0 and iy = 1, that is x and y.
    int k = BKVector::GetMaxAbsAxis(n);
    int iy = (k + 2) % 3;
    int ix = (k + 1) % 3;
    float tx = Component(x, ix);
    float ty = Component(x, iy);

    const BKVector* v0 = &points[indices[count - 1]];
    // A corner exactly at height ty counts as above for both edges that share it, so a crossing
    // through a corner is not counted twice.
    bool above0 = Component(*v0, iy) >= ty;
    bool inside = false;
    for (int j = 0; j < count; ++j)
    {
        const BKVector* v1 = &points[indices[j]];
        bool above1 = Component(*v1, iy) >= ty;
        // An edge that stays on one side is skipped. This excludes level edges too, so y0 - y1
        // below is not zero.
        if (above0 != above1)
        {
            float x0 = Component(*v0, ix), y0 = Component(*v0, iy);
            float x1 = Component(*v1, ix), y1 = Component(*v1, iy);
            bool right0 = x0 >= tx;
            // With both ends on one side of tx no division is needed. Otherwise the crossing is
            // computed: for (0, 0) to (4, 4) with ty = 1 and tx = 2 it lies at 4 - 3 * (-4) / (-4)
            // = 1, which is left of tx, so inside does not change.
            if (right0 == (x1 >= tx))
            {
                if (right0)
                    inside = !inside;
            }
            else if (x1 - (y1 - ty) * (x0 - x1) / (y0 - y1) >= tx)
            {
                inside = !inside;
            }
        }
        above0 = above1;
        v0 = v1;
    }
    return inside;
}

bool BKIsPointOnSegment(const BKVector& a, const BKVector& b, const BKVector& x)
{
    BKVector e = b - a;
    // A zero-length segment has no inside, so even its own point is not on it.
    if (e.IsZero())
        return false;
    if (x.IsEqual(a) || x.IsEqual(b))
        return true;
    BKVector r = x - a;
    if (!r.IsParallel(e))
        return false;
    float ratio;
    // r and e are parallel here, so a single component gives the ratio; one of e that is almost
    // zero is passed over as divisor. For e = (0, 4, 0) and r = (0, 1, 0) the ratio is 0.25.
    if (std::fabs(e.x) >= 1e-30f)
        ratio = r.x / e.x;
    else if (std::fabs(e.y) >= 1e-30f)
        ratio = r.y / e.y;
    else
        ratio = r.z / e.z;
    return ratio > 0.0f && ratio < 1.0f;
}

bool BKIntersectRayTriangle(const BKVector* points, const int* indices, const BKVector& n,
                            const BKVector& o, const BKVector& d, BKVector& point, float& t)
{
    BKVector hit;
    float s = 0.0f;
    // The negated comparison rejects a NaN parameter along with hits behind o.
    if (!BKIntersectLinePlane(n, points[indices[0]], o, d, &hit, &s) || !(s >= 0.0f))
        return false;
    if (!BKIsPointInPolygon(n, points, indices, 3, hit))
        return false;
    point = hit;
    t = s;
    return true;
}

bool BKIntersectRaySphere(const BKVector& c, float r, const BKVector& o, const BKVector& d, float g,
                          BKVector* point, float* t)
{
    BKVector u = d;
    u.Normalize();
    BKVector D = c - o;
    double distSq = DotD(D, D);
    double radius = r;
    if (g > 0.0f)
        radius += std::sqrt(distSq) * g;
    double h = DotD(D, u);
    // q is the squared radius minus the squared distance from c to the line. For o at the origin,
    // d = (0, 0, 2), c = (0, 0, 10) and r = 2: h = 10 and q = 4, so the nearer crossing is at
    // distance 8 and t = 8 / 2 = 4.
    double q = radius * radius - (distSq - h * h);
    if (q < 0.0)
        return false;
    if (!point && !t)
        return true;
    h -= std::sqrt(q);
    if (point)
        point->Set(static_cast<float>(o.x + h * u.x), static_cast<float>(o.y + h * u.y),
                   static_cast<float>(o.z + h * u.z));
    if (t)
    {
        double len = std::sqrt(DotD(d, d));
        *t = static_cast<float>(len > 0.0 ? h / len : h);
    }
    return true;
}

bool BKClosestPointsOfLines(const BKVector& p0, const BKVector& p1, const BKVector& o,
                            const BKVector& d, BKVector& onSegment, BKVector& onRay, float* s,
                            float* t)
{
    BKVector e = p1 - p0;
    if (AllBelow(d, 1e-30f) || AllBelow(e, 1e-30f))
        return false;
    BKVector w = p0 - o;
    double a = DotD(d, d);
    double b = DotD(d, e);
    double c = DotD(d, w);
    double den = DotD(e, e) * a - b * b;
    if (std::fabs(den) < 1e-30)
        return false;
    // Minimises |w + s e - t d| without clamping either parameter. For p0 = (-1, 0, 5), p1 = (3,
    // 0, 5), o = (0, 1, 0) and d = (0, 0, 1): a = 1, b = 0, c = 5 and den = 16, so s = 4 / 16 =
    // 0.25 and t = 5.
    double sv = (b * c - DotD(e, w) * a) / den;
    double tv = (sv * b + c) / a;
    onSegment.Set(static_cast<float>(p0.x + sv * e.x), static_cast<float>(p0.y + sv * e.y),
                  static_cast<float>(p0.z + sv * e.z));
    onRay.Set(static_cast<float>(o.x + tv * d.x), static_cast<float>(o.y + tv * d.y),
              static_cast<float>(o.z + tv * d.z));
    if (s)
        *s = static_cast<float>(sv);
    if (t)
        *t = static_cast<float>(tv);
    return true;
}

bool BKIntersectRayCylinder(const BKVector& p0, const BKVector& p1, float r, const BKVector& o,
                            const BKVector& d, float g, BKVector* point, float& t)
{
    BKVector q, w;
    float s = 0.0f, tv = 0.0f;
    // The closest-point search works on infinite lines, so the range of s is what ends the segment
    // here. A closest point past p0 or p1 is a miss.
    if (!BKClosestPointsOfLines(p0, p1, o, d, q, w, &s, &tv) || !(s >= 0.0f && s <= 1.0f))
        return false;
    float len = d.GetLength();
    if (g > 0.0f)
        r += len * tv * g;
    if (!(q.GetDistance(w) < r))
        return false;
    if (point)
        *point = q;
    // Steps back from the closest approach by r, measured in lengths of d: tv = 5, r = 1 and len =
    // 2 give 4.5.
    t = tv - r / len;
    return true;
}

void BKComputePolygonCentroid(const int* indices, int count, const BKVector* points,
                              BKVector& centre, const int* remap)
{
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const BKVector& p = remap ? points[remap[indices[i]]] : points[indices[i]];
        sx += p.x;
        sy += p.y;
        sz += p.z;
    }
    if (count < 1)
    {
        centre.Set(0.0f, 0.0f, 0.0f);
        return;
    }
    centre.Set(static_cast<float>(sx / count), static_cast<float>(sy / count),
               static_cast<float>(sz / count));
}

void BKComputePolygonNormal(const int* indices, int count, const BKVector* points, BKVector& normal)
{
    normal.Set(0.0f, 0.0f, 1.0f);
    if (count <= 2)
        return;
    auto node = [&](int i) -> const BKVector& { return points[indices ? indices[i] : i]; };
    // Lists of 6 and 8 are taken as corners alternating with mid-side nodes. With 6 the one
    // triangle is 0, 2, 4; with 8 they are 0, 2, 4 and 0, 4, 6.
    int step = (count == 6 || count == 8) ? 2 : 1;
    const BKVector& p0 = node(0);
    double best = -1.0, bx = 0.0, by = 0.0, bz = 0.0;
    for (int i = 2 * step; i < count; i += step)
    {
        const BKVector& pa = node(i - step);
        const BKVector& pb = node(i);
        double ax = double(pa.x) - p0.x, ay = double(pa.y) - p0.y, az = double(pa.z) - p0.z;
        double cx = double(pb.x) - p0.x, cy = double(pb.y) - p0.y, cz = double(pb.z) - p0.z;
        double nx = ay * cz - az * cy, ny = az * cx - ax * cz, nz = ax * cy - ay * cx;
        double lengthSq = nx * nx + ny * ny + nz * nz;
        if (lengthSq > best)
        {
            best = lengthSq;
            bx = nx;
            by = ny;
            bz = nz;
        }
    }
    if (best > 1e-80)
    {
        double len = std::sqrt(best);
        normal.Set(static_cast<float>(bx / len), static_cast<float>(by / len),
                   static_cast<float>(bz / len));
    }
}

bool BKTriangleNormal(const BKVector& p0, const BKVector& p1, const BKVector& p2, BKVector& normal,
                      bool unit)
{
    BKVector n = (p1 - p0).Cross(p2 - p0);
    // Compares the square of twice the area. Right-angled legs of 1e-6 give 1e-24 and pass; legs
    // of 1e-7 give 1e-28 and fail. NaN fails as well.
    if (!(DotD(n, n) > 1e-25))
    {
        normal.Set(0.0f, 0.0f, 1.0f);
        return false;
    }
    if (unit)
        n.Normalize();
    normal = n;
    return true;
}

bool BKTriangleIndices::ComputeNormal(const BKVector* points, BKVector& normal, bool unit) const
{
    return BKTriangleNormal(points[m_aiIndex[0]], points[m_aiIndex[1]], points[m_aiIndex[2]],
                            normal, unit);
}

int BKFindNearestNode(const int* indices, int count, const BKVector* points, const BKVector& x)
{
    int nearest = -1;
    // Also a limit: a node 1e15 or more away is not found, so -1 can come back for a non-empty
    // list.
    float best = 1e30f;
    for (int i = 0; i < count; ++i)
    {
        float distSq = points[indices[i]].GetDistanceSq(x);
        if (distSq < best)
        {
            best = distSq;
            nearest = indices[i];
        }
    }
    return nearest;
}

int BKFindNearestEdge(const int* indices, int count, const BKVector* points, const BKVector& x)
{
    if (count < 1)
        return -1;
    int nearest = count - 1;
    float best = points[indices[count - 1]].GetDistanceSqToLine(points[indices[0]], x);
    for (int i = 0; i < count - 1; ++i)
    {
        float distSq = points[indices[i]].GetDistanceSqToLine(points[indices[i + 1]], x);
        if (distSq < best)
        {
            best = distSq;
            nearest = i;
        }
    }
    return nearest;
}

int BKRemoveRepeatedIndices(const int* indices, int count, bool closed, int* out)
{
    if (count <= 1)
        return 0;
    // An open list is copied unchanged, repeats included, unless all its values are equal.
    if (!closed)
    {
        bool allEqual = true;
        for (int i = 1; i < count && allEqual; ++i)
            allEqual = indices[i] == indices[0];
        if (allEqual)
            return 0;
        for (int i = 0; i < count; ++i)
            out[i] = indices[i];
        return count;
    }
    int written = 0;
    out[written++] = indices[0];
    // Compares with the last value kept, so a run shrinks to one: 5 5 7 7 9 5 becomes 5 7 9 5, and
    // dropping the closing 5 leaves 3 entries. Neighbours now differ, so one drop is enough.
    for (int i = 1; i < count; ++i)
        if (indices[i] != out[written - 1])
            out[written++] = indices[i];
    if (written > 1 && out[written - 1] == out[0])
        --written;
    return written > 1 ? written : 0;
}

bool BKIntersectRayPolygonFan(const BKVector* points, int count, const BKVector& o,
                              const BKVector& d, BKVector& point, float& t)
{
    if (count <= 2)
        return false;
    for (int i = 1; i < count - 1; ++i)
    {
        BKTriangleIndices triangle{{0, i, i + 1}};
        BKVector n;
        // The normal can stay unnormalised, because the plane test cancels its length and the
        // crossings test uses just its largest axis. Degenerate triangles are skipped.
        if (triangle.ComputeNormal(points, n, false) &&
            BKIntersectRayTriangle(points, triangle.m_aiIndex, n, o, d, point, t))
            return true;
    }
    return false;
}

bool BKIntersectRayIndexedPolygon(const BKVector* points, const int* indices, int count,
                                  const BKVector& o, const BKVector& d, BKVector& point, float& t)
{
    if (count <= 2)
        return false;
    for (int i = 1; i < count - 1; ++i)
    {
        BKTriangleIndices triangle{{indices[0], indices[i], indices[i + 1]}};
        BKVector n;
        if (triangle.ComputeNormal(points, n, false) &&
            BKIntersectRayTriangle(points, triangle.m_aiIndex, n, o, d, point, t))
            return true;
    }
    return false;
}
