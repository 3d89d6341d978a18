/*
 * Holds what is drawn for one state: an array of owned parts, four lists of owned display
 * features, and a counted reference to the data state the results come from. Slots in the part
 * array may be null, so loops over it test each entry. Range queries ask the parts first, then the
 * data state, then the features, stopping once the range is valid. The bounding box is cached
 * behind a stale flag, which UpdateDisplacements sets and UpdateBoundingBox clears. The frame set
 * is a plain back pointer that may be null; settings, mirroring and the frame's position are
 * looked up through it.
 */
#include "BKOFrame.h"

#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKODisplayServices.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOMetaData.h"
#include "BKOMirrorHandler.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOScalarSettings.h"
#include "BKOTrace.h"

#include <cstdarg>
#include <new>

namespace
{
// Deletes the items and empties the list, but keeps the list object so that it can be filled
// again.
template <class T> void DeleteItems(BKOArray<T*>* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->GetCount(); ++i)
        delete (*list)[i];
    list->SetSize(0);
}

// The constructor allocates the feature lists with nothrow new, so a list may be null. It then
// counts as empty, and loops bounded by this count never touch the pointer.
template <class T> int CountOf(const BKOArray<T*>* list)
{
    return list ? list->GetCount() : 0;
}

// Decides whether the range queries go on to their next source. An undefined or inverted range
// fails; a single value, such as 5 to 5, passes.
bool RangeIsValid(const BKFloatRangeIndex& range)
{
    return !BKIsUndefinedFloat(range.minimum) && !BKIsUndefinedFloat(range.maximum) &&
           range.minimum <= range.maximum;
}
} // namespace

BKFrame::BKFrame()
    : m_iStateID(-1), m_iFrameType(BK_FRAME_TYPE_STATE), m_boundingBox(0, 0, 0, 0, 0, 0),
      m_bBoundingBoxStale(true), m_pFrameSet(nullptr), m_pDataState(nullptr),
      m_papCutPlanes(new (std::nothrow) BKOArray<BKDisplayCutPlane*>),
      m_papCutSurfaces(new (std::nothrow) BKOArray<BKDisplayCutSurface*>),
      m_papIsoSurfaces(new (std::nothrow) BKOArray<BKDisplayIsoSurface*>),
      m_papParticleTraces(new (std::nothrow) BKOArray<BKDisplayParticleTrace*>),
      m_bFringeVisibilityStale(false)
{
    SetClassName("BKFrame");
}

BKFrame::~BKFrame()
{
    // Shrinking to zero deletes the parts while the frame still holds its reference to the data
    // state.
    SetNumParts(0);
    BKRefCountClass::Release(m_pDataState);
    DeleteCutPlanes();
    DeleteCutSurfaces();
    DeleteIsoSurfaces();
    DeleteParticleTraces();
    // The Delete calls above freed only the items, so the list objects themselves are released
    // here.
    delete m_papCutPlanes;
    delete m_papCutSurfaces;
    delete m_papIsoSurfaces;
    delete m_papParticleTraces;
}

int BKFrame::GetNumDisplayCutPlanes() const
{
    return CountOf(m_papCutPlanes);
}

int BKFrame::GetNumDisplayCutSurfaces() const
{
    return CountOf(m_papCutSurfaces);
}

int BKFrame::GetNumDisplayIsoSurfaces() const
{
    return CountOf(m_papIsoSurfaces);
}

int BKFrame::GetNumDisplayParticleTraces() const
{
    return CountOf(m_papParticleTraces);
}

void BKFrame::DeleteCutPlanes()
{
    DeleteItems(m_papCutPlanes);
}

void BKFrame::DeleteCutSurfaces()
{
    DeleteItems(m_papCutSurfaces);
}

void BKFrame::DeleteIsoSurfaces()
{
    DeleteItems(m_papIsoSurfaces);
}

void BKFrame::DeleteParticleTraces()
{
    DeleteItems(m_papParticleTraces);
}

// Resets the caller's range before collecting, unlike the scalar and vector range queries, which
// widen what they are given. Without traces the result stays undefined.
BKFloatRange& BKFrame::GetParticleTraceTimeRange(BKFloatRange& range) const
{
    range.SetUndefined();
    for (int i = 0; i < GetNumDisplayParticleTraces(); ++i)
    {
        if (const BKDisplayParticleTrace* trace = GetDisplayParticleTrace(i))
            range.Expand(trace->GetTimeRange());
    }
    return range;
}

// The caller owns the returned frame. If copying stops halfway, deleting the copy also frees the
// parts cloned so far and drops its reference to the data state.
BKFrame* BKFrame::Clone() const
{
    auto* copy = new (std::nothrow) BKFrame;
    if (!copy)
    {
        BKReportAllocError("BKFrame::Clone()", "BKOFrame", __LINE__);
        return nullptr;
    }
    if (!copy->CopyMembers(*this))
    {
        delete copy;
        return nullptr;
    }
    return copy;
}

// Parts are cloned, while the data state and the frame set are shared with the source. The display
// feature lists are not copied. The method expects a newly made frame, as Clone supplies.
bool BKFrame::CopyMembers(const BKFrame& source)
{
    m_iStateID = source.m_iStateID;
    m_iFrameType = source.m_iFrameType;
    m_boundingBox = source.m_boundingBox;
    m_bBoundingBoxStale = source.m_bBoundingBoxStale;
    m_pFrameSet = source.m_pFrameSet;
    SetDataState(source.m_pDataState);
    if (!SetNumParts(source.GetNumParts()))
        return BKReportAllocError("BKFrame::CopyMembers()", "BKOFrame", __LINE__);
    for (int i = 0; i < source.GetNumParts(); ++i)
    {
        const BKPart* part = source.GetPart(i);
        // An empty slot stays empty in the copy, so parts keep the same indices in both frames.
        if (!part)
            continue;
        BKPart* clone = part->Clone();
        if (!clone)
            return BKReportAllocError("BKFrame::CopyMembers()", "BKOFrame", __LINE__);
        SetPart(i, clone);
    }
    return true;
}

BKPartFrameSet* BKFrame::GetFrameSet() const
{
    return m_pFrameSet;
}

BKDataFEMModel* BKFrame::GetFEMModel(int id) const
{
    return m_pDataState ? m_pDataState->GetFEMModel(id) : nullptr;
}

void BKFrame::DebugInfo(const char* format, ...) const
{
    if (!m_pFrameSet)
        return;
    va_list args;
    va_start(args, format);
    m_pFrameSet->DebugInfoArgs(format, args);
    va_end(args);
}

// Mode-shape frames add their position in the set to the stored id: a stored id of 1 at position 2
// gives 3. A frame that is not in its set, such as a new clone, returns the stored id unchanged.
int BKFrame::GetStateID() const
{
    if (m_iFrameType != BK_FRAME_TYPE_MODE_SHAPE)
        return m_iStateID;
    const int position = GetIndexInFrameSet();
    return position < 0 ? m_iStateID : m_iStateID + position;
}

int BKFrame::GetIndexInFrameSet() const
{
    if (!m_pFrameSet)
        return -1;
    for (int i = 0; i < m_pFrameSet->GetNumFrames(); ++i)
    {
        if (m_pFrameSet->GetFrame(i) == this)
            return i;
    }
    return -1;
}

void BKFrame::SetDataState(BKDataState* state)
{
    if (state == m_pDataState)
        return;
    // The new state gets its reference before the old one is released, so it survives even if the
    // old state held the last other reference to it.
    BKRefCountClass::AddRef(state);
    BKRefCountClass::Release(m_pDataState);
    m_pDataState = state;
}

float BKFrame::GetStateTime() const
{
    const BKDataStateInfo* info = m_pDataState ? m_pDataState->GetStateInfo() : nullptr;
    if (!info || BKIsUndefinedFloat(info->m_fRefValue))
        return BK_UNDEFINED_FLOAT;
    return info->m_fRefValue;
}

BKDataPartScalarResult* BKFrame::GetDataPartScalarResult(const BKPartKey& key,
                                                         const BKIntPair& ids) const
{
    return m_pDataState ? m_pDataState->GetPartScalarResult(key, ids) : nullptr;
}

BKDataPartVectorResult* BKFrame::GetDataPartVectorResult(const BKPartKey& key,
                                                         const BKIntPair& ids) const
{
    return m_pDataState ? m_pDataState->GetPartVectorResult(key, ids) : nullptr;
}

bool BKFrame::GetItemPosition(int itemType, const BKPartItem& item, const BKVector* offset,
                              BKVector& position) const
{
    if (!item.IsValidForType(itemType))
        return false;
    const BKPart* part = FindPart(item.key);
    return part && part->GetItemPosition(itemType, item, offset, position);
}

bool BKFrame::GetItemPoint(int itemType, const BKPartItem& item, const BKVector* offset,
                           float xyz[3]) const
{
    // The key has to pass IsDefined before the lookup, because FindPart treats negative ids as
    // wildcards and would return the first part that fits.
    if (!item.IsValidForType(itemType) || !item.key.IsDefined(false, false))
        return false;
    const BKPart* part = FindPart(item.key);
    return part && part->GetItemPoint(itemType, item, offset, xyz);
}

bool BKFrame::GetItemScalarValue(int itemType, const BKPartItem& item, float& value,
                                 bool& interpolated) const
{
    if (!item.IsValidForType(itemType))
        return false;
    const BKPart* part = FindPart(item.key);
    return part && part->GetItemScalarValue(itemType, item, value, interpolated);
}

BKString BKFrame::GetNumberFormat() const
{
    // Any link of the chain from frame set to view manager may be null; the general format %g is
    // then used.
    const BKFrameSetManager* frameSets = m_pFrameSet ? m_pFrameSet->GetOwner() : nullptr;
    BKDisplayManagerServices* display = frameSets ? frameSets->GetDisplayManager() : nullptr;
    const BKViewManagerServices* views = display ? display->GetViewManagerServices() : nullptr;
    return views ? views->GetNumberFormat() : BKString(u"%g");
}

bool BKFrame::GetLabelTotals(BKPartLabelTotals& totals) const
{
    // This counts slots, including empty ones, whereas the other three totals add up only the
    // parts that are present.
    totals.numParts = GetNumParts();
    totals.numNodes = GetNumNodes();
    totals.numPolygonNodes = GetNumPolygonNodes();
    totals.numDataElements = GetNumElements();
    return true;
}

int BKFrame::GetNumNodes() const
{
    int n = 0;
    for (int i = 0; i < GetNumParts(); ++i)
        n += m_apParts[i] ? m_apParts[i]->GetNumNodes() : 0;
    return n;
}

int BKFrame::GetNumPolygonNodes() const
{
    int n = 0;
    for (int i = 0; i < GetNumParts(); ++i)
        n += m_apParts[i] ? m_apParts[i]->GetNumPolygonNodes() : 0;
    return n;
}

int BKFrame::GetNumElements() const
{
    int n = 0;
    for (int i = 0; i < GetNumParts(); ++i)
        n += m_apParts[i] ? m_apParts[i]->GetNumDataElements() : 0;
    return n;
}

// Resizes the part array. Going from 5 to 3 deletes parts 3 and 4; going from 3 to 5 keeps the
// first three and adds two null slots. A negative size is refused with nothing changed.
bool BKFrame::SetNumParts(int n)
{
    if (n < 0)
        return false;
    for (int i = n; i < GetNumParts(); ++i)
        delete m_apParts[i];
    // The old size must be read before SetSize, as it marks where the new slots begin that have to
    // be set to null.
    const int old = GetNumParts();
    if (!m_apParts.SetSize(n))
        return false;
    for (int i = old; i < n; ++i)
        m_apParts[i] = nullptr;
    return true;
}

// Takes ownership of the part and deletes the one it replaces; setting the same pointer again is
// harmless. The index must lie inside the array, which SetNumParts sizes beforehand. A null part
// just empties the slot.
void BKFrame::SetPart(int i, BKPart* part)
{
    if (m_apParts[i] != part)
        delete m_apParts[i];
    m_apParts[i] = part;
    if (part)
    {
        part->SetFrame(this);
        part->SetIndex(i);
    }
}

// Hands ownership to the caller without deleting. The slot remains as null, so the indices of the
// other parts do not shift.
BKPart* BKFrame::DetachPart(int i)
{
    BKPart* part = m_apParts[i];
    m_apParts[i] = nullptr;
    return part;
}

int BKFrame::AddPart(BKPart* part)
{
    if (!part)
        return -1;
    part->SetFrame(this);
    // Because FindPart honours wildcards, a part with a -1 id can be refused for matching a part
    // whose ids are not identical. Whenever -1 is returned, the part is not in the array and still
    // belongs to the caller.
    if (FindPart(part->GetIDs()))
        return -1;
    const int position = GetNumParts();
    if (!m_apParts.SetAtGrow(position, part))
    {
        part->SetIndex(-1);
        return -1;
    }
    part->SetIndex(position);
    return position;
}

// Returns the first part, in array order, whose three ids all agree with the key. A -1 on either
// side fits anything, and for pair.first any negative number does. A key with model -1 and pair
// (2, 7) thus finds the first part with pair (2, 7) in whichever model.
BKPart* BKFrame::FindPart(const BKPartKey& key) const
{
    for (int i = 0; i < GetNumParts(); ++i)
    {
        BKPart* part = m_apParts[i];
        if (!part)
            continue;
        const BKPartKey& k = part->GetIDs();
        const bool modelMatch =
            k.femModelID == -1 || key.femModelID == -1 || k.femModelID == key.femModelID;
        const bool partMatch =
            k.pair.second == -1 || key.pair.second == -1 || k.pair.second == key.pair.second;
        const bool geometryMatch =
            k.pair.first < 0 || key.pair.first < 0 || k.pair.first == key.pair.first;
        if (modelMatch && partMatch && geometryMatch)
            return part;
    }
    return nullptr;
}

void BKFrame::SetPartsUpdated(bool updated)
{
    for (int i = 0; i < GetNumParts(); ++i)
    {
        if (m_apParts[i])
            m_apParts[i]->SetResultsUpdated(updated);
    }
}

bool BKFrame::UpdateNodeAndEdgeTypes()
{
    for (int i = 0; i < GetNumParts(); ++i)
    {
        if (m_apParts[i])
            m_apParts[i]->UpdateNodeAndEdgeTypes();
    }
    // Forced, so the box is computed again even when the cached one is not marked stale.
    UpdateBoundingBox(true);
    return true;
}

// Writes box only on success. With mirror copies requested, it calls itself once for the plain
// model and then widens that box by every copy drawn.
bool BKFrame::GetBoundingBox(BKBoundingBox& box, int displacementMode, bool noDrawMatrix,
                             bool storedPartBoxes, bool withMirrorCopies) const
{
    if (withMirrorCopies)
    {
        BKBoundingBox model;
        if (!GetBoundingBox(model, displacementMode, noDrawMatrix, storedPartBoxes, false))
            return false;
        box = model;
        const BKMirrorHandler* mirror = m_pFrameSet ? m_pFrameSet->GetMirrorHandler() : nullptr;
        if (!mirror || !mirror->IsEnabled())
            return true;
        // Every further copy the frame draws: each pass, and the master reflection of the
        // model and of every pass.
        BKMatrix4 reflection;
        // With a reflection and two passes, the loops visit five copies: passes 1 and 2, then the
        // reflected model and both reflected passes. Index 0 of the inner loop means no pass.
        const int reflections = mirror->GetReflectionMatrix(reflection) ? 2 : 1;
        for (int r = 0; r < reflections; ++r)
        {
            for (int j = 0; j <= mirror->GetNumPasses(); ++j)
            {
                // This combination is the unmirrored model, whose box is already the starting
                // value.
                if (r == 0 && j == 0)
                    continue;
                BKMatrix4 copy;
                if (j > 0)
                    mirror->GetPassMatrix(j - 1, &copy);
                if (r == 1)
                    copy.SetProduct(reflection, copy);
                // Each copy starts from the model's box, not from the growing result, so
                // transformations do not pile up.
                BKBoundingBox moved = model;
                if (moved.Transform(copy))
                    box.Expand(moved);
            }
        }
        return true;
    }
    // The cache was filled with exactly these arguments by UpdateBoundingBox, so any other
    // combination has to ask the parts.
    if (displacementMode == 0 && !noDrawMatrix && storedPartBoxes && !m_bBoundingBoxStale)
    {
        box = m_boundingBox;
        return true;
    }
    bool found = false;
    BKBoundingBox result;
    result.SetUndefined();
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const BKPart* part = m_apParts[i];
        BKBoundingBox partBox;
        if (part && part->GetBoundingBox(partBox, displacementMode, noDrawMatrix, storedPartBoxes))
        {
            result.Expand(partBox);
            found = true;
        }
    }
    if (found)
        box = result;
    return found;
}

void BKFrame::UpdateBoundingBox(bool force)
{
    if (!force && !m_bBoundingBoxStale)
        return;
    // Must come before the query: with the flag clear, GetBoundingBox would return the cached box
    // and a forced update would change nothing. If no part has a box, the flag stays set and the
    // next call tries again.
    m_bBoundingBoxStale = true;
    BKBoundingBox box;
    if (GetBoundingBox(box, 0, false, true, false))
    {
        m_boundingBox = box;
        m_bBoundingBoxStale = false;
    }
}

// Widens the caller's range rather than replacing it: parts with 2..5 and 4..9 turn an undefined
// range into 2..9. A range that is already valid on entry stays so and keeps the fallbacks from
// running.
bool BKFrame::GetScalarRange(const BKIntPair& ids, BKFloatRangeIndex& range) const
{
    const BKScalarSettings* settings = m_pFrameSet ? m_pFrameSet->GetScalarSettings(ids) : nullptr;
    const bool visibleOnly = settings && settings->GetComputeMinMaxVisItems();
    const bool filter = settings && settings->GetSecondFilter();
    for (int i = 0; i < GetNumParts(); ++i)
    {
        const BKPart* part = m_apParts[i];
        if (!part || !part->GetScalarResult())
            continue;
        if (visibleOnly)
        {
            const BKFrameSetPartAttributes* attributes = part->GetPartAttributes();
            // A part without attributes is not skipped here; only one explicitly set to invisible
            // is.
            if (attributes && !attributes->GetDrawAttributes().GetVisible())
                continue;
        }
        // The part's query starts from an undefined range, so each part widens a range of
        // its own.
        BKFloatRangeIndex partRange;
        if (part->GetResultRange(ids, partRange, visibleOnly, filter))
            range.Expand(partRange);
    }
    // The parts gave nothing usable, so the data state is asked. The mapping comes from the
    // database's entry for this result and stays 1 when there is no entry or it holds 99.
    if (!RangeIsValid(range) && m_pDataState)
    {
        int mapping = 1;
        const BKDatabase* database = m_pDataState->GetDatabase();
        const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
        const BKDataResultInfo* info = meta ? meta->m_apScalarInfo.GetByID(ids.first) : nullptr;
        if (info && info->m_mapping != 99)
            mapping = info->m_mapping;
        m_pDataState->GetScalarRange(-1, ids, range, mapping);
    }
    if (!RangeIsValid(range))
        FeatureRanges(ids, range, false);
    return RangeIsValid(range);
}

void BKFrame::FeatureRanges(const BKIntPair& ids, BKFloatRangeIndex& range, bool vectors) const
{
    // One generic lambda serves all four feature types, which need only share the two range
    // methods. Each item fills a fresh range, and a failed query leaves the total alone.
    auto merge = [&](const auto* item)
    {
        BKFloatRangeIndex itemRange;
        if (item &&
            (vectors ? item->GetVectorRange(ids, itemRange) : item->GetScalarRange(ids, itemRange)))
            range.Expand(itemRange);
    };
    for (int i = 0; i < GetNumDisplayCutPlanes(); ++i)
        merge(GetDisplayCutPlane(i));
    for (int i = 0; i < GetNumDisplayCutSurfaces(); ++i)
        merge(GetDisplayCutSurface(i));
    for (int i = 0; i < GetNumDisplayIsoSurfaces(); ++i)
        merge(GetDisplayIsoSurface(i));
    for (int i = 0; i < GetNumDisplayParticleTraces(); ++i)
        merge(GetDisplayParticleTrace(i));
}

bool BKFrame::GetVectorRange(BKFloatRangeIndex& range, const BKIntPair& ids) const
{
    for (int i = 0; i < GetNumParts(); ++i)
    {
        BKFloatRangeIndex partRange;
        if (m_apParts[i] && m_apParts[i]->GetVectorResultRange(partRange, ids))
            range.Expand(partRange);
    }
    // The same order of fallbacks as for scalars, but without a visibility test or a mapping.
    if (!RangeIsValid(range) && m_pDataState)
        m_pDataState->GetVectorRange(-1, ids, range);
    if (!RangeIsValid(range))
        FeatureRanges(ids, range, true);
    return RangeIsValid(range);
}

void BKFrame::UpdateFringeVisibility(bool force)
{
    // Does nothing unless forced or marked stale, so it can be called repeatedly at little cost.
    if (!force && !m_bFringeVisibilityStale)
        return;
    BKTraceTimer timer("BKFrame::UpdateFringeVisibility()");
    for (int i = 0; i < GetNumParts(); ++i)
    {
        if (m_apParts[i])
            m_apParts[i]->UpdateFringeVisibility();
    }
    m_bFringeVisibilityStale = false;
    timer.TraceSeconds();
}

void BKFrame::UpdateResultColors(const BKIntPair& ids, bool force)
{
    for (int i = 0; i < GetNumParts(); ++i)
    {
        BKPart* part = m_apParts[i];
        if (!part || !part->GetPartIFS())
            continue;
        BKPartScalarResult* scalar = part->GetScalarResult();
        // The serial stored with the result tells which geometry its colours were made for. If it
        // holds 4 and the part's geometry is at 5, the colours are rebuilt and 5 is stored; the
        // next unforced call then skips the part.
        if (scalar && scalar->GetResultIDs() == ids &&
            (force || scalar->GetIFSSerial() != part->GetPartIFS()->GetSerial()))
        {
            part->UpdateFringeColors(true);
            scalar->SetIFSSerial(part->GetPartIFS()->GetSerial());
        }
        // Contour lines of this result are updated on every call, whatever force or the serial
        // says.
        BKPartContourLines* lines = part->GetContourLines();
        if (lines && lines->GetResultIDs() == ids)
            part->UpdateContourLines();
    }
    UpdateFeatureResultColors(ids);
}

void BKFrame::UpdateDisplacements(bool displacementsOn)
{
    // State frames take the nodes the database scaled; interstate and mode-shape frames
    // hold blended nodes of their own and rescale them.
    const BKFrameGenerator* generator = m_pFrameSet ? m_pFrameSet->GetFrameGenerator() : nullptr;
    const BKDatabase* database = m_pFrameSet ? m_pFrameSet->GetDatabase() : nullptr;
    // The scale stays undefined for state frames, with displacements off, or without a generator
    // or database. The loop below tests it in its condition and then does not run at all.
    const float scale =
        generator && database && displacementsOn && m_iFrameType != BK_FRAME_TYPE_STATE
            ? database->GetDisplacementScaleFactor(generator->GetDisplacementResultID())
            : BK_UNDEFINED_FLOAT;
    for (int i = 0; i < GetNumParts() && !BKIsUndefinedFloat(scale); ++i)
    {
        BKPart* part = m_apParts[i];
        BKDataPartDisplacements* data = part && part->GetDisplacements()
                                            ? part->GetDisplacements()->GetDataDisplacements()
                                            : nullptr;
        if (data && part->GetDisplayNodes())
            data->ComputeDisplacedNodes(scale, part->GetDisplayNodes()->GetNodes(), nullptr);
    }
    // A separate pass after the rescaling, so that parts refresh from their final nodes. It runs
    // for all frame types and also when displacements are switched off.
    for (int i = 0; i < GetNumParts(); ++i)
    {
        BKPart* part = m_apParts[i];
        if (part && part->GetDisplacements())
            part->UpdateAfterNodeChange(displacementsOn);
    }
    // The nodes have moved, so the cached box no longer fits. It is only marked here; until
    // UpdateBoundingBox runs, box queries go to the parts.
    m_bBoundingBoxStale = true;
}
