/*
 * Works on axis-aligned boxes stored as a minimum and a maximum corner: it lists corners, faces
 * and edges, grows the box, intersects it with a ray, measures distances and screen coverage, and
 * refits it after a matrix transform. Two corner numberings are in use. The static face and edge
 * tables fit the one GetFaces writes, while GetCorners has its own order, which the plane, pixel
 * and transform methods use because they treat the corners as an unordered set. Growing by points
 * and refitting share the Grow helper, which also works from an inverted start box.
 */
#include "BKOBoundingBox.h"

#include "BKOArray.h"
#include "BKOPlane.h"
#include "BKOValues.h"

#include <climits>
#include <cmath>
#include <cstdint>

// Indices into the corners as GetFaces orders them, not GetCorners. Each face runs
// counter-clockwise seen from outside, so the cross product of its first two edges points along
// the normal in the same row of s_avFaceNormals. Face 0 goes 0, 3, 2: (0,0,-1) x (1,0,0) =
// (0,-1,0).
const int BKBoundingBox::s_aiFaces[6][4] = {
    {0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5},
};

const BKVector BKBoundingBox::s_avFaceNormals[6] = {
    {0.0f, -1.0f, 0.0f}, {0.0f, 1.0f, 0.0f},  {0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, -1.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
};

// Same numbering as s_aiFaces. Each edge runs from the low to the high end of its axis, so {3, 0}
// goes from low z to high z.
const int BKBoundingBox::s_aiEdges[12][2] = {
    {0, 1}, {3, 2}, {4, 5}, {7, 6}, // x
    {0, 4}, {1, 5}, {2, 6}, {3, 7}, // y
    {3, 0}, {2, 1}, {7, 4}, {6, 5}, // z
};

void BKBoundingBox::GetCorners(BKVector corners[8]) const
{
    const BKVector& lo = m_vMin;
    const BKVector& hi = m_vMax;
    corners[0].Set(lo.x, lo.y, lo.z);
    corners[1].Set(hi.x, lo.y, lo.z);
    corners[2].Set(hi.x, hi.y, lo.z);
    corners[3].Set(lo.x, hi.y, lo.z);
    corners[4].Set(lo.x, lo.y, hi.z);
    corners[5].Set(hi.x, lo.y, hi.z);
    corners[6].Set(hi.x, hi.y, hi.z);
    corners[7].Set(lo.x, hi.y, hi.z);
}

// The corners are always written; faces and normals may be null and are then skipped, otherwise
// each needs room for six entries.
void BKBoundingBox::GetFaces(BKVector corners[8], int (*faces)[4], BKVector* normals) const
{
    const BKVector& lo = m_vMin;
    const BKVector& hi = m_vMax;
    corners[0].Set(lo.x, lo.y, hi.z);
    corners[1].Set(hi.x, lo.y, hi.z);
    corners[2].Set(hi.x, lo.y, lo.z);
    corners[3].Set(lo.x, lo.y, lo.z);
    corners[4].Set(lo.x, hi.y, hi.z);
    corners[5].Set(hi.x, hi.y, hi.z);
    corners[6].Set(hi.x, hi.y, lo.z);
    corners[7].Set(lo.x, hi.y, lo.z);
    for (int f = 0; f < 6; ++f)
    {
        if (faces)
        {
            for (int k = 0; k < 4; ++k)
                faces[f][k] = s_aiFaces[f][k];
        }
        if (normals)
            normals[f] = s_avFaceNormals[f];
    }
}

namespace
{
inline float& Axis(BKVector& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
inline float Axis(const BKVector& v, int i)
{
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

// Lowers the minimum and (separately) raises the maximum to take p in.
inline bool Grow(BKVector& lo, BKVector& hi, const BKVector& p)
{
    bool changed = false;
    if (p.x < lo.x)
    {
        lo.x = p.x;
        changed = true;
    }
    if (p.x > hi.x)
    {
        hi.x = p.x;
        changed = true;
    }
    if (p.y < lo.y)
    {
        lo.y = p.y;
        changed = true;
    }
    if (p.y > hi.y)
    {
        hi.y = p.y;
        changed = true;
    }
    if (p.z < lo.z)
    {
        lo.z = p.z;
        changed = true;
    }
    if (p.z > hi.z)
    {
        hi.z = p.z;
        changed = true;
    }
    return changed;
}
} // namespace

bool BKBoundingBox::Expand(const BKBoundingBox& other)
{
    bool changed = false;
    for (int i = 0; i < 3; ++i)
    {
        float& lo = Axis(m_vMin, i);
        float& hi = Axis(m_vMax, i);
        const float otherLo = Axis(other.m_vMin, i);
        const float otherHi = Axis(other.m_vMax, i);
        if (otherLo < lo)
        {
            lo = otherLo;
            changed = true;
        }
        if (otherHi > hi)
        {
            hi = otherHi;
            changed = true;
        }
    }
    return changed;
}

bool BKBoundingBox::Expand(const BKVectorArray& points)
{
    bool changed = false;
    const int n = points.GetCount();
    // The non-short-circuiting |= matters: Grow must run for every point, even once a change has
    // been seen.
    for (int i = 0; i < n; ++i)
        changed |= Grow(m_vMin, m_vMax, points[i]);
    return changed;
}

// The indices are not checked against the size of points. A count below 1 changes nothing and
// returns false.
bool BKBoundingBox::Expand(const BKVector* points, const int* indices, int count)
{
    if (!points || !indices)
        return false;
    bool changed = false;
    for (int i = 0; i < count; ++i)
        changed |= Grow(m_vMin, m_vMax, points[indices[i]]);
    return changed;
}

// The direction need not have unit length: t counts in multiples of it. On a miss neither t nor
// hitPoint is written.
bool BKBoundingBox::IntersectRay(const float* origin, const float* direction, float* t,
                                 float* hitPoint) const
{
    const float lo[3] = {m_vMin.x, m_vMin.y, m_vMin.z};
    const float hi[3] = {m_vMax.x, m_vMax.y, m_vMax.z};
    float candidate[3] = {0.0f, 0.0f, 0.0f};
    bool outside[3] = {false, false, false};
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (origin[i] < lo[i])
        {
            candidate[i] = lo[i];
            outside[i] = true;
            inside = false;
        }
        else if (origin[i] > hi[i])
        {
            candidate[i] = hi[i];
            outside[i] = true;
            inside = false;
        }
    }
    if (inside)
    {
        if (hitPoint)
        {
            for (int i = 0; i < 3; ++i)
                hitPoint[i] = origin[i];
        }
        if (t)
            *t = 0.0f;
        return true;
    }

    // The ray enters through the candidate plane it reaches last.
    float tAxis[3];
    for (int i = 0; i < 3; ++i)
        tAxis[i] =
            outside[i] && direction[i] != 0.0f ? (candidate[i] - origin[i]) / direction[i] : -1.0f;
    int axis = 0;
    if (tAxis[1] > tAxis[axis])
        axis = 1;
    if (tAxis[2] > tAxis[axis])
        axis = 2;
    const float tHit = tAxis[axis];
    if (tHit < 0.0f)
        return false;

    float hit[3];
    for (int i = 0; i < 3; ++i)
    {
        if (i == axis)
        {
            // Copied rather than computed, so rounding cannot move the hit off its face.
            hit[i] = candidate[i];
            continue;
        }
        hit[i] = origin[i] + tHit * direction[i];
        if (hit[i] < lo[i] || hit[i] > hi[i])
            return false;
    }
    if (hitPoint)
    {
        for (int i = 0; i < 3; ++i)
            hitPoint[i] = hit[i];
    }
    if (t)
        *t = tHit;
    return true;
}

// Clamps the offset from the centre to the half extents; what the clamp cuts off is the distance.
// With half extents of 5 and an offset of (8,9,0), the clamped offset is (5,5,0), the rest (3,4,0)
// and the result 5. A point inside gives 0.
float BKBoundingBox::GetDistance(const BKVector& p, BKVector* nearest) const
{
    const BKVector half = GetExtent() * 0.5f;
    const BKVector center = m_vMin + half;
    const BKVector v = p - center;
    BKVector clamped = v;
    float distSq = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float& c = Axis(clamped, i);
        const float h = Axis(half, i);
        if (c < -h)
            c = -h;
        else if (c > h)
            c = h;
        const float diff = Axis(v, i) - c;
        distSq += diff * diff;
    }
    if (nearest)
        *nearest = center + clamped;
    return std::sqrt(distSq);
}

void BKBoundingBox::GetPlaneDistanceRange(const BKPlane& plane, BKFloatRange& range) const
{
    range.SetUndefined();
    if (!IsValid())
        return;
    BKVector corners[8];
    GetCorners(corners);
    // Distance to a plane is linear in position, so its extremes over the box lie at corners.
    for (const BKVector& corner : corners)
        range.Expand(plane.GetDistance(corner));
}

bool BKBoundingBox::GetScreenPixelArea(const BKPlane& plane, int viewportWidth, int viewportHeight,
                                       PixelProjector project, void* context, int& area) const
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    BKVector corners[8];
    GetCorners(corners);
    for (const BKVector& corner : corners)
    {
        // One corner on the negative side rejects the whole box, and area stays unwritten.
        if (plane.Evaluate(corner) < 0.0f)
            return false;
        int x = 0, y = 0;
        if (!project || !project(context, corner, x, y))
            continue;
        x = x < 0 ? 0 : (x > viewportWidth ? viewportWidth : x);
        y = y < 0 ? 0 : (y > viewportHeight ? viewportHeight : y);
        if (x < x0)
            x0 = x;
        if (x > x1)
            x1 = x;
        if (y < y0)
            y0 = y;
        if (y > y1)
            y1 = y;
    }
    // Differences in 64 bits: with no corner projected they start from INT_MAX.
    const int64_t width = static_cast<int64_t>(x1) - x0;
    const int64_t height = static_cast<int64_t>(y1) - y0;
    if (width < 0 || height < 0)
        return false;
    // Both border pixels count: x 10..19 and y 5..9 give 10 * 5 = 50. The product is formed in 64
    // bits and capped at INT_MAX.
    const int64_t pixels = (width + 1) * (height + 1);
    area = pixels > INT_MAX ? INT_MAX : static_cast<int>(pixels);
    return true;
}

bool BKBoundingBox::Transform(const BKMatrix4& matrix)
{
    if (!IsValid())
        return false;
    BKVector corners[8];
    GetCorners(corners);
    // Inverted start, so the first corner sets both ends. The result encloses the transformed
    // corners and can be larger than the rotated shape: a unit square turned by 45 degrees gets
    // sides of about 1.41, and repeated rotations keep adding to it.
    BKVector lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    for (BKVector& corner : corners)
    {
        corner.TransformPoint(matrix);
        Grow(lo, hi, corner);
    }
    m_iKind = 1;
    m_vMin = lo;
    m_vMax = hi;
    return true;
}
