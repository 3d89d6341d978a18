// The surface intersectors: what the data model's surface extraction asks per element and
// per cut edge, for a cut plane (BKPlaneIntersector) or an iso surface
// (BKIsoSurfaceIntersector). An intersector lives for one extraction and owns none of the
// arrays it is given.
//
// The cut-edge order table: row mask (bit k = edge k of the element type cut) lists the cut
// edges in the order in which their cut points are joined; where the section falls apart
// into separate polygons (corners of one side not joined by edges), the row lists one
// polygon after the other and BKIsIntersectionCasePolygonStart marks the first entry of
// each. Rows are padded with -1; callers keep 0 <= mask < 4096 and 0 <= i < 12.
#pragma once

#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOMath.h"
#include "BKOValues.h"

#include <cstdint>

class BKCutPlaneSettings;
class BKDataFEMElements;
class BKIsoSurfaceSettings;

constexpr int BK_INTERSECTION_CASE_ROWS = 4096;
constexpr int BK_INTERSECTION_CASE_ROW_LENGTH = 12;

int BKGetIntersectionCaseEdge(int mask, int i);
bool BKIsIntersectionCasePolygonStart(int mask, int i);

// The side of a point for a cut plane: inside when normal . P > d, in float.
struct BKCutPlaneTest
{
    BKVector normal;
    float d = 0.0f;

    bool IsInside(const BKVector& p) const { return normal.Dot(p) > d; }
    // Whether the box may hold points on both sides: false only when it holds no point (it
    // is invalid) or when every point of it is sure to give IsInside the same answer.
    bool MayCut(const BKBoundingBox& box) const;

    // MayCut for boxes given in steps across a finite box: the plane's normal . P - d at
    // the box's low corner and per step along each axis, with a margin wider than MayCut's.
    struct Scaled
    {
        float base = 0.0f;
        float step[3] = {};
        float margin = 0.0f;

        // For the box from lo to hi steps.
        bool MayCut(const uint8_t lo[3], const uint8_t hi[3]) const
        {
            float low = base, high = base;
            for (int i = 0; i < 3; ++i)
            {
                const float a = step[i] * lo[i], b = step[i] * hi[i];
                low += a < b ? a : b;
                high += a < b ? b : a;
            }
            return !(low > margin || high < -margin);
        }
    };
    // The test for boxes in that many steps across the box; false when the box is invalid,
    // not finite or too far out for the test in float.
    bool ScaleTo(const BKBoundingBox& box, int steps, Scaled& out) const;

    // A first test in float for boxes inside a finite box: false only for boxes that MayCut
    // rejects too (its margin covers MayCut's and the rounding in float), so that a box it
    // keeps still goes to MayCut.
    struct Quick
    {
        float axes[3] = {};
        float twiceD = 0.0f;
        float margin = 0.0f;

        bool MayCut(const BKBoundingBox& box) const
        {
            const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
            const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
            // Twice normal . centre - d, and twice the half extents projected on |normal|.
            float centre = -twiceD, reach = 0.0f;
            for (int i = 0; i < 3; ++i)
            {
                centre += axes[i] * (lo[i] + hi[i]);
                reach += (axes[i] < 0.0f ? -axes[i] : axes[i]) * (hi[i] - lo[i]);
            }
            return !(centre - reach > margin || centre + reach < -margin);
        }
    };
    // The first test for boxes inside the box; false when it is invalid, not finite or too
    // far out for the test in float.
    bool QuickWithin(const BKBoundingBox& box, Quick& out) const;
};

class BKSurfaceIntersector
{
public:
    virtual ~BKSurfaceIntersector() = default;
    BKSurfaceIntersector(const BKSurfaceIntersector&) = delete;
    BKSurfaceIntersector& operator=(const BKSurfaceIntersector&) = delete;

    // The plane normal, or the zero vector.
    virtual BKVector GetNormal() const { return BKVector(0.0f, 0.0f, 0.0f); }
    // Whether the extraction turns each polygon to face the sum of its points' directions.
    virtual bool OrientPolygons() const { return false; }
    // 1 iso surface, 2 cut plane.
    virtual uint8_t GetPartType() const = 0;
    // Which side of the surface a corner lies on (the node number and its mapped indices of
    // A and B).
    virtual bool IsNodeInside(int node, int indexA, int indexB) const = 0;
    // The number of cut edges of the element (0 when all corners lie on one side) with the
    // mask of their numbers; mask may be null. An element with a corner that does not
    // address the intersector's arrays is not cut.
    virtual int ClassifyElement(const BKDataFEMElements& elements, int element, int* mask) const;
    // The side of a corner (the answer of IsNodeInside), or CORNER_UNUSABLE.
    virtual int GetCornerSide(int node, int indexA, int indexB) const;
    // The cut point of edge node0-node1 with what it carries; every output may be null and
    // is then skipped. Undefined or out-of-range data gives FLT_MAX or the undefined vector.
    virtual void IntersectEdge(int node0, int node1, int indexA0, int indexA1, int indexB0,
                               int indexB1, BKVector* point, float* valueA, BKVector* vector,
                               float* valueB, BKVector* direction, float* t) const = 0;
    // Whether the node and indices address the arrays the intersector holds.
    virtual bool IsValid(int node, int indexA, int indexB) const;
    // The plane that decides the sides of the corners, for an intersector whose side of a
    // node that the coordinates hold is the test's answer alone (the cut plane); false for
    // the others.
    virtual bool GetCutPlaneTest(BKCutPlaneTest&) const { return false; }

    // The node box when valid, else the box of the coordinates; false without nodes.
    bool GetBoundingBox(BKBoundingBox& box) const;
    int GetNumNodes() const { return m_pNodes ? m_pNodes->GetCount() : 0; }
    const BKVectorArray* GetNodes() const { return m_pNodes; }
    const BKFloatArray* GetValuesA() const { return m_pValuesA; }
    const BKFloatArray* GetValuesB() const { return m_pValuesB; }
    const BKVectorArray* GetVectors() const { return m_pVectors; }
    const BKIntPair& GetResultIDA() const { return m_ResultIDA; }
    const BKIntPair& GetResultIDB() const { return m_ResultIDB; }
    const BKIntPair& GetVectorResultID() const { return m_VectorResultID; }
    int GetMappingA() const { return m_iMappingA; }
    int GetMappingB() const { return m_iMappingB; }

    enum : int
    {
        CORNER_OUTSIDE = 0,
        CORNER_INSIDE = 1,
        CORNER_UNUSABLE = 2,
    };
    // The local nodes whose sides decide an element of the type: its corners (all three
    // nodes of Beam_3, whose edge ends at its last node); 0 for types that are never cut.
    static int GetNumSideNodes(int type);
    // The cut-edge count and mask of a type whose local node i is inside when bit i of the
    // pattern is set; mask may be null.
    static int ClassifyCorners(int type, unsigned pattern, int* mask);
    // Whether a corner's side depends on its node alone (no value mapped per element), so
    // that the sides can be found once per node.
    bool HasNodeSides() const
    {
        return m_iMappingA != 2 && m_iMappingA != 3 && m_iMappingB != 2 && m_iMappingB != 3;
    }

    // Where a mapped value of an element's local node lies: the node number for mapping 1,
    // the element for 2, the element's connectivity position for 3, else -1.
    static int MappedIndex(int mapping, int node, int element, int position)
    {
        return mapping == 1 ? node : mapping == 2 ? element : mapping == 3 ? position : -1;
    }

protected:
    // box may be null (the undefined box).
    BKSurfaceIntersector(const BKFloatArray* valuesA, int mappingA, const BKVectorArray* vectors,
                         const BKFloatArray* valuesB, int mappingB, const BKVectorArray* nodes,
                         const BKBoundingBox* box);

    // (1 - t) a + t b of two entries of the array; FLT_MAX without the array or for an
    // index outside it.
    static float Interpolate(const BKFloatArray* values, int i0, int i1, float t);
    // The same of node vectors; the undefined vector outside the array.
    BKVector InterpolateVector(int node0, int node1, float t) const;
    // The outputs of an edge the intersector cannot reach: undefined, t 0.
    static void SetUndefinedOutputs(BKVector* point, float* valueA, BKVector* vector, float* valueB,
                                    float* t);
    // Shared by the two IsValid.
    bool IsValidBase(int node, int indexA, int indexB) const;

    const BKFloatArray* m_pValuesA;
    const BKFloatArray* m_pValuesB;
    const BKVectorArray* m_pVectors;
    BKIntPair m_ResultIDA;
    BKIntPair m_ResultIDB;
    BKIntPair m_VectorResultID;
    int32_t m_iMappingA;
    int32_t m_iMappingB;
    const BKVectorArray* m_pNodes;
    BKBoundingBox m_NodeBox;
};

class BKPlaneIntersector : public BKSurfaceIntersector
{
public:
    // The plane is the definition's point and normal; the definition's mapped scalar,
    // contour and mapped vector result ids become those of A, B and the vectors.
    BKPlaneIntersector(const BKCutPlaneSettings& definition, const BKFloatArray* valuesA,
                       int mappingA, const BKVectorArray* vectors, const BKFloatArray* valuesB,
                       int mappingB, const BKVectorArray* nodes, const BKBoundingBox* box);

    BKVector GetNormal() const override { return m_vNormal; }
    bool OrientPolygons() const override { return true; }
    uint8_t GetPartType() const override { return 2; }
    // normal . P > d; a node in the plane, or outside the node array, is outside.
    bool IsNodeInside(int node, int indexA, int indexB) const override;
    int ClassifyElement(const BKDataFEMElements& elements, int element, int* mask) const override;
    int GetCornerSide(int node, int indexA, int indexB) const override;
    void IntersectEdge(int node0, int node1, int indexA0, int indexA1, int indexB0, int indexB1,
                       BKVector* point, float* valueA, BKVector* vector, float* valueB,
                       BKVector* direction, float* t) const override;
    bool GetCutPlaneTest(BKCutPlaneTest& out) const override;

private:
    BKVector m_vPoint;
    BKVector m_vNormal;
    float m_fD;
};

class BKIsoSurfaceIntersector : public BKSurfaceIntersector
{
public:
    // The iso values use mapping A. valuesA are the mapped scalar's values, or the iso
    // values themselves when nothing else is mapped (the iso result id is then A's).
    BKIsoSurfaceIntersector(const BKIsoSurfaceSettings& definition, const BKFloatArray* isoValues,
                            const BKFloatArray* valuesA, int mappingA, const BKVectorArray* vectors,
                            const BKFloatArray* valuesB, int mappingB, const BKVectorArray* nodes,
                            const BKBoundingBox* box);

    BKVector GetNormal() const override { return m_vDirection; }
    bool OrientPolygons() const override { return true; }
    uint8_t GetPartType() const override { return 1; }
    // isoValues[indexA] > isoValue; an index outside the iso values is outside.
    bool IsNodeInside(int node, int indexA, int indexB) const override;
    int ClassifyElement(const BKDataFEMElements& elements, int element, int* mask) const override;
    int GetCornerSide(int node, int indexA, int indexB) const override;
    void IntersectEdge(int node0, int node1, int indexA0, int indexA1, int indexB0, int indexB1,
                       BKVector* point, float* valueA, BKVector* vector, float* valueB,
                       BKVector* direction, float* t) const override;
    bool IsValid(int node, int indexA, int indexB) const override;

private:
    float m_fIsoValue;
    const BKFloatArray* m_pIsoValues;
    BKIntPair m_IsoResultID;
    BKVector m_vDirection;
};
