// Texts a display part adds to the view: node and element labels, the values of its scalar
// result and of its element results, all within the frame set's label budget. A part gets
// its share of the budget by its size in the frame; items outside the view frustum are left
// out; of too many candidates the nearest are kept, and of far too many every k-th item.
#include "BKOPart.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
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
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOPlane.h"
#include "BKOShapes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace
{
// The share of a part in the label budget is counted by one of these.
enum class ShareBy
{
    Nodes,
    PolygonNodes,
    DataElements,
    Parts,
};

// Element-node values sit this far from their corner toward the face centre, so that the
// values of one face never overlap.
constexpr float kCornerValueInset = 0.42265f;
// A free slot of the element-face table.
constexpr uint8_t kFreeFaceSlot = 200;
constexpr uint8_t kNodeTypeReferenced = 1;
// The polygon flags that leave an item out of the numeric values.
constexpr uint8_t kValueFlagMask = BK_POLYGON_MASK_FRINGES;

// share is the most labels a part may show, and sortShare is the most items it may rank by
// distance. Both stay 0 when no budget can be worked out, which RunLabelPass takes as "no labels".
struct LabelBudget
{
    int share = 0;
    int sortShare = 0;
};

// Splits the frame set's two limits by the ratio of this part's count to the frame's total for the
// same measure. With a limit of 1000 labels and 300 of the frame's 1200 nodes, the fraction is
// 0.25 and the share 250.
LabelBudget ComputeBudget(const BKPart& part, ShareBy by)
{
    const BKPartFrame* frame = part.GetFrame();
    const BKPartFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    // A non-null frameSet implies a non-null frame, so frame can be used below without a test of
    // its own.
    if (!frameSet)
        return {};
    BKPartLabelTotals totals;
    const bool withTotals = frame->GetLabelTotals(totals);
    double own = 1.0;
    double total = 1.0;
    switch (by)
    {
    case ShareBy::Nodes:
        own = part.GetNumNodes();
        // Without totals the part is measured against itself, the fraction becomes 1 and it gets
        // the whole budget.
        total = withTotals ? totals.numNodes : own;
        break;
    case ShareBy::PolygonNodes:
        own = part.GetNumPolygonNodes();
        total = withTotals ? totals.numPolygonNodes : own;
        break;
    case ShareBy::DataElements:
        own = part.GetNumDataElements();
        total = withTotals ? totals.numDataElements : own;
        break;
    case ShareBy::Parts:
        // own stays 1 here, so parts share equally whatever their size: with four parts and a
        // limit of 200, each gets 50.
        total = withTotals ? totals.numParts : 1.0;
        break;
    }
    // Guards the division. A part that has none of the counted items ends with a zero budget.
    if (!(total > 0.0) || !(own > 0.0))
        return {};
    const double fraction = own / total;
    // The casts truncate, so a small part can end with nothing: 1 node of 2000 under a limit of
    // 1000 gives 0.5, which becomes 0 labels.
    return {static_cast<int>(frameSet->GetMaxNumLabelsToDraw() * fraction),
            static_cast<int>(frameSet->GetMaxNumLabelsToSort() * fraction)};
}

// What every kind's label pass shares: the budget, the frustum in part space (null: no
// frustum test), the lift toward the eye and the eye in part space.
struct LabelSetup
{
    LabelBudget budget;
    // Not owned. Callers point it at a frustum in their own stack frame, so a setup must not
    // outlive the function that filled it.
    const BKPartitionerPlanes* frustum = nullptr;
    BKVector lift{0.0f, 0.0f, 0.0f};
    BKVector eye{0.0f, 0.0f, 0.0f};
};

// Fills everything but the frustum, which stays null until the caller sets it. A caller that
// leaves it null gets a label pass without a frustum test.
LabelSetup MakeSetup(const BKPart& part, BKDrawContext& dc, const BKPartViewSettings& vs,
                     ShareBy by)
{
    LabelSetup setup;
    setup.budget = ComputeBudget(part, by);
    dc.GetDepthOffsetVector(vs.GetLabelLiftFactor(), setup.lift);
    dc.GetEyePosition(&setup.eye);
    BKMatrix4 inverse;
    // The item positions are in part space, so the eye has to be brought there before distances
    // are measured. When there is no inverse matrix the eye is used as the draw context gave it.
    if (part.GetInverseDrawMatrix(inverse))
        setup.eye.TransformPoint(inverse);
    return setup;
}

// The label pass of one kind. walk(visit) calls visit(item, label position, frustum test
// point, value) for every considered item in item order; emit(item, lifted position, value)
// adds a label. A work array that cannot grow leaves the kind without labels.
template <class Walk, class Emit>
void RunLabelPass(const LabelSetup& setup, const Walk& walk, const Emit& emit)
{
    // Three outcomes follow from the number of items inside the frustum. With share 100 and
    // sortShare 500, 80 items are all labelled, 300 items are sorted and the nearest 100 labelled,
    // and 501 items switch to striding.
    const int share = setup.budget.share;
    if (share <= 0)
        return;
    const int sortShare = setup.budget.sortShare;
    // Collecting must go up to the larger limit: up to share items can be shown without sorting,
    // even when sortShare is smaller than share.
    const int keep = std::max(share, sortShare);
    BKIntArray items;
    BKVectorArray positions;
    BKFloatArray values;
    int considered = 0;
    bool over = false;
    bool failed = false;
    walk(
        [&](int item, const BKVector& at, const BKVector& test, float value)
        {
            // Counted before the early return, so that the total covers every visited item, also
            // those outside the frustum and those that come after the limit is passed. The stride
            // below depends on that total.
            ++considered;
            if (over || failed || (setup.frustum && !setup.frustum->IsInside(test)))
                return;
            // The three arrays grow together and are read with a common index. If one of them
            // fails to grow they no longer match, so the whole pass is given up.
            failed = !items.Add(item) || !positions.SetGrow(positions.GetCount(), at) ||
                     !values.SetGrow(values.GetCount(), value);
            // Set by the first item beyond keep. From then on the walk only counts, which bounds
            // the work arrays at keep + 1 entries.
            over = items.GetCount() > keep;
        });
    if (failed)
        return;
    const int n = items.GetCount();
    // Everything fits, so the labels go out in item order and no distances are needed.
    if (!over && n <= share)
    {
        for (int i = 0; i < n; ++i)
            emit(items[i], positions[i] + setup.lift, values[i]);
        return;
    }
    if (over || n > sortShare)
    {
        // Rounding up past considered / share keeps the number of labels within the share. For
        // 1000 considered items and a share of 100, k is 11 and the items 0, 11, 22 and so on up
        // to 990 give 91 labels.
        const int k = std::max(1, considered / share + 1);
        int j = 0;
        // The walk runs a second time because the arrays were cut off at the limit. It must visit
        // the same items in the same order as before, so a walk must not change state that
        // influences its own choice. The frustum point is ignored here, as k was derived from all
        // considered items.
        walk(
            [&](int item, const BKVector& at, const BKVector&, float value)
            {
                if (j++ % k == 0)
                    emit(item, at + setup.lift, value);
            });
        return;
    }
    BKFloatArray distances;
    if (!distances.Alloc(n, -1, true))
        return;
    for (int i = 0; i < n; ++i)
    {
        // Squared distances give the same order as true ones and spare the square root.
        const BKVector d = positions[i] - setup.eye;
        distances[i] = d.Dot(d);
    }
    BKIntArray order;
    if (!distances.GetSortIndex(order, false))
        return;
    for (int i = 0; i < share && i < order.GetCount(); ++i)
        emit(items[order[i]], positions[order[i]] + setup.lift, values[order[i]]);
}

// The legend colour of a fringe index; null when numbers keep the label drawer's colour.
class ValueColors
{
public:
    // Keeps a reference to the legend, which must outlive this object. When colours are off,
    // m_pIndices stays null and Of returns null for every index.
    ValueColors(const BKPart& part, const BKPartColorLegend& legend, bool on) : m_legend(legend)
    {
        if (!on)
            return;
        m_pIndices = part.GetFringeColorIndices(nullptr, &m_iLayout, false);
        m_iNumIndices = bkpartdraw::CountColorIndices(part, m_pIndices, m_iLayout);
    }
    // The colour of index i of the layout, when the fringes have that layout.
    const BKRGBColor* Of(int layout, int i)
    {
        // The layout says what an index counts: nodes, polygons or polygon corners. An index of
        // one layout means nothing in another, so a mismatch yields no colour rather than a wrong
        // one.
        if (!m_pIndices || layout != m_iLayout || i < 0 || i >= m_iNumIndices)
            return nullptr;
        m_color = m_legend.GetColorByIndex(m_pIndices[i]);
        // The pointer leads to a member that the next call overwrites, so the caller has to use
        // the colour before asking for another.
        return &m_color;
    }

private:
    const BKPartColorLegend& m_legend;
    const uint16_t* m_pIndices = nullptr;
    int m_iLayout = BK_COLOR_INDEX_LAYOUT_NONE;
    int m_iNumIndices = 0;
    BKRGBColor m_color;
};

// A value array of the mapping with count entries at least, else null.
const BKFloatArray* Values(const BKDataPartScalarResult& data, int mapping, int count)
{
    const BKFloatArray* values = data.GetValueArrayConst(mapping);
    // The length test is what lets the walks index the array by node or element without a check
    // for each access.
    return values && values->GetCount() >= count ? values : nullptr;
}

// elementType indexes the table directly and must be a valid type.
bool HasNoFaces(int elementType)
{
    return BKElementTypeTable[elementType].m_iNumFaces <= 0;
}
} // namespace

// Labels nodes in one of two ways. Normally an item is a node and is labelled once. With shrunken
// elements an item is a position in the connectivity, so a node shared by several polygons is
// offered once for each of their corners, at a different place each time.
void BKPart::DrawNodeLabels(BKDrawContext& dc, bool referencedOnly, int labelType,
                            const BKPartViewSettings& vs)
{
    const BKVectorArray* coordinates = GetDrawCoordinates();
    const uint8_t* types = m_pPartIFS ? m_pPartIFS->GetNodeTypes() : nullptr;
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    // Node types are needed only when unreferenced nodes are to be left out. The referenced lambda
    // below relies on this test, since it reads types without checking for null.
    if (!coordinates || !attributes || (referencedOnly && !types))
        return;
    BKPartitionerPlanes frustum;
    if (!dc.GetFrustumPlanes(frustum, true))
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_NODE_LABELS);
    LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::Nodes);
    setup.frustum = &frustum;
    const int numNodes = coordinates->GetCount();
    auto referenced = [&](int node)
    { return !referencedOnly || types[node] == kNodeTypeReferenced; };
    auto label = [&](int node, const BKVector& at)
    {
        BKString text;
        GetNodeText(node, labelType, text);
        dc.AddTextLabel(text, at, nullptr);
    };
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    if (!da.GetShrunkenElements())
    {
        RunLabelPass(
            setup,
            [&](const auto& visit)
            {
                for (int i = 0; i < numNodes; ++i)
                {
                    if (referenced(i))
                        visit(i, (*coordinates)[i], (*coordinates)[i], 0.0f);
                }
            },
            [&](int node, const BKVector& at, float) { label(node, at); });
        return;
    }
    // Shrunken elements: every polygon corner, moved with its element, labels its node.
    const BKIntArray& connectivity = m_pPartIFS->GetConnectivity();
    const float factor = da.GetShrinkFactor();
    RunLabelPass(
        setup,
        [&](const auto& visit)
        {
            for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
            {
                const int start = m_pPartIFS->GetPolygonStart(p);
                const int element = m_pPartIFS->GetElementIndex(p);
                for (int k = 0; k < m_pPartIFS->GetPolygonNumNodes(p); ++k)
                {
                    const int node = connectivity[start + k];
                    if (node < 0 || node >= numNodes || !referenced(node))
                        continue;
                    // The label uses a moved copy, while the frustum test uses the node's original
                    // position.
                    BKVector at = (*coordinates)[node];
                    ShrinkTowardElementCentroid(element, &at.x, 1, factor);
                    visit(start + k, at, (*coordinates)[node], 0.0f);
                }
            }
        },
        [&](int position, const BKVector& at, float) { label(connectivity[position], at); });
}

// Offers one item for each polygon and places it at the centre of the element face the polygon
// belongs to. The element and face are looked up again from the polygon index when the text is
// made.
void BKPart::DrawElementLabels(BKDrawContext& dc, int labelType, const BKPartViewSettings& vs)
{
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKDataFEMElements* elements = GetDataElements();
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if (!nodes || !elements || !m_pPartIFS || !attributes)
        return;
    BKPartitionerPlanes frustum;
    if (!dc.GetFrustumPlanes(frustum, true))
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_ELEMENT_LABELS);
    LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::DataElements);
    setup.frustum = &frustum;
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const float factor = da.GetShrinkFactor();
    // A null pointer tells ComputeFaceCenter that the elements are not shrunken.
    const float* shrink = da.GetShrunkenElements() ? &factor : nullptr;
    const int numElements = elements->GetNumElements();
    RunLabelPass(
        setup,
        [&](const auto& visit)
        {
            for (int p = 0; p < m_pPartIFS->GetNumPolygons(); ++p)
            {
                const int e = m_pPartIFS->GetElementIndex(p);
                const uint8_t face = m_pPartIFS->GetElementFace(p);
                // Starts as undefined, so a polygon whose element or face is out of range is
                // recognised below in the same way as one whose centre could not be computed.
                BKVector at(FLT_MAX, FLT_MAX, FLT_MAX);
                // The element index is tested first because the face test uses it to look up the
                // element type. BK_ELEMENT_NO_FACE is let through on purpose, as it is not a face
                // number to compare with the table.
                if (e >= 0 && e < numElements &&
                    (face == BK_ELEMENT_NO_FACE ||
                     face < BKElementTypeTable[elements->GetElementType(e)].m_iNumFaces))
                    elements->ComputeFaceCenter(e, face, *nodes, at, shrink);
                // Polygons without a place still count, so that striding steps through all.
                visit(BKIsUndefinedVector(at) ? -1 : p, at, at, 0.0f);
            }
        },
        [&](int p, const BKVector& at, float)
        {
            // Placeholder items take a turn in the stride but produce no text.
            if (p < 0)
                return;
            BKString text;
            GetElementText(m_pPartIFS->GetElementIndex(p), m_pPartIFS->GetElementFace(p), labelType,
                           text);
            dc.AddTextLabel(text, at, nullptr);
        });
}

// Shows the scalar result as numbers. The mapping decides what a value belongs to and where it is
// placed: 1 at nodes, 2 at element or face centres, 3 at polygon corners. Other mappings draw
// nothing.
void BKPart::DrawNumericValues(BKDrawContext& dc, const BKPartColorLegend& legend,
                               bool referencedOnly, const BKPartViewSettings& vs)
{
    const int mapping = GetFringeMapping();
    const BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(m_pScalarResult);
    const BKVectorArray* coordinates = GetDrawCoordinates();
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    if ((mapping != 1 && mapping != 2 && mapping != 3) || !data || !coordinates || !attributes ||
        !m_pPartIFS)
        return;
    BKPartitionerPlanes frustum;
    if (!dc.GetFrustumPlanes(frustum, true))
        return;
    BKNotifyPartDrawPass(*this, BK_PDP_NUMERIC_VALUES);
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    ValueColors colors(*this, legend, attributes->GetFringeAttributes().GetNumericFringeColors());
    const int numCoordinates = coordinates->GetCount();
    const BKUbyteArray* flags = GetUsedPolygonFlags();
    // Without flags, or for a polygon beyond the end of the flag array, the polygon counts as
    // clear.
    auto clear = [&](int p)
    { return !flags || p >= flags->GetCount() || !((*flags)[p] & kValueFlagMask); };
    auto number = [&](float value, const BKVector& at, const BKRGBColor* color)
    { dc.AddNumberLabel(value, at, color); };

    if (mapping == 1)
    {
        const uint8_t* types = m_pPartIFS->GetNodeTypes();
        const BKFloatArray* values = Values(*data, 1, numCoordinates);
        if (!values || (referencedOnly && !types))
            return;
        BKPartScalarFilter filter;
        const BKPartFrameSet* frameSet = GetFrameSet();
        // If no filter can be obtained for this result, filtering is switched off and all defined
        // values are candidates.
        if (!frameSet || !frameSet->GetScalarFilter(m_pScalarResult->GetResultIDs(), filter))
            filter.filter = false;
        LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::Nodes);
        setup.frustum = &frustum;
        RunLabelPass(
            setup,
            [&](const auto& visit)
            {
                for (int i = 0; i < numCoordinates; ++i)
                {
                    const float v = (*values)[i];
                    // A value is dropped when being in the range equals inverted. For a range of 0
                    // to 10, a value of 12 is dropped normally, since false equals false; with
                    // inverted set, 12 stays and 5 is dropped.
                    if ((referencedOnly && types[i] != kNodeTypeReferenced) ||
                        BKIsUndefinedFloat(v) ||
                        (filter.filter && filter.range.ContainsApprox(v) == filter.inverted))
                        continue;
                    visit(i, (*coordinates)[i], (*coordinates)[i], v);
                }
            },
            [&](int node, const BKVector& at, float v)
            { number(v, at, colors.Of(BK_COLOR_INDEX_LAYOUT_NODE, node)); });
        return;
    }

    const BKDataFEMElements* elements = GetDataElements();
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    if (!elements || !nodes)
        return;
    const int numElements = elements->GetNumElements();
    const int numPolygons = m_pPartIFS->GetNumPolygons();
    if (mapping == 2)
    {
        const BKFloatArray* values = Values(*data, 2, numElements);
        if (!values)
            return;
        // One polygon stands for each element face: the first one found of it.
        BKIntArray faceStart;
        // All elements share one flat table, with a slot for each face. Element e owns the slots
        // from faceStart[e] on: elements with 6, 6 and 4 faces start at 0, 6 and 12, and the table
        // has 16 slots.
        BKUbyteArray slots;
        if (!faceStart.Alloc(numElements, -1, true))
            return;
        int64_t numFaces = 0;
        for (int e = 0; e < numElements; ++e)
        {
            faceStart[e] = static_cast<int>(numFaces);
            numFaces += elements->GetNumFaces(e);
        }
        // The sum is kept in 64 bits so that this test can see an overflow. The narrowed entries
        // in faceStart are used only after it has passed.
        if (numFaces > INT32_MAX || !slots.Alloc(static_cast<int>(numFaces), -1, true))
            return;
        std::fill(slots.GetData(), slots.GetData() + slots.GetCount(), kFreeFaceSlot);
        BKIntArray faced;
        BKIntArray faceless;
        for (int p = 0; p < numPolygons; ++p)
        {
            const int e = m_pPartIFS->GetElementIndex(p);
            // A polygon that is flagged or has no value must be rejected before it can claim a
            // slot. Otherwise it would block a later polygon of the same face that could be shown.
            if (e < 0 || e >= numElements || !clear(p) || BKIsUndefinedFloat((*values)[e]))
                continue;
            // Such elements have no slots in the table, so they go to a list of their own and are
            // labelled at the element centre instead of a face centre.
            if (HasNoFaces(elements->GetElementType(e)))
            {
                if (!faceless.Add(p))
                    return;
                continue;
            }
            const uint8_t face = m_pPartIFS->GetElementFace(p);
            // The face number is checked first because a larger one would reach into the slots of
            // the next element.
            if (face >= elements->GetNumFaces(e) || slots[faceStart[e] + face] != kFreeFaceSlot)
                continue;
            slots[faceStart[e] + face] = face;
            if (!faced.Add(p))
                return;
        }
        // The frustum is left null for this mapping, so all listed polygons compete for the share,
        // wherever they lie.
        LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::Parts);
        // Each list has its own pass with the same setup, so the share applies to each list
        // separately.
        for (const BKIntArray* list : {&faced, &faceless})
        {
            const bool withFaces = list == &faced;
            RunLabelPass(
                setup,
                [&](const auto& visit)
                {
                    for (int i = 0; i < list->GetCount(); ++i)
                    {
                        const int p = (*list)[i];
                        const int e = m_pPartIFS->GetElementIndex(p);
                        BKVector at;
                        if (withFaces)
                            elements->ComputeFaceCenter(e, m_pPartIFS->GetElementFace(p), *nodes,
                                                        at);
                        else
                            elements->ComputeElementCenter(e, *nodes, at);
                        if (!BKIsUndefinedVector(at))
                            visit(p, at, at, (*values)[e]);
                    }
                },
                [&](int p, const BKVector& at, float v)
                { number(v, at, colors.Of(BK_COLOR_INDEX_LAYOUT_POLYGON, p)); });
        }
        return;
    }

    // No minimum length is asked for here, because the index of each corner's value is checked
    // against the array below.
    const BKFloatArray* values = data->GetValueArrayConst(3);
    if (!values)
        return;
    const BKIntArray& connectivity = m_pPartIFS->GetConnectivity();
    const float factor = da.GetShrinkFactor();
    const bool shrunken = da.GetShrunkenElements();
    LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::PolygonNodes);
    setup.frustum = &frustum;
    RunLabelPass(
        setup,
        [&](const auto& visit)
        {
            for (int p = 0; p < numPolygons; ++p)
            {
                if (!clear(p))
                    continue;
                const int start = m_pPartIFS->GetPolygonStart(p);
                const BKVector centre = GetPolygonCentroid(p, true);
                for (int k = 0; k < m_pPartIFS->GetPolygonNumNodes(p); ++k)
                {
                    // The node locates the corner and index locates its value. They are separate
                    // numberings, so both need their own range check.
                    const int node = connectivity[start + k];
                    const int index = GetPolygonNodeValueIndex(p, k);
                    if (node < 0 || node >= numCoordinates || index < 0 ||
                        index >= values->GetCount() || BKIsUndefinedFloat((*values)[index]))
                        continue;
                    const BKVector corner = (*coordinates)[node];
                    // Neighbouring polygons have different values at the same node, and the inset
                    // keeps them apart. With a corner at x = 0 and the centre at x = 10 the value
                    // goes to about x = 4.23.
                    const BKVector moved = corner + (centre - corner) * kCornerValueInset;
                    BKVector at = moved;
                    // The inset comes before the shrinking, so the label moves together with its
                    // element. The frustum test still uses the unshrunken place.
                    if (shrunken)
                        ShrinkTowardElementCentroid(m_pPartIFS->GetElementIndex(p), &at.x, 1,
                                                    factor);
                    visit(start + k, at, moved, (*values)[index]);
                }
            }
        },
        [&](int position, const BKVector& at, float v)
        { number(v, at, colors.Of(BK_COLOR_INDEX_LAYOUT_POLYGON_NODE, position)); });
}

// Draws element results as numbers and as vectors. It returns false only when the data part, the
// nodes or the attributes are missing; a return of true does not mean that something was drawn.
bool BKPart::DrawElementResults(BKDrawContext& dc, const BKPartViewSettings& vs)
{
    const BKNodes* nodes = BKDisplayNodes::GetNodes(GetDrawNodes());
    const BKFrameSetPartAttributes* attributes = GetPartAttributes();
    const BKDataFEMElements* elements = GetDataElements();
    if (!m_pDataPart || !nodes || !attributes)
        return false;
    LabelSetup setup = MakeSetup(*this, dc, vs, ShareBy::DataElements);
    // A zero share ends the whole function, so it suppresses the vectors as well as the numbers.
    if (setup.budget.share <= 0 || !elements)
        return true;
    BKPartitionerPlanes frustum;
    if (!dc.GetFrustumPlanes(frustum, true))
        return true;
    setup.frustum = &frustum;
    BKNotifyPartDrawPass(*this, BK_PDP_ELEMENT_RESULTS);
    const BKPartDrawAttributes& da = attributes->GetDrawAttributes();
    const float shrink = da.GetShrunkenElements() ? da.GetShrinkFactor() : 0.0f;
    const int numElements = elements->GetNumElements();
    const int numStates = m_pPartIFS ? m_pPartIFS->GetNumElementStates() : 0;
    const uint8_t* states = m_pPartIFS ? m_pPartIFS->GetElementStates() : nullptr;
    const bool withPolygons = GetNumPolygons() > 0;
    for (int r = 0; r < GetNumElementResults(); ++r)
    {
        const BKPartElementResult* result = m_apElementResults[r];
        const BKDataPartElementResult* data = BKPartElementResult::GetDataResult(result);
        // An element-bound result is tied to the drawn elements, so it is passed over when the
        // part has no polygons.
        if (!data || (data->IsElementBound() && !withPolygons))
            continue;
        const BKFloatRange& xRange = data->GetXFilterRange();
        const BKFloatRange& yRange = data->GetYFilterRange();
        const BKFloatRange& zRange = data->GetZFilterRange();
        auto inBox = [&](const BKVector& p)
        {
            return p.x >= xRange.minimum && p.x <= xRange.maximum && p.y >= yRange.minimum &&
                   p.y <= yRange.maximum && p.z >= zRange.minimum && p.z <= zRange.maximum;
        };
        // Elements skipped by the result: those without polygons when it belongs to drawn
        // elements, and records in element coordinates when it does not.
        auto skipped = [&](int e, bool elementCoordinates)
        {
            // This comes first because a result may have more slots than there are elements, and
            // place hands e to the element functions.
            if (e >= numElements)
                return true;
            // Bit 0 of the state marks an element to leave out. Elements without a state entry are
            // kept.
            if (data->IsElementBound())
                return states && e < numStates && (states[e] & 1) != 0;
            return elementCoordinates;
        };
        auto place = [&](int e, bool elementCoordinates, const BKVector& p)
        {
            BKVector at = p;
            // Element coordinates are turned into a position in the element, with shrinking
            // applied. A shrink of 0 is passed when elements are not shrunken. Other positions are
            // used unchanged.
            if (elementCoordinates)
                elements->ComputeShrunkPosition(e, p, *nodes, shrink, at);
            return at;
        };
        dc.SetLineWidth(da.GetLineWidth());
        dc.SetPointSize(da.GetPointSize());
        dc.SetLighting(false);
        dc.SetColorMaterial(false);
        if (data->GetTotalNum1DValues() > 0 &&
            attributes->GetFringeAttributes().GetDrawNumericValues())
        {
            // The pass runs anew for each result, so the share limits the numbers of one result
            // and not their sum.
            RunLabelPass(
                setup,
                [&](const auto& visit)
                {
                    int item = 0;
                    for (int e = 0; e < data->GetNum1DSlots(); ++e)
                    {
                        const BKDataElementResult1D* record = data->Get1DResult(e);
                        if (!record || skipped(e, record->UsesElementCoordinates()))
                            continue;
                        for (int j = 0; j < record->GetNumValues(); ++j, ++item)
                        {
                            const float v = record->GetValue(j);
                            if (BKIsUndefinedFloat(v))
                                continue;
                            const BKVector at =
                                place(e, record->UsesElementCoordinates(), record->GetPosition(j));
                            // The box is compared with the converted position, so that records in
                            // element coordinates and others are filtered in the same space.
                            if (record->IsFiltered() && !inBox(at))
                                continue;
                            visit(item, at, at, v);
                        }
                    }
                },
                [&](int, const BKVector& at, float v) { dc.AddNumberLabel(v, at, nullptr); });
        }
        if (data->GetTotalNum3DValues() <= 0 || !attributes->GetVectorAttributes().GetDrawVectors())
            continue;
        const unsigned char* rgb = data->GetColor();
        glColor3ub(rgb[0], rgb[1], rgb[2]);
        BKPartVectorSettings vectorSettings;
        const BKPartFrameSet* frameSet = GetFrameSet();
        if (frameSet)
            frameSet->GetVectorSettings(result->GetResultIDs(), vectorSettings);
        const float arrowSize = vectorSettings.arrowSize;
        const bool heads = attributes->GetVectorAttributes().GetDrawVectorArrowHeads();
        const float scale = result->GetScaleFactor();
        // Labels have the lift added to each position, whereas for vectors one translation lifts
        // all lines and heads. The loops below leave only by continue, so the matching glPopMatrix
        // is always reached; a return added in between would leave the matrix stack unbalanced.
        glPushMatrix();
        glTranslatef(setup.lift.x, setup.lift.y, setup.lift.z);
        for (int e = 0; e < data->GetNum3DSlots(); ++e)
        {
            const BKDataElementResult3D* record = data->Get3DResult(e);
            if (!record || skipped(e, record->UsesElementCoordinates()))
                continue;
            for (int j = 0; j < record->GetNumValues(); ++j)
            {
                BKVector v = record->GetVector(j);
                // Tested before the mapping to part space below, since arithmetic on an undefined
                // vector would hide that it is undefined.
                if (BKIsUndefinedVector(v))
                    continue;
                const BKVector start =
                    place(e, record->UsesElementCoordinates(), record->GetPosition(j));
                if (record->IsFiltered() && !inBox(start))
                    continue;
                if (record->UsesElementCoordinateVectors())
                {
                    // A vector in element coordinates: its image under the element's map.
                    BKVector origin, tip;
                    // Mapping v alone would give a point. Subtracting the image of the element's
                    // origin leaves a pure direction with length, which can then be attached to
                    // start.
                    elements->ComputePositionFromParametric(e, BKVector(0, 0, 0), *nodes, origin);
                    elements->ComputePositionFromParametric(e, v, *nodes, tip);
                    v = tip - origin;
                }
                const int kind = record->GetIntValue(j);
                const bool centred = kind == 101 || kind == 102 || kind == 104 || kind == 105;
                // Both forms have the same total length. For v = (2, 0, 0) and a scale of 3, a
                // centred line runs from start - 3 to start + 3 in x, and any other from start to
                // start + 6.
                const BKVector half = v * (scale * 0.5f);
                const BKVector from = centred ? start - half : start;
                const BKVector to = centred ? start + half : start + v * scale;
                glBegin(GL_LINES);
                BKGLVertex(from);
                BKGLVertex(to);
                glEnd();
                if (centred)
                {
                    // Centred kinds get a head at both ends, each pointing away from start.
                    BKDrawArrowHead(start, to, arrowSize, kind);
                    BKDrawArrowHead(start, from, arrowSize, kind);
                }
                else if (kind == 1 || kind == 2 || kind == 4)
                {
                    // The arrow head setting is consulted only for kinds 1, 2 and 4. Kinds that
                    // fall through to the last branch get a head drawn as kind 1.
                    if (heads)
                        BKDrawArrowHead(start, to, arrowSize, kind);
                }
                else
                    BKDrawArrowHead(start, to, arrowSize, 1);
            }
        }
        glPopMatrix();
    }
    return true;
}
