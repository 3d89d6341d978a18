// Drawing of one frame: once per mirror copy, parts culled and given their level of detail,
// classified by draw style, depth-only passes for hidden and hidden-line parts, then
// transparent polygons sorted back to front, inside the frame set's clip planes; then the
// frame's bounding box when asked for.
#include "BKOFrame.h"

#include "BKOClipPlane.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKOElementType.h"
#include "BKOFEMElements.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKOMirrorHandler.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOPlane.h"
#include "BKOScalarSettings.h"
#include "BKOSelection.h"
#include "BKOTrace.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <numeric>
#include <vector>

namespace
{
// Gives null for a null part and for a part without attributes, so code that dereferences the
// result first checks it or asks IsShown().
const BKPartDrawAttributes* DrawAttributesOf(const BKPart* part)
{
    const BKFrameSetPartAttributes* attributes = part ? part->GetPartAttributes() : nullptr;
    return attributes ? &attributes->GetDrawAttributes() : nullptr;
}

// True guarantees that DrawAttributesOf() is not null for the same part. ClassifyParts() and
// SortAndDrawSortedPolygons() dereference the attributes on the strength of this test, so keep it
// ahead of them.
bool IsShown(const BKPart* part)
{
    const BKPartDrawAttributes* d = DrawAttributesOf(part);
    return d && d->GetVisible();
}

// Squared distances closer than this sort as equal.
constexpr float kSortTolerance = 1e-5f;

// The values that BKPart::GetDrawStyle() is compared with. A style not listed here needs no list
// of its own: ClassifyParts() leaves such a part in the main list.
enum : int
{
    kStyleSurface = 0,
    kStyleHiddenLines = 4,
    kStyleHidden = 5,
    kStyleNone = 6,
};

// Restores what the transparent passes switched, whatever path they leave by.
struct TransparencyState
{
    explicit TransparencyState(BKDrawContext& dc) : m_dc(dc) {}
    // Acts only while On() is in force, so a scope that never switched blending on leaves the
    // context's states alone.
    ~TransparencyState()
    {
        if (m_bOn)
            Off();
    }
    void On()
    {
        m_dc.SetBlending(true);
        // With depth writes off, a transparent polygon does not keep a later one from blending
        // over it. The result then depends on the drawing order, which is why the polygons are
        // sorted first.
        m_dc.SetDepthMask(false);
        m_bOn = true;
    }
    void Off()
    {
        m_dc.SetBlending(false);
        m_dc.SetDepthMask(true);
        m_bOn = false;
    }

    BKDrawContext& m_dc;
    bool m_bOn = false;
};
} // namespace

namespace
{
// The frame's box grown by a thousandth of its largest side, as twelve unlit edges, with
// coordinate labels along them when asked for.
void DrawFrameBox(BKDrawContext& dc, const BKFrame& frame, const BKFrameSetAttributes& attributes)
{
    BKBoundingBox box;
    // Mirror copies are left out of the box because Draw() calls this inside each copy's own
    // matrix, so a box that already held the copies would be mirrored again.
    if (!frame.GetBoundingBox(box, 0, false, true, false))
        return;
    // For a largest side of 200 the margin is 0.2. It keeps the edges from coinciding with faces
    // that lie exactly on the box.
    box.Inflate(box.GetMaxExtent() / 1000.0f);
    dc.SetLighting(false);
    box.Draw(dc, false, attributes.m_bShowBoundingBoxAnnotations, &attributes.m_cBoundingBoxColor);
}

// Pops the matrices a copy pushed and turns front faces counter-clockwise again, whichever
// way the draw leaves.
struct MatrixStack
{
    explicit MatrixStack(BKDrawContext& dc) : m_dc(dc) {}
    ~MatrixStack()
    {
        PopAll();
        m_dc.SetFrontFaceClockwise(false);
        m_dc.UpdateModelviewMatrix();
    }
    // A copy would carry the same depth count and pop the same matrices a second time.
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;
    // The depth counts the pushes not yet popped, so a draw left halfway through a copy removes
    // exactly what it pushed and nothing of the caller's stack.
    void PopAll()
    {
        // Push and pop act on whichever GL matrix stack is current, and drawing between them may
        // have changed that, so the mode is set each time.
        glMatrixMode(GL_MODELVIEW);
        for (; m_iDepth > 0; --m_iDepth)
            glPopMatrix();
    }
    void Push(const BKMatrix4& m)
    {
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glMultMatrixf(m.m);
        ++m_iDepth;
    }
    void Pop()
    {
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        --m_iDepth;
    }
    BKDrawContext& m_dc;
    int m_iDepth = 0;
};
} // namespace

// Two nested loops make the copies: the plain and the reflected scene, and within each the
// original followed by the mirror passes. With a reflection matrix and three mirror passes that is
// 2 x (3 + 1) = 8 drawings. Each one culls, chooses levels and classifies anew, because the
// modelview matrix differs. The first step that gives up ends both loops, and missing view
// settings also return false.
bool BKFrame::Draw(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    if (!request.viewSettings)
        return false;
    const BKMirrorHandler* mirror = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
    BKClipPlaneManager* clipPlanes = m_pFrameSet ? m_pFrameSet->GetClipPlaneManager() : nullptr;
    const bool mirroring = mirror && mirror->IsEnabled();
    const int passes = mirroring ? std::max(0, mirror->GetNumPasses()) + 1 : 1;
    BKMatrix4 reflection;
    const int reflections = mirroring && mirror->GetReflectionMatrix(reflection) ? 2 : 1;
    // While navigating with a move-as mode set, parts are not sorted into draw styles: each one
    // that was not culled goes through the main list. Mode 1 also shows the bounding box.
    const bool navigatingAs = request.viewSettings->GetMoveAsMode() != 0 && request.navigating;
    const bool showBox =
        m_pFrameSet && (m_pFrameSet->GetFrameSetAttributes()->m_bShowBoundingBox ||
                        (navigatingAs && request.viewSettings->GetMoveAsMode() == 1));
    const int n = GetNumParts();

    MatrixStack stack(drawContext);
    bool drawn = true;
    for (int r = 0; r < reflections && drawn; ++r)
    {
        if (r == 1)
        {
            stack.Push(reflection);
            drawContext.UpdateModelviewMatrix();
            // A reflection reverses the winding of every polygon, so front faces have to be taken
            // as clockwise or face orientation would be wrong in this half.
            drawContext.SetFrontFaceClockwise(true);
        }
        for (int j = 0; j < passes && drawn; ++j)
        {
            if (j > 0)
            {
                // Two reflections cancel out, hence the exclusive or. In the reflected half (r =
                // 1) a pass that reflects gives true != true, so front faces are counter-clockwise
                // again; a pass that does not reflect stays clockwise.
                drawContext.SetFrontFaceClockwise((r == 1) != mirror->IsPassReflected(j - 1));
                BKMatrix4 pass;
                mirror->GetPassMatrix(j - 1, &pass);
                // Pushed on top of the reflection when r is 1, so the matrices combine, and the
                // pass has to be popped before the reflection is.
                stack.Push(pass);
                drawContext.UpdateModelviewMatrix();
            }
            BKFramePartLists lists;
            if (n > 0)
            {
                if (!lists.levels.Alloc(n))
                    return BKReportAllocError("BKFrame::Draw()", "BKOFrame", __LINE__);
                // Each part starts at level 0, the part itself rather than one of its LOD parts.
                // The lists belong to this copy alone, so a part culled in one copy can still
                // appear in another.
                for (int i = 0; i < n; ++i)
                    lists.levels.Add(0);
                // The results of the culling calls are ignored on purpose of drawing: a test that
                // cannot get its planes returns before it changes a level, and the parts are drawn
                // unculled. Level selection comes last and passes over entries that are already
                // -1.
                if (request.frustumCulling)
                    CullByViewFrustum(drawContext, lists.levels);
                if (request.distanceCulling || request.pixelSizeCulling)
                    CullByDistanceAndPixelSize(drawContext, request, lists.levels);
                if (request.viewSettings->GetUsePartLOD())
                    SelectPartLODs(drawContext, lists.levels);
            }
            if (navigatingAs)
            {
                for (int i = 0; i < n; ++i)
                    lists.main.Add(lists.levels[i] == -1 ? -1 : i);
            }
            else
            {
                ClassifyParts(*request.viewSettings, lists);
            }
            if (clipPlanes)
                clipPlanes->ApplyAll(drawContext, true);
            // The order matters as well as the short circuit. Cut planes, cut surfaces, iso
            // surfaces and opaque traces come before the part lists, because those end with
            // transparent parts that must blend over what is already there. Once one step gives
            // up, the later ones are not started.
            drawn = DrawCutPlanes(drawContext, request) && DrawCutSurfaces(drawContext, request) &&
                    DrawIsoSurfaces(drawContext, request) &&
                    (!m_pFrameSet ||
                     m_pFrameSet->DrawParticleTraces(drawContext, request, BK_TRACE_PASS_OPAQUE)) &&
                    DrawPartLists(drawContext, request, lists);
            if (drawn)
            {
                // The extreme values are labelled on the unmirrored pass only, not again on each
                // mirror pass.
                if (j == 0)
                    DrawMinMaxLabels(drawContext);
                drawContext.DrawLabels();
                // Labels gather in the context until they are drawn. Without clearing them here,
                // the next copy would draw these again under its own matrix.
                drawContext.ClearLabels();
            }
            // Runs after a give-up too, so the clip planes do not stay on for whatever is drawn
            // next. The box follows afterwards and is therefore not clipped.
            if (clipPlanes)
                clipPlanes->ApplyAll(drawContext, false);
            if (drawn && showBox)
            {
                DrawFrameBox(drawContext, *this, *m_pFrameSet->GetFrameSetAttributes());
                drawContext.DrawLabels();
                drawContext.ClearLabels();
            }
            // After a give-up the pop is left to the destructor of the matrix stack, which still
            // has this push in its count.
            if (j > 0 && drawn)
                stack.Pop();
        }
        if (r == 1 && drawn)
            stack.Pop();
    }
    if (drawn && mirror)
    {
        // By now all copies are popped, so the context is brought back to the matrix the draw
        // began with before the mirror planes are drawn.
        drawContext.UpdateModelviewMatrix();
        mirror->DrawPlanes(drawContext, *this);
    }
    return drawn;
}

namespace
{
// Labels the values of one part equal to the range's ends, three of each at most.
class MinMaxLabeller
{
public:
    MinMaxLabeller(const BKFrame& frame, BKDrawContext& dc, const BKString& format,
                   const BKFloatRangeIndex& range, bool itemLabels, int partPosition)
        : m_frame(frame), m_dc(dc), m_format(format), m_range(range), m_bItemLabels(itemLabels),
          m_iPart(partPosition)
    {
    }

    // The maximum is tested first, so in a constant result with range 5 to 5 each value of 5
    // counts as a maximum and no "Min" label appears. The counters belong to this object, and one
    // is made for each part, which makes the limit of three a limit per part.
    void Label(float value, const BKVector& point, int itemType, int item, int subItem, int id)
    {
        if (BKIsUndefinedFloat(value))
            return;
        const bool isMax = BKIsEqualRelative(value, m_range.maximum);
        const bool isMin = !isMax && BKIsEqualRelative(value, m_range.minimum);
        int& count = isMax ? m_iMaxCount : m_iMinCount;
        if ((!isMax && !isMin) || count >= 3)
            return;
        ++count;
        // Without item labels the type is passed as none, which makes DrawMinMaxLabel() leave out
        // the second line.
        m_frame.DrawMinMaxLabel(m_dc, m_format, isMax, value, point, m_iPart,
                                m_bItemLabels ? itemType : BK_PICK_ITEM_NONE, item, subItem, id);
    }

private:
    // The references are borrowed: the frame, context, format and range have to outlive the
    // labeller, as they do in DrawMinMaxLabels().
    const BKFrame& m_frame;
    BKDrawContext& m_dc;
    const BKString& m_format;
    const BKFloatRangeIndex& m_range;
    bool m_bItemLabels;
    int m_iPart;
    int m_iMinCount = 0;
    int m_iMaxCount = 0;
};

// The value at i of the array, undefined outside it.
float ValueAt(const BKFloatArray* values, int64_t i)
{
    // The index is 64 bits wide so that callers can add a start and an offset without overflow
    // before the bounds are checked. Label() then skips the undefined value.
    return values && i >= 0 && i < values->GetCount() ? (*values)[static_cast<int>(i)] : FLT_MAX;
}

// The place of node among the element's nodes, -1 when it is none of them.
int LocalNode(const BKDataFEMElements& elements, int e, int node)
{
    const int* nodes = elements.GetElementNodes(e);
    for (int l = 0; l < elements.GetNumElementNodes(e); ++l)
    {
        if (nodes[l] == node)
            return l;
    }
    return -1;
}
// The items of the drawn polygons of a part, by mapping.
void LabelDrawnItems(const BKPart& part, const BKDataPartScalarResult& data, int mapping,
                     MinMaxLabeller& labeller)
{
    const BKIFS& ifs = *part.GetPartIFS()->GetIFS();
    const BKFloatArray* values = data.GetValueArrayConst(mapping);
    const BKDataFEMElements* elements = part.GetDataElements();
    const int numElements = elements ? elements->GetNumElements() : 0;
    const BKNodes* drawn = BKDisplayNodes::GetNodes(part.GetDrawNodes());
    BKIntArray faceNodeStarts;
    // Only mapping 5 needs the start of each face's node values. If they cannot be computed,
    // nothing of this part is labelled.
    if (mapping == 5 &&
        (!elements || !elements->ComputeElementSurfaceNodeStartArray(faceNodeStarts)))
        return;
    auto nodeValue = [&](int node) { return data.GetNodeValue(node, nullptr); };
    for (int p = 0; p < ifs.GetNumPolygons(); ++p)
    {
        const int* nodes = ifs.GetPolygonNodes(p);
        const int n = ifs.GetPolygonSize(p);
        const int start = ifs.GetPolygonStart(p);
        const int e = ifs.GetElementIndex(p);
        const bool withElement = elements && e >= 0 && e < numElements;
        const int id = withElement ? part.GetElementID(e, false) : -1;
        const int f = ifs.GetElementFace(p);
        const int faceStart = withElement ? elements->GetElementFaceStart(e) : -1;
        // Both face mappings need an element that has a face start and a polygon that comes from a
        // known face; polygons without these are skipped.
        const bool onFace = faceStart >= 0 && f != BK_ELEMENT_NO_FACE;
        switch (mapping)
        {
        case 1:
            for (int k = 0; k < n; ++k)
                labeller.Label(nodeValue(nodes[k]), part.GetNodePosition(nodes[k], true),
                               BK_PICK_ITEM_NODE, nodes[k], -1, part.GetNodeID(nodes[k], false));
            break;
        case 2:
            if (withElement)
                labeller.Label(data.GetElementValue(e, *elements, nullptr),
                               part.GetPolygonCentroid(p, true), BK_PICK_ITEM_ELEMENT, e, -1, id);
            break;
        case 3:
            for (int k = 0; withElement && k < n; ++k)
            {
                // The index counts through the element-node values of the whole part, so taking
                // off the element's start gives the node's place within the element. With a start
                // of 40, index 42 becomes place 2, which the label shows as 3.
                const int index = part.GetPolygonNodeValueIndex(p, k);
                if (index >= 0)
                    labeller.Label(ValueAt(values, index), part.GetNodePosition(nodes[k], true),
                                   BK_PICK_ITEM_ELEMENT_NODE, e,
                                   index - elements->GetElementStart(e), id);
            }
            break;
        case 4:
            if (onFace && drawn)
            {
                BKVector centre;
                elements->ComputeFaceCenter(e, f, *drawn, centre);
                labeller.Label(ValueAt(values, int64_t(faceStart) + f), centre,
                               BK_PICK_ITEM_ELEMENT_FACE, e, f, id);
            }
            break;
        case 5:
        {
            if (!onFace)
                break;
            const BKElementTypeInfo& info = BKElementTypeTable[elements->GetElementType(e)];
            if (f >= info.m_iNumFaces || faceStart + f >= faceNodeStarts.GetCount())
                break;
            // Values are stored by place in the face's own node list, while a polygon knows only
            // part nodes. Each corner is therefore turned into its place l in the element, then
            // into the place m in the face that lists l. If the face's values start at 100 and l
            // is third in its list, m is 2 and value 102 is read. The label names l, not m.
            const BKElementFace& face = info.m_pFaces[f];
            for (int k = 0; k < n; ++k)
            {
                const int l = LocalNode(*elements, e, nodes[k]);
                for (int m = 0; l >= 0 && m < face.m_iNumNodes; ++m)
                {
                    if (face.m_aiNodes[m] == l)
                        labeller.Label(ValueAt(values, int64_t(faceNodeStarts[faceStart + f]) + m),
                                       part.GetNodePosition(nodes[k], true),
                                       BK_PICK_ITEM_ELEMENT_FACE_NODE, e, l, id);
                }
            }
            break;
        }
        case 6:
            labeller.Label(ValueAt(values, p), part.GetPolygonCentroid(p, true),
                           BK_PICK_ITEM_POLYGON, p, -1, -1);
            break;
        case 7:
            // One value per polygon corner, stored polygon after polygon. A node shared by two
            // polygons can therefore have two different values here.
            for (int k = 0; k < n; ++k)
                labeller.Label(ValueAt(values, int64_t(start) + k),
                               part.GetNodePosition(nodes[k], true), BK_PICK_ITEM_NODE, nodes[k],
                               -1, part.GetNodeID(nodes[k], false));
            break;
        default:
            // Any other mapping has no items to label, so the whole walk ends at the first
            // polygon.
            return;
        }
    }
}

// Every item of a part's data result whatever is drawn: nodes, the polygons' elements, the
// element nodes.
void LabelAllItems(const BKPart& part, const BKDataPartScalarResult& data, int mapping,
                   MinMaxLabeller& labeller)
{
    // Goes with the range taken from the whole data results, so it looks beyond the drawn polygons
    // for mappings 1 and 3. Mapping 2 still goes through polygons, since it needs a centroid to
    // place the label. Other mappings get no labels.
    const BKIFS& ifs = *part.GetPartIFS()->GetIFS();
    const BKDataFEMElements* elements = part.GetDataElements();
    switch (mapping)
    {
    case 1:
        for (int node = 0; node < part.GetNumNodes(); ++node)
            labeller.Label(data.GetNodeValue(node, nullptr), part.GetNodePosition(node, true),
                           BK_PICK_ITEM_NODE, node, -1, part.GetNodeID(node, false));
        break;
    case 2:
        for (int p = 0; elements && p < ifs.GetNumPolygons(); ++p)
        {
            const int e = ifs.GetElementIndex(p);
            if (e >= 0 && e < elements->GetNumElements())
                labeller.Label(data.GetElementValue(e, *elements, nullptr),
                               part.GetPolygonCentroid(p, true), BK_PICK_ITEM_ELEMENT, e, -1,
                               part.GetElementID(e, false));
        }
        break;
    case 3:
    {
        const BKFloatArray* values = data.GetValueArrayConst(mapping);
        for (int e = 0; elements && e < elements->GetNumElements(); ++e)
        {
            const int* nodes = elements->GetElementNodes(e);
            for (int l = 0; l < elements->GetNumElementNodes(e); ++l)
                labeller.Label(ValueAt(values, int64_t(elements->GetElementStart(e)) + l),
                               part.GetNodePosition(nodes[l], true), BK_PICK_ITEM_ELEMENT_NODE, e,
                               l, part.GetElementID(e, false));
        }
        break;
    }
    default:
        break;
    }
}
} // namespace

// The format must take exactly one double. With "%g", a maximum of 12.5 on an element with ID 1042
// reads "Max: 12.5", then the type name and "1042" on the next line. Without an ID, part position
// 2 and item 6 give "3:#7", counted from one. Types beyond the element add their sub-item, as in
// "1042.3" for sub-item 2.
void BKFrame::DrawMinMaxLabel(BKDrawContext& drawContext, const BKString& format, bool max,
                              float value, const BKVector& point, int partPosition, int itemType,
                              int item, int subItem, int id) const
{
    const BKString number = BKString::Formatted(format.GetText(), static_cast<double>(value));
    BKString text = BKString::Formatted(u"%s: %s", max ? u"Max" : u"Min", number.GetText());
    if (itemType != BK_PICK_ITEM_NONE)
    {
        text += BKString::Formatted(u"\n%s ", BKGetPickItemTypeName(itemType).GetText());
        // Relies on the order of the item type constants: those up to the element are named by one
        // number, those after it by an item and a sub-item.
        if (itemType <= BK_PICK_ITEM_ELEMENT)
            text += id >= 0 ? BKString::Formatted(u"%d", id)
                            : BKString::Formatted(u"%d:#%d", partPosition + 1, item + 1);
        else
            text += id >= 0 ? BKString::Formatted(u"%d.%d", id, subItem + 1)
                            : BKString::Formatted(u"%d:#%d.%d", partPosition + 1, item + 1,
                                                  subItem + 1);
    }
    const BKRGBColor color = max ? BKRGBColor(255, 0, 0) : BKRGBColor(0, 0, 255);
    drawContext.AddTextLabel(text, point, &color);
}

void BKFrame::DrawMinMaxLabels(BKDrawContext& drawContext) const
{
    const BKScalarSettings* settings =
        m_pFrameSet ? m_pFrameSet->GetScalarSettings(BKIntPair(-1, -1)) : nullptr;
    const BKDatabase* database = m_pFrameSet ? m_pFrameSet->GetDatabase() : nullptr;
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    if (!settings || !settings->GetShowMinMax() || !meta)
        return;
    const BKIntPair ids = settings->GetResultID();
    const int infoIndex = meta->m_apScalarInfo.FindIndexByID(ids.first);
    if (infoIndex < 0)
        return;
    const int mapping = meta->m_apScalarInfo.Get(infoIndex)->m_mapping;
    const bool itemLabels = m_pFrameSet->GetFrameSetAttributes()->m_bMinMaxItemLabels;
    const bool drawnItems = settings->GetRangeFromDrawnItems();

    // The range has to come from the same set of items that is labelled below. If it came from a
    // wider set, its ends might match no labelled value and the labels would be missing.
    BKFloatRangeIndex range;
    if (drawnItems)
    {
        if (!GetScalarRange(ids, range))
            return;
    }
    else
    {
        for (int i = 0; i < GetNumParts(); ++i)
        {
            const BKDataPartScalarResult* data =
                m_apParts[i] ? BKPartScalarResult::GetDataResult(m_apParts[i]->GetScalarResult())
                             : nullptr;
            if (data)
                range.Expand(data->GetRange(mapping));
        }
    }
    // Catches a range that no part has contributed to, so nothing is compared with meaningless
    // ends.
    if (BKIsUndefinedFloat(range.minimum) || range.minimum > range.maximum)
        return;

    const BKString format = GetNumberFormat();
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const BKPart* part = m_apParts[i];
        const BKDataPartScalarResult* data =
            part ? BKPartScalarResult::GetDataResult(part->GetScalarResult()) : nullptr;
        const BKIFS* ifs = part && part->GetPartIFS() ? part->GetPartIFS()->GetIFS() : nullptr;
        const BKFloatArray* values = data ? data->GetValueArrayConst(mapping) : nullptr;
        // Hidden parts are skipped only when the range comes from drawn items; otherwise they took
        // part in the range and are labelled as well. The test on the IFS also protects the label
        // functions, which dereference it unchecked.
        if (!data || !ifs || !part->GetDrawNodes() || (drawnItems && (!IsShown(part) || !values)))
            continue;
        BKMatrix4 matrix;
        const bool withMatrix = part->GetDrawMatrix(matrix);
        if (withMatrix)
        {
            // The context is told the part's matrix as well as GL, because labels are only queued
            // here and drawn later, when this matrix has been popped. Both are undone before the
            // next part.
            glPushMatrix();
            glMultMatrixf(matrix.m);
            drawContext.SetModelMatrix(&matrix);
        }
        MinMaxLabeller labeller(*this, drawContext, format, range, itemLabels, i);
        if (drawnItems)
            LabelDrawnItems(*part, *data, mapping, labeller);
        else
            LabelAllItems(*part, *data, mapping, labeller);
        if (withMatrix)
        {
            glPopMatrix();
            drawContext.SetModelMatrix(nullptr);
        }
    }
}

// Works on whole parts by their boxes. A part without a box cannot be judged and stays, and
// entries that are already -1 are not tested again.
bool BKFrame::CullByViewFrustum(const BKDrawContext& drawContext, BKIntArray& levels) const
{
    if (GetNumParts() == 0)
        return true;
    BKPartitionerPlanes planes;
    if (!drawContext.GetFrustumPlanes(planes, false))
        return false;
    for (int i = 0; i < GetNumParts() && i < levels.GetCount(); ++i)
    {
        const BKPart* part = m_apParts[i];
        BKBoundingBox box;
        if (levels[i] == -1 || !part || !part->GetBoundingBox(box, 0, false, true))
            continue;
        // The part's box is moved by the scene matrix first, so that it is compared with the
        // planes in the same space.
        if (drawContext.HasSceneMatrix())
            box.Transform(*drawContext.GetSceneMatrix());
        if (!planes.IsBoxInside(box))
            levels[i] = -1;
    }
    return true;
}

bool BKFrame::CullByDistanceAndPixelSize(const BKDrawContext& drawContext,
                                         const BKFrameDrawRequest& request,
                                         BKIntArray& levels) const
{
    const int minPixels =
        m_pFrameSet ? m_pFrameSet->GetFrameSetAttributes()->m_iMinNumPixelsPartCull : 0;
    BKPlane nearPlane;
    // Leaves before any level has changed, so in this case the distance limits are not applied
    // either.
    if (request.pixelSizeCulling && !drawContext.GetNearFarPlane(nearPlane, false))
        return false;
    BKVector eye(0, 0, 0);
    drawContext.GetEyePosition(&eye);
    for (int i = 0; i < GetNumParts() && i < levels.GetCount(); ++i)
    {
        const BKPart* part = m_apParts[i];
        if (!part)
        {
            levels[i] = -1;
            continue;
        }
        const BKPartDrawAttributes* d = DrawAttributesOf(part);
        if (!d || !d->GetVisible())
            continue;
        const float dmin = d->GetMinVisibleDistance();
        const float dmax = d->GetMaxVisibleDistance();
        const bool minDefined = !BKIsUndefinedFloat(dmin);
        const bool maxDefined = !BKIsUndefinedFloat(dmax);
        if (minPixels <= 0 && !minDefined && !maxDefined)
            continue;
        bool culled = false;
        if (request.distanceCulling && (minDefined || maxDefined))
        {
            BKBoundingBox box;
            // A part without a box counts as being at distance 0: a positive minimum distance
            // culls it, a maximum distance does not.
            const float e = part->GetBoundingBox(box, 0, false, true) ? box.GetDistance(eye) : 0.0f;
            // With limits 10 and 100, a part at distance 5 or 150 is culled and one at 50 stays. A
            // distance nearly equal to a limit counts as within it, so rounding does not drop a
            // part that sits on the limit.
            culled = (minDefined && dmin > e && !BKIsEqualRelative(dmin, e)) ||
                     (maxDefined && dmax < e && !BKIsEqualRelative(dmax, e));
        }
        else if (request.pixelSizeCulling && d->GetPixelSizeCulling() && minPixels > 0)
        {
            // Reached only when the distance limits were not applied to this part. An area of -1
            // means that none was found and keeps the part; with a minimum of 20 pixels, an area
            // of 12 culls it.
            int area = -1;
            culled = part->GetScreenPixelArea(drawContext, area) && area != -1 && area < minPixels;
        }
        if (culled)
            levels[i] = -1;
    }
    return true;
}

bool BKFrame::SelectPartLODs(const BKDrawContext& drawContext, BKIntArray& levels) const
{
    BKVector eye(0, 0, 0);
    drawContext.GetEyePosition(&eye);
    for (int i = 0; i < GetNumParts() && i < levels.GetCount(); ++i)
    {
        const BKPart* part = m_apParts[i];
        if (levels[i] == -1 || !part || part->GetNumLODParts() == 0)
            continue;
        BKBoundingBox box;
        const float x = part->GetBoundingBox(box, 0, false, true) ? box.GetDistance(eye) : 0.0f;
        int level = 0;
        // Level k stands for LOD part k - 1, and the loop runs on so that the last one whose
        // distance is exceeded wins. With distances 50 and 200, a part 120 away gets level 1 and
        // one 300 away gets level 2. An LOD part without geometry is passed over.
        for (int k = 1; k <= part->GetNumLODParts(); ++k)
        {
            const BKPartLOD* lod = part->GetLODPart(k - 1);
            if (lod && lod->GetPartIFS() && x > lod->GetDistance())
                level = k;
        }
        levels[i] = level;
    }
    return true;
}

// The main list keeps one entry per part, -1 where the part is culled, not shown or in another
// list. The other lists hold real positions only. Just the main list is emptied here, so the
// caller has to hand over the others empty.
void BKFrame::ClassifyParts(const BKPartViewSettings& viewSettings, BKFramePartLists& lists) const
{
    const int n = GetNumParts();
    lists.main.SetCount(0);
    for (int i = 0; i < n; ++i)
    {
        const BKPart* part = m_apParts[i];
        const bool levelOff = i < lists.levels.GetCount() && lists.levels[i] == -1;
        if (levelOff || !IsShown(part))
        {
            lists.main.Add(-1);
            continue;
        }
        const BKPartDrawAttributes& d = *DrawAttributesOf(part);
        const int style = part->GetDrawStyle(viewSettings);
        // Stays null for parts drawn the ordinary way. That includes transparent parts with
        // shrunken elements, which are not sorted by polygon.
        BKIntArray* list = nullptr;
        if (style == kStyleHiddenLines)
            list = &lists.hiddenLines;
        else if (style == kStyleNone)
            list = &lists.none;
        else if (style == kStyleHidden)
            list = &lists.hidden;
        else if (style == kStyleSurface && d.GetTransparent() && !d.GetShrunkenElements())
            list = &lists.transparent;
        if (list)
            list->Add(i);
        lists.main.Add(list ? -1 : i);
    }
}

bool BKFrame::DrawPartLists(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                            const BKFramePartLists& lists)
{
    const BKPartViewSettings& settings = *request.viewSettings;
    // Draws one list and asks for waiting input after each part, so a draw can be given up between
    // parts but not within one. Only the main list uses the chosen levels; the others are drawn at
    // level 0.
    auto drawEach = [&](const BKIntArray& list, bool useLevels)
    {
        for (int k = 0; k < list.GetCount(); ++k)
        {
            const int i = list[k];
            if (i < 0 || !m_apParts[i])
                continue;
            const int level = useLevels && i < lists.levels.GetCount() ? lists.levels[i] : 0;
            m_apParts[i]->Draw(drawContext, settings, request.navigating, true, level);
            if (request.GiveUp())
                return false;
        }
        return true;
    };

    // Hidden parts fill the depth buffer before anything else of the lists, so they cover what
    // lies behind them without being seen.
    DrawPartsDepthOnly(drawContext, lists.hidden, request.polygonOffset);
    // Decides whether hidden-line parts and parts of style none cover the main parts. With the
    // switch on, their depth is laid down before the main parts; with it off, only after them,
    // just ahead of their own drawing, so the main parts behind them remain visible.
    if (request.hiddenLineObscure)
    {
        DrawPartsDepthOnly(drawContext, lists.hiddenLines, request.polygonOffset);
        DrawPartsDepthOnly(drawContext, lists.none, request.polygonOffset);
    }
    if (!drawEach(lists.main, true))
        return false;
    if (!request.hiddenLineObscure)
        DrawPartsDepthOnly(drawContext, lists.hiddenLines, request.polygonOffset);
    if (!drawEach(lists.hiddenLines, false))
        return false;
    if (!request.hiddenLineObscure)
        DrawPartsDepthOnly(drawContext, lists.none, request.polygonOffset);
    if (!drawEach(lists.none, false))
        return false;
    if (m_pFrameSet && !m_pFrameSet->DrawParticleTraces(drawContext, request, BK_TRACE_PASS_COMETS))
        return false;

    if (lists.transparent.GetCount() == 0)
        return true;
    // The sorting call reports giving up as true, the opposite of this method, hence the negation.
    // A failure to sort does not count as giving up.
    if (!request.fastTransparent)
        return !(SortAndDrawSortedPolygons(drawContext, request, lists.transparent) &&
                 request.abortable);
    // The fast way blends whole parts in list order without sorting, so the result may depend on
    // that order where they overlap.
    TransparencyState state(drawContext);
    state.On();
    return drawEach(lists.transparent, false);
}

void BKFrame::DrawPartsDepthOnly(BKDrawContext& drawContext, const BKIntArray& list,
                                 bool polygonOffset)
{
    if (list.GetCount() == 0)
        return;
    // The previous offset state is read first and put back at the end, so this pass can run
    // between others that want a different setting.
    const bool offsetWas = glIsEnabled(GL_POLYGON_OFFSET_FILL) == GL_TRUE;
    if (offsetWas != polygonOffset)
    {
        if (polygonOffset)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    for (int k = 0; k < list.GetCount(); ++k)
    {
        // Positions are used without a range check, so the list must not contain the -1 entries of
        // the main list.
        BKPart* part = m_apParts[list[k]];
        if (part && IsShown(part))
            part->DrawPolygonsPlain(drawContext);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (offsetWas != polygonOffset)
    {
        if (offsetWas)
            glEnable(GL_POLYGON_OFFSET_FILL);
        else
            glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

bool BKFrame::SortAndDrawSortedPolygons(BKDrawContext& drawContext,
                                        const BKFrameDrawRequest& request,
                                        const BKIntArray& transparent)
{
    BKTraceTimer timer("SortAndDrawSortedPolygons");
    int numPolygons = 0;
    bool withLines = false;
    for (int k = 0; k < transparent.GetCount(); ++k)
    {
        const BKPart* part = m_apParts[transparent[k]];
        if (!part || !IsShown(part))
            continue;
        // Counts the polygons of shown parts only. ComputeSortedPolyDrawOrder() applies the same
        // test, and this count sizes the pair arrays and limits how many it gathers.
        numPolygons += part->GetNumPolygons();
        const BKPartDrawAttributes& d = *DrawAttributesOf(part);
        withLines = withLines || d.GetMesh() || d.GetOutlineMesh();
    }
    timer.TraceLapSeconds("Count polys", true);
    if (numPolygons == 0)
        return false;
    BKIntPairArray items;
    BKIntArray order;
    if (!items.m_aFirst.Alloc(numPolygons) || !items.m_aSecond.Alloc(numPolygons))
    {
        BKReportAllocError("BKFrame::SortAndDrawSortedPolygons()", "BKOFrame", __LINE__);
        return false;
    }
    if (!ComputeSortedPolyDrawOrder(drawContext, transparent, numPolygons, items, order))
        return false;
    timer.TraceLapSeconds("ComputePolygonDrawOrder", true);
    // Has to come before blending is switched on and depth writes off, since these draws are meant
    // for the ordinary state.
    for (int k = 0; k < transparent.GetCount(); ++k)
    {
        BKPart* part = m_apParts[transparent[k]];
        if (part && IsShown(part))
            part->Draw(drawContext, *request.viewSettings, false, false, 0);
    }
    if (request.GiveUp())
        return true;
    TransparencyState state(drawContext);
    state.On();
    // Mesh and outline lines lie in the same plane as the polygons. Offsetting the fills keeps the
    // two from fighting for the same depth.
    const bool offset = withLines && request.polygonOffset;
    if (offset)
        glEnable(GL_POLYGON_OFFSET_FILL);
    bool gaveUp = false;
    DrawSortedPolygons(drawContext, request, items, order, &gaveUp);
    if (offset)
        glDisable(GL_POLYGON_OFFSET_FILL);
    return gaveUp;
}

bool BKOrderPolygonsByDistance(const float* keys, int numKeys, const BKIntArray& parts,
                               BKIntArray& order, BKTraceTimer* timer)
{
    const size_t count = numKeys > 0 ? static_cast<size_t>(numKeys) : 0;
    std::vector<int> sorted;
    std::vector<size_t> runOf;
    try
    {
        sorted.resize(count);
        runOf.resize(count);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    std::iota(sorted.begin(), sorted.end(), 0);
    // Equal keys fall back to the index, so the same view gives the same order each time. The
    // comparison needs keys that are not NaN, which the caller sees to.
    std::sort(sorted.begin(), sorted.end(),
              [&](int a, int b)
              {
                  const float ka = keys[static_cast<size_t>(a)];
                  const float kb = keys[static_cast<size_t>(b)];
                  return ka < kb || (ka == kb && a < b);
              });
    if (timer)
        timer->TraceLapSeconds("Sort time:", true);
    // Runs of keys within the tolerance of their run's first key count as one distance; a
    // pairwise "nearly equal" would not be transitive and so no ordering at all.
    for (size_t k = 0, first = 0; k < count; ++k)
    {
        // For keys 1.0, 1.000008 and 1.000012 the second joins the first's run, while the third is
        // 0.000012 from the first and starts a new one, although it is close to the second.
        if (keys[static_cast<size_t>(sorted[k])] - keys[static_cast<size_t>(sorted[first])] >=
            kSortTolerance)
            first = k;
        // Stored by polygon index, with the run's first sorted place as its number, so a smaller
        // number means a nearer run.
        runOf[static_cast<size_t>(sorted[k])] = first;
    }
    // Within a run the polygons are grouped by part, so parts 2, 1, 2 become 1, 2, 2 and
    // DrawSortedPolygons() needs fewer batches. Being stable, the sort keeps the distance order
    // among polygons of one part. The parts array should have an entry for each key.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](int a, int b)
                     {
                         const size_t ra = runOf[static_cast<size_t>(a)];
                         const size_t rb = runOf[static_cast<size_t>(b)];
                         if (ra != rb)
                             return ra < rb;
                         return a < parts.GetCount() && b < parts.GetCount() && parts[a] < parts[b];
                     });
    if (timer)
        timer->TraceLapSeconds("Reorder time:", true);
    if (!order.Alloc(numKeys))
        return false;
    order.SetCount(0);
    for (int index : sorted)
        order.Add(index);
    return true;
}

bool BKFrame::ComputeSortedPolyDrawOrder(BKDrawContext& drawContext, const BKIntArray& transparent,
                                         int numPolygons, BKIntPairArray& items, BKIntArray& order)
{
    BKIntPair viewport;
    drawContext.GetViewportSize(viewport);
    if (transparent.GetCount() == 0 || numPolygons < 1 ||
        (viewport.first == 0 && viewport.second == 0))
        return false;
    BKTraceTimer timer("ComputeSortedPolyDrawOrder");
    std::vector<float> keys;
    try
    {
        keys.reserve(static_cast<size_t>(numPolygons));
    }
    catch (const std::bad_alloc&)
    {
        return BKReportAllocError("BKFrame::ComputeSortedPolyDrawOrder()", "BKOFrame", __LINE__);
    }
    BKVector eyeWorld(0, 0, 0);
    drawContext.GetEyePosition(&eyeWorld);
    items.SetCount(0);
    for (int k = 0; k < transparent.GetCount(); ++k)
    {
        const int position = transparent[k];
        const BKPart* part = m_apParts[position];
        if (!part || !IsShown(part))
            continue;
        BKVector eye = eyeWorld;
        BKMatrix4 inverse;
        // Moving the eye into the part's own coordinates once saves transforming every centroid
        // out of them.
        if (part->GetMatrix() && part->GetInverseDrawMatrix(inverse))
            eye.TransformPoint(inverse);
        // The limit keeps both the keys and the pairs within the space reserved for them, so
        // adding to the keys cannot reallocate and throw outside the try block.
        for (int p = 0; p < part->GetNumPolygons() && static_cast<int>(keys.size()) < numPolygons;
             ++p)
        {
            const BKVector d = part->GetPolygonCentroid(p, true) - eye;
            // Squared distances sort the same way as distances and need no root: an offset of (3,
            // 4, 0) gives 25. The sort tolerance applies to these squares.
            const float key = d.x * d.x + d.y * d.y + d.z * d.z;
            // Corners without coordinates sort as the farthest.
            keys.push_back(std::isnan(key) ? FLT_MAX : key);
            // Added in step with the key, so one index names the same polygon in both, which is
            // what the entries of the order rely on.
            items.Add(BKIntPair(position, p));
        }
    }
    timer.TraceLapSeconds("Comp dist:", true);
    if (!BKOrderPolygonsByDistance(keys.data(), static_cast<int>(keys.size()), items.m_aFirst,
                                   order, &timer))
        return BKReportAllocError("BKFrame::ComputeSortedPolyDrawOrder()", "BKOFrame", __LINE__);
    timer.TraceSeconds("Total");
    return true;
}

// Walks the order from its end, since it is nearest first and blending needs the farthest first.
// Neighbours of the same part are drawn in one call: parts 2, 2, 1, 2 from far to near take three
// calls. It returns true after giving up as well, so the caller has to look at gaveUp.
bool BKFrame::DrawSortedPolygons(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                                 const BKIntPairArray& items, const BKIntArray& order, bool* gaveUp)
{
    if (order.GetCount() == 0)
        return false;
    BKIntArray run;
    if (!run.Alloc(order.GetCount()))
        return BKReportAllocError("BKFrame::DrawSortedPolygons()", "BKOFrame", __LINE__);
    int runPart = -1;
    // Draws the gathered polygons of the current part and empties the run. It must happen before
    // runPart changes, since the run holds polygon numbers that mean something only within that
    // part.
    auto flush = [&]()
    {
        if (runPart >= 0 && run.GetCount() > 0)
            m_apParts[runPart]->DrawTransparentPolygons(drawContext, *request.viewSettings, run);
        run.SetCount(0);
    };
    int drawnCount = 0;
    for (int k = order.GetCount() - 1; k >= 0; --k)
    {
        const int item = order[k];
        const int position = items.m_aFirst[item];
        if (position != runPart)
        {
            flush();
            runPart = position;
        }
        run.Add(items.m_aSecond[item]);
        // Input is asked for once in 5000 polygons to keep the check cheap. Without a gaveUp
        // pointer the draw cannot be interrupted.
        if (gaveUp && ++drawnCount % 5000 == 0 && request.GiveUp())
        {
            flush();
            *gaveUp = true;
            return true;
        }
    }
    // The last run has no change of part after it to trigger its drawing.
    flush();
    return true;
}
