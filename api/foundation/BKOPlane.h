// BKPlane, the plane value a x + b y + c z + d = 0, and the partitioners that decide
// whether points, polygons, segments and boxes lie in a region bounded by planes (the view
// frustum among them).
#pragma once

#include "BKOArray.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKBoundingBox;

// The normal (a, b, c) points to the positive side and need not be of unit length.
struct BKPlane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr BKPlane() = default;
    constexpr BKPlane(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}

    constexpr void Set(float pa, float pb, float pc, float pd)
    {
        a = pa;
        b = pb;
        c = pc;
        d = pd;
    }

    // The unit normal; (0, 0, 0) and false for a zero normal.
    bool GetNormal(BKVector& out) const;
    // Stores the unit normal; a zero normal gives (0, 0, 0, 0) and false.
    bool SetFromPointNormal(const BKVector& point, const BKVector& normal);
    // Normal (p2 - p1) x (p3 - p1), not normalised; collinear points give (0, 0, 0, 0).
    void SetFromPoints(const BKVector& p1, const BKVector& p2, const BKVector& p3);

    constexpr float Evaluate(const BKVector& p) const { return a * p.x + b * p.y + c * p.z + d; }
    // Signed distance; FLT_MAX for a zero normal.
    float GetDistance(const BKVector& p) const;
    // -d / |n|^2; FLT_MAX for a zero normal.
    float GetOriginFactor() const;
    // The foot of the perpendicular from the origin.
    void GetPointNearestOrigin(BKVector& out) const;

    // The part of direction v lying in the plane, out untouched and false when there is none
    // (v along the normal, v zero or a zero normal).
    bool ProjectVector(const BKVector& v, BKVector& out) const;
    // Some direction in the plane.
    bool GetInPlaneVector(BKVector& out) const;
    // The foot of the perpendicular from p; false (out still the foot) when p lies on the
    // normal through the point nearest the origin.
    bool ProjectPoint(const BKVector& p, BKVector& out) const;
    // A point of the line both planes share, with the coordinate of the line's dominant axis
    // 0, and the line's unit direction; false, nothing written, for parallel planes.
    bool Intersect(const BKPlane& other, BKVector& point, BKVector* direction = nullptr) const;
    // Moves the plane with a transformation of space; the result has a unit normal.
    bool Transform(const BKMatrix4& matrix);
};

// A plane with the sides it accepts.
class BKPartitionPlane : public BKObject
{
public:
    enum : uint8_t
    {
        ACCEPT_POSITIVE = 1,
        ACCEPT_ON = 2,
        ACCEPT_NEGATIVE = 4,
    };

    BKPartitionPlane();
    // Copies id, plane and flags; the object header stays this object's own.
    BKPartitionPlane(const BKPartitionPlane& other);
    BKPartitionPlane& operator=(const BKPartitionPlane& other);

    int GetID() const { return m_iID; }
    void SetID(int id) { m_iID = id; }
    const BKPlane& GetPlane() const { return m_plane; }
    void SetPlane(const BKPlane& plane) { m_plane = plane; }
    uint8_t GetAcceptFlags() const { return m_ucAcceptFlags; }
    void SetAcceptFlags(uint8_t flags) { m_ucAcceptFlags = flags; }
    // A required plane that does not accept a point puts it outside.
    bool IsRequired() const { return m_bRequired != 0; }
    void SetRequired(bool required) { m_bRequired = required ? 1 : 0; }

    void Transform(const BKMatrix4& matrix) { m_plane.Transform(matrix); }

    // Whether the flags accept the point's side (a value within 1e-30 of 0 is on the plane).
    bool Classify(const BKVector& point) const;
    // A group is on the plane when a point is on it or it straddles the plane, negative
    // when no point is positive (also when empty), else positive.
    bool ClassifyPoints(const BKVectorArray& points) const;
    // The group points[indices[i]], i < count; false for a count below 1. Indices outside
    // the array are ignored.
    bool ClassifyIndexedPoints(const BKVectorArray& points, const int* indices, int count) const;

private:
    bool AcceptsGroup(int on, int positive, int negative) const;

    int32_t m_iID;
    BKPlane m_plane;
    uint8_t m_ucAcceptFlags;
    uint8_t m_bRequired;
};

// Abstract region test.
class BKPartitioner : public BKObject
{
public:
    BKPartitioner();

    // A new copy, or null when it cannot be allocated.
    virtual BKPartitioner* Clone() const = 0;
    virtual void Transform(const BKMatrix4& matrix) = 0;
    virtual bool IsInside(const BKVectorArray& points, const int* indices, int count) const = 0;
    virtual bool IsInside(const BKVectorArray& points) const = 0;
    virtual bool IsInside(const BKVector& point) const = 0;
    virtual bool IsPolygonInside(const BKVectorArray& points, const int* indices,
                                 int count) const = 0;
};

// The region where at least the minimum count of planes accept and no required plane
// rejects; planes are consulted in order and the test stops as soon as enough accepted.
class BKPartitionerPlanes : public BKPartitioner
{
public:
    BKPartitionerPlanes();
    BKPartitionerPlanes(const BKPartitionerPlanes&) = delete;
    BKPartitionerPlanes& operator=(const BKPartitionerPlanes&) = delete;

    // Appends a copy; its index, or -1 when the array cannot grow.
    int AddPlane(const BKPartitionPlane& plane);
    int GetNumPlanes() const { return m_aPlanes.GetCount(); }
    // No range check.
    BKPartitionPlane& GetPlane(int index) { return m_aPlanes[index]; }
    const BKPartitionPlane& GetPlane(int index) const { return m_aPlanes[index]; }
    // -1: all planes.
    void SetMinNumInside(int n) { m_iMinNumInside = n; }
    int GetMinNumInside() const { return m_iMinNumInside; }
    // Takes the other's minimum count and appends copies of its planes; false when the
    // array cannot grow.
    bool CopyFrom(const BKPartitionerPlanes& other);

    BKPartitioner* Clone() const override;
    void Transform(const BKMatrix4& matrix) override;
    bool IsInside(const BKVectorArray& points, const int* indices, int count) const override;
    bool IsInside(const BKVectorArray& points) const override;
    bool IsInside(const BKVector& point) const override;
    // Some part of the polygon's outline lies in the region.
    bool IsPolygonInside(const BKVectorArray& points, const int* indices, int count) const override;

    // Conservative culling test: false only when the box lies wholly on the negative side of
    // a plane. Flags, required marks and the minimum count play no part.
    bool IsBoxInside(const BKBoundingBox& box) const;
    // Up to two points of the segment in the region: the inside endpoints first, then
    // crossings in plane order. False, nothing written, when fewer than two are found.
    bool ClipSegment(const BKVector& p0, const BKVector& p1, BKVector* a = nullptr,
                     BKVector* b = nullptr) const;
    // Moves every plane against its unit normal by the distance.
    void Offset(float distance);
    // Appends the six required, inward-facing planes of the eye-space frustum (rectangle at
    // the near distance, near and far distances along -z) and carries all planes by the
    // inverse of the matrix. False, nothing changed, for a near distance of 0, a singular
    // matrix or when the planes cannot be stored.
    bool SetFrustum(const BKFloatRect& rect, float nearDist, float farDist,
                    const BKMatrix4& matrix);

private:
    int GetRequiredCount() const;
    template <class CLASSIFY> bool IsInsideBy(CLASSIFY classify) const;
    // Whether the point on plane j (that plane counting as accepting) lies in the region.
    bool IsCrossingInside(const BKVector& point, int j) const;

    BKOArray<BKPartitionPlane> m_aPlanes;
    int32_t m_iMinNumInside;
};
