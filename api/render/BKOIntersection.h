// The geometric tests behind picking: lines against planes, rays against triangles, polygons,
// spheres and thick segments, point-in-polygon, and polygon normals, centres and nearest
// nodes and edges. Polygons are index lists into point arrays, as face sets hold them.
// Nothing here allocates or keeps state; degenerate input gives false or the normal (0, 0, 1).
#pragma once

#include "BKOMath.h"

// Three indices of a triangle into a point array.
struct BKTriangleIndices
{
    int m_aiIndex[3];

    // As BKTriangleNormal on the three indexed points.
    bool ComputeNormal(const BKVector* points, BKVector& normal, bool unit) const;
};

// The point p + t d where the line meets the plane through q with normal n (t in units of d).
// False, nothing written, when the line is parallel to the plane.
bool BKIntersectLinePlane(const BKVector& n, const BKVector& q, const BKVector& p,
                          const BKVector& d, BKVector* point, float* t);

// Crossings test in the coordinate plane most nearly parallel to the polygon with normal n.
// A point on an edge may count either way.
bool BKIsPointInPolygon(const BKVector& n, const BKVector* points, const int* indices, int count,
                        const BKVector& x);

// Strictly between a and b on the segment, or equal to an end (relative tolerance).
bool BKIsPointOnSegment(const BKVector& a, const BKVector& b, const BKVector& x);

// The ray o + t d (t >= 0) against the triangle of the three indices with normal n.
bool BKIntersectRayTriangle(const BKVector* points, const int* indices, const BKVector& n,
                            const BKVector& o, const BKVector& d, BKVector& point, float& t);

// The nearer crossing of the line o + t d with the sphere (t negative when o is inside).
// With g > 0 the radius grows by g per unit of distance from o, a tolerance constant on
// screen. Without outputs only the test is made.
bool BKIntersectRaySphere(const BKVector& c, float r, const BKVector& o, const BKVector& d, float g,
                          BKVector* point, float* t);

// The closest points of the line p0 + s (p1 - p0) and the line o + t d. False when either
// direction is zero or the lines are parallel.
bool BKClosestPointsOfLines(const BKVector& p0, const BKVector& p1, const BKVector& o,
                            const BKVector& d, BKVector& onSegment, BKVector& onRay, float* s,
                            float* t);

// The ray against the segment p0-p1 thickened to radius r (grown by g as for the sphere):
// the point on the segment and the ray parameter t of the entry, roughly.
bool BKIntersectRayCylinder(const BKVector& p0, const BKVector& p1, float r, const BKVector& o,
                            const BKVector& d, float g, BKVector* point, float& t);

// Mean of the listed points, through points[remap[list[i]]] when a remap list is given.
// count must be at least 1.
void BKComputePolygonCentroid(const int* indices, int count, const BKVector* points,
                              BKVector& centre, const int* remap);

// Unit normal of the largest fan triangle from node 0 (corner nodes only for 6 and 8 nodes);
// (0, 0, 1) for 2 or fewer nodes or a degenerate polygon. Without a list the nodes are the
// first count points.
void BKComputePolygonNormal(const int* indices, int count, const BKVector* points,
                            BKVector& normal);

// (p1 - p0) x (p2 - p0), unit when asked; (0, 0, 1) and false when degenerate.
bool BKTriangleNormal(const BKVector& p0, const BKVector& p1, const BKVector& p2, BKVector& normal,
                      bool unit);

// The list value whose point is nearest x (the first on ties); -1 for an empty list.
int BKFindNearestNode(const int* indices, int count, const BKVector* points, const BKVector& x);

// Index of the edge (list[i], list[i + 1]; the last one closing to list[0]) whose infinite
// line is nearest x; the closing edge wins ties. -1 for an empty list.
int BKFindNearestEdge(const int* indices, int count, const BKVector* points, const BKVector& x);

// Copies the list without repeated consecutive values (for a closed polygon also without a
// last value equal to the first) into out, which holds count entries; returns the number
// written, 0 when every value is the same.
int BKRemoveRepeatedIndices(const int* indices, int count, bool closed, int* out);

// The ray against the fan triangles (0, i, i + 1) of a polygon; the first triangle hit in
// fan order gives the point and t.
bool BKIntersectRayPolygonFan(const BKVector* points, int count, const BKVector& o,
                              const BKVector& d, BKVector& point, float& t);
bool BKIntersectRayIndexedPolygon(const BKVector* points, const int* indices, int count,
                                  const BKVector& o, const BKVector& d, BKVector& point, float& t);
