// The scene features of one frame: its cut planes, iso surfaces and cut surfaces kept in
// step with the frame set's definitions by ID, computed from the frame's parts (or taken
// precomputed from the file), drawn and picked.
#include "BKOFrame.h"

#include "BKOClipPlane.h"
#include "BKOCutPlaneGrid.h"
#include "BKODataInterface.h"
#include "BKODataResults.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOPartAttributes.h"
#include "BKOPartResults.h"
#include "BKOSelection.h"
#include "BKOUtils.h"

#include <new>

namespace
{
// Syncs the items with the definitions, then computes those that are forced or whose
// definition moved on, and re-indexes the others. True when any was computed.
template <class ITEM, class DEFINITION, class CREATE, class COMPUTE>
bool UpdateItems(BKOArray<ITEM*>* items, const BKOArray<DEFINITION*>& definitions, bool force,
                 CREATE create, COMPUTE compute)
{
    // Without an item list there is nothing to sync or compute, so the call reports that nothing
    // changed.
    if (!items)
        return false;
    // Must come before the loop, which pairs items[i] with definitions[i] purely by position.
    BKSyncDisplayFeatures(*items, definitions, create);
    bool computed = false;
    // Bounded by both counts, so an item list that is shorter than the definitions after the sync
    // is not read past its end. Empty slots are skipped below.
    for (int i = 0; i < definitions.GetCount() && i < items->GetCount(); ++i)
    {
        ITEM* item = (*items)[i];
        if (!item)
            continue;
        // The item holds a copy of the definition it was last computed from. If that copy has
        // counter 4 and the definition now has 5, the item is computed; StartItem then stores the
        // new copy, so the next unforced call skips it. The test is for any difference, not just a
        // higher counter.
        if (force || definitions[i]->GetChangeCounter() != item->GetDefinition().GetChangeCounter())
        {
            compute(*definitions[i], i, *item);
            computed = true;
        }
        else
        {
            // An unchanged feature can still have moved in the list, for example from 2 to 1 when
            // an earlier one was removed. Its parts carry the index given at compute time, so they
            // get the new one without being cut again.
            item->SetPartIndices(i);
        }
    }
    return computed;
}

// What every computed surface part gets: the source part's data part, frame and identity,
// the feature's index, mode-shape scaling of its values, fringes, types, boxes and, with a
// contour result, contour lines.
void FinishSurfacePart(BKPart& part, const BKPart& source, BKFrame& frame, int index, bool contours)
{
    part.SetDataPart(source.GetDataPart());
    part.SetFrame(&frame);
    part.SetIDs(source.GetIDs());
    part.SetIndex(index);
    const BKFrameSet* frameSet = frame.GetOwner();
    const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    BKDataPartScalarResult* data = BKPartScalarResult::GetDataResult(part.GetScalarResult());
    // Scaling applies only to a mode shape frame with a non-zero interpolation setting. Setting 1
    // keeps the sign of the factor, any other non-zero setting uses its magnitude: with factor
    // -0.5 a value of 10 becomes -5 or 5. It changes the values in place, so it must run once per
    // newly made part.
    if (generator && data && data->GetValues() &&
        frame.GetFrameType() == BK_FRAME_TYPE_MODE_SHAPE &&
        generator->GetModeShapeScalarInterpolation() != 0)
    {
        const float factor = generator->GetModeShapeFactor(frame.GetIndexInFrameSet());
        data->GetValues()->Scale(generator->GetModeShapeScalarInterpolation() == 1
                                     ? factor
                                     : (factor < 0.0f ? -factor : factor));
        // The stored range would otherwise still describe the unscaled values when the fringe
        // colors are updated next.
        data->ComputeRange();
    }
    part.UpdateFringeColors(false);
    if (part.GetPartIFS())
        part.GetPartIFS()->SetUpdated(false);
    part.UpdateNodeAndEdgeTypes();
    part.UpdateBoundingBoxes(true, true, true);
    if (contours)
        part.UpdateContourLines();
}

// Decides whether part i contributes to a feature. A missing part never does, so callers may
// dereference the part once this returns true.
template <class DEFINITION> bool IsConsidered(const BKFrame& frame, int i, const DEFINITION& d)
{
    const BKPart* part = frame.GetPart(i);
    if (!part)
        return false;
    // Visibility is a setting of the frame set, so a frame without an owner treats its existing
    // parts as visible.
    if (!d.GetVisiblePartsOnly() || !frame.GetOwner())
        return true;
    const BKFrameSet& frameSet = *frame.GetOwner();
    // A part index beyond the attribute list counts as visible: with 3 attribute entries, part 4
    // is still considered.
    const BKFrameSetPartAttributes* attributes =
        i < frameSet.GetNumPartAttributes() ? frameSet.GetPartAttributes(i) : nullptr;
    return !attributes || attributes->GetDrawAttributes().GetVisible();
}

// Empties the item and gives it the definition; true when the file's reader filled it
// with the precomputed item (read (reader, definition copy)). A failed read may have added
// parts: they are dropped, since the item is computed now.
template <class ITEM, class DEFINITION, class READ>
bool StartItem(const BKFrame& frame, const DEFINITION& definition, ITEM& item, READ read,
               const char* message)
{
    BKFrameSet* frameSet = frame.GetOwner();
    item.Clear();
    // Stored before the read is tried, so the item records the definition's change counter whether
    // it is read or computed. UpdateItems relies on that to see that the item is current.
    item.SetDefinition(definition);
    BKDataInterface* reader = BKFrame::GetPrecomputedItemReader(frameSet);
    if (!reader)
        return false;
    // The reader takes a non-const definition, so it gets a copy and cannot alter the caller's.
    DEFINITION asked(definition);
    if (read(*reader, asked))
    {
        // A non-null reader implies a frame set, which is the condition the compute methods test
        // before writing their own messages.
        frame.DebugInfo("%s", message);
        return true;
    }
    item.Clear();
    return false;
}

// The cut of every considered part of the frame (cut (part) gives a new part or null),
// added to the item in part order.
template <class ITEM, class DEFINITION, class CUT>
void CutParts(BKFrame& frame, const DEFINITION& definition, int index, ITEM& item, CUT cut)
{
    // A negative first number in the result ID pair means that no contour lines are wanted.
    const bool contours = definition.GetContourLinesResultID().first >= 0;
    for (int i = 0; i < frame.GetNumParts(); ++i)
    {
        if (!IsConsidered(frame, i, definition))
            continue;
        // The new part belongs to this loop until AddPart accepts it. Null, such as for a part
        // that yields no cut, is simply passed over.
        BKPart* part = cut(*frame.GetPart(i));
        if (!part)
            continue;
        FinishSurfacePart(*part, *frame.GetPart(i), frame, index, contours);
        // A negative return means the item did not take the part, so it is deleted here.
        if (item.AddPart(part) < 0)
            delete part;
    }
}
} // namespace

// Returns null unless the frame set leads to a database with a reader, metadata and a supported
// reader type. Null is an ordinary answer: StartItem then returns false and the caller computes
// the item itself.
BKDataInterface* BKFrame::GetPrecomputedItemReader(const BKFrameSet* frameSet)
{
    // The data interfaces that may hold precomputed items: the JRF and JRFx readers.
    constexpr int kJRFInterface = 1;
    constexpr int kJRFxInterface = 2;
    const BKDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    BKDataInterface* reader = database ? database->GetInterface() : nullptr;
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    // The flag has to be exactly 1; any other value counts as having no precomputed items.
    if (!reader || !meta || meta->m_bHasPrecomputedItems != 1)
        return nullptr;
    return reader->GetType() == kJRFInterface || reader->GetType() == kJRFxInterface ? reader
                                                                                     : nullptr;
}

// The option is handed on to the file's reader only; it has no effect on cuts computed here.
bool BKFrame::ComputeCutPlanes(const BKOArray<BKCutPlaneSettings*>& definitions, bool force,
                               bool option)
{
    return UpdateItems(
        m_papCutPlanes, definitions, force,
        [this] { return new (std::nothrow) BKDisplayCutPlane(this); },
        [this, option](const BKCutPlaneSettings& d, int i, BKDisplayCutPlane& item)
        { ComputeCutPlane(d, i, item, option); });
}

bool BKFrame::ComputeIsoSurfaces(const BKOArray<BKIsoSurfaceSettings*>& definitions, bool force,
                                 bool option)
{
    return UpdateItems(
        m_papIsoSurfaces, definitions, force, [] { return new (std::nothrow) BKDisplayIsoSurface; },
        [this, option](const BKIsoSurfaceSettings& d, int i, BKDisplayIsoSurface& item)
        { ComputeIsoSurface(d, i, item, option); });
}

bool BKFrame::ComputeCutSurfaces(const BKOArray<BKCutSurfaceSettings*>& definitions, bool force,
                                 bool option)
{
    return UpdateItems(
        m_papCutSurfaces, definitions, force, [] { return new (std::nothrow) BKDisplayCutSurface; },
        [this, option](const BKCutSurfaceSettings& d, int i, BKDisplayCutSurface& item)
        { ComputeCutSurface(d, i, item, option); });
}

// Tries the file first, then cuts the parts with the plane, moved along with the part it is
// attached to if there is one.
bool BKFrame::ComputeCutPlane(const BKCutPlaneSettings& definition, int index,
                              BKDisplayCutPlane& item, bool option)
{
    const BKStopwatch watch(true, true);
    item.SetOwnerFrame(this);
    if (StartItem(
            *this, definition, item,
            [&](BKDataInterface& reader, BKCutPlaneSettings& asked)
            { return reader.GetCutPlane(this, &asked, GetStateID(), index, &item, option); },
            "Pre-computed cutplane read from interface."))
        return true;

    // A working copy takes the move. The item keeps the definition as given, so the next
    // computation starts from the original plane and moves do not add up.
    BKCutPlaneSettings plane(definition);
    const int attached = definition.GetAttachToPartIndex();
    BKMatrix4 matrix;
    // A negative index means the plane is not attached. An index out of range, an empty part slot
    // or a part without a draw matrix also leaves the plane as defined.
    if (attached >= 0 && attached < GetNumParts() && m_apParts[attached] &&
        m_apParts[attached]->GetDrawMatrix(matrix))
    {
        BKVector point = plane.GetPosition(), normal = plane.GetNormal();
        // The position moves as a point and the normal as a direction. A matrix that only shifts
        // by 5 in z takes position (1, 2, 3) to (1, 2, 8) and leaves the normal unchanged.
        point.TransformPoint(matrix);
        normal.TransformVector(matrix);
        plane.SetPosition(point);
        plane.SetNormal(normal);
    }
    // The grid follows the plane where the attached part moved it.
    item.SetPlane(plane.GetPosition(), plane.GetNormal());
    // Visibility and contour settings come from the definition, while the cut itself uses the
    // moved plane.
    CutParts(*this, definition, index, item,
             [&plane](const BKPart& part) { return part.CreateCutPlanePart(plane); });
    BKBoundingBox box;
    // The bounding box is requested only when a grid is wanted, and without a valid box no grid is
    // computed.
    if (definition.GetComputeGrid() && GetBoundingBox(box, 0, false, true, false))
        item.ComputeGrid(definition.GetGridSpacing(), definition.GetRelativeGridSpacing(),
                         definition.GetGridOffsetI(), definition.GetGridOffsetJ(),
                         definition.GetGridRotation(), box);
    if (m_pFrameSet)
        DebugInfo("Cut plane (%d) computed. Time: %s", index + 1,
                  watch.GetElapsedText().GetAscii());
    return true;
}

bool BKFrame::ComputeIsoSurface(const BKIsoSurfaceSettings& definition, int index,
                                BKDisplayIsoSurface& item, bool option)
{
    const BKStopwatch watch(true, true);
    if (StartItem(
            *this, definition, item,
            [&](BKDataInterface& reader, BKIsoSurfaceSettings& asked)
            { return reader.GetIsoSurface(this, &asked, GetStateID(), index, &item, option); },
            "Pre-computed iso surface read from interface."))
        return true;
    CutParts(*this, definition, index, item,
             [&definition](const BKPart& part) { return part.CreateIsoSurfacePart(definition); });
    if (m_pFrameSet)
        DebugInfo("Iso surface (%d) computed. Time: %s", index + 1,
                  watch.GetElapsedText().GetAscii());
    return true;
}

// Unlike the other two features, this gives one part for the whole frame: the surface's own mesh,
// onto which the results of the considered parts are resampled.
bool BKFrame::ComputeCutSurface(const BKCutSurfaceSettings& definition, int index,
                                BKDisplayCutSurface& item, bool option)
{
    const BKStopwatch watch(true, true);
    if (StartItem(
            *this, definition, item,
            [&](BKDataInterface& reader, BKCutSurfaceSettings& asked)
            { return reader.GetCutSurface(this, &asked, GetStateID(), index, &item, option); },
            "Pre-computed cut surface read from interface."))
        return true;
    auto* part = new (std::nothrow) BKPart(BK_PART_TYPE_CUT_SURFACE);
    auto* displayNodes = part ? new (std::nothrow) BKDisplayNodes : nullptr;
    // Covers both failures, since the nodes are not allocated when the part is null. Deleting a
    // null part does nothing.
    if (!displayNodes)
    {
        delete part;
        return BKReportAllocError("BKFrame::ComputeCutSurface()", __FILE__, __LINE__);
    }
    part->SetPartIFS(definition.GetPartIFS());
    displayNodes->SetNodes(definition.GetNodes());
    part->SetDisplayNodes(displayNodes);
    if (definition.GetPartIFS() && definition.GetNodes())
        definition.GetPartIFS()->CreateFromElements(displayNodes, 0, nullptr, FLT_MAX);
    for (int i = 0; i < GetNumParts(); ++i)
    {
        if (!IsConsidered(*this, i, definition))
            continue;
        BKPart& source = *m_apParts[i];
        // The search tree belongs to the data part, so it is prepared only when the source is
        // drawn with nodes that are not displaced. It must precede the resampling.
        bool displaced = false;
        source.GetDrawNodes(&displaced);
        if (source.GetDataPart() && !displaced)
            source.GetDataPart()->CreateSearchTree(false);
        // Every considered source writes into the same target part, in part order.
        source.ResampleResultsToPart(definition, *part);
    }
    part->SetFrame(this);
    part->SetIndex(index);
    part->UpdateFringeColors(false);
    if (part->GetPartIFS())
        part->GetPartIFS()->SetUpdated(false);
    part->UpdateNodeAndEdgeTypes();
    if (definition.GetContourLinesResultID().first >= 0)
        part->UpdateContourLines();
    // Set after the resampling and before the bounding boxes are updated. An identity matrix is
    // left out.
    if (!definition.GetMatrix().IsIdentity())
        part->SetMatrix(&definition.GetMatrix());
    part->UpdateBoundingBoxes(true, true, true);
    if (item.AddPart(part) < 0)
    {
        delete part;
        return BKReportAllocError("BKFrame::ComputeCutSurface()", __FILE__, __LINE__);
    }
    if (m_pFrameSet)
        DebugInfo("cut surface (%d) computed. Time: %s", index + 1,
                  watch.GetElapsedText().GetAscii());
    return true;
}

// Returns false when the request gives up, possibly with some planes already drawn, and true when
// the loop ran to its end.
bool BKFrame::DrawCutPlanes(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    BKCutPlaneManager* manager = m_pFrameSet ? m_pFrameSet->GetCutPlaneManager() : nullptr;
    BKClipPlaneManager* clipPlanes = m_pFrameSet ? m_pFrameSet->GetClipPlaneManager() : nullptr;
    for (int i = 0; i < GetNumDisplayCutPlanes(); ++i)
    {
        if (request.GiveUp())
            return false;
        BKDisplayCutPlane* item = GetDisplayCutPlane(i);
        // Draw attributes are looked up in the manager by list position, so an item beyond the
        // manager's count is not drawn, and without a manager none are.
        if (!item || !manager || i >= manager->GetNumItems())
            continue;
        const int clip = item->GetDefinition().GetAssociatedClipPlaneID();
        // The associated clip plane is applied with false before the draw and with true after it.
        // Keep the two calls paired: the give-up test sits ahead of them, so no return can come
        // between. A negative ID means no clip plane is associated.
        if (clip >= 0 && clipPlanes)
            clipPlanes->ApplyOne(drawContext, clip, false);
        item->Draw(drawContext, *request.viewSettings, request.navigating,
                   *manager->GetPartAttributes(i));
        if (clip >= 0 && clipPlanes)
            clipPlanes->ApplyOne(drawContext, clip, true);
    }
    return true;
}

bool BKFrame::DrawIsoSurfaces(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    for (int i = 0; i < GetNumDisplayIsoSurfaces(); ++i)
    {
        if (request.GiveUp())
            return false;
        if (BKDisplayIsoSurface* item = GetDisplayIsoSurface(i))
            item->Draw(drawContext, *request.viewSettings, request.navigating);
    }
    return true;
}

bool BKFrame::DrawCutSurfaces(BKDrawContext& drawContext, const BKFrameDrawRequest& request)
{
    for (int i = 0; i < GetNumDisplayCutSurfaces(); ++i)
    {
        if (request.GiveUp())
            return false;
        if (BKDisplayCutSurface* item = GetDisplayCutSurface(i))
            item->Draw(drawContext, *request.viewSettings, request.navigating);
    }
    return true;
}

// Tests the three kinds of feature in turn and merges their hits into the caller's result, which
// may already hold a hit from elsewhere. The return value says whether any feature was hit, not
// whether it was the nearest.
bool BKFrame::PickFeatures(const BKPickRay& ray, BKPickResult& result) const
{
    bool hit = false;
    auto pick = [&](const auto* item, int i)
    {
        // Each item picks into a fresh result, so its identity can be stamped on before the merge.
        // The keep-all setting has to be copied over for the item to follow it.
        BKPickResult itemResult;
        itemResult.SetKeepAll(result.GetKeepAll());
        if (!item || !item->Pick(ray, itemResult))
            return;
        itemResult.SetPartTypeItem(BKIntPair(i, item->GetID()));
        // The version is that of the definition the item was computed from, which can lag behind
        // the frame set's current one.
        itemResult.SetPartItemVersion(item->GetDefinition().GetChangeCounter());
        result.MergeNearest(itemResult);
        hit = true;
    };
    for (int i = 0; i < GetNumDisplayCutPlanes(); ++i)
        pick(GetDisplayCutPlane(i), i);
    for (int i = 0; i < GetNumDisplayCutSurfaces(); ++i)
        pick(GetDisplayCutSurface(i), i);
    for (int i = 0; i < GetNumDisplayIsoSurfaces(); ++i)
        pick(GetDisplayIsoSurface(i), i);
    return hit;
}

// Refreshes colors and contour lines after a result's color settings changed, without cutting any
// geometry again.
void BKFrame::UpdateFeatureResultColors(const BKIntPair& ids)
{
    auto update = [&ids](BKDisplaySurfaceFeature* item, const BKFeatureDefinition& definition)
    {
        if (!item)
            return;
        // The two tests are independent. An item that maps result (2, 0) and draws contours of (3,
        // 0) gets only new fringes for ids (2, 0); one using (2, 0) for both gets both updates.
        if (definition.GetMapScalarResultID() == ids)
            item->UpdateFringeColors();
        if (definition.GetContourLinesResultID() == ids)
            item->UpdateContourLines();
    };
    for (int i = 0; i < GetNumDisplayCutPlanes(); ++i)
        if (BKDisplayCutPlane* item = GetDisplayCutPlane(i))
            update(item, item->GetDefinition());
    for (int i = 0; i < GetNumDisplayCutSurfaces(); ++i)
        if (BKDisplayCutSurface* item = GetDisplayCutSurface(i))
            update(item, item->GetDefinition());
    for (int i = 0; i < GetNumDisplayIsoSurfaces(); ++i)
        if (BKDisplayIsoSurface* item = GetDisplayIsoSurface(i))
            update(item, item->GetDefinition());
}
