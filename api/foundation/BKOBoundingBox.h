// BKBoundingBox: the axis-aligned box of node sets, parts, scenes and the cells of the
// bounding-volume trees. A plain 28-byte value; no operation allocates.
#pragma once

#include "BKOMath.h"

#include <cstdint>

class BKDrawContext;
class BKVectorArray;
struct BKFloatRange;
struct BKPlane;
struct BKRGBColor;

// Valid when min <= max on every axis. The undefined box (min 1e30, max -1e30) is invalid
// and growing it by a point or a valid box gives exactly that point or box.
//
// Corners are numbered 0 (min x, min y, min z), 1 (max, min, min), 2 (max, max, min),
// 3 (min, max, min), then 4 to 7 the same at max z.
class BKBoundingBox
{
public:
    // The drawing layout of GetFaces: corners g0 (min x, min y, max z), g1 (max, min, max),
    // g2 (max, min, min), g3 (min, min, min), g4 to g7 the same at max y; six faces of four
    // corners each, counter-clockwise seen from outside.
    static const int s_aiFaces[6][4];
    static const BKVector s_avFaceNormals[6];
    // The twelve edges as pairs of drawing-layout corners, each running from the minimum to
    // the maximum of its axis: four along x, then four along y, then four along z.
    static const int s_aiEdges[12][2];

    BKBoundingBox() : m_iKind(1) {}
    BKBoundingBox(const BKVector& min, const BKVector& max) : m_iKind(1), m_vMin(min), m_vMax(max)
    {
    }
    BKBoundingBox(float xmin, float ymin, float zmin, float xmax, float ymax, float zmax)
        : m_iKind(1), m_vMin(xmin, ymin, zmin), m_vMax(xmax, ymax, zmax)
    {
    }

    // Copies the corners; the kind becomes 1. Assignment copies the kind too.
    void Set(const BKBoundingBox& other)
    {
        m_iKind = 1;
        m_vMin = other.m_vMin;
        m_vMax = other.m_vMax;
    }
    // Exact comparison of the corners; the kind is not compared.
    bool operator==(const BKBoundingBox& other) const
    {
        return m_vMin == other.m_vMin && m_vMax == other.m_vMax;
    }
    bool operator!=(const BKBoundingBox& other) const { return !(*this == other); }

    bool IsValid() const
    {
        return m_vMin.x <= m_vMax.x && m_vMin.y <= m_vMax.y && m_vMin.z <= m_vMax.z;
    }
    void SetUndefined()
    {
        m_vMin.Set(1e30f, 1e30f, 1e30f);
        m_vMax.Set(-1e30f, -1e30f, -1e30f);
    }
    void Zero()
    {
        m_vMin.Set(0.0f, 0.0f, 0.0f);
        m_vMax.Set(0.0f, 0.0f, 0.0f);
    }
    void Inflate(float d)
    {
        m_vMin -= BKVector(d, d, d);
        m_vMax += BKVector(d, d, d);
    }

    BKVector GetExtent() const { return m_vMax - m_vMin; }
    float GetMaxExtent() const { return GetExtent().GetMaxComponent(); }
    // Half the diagonal.
    float GetRadius() const { return GetExtent().GetLength() * 0.5f; }
    BKVector GetCenter() const { return m_vMin + GetExtent() * 0.5f; }

    void GetCorners(BKVector corners[8]) const;
    // The drawing-layout corners, and optionally the face table and its outward normals.
    void GetFaces(BKVector corners[8], int (*faces)[4] = nullptr,
                  BKVector* normals = nullptr) const;

    // Bounds included.
    bool Contains(const BKVector& p) const
    {
        return m_vMin.x <= p.x && p.x <= m_vMax.x && m_vMin.y <= p.y && p.y <= m_vMax.y &&
               m_vMin.z <= p.z && p.z <= m_vMax.z;
    }

    // Each grows the box and is true when any of the six floats changed. The other box's
    // validity is not tested.
    bool Expand(const BKBoundingBox& other);
    bool Expand(const BKVectorArray& points);
    // The points points[indices[i]] for i below count.
    bool Expand(const BKVector* points, const int* indices, int count);

    // The first hit of the ray origin + t direction (t >= 0) with the box; an origin inside
    // or on the box hits at t = 0. Outputs (three floats for the point) are written only on
    // a hit and may be null.
    bool IntersectRay(const float* origin, const float* direction, float* t = nullptr,
                      float* hitPoint = nullptr) const;
    // Distance of p from the box (0 inside or on it) and the nearest point of the box.
    float GetDistance(const BKVector& p, BKVector* nearest = nullptr) const;
    // The range of the corners' signed distances from the plane; undefined for an invalid
    // box or a plane with a zero normal.
    void GetPlaneDistanceRange(const BKPlane& plane, BKFloatRange& range) const;

    // Projects a world point to window pixels; false when the point does not project.
    using PixelProjector = bool (*)(void* context, const BKVector& point, int& x, int& y);
    // The pixel area of the rectangle around the projected corners, each clamped into the
    // viewport. False when a corner lies on the negative side of the plane or no corner
    // projects.
    bool GetScreenPixelArea(const BKPlane& plane, int viewportWidth, int viewportHeight,
                            PixelProjector project, void* context, int& area) const;

    // Replaces the box by the box of its transformed corners, which encloses the transformed
    // box. False, unchanged, for an invalid box.
    bool Transform(const BKMatrix4& matrix);

    // Immediate mode in the current context: the six faces (normals, no colour), or the
    // twelve edges in the colour or else red along x, green along y and blue along z. With
    // labels every edge also gets its axis coordinates as value labels of the draw context.
    // Defined with the rendering layer (BKOBoundingBoxDraw.cpp), which owns the draw context.
    void Draw(BKDrawContext& drawContext, bool solid, bool labels,
              const BKRGBColor* color = nullptr) const;

    // Set to 1 by the constructors and Set; it carries no meaning here.
    int32_t m_iKind;
    BKVector m_vMin;
    BKVector m_vMax;
};
