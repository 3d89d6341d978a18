/*
 * Builds rings, filled circles, cylinders, truncated cones and cones as points in a node set plus
 * polygons that index them. Circles and rings hand the node set a fresh coordinate array and
 * number from 0, while the solids append behind the nodes already present and offset their
 * indices. Caps are made as separate circles and appended with their own rim points, so wall and
 * cap share no nodes. The variants between two points build the solid along +z from the origin
 * first, then rotate and move just the nodes they added.
 */
#include "BKOTessellation.h"

#include "BKOArray.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"

#include <climits>
#include <cmath>
#include <new>

namespace
{
constexpr float kTwoPi = 2.0f * 3.1415927f;

// Step 0 lies on +y and the steps run counterclockwise seen from +z: with radius 1 and four steps
// the points are (0, 1), (-1, 0), (0, -1), (1, 0). The windings chosen for the polygons below
// depend on this direction.
BKVector CirclePoint(const BKVector& centre, float radius, int i, float step)
{
    const float t = static_cast<float>(i) * step;
    return BKVector(centre.x - std::sin(t) * radius, centre.y + std::cos(t) * radius, centre.z);
}

// The node set's coordinate array, made when it has none, for the caller to write: the set
// is marked stale.
BKVectorArray* Coordinates(BKNodes& nodes)
{
    if (!nodes.GetCoordinates())
    {
        BKVectorArray* coordinates = new (std::nothrow) BKVectorArray;
        if (!coordinates)
        {
            BKReportAllocError("BKTessellate()", __FILE__, __LINE__);
            return nullptr;
        }
        nodes.SetCoordinates(coordinates);
    }
    nodes.MarkStale();
    return nodes.GetCoordinates();
}

// Allocates a variable-layout face set for n polygons of m references in total.
bool AllocateFaces(BKIFS& ifs, int64_t n, int64_t m)
{
    // The counts arrive in 64 bits so that products such as 3 * n are tested before they are
    // narrowed to int.
    if (n > INT_MAX || m > INT_MAX)
        return false;
    return ifs.Allocate(static_cast<int>(n), static_cast<int>(m), false, 0, false, false, false);
}

// Appends a piece's points to the node set and its polygons, renumbered behind the nodes
// already there, to the face set.
bool AppendPiece(const BKIFS& piece, const BKVectorArray& points, BKIFS& ifs, BKNodes& nodes)
{
    BKVectorArray* coordinates = Coordinates(nodes);
    if (!coordinates)
        return false;
    // Read before the points are added: the piece numbers its nodes from 0, so its node 0 ends up
    // at this index.
    const int offset = coordinates->GetCount();
    return coordinates->AddGrow(points) && ifs.Append(piece, offset);
}

// A filled circle, moved by the offset when given, appended as a piece.
bool AppendDisk(float radius, int n, bool faceDown, const BKVector* offset, BKIFS& ifs,
                BKNodes& nodes)
{
    BKIFS disk;
    BKNodes diskNodes;
    if (!BKTessellateCircle(radius, n, faceDown, &disk, diskNodes))
        return false;
    BKVectorArray* points = diskNodes.GetCoordinates();
    if (offset)
    {
        points->Translate(offset->x, offset->y, offset->z);
        diskNodes.MarkStale();
    }
    return AppendPiece(disk, *points, ifs, nodes);
}

// Carries the nodes from first on from the +z frame at the origin to the start point and
// the direction.
void PlaceAlong(BKNodes& nodes, int first, const BKVector& start, const BKVector& direction)
{
    // The solid must still be at the origin here, since the rotation turns about the origin and
    // the move to the start point comes after it.
    BKVector d = direction;
    d.Normalize();
    BKMatrix4 m;
    BKRotationFromZ(d, m);
    m.PreTranslate(start);
    nodes.GetCoordinates()->TransformPoints(m, first);
    nodes.MarkStale();
}

// A node set without a coordinate array counts as empty.
int NumNodes(const BKNodes& nodes)
{
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    return coordinates ? coordinates->GetCount() : 0;
}
} // namespace

bool BKTessellateRing(const BKVector& centre, float radius, int n, BKIFS* ifs, BKNodes& nodes)
{
    // Each line takes two references, so with faces wanted n may not exceed half of INT_MAX.
    if (n < 1 || (ifs && n > INT_MAX / 2))
        return false;
    BKVectorArray* points = new (std::nothrow) BKVectorArray;
    if (!points || !points->Alloc(n, -1, true))
    {
        delete points;
        return BKReportAllocError("BKTessellateRing()", __FILE__, __LINE__);
    }
    const float step = kTwoPi / static_cast<float>(n);
    for (int i = 0; i < n; ++i)
        (*points)[i] = CirclePoint(centre, radius, i, step);
    // From here the node set holds the array, so the failure returns below do not delete it. The
    // indices can start at 0 because the ring's points are the whole array.
    nodes.SetCoordinates(points);
    if (!ifs)
        return true;
    if (!AllocateFaces(*ifs, n, 2 * static_cast<int64_t>(n)))
        return false;
    ifs->SetFixedPolygonSize(2);
    for (int i = 0; i < n; ++i)
    {
        // The last line closes the ring: for n = 4 the lines are 0-1, 1-2, 2-3 and 3-0.
        const int line[2] = {i, i + 1 < n ? i + 1 : 0};
        if (!ifs->AddPolygon(line, 2, -1))
            return false;
    }
    return true;
}

bool BKTessellateCircle(float radius, int n, bool faceDown, BKIFS* ifs, BKNodes& nodes)
{
    // INT_MAX itself is refused even without faces, because the centre makes n + 1 points.
    if (n < 1 || n == INT_MAX || (ifs && n > INT_MAX / 3))
        return false;
    BKVectorArray* points = new (std::nothrow) BKVectorArray;
    if (!points || !points->Alloc(n + 1, -1, true))
    {
        delete points;
        return BKReportAllocError("BKTessellateCircle()", __FILE__, __LINE__);
    }
    const BKVector centre(0.0f, 0.0f, 0.0f);
    const float step = kTwoPi / static_cast<float>(n);
    (*points)[0] = centre;
    for (int i = 0; i < n; ++i)
        (*points)[i + 1] = CirclePoint(centre, radius, i, step);
    nodes.SetCoordinates(points);
    if (!ifs)
        return true;
    if (!AllocateFaces(*ifs, n, 3 * static_cast<int64_t>(n)))
        return false;
    ifs->SetFixedPolygonSize(3);
    for (int i = 0; i < n; ++i)
    {
        // Facing +z the fan runs k = 1 to n, facing -z from n down to 1, reversed.
        const int k = faceDown ? n - i : i + 1;
        // Node 0 is the centre and the rim is 1 to n, so the wrap goes to 1. For n = 4 the upward
        // fan is {0,1,2} to {0,4,1}; the downward one starts with {0,1,4} and ends with {0,2,1}.
        const int next = k < n ? k + 1 : 1;
        const int up[3] = {0, k, next};
        const int down[3] = {0, next, k};
        if (!ifs->AddPolygon(faceDown ? down : up, 3, -1))
            return false;
    }
    return true;
}

// The rings stay in planes of constant z even when the end point is off the z axis, which gives a
// slanted solid. The meaning of outward assumes an end on the +z side, since a negative z would
// turn the wall's winding round.
bool BKTessellateFrustumTo(float r0, float r1, const BKVector& end, int n, bool outward,
                           bool capStart, bool capEnd, BKIFS& ifs, BKNodes& nodes, int sections)
{
    if (n < 1 || sections < 1)
        return false;
    const int64_t quads = static_cast<int64_t>(n) * sections;
    // One ring more than there are sections: (sections + 1) * n nodes.
    const int64_t ringNodes = quads + n;
    BKVectorArray* coordinates = Coordinates(nodes);
    // The node total is tested before the faces are allocated, which also keeps 4 * quads within
    // 64 bits.
    if (!coordinates || ringNodes + coordinates->GetCount() > INT_MAX ||
        !AllocateFaces(ifs, quads, 4 * quads))
        return false;
    const int first = coordinates->GetCount();
    if (!coordinates->Resize(first + static_cast<int>(ringNodes), -1, true))
        return BKReportAllocError("BKTessellateFrustumTo()", __FILE__, __LINE__);
    const float step = kTwoPi / static_cast<float>(n);
    for (int m = 0; m <= sections; ++m)
    {
        // The last ring sits exactly at the end point with r1.
        const float f = static_cast<float>(m) / static_cast<float>(sections);
        const BKVector centre = m == sections ? end : end * f;
        const float radius = m == sections ? r1 : r0 + (r1 - r0) * f;
        // The pointer is taken only after the resize, which may move the array.
        BKVector* ring = coordinates->GetData() + first + static_cast<int64_t>(m) * n;
        for (int j = 0; j < n; ++j)
            ring[j] = CirclePoint(centre, radius, j, step);
    }
    for (int i = 0; i < sections; ++i)
    {
        const int a = first + i * n;
        const int b = a + n;
        for (int j = 0; j < n; ++j)
        {
            const int j1 = j + 1 < n ? j + 1 : 0;
            // Counterclockwise seen from outside. With n = 4 and first = 0, the last quad of the
            // first section is {3,0,4,7}, joining the ring's end back to its beginning.
            const int out[4] = {a + j, a + j1, b + j1, b + j};
            const int in[4] = {a + j1, a + j, b + j, b + j1};
            if (!ifs.AddPolygon(outward ? out : in, 4, -1))
                return false;
        }
    }
    // An outward solid has its start cap facing -z and its end cap facing +z; an inward one has
    // both reversed. Only the end cap needs an offset, as the start ring is centred on the origin.
    if (capStart && !AppendDisk(r0, n, outward, nullptr, ifs, nodes))
        return false;
    if (capEnd && !AppendDisk(r1, n, !outward, &end, ifs, nodes))
        return false;
    return true;
}

bool BKTessellateCylinderZ(float r0, float r1, float length, int n, bool outward, bool capStart,
                           bool capEnd, BKIFS& ifs, BKNodes& nodes, int sections)
{
    return BKTessellateFrustumTo(r0, r1, BKVector(0.0f, 0.0f, length), n, outward, capStart, capEnd,
                                 ifs, nodes, sections);
}

bool BKTessellateCone(float radius, float height, int n, bool outward, bool cap, bool sharedApex,
                      BKIFS& ifs, BKNodes& nodes)
{
    if (n < 1)
        return false;
    // The base disk faces -z: out of the cone, or into it for an inward cone.
    BKIFS disk;
    BKNodes diskNodes;
    // Needed even without a cap, because the side takes its rim points from this disk.
    if (!BKTessellateCircle(radius, n, outward, &disk, diskNodes))
        return false;
    const BKVectorArray& diskPoints = *diskNodes.GetCoordinates();
    BKVectorArray* coordinates = Coordinates(nodes);
    // Separate apex nodes all lie at the same point but let every side triangle have its own
    // normal there.
    const int apexCount = sharedApex ? 1 : n;
    if (!coordinates ||
        static_cast<int64_t>(coordinates->GetCount()) + n + apexCount + n + 1 > INT_MAX)
        return false;
    const int first = coordinates->GetCount();
    // Skips the disk's centre at index 0. With n = 4, separate apexes and an empty node set, the
    // rim becomes nodes 0 to 3, the apexes 4 to 7, and a cap adds its centre as 8 and its own rim
    // as 9 to 12.
    if (!coordinates->AddGrow(diskPoints.GetData() + 1, n) ||
        !coordinates->Resize(first + n + apexCount, -1, true))
        return BKReportAllocError("BKTessellateCone()", __FILE__, __LINE__);
    for (int k = 0; k < apexCount; ++k)
        (*coordinates)[first + n + k] = BKVector(0.0f, 0.0f, height);
    if (!AllocateFaces(ifs, n, 3 * static_cast<int64_t>(n)))
        return false;
    ifs.SetFixedPolygonSize(3);
    for (int i = 0; i < n; ++i)
    {
        const int a = first + i;
        const int next = first + (i + 1 < n ? i + 1 : 0);
        const int apex = first + n + (sharedApex ? 0 : i);
        const int out[3] = {a, next, apex};
        const int in[3] = {next, a, apex};
        if (!ifs.AddPolygon(outward ? out : in, 3, -1))
            return false;
    }
    return !cap || AppendPiece(disk, diskPoints, ifs, nodes);
}

// A zero direction, or one already along +z, leaves the identity.
void BKRotationFromZ(const BKVector& direction, BKMatrix4& out)
{
    out.SetIdentity();
    if (direction.IsZero())
        return;
    const float angle = BK_UNIT_Z.GetAngle(direction);
    if (angle == 0.0f)
        return;
    BKVector d = direction;
    d.Normalize();
    BKVector axis = BK_UNIT_Z.Cross(d);
    // The angle is not zero, so a vanishing cross product means the direction is opposite to +z.
    // It gives no axis to turn about, and the half turn is made about x instead.
    if (axis.IsZero())
    {
        out.RotateTransposed(BK_UNIT_X, angle);
        return;
    }
    axis.Normalize();
    out.RotateTransposed(axis, angle);
    // Then the twist about d that takes the image of +x towards d x z.
    BKVector x = BK_UNIT_X;
    x.TransformVector(out);
    BKVector w = d.Cross(BK_UNIT_Z);
    w.Normalize();
    out.RotateTransposed(d, -x.GetAngle(w));
}

bool BKTessellateCylinderBetween(const BKVector& start, const BKVector& end, float r0, float r1,
                                 int n, bool outward, bool capStart, bool capEnd, BKIFS& ifs,
                                 BKNodes& nodes, int sections)
{
    // Counted before building, so that placing moves the new wall and caps but not solids added
    // earlier.
    const int first = NumNodes(nodes);
    const BKVector d = end - start;
    // A length is never negative, so the solid is built towards +z as the outward winding
    // requires, and the rotation that follows keeps that winding.
    if (!BKTessellateCylinderZ(r0, r1, d.GetLength(), n, outward, capStart, capEnd, ifs, nodes,
                               sections))
        return false;
    PlaceAlong(nodes, first, start, d);
    return true;
}

bool BKTessellateConeBetween(const BKVector& baseCentre, const BKVector& apex, float radius, int n,
                             bool outward, bool cap, bool sharedApex, BKIFS& ifs, BKNodes& nodes)
{
    // As for the cylinder, marks where the new nodes begin; the base centre goes to the origin and
    // the apex to +z until they are placed.
    const int first = NumNodes(nodes);
    const BKVector d = apex - baseCentre;
    if (!BKTessellateCone(radius, d.GetLength(), n, outward, cap, sharedApex, ifs, nodes))
        return false;
    PlaceAlong(nodes, first, baseCentre, d);
    return true;
}
