// What drawing, picking and the information pages ask of a display part: counts and item
// numbering, drawn nodes and positions, the draw matrix, bounding boxes, attributes, draw
// style and the fringe colour indices in use.
#include "BKOPart.h"

#include "BKODataResults.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOGLStateCache.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPlane.h"

namespace
{
// The box flag: a kind other than 0 marks the box out of date, as for node sets.
bool IsBoxOutOfDate(const BKBoundingBox& box)
{
    return box.m_iKind != 0;
}

// Looks up the ID stored at index i. Without an array, or with one that is too short, the answer
// is either the one-based number (index 0 gives 1) or -1. Only the upper bound is tested here, so
// callers must have refused a negative i.
int IDOrFallback(const BKIntArray* ids, int i, bool indexFallback)
{
    if (ids && i < ids->GetCount())
        return (*ids)[i];
    return indexFallback ? i + 1 : -1;
}
} // namespace

// Counts the undisplaced nodes even while displacements are drawn.
int BKPart::GetNumNodes() const
{
    return m_pDisplayNodes ? m_pDisplayNodes->GetNumNodes() : 0;
}

int BKPart::GetNumPolygons() const
{
    return m_pPartIFS ? m_pPartIFS->GetNumPolygons() : 0;
}

int BKPart::GetNumPolygonNodes() const
{
    return m_pPartIFS ? m_pPartIFS->GetNumPolygonNodes() : 0;
}

// Counts elements of the data part, which has no fixed relation to the number of polygons drawn
// for them.
int BKPart::GetNumDataElements() const
{
    return m_pDataPart ? m_pDataPart->GetNumElements() : 0;
}

// An index out of range gives -1 even with indexFallback; the fallback only covers a valid element
// that has no stored ID.
int BKPart::GetElementID(int i, bool indexFallback) const
{
    const BKDataFEMElements* elements = GetDataElements();
    if (!elements || i < 0 || i >= elements->GetNumElements())
        return -1;
    return IDOrFallback(elements->m_paiElementIDs, i, indexFallback);
}

// Linear search that returns the first match when an ID occurs twice. Without an ID array nothing
// is found, so the one-based numbers that GetElementID can hand out are not turned back into
// indices here.
int BKPart::GetElementIndexFromID(int id) const
{
    const BKDataFEMElements* elements = GetDataElements();
    const BKIntArray* ids = elements ? elements->m_paiElementIDs : nullptr;
    if (!ids)
        return -1;
    for (int i = 0; i < ids->GetCount(); ++i)
    {
        if ((*ids)[i] == id)
            return i;
    }
    return -1;
}

// The index is checked against the nodes being drawn, which may be the displaced set.
int BKPart::GetNodeID(int i, bool indexFallback) const
{
    bool displaced = false;
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes(&displaced));
    if (!nodes || i < 0 || i >= nodes->GetNumNodes())
        return -1;
    const BKIntArray* ids = nodes->GetNodeIDs();
    // A displaced set may carry no IDs of its own. The undisplaced IDs then serve, which relies on
    // both sets holding the nodes in the same order.
    if (!ids && displaced)
    {
        const BKNodes* undisplaced = GetUndisplacedNodes();
        ids = undisplaced ? undisplaced->GetNodeIDs() : nullptr;
    }
    return IDOrFallback(ids, i, indexFallback);
}

int BKPart::GetNodeIndexFromID(int id) const
{
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    if (!nodes)
        return -1;
    const int i = nodes->GetNodeIndexFromID(id);
    if (i >= 0)
        return i;
    // Second try in the undisplaced set, for IDs that the drawn set does not know. It is skipped
    // when both are the same object, as the search would only fail again.
    const BKNodes* undisplaced = GetUndisplacedNodes();
    return undisplaced && undisplaced != nodes ? undisplaced->GetNodeIndexFromID(id) : -1;
}

int BKPart::GetPolygonElement(int p) const
{
    return m_pPartIFS ? m_pPartIFS->GetElementIndex(p) : -1;
}

// Collects the polygons made from element e, in ascending order, by a scan over all polygons. The
// previous content of out is dropped first, so a failure leaves it empty. For many elements this
// costs one full scan per call.
int BKPart::GetElementPolygons(int e, BKIntArray& out) const
{
    out.SetCount(0);
    const BKIntArray* elementIndices = m_pPartIFS ? m_pPartIFS->GetElementIndexArray() : nullptr;
    if (!elementIndices)
        return 0;
    const int n = m_pPartIFS->GetNumPolygons();
    for (int p = 0; p < n && p < elementIndices->GetCount(); ++p)
    {
        // A failed Add ends the scan, and the list then holds just the polygons found so far.
        if ((*elementIndices)[p] == e && !out.Add(p))
            break;
    }
    return out.GetCount();
}

// Finds where the value for corner k of polygon p lies in an array with one value per element
// node. With an element that starts at 12 and has nodes 4, 7, 9, a corner on node 9 gives 12 + 2 =
// 14. The search goes by node index because a polygon need not list its corners in the element's
// order. k is not checked, so it must be below the polygon's node count.
int BKPart::GetPolygonNodeValueIndex(int p, int k) const
{
    const BKDataFEMElements* elements = GetDataElements();
    if (!m_pPartIFS || !elements)
        return -1;
    const int e = m_pPartIFS->GetElementIndex(p);
    if (e < 0 || e >= elements->GetNumElements())
        return -1;
    const int node = m_pPartIFS->GetPolygonNodes(p)[k];
    const int* elementNodes = elements->GetElementNodes(e);
    const int count = elements->GetNumElementNodes(e);
    for (int l = 0; l < count; ++l)
    {
        if (elementNodes[l] == node)
            return elements->GetElementStart(e) + l;
    }
    return -1;
}

// True guarantees that m_pDisplacements is not null; GetDrawNodes and GetNodePosition dereference
// it on that basis.
bool BKPart::UseDisplacements() const
{
    if (!m_pDisplacements)
        return false;
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    return attributes && attributes->GetDrawAttributes().GetDisplacements();
}

// True implies that the part attributes exist, which GetDrawMatrix relies on.
bool BKPart::UseTransformations() const
{
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    return attributes && attributes->GetDrawAttributes().GetTransformations();
}

const BKNodes* BKPart::GetUndisplacedNodes() const
{
    return BKDisplayNodes::GetNodes(m_pDisplayNodes);
}

// Chooses the node set for drawing and picking. With displacements in use there is no fallback to
// the undisplaced set, so callers must be ready for null. The optional flag tells which set was
// chosen.
BKDisplayNodes* BKPart::GetDrawNodes(bool* displaced) const
{
    const bool useDisplaced = UseDisplacements();
    if (displaced)
        *displaced = useDisplaced;
    return useDisplaced ? m_pDisplacements->GetDisplayNodes() : m_pDisplayNodes;
}

BKVectorArray* BKPart::GetDrawCoordinates() const
{
    const BKDisplayNodes* nodes = GetDrawNodes();
    return nodes ? nodes->GetCoordinateArray() : nullptr;
}

const BKNormals* BKPart::GetDrawNormals(bool nodeNormals) const
{
    const BKDisplayNodes* nodes = GetDrawNodes();
    if (!nodes)
        return nullptr;
    return nodeNormals ? nodes->GetNodeNormals() : nodes->GetPolygonNormals();
}

// Without a usable normal the result is the z axis, so callers get a vector of unit length instead
// of a zero one.
BKVector BKPart::GetPolygonNormal(int p) const
{
    const BKNormals* normals = GetDrawNormals(false);
    if (!normals || p < 0 || p >= normals->GetNumNormals())
        return BKVector(0.0f, 0.0f, 1.0f);
    return normals->Get(p);
}

// Position of a node in part coordinates, before any draw matrix. With drawn set it is the
// displaced position as displayed; otherwise the display scale is taken out of the displacement. A
// node without displaced coordinates keeps its undisplaced position, and an index out of range
// gives the origin.
BKVector BKPart::GetNodePosition(int i, bool drawn) const
{
    const BKVectorArray* undisplaced =
        m_pDisplayNodes ? m_pDisplayNodes->GetCoordinateArray() : nullptr;
    BKVector p(0.0f, 0.0f, 0.0f);
    if (undisplaced && i >= 0 && i < undisplaced->GetCount())
        p = (*undisplaced)[i];
    if (!UseDisplacements())
        return p;
    const BKDisplayNodes* displacedNodes = m_pDisplacements->GetDisplayNodes();
    const BKVectorArray* displaced =
        displacedNodes ? displacedNodes->GetCoordinateArray() : nullptr;
    if (!displaced || i < 0 || i >= displaced->GetCount())
        return p;
    const BKVector d = (*displaced)[i];
    const float s = m_pDisplacements->GetScaleFactor();
    // A scale of 1 needs no correction, and a scale of 0 must not reach the division below.
    if (drawn || BKIsEqualRelative(s, 1.0f) || BKIsZero(s))
        return d;
    // Undoes the magnification: with p at 10, d at 30 and a scale of 10, the true position is 10 +
    // 20 / 10 = 12.
    return p + (d - p) / s;
}

// Mean of the corner nodes, which is not the area centroid of an uneven polygon. An invalid
// polygon gives the origin.
BKVector BKPart::GetPolygonCentroid(int p, bool drawn) const
{
    BKVector sum(0.0f, 0.0f, 0.0f);
    if (!m_pPartIFS || p < 0 || p >= m_pPartIFS->GetNumPolygons())
        return sum;
    const int* nodes = m_pPartIFS->GetPolygonNodes(p);
    const int n = m_pPartIFS->GetPolygonNumNodes(p);
    const BKVectorArray* coordinates = GetDrawCoordinates();
    int used = 0;
    for (int k = 0; k < n; ++k)
    {
        if (drawn)
        {
            // Corners outside the coordinate array are left out of both the sum and the divisor,
            // so they do not pull the mean towards the origin.
            if (!coordinates || nodes[k] < 0 || nodes[k] >= coordinates->GetCount())
                continue;
            sum += (*coordinates)[nodes[k]];
        }
        else
            sum += GetNodePosition(nodes[k], false);
        ++used;
    }
    return used > 0 ? sum / static_cast<float>(used) : sum;
}

// Unlike GetNodePosition, this applies the draw matrix, for undisplaced nodes as well. node is
// left alone when the index is invalid.
bool BKPart::GetNodeCoordinate(int i, BKNode& node, bool drawn) const
{
    const BKNodes* nodes = drawn ? BKDisplayNodes::GetNodes(GetDrawNodes()) : GetUndisplacedNodes();
    if (!nodes || i < 0 || i >= nodes->GetNumNodes())
        return false;
    nodes->GetNode(i, node);
    BKMatrix4 m;
    if (GetDrawMatrix(m))
        node.m_vCoordinate.TransformPoint(m);
    return true;
}

// Combines the matrix from the attributes with the part's own one. False means that there is
// nothing to apply, and m is then unchanged, so callers must not read it.
bool BKPart::GetDrawMatrix(BKMatrix4& m) const
{
    if (!UseTransformations())
        return false;
    BKMatrix4 attributeMatrix;
    const bool hasAttributeMatrix = GetPartAttributes()->GetMatrix(attributeMatrix);
    if (!hasAttributeMatrix && !m_pMatrix)
        return false;
    // With a single matrix it is copied as it is. The operand order of the product matters,
    // because swapping the two would change the placement of the part whenever they do not
    // commute.
    if (!m_pMatrix)
        m = attributeMatrix;
    else if (!hasAttributeMatrix)
        m = *m_pMatrix;
    else
        BKMatrix4::Multiply(attributeMatrix, *m_pMatrix, m);
    return true;
}

// False stands both for no matrix and for one that cannot be inverted. A caller that must tell
// these apart, as Pick does, has to call GetDrawMatrix first and invert the result itself.
bool BKPart::GetInverseDrawMatrix(BKMatrix4& m) const
{
    BKMatrix4 drawMatrix;
    return GetDrawMatrix(drawMatrix) && drawMatrix.GetInverse(m);
}

// Refreshes the stored boxes that GetUntransformedBoundingBox returns when asked for cached ones.
// A box is measured when forced, when marked out of date, or when the types of the polygon set are
// stale. True only says that there is a polygon set, not that a box was measured.
bool BKPart::UpdateBoundingBoxes(bool force, bool undisplaced, bool displaced)
{
    if (!m_pPartIFS)
        return false;
    // Read once before measuring, so that both boxes are judged by the same state.
    const bool typesStale = m_pPartIFS->AreTypesOutOfDate();
    const auto measure = [this](BKBoundingBox& box, BKNodes* nodes)
    {
        box.SetUndefined();
        if (!nodes)
            return;
        // Called for its effect on the node set, whose own box is brought up to date; the returned
        // box is not needed.
        if (nodes->IsBoundingBoxStale())
            nodes->GetBoundingBox();
        m_pPartIFS->ComputeBoundingBox(*nodes, box);
        // The complement is measured with its own nodes in both cases, so its displaced and
        // undisplaced contributions are the same.
        BKNodes* complementNodes = BKDisplayNodes::GetNodes(m_pComplementNodes);
        if (m_pComplementIFS && complementNodes)
        {
            BKBoundingBox complement;
            m_pComplementIFS->ComputeBoundingBox(*complementNodes, complement);
            // An undefined complement box must not be merged, or it could spoil the valid one.
            if (complement.IsValid())
                box.Expand(complement);
        }
        // Marks the box as current. Without nodes the early return above is taken, and the box
        // stays undefined.
        box.m_iKind = 0;
    };
    if (undisplaced && (force || IsBoxOutOfDate(m_boundingBox) || typesStale))
        measure(m_boundingBox, BKDisplayNodes::GetNodes(m_pDisplayNodes));
    if (displaced && m_pDisplacements &&
        (force || IsBoxOutOfDate(m_displacedBoundingBox) || typesStale))
        measure(m_displacedBoundingBox,
                BKDisplayNodes::GetNodes(m_pDisplacements->GetDisplayNodes()));
    return true;
}

// which selects the box: 0 the one for what is drawn, 2 the displaced one, other values the
// undisplaced one. A cached box is copied as stored, even if it is out of date, so
// UpdateBoundingBoxes has to run first. An uncached one comes from the node set instead of the
// polygons and complement.
bool BKPart::GetUntransformedBoundingBox(BKBoundingBox& box, int which, bool cached) const
{
    if (!m_pPartIFS)
        return false;
    const BKNodes* displacedNodes =
        m_pDisplacements ? BKDisplayNodes::GetNodes(m_pDisplacements->GetDisplayNodes()) : nullptr;
    bool useDisplaced = which == 2;
    // Only this automatic choice falls back to the undisplaced box when displaced nodes are
    // missing; an explicit 2 does not.
    if (which == 0)
        useDisplaced = UseDisplacements() && displacedNodes;
    if (cached)
    {
        if (useDisplaced && !m_pDisplacements)
            return false;
        box = useDisplaced ? m_displacedBoundingBox : m_boundingBox;
        return true;
    }
    const BKNodes* nodes = useDisplaced ? displacedNodes : GetUndisplacedNodes();
    return nodes && nodes->GetBoundingBoxNoUpdate(&box) != nullptr;
}

// Adds the draw matrix to the untransformed box unless told not to. Undisplaced nodes are required
// even when the displaced box is asked for.
bool BKPart::GetBoundingBox(BKBoundingBox& box, int which, bool untransformed, bool cached) const
{
    if (!m_pPartIFS || !GetUndisplacedNodes())
        return false;
    if (!GetUntransformedBoundingBox(box, which, cached))
        return false;
    BKMatrix4 m;
    if (!untransformed && GetDrawMatrix(m))
        box.Transform(m);
    return true;
}

namespace
{
// Callback for the box projection; context must point to a BKDrawContext. x and y are written only
// on success.
bool ProjectThroughDrawContext(void* context, const BKVector& point, int& x, int& y)
{
    BKIntPair pixel;
    if (!static_cast<const BKDrawContext*>(context)->ProjectToScreen(point, pixel, nullptr))
        return false;
    x = pixel.first;
    y = pixel.second;
    return true;
}
} // namespace

// Uses the stored box of the drawn nodes with the draw matrix applied. area is zeroed first, so an
// early failure leaves 0 in it.
bool BKPart::GetScreenPixelArea(const BKDrawContext& drawContext, int& area) const
{
    area = 0;
    BKBoundingBox box;
    BKPlane nearPlane;
    if (!GetBoundingBox(box, 0, false, true) || !drawContext.GetNearFarPlane(nearPlane, false))
        return false;
    BKIntPair size;
    drawContext.GetViewportSize(size);
    // The cast only lets the pointer pass through the untyped context argument; the callback turns
    // it back into a const pointer.
    return box.GetScreenPixelArea(nearPlane, size.first, size.second, ProjectThroughDrawContext,
                                  const_cast<BKDrawContext*>(&drawContext), area);
}

bool BKPart::IsSegmentOutside(const BKPartitionerPlanes& planes, const BKVector& p0,
                              const BKVector& p1)
{
    return !planes.ClipSegment(p0, p1);
}

float BKPart::GetDepthForScreenSize(const BKDrawContext& drawContext, float size)
{
    constexpr float kOnePixel = 1.0f;
    return drawContext.ComputeDepthForScreenSize(size, kOnePixel);
}

// Chooses which polygon flags count when edges are classified, depending on whether fringe colours
// are drawn. Zero means that no flags are in use.
uint8_t BKPart::GetEdgeFlagMask() const
{
    if (!GetUsedPolygonFlags())
        return 0;
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const bool fringes = attributes && attributes->GetFringeAttributes().GetDrawFringeColors();
    return fringes ? BK_POLYGON_MASK_FRINGES : BK_POLYGON_MASK_SINGLE_COLOR;
}

// Brings the types of the main set, the complement and the detail levels up to date. Each set has
// its own updated mark, so an unchanged one costs nothing.
bool BKPart::UpdateNodeAndEdgeTypes()
{
    if (!m_pPartIFS)
        return false;
    const BKPartFrameSet* frameSet = GetFrameSet();
    // The fallback angle is close to pi / 3, which is 60 degrees in radians.
    const float creaseAngle = frameSet ? frameSet->GetOutlineCreaseAngle() : 1.047196f;
    if (!m_pPartIFS->IsUpdated())
    {
        const BKUbyteArray* flags = GetUsedPolygonFlags();
        const uint8_t mask = GetEdgeFlagMask();
        // The stale mark is set before the update, and the updated mark only after it, so that
        // later calls skip this set.
        m_pPartIFS->SetTypesOutOfDate(true);
        m_pPartIFS->UpdateNodeAndEdgeTypes(GetDrawNodes(), creaseAngle, flags, mask);
        m_pPartIFS->SetUpdated(true);
    }
    if (m_pComplementIFS && !m_pComplementIFS->IsUpdated())
    {
        m_pComplementIFS->SetTypesOutOfDate(true);
        // The polygon flags belong to the main set's polygons, so the complement and the detail
        // levels are classified without them.
        m_pComplementIFS->UpdateNodeAndEdgeTypes(m_pComplementNodes, creaseAngle, nullptr, 0);
        m_pComplementIFS->SetUpdated(true);
    }
    for (int i = 0; i < m_apLODParts.GetCount(); ++i)
    {
        BKPartLOD* lod = m_apLODParts[i];
        BKPartIFS* ifs = lod ? lod->GetPartIFS() : nullptr;
        if (!ifs || ifs->IsUpdated())
            continue;
        ifs->SetTypesOutOfDate(true);
        ifs->UpdateNodeAndEdgeTypes(lod->GetDisplayNodes(), creaseAngle, nullptr, 0);
        ifs->SetUpdated(true);
    }
    return true;
}

// Looked up in the frame set at each call. A part without a frame set has no attributes, hence the
// null tests in the callers.
BKFrameSetPartAttributes* BKPart::GetPartAttributes() const
{
    const BKPartFrameSet* frameSet = GetFrameSet();
    return frameSet ? frameSet->GetPartAttributes(m_partType, m_iIndex) : nullptr;
}

int BKPart::GetDrawStyle(const BKPartViewSettings& viewSettings) const
{
    const int viewStyle = viewSettings.GetPartDrawStyle();
    // View style 7 leaves the choice to the part's attributes. Other view styles override FEM
    // parts only: with view style 3 a FEM part gets 3, while other parts keep their own style.
    if (viewStyle != 7 && m_partType == BK_PART_TYPE_FEM)
        return viewStyle;
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    return attributes ? attributes->GetDrawAttributes().GetDrawStyle() : 0;
}

// Resolves the automatic type, so callers see a concrete one: item colours win if the part has
// them, otherwise the result is shown.
int BKPart::GetFringeType() const
{
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const int type = attributes ? attributes->GetFringeAttributes().GetFringesType() : 0;
    if (type == BK_FRINGE_TYPE_AUTO)
        return m_pItemColors ? BK_FRINGE_TYPE_ITEM_COLORS : BK_FRINGE_TYPE_RESULT;
    return type;
}

// 99 stands for no mapping, which is also the answer for item colours. Node averages are values
// per node, so they give 1 whatever the mapping of the result.
int BKPart::GetFringeMapping() const
{
    switch (GetFringeType())
    {
    case BK_FRINGE_TYPE_NODE_AVERAGE:
        return 1;
    case BK_FRINGE_TYPE_RESULT:
        return m_pScalarResult ? m_pScalarResult->GetResultMapping() : 99;
    default:
        return 99;
    }
}

int BKPart::GetContourMapping() const
{
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const int type = attributes ? attributes->GetFringeAttributes().GetContourMappingType() : 0;
    // Types 2 and 3 depend on the contour result: mapping 3 gives element nodes, anything else,
    // including no contour lines, gives nodes. Other types pass through unchanged.
    if (type == 2 || type == 3)
    {
        return m_pContourLines && m_pContourLines->GetResultMapping() == 3
                   ? BK_CONTOUR_MAPPING_ELEMENT_NODES
                   : BK_CONTOUR_MAPPING_NODES;
    }
    return type;
}

// Item colours come first, then the scalar result, even if the fringe type does not draw it, and
// the legend of the parts comes last.
BKPartColorLegend* BKPart::GetFringeLegend() const
{
    const BKPartFrameSet* frameSet = GetFrameSet();
    if (!frameSet)
        return nullptr;
    if (GetFringeType() == BK_FRINGE_TYPE_ITEM_COLORS)
        return frameSet->GetColorLegend(BK_LEGEND_TYPE_ITEM_COLORS, BK_UNDEFINED_INT_PAIR);
    if (m_pScalarResult)
        return frameSet->GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT,
                                        m_pScalarResult->GetResultIDs());
    return frameSet->GetColorLegend(BK_LEGEND_TYPE_PARTS, BK_UNDEFINED_INT_PAIR);
}

// Returns the colour indices together with how they are to be read; type and layout may be null if
// not wanted. nodeIndices matters for item colours only.
const uint16_t* BKPart::GetFringeColorIndices(int* type, int* layout, bool nodeIndices) const
{
    const int t = GetFringeType();
    if (type)
        *type = t;
    if (layout)
    {
        if (t == BK_FRINGE_TYPE_ITEM_COLORS)
            *layout = BK_COLOR_INDEX_LAYOUT_POLYGON;
        else
        {
            // Mapping 1 has one index per node, 3, 5 and 7 one per polygon corner, and 2, 4 and 6
            // one per polygon. A result type without a result has mapping 99 and so reports no
            // layout, along with a null array.
            switch (GetFringeMapping())
            {
            case 1:
                *layout = BK_COLOR_INDEX_LAYOUT_NODE;
                break;
            case 3:
            case 5:
            case 7:
                *layout = BK_COLOR_INDEX_LAYOUT_POLYGON_NODE;
                break;
            case 2:
            case 4:
            case 6:
                *layout = BK_COLOR_INDEX_LAYOUT_POLYGON;
                break;
            default:
                *layout = BK_COLOR_INDEX_LAYOUT_NONE;
                break;
            }
        }
    }
    switch (t)
    {
    case BK_FRINGE_TYPE_RESULT:
        return m_pScalarResult
                   ? m_pScalarResult->GetColorIndices(m_pScalarResult->GetResultMapping())
                   : nullptr;
    case BK_FRINGE_TYPE_NODE_AVERAGE:
        return BKPartScalarResult::GetFringeColorIndices(m_pScalarResult);
    case BK_FRINGE_TYPE_ITEM_COLORS:
        return nodeIndices ? BKPartItemColors::GetElementColorIndices(m_pItemColors)
                           : BKPartItemColors::GetPolygonColorIndices(m_pItemColors);
    default:
        return nullptr;
    }
}

int BKPart::GetPolygonStipple() const
{
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const int index =
        attributes ? attributes->GetDrawAttributes().GetPolygonStipple() : BK_POLYGON_STIPPLE_OFF;
    // Indices outside 0 to 16 are treated as no stipple, so the result can be used without another
    // range test.
    return index >= 0 && index <= 16 ? index : BK_POLYGON_STIPPLE_OFF;
}

int BKPart::GetLineStipple() const
{
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const int index = attributes ? attributes->GetDrawAttributes().GetLineStipple() : 0;
    return index >= 0 && index <= 8 ? index : 0;
}
