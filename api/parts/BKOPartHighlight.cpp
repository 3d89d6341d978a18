// Highlighted items of a display part: the record the selection fills and empties, the
// polygon flags of highlighted polygons and elements, and what the highlight pass draws of
// them (nodes, polygons, elements, edges and their labels).
#include "BKOPart.h"

#include "BKOBeamCrossSection.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOIFSGeometry.h"
#include "BKONodes.h"
#include "BKOPartAttributes.h"
#include "BKOPartDrawInternal.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartDrawSupport.h"
#include "BKOPartServices.h"
#include "BKOPolygonDrawing.h"
#include "BKOSelection.h"
#include "BKOShapes.h"

#include <GL/gl.h>

#include <new>

namespace
{
// Highlighted nodes as spheres of this share of the window.
constexpr float kNodeSphereFactor = 0.005f;
constexpr int kNodeSphereSegments = 6;
constexpr int kNodePointSize = 4;
constexpr int kEdgeLineWidth = 4;
// The two- and three-node beams, labelled at their centre rather than at a face.
constexpr int kBeamTypes[] = {0, 1};

bool IsBeam(int elementType)
{
    for (const int type : kBeamTypes)
    {
        if (elementType == type)
            return true;
    }
    return false;
}

// The connectivity entries of a polygon lie within the coordinates.
bool NodesWithin(const int* nodes, int n, int numCoordinates)
{
    for (int k = 0; k < n; ++k)
    {
        if (nodes[k] < 0 || nodes[k] >= numCoordinates)
            return false;
    }
    return true;
}

// Position of the pair (a, b) in the paired arrays, -1 when absent.
int FindPair(const BKIntArray& first, const BKIntArray& second, int a, int b)
{
    for (int j = 0; j < first.GetCount() && j < second.GetCount(); ++j)
    {
        if (first[j] == a && second[j] == b)
            return j;
    }
    return -1;
}
} // namespace

BKIntArray* BKPartHighlight::GetItems(int type, BKIntArray** subItems)
{
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        return &m_aiNodes;
    case BK_PICK_ITEM_POLYGON:
        return &m_aiPolygons;
    case BK_PICK_ITEM_POLYGON_EDGE:
        if (subItems)
            *subItems = &m_aiEdgePolygons;
        return &m_aiEdges;
    case BK_PICK_ITEM_ELEMENT:
        return &m_aiElements;
    case BK_PICK_ITEM_ELEMENT_NODE:
        return &m_aiElementNodes;
    default:
        return nullptr;
    }
}

BKIntArray* BKPartHighlight::GetSubItems(int type)
{
    return type == BK_PICK_ITEM_ELEMENT_NODE ? &m_aiElementNodeNumbers : nullptr;
}

bool BKPartHighlight::HasItems() const
{
    return m_aiNodes.GetCount() > 0 || m_aiPolygons.GetCount() > 0 || m_aiElements.GetCount() > 0 ||
           m_aiEdges.GetCount() > 0 || m_aiElementNodes.GetCount() > 0 ||
           m_av3DCoordinates.GetCount() > 0;
}

void BKPartHighlight::Clear()
{
    m_aiElements.SetCount(0);
    m_aiPolygons.SetCount(0);
    m_aiNodes.SetCount(0);
    m_aiEdges.SetCount(0);
    m_aiEdgePolygons.SetCount(0);
    m_aiElementNodes.SetCount(0);
    m_aiElementNodeNumbers.SetCount(0);
    m_av3DCoordinates.SetCount(0);
}

int BKPart::AddHighlightItems(int type, const BKIntArray& items, const BKIntArray& subItems)
{
    if (!m_pHighlight)
    {
        m_pHighlight = new (std::nothrow) BKPartHighlight;
        if (!m_pHighlight)
        {
            BKReportAllocError("BKPart::AddHighlightItems", __FILE__, __LINE__);
            return 0;
        }
    }
    int limit = 0;
    switch (type)
    {
    case BK_PICK_ITEM_NODE:
        limit = GetNumNodes();
        break;
    case BK_PICK_ITEM_POLYGON:
        limit = GetNumPolygons();
        break;
    case BK_PICK_ITEM_POLYGON_EDGE:
        limit = m_pPartIFS ? m_pPartIFS->GetConnectivity().GetCount() : 0;
        break;
    case BK_PICK_ITEM_ELEMENT:
    case BK_PICK_ITEM_ELEMENT_NODE:
        limit = GetNumDataElements();
        break;
    default:
        return 0;
    }
    BKPartHighlightSettings settings;
    if (const BKPartFrameSet* frameSet = m_pFrame ? GetFrameSet() : nullptr)
        frameSet->GetHighlightSettings(settings);
    BKIntArray* polygonsOfEdges = nullptr;
    BKIntArray& main = *m_pHighlight->GetItems(type, &polygonsOfEdges);
    const BKDataFEMElements* elements = GetDataElements();
    BKIntArray elementPolygons;
    int accepted = 0;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const int b = items[i];
        if (b < 0 || b >= limit)
            continue;
        if (type == BK_PICK_ITEM_ELEMENT_NODE)
        {
            const int number = i < subItems.GetCount() ? subItems[i] : -1;
            if (!elements || number < 0 || number >= elements->GetNumElementNodes(b))
                continue;
            BKIntArray& numbers = m_pHighlight->m_aiElementNodeNumbers;
            if (FindPair(main, numbers, b, number) >= 0 || !main.Add(b))
                continue;
            if (!numbers.Add(number))
            {
                main.SetCount(main.GetCount() - 1);
                continue;
            }
        }
        else if (main.Find(b) < 0)
        {
            const int polygon = type == BK_PICK_ITEM_POLYGON_EDGE ? m_pPartIFS->FindPolygon(b) : 0;
            if (polygon < 0 || !main.Add(b))
                continue;
            if (polygonsOfEdges && !polygonsOfEdges->Add(polygon))
            {
                main.SetCount(main.GetCount() - 1);
                continue;
            }
        }
        ++accepted;
        if (!settings.drawGeometry)
            continue;
        if (type == BK_PICK_ITEM_POLYGON && b < m_polygonFlags.GetCount())
        {
            m_polygonFlags[b] |= BK_POLYGON_FLAG_HIGHLIGHTED;
            m_polygonFlagsUsed |= BK_POLYGON_FLAG_HIGHLIGHTED;
        }
        else if (type == BK_PICK_ITEM_ELEMENT)
        {
            GetElementPolygons(b, elementPolygons);
            for (int k = 0; k < elementPolygons.GetCount(); ++k)
            {
                if (elementPolygons[k] < m_polygonFlags.GetCount())
                    m_polygonFlags[elementPolygons[k]] |= BK_POLYGON_FLAG_HIGHLIGHTED;
            }
            m_polygonFlagsUsed |= BK_POLYGON_FLAG_HIGHLIGHTED;
        }
    }
    return accepted;
}

bool BKPart::RemoveHighlightItems(int type, const BKIntArray& items, const BKIntArray& subItems)
{
    if (!m_pHighlight)
        return false;
    BKIntArray* paired = nullptr;
    BKIntArray* main = m_pHighlight->GetItems(type, &paired);
    if (!main)
        return false;
    if (type == BK_PICK_ITEM_ELEMENT_NODE)
        paired = m_pHighlight->GetSubItems(type);
    bool flagsCleared = false;
    BKIntArray elementPolygons;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const int a = items[i];
        const int j = type == BK_PICK_ITEM_ELEMENT_NODE
                          ? FindPair(*main, *paired, a, i < subItems.GetCount() ? subItems[i] : -1)
                          : main->Find(a);
        if (j < 0)
            continue;
        main->Remove(j);
        if (paired && j < paired->GetCount())
            paired->Remove(j);
        if (type == BK_PICK_ITEM_POLYGON && a < m_polygonFlags.GetCount())
        {
            m_polygonFlags[a] &= static_cast<uint8_t>(~BK_POLYGON_FLAG_HIGHLIGHTED);
            flagsCleared = true;
        }
        else if (type == BK_PICK_ITEM_ELEMENT)
        {
            GetElementPolygons(a, elementPolygons);
            for (int k = 0; k < elementPolygons.GetCount(); ++k)
            {
                if (elementPolygons[k] < m_polygonFlags.GetCount())
                    m_polygonFlags[elementPolygons[k]] &=
                        static_cast<uint8_t>(~BK_POLYGON_FLAG_HIGHLIGHTED);
            }
            flagsCleared = true;
        }
    }
    if (flagsCleared)
    {
        uint8_t used = 0;
        for (int p = 0; p < m_polygonFlags.GetCount(); ++p)
            used |= m_polygonFlags[p];
        m_polygonFlagsUsed = used;
    }
    return true;
}

int BKPart::AddHighlight3DCoordinates(const BKVectorArray& points)
{
    if (!m_pHighlight)
    {
        m_pHighlight = new (std::nothrow) BKPartHighlight;
        if (!m_pHighlight)
        {
            BKReportAllocError("BKPart::AddHighlight3DCoordinates", __FILE__, __LINE__);
            return 0;
        }
    }
    BKVectorArray& held = m_pHighlight->m_av3DCoordinates;
    int added = 0;
    for (int i = 0; i < points.GetCount(); ++i)
    {
        if (held.Find(points[i], false) < 0 && held.SetGrow(held.GetCount(), points[i]))
            ++added;
    }
    return added;
}

bool BKPart::RemoveHighlight3DCoordinates(const BKVectorArray& points)
{
    if (!m_pHighlight)
        return false;
    BKVectorArray& held = m_pHighlight->m_av3DCoordinates;
    for (int i = 0; i < points.GetCount(); ++i)
        held.Remove(held.Find(points[i], true));
    return true;
}

void BKPart::ClearHighlights()
{
    if (!m_pHighlight)
        return;
    if (m_pPartIFS)
    {
        for (int p = 0; p < m_polygonFlags.GetCount(); ++p)
            m_polygonFlags[p] &= static_cast<uint8_t>(~BK_POLYGON_FLAG_HIGHLIGHTED);
        m_polygonFlagsUsed &= static_cast<uint8_t>(~BK_POLYGON_FLAG_HIGHLIGHTED);
    }
    m_pHighlight->Clear();
}

void BKPart::DrawHighlightNodes(BKDrawContext& dc, const BKIntArray& nodes, bool asSpheres)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!coordinates)
        return;
    const int n = coordinates->GetCount();
    if (asSpheres)
    {
        dc.SetLighting(true);
        dc.SetSmoothShading(false);
        for (int i = 0; i < nodes.GetCount(); ++i)
        {
            if (nodes[i] >= 0 && nodes[i] < n)
                BKDrawSphereConstantSize(dc, (*coordinates)[nodes[i]], kNodeSphereFactor,
                                         kNodeSphereSegments, false);
        }
        return;
    }
    dc.SetPointSize(kNodePointSize);
    dc.SetLighting(false);
    glBegin(GL_POINTS);
    for (int i = 0; i < nodes.GetCount(); ++i)
    {
        if (nodes[i] >= 0 && nodes[i] < n)
            BKGLVertex((*coordinates)[nodes[i]]);
    }
    glEnd();
}

void BKPart::DrawHighlightPolygons(const BKIntArray& polygons, const BKPartViewSettings& vs)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!coordinates || !m_pPartIFS)
        return;
    const BKNormals* normals = GetDrawNormals(false);
    const int numNormals = normals ? normals->GetNumNormals() : 0;
    for (int i = 0; i < polygons.GetCount(); ++i)
    {
        const int p = polygons[i];
        if (p < 0 || p >= m_pPartIFS->GetNumPolygons())
            continue;
        const int* nodes = m_pPartIFS->GetPolygonNodes(p);
        const int size = m_pPartIFS->GetPolygonNumNodes(p);
        if (!NodesWithin(nodes, size, coordinates->GetCount()))
            continue;
        if (p < numNormals)
            BKSetGLNormal(*normals, p, vs.GetByteNormals());
        BKDrawPolygon(coordinates->GetData(), nodes, size, false, nullptr, nullptr, false, true);
    }
}

void BKPart::DrawHighlightElements(BKDrawContext& dc, const BKIntArray& elements)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    const BKDataFEMElements* data = GetDataElements();
    if (!coordinates || !data)
        return;
    // A beam drawn as its cross-section solid is highlighted as that solid.
    const BKElementExpansionManager* manager = bkpartdraw::ExpansionManager(*this);
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const float scale =
        attributes ? attributes->GetDrawAttributes().GetExpandedElementScale() : 1.0f;
    const BKVector* xyz = coordinates->GetData();
    for (int i = 0; i < elements.GetCount(); ++i)
    {
        const int e = elements[i];
        if (e < 0 || e >= data->GetNumElements())
            continue;
        const int* nodes = data->GetElementNodes(e);
        const int n = data->GetNumElementNodes(e);
        if (!NodesWithin(nodes, n, coordinates->GetCount()))
            continue;
        const BKBeamCrossSection* section = manager && IsBeam(data->GetElementType(e))
                                                ? BKGetBeamCrossSection(*manager, e)
                                                : nullptr;
        if (section && n == 2)
            section->ExpandSegment(manager->GetDirection(e), xyz[nodes[0]], xyz[nodes[1]],
                                   manager->GetEccentricity(e, 0), manager->GetEccentricity(e, 1),
                                   scale, dc.IsSmoothShadingOn(), nullptr, 0, 0);
        else if (section && n >= 3)
            section->ExpandElement(manager->GetDirection(e), xyz[nodes[0]], xyz[nodes[1]],
                                   xyz[nodes[2]], manager->GetEccentricity(e, 0),
                                   manager->GetEccentricity(e, 1), manager->GetEccentricity(e, 2),
                                   scale, dc.IsSmoothShadingOn(), nullptr, 0, 0, 0);
        else
            BKDrawElement(dc, xyz, nodes, data->GetElementType(e), true, true, 0, nullptr, nullptr);
    }
}

void BKPart::DrawHighlightEdges(BKDrawContext& dc, const BKIntArray& edges,
                                const BKIntArray& edgePolygons)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!coordinates || !m_pPartIFS)
        return;
    const BKIntArray& connectivity = m_pPartIFS->GetConnectivity();
    dc.SetLineWidth(kEdgeLineWidth);
    dc.SetLighting(false);
    glBegin(GL_LINES);
    for (int i = 0; i < edges.GetCount() && i < edgePolygons.GetCount(); ++i)
    {
        const int position = edges[i];
        const int p = edgePolygons[i];
        if (p < 0 || p >= m_pPartIFS->GetNumPolygons())
            continue;
        const int start = m_pPartIFS->GetPolygonStart(p);
        const int n = m_pPartIFS->GetPolygonNumNodes(p);
        if (position < start || position >= start + n ||
            !NodesWithin(connectivity.GetData() + start, n, coordinates->GetCount()))
            continue;
        const int next = position + 1 < start + n ? position + 1 : start;
        BKGLVertex((*coordinates)[connectivity[position]]);
        BKGLVertex((*coordinates)[connectivity[next]]);
    }
    glEnd();
}

void BKPart::DrawHighlightLabels(BKDrawContext& dc, int type, int labelMode, int propertyIndex,
                                 const BKString& prefix, const BKIntArray& items,
                                 const BKIntArray* subItems, const BKPartViewSettings& vs)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    if (!coordinates)
        return;
    const int numCoordinates = coordinates->GetCount();
    BKVector lift;
    dc.GetDepthOffsetVector(vs.GetLabelLiftFactor(), lift);
    const BKString numberFormat = dc.GetSingleNumberFormat();
    const bool withValue = labelMode == 4;
    const bool identify = labelMode == 1 || labelMode == 4;
    auto add = [&](BKString text, const BKVector& at, int valueType, const BKPartItem& item)
    {
        if (withValue)
            AppendScalarValueText(valueType, item, numberFormat, text);
        dc.AddTextLabel(text, at + lift, nullptr);
    };
    auto nodeLabel = [&](int node)
    {
        if (node < 0 || node >= numCoordinates)
            return;
        BKString text;
        GetNodeText(node, 2, text);
        dc.AddTextLabel(prefix + text, (*coordinates)[node] + lift, nullptr);
    };
    BKVector eye;
    dc.GetEyePosition(&eye);
    BKMatrix4 inverse;
    if (GetInverseDrawMatrix(inverse))
        eye.TransformPoint(inverse);
    const BKDataFEMElements* elements = GetDataElements();
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const int index = items[i];
        BKPartItem item(m_partKey, index, 255);
        switch (type)
        {
        case BK_PICK_ITEM_NODE:
            if (identify && index >= 0 && index < numCoordinates)
            {
                BKString text;
                GetNodeText(index, 2, text);
                add(prefix + text, (*coordinates)[index], type, item);
            }
            break;
        case BK_PICK_ITEM_POLYGON:
        {
            if (!m_pPartIFS || index < 0 || index >= m_pPartIFS->GetNumPolygons())
                break;
            const int* nodes = m_pPartIFS->GetPolygonNodes(index);
            const int size = m_pPartIFS->GetPolygonNumNodes(index);
            if (identify)
                add(prefix + BKString::Formatted(u"%d:#%d", m_iIndex + 1, index + 1),
                    GetPolygonCentroid(index, true), type, item);
            else if (labelMode == 2)
            {
                for (int k = 0; k < size; ++k)
                    nodeLabel(nodes[k]);
            }
            break;
        }
        case BK_PICK_ITEM_ELEMENT:
        {
            if (!elements || index < 0 || index >= elements->GetNumElements())
                break;
            if (labelMode == 2)
            {
                const int* nodes = elements->GetElementNodes(index);
                for (int k = 0; k < elements->GetNumElementNodes(index); ++k)
                    nodeLabel(nodes[k]);
                break;
            }
            BKString text;
            if (identify)
                GetElementText(index, 255, 2, text);
            else if (labelMode != 3 || propertyIndex < 0 || propertyIndex > 2 ||
                     !GetElementText(index, 255, 4 + propertyIndex, text))
                break;
            BKVector at;
            if (IsBeam(elements->GetElementType(index)))
                elements->ComputeElementCenter(index, *BKDisplayNodes::GetNodes(GetDrawNodes()),
                                               at);
            else if (!GetElementLabelPoint(index, eye, at, false))
                break;
            add(prefix + text, at, type, item);
            break;
        }
        case BK_PICK_ITEM_ELEMENT_NODE:
        {
            if (!identify || !subItems || i >= subItems->GetCount() || !elements || index < 0 ||
                index >= elements->GetNumElements())
                break;
            const int number = (*subItems)[i];
            BKVector at;
            if (!GetElementNodeLabelPoint(index, number, eye, at))
                break;
            BKString id;
            GetElementText(index, 255, 2, id);
            item.subItemIndex = static_cast<uint8_t>(number);
            add(BKString::Formatted(u"%s%s.%d", prefix.GetText(), id.GetText(), number + 1), at,
                type, item);
            break;
        }
        default:
            return;
        }
    }
}

void BKPart::DrawHighlightCoordinateLabels(BKDrawContext& dc, const BKString& prefix,
                                           const BKVectorArray& coordinates,
                                           const BKPartViewSettings& vs)
{
    BKVector lift;
    dc.GetDepthOffsetVector(vs.GetLabelLiftFactor(), lift);
    // The points are where the pick found them in the scene; the labels are placed in the
    // part's space, which its own matrix carries into the scene.
    BKMatrix4 inverse;
    const bool local = GetInverseDrawMatrix(inverse);
    for (int i = 0; i < coordinates.GetCount(); ++i)
    {
        const BKVector& p = coordinates[i];
        BKVector at = p;
        if (local)
            at.TransformPoint(inverse);
        dc.AddTextLabel(BKString::Formatted(u"%s<%g %g %g>", prefix.GetText(),
                                            static_cast<double>(p.x), static_cast<double>(p.y),
                                            static_cast<double>(p.z)),
                        at + lift, nullptr);
    }
}
