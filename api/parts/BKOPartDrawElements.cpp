// Element-wise drawing of a display part that bypasses its face set's polygons: every element
// shrunken toward its centroid, and beam elements expanded to solids through their
// cross-sections, distant ones as lines.
#include "BKOPart.h"

#include "BKOBeamCrossSection.h"
#include "BKODataResults.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOPartAttributes.h"
#include "BKOPartDrawInternal.h"
#include "BKOPartDrawSettings.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPlane.h"
#include "BKOPolygonDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <optional>

using namespace bkpartdraw;

namespace bkpartdraw
{
const BKElementExpansionManager* ExpansionManager(const BKPart& part)
{
    const BKFrameSetPartAttributes* attributes = part.GetPartAttributes();
    const BKDataFEMElements* elements = part.GetDataElements();
    if (!attributes || !elements || !attributes->GetDrawAttributes().GetExpandElements())
        return nullptr;
    return elements->GetElementExpansionManager();
}

bool DrawExpandedFaceSet(BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs,
                         const BKPartColorLegend* legend)
{
    const BKElementExpansionManager* manager = ExpansionManager(part);
    if (!manager || !part.GetPartIFS() || part.GetPartIFS()->GetFixedPolygonSize() != 2)
        return false;
    part.DrawExpandedElements(dc, *manager, vs, legend);
    const BKFrameSetPartAttributes* attributes = part.GetPartAttributes();
    if (!manager->m_bDrawMesh || !attributes->GetDrawAttributes().GetMesh())
        return true;
    dc.SetLighting(false);
    dc.SetColorMaterial(true);
    SetColor(vs.GetMeshColor(), 255);
    if (vs.GetPolygonOffset())
        dc.SetPolygonOffsetFill(false);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    part.DrawExpandedElements(dc, *manager, vs, nullptr);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    return true;
}

ExpandedLineFilter::ExpandedLineFilter(const BKPartIFS& ifs,
                                       const BKElementExpansionManager& manager)
    : m_pElementIndices(ifs.GetIFS()->GetElementIndexArray()), m_manager(manager)
{
}

bool ExpandedLineFilter::IsDrawnOtherwise(int polygon) const
{
    return m_pElementIndices && polygon >= 0 && polygon < m_pElementIndices->GetCount() &&
           m_manager.GetExpansion((*m_pElementIndices)[polygon]) != nullptr;
}

void DrawSmallPolygons(BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs,
                       BKFaceLoopInput in, const BKFaceLoopResult& faces,
                       const BKFringeColoring* coloring, const BKPartColorLegend* legend,
                       const BKIntArray* list, uint8_t mask, bool beamsLit)
{
    // Only the part's own face set knows its elements (a LOD part's does not).
    const BKElementExpansionManager* manager =
        faces.lines && part.GetPartIFS() && in.ifs == part.GetPartIFS()->GetIFS()
            ? ExpansionManager(part)
            : nullptr;
    std::optional<ExpandedLineFilter> filter;
    if (manager)
        in.lineFilter = &filter.emplace(*part.GetPartIFS(), *manager);
    if (faces.points)
    {
        dc.SetLighting(false);
        BKDrawPointPolygons(in, coloring, list, mask);
    }
    if (faces.lines)
    {
        part.BeginLineDrawing(dc);
        BKDrawLinePolygons(in, coloring, list, mask);
        part.EndLineDrawing(dc);
    }
    if (!manager)
        return;
    dc.SetLighting(beamsLit);
    part.DrawExpandedElements(dc, *manager, vs, legend, list, true);
}
} // namespace bkpartdraw

namespace
{
// The nodes an element may have, and the colour indices of its corners at most: a
// 20-node hexahedron's six faces of eight nodes, and the one that element-surface-node
// fringes give the nodes on no face.
constexpr int kMaxElementNodes = 20;
constexpr int kMaxCornerIndices = 49;

// The element's value of the mapping from the data result's array; 0 (undefined) outside it.
uint16_t ValueIndex(const BKPartColorLegend& legend, const BKFloatArray* values, int64_t i)
{
    return values && i >= 0 && i < values->GetCount()
               ? LegendIndex(legend, (*values)[static_cast<int>(i)])
               : uint16_t(0);
}
} // namespace

bool BKPart::DrawShrunkenElements(BKDrawContext& dc, const float* rgb, bool asLines, bool meshMode)
{
    if (!m_pDataPart)
        return false;
    const BKDataFEMElements* elements = GetDataElements();
    if (!elements || elements->GetNumElements() <= 0)
        return DrawShrunkenPolygons(dc, rgb, asLines, meshMode);
    const BKVectorArray* coordinates = GetDrawCoordinates();
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!coordinates || !attributes)
        return true;
    BKNotifyPartDrawPass(*this, BK_PDP_SHRUNKEN);
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();

    const bool fringes = attributes->GetFringeAttributes().GetDrawFringeColors() && !meshMode;
    int type = BK_FRINGE_TYPE_NONE;
    int layout = BK_COLOR_INDEX_LAYOUT_NONE;
    const uint16_t* indices = GetFringeColorIndices(&type, &layout, true);
    const int numIndices = CountColorIndices(*this, indices, layout);
    const int mapping = GetFringeMapping();
    const BKPartColorLegend* legend = GetFringeLegend();
    const bool itemColors = type == BK_FRINGE_TYPE_ITEM_COLORS && !meshMode;
    const bool perElement = mapping == 2 || itemColors;
    const BKElementExpansionManager* manager = asLines ? nullptr : ExpansionManager(*this);

    BeginShrunkenState(dc, da, asLines);

    const bool oneColor = ((!fringes || type == BK_FRINGE_TYPE_NONE) && !itemColors) ||
                          (!m_pScalarResult && !indices) || !legend;
    const BKFloatArray* values = nullptr;
    bool textured = false;
    BKIntArray surfaceNodeStarts;
    if (oneColor)
        glColor3fv(rgb);
    else
    {
        const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
        values = data ? data->GetValueArrayConst(mapping) : nullptr;
        if (mapping == 5 && !perElement &&
            !elements->ComputeElementSurfaceNodeStartArray(surfaceNodeStarts))
            return BKReportAllocError("BKPart::DrawShrunkenElements()", __FILE__, __LINE__);
        textured = BeginShrunkenFringes(*this, dc, *legend, da, mapping);
    }
    const bool perCorner = !oneColor && !perElement;

    const float f = da.GetShrinkFactor();
    const bool includeAll = da.GetShrunkenIncludeAll();
    const uint8_t* states = m_pPartIFS ? m_pPartIFS->GetElementStates() : nullptr;
    const int numStates = m_pPartIFS ? m_pPartIFS->GetNumElementStates() : 0;
    const int numCoordinates = coordinates->GetCount();
    int localNodes[kMaxElementNodes];
    for (int k = 0; k < kMaxElementNodes; ++k)
        localNodes[k] = k;
    BKVector points[kMaxElementNodes];
    uint16_t corners[kMaxCornerIndices];
    // Running starts of each element's faces (element-surface values) in element order.
    int64_t faceStart = 0;
    const int numElements = elements->GetNumElements();
    for (int e = 0; e < numElements; ++e)
    {
        const int elementType = elements->GetElementType(e);
        const BKElementTypeInfo* info = elementType >= 0 && elementType < BK_NUM_ELEMENT_TYPES
                                            ? &BKElementTypeTable[elementType]
                                            : nullptr;
        const int64_t firstFace = faceStart;
        faceStart += info ? info->m_iNumFaces : 0;
        const uint8_t state = e < numStates ? states[e] : 1;
        if (!info || (!includeAll && (state & 1) != 0))
            continue;
        const int n = elements->GetNumElementNodes(e);
        const int* nodes = elements->GetElementNodes(e);
        if (n <= 0 || n > kMaxElementNodes ||
            std::any_of(nodes, nodes + n, [&](int i) { return i < 0 || i >= numCoordinates; }))
            continue;

        if (!oneColor && perElement)
        {
            const uint16_t index = itemColors ? (e < numIndices ? indices[e] : uint16_t(0))
                                              : ValueIndex(*legend, values, e);
            BKEmitColorIndex(*legend, textured, index, 255);
        }
        BKVector centroid;
        for (int k = 0; k < n; ++k)
        {
            points[k] = (*coordinates)[nodes[k]];
            centroid += points[k];
        }
        centroid /= static_cast<float>(n);
        if (perCorner)
        {
            std::fill(corners, corners + kMaxCornerIndices, uint16_t(0));
            switch (mapping)
            {
            case 1:
                for (int k = 0; k < n; ++k)
                    corners[k] = ValueIndex(*legend, values, nodes[k]);
                break;
            case 3:
                for (int k = 0; k < n; ++k)
                    corners[k] =
                        ValueIndex(*legend, values, int64_t(elements->GetElementStart(e)) + k);
                break;
            case 4:
                for (int k = 0; k < info->m_iNumFaces && k < kMaxCornerIndices; ++k)
                    corners[k] = ValueIndex(*legend, values, firstFace + k);
                break;
            case 5:
            {
                int count = 0;
                for (int k = 0; k < info->m_iNumFaces; ++k)
                    count += info->m_pFaces[k].m_iNumNodes;
                const int64_t start = firstFace < surfaceNodeStarts.GetCount()
                                          ? surfaceNodeStarts[static_cast<int>(firstFace)]
                                          : -1;
                double sum = 0.0;
                int defined = 0;
                for (int k = 0; start >= 0 && k < count && k < kMaxCornerIndices; ++k)
                {
                    const float v = values && start + k < values->GetCount()
                                        ? (*values)[static_cast<int>(start + k)]
                                        : BK_UNDEFINED_FLOAT;
                    corners[k] = LegendIndex(*legend, v);
                    if (!BKIsUndefinedFloat(v))
                    {
                        sum += v;
                        ++defined;
                    }
                }
                // The nodes on no face (the centre of a Quad_9) take the mean of the
                // element's defined face-node values.
                if (count < kMaxCornerIndices)
                    corners[count] = defined > 0
                                         ? LegendIndex(*legend, static_cast<float>(sum / defined))
                                         : uint16_t(0);
                break;
            }
            default:
                break;
            }
        }
        for (int k = 0; k < n; ++k)
            points[k] += (centroid - points[k]) * f;

        const BKElementExpansion* expansion = manager ? manager->GetExpansion(e) : nullptr;
        if (expansion && !expansion->m_bEnabled)
            continue;
        const BKBeamCrossSection* section =
            expansion && n >= 2 ? BKGetBeamCrossSection(*manager, e) : nullptr;
        if (section)
        {
            dc.SetLighting(da.GetLighting());
            const BKColorLegendInterface* solidLegend = perCorner ? legend : nullptr;
            const BKVector& direction = manager->GetDirection(e);
            const float scale = da.GetExpandedElementScale();
            const bool smooth = dc.IsSmoothShadingOn();
            if (n == 2)
                section->ExpandSegment(direction, points[0], points[1],
                                       manager->GetEccentricity(e, 0),
                                       manager->GetEccentricity(e, 1), scale, smooth, solidLegend,
                                       corners[0], corners[1]);
            else
                section->ExpandElement(
                    direction, points[0], points[1], points[2], manager->GetEccentricity(e, 0),
                    manager->GetEccentricity(e, 1), manager->GetEccentricity(e, 2), scale, smooth,
                    solidLegend, corners[0], corners[1], corners[2]);
            continue;
        }
        dc.SetLighting(!asLines && n >= 3 && da.GetLighting());
        BKDrawElement(dc, points, localNodes, elementType, true, !asLines, perCorner ? mapping : 99,
                      perCorner ? corners : nullptr, perCorner ? legend : nullptr);
    }
    if (textured)
        dc.SetTexture2D(false);
    return true;
}

namespace
{
// Consecutive distant beams drawn as lines in one open block: separate GL_LINES, or line
// strips that go on while each segment starts where the last one ended. Lit lines carry a
// normal toward the eye; smooth lines are drawn unlit.
class DistantLines
{
public:
    DistantLines(BKDrawContext& dc, bool strips, bool smoothLines, const BKVector& eye)
        : m_dc(dc), m_bStrips(strips), m_bSmoothLines(smoothLines), m_vEye(eye)
    {
    }
    ~DistantLines() { End(); }
    DistantLines(const DistantLines&) = delete;
    DistantLines& operator=(const DistantLines&) = delete;

    // emit(end) sets the colour of end 0 or 1 before its vertex.
    template <class Emit> void Add(const BKVector& p0, const BKVector& p1, Emit&& emit)
    {
        const bool continues = m_bOpen && m_bStrips && p0 == m_vLast;
        if (m_bOpen && m_bStrips && !continues)
            glEnd();
        if (!m_bOpen)
        {
            if (m_bSmoothLines)
            {
                m_bWasLit = m_dc.IsLightingOn();
                m_dc.SetLighting(false);
                m_dc.SetLineSmooth(true);
            }
            m_bOpen = true;
        }
        if (!continues)
            glBegin(m_bStrips ? GL_LINE_STRIP : GL_LINES);
        if (!m_bSmoothLines)
        {
            const BKVector d = p1 - p0;
            BKVector normal = (p0 - m_vEye).Cross(d).Cross(d);
            normal.Normalize();
            glNormal3f(normal.x, normal.y, normal.z);
        }
        if (!continues)
        {
            emit(0);
            BKGLVertex(p0);
        }
        emit(1);
        BKGLVertex(p1);
        m_vLast = p1;
    }
    void End()
    {
        if (!m_bOpen)
            return;
        glEnd();
        m_bOpen = false;
        if (m_bSmoothLines)
        {
            m_dc.SetLineSmooth(false);
            m_dc.SetLighting(m_bWasLit);
        }
    }

private:
    BKDrawContext& m_dc;
    bool m_bStrips;
    bool m_bSmoothLines;
    BKVector m_vEye;
    bool m_bOpen = false;
    bool m_bWasLit = false;
    BKVector m_vLast;
};

// The largest size among the switched-on beam cross-sections of the manager.
float LargestSectionSize(const BKElementExpansionManager& manager)
{
    float largest = 0.0f;
    for (int i = 0; i < manager.GetNumExpansions(true); ++i)
    {
        const BKElementExpansion* expansion = manager.GetExpansionAt(i);
        const auto* section = expansion && expansion->m_bEnabled &&
                                      expansion->GetKind() == BKElementExpansion::kBeamCrossSection
                                  ? dynamic_cast<const BKBeamCrossSection*>(expansion)
                                  : nullptr;
        if (section)
            largest = std::max(largest, section->GetSize());
    }
    return largest;
}
} // namespace

void BKPart::DrawExpandedElements(BKDrawContext& dc, const BKElementExpansionManager& manager,
                                  const BKPartViewSettings& vs, const BKPartColorLegend* legend,
                                  const BKIntArray* polygons, bool amongFaces)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!coordinates || !m_pPartIFS || !attributes)
        return;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const BKIFS& ifs = *m_pPartIFS->GetIFS();

    BKFringeColoring coloring;
    bool coloured = false;
    if (legend)
    {
        int type = BK_FRINGE_TYPE_NONE;
        coloured = MakeFringeColoring(
            *this, *legend,
            static_cast<uint8_t>(attributes->GetMaterialAttributes().GetAlpha(true)), coloring,
            &type);
        const int mapping = GetFringeMapping();
        // In a face set of beams alone polygon results have no value at a beam's ends: the
        // beams take the part colour. Among faces a beam polygon carries its own values.
        if (!amongFaces && type != BK_FRINGE_TYPE_ITEM_COLORS && (mapping == 6 || mapping == 7))
        {
            coloured = false;
            dc.SetTexture2D(false);
            glColor3fv(attributes->GetMaterialAttributes().GetAmbient(true));
        }
    }
    const BKColorLegendInterface* solidLegend = coloured ? legend : nullptr;
    auto endIndex = [&](int polygon, int end) -> uint16_t
    {
        switch (coloring.layout)
        {
        case BK_COLOR_INDEX_LAYOUT_POLYGON:
            return coloring.Index(polygon);
        case BK_COLOR_INDEX_LAYOUT_NODE:
            return coloring.Index(ifs.GetPolygonNodes(polygon)[end]);
        case BK_COLOR_INDEX_LAYOUT_POLYGON_NODE:
            return coloring.Index(ifs.GetPolygonStart(polygon) + end);
        default:
            return 0;
        }
    };

    BKPartitionerPlanes frustum;
    const bool culling = dc.GetFrustumPlanes(frustum, true);
    if (culling)
        frustum.Offset(LargestSectionSize(manager));
    BKVector eye;
    dc.GetEyePosition(&eye);
    BKMatrix4 inverse;
    if (GetInverseDrawMatrix(inverse))
        eye.TransformPoint(inverse);

    dc.SetLineWidth(da.GetPolygonLineWidth());
    const bool strips = !coloured || coloring.layout == BK_COLOR_INDEX_LAYOUT_NODE;
    DistantLines lines(dc, strips, vs.GetSmoothLines(), eye);
    const float scale = da.GetExpandedElementScale();
    const BKUbyteArray* flags = GetUsedPolygonFlags();
    const BKIntArray* elementIndices = ifs.GetElementIndexArray();
    const int numElementIndices = elementIndices ? elementIndices->GetCount() : 0;
    const int numCoordinates = coordinates->GetCount();
    // The depth beyond which the last section seen covers less than a pixel.
    const BKBeamCrossSection* lastSection = nullptr;
    float simplifyDepthSq = 0.0f;
    const int numPolygons = ifs.GetNumPolygons();
    const int count = polygons ? polygons->GetCount() : numPolygons;
    for (int k = 0; k < count; ++k)
    {
        const int p = polygons ? (*polygons)[k] : k;
        if (p < 0 || p >= numPolygons)
            continue;
        const int e = p < numElementIndices ? (*elementIndices)[p] : -1;
        // The second segment of a three-node beam takes the offsets of its second and third
        // node, however far apart the list holds the two.
        const bool follows =
            p > 0 && e >= 0 && p - 1 < numElementIndices && (*elementIndices)[p - 1] == e;
        if (flags && p < flags->GetCount() && ((*flags)[p] & BK_POLYGON_MASK_SINGLE_COLOR) != 0)
            continue;
        const int size = ifs.GetPolygonSize(p);
        if ((amongFaces && (size != 2 || !manager.GetExpansion(e))) || size < 2)
            continue;
        const int* nodes = ifs.GetPolygonNodes(p);
        if (nodes[0] < 0 || nodes[0] >= numCoordinates || nodes[1] < 0 ||
            nodes[1] >= numCoordinates)
            continue;
        const BKVector& p0 = (*coordinates)[nodes[0]];
        const BKVector& p1 = (*coordinates)[nodes[1]];
        auto emit = [&](int end)
        {
            if (coloured && (end == 0 || !coloring.PerPolygon()))
                coloring.Emit(endIndex(p, end));
        };
        const BKElementExpansion* expansion = manager.GetExpansion(e);
        if (expansion && !expansion->m_bEnabled)
            continue;
        const BKBeamCrossSection* section = expansion ? BKGetBeamCrossSection(manager, e) : nullptr;
        if (!section)
        {
            lines.End();
            dc.SetLineWidth(da.GetPolygonLineWidth());
            glBegin(GL_LINES);
            emit(0);
            BKGLVertex(p0);
            emit(1);
            BKGLVertex(p1);
            glEnd();
            continue;
        }
        if (section != lastSection)
        {
            const float depth = GetDepthForScreenSize(dc, 2.0f * section->GetSize());
            simplifyDepthSq = depth * depth;
            lastSection = section;
        }
        if (manager.m_bSimplifyDistant && p0.GetDistanceSq(eye) >= simplifyDepthSq)
        {
            lines.Add(p0, p1, emit);
            continue;
        }
        if (culling && IsSegmentOutside(frustum, p0, p1))
            continue;
        lines.End();
        const int j = follows ? 1 : 0;
        section->ExpandSegment(manager.GetDirection(e), p0, p1, manager.GetEccentricity(e, j),
                               manager.GetEccentricity(e, j + 1), scale, dc.IsSmoothShadingOn(),
                               solidLegend, coloured ? endIndex(p, 0) : uint16_t(0),
                               coloured ? endIndex(p, 1) : uint16_t(0));
    }
    lines.End();
}
