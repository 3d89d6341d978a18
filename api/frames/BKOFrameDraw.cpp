// Drawing of one frame: parts classified by draw style, depth-only passes for hidden and
// hidden-line parts, then transparent polygons sorted back to front.
#include "BKOFrame.h"

#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace
{
const BKPartDrawAttributes* DrawAttributesOf(const BKPart* part)
{
    const BKFrameSetPartAttributes* attributes = part ? part->GetPartAttributes() : nullptr;
    return attributes ? &attributes->GetDrawAttributes() : nullptr;
}

bool IsShown(const BKPart* part)
{
    const BKPartDrawAttributes* d = DrawAttributesOf(part);
    return d && d->GetVisible();
}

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
    ~TransparencyState()
    {
        if (m_bOn)
            Off();
    }
    void On()
    {
        m_dc.SetBlending(true);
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

bool BKFrame::Draw(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    if (!request.viewSettings)
        return false;
    BKFramePartLists lists;
    const int n = GetNumParts();
    if (n > 0)
    {
        if (!lists.levels.Alloc(n))
            return BKReportAllocError("BKFrame::Draw()", "BKOFrame", __LINE__);
        for (int i = 0; i < n; ++i)
            lists.levels.Add(0);
    }
    if (request.viewSettings->GetMoveAsMode() != 0 && request.navigating)
    {
        for (int i = 0; i < n; ++i)
            lists.main.Add(lists.levels[i] == -1 ? -1 : i);
    }
    else
    {
        ClassifyParts(*request.viewSettings, lists);
    }
    const bool drawn = DrawPartLists(drawContext, request, lists);
    drawContext.SetFrontFaceClockwise(false);
    drawContext.UpdateModelviewMatrix();
    return drawn;
}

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
    auto drawEach = [&](const BKIntArray& list, bool useLevels) {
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

    DrawPartsDepthOnly(drawContext, lists.hidden, request.polygonOffset);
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

    if (lists.transparent.GetCount() == 0)
        return true;
    if (!request.fastTransparent)
        return !(SortAndDrawSortedPolygons(drawContext, request, lists.transparent) &&
                 request.abortable);
    TransparencyState state(drawContext);
    state.On();
    return drawEach(lists.transparent, false);
}

void BKFrame::DrawPartsDepthOnly(BKDrawContext& drawContext, const BKIntArray& list,
                                 bool polygonOffset)
{
    if (list.GetCount() == 0)
        return;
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
    int numPolygons = 0;
    bool withLines = false;
    for (int k = 0; k < transparent.GetCount(); ++k)
    {
        const BKPart* part = m_apParts[transparent[k]];
        if (!part || !IsShown(part))
            continue;
        numPolygons += part->GetNumPolygons();
        const BKPartDrawAttributes& d = *DrawAttributesOf(part);
        withLines = withLines || d.GetMesh() || d.GetOutlineMesh();
    }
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
    const bool offset = withLines && request.polygonOffset;
    if (offset)
        glEnable(GL_POLYGON_OFFSET_FILL);
    bool gaveUp = false;
    DrawSortedPolygons(drawContext, request, items, order, &gaveUp);
    if (offset)
        glDisable(GL_POLYGON_OFFSET_FILL);
    return gaveUp;
}

bool BKFrame::ComputeSortedPolyDrawOrder(BKDrawContext& drawContext, const BKIntArray& transparent,
                                         int numPolygons, BKIntPairArray& items,
                                         BKIntArray& order)
{
    BKIntPair viewport;
    drawContext.GetViewportSize(viewport);
    if (transparent.GetCount() == 0 || numPolygons < 1 || (viewport.first == 0 && viewport.second == 0))
        return false;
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
        if (part->GetMatrix() && part->GetInverseDrawMatrix(inverse))
            eye.TransformPoint(inverse);
        for (int p = 0; p < part->GetNumPolygons() && static_cast<int>(keys.size()) < numPolygons; ++p)
        {
            const BKVector d = part->GetPolygonCentroid(p, true) - eye;
            keys.push_back(d.x * d.x + d.y * d.y + d.z * d.z);
            items.Add(BKIntPair(position, p));
        }
    }
    const int count = static_cast<int>(keys.size());
    if (!order.Alloc(count))
        return BKReportAllocError("BKFrame::ComputeSortedPolyDrawOrder()", "BKOFrame", __LINE__);
    std::vector<int> sorted(static_cast<size_t>(count));
    std::iota(sorted.begin(), sorted.end(), 0);
    // Near-equal keys end in ascending part order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](int a, int b) {
        if (std::fabs(keys[static_cast<size_t>(a)] - keys[static_cast<size_t>(b)]) < 1e-5f)
            return items.m_aFirst[a] < items.m_aFirst[b];
        return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)];
    });
    order.SetCount(0);
    for (int index : sorted)
        order.Add(index);
    return true;
}

bool BKFrame::DrawSortedPolygons(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                                 const BKIntPairArray& items, const BKIntArray& order,
                                 bool* gaveUp)
{
    if (order.GetCount() == 0)
        return false;
    BKIntArray run;
    if (!run.Alloc(order.GetCount()))
        return BKReportAllocError("BKFrame::DrawSortedPolygons()", "BKOFrame", __LINE__);
    int runPart = -1;
    auto flush = [&]() {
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
        if (gaveUp && ++drawnCount % 5000 == 0 && request.GiveUp())
        {
            flush();
            *gaveUp = true;
            return true;
        }
    }
    flush();
    return true;
}
