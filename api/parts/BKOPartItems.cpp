// Items of a display part placed in space, described as text and given their scalar value
// (for labels, annotations, the rotation point and the information pages), the element
// search of a part, and the pick of line elements drawn as expanded beams.
#include "BKOPart.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOIntersection.h"
#include "BKONodes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOSelection.h"

#include <cfloat>

namespace
{
// A null pointer and an undefined vector both count as "no vector given".
bool IsDefinedVector(const BKVector* v)
{
    return v && !BKIsUndefinedVector(*v);
}

// Returns true for n = 0, so a caller that needs at least one node has to test that itself.
bool AllNodesExist(const int* nodes, int n, const BKVectorArray& coordinates)
{
    for (int k = 0; k < n; ++k)
    {
        if (nodes[k] < 0 || nodes[k] >= coordinates.GetCount())
            return false;
    }
    return true;
}

// The result points into the array itself and is null for a missing array or an index out of
// range. It must not be kept beyond a change of the array.
const BKVector* CoordinateAt(const BKVectorArray* coordinates, int i)
{
    return coordinates && i >= 0 && i < coordinates->GetCount() ? &(*coordinates)[i] : nullptr;
}
} // namespace

// Finds the point in the part's own coordinates and applies the draw matrix last. The offset
// matters for two types only: it is added to a node and replaces the centre of a part. On failure
// position is left untouched.
bool BKPart::GetItemPosition(int type, const BKPartItem& item, const BKVector* offset,
                             BKVector& position) const
{
    const bool withOffset = IsDefinedVector(offset);
    const int i = item.itemIndex;
    const BKDisplayNodes* drawNodes = GetDrawNodes();
    const BKNodes* nodes = BKDisplayNodes::GetNodes(drawNodes);
    const BKVectorArray* coordinates = drawNodes ? drawNodes->GetCoordinateArray() : nullptr;
    const BKDataFEMElements* elements = GetDataElements();
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
    {
        const BKVector* p = CoordinateAt(coordinates, i);
        if (!p)
            return false;
        position = *p;
        // The offset is added before the draw matrix, so it is in part coordinates: a node at
        // (1,0,0) with offset (0,0,2) gives (1,0,2), which is then transformed.
        if (withOffset)
            position += *offset;
        break;
    }
    case BK_PICK_ITEM_POLYGON:
    {
        if (!m_pPartIFS || !coordinates || i < 0 || i >= m_pPartIFS->GetNumPolygons())
            return false;
        const int* nodes = m_pPartIFS->GetPolygonNodes(i);
        const int n = m_pPartIFS->GetPolygonNumNodes(i);
        // The centroid call gets a bare coordinate pointer without a count, so each node index has
        // to be checked beforehand.
        if (n < 1 || !AllNodesExist(nodes, n, *coordinates))
            return false;
        BKComputePolygonCentroid(nodes, n, coordinates->GetData(), position, nullptr);
        break;
    }
    case BK_PICK_ITEM_ELEMENT:
        if (!elements || !nodes || i < 0 || i >= elements->GetNumElements())
            return false;
        elements->ComputeElementCenter(i, *nodes, position);
        break;
    case BK_PICK_ITEM_ELEMENT_NODE:
    {
        if (!elements || i < 0 || i >= elements->GetNumElements() ||
            item.subItemIndex >= elements->GetNumElementNodes(i))
            return false;
        // The connectivity holds the nodes of all elements in one list. With an element start of
        // 8, sub-item 2 reads entry 10, and that entry is the node index.
        const BKVector* p = CoordinateAt(
            coordinates,
            elements->m_aiConnectivity[elements->GetElementStart(i) + item.subItemIndex]);
        if (!p)
            return false;
        position = *p;
        break;
    }
    case BK_PICK_ITEM_PART:
        if (withOffset)
            position = *offset;
        else
        {
            BKBoundingBox box;
            // The untransformed box is needed because the draw matrix is applied below; a
            // transformed one would be moved twice.
            if (!GetUntransformedBoundingBox(box, 0, true))
                return false;
            position = box.GetCenter();
        }
        break;
    default:
        return false;
    }
    BKMatrix4 m;
    if (GetDrawMatrix(m))
        position.TransformPoint(m);
    return true;
}

// Leaves xyz unchanged when the item has no position.
bool BKPart::GetItemPoint(int type, const BKPartItem& item, const BKVector* offset,
                          float xyz[3]) const
{
    BKVector position;
    if (!GetItemPosition(type, item, offset, position))
        return false;
    xyz[0] = position.x;
    xyz[1] = position.y;
    xyz[2] = position.z;
    return true;
}

// Converts a given point into the part's untransformed coordinates. This succeeds for whole parts
// only; for other item types position stays at FLT_MAX.
bool BKPart::GetItemLocalPosition(int type, const BKPartItem& item, const BKVector& point,
                                  BKVector& position) const
{
    position.Set(FLT_MAX, FLT_MAX, FLT_MAX);
    BKVector world;
    // The computed position itself is not used; the call only establishes that the part has one,
    // which without an offset requires a bounding box.
    if (!GetItemPosition(type, item, nullptr, world) || type != BK_PICK_ITEM_PART)
        return false;
    position = point;
    BKMatrix4 inverse;
    // If there is no inverse matrix, the point is returned as given.
    if (GetInverseDrawMatrix(inverse))
        position.TransformPoint(inverse);
    return true;
}

// Value starts as FLT_MAX and remains so on the early failures. Those also leave interpolated
// unwritten, so callers should initialise it.
bool BKPart::GetItemScalarValue(int type, const BKPartItem& item, float& value,
                                bool& interpolated) const
{
    value = FLT_MAX;
    const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
    if (!data)
        return false;
    const BKDataFEMElements* elements = GetDataElements();
    const int i = item.itemIndex;
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        value = data->GetNodeValue(i, &interpolated);
        break;
    case BK_PICK_ITEM_ELEMENT:
        if (!elements || i < 0 || i >= elements->GetNumElements())
            return false;
        value = data->GetElementValue(i, *elements, &interpolated);
        break;
    case BK_PICK_ITEM_ELEMENT_NODE:
        if (!elements || i < 0 || i >= elements->GetNumElements() ||
            item.subItemIndex >= elements->GetNumElementNodes(i))
            return false;
        value = data->GetElementNodeValue(i, item.subItemIndex, *elements, &interpolated);
        break;
    default:
        return false;
    }
    // An item may exist and still have no result; an undefined value is therefore reported as
    // failure.
    return !BKIsUndefinedFloat(value);
}

bool BKPart::AppendScalarValueText(int type, const BKPartItem& item, const BKString& numberFormat,
                                   BKString& text) const
{
    float value = 0.0f;
    bool interpolated = true;
    if (!GetItemScalarValue(type, item, value, interpolated))
        return false;
    // The number is formatted on its own first, so the caller's format decides the digits: "%.2f"
    // turns 1.5 into "1.50", and the line added is "Scl: 1.50". Text is not changed when there is
    // no value.
    const BKString number = BKString::Formatted(numberFormat.GetText(), static_cast<double>(value));
    text += BKString::Formatted(interpolated ? u"\nScl: %s (interpolated)" : u"\nScl: %s",
                                number.GetText());
    return true;
}

// Text type 1 gives the index, 2 the formatted ID and 3 the coordinates. Any other type, or a node
// without coordinates, gives "N/A" and false.
bool BKPart::GetNodeText(int node, int textType, BKString& text) const
{
    switch (textType)
    {
    case 1:
        text.Format(u"%d", node);
        return true;
    case 2:
        text = BKFormatNodeID(GetNodeID(node, false), node, m_iIndex);
        return true;
    case 3:
    {
        // These are the drawn coordinates without the draw matrix, unlike the result of
        // GetItemPosition.
        const BKVector* p = CoordinateAt(GetDrawCoordinates(), node);
        if (!p)
            break;
        text.Format(u"%g %g %g", static_cast<double>(p->x), static_cast<double>(p->y),
                    static_cast<double>(p->z));
        return true;
    }
    default:
        break;
    }
    text = u"N/A";
    return false;
}

// Text type 1 gives the index, 2 the formatted ID, 3 a centre and 4 to 6 a user property. A
// request that can't be met gives "N/A" and false.
bool BKPart::GetElementText(int element, int face, int textType, BKString& text) const
{
    const BKDataFEMElements* elements = GetDataElements();
    const bool valid = elements && element >= 0 && element < elements->GetNumElements();
    switch (textType)
    {
    case 1:
        text.Format(u"%d", element);
        return true;
    case 2:
        text = BKFormatElementID(GetElementID(element, false), element, m_iIndex);
        return true;
    case 3:
    {
        const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
        // Face 255 means that no single face is chosen and bypasses the range check; other values
        // must be below the face count of the element's type, which is looked up only once the
        // element is known to be valid.
        if (!valid || !nodes ||
            (face != 255 &&
             (face < 0 ||
              face >= BKElementTypeTable[elements->GetElementType(element)].m_iNumFaces)))
            break;
        BKVector centre;
        elements->ComputeFaceCenter(element, face, *nodes, centre);
        text.Format(u"%g %g %g", static_cast<double>(centre.x), static_cast<double>(centre.y),
                    static_cast<double>(centre.z));
        return true;
    }
    case 4:
    case 5:
    case 6:
    {
        // Types 4, 5 and 6 map to property arrays 0, 1 and 2, so type 5 reads array 1.
        const BKIntArray* property =
            valid ? elements->GetElementPropertyArray(textType - 4) : nullptr;
        // The property array may hold fewer entries than there are elements.
        if (!property || element >= property->GetCount())
            break;
        text.Format(u"%d", (*property)[element]);
        return true;
    }
    default:
        break;
    }
    text = u"N/A";
    return false;
}

bool BKPart::GetTrueNodePosition(int node, bool useDrawn, BKVector& point) const
{
    // The coordinate lookup serves only as an existence test; the position itself comes from
    // GetNodePosition, which takes the choice between drawn and other positions.
    if (!CoordinateAt(GetDrawCoordinates(), node))
        return false;
    point = GetNodePosition(node, useDrawn);
    return true;
}

// Compares the centres of the element's uncovered faces with the point and keeps the closest. With
// a node filter, only faces containing that node take part. Face is 255 and the result false when
// none qualifies. The point must be in the part's untransformed coordinates, as the face centres
// are.
bool BKPart::FindNearestVisibleFace(int element, const BKVector& point, int& face,
                                    const int* nodeFilter) const
{
    face = 255;
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKDataFEMElements* elements = GetDataElements();
    if (!nodes || !elements || !m_pPartIFS || element < 0 || element >= elements->GetNumElements())
        return false;
    const BKElementTypeInfo& info = BKElementTypeTable[elements->GetElementType(element)];
    const int* elementNodes = elements->GetElementNodes(element);
    const int numStates = m_pPartIFS->GetNumElementStates();
    float best = 1e30f;
    for (int f = 0; f < info.m_iNumFaces; ++f)
    {
        int neighbour = -1;
        if (!elements->GetFaceNeighbour(element, f, neighbour, nullptr))
            continue;
        // A face is passed over when its neighbour's lowest state bit is clear. A face with no
        // neighbour, or with a neighbour that has no state entry, stays a candidate.
        if (neighbour >= 0 && neighbour < numStates &&
            (m_pPartIFS->GetElementState(neighbour) & 1) == 0)
            continue;
        const BKElementFace& faceInfo = info.m_pFaces[f];
        if (nodeFilter)
        {
            bool contains = false;
            // Face tables hold node numbers local to the element, while the filter is a node of
            // the part. For element nodes {10, 11, 12, 13}, local number 2 stands for node 12.
            for (int k = 0; k < faceInfo.m_iNumNodes && !contains; ++k)
                contains = elementNodes[faceInfo.m_aiNodes[k]] == *nodeFilter;
            if (!contains)
                continue;
        }
        BKVector centre;
        elements->ComputeFaceCenter(element, f, *nodes, centre);
        const float d = (centre - point).GetLength();
        // The strict comparison lets the lowest face number win when two centres are equally near.
        if (d < best)
        {
            best = d;
            face = f;
        }
    }
    return face != 255;
}

bool BKPart::GetElementLabelPoint(int element, const BKVector& eye, BKVector& point,
                                  bool applyMatrix) const
{
    int face;
    // Success here also proves that the elements and nodes exist, which is why they are
    // dereferenced below without a test.
    if (!FindNearestVisibleFace(element, eye, face, nullptr))
        return false;
    GetDataElements()->ComputeFaceCenter(element, face, *BKDisplayNodes::GetNodes(GetDrawNodes()),
                                         point);
    // The matrix affects only the returned point; the face was chosen with the eye in
    // untransformed coordinates.
    if (applyMatrix && m_pMatrix)
        point.TransformPoint(*m_pMatrix);
    return true;
}

// Places the label between the node and the centre of a visible face that contains it. nodeNumber
// counts within the element. The returned point is in untransformed coordinates.
bool BKPart::GetElementNodeLabelPoint(int element, int nodeNumber, const BKVector& eye,
                                      BKVector& point) const
{
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKDataFEMElements* elements = GetDataElements();
    if (!nodes || !elements || element < 0 || element >= elements->GetNumElements() ||
        nodeNumber < 0 || nodeNumber >= elements->GetNumElementNodes(element))
        return false;
    const int node = elements->GetElementNodes(element)[nodeNumber];
    const BKVector* p = CoordinateAt(nodes->GetCoordinates(), node);
    if (!p)
        return false;
    BKVector target;
    const int type = elements->GetElementType(element);
    // These two element types aim at the element centre and need no visible face.
    if (type == 0 || type == 1)
        elements->ComputeElementCenter(element, *nodes, target);
    else
    {
        int face;
        // Passing the node as filter keeps the label on a face that touches it; if no such face is
        // visible, there is no label point.
        if (!FindNearestVisibleFace(element, eye, face, &node))
            return false;
        elements->ComputeFaceCenter(element, face, *nodes, target);
    }
    // The label sits a quarter of the way from node to target: x = 0 and a target at x = 4 give x
    // = 1. With an undefined target it stays on the node.
    point = BKIsUndefinedVector(target) ? *p : *p + (target - *p) * 0.25f;
    return true;
}

// Moves count points, stored as consecutive x, y, z triples, in place. Factor 0 leaves them where
// they are and 1 collapses them onto the centre; x = 2 with a centre at 6 and factor 0.25 becomes
// 3.
bool BKPart::ShrinkTowardElementCentroid(int element, float* points, int count, float factor) const
{
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKDataFEMElements* elements = GetDataElements();
    if (!nodes || !elements || element < 0 || element >= elements->GetNumElements())
        return false;
    BKVector c;
    elements->ComputeElementCenter(element, *nodes, c);
    for (int i = 0; i < count; ++i)
    {
        float* p = points + 3 * i;
        p[0] += (c.x - p[0]) * factor;
        p[1] += (c.y - p[1]) * factor;
        p[2] += (c.z - p[2]) * factor;
    }
    return true;
}

// Tests each line polygon as a cylinder around its two nodes and adds a hit unless a nearer one
// was already found. The ray must be in the coordinates of the drawn nodes, since no matrix is
// applied here.
bool BKPart::PickLineElements(const BKPartPickRay& ray, BKPickResult& result) const
{
    const BKDisplayNodes* drawNodes = GetDrawNodes();
    const BKVectorArray* coordinates = drawNodes ? drawNodes->GetCoordinateArray() : nullptr;
    const BKDataFEMElements* elements = GetDataElements();
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!coordinates || !m_pPartIFS || !elements || !frameSet)
        return false;
    const BKIntArray* nodeIDs = drawNodes->GetNodes()->GetNodeIDs();
    const BKNodes* undisplaced = GetUndisplacedNodes();
    // Displaced draw nodes may carry no IDs, in which case those of the undisplaced nodes are
    // used.
    if (!nodeIDs && undisplaced)
        nodeIDs = undisplaced->GetNodeIDs();
    constexpr uint8_t kSkipped =
        BK_POLYGON_FLAG_FILTERED | BK_POLYGON_FLAG_HIGHLIGHTED | BK_POLYGON_FLAG_INVISIBLE;
    float best = 1e30f;
    int hits = 0;
    const BKVector* points = coordinates->GetData();
    for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
    {
        // Only polygons with two nodes are line elements.
        if (m_pPartIFS->GetPolygonNumNodes(p) != 2)
            continue;
        // The flag array may be shorter than the polygon list; a polygon beyond its end counts as
        // unflagged.
        if (p < m_polygonFlags.GetCount() && (m_polygonFlags[p] & kSkipped) != 0)
            continue;
        const int e = m_pPartIFS->GetElementIndex(p);
        float radius;
        // An element for which the frame set gives no expansion radius has no cylinder to hit and
        // is skipped.
        if (e < 0 || e >= elements->GetNumElements() ||
            !frameSet->GetElementExpansionRadius(*elements, e, radius))
            continue;
        const int* nodes = m_pPartIFS->GetPolygonNodes(p);
        const BKVector* a = CoordinateAt(coordinates, nodes[0]);
        const BKVector* b = CoordinateAt(coordinates, nodes[1]);
        BKVector hit;
        float t;
        // Both end nodes must exist before the cylinder test. A hit at exactly the best distance
        // is still passed on, and AddNearest deals with it.
        if (!a || !b ||
            !BKIntersectRayCylinder(*a, *b, radius, ray.m_vOrigin, ray.m_vDirection,
                                    ray.m_fToleranceFactor, &hit, t) ||
            t > best)
            continue;
        const int node = BKFindNearestNode(nodes, 2, points, hit);
        const int edge = BKFindNearestEdge(nodes, 2, points, hit);
        BKPickItem item;
        item.m_iPolygon = p;
        // The nearest edge is numbered within the polygon; adding the polygon's start makes it an
        // index over all polygons. Start 40 and edge 0 give 40.
        item.m_iPolygonEdge = edge >= 0 ? m_pPartIFS->GetPolygonStart(p) + edge : -1;
        item.m_element = BKIntPair(e, -1);
        // The pair holds the node index and its ID, with -1 as the ID when there is no ID array or
        // it is too short.
        item.m_node =
            BKIntPair(node, nodeIDs && node < nodeIDs->GetCount() ? (*nodeIDs)[node] : -1);
        item.m_v3DCoordinate = hit;
        item.m_fDistance = t;
        result.AddNearest(item);
        // Lowering the limit lets later polygons that lie farther away be dropped before any item
        // is built.
        best = t;
        ++hits;
    }
    return hits > 0;
}
