// Element geometry and point location of BKDataFEMElements: element coordinates, centres,
// boxes and the face-plane test that decides whether a point lies in a solid element.
#include "BKOArray.h"
#include "BKOBoundingBox.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKONodes.h"
#include "BKOPlane.h"

#include <cfloat>
#include <cmath>

namespace
{

// Also false for NaN.
inline bool IsDefined(const BKVector& v)
{
    // The limit lies a little below the largest float, about 3.4e38, so infinite components fail
    // along with values at the very top of the range. ComputeFaceCenter depends on this test to
    // recognise an element centre that could not be computed.
    return std::fabs(v.x) <= 2.99e38f && std::fabs(v.y) <= 2.99e38f && std::fabs(v.z) <= 2.99e38f;
}

// Whether all count nodes are in the coordinate array and defined.
bool AreNodesUsable(const BKVectorArray& coordinates, const int* elementNodes, int count)
{
    // A count of zero passes, since the loop then finds nothing to reject; callers that need at
    // least one node check the count themselves.
    const int numCoordinates = coordinates.GetCount();
    const BKVector* c = coordinates.GetData();
    for (int k = 0; k < count; ++k)
    {
        const int node = elementNodes[k];
        // The range is tested first, so that c[node] is not read with an index outside the array.
        if (node < 0 || node >= numCoordinates || !IsDefined(c[node]))
            return false;
    }
    return true;
}

// The box of count usable nodes, false (box untouched) when one is not usable.
bool ComputeNodesBox(const BKVectorArray& coordinates, const int* elementNodes, int count,
                     BKBoundingBox& box)
{
    const unsigned numCoordinates = static_cast<unsigned>(coordinates.GetCount());
    const BKVector* c = coordinates.GetData();
    // Growing starts from the limits passed in, so a box that already holds something is extended;
    // callers that want the nodes alone call SetUndefined first. Working on copies keeps the box
    // unchanged when a later node is rejected.
    BKVector low = box.m_vMin;
    BKVector high = box.m_vMax;
    // One pass over the nodes; this runs for every candidate of every point query.
    for (int k = 0; k < count; ++k)
    {
        // The cast turns a negative index into a huge one (-1 becomes 4294967295), so a single
        // comparison rejects both ends of the range.
        const unsigned node = static_cast<unsigned>(elementNodes[k]);
        if (node >= numCoordinates)
            return false;
        const BKVector& p = c[node];
        if (!IsDefined(p))
            return false;
        low.x = p.x < low.x ? p.x : low.x;
        low.y = p.y < low.y ? p.y : low.y;
        low.z = p.z < low.z ? p.z : low.z;
        high.x = p.x > high.x ? p.x : high.x;
        high.y = p.y > high.y ? p.y : high.y;
        high.z = p.z > high.z ? p.z : high.z;
    }
    box.m_vMin = low;
    box.m_vMax = high;
    return true;
}

// Signed distance of p from the plane through a, b, c; false for a degenerate plane.
inline bool PlaneDistance(const BKVector& a, const BKVector& b, const BKVector& c,
                          const BKVector& p, float& d)
{
    BKPlane plane;
    plane.SetFromPoints(a, b, c);
    if (plane.a == 0.0f && plane.b == 0.0f && plane.c == 0.0f)
        return false;
    d = plane.GetDistance(p);
    // A non-finite distance has already been stored in d here, so d may be read only after a true
    // result.
    return std::isfinite(d);
}

// The distance of p from a corner face as the face-plane test takes it: the smaller of the
// distances from the planes through corners (0, 1, 2) and (0, 2, 3). A plane that
// collapsed (repeated or collinear corners, as in degenerated elements) is left out; false
// when both did, for such a face bounds nothing.
bool FaceDistance(const BKVector* c, const int* elementNodes, const BKElementFace& face,
                  const BKVector& p, float& d)
{
    // Negative distances are on the inner side. A warped four-corner face is split along the
    // diagonal from corner 0 to corner 2, and the smaller distance puts the point inside this face
    // when it is behind either half: 0.2 and -0.1 give -0.1.
    const BKVector& p0 = c[elementNodes[face.m_aiNodes[0]]];
    const BKVector& p2 = c[elementNodes[face.m_aiNodes[2]]];
    bool have = PlaneDistance(p0, c[elementNodes[face.m_aiNodes[1]]], p2, p, d);
    if (face.m_iNumNodes > 3)
    {
        float d2;
        if (PlaneDistance(p0, p2, c[elementNodes[face.m_aiNodes[3]]], p, d2))
        {
            // When the first plane collapsed, d holds nothing usable, so d2 replaces it instead of
            // entering the minimum.
            d = have ? std::fmin(d, d2) : d2;
            have = true;
        }
    }
    return have;
}

// Has to hold before BKElementTypeTable is indexed with an element's type.
inline bool IsTypeNumber(int type)
{
    return type >= 0 && type < BK_NUM_ELEMENT_TYPES;
}

// Whether the corner faces of a solid type can be evaluated on the element's nodes.
bool AreCornersUsable(const BKVectorArray& coordinates, const int* elementNodes, int nodeCount,
                      const BKElementTypeInfo& info)
{
    // The type's corner count is compared with the nodes the element has before any of them is
    // read. Mid-side nodes are not looked at here.
    return info.m_pCornerFaces && info.m_iNumFaces > 0 && info.m_iNumCornerNodes <= nodeCount &&
           AreNodesUsable(coordinates, elementNodes, info.m_iNumCornerNodes);
}

// The element's node count as the searches take it: the distance to the next start.
inline int SliceNodeCount(const BKDataFEMElements& elements, int i, int numElements)
{
    // The last element ends where the connectivity ends: starts 0, 8, 12 with 20 entries give
    // counts 8, 4 and 8. The result can differ from the node count of the element's type, and it
    // is 0 for two equal starts, which is why callers skip counts of zero as well as -1.
    const int start = elements.m_aiElementStart[i];
    const int end = i + 1 < numElements ? elements.m_aiElementStart[i + 1]
                                        : elements.m_aiConnectivity.GetCount();
    if (start < 0 || end > elements.m_aiConnectivity.GetCount() || end < start)
        return -1;
    return end - start;
}

} // namespace

// Blends node positions with weights in r, s and t, each running from -1 to 1 across the element;
// values beyond that extrapolate. Apart from the three-node beam, types with mid-side nodes are
// treated as straight-edged, because only their corner nodes are read. The result stays undefined
// when the type, the coordinates or a node that is read cannot be used.
BKVector& BKDataFEMElements::ComputePositionFromParametric(int i, const BKVector& rst,
                                                           const BKNodes& nodes,
                                                           BKVector& out) const
{
    out = BK_UNDEFINED_VECTOR;
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int type = GetElementType(i);
    if (!coordinates || !IsTypeNumber(type))
        return out;
    const int* en = GetElementNodes(i);
    const int numNodes = BKElementTypeTable[type].m_iNumNodes;
    const BKVector* c = coordinates->GetData();
    const float r = rst.x;
    const float s = rst.y;
    const float t = rst.z;
    // The nodes each formula reads, all within the type's node count.
    auto usable = [&](int count)
    { return count <= numNodes && AreNodesUsable(*coordinates, en, count); };
    // The eight corner products of a hexahedron without their common factor 1/8. They add up to 8
    // (at r = s = t = 0 each is 1), so each user multiplies its sum by 0.125. Tetrahedra and
    // pentahedra reuse them by letting several corners fall on one node.
    auto hexWeights = [r, s, t](float* n)
    {
        n[0] = (1 - r) * (1 - s) * (1 - t);
        n[1] = (1 + r) * (1 - s) * (1 - t);
        n[2] = (1 + r) * (1 + s) * (1 - t);
        n[3] = (1 - r) * (1 + s) * (1 - t);
        n[4] = (1 - r) * (1 - s) * (1 + t);
        n[5] = (1 + r) * (1 - s) * (1 + t);
        n[6] = (1 + r) * (1 + s) * (1 + t);
        n[7] = (1 - r) * (1 + s) * (1 + t);
    };
    switch (type)
    {
    case BK_ELEMENT_BEAM:
        if (usable(2))
            out = (c[en[0]] * (1 - r) + c[en[1]] * (1 + r)) * 0.5f;
        break;
    case BK_ELEMENT_BEAM_3:
        // The middle node is the second one, not the last: r = -1 gives the weights 1, 0, 0, r = 0
        // gives 0, 1, 0 and r = 1 gives 0, 0, 1.
        if (usable(3))
            out = c[en[0]] * (r * (r - 1) * 0.5f) + c[en[1]] * ((1 - r) * (1 + r)) +
                  c[en[2]] * (r * (1 + r) * 0.5f);
        break;
    case BK_ELEMENT_TRIANGLE:
    case BK_ELEMENT_TRIANGLE_6:
        // A quad whose third and fourth corners coincide: (1 + r)(1 + s) + (1 - r)(1 + s) = 2(1 +
        // s). At r = s = 0 the nodes weigh 0.25, 0.25 and 0.5, so the parametric origin is not the
        // centroid.
        if (usable(3))
            out = (c[en[0]] * ((1 - r) * (1 - s)) + c[en[1]] * ((1 + r) * (1 - s)) +
                   c[en[2]] * (2 * (1 + s))) *
                  0.25f;
        break;
    case BK_ELEMENT_QUAD:
    case BK_ELEMENT_QUAD_8:
    case BK_ELEMENT_QUAD_9:
    case BK_ELEMENT_SHELL:
    case BK_ELEMENT_RIGID_SHELL:
        if (usable(4))
            out = (c[en[0]] * ((1 - r) * (1 - s)) + c[en[1]] * ((1 + r) * (1 - s)) +
                   c[en[2]] * ((1 + r) * (1 + s)) + c[en[3]] * ((1 - r) * (1 + s))) *
                  0.25f;
        break;
    case BK_ELEMENT_TETRAHEDRON:
    case BK_ELEMENT_TETRAHEDRON_10:
        // The hexahedron with corners 2 and 3 merged and its whole upper face drawn together in
        // the fourth node. At t = 1 that node has weight 1 whatever r and s are; at the origin the
        // weights are 1/8, 1/8, 1/4 and 1/2.
        if (usable(4))
        {
            float n[8];
            hexWeights(n);
            out = (c[en[0]] * n[0] + c[en[1]] * n[1] + c[en[2]] * (n[2] + n[3]) +
                   c[en[3]] * (n[4] + n[5] + n[6] + n[7])) *
                  0.125f;
        }
        break;
    case BK_ELEMENT_HEXAHEDRON:
    case BK_ELEMENT_HEXAHEDRON_20:
    case BK_ELEMENT_BRICK:
    case BK_ELEMENT_THICK_SHELL:
        if (usable(8))
        {
            float n[8];
            hexWeights(n);
            BKVector sum;
            for (int k = 0; k < 8; ++k)
                sum += c[en[k]] * n[k];
            out = sum * 0.125f;
        }
        break;
    case BK_ELEMENT_PENTAHEDRON:
    case BK_ELEMENT_PENTAHEDRON_15:
        // Merging corners 2 with 3 and 6 with 7 leaves a triangle of nodes 0 to 2 at t = -1 and
        // one of nodes 3 to 5 at t = 1.
        if (usable(6))
        {
            float n[8];
            hexWeights(n);
            out = (c[en[0]] * n[0] + c[en[1]] * n[1] + c[en[2]] * (n[2] + n[3]) + c[en[3]] * n[4] +
                   c[en[4]] * n[5] + c[en[5]] * (n[6] + n[7])) *
                  0.125f;
        }
        break;
    default:
        // The point, pyramid and catch-all types: the first node moved by the offset. The
        // catch-all and end types have no node to move.
        if (usable(1) && numNodes >= 1)
            out = c[en[0]] + rst;
        break;
    }
    return out;
}

// Shrinks in parametric space, towards r = s = t = 0, which for triangles, tetrahedra and
// pentahedra is not the mean of the nodes that ComputeElementCenter gives.
BKVector& BKDataFEMElements::ComputeShrunkPosition(int i, const BKVector& rst, const BKNodes& nodes,
                                                   float shrink, BKVector& out) const
{
    BKVector scaled = rst * (1.0f - shrink);
    for (float* c : {&scaled.x, &scaled.y, &scaled.z})
    {
        // A component still beyond 0.99 after scaling is drawn in further: with shrink 0 a corner
        // value of 1 becomes 0.75, while shrink 0.2 gives 0.8, which is kept.
        if (std::fabs(*c) > 0.99f)
            *c *= 0.75f;
    }
    return ComputePositionFromParametric(i, scaled, nodes, out);
}

// The plain mean of the nodes of the type, mid-side nodes included. One unusable node leaves the
// centre undefined rather than averaging the others.
void BKDataFEMElements::ComputeElementCenter(int i, const BKNodes& nodes, BKVector& out) const
{
    out = BK_UNDEFINED_VECTOR;
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int type = GetElementType(i);
    if (!coordinates || !IsTypeNumber(type))
        return;
    const int count = BKElementTypeTable[type].m_iNumNodes;
    const int* en = GetElementNodes(i);
    // No nodes gives no centre rather than a division by zero.
    if (count <= 0 || !AreNodesUsable(*coordinates, en, count))
        return;
    const BKVector* c = coordinates->GetData();
    BKVector sum;
    for (int k = 0; k < count; ++k)
        sum += c[en[k]];
    out = sum / static_cast<float>(count);
}

// Returns the number of nodes of the face, and does so even when a bad node leaves the centre
// undefined; 0 stands for the element centre or for a face that does not exist. Whether a centre
// was found therefore shows only in out.
int BKDataFEMElements::ComputeFaceCenter(int i, int f, const BKNodes& nodes, BKVector& out,
                                         const float* shrink) const
{
    if (f == BK_ELEMENT_NO_FACE)
    {
        ComputeElementCenter(i, nodes, out);
        return 0;
    }
    out = BK_UNDEFINED_VECTOR;
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int type = GetElementType(i);
    if (!coordinates || !IsTypeNumber(type))
        return 0;
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (!info.m_pFaces || f < 0 || f >= info.m_iNumFaces)
        return 0;
    const BKElementFace& face = info.m_pFaces[f];
    const int* en = GetElementNodes(i);
    const BKVector* c = coordinates->GetData();
    BKVector centre;
    // The element centre is needed only as the target of the shrinking, so without shrink a bad
    // node outside this face does no harm.
    if (shrink)
    {
        ComputeElementCenter(i, nodes, centre);
        if (!IsDefined(centre))
            return face.m_iNumNodes;
    }
    BKVector sum;
    for (int k = 0; k < face.m_iNumNodes; ++k)
    {
        const int node = en[face.m_aiNodes[k]];
        if (node < 0 || node >= coordinates->GetCount() || !IsDefined(c[node]))
            return face.m_iNumNodes;
        const BKVector& p = c[node];
        // Each node moves the given fraction of its way to the element centre: with 0.25, a node
        // at x = 4 and a centre at x = 0 give x = 3.
        sum += shrink ? p + (centre - p) * *shrink : p;
    }
    out = sum / static_cast<float>(face.m_iNumNodes);
    return face.m_iNumNodes;
}

// Extends the box passed in, so the boxes of several elements can be gathered in one; it is left
// as it was when the element cannot be used.
void BKDataFEMElements::ComputeElementBoundingBox(int i, const BKNodes& nodes,
                                                  BKBoundingBox& box) const
{
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int type = GetElementType(i);
    if (!coordinates || !IsTypeNumber(type))
        return;
    ComputeNodesBox(*coordinates, GetElementNodes(i), BKElementTypeTable[type].m_iNumNodes, box);
}

// Takes the point's signed distance from each corner face; it is inside when even the largest is
// negative. That describes convex elements whose faces list their corners so that the inner side
// is negative. On a rejection by distance, outFace names the face the point lies farthest beyond.
bool BKDataFEMElements::IsPointInsideFaces(const BKVector& point, const BKVectorArray& coordinates,
                                           const int* elementNodes, int nodeCount, int type,
                                           int* outFace)
{
    int face = -1;
    if (outFace)
        *outFace = -1;
    // Only solid types enclose a volume: a shell's single face plane would take in half of
    // space.
    if (nodeCount <= 2 || !IsTypeNumber(type) || !BKElementTypeTable[type].m_bSolid)
        return false;
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (!AreCornersUsable(coordinates, elementNodes, nodeCount, info))
        return false;
    const BKVector* c = coordinates.GetData();
    float maxDistance = -1e30f;
    float minDistance = 1e30f;
    int evaluated = 0;
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        const BKElementFace& corners = info.m_pCornerFaces[f];
        if (corners.m_iNumNodes < 3)
            return false;
        float d;
        if (!FaceDistance(c, elementNodes, corners, point, d))
            continue;
        ++evaluated;
        if (d > maxDistance)
        {
            maxDistance = d;
            face = f;
        }
        if (d < minDistance)
            minDistance = d;
    }
    // With no face evaluated, the start value -1e30 would pass the next test and report any point
    // as inside.
    if (evaluated == 0)
        return false;
    if (maxDistance < 0.0f)
        return true;
    // Set before the tolerance is applied, so a point accepted on the boundary also reports its
    // face; only a strictly inner point leaves -1.
    if (outFace)
        *outFace = face;
    // The tolerance grows with the element's extent. For a unit cube and a point 0.00005 beyond
    // one face, the distances run from about -1.00005 to 0.00005; the margin of about 0.0001
    // accepts it. At 0.001 beyond, the margin is still about 0.0001 and the point is rejected.
    return (maxDistance - minDistance) * 1e-4f > std::fabs(maxDistance);
}

// A false result with outFace at -1 can mean that the box or the type already ruled the point out,
// before any face was looked at.
bool BKDataFEMElements::IsPointInElement(int i, const BKVector& point, const BKNodes& nodes,
                                         int* outFace) const
{
    if (outFace)
        *outFace = -1;
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    const int type = GetElementType(i);
    if (!coordinates || !IsTypeNumber(type))
        return false;
    const BKElementTypeInfo& info = BKElementTypeTable[type];
    if (info.m_iNumNodes <= 2 || !info.m_bSolid)
        return false;
    const int* en = GetElementNodes(i);
    BKBoundingBox box;
    box.SetUndefined();
    // Besides being cheap, the box checks all nodes and bounds the region where a collapsed face
    // was left out and the remaining planes alone might leave it open.
    if (!ComputeNodesBox(*coordinates, en, info.m_iNumNodes, box) || !box.Contains(point))
        return false;
    return IsPointInsideFaces(point, *coordinates, en, info.m_iNumNodes, type, outFace);
}

// The first pass returns the element with the lowest index that contains the point. Only if none
// does, while some box holds the point, does the second look for a near face plane. The tolerance
// does not widen the boxes, so a point outside all of them is not found however large it is.
// outDistance is not written in that case.
bool BKDataFEMElements::FindElementContainingPoint(const BKVector& point, const BKNodes& nodes,
                                                   int& outElement, int& outFace, float tolerance,
                                                   float* outDistance, int excludedElement) const
{
    outElement = -1;
    outFace = -1;
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    if (!coordinates)
        return false;
    const int n = GetNumElements();
    const int* connectivity = m_aiConnectivity.GetData();
    // The elements whose box holds the point, with the node count they were tested with;
    // shared by both passes so that the second sees exactly the first's candidates.
    auto boxHolds = [&](int i, int& count)
    {
        const int type = GetElementType(i);
        if (i == excludedElement || !IsTypeNumber(type) || !BKElementTypeTable[type].m_bSolid)
            return false;
        // The slice has to be validated before the element's start is used as an offset into the
        // connectivity.
        count = SliceNodeCount(*this, i, n);
        if (count <= 0)
            return false;
        BKBoundingBox box;
        box.SetUndefined();
        return ComputeNodesBox(*coordinates, connectivity + m_aiElementStart[i], count, box) &&
               box.Contains(point);
    };
    bool candidates = false;
    for (int i = 0; i < n; ++i)
    {
        int count;
        if (!boxHolds(i, count))
            continue;
        int face;
        if (IsPointInsideFaces(point, *coordinates, connectivity + m_aiElementStart[i], count,
                               GetElementType(i), &face))
        {
            outElement = i;
            // Usually -1; a face number here means the point was accepted on the boundary by the
            // relative margin.
            outFace = face;
            if (outDistance)
                *outDistance = 0.0f;
            return true;
        }
        candidates = true;
    }
    if (!candidates)
        return false;

    // Nothing contains the point: the nearest face plane of a candidate within tolerance.
    const BKVector* c = coordinates->GetData();
    float best = FLT_MAX;
    for (int i = 0; i < n; ++i)
    {
        int count;
        if (!boxHolds(i, count))
            continue;
        const BKElementTypeInfo& info = BKElementTypeTable[GetElementType(i)];
        const int* en = connectivity + m_aiElementStart[i];
        if (!AreCornersUsable(*coordinates, en, count, info))
            continue;
        for (int f = 0; f < info.m_iNumFaces; ++f)
        {
            const BKElementFace& corners = info.m_pCornerFaces[f];
            if (corners.m_iNumNodes < 3)
                return false;
            float d;
            // Measures against the plane of the first three corners only, without the second half
            // that FaceDistance adds for four-corner faces.
            if (!PlaneDistance(c[en[corners.m_aiNodes[0]]], c[en[corners.m_aiNodes[1]]],
                               c[en[corners.m_aiNodes[2]]], point, d))
                continue;
            // The side does not matter here, only the distance. With tolerance 0.01, distances
            // 0.004 and -0.002 select the second; on a tie the earlier face stays, as the
            // comparison is strict.
            const float e = std::fabs(d);
            if (e < tolerance && e < best)
            {
                best = e;
                outElement = i;
                outFace = f;
            }
        }
    }
    // Remains FLT_MAX when no plane was within the tolerance.
    if (outDistance)
        *outDistance = best;
    return outElement >= 0 && outFace >= 0;
}

// Each entry of out becomes the index of the first element containing the point, -1 for a point in
// the node box but in no element, or -999 for one outside the node box. With no points the call
// succeeds and leaves out alone.
bool BKDataFEMElements::FindElementsForPoints(const BKVectorArray& points, const BKMatrix4* matrix,
                                              const BKNodes& nodes, BKIntArray& out) const
{
    const int numPoints = points.GetCount();
    if (numPoints <= 0)
        return true;
    if (!out.Alloc(numPoints, -1, true))
        return false;
    out.SetAll(-1);

    BKVectorArray moved;
    const BKVector* p = points.GetData();
    if (matrix)
    {
        // The caller's points are const, so the matrix is applied to a copy; its count is compared
        // to catch a copy that did not succeed.
        moved = points;
        if (moved.GetCount() != numPoints)
            return false;
        moved.TransformPoints(*matrix);
        p = moved.GetData();
    }

    // A box that is out of date would exclude points wrongly; a fresh one is made then.
    const BKBoundingBox* cached = nodes.GetBoundingBoxNoUpdate();
    const BKVectorArray* coordinates = nodes.GetCoordinates();
    BKBoundingBox fresh;
    if (cached && nodes.IsBoundingBoxStale() && coordinates)
    {
        fresh.SetUndefined();
        fresh.Expand(*coordinates);
        cached = &fresh;
    }
    BKIntArray open;
    if (!open.Alloc(numPoints))
        return false;
    for (int k = 0; k < numPoints; ++k)
    {
        // Without a node box every point is marked -999 and none enters the search.
        if (!cached || !cached->Contains(p[k]))
            out[k] = -999;
        else
            open.AppendNoCheck(&k, 1);
    }
    if (!coordinates)
        return true;

    const int n = GetNumElements();
    const int* connectivity = m_aiConnectivity.GetData();
    int* openIndex = open.GetData();
    int numOpen = open.GetCount();
    // Elements form the outer loop so that each box is computed once for all open points; the
    // search ends as soon as no point is open.
    for (int i = 0; i < n && numOpen > 0; ++i)
    {
        const int type = GetElementType(i);
        if (!IsTypeNumber(type) || !BKElementTypeTable[type].m_bSolid)
            continue;
        const int count = SliceNodeCount(*this, i, n);
        if (count <= 0)
            continue;
        const int* en = connectivity + m_aiElementStart[i];
        BKBoundingBox box;
        box.SetUndefined();
        if (!ComputeNodesBox(*coordinates, en, count, box))
            continue;
        for (int j = 0; j < numOpen;)
        {
            const int k = openIndex[j];
            if (box.Contains(p[k]) &&
                IsPointInsideFaces(p[k], *coordinates, en, count, type, nullptr))
            {
                out[k] = i;
                // Found points leave the search; the order of the rest does not matter.
                openIndex[j] = openIndex[--numOpen];
            }
            else
                ++j;
        }
    }
    return true;
}
