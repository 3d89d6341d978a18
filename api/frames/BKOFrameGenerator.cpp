/*
 * Builds the frames of a frame set from the states, models, results and set choices held in the
 * generator, with extra frames between states or for a mode shape. GenerateDisplayModel drives the
 * work: it checks counts and memory, reads each state through the database and passes it to
 * UpdateFrameParts, which goes part by part through nodes, surface, normals and results. Later
 * frames take nodes and surfaces from earlier ones where the part keys match. The remembered
 * values of the last build decide whether surfaces must be made again. Legends, item colours and
 * result settings follow after the state loop.
 */
#include "BKOFrameGenerator.h"

#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODataElementResults.h"
#include "BKODataInterface.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODisplayNodes.h"
#include "BKODisplayServices.h"
#include "BKOFEMElements.h"
#include "BKOFEMModel.h"
#include "BKOFEMPart.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOIFSGeometry.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOProgress.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOSelection.h"
#include "BKOSets.h"
#include "BKOSystem.h"
#include "BKOTrace.h"
#include "BKOUtils.h"
#include "BKOVectorSettings.h"

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace
{
// A part made with type -1 (the type is kept in a byte) is left to whoever made it.
bool IsForeignPart(const BKPart* part)
{
    // The cast to a signed byte turns a stored 255 back into -1. A null slot answers false, so the
    // part loop goes on to fill it.
    return part && static_cast<int8_t>(part->GetPartType()) == -1;
}

// Replaces the contents of one list with another. The two must be different arrays, since the
// destination is emptied before the source is read. A false return means an allocation failed, and
// callers turn it into error 1002.
bool CopyInts(BKIntArray& to, const BKIntArray& from)
{
    if (!to.Alloc(from.GetCount()))
        return from.GetCount() == 0;
    to.SetCount(0);
    for (int i = 0; i < from.GetCount(); ++i)
    {
        if (!to.Add(from[i]))
            return false;
    }
    return true;
}

// Works like CopyInts but grows the destination pair by pair. If an Add fails, the destination
// keeps the pairs copied up to then, not its former contents.
bool CopyPairs(BKIntPairArray& to, const BKIntPairArray& from)
{
    to.SetCount(0);
    for (int i = 0; i < from.GetCount(); ++i)
    {
        if (!to.Add(from.GetAt(i)))
            return false;
    }
    return true;
}

// Compares by position, so {1, 2} and {2, 1} count as different. A reordered list of states or
// sets is therefore seen as a change by the next build.
bool SameInts(const BKIntArray& a, const BKIntArray& b)
{
    if (a.GetCount() != b.GetCount())
        return false;
    for (int i = 0; i < a.GetCount(); ++i)
    {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// What the display model takes, measured on models of 10^6 display parts: per display part
// (the part with its arrays and the data state's record of it), per result on a part (its
// display and data records), per frame (the frame and its data state) and per byte of a
// state's result values (the values and what the display keeps of them: colour indices,
// displaced nodes, normals).
constexpr uint64_t kBytesPerDisplayPart = 512;
constexpr uint64_t kBytesPerPartResult = 320;
constexpr uint64_t kBytesPerFrame = 1024;
constexpr uint64_t kDisplayBytesPerValueByte = 2;

// The bytes of the result values a read state holds, over all its models.
uint64_t StateValueBytes(const BKDataState& state)
{
    // Null models, results and parts add nothing to the sum. Element results, visibilities and
    // transformations are not measured here; the estimate covers them through the fixed cost per
    // result on a part.
    uint64_t bytes = 0;
    for (int m = 0; m < state.GetNumFEMModels(); ++m)
    {
        const BKDataFEMModel* model = state.GetFEMModelAt(m);
        if (!model)
            continue;
        // A scalar value counts as one float, so a part with 1000 values adds 4000 bytes.
        for (int r = 0; r < model->GetNumScalarResults(); ++r)
            if (const BKDataScalarResult* result = model->GetScalarResultAt(r))
                for (int i = 0; i < result->GetNumParts(); ++i)
                    if (const BKDataPartScalarResult* part = result->GetPartResult(i))
                        bytes += uint64_t(part->GetNumValues()) * sizeof(float);
        for (int r = 0; r < model->GetNumVectorResults(); ++r)
            if (const BKDataVectorResult* result = model->GetVectorResultAt(r))
                for (int i = 0; i < result->GetNumParts(); ++i)
                    if (const BKDataPartVectorResult* part = result->GetPartResult(i))
                        if (part->GetVectors())
                            bytes += uint64_t(part->GetVectors()->GetCount()) * sizeof(BKVector);
        // Displacements are measured by the number of displaced nodes, one vector for each.
        for (int r = 0; r < model->GetNumDisplacements(); ++r)
            if (const BKDataDisplacements* result = model->GetDisplacementAt(r))
                for (int i = 0; i < result->GetNumParts(); ++i)
                    if (const BKNodes* nodes =
                            BKDataPartDisplacements::GetNodes(result->GetPartDisplacements(i)))
                        bytes += uint64_t(nodes->GetNumNodes()) * sizeof(BKVector);
    }
    return bytes;
}

// Packs the pair into one hash key, first in the high 32 bits and second in the low ones. The
// casts through uint32_t stop a negative second from spreading its sign into the high half: (1,
// -1) gives 0x00000001FFFFFFFF, which stays apart from (-1, -1).
uint64_t PairKey(const BKIntPair& pair)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(pair.first)) << 32) |
           static_cast<uint32_t>(pair.second);
}
} // namespace

// Switches on the index of earlier parts that FindPartInEarlierFrames uses, for as long as the
// state loop runs. The index holds bare part pointers, so it may live only while the frames
// already built stay untouched. The index members are changed through a const generator.
class BKFrameGenerator::EarlierPartsScope
{
public:
    explicit EarlierPartsScope(const BKFrameGenerator& generator) : m_generator(generator)
    {
        m_generator.m_earlierParts.clear();
        // Zero means the index is on and no frame has been entered yet; -1, set by End, means it
        // is off.
        m_generator.m_iEarlierFrames = 0;
    }
    // Covers the returns out of the middle of the state loop. After an explicit End it runs a
    // second time, which just clears an empty map and sets -1 again.
    ~EarlierPartsScope() { End(); }
    // The loop is over: the frames may change again.
    void End()
    {
        m_generator.m_earlierParts.clear();
        m_generator.m_iEarlierFrames = -1;
    }
    EarlierPartsScope(const EarlierPartsScope&) = delete;
    EarlierPartsScope& operator=(const EarlierPartsScope&) = delete;

private:
    const BKFrameGenerator& m_generator;
};

// The frame set and selection manager are set here and not in Reset, so changing the database
// keeps the generator attached to both.
BKFrameGenerator::BKFrameGenerator() : m_pFrameSet(nullptr), m_pSelectionManager(nullptr)
{
    SetClassName("BKFrameGenerator");
    Reset();
}

// Returns the settings and the memory of the last build to their starting values. Result ids of -1
// mean that no such result is chosen. The two groups are cleared together, so that the next build
// does not compare new settings with those of another database.
void BKFrameGenerator::Reset()
{
    m_iDatabaseID = -1;
    m_aiStateIDs.SetCount(0);
    m_aiFEMModelIDs.SetCount(0);
    m_aiVisibleSetIDs.SetCount(0);
    m_FringeResult = BKIntPair(-1, -1);
    m_ContourResult = BKIntPair(-1, -1);
    m_iDisplacementResultID = -1;
    m_aVectorResults.SetCount(0);
    m_aElementResults.SetCount(0);
    m_aiTransformationIDs.SetCount(0);
    m_iItemColorSource = 2;
    m_iItemColorSourceID = -1;
    m_iVisibilityResultID = -1;
    m_iModeShapeInterpolation = 0;
    m_bModeShapeBounce = true;
    m_bModeShapeOnlyPositive = false;
    m_iNumModeShapeFrames = 0;
    m_iNumInterstateFrames = 0;
    m_ucSetModeMask = 0;
    m_ucSetModeValue = 0;
    m_bRemoveInnerSurfaces = true;
    m_bSameNormalPerFace = false;
    m_ucLastSetModeMask = 0;
    m_ucLastSetModeValue = 0;
    m_iLastVisibilityResultID = -1;
    m_aiLastStateIDs.SetCount(0);
    m_aiLastVisibleSetIDs.SetCount(0);
    m_iLastSetCounter = -1;
    m_bLastRemoveInner = true;
    m_bLastComplementMesh = false;
}

BKDatabase* BKFrameGenerator::GetDatabase() const
{
    return m_pFrameSet ? m_pFrameSet->GetDatabase() : nullptr;
}

// Gives false when the id is already set, which means no change and not an error. Reset itself
// writes -1 to the id, so it has to run before the new id is stored. The frames go too, as they
// show data of the former database.
bool BKFrameGenerator::SetDatabaseID(int id)
{
    if (id == m_iDatabaseID)
        return false;
    Reset();
    m_iDatabaseID = id;
    if (m_pFrameSet)
        m_pFrameSet->Clear();
    return true;
}

// Expands to a complete function ending, with a return on both paths, so nothing placed after it
// in a setter would run.
#define BK_FG_COPY(function, to, from)                                                             \
    if (!CopyInts(to, from))                                                                       \
        return SetError(BK_LOCATION(function), 1002, "");                                          \
    return true

bool BKFrameGenerator::SetStateIDs(const BKIntArray& ids)
{
    BK_FG_COPY("BKFrameGenerator::SetStateIDs", m_aiStateIDs, ids);
}

// Replaces the whole list by one state. A negative id leaves the list empty and still succeeds;
// GetNumFramesToGenerate then gives 0 unless mode shape frames are asked for.
bool BKFrameGenerator::SetStateID(int id)
{
    m_aiStateIDs.SetCount(0);
    if (id >= 0 && !m_aiStateIDs.Add(id))
        return SetError(BK_LOCATION("BKFrameGenerator::SetStateID"), 1002, "");
    return true;
}

bool BKFrameGenerator::SetFEMModelIDs(const BKIntArray& ids)
{
    BK_FG_COPY("BKFrameGenerator::SetFEMModelIDs", m_aiFEMModelIDs, ids);
}

bool BKFrameGenerator::SetVisibleSetIDs(const BKIntArray& ids)
{
    BK_FG_COPY("BKFrameGenerator::SetVisibleSetIDs", m_aiVisibleSetIDs, ids);
}

// Adding an id that is already there succeeds without a second entry. SetVisibleSetIDs copies its
// input as given, so the list may still hold duplicates from there.
bool BKFrameGenerator::AddVisibleSetID(int id)
{
    if (m_aiVisibleSetIDs.Find(id) >= 0)
        return true;
    if (!m_aiVisibleSetIDs.Add(id))
        return SetError(BK_LOCATION("BKFrameGenerator::AddVisibleSetID"), 1002, "");
    return true;
}

// Removes each occurrence of the id and closes the gaps in place, keeping the order: taking 3 out
// of {3, 5, 3, 7} leaves {5, 7}. The return value tells whether the id was there at all.
bool BKFrameGenerator::RemoveVisibleSetID(int id)
{
    bool found = false;
    int kept = 0;
    for (int i = 0; i < m_aiVisibleSetIDs.GetCount(); ++i)
    {
        if (m_aiVisibleSetIDs[i] == id)
            found = true;
        else
            m_aiVisibleSetIDs[kept++] = m_aiVisibleSetIDs[i];
    }
    m_aiVisibleSetIDs.SetCount(kept);
    return found;
}

bool BKFrameGenerator::SetVectorResultIDs(const BKIntPairArray& ids)
{
    if (!CopyPairs(m_aVectorResults, ids))
        return SetError(BK_LOCATION("BKFrameGenerator::SetVectorResultIDs"), 1002, "");
    return true;
}

bool BKFrameGenerator::GetVectorResultIDs(BKIntPairArray& out) const
{
    return CopyPairs(out, m_aVectorResults);
}

bool BKFrameGenerator::SetElementResultIDs(const BKIntPairArray& ids)
{
    if (!CopyPairs(m_aElementResults, ids))
        return SetError(BK_LOCATION("BKFrameGenerator::SetElementResultIDs"), 1002, "");
    return true;
}

bool BKFrameGenerator::GetElementResultIDs(BKIntPairArray& out) const
{
    return CopyPairs(out, m_aElementResults);
}

bool BKFrameGenerator::SetTransformationResultIDs(const BKIntArray& ids)
{
    BK_FG_COPY("BKFrameGenerator::SetTransformationResultIDs", m_aiTransformationIDs, ids);
}

// Turns the mode into a mask and value tested as (flags & mask) == value. Mode 0 has an empty
// mask, which lets every element through; mode 1 passes elements carrying bit 4, the bit
// FlagVisibleSetElements sets for members of the visible sets; mode 2 passes those without it. An
// unknown mode leaves the present one in force.
void BKFrameGenerator::SetSetMode(int mode)
{
    switch (mode)
    {
    case 0:
        m_ucSetModeMask = 0;
        m_ucSetModeValue = 0;
        break;
    case 1:
        m_ucSetModeMask = 4;
        m_ucSetModeValue = 4;
        break;
    case 2:
        m_ucSetModeMask = 4;
        m_ucSetModeValue = 0;
        break;
    default:
        break;
    }
}

// The mode is not stored but worked out from the mask and value, so the two bytes remain the one
// source for it.
int BKFrameGenerator::GetSetMode() const
{
    if (!(m_ucSetModeMask & 4))
        return 0;
    return (m_ucSetModeValue & 4) ? 1 : 2;
}

// A mode shape count takes precedence over the state list. Otherwise there is one frame per state
// plus the interstate frames in each gap: 3 states with 4 interstate frames give 3 + 4 * 2 = 11.
// The arithmetic is 64-bit so that a huge count reaches the limit check in GenerateDisplayModel
// without overflowing.
int64_t BKFrameGenerator::GetNumFramesToGenerate() const
{
    if (m_iNumModeShapeFrames > 0)
        return m_iNumModeShapeFrames;
    // The empty list is handled apart, because n - 1 would be -1 and make the count negative.
    const int64_t n = m_aiStateIDs.GetCount();
    if (n == 0)
        return 0;
    return n + static_cast<int64_t>(m_iNumInterstateFrames) * (n - 1);
}

// False as well when there is no frame set, no fringe result or no settings for it yet. A filtered
// fringe changes the build in two places: inner faces are kept, and frames get their own copy of a
// surface instead of sharing it.
bool BKFrameGenerator::IsFringeFiltered() const
{
    const BKScalarSettings* settings = m_pFrameSet && m_FringeResult.first >= 0
                                           ? m_pFrameSet->GetScalarSettings(m_FringeResult)
                                           : nullptr;
    return settings && settings->GetFilter();
}

// A result used for both fringe and contour is listed once, so it is read once. Pairs left at (-1,
// -1) are dropped, which keeps unchosen results out of the read request.
void BKFrameGenerator::CollectScalarResultIDs(BKIntPairArray& out) const
{
    out.SetCount(0);
    out.AddUnique(m_FringeResult);
    out.AddUnique(m_ContourResult);
    out.RemoveNegative();
}

void BKFrameGenerator::CollectVectorResultIDs(BKIntPairArray& out) const
{
    out.SetCount(0);
    out.AddUnique(m_aVectorResults);
    out.RemoveNegative();
}

// Adds to what the list already holds, unlike the Collect methods, which empty it first; callers
// therefore collect the generator's own results before calling this. It uses the frame set without
// a test, so one must be attached.
void BKFrameGenerator::AddFeatureResultIDs(BKIntPairArray& out, bool vectors) const
{
    const BKFeatureManager* managers[] = {
        m_pFrameSet->GetIsoSurfaceManager(), m_pFrameSet->GetCutPlaneManager(),
        m_pFrameSet->GetCutSurfaceManager(), m_pFrameSet->GetParticleTraceManager()};
    for (const BKFeatureManager* manager : managers)
    {
        BKIntPairArray pairs;
        if (vectors)
            manager->CollectVectorResultIDs(pairs);
        else
            manager->CollectScalarResultIDs(pairs);
        out.AddUnique(pairs);
    }
    out.RemoveNegative();
}

// Common exit for errors after which no frame can be kept: it drops the frames and lets drawing go
// on again. The failing step must have set its error before, since this call adds a general
// message and keeps the code.
bool BKFrameGenerator::FailureEnd(const char* location, BKProgress* progress)
{
    BKProgress::SetPercent(progress, 100);
    m_pFrameSet->RemoveFrames(0);
    m_pFrameSet->SetDrawingBlocked(false);
    return SetErrorKeepCode(BK_LOCATION(location), "Error creating display model");
}

// Exit for errors while reading a state. Unlike FailureEnd it tries to keep the first frame, and
// cuts the state list down to that frame's state so that settings and display agree. If there is
// no first frame, the rest is removed as well.
bool BKFrameGenerator::ReadFailureEnd(const char* location, BKProgress* progress)
{
    BKProgress::SetPercent(progress, 100);
    m_pFrameSet->RemoveFrames(1);
    const BKFrame* first = m_pFrameSet->GetNumFrames() > 0 ? m_pFrameSet->GetFrame(0) : nullptr;
    if (first)
        SetStateID(first->GetStateID());
    else
        m_pFrameSet->RemoveFrames(0);
    if (BKColorLegendHandler* legends = m_pFrameSet->GetColorLegendHandler())
        legends->UpdateLegends();
    m_pFrameSet->SetDrawingBlocked(false);
    return SetErrorKeepCode(BK_LOCATION(location), "Error creating display model");
}

// Builds the whole animation, or with stateID >= 0 rebuilds the frame of that state and leaves the
// others in place. Once drawing has been blocked, each way out has to unblock it again, which is
// why later errors leave through FailureEnd or ReadFailureEnd. The order of the stages matters:
// states, legends, equal part counts, item colours, frames in between, then settings.
bool BKFrameGenerator::GenerateDisplayModel(BKProgress* progress, int stateID, bool clearFrames,
                                            bool forceReload)
{
    static const char* const kWhere = "BKFrameGenerator::GenerateDisplayModel";
    if (!m_pFrameSet)
        return SetError(BK_LOCATION(kWhere), 1500, "Database not found: ID: %d", m_iDatabaseID);
    const BKStopwatch watch;
    m_pFrameSet->DebugInfo("BKFrameGenerator::GenerateDisplayModel() called");
    BKDatabase* database = GetDatabase();
    if (!database)
        return SetError(BK_LOCATION(kWhere), 1500, "Database not found: ID: %d", m_iDatabaseID);
    if (m_iNumModeShapeFrames > 0)
    {
        if (m_aiStateIDs.GetCount() != 1)
            return SetError(BK_LOCATION(kWhere), 1004,
                            "Mode shape animation requires only one state specified.");
        if (m_iNumInterstateFrames > 0)
            return SetError(BK_LOCATION(kWhere), 1004,
                            "Interstate frames is not possible when doing mode shape animation");
    }
    // Counts from settings files are checked before they size the frame list.
    const int64_t numFrames = GetNumFramesToGenerate();
    if (numFrames > BK_FG_MAX_NUM_FRAMES)
        return SetError(BK_LOCATION(kWhere), 1004, "Too many frames asked for: %lld (at most %d).",
                        static_cast<long long>(numFrames), BK_FG_MAX_NUM_FRAMES);

    m_pFrameSet->SetDrawingBlocked(true);
    m_pFrameSet->IncrementDisplayChangeCount();

    const BKDataSetManager* sets = database->GetSetManager();
    // The counter reveals changes inside the sets even when the list of set ids is the same. The
    // value read here is the one stored at the end, so a change made during the build is noticed
    // by the next one.
    const int setCounter = sets ? sets->GetModificationCounter() : -1;
    const bool setModeChanged =
        m_ucSetModeMask != m_ucLastSetModeMask || m_ucSetModeValue != m_ucLastSetModeValue;
    // The state list matters here only with a visibility result, because the surfaces then depend
    // on the visibility in all listed states and not just on the elements.
    const bool visibilityChanged =
        setModeChanged || m_iVisibilityResultID != m_iLastVisibilityResultID ||
        (m_iVisibilityResultID >= 0 && !SameInts(m_aiStateIDs, m_aiLastStateIDs));
    // With no visible sets chosen, the counter is ignored: edits to sets cannot alter a surface
    // that uses none. Going from some sets to none still counts as a change, through the
    // remembered list.
    bool setsChanged;
    if (m_aiVisibleSetIDs.GetCount() > 0)
        setsChanged = visibilityChanged || !SameInts(m_aiVisibleSetIDs, m_aiLastVisibleSetIDs) ||
                      setCounter != m_iLastSetCounter;
    else
        setsChanged = visibilityChanged || m_aiLastVisibleSetIDs.GetCount() > 0;
    // A filtered fringe overrides the setting and keeps inner faces. The effective value is
    // remembered rather than the setting, so switching a filter on or off also forces new
    // surfaces.
    const bool removeInner = IsFringeFiltered() ? false : m_bRemoveInnerSurfaces;
    const bool complementMesh = m_pFrameSet->GetFrameSetAttributes()->GetComplementMesh();
    const bool needsUpdate =
        removeInner != m_bLastRemoveInner || setsChanged || complementMesh != m_bLastComplementMesh;

    if (clearFrames)
        m_pFrameSet->RemoveFrames(0);
    // A state outside the list is no error; there is just nothing to build. The return has to
    // unblock drawing itself, and it leaves the remembered values as they were.
    if (stateID >= 0 && m_aiStateIDs.Find(stateID) < 0)
    {
        m_pFrameSet->SetDrawingBlocked(false);
        return true;
    }
    if (progress)
        BKProgress::Message(progress, BKString(u"Generating Display Model..."));

    BKIntPairArray scalars;
    CollectScalarResultIDs(scalars);
    BKIntPairArray vectors;
    CollectVectorResultIDs(vectors);
    // Also with precomputed features: a file may store only some of them, or some states,
    // and the frame computes the others from these values.
    // A feature naming a result the file does not hold shows without its values: the state
    // read would refuse the whole case for it.
    if (const BKDatabaseMetaData* meta = database->GetMetaData())
    {
        BKIntPairArray features[2];
        AddFeatureResultIDs(features[0], false);
        AddFeatureResultIDs(features[1], true);
        // This test is applied to the features' results alone. The generator's own fringe, contour
        // and vector results go into the request unchecked, so a missing one there reaches the
        // state read.
        for (int k = 0; k < features[0].GetCount(); ++k)
            if (meta->m_apScalarInfo.GetByID(features[0].GetAt(k).first))
                scalars.AddUnique(features[0].GetAt(k));
        for (int k = 0; k < features[1].GetCount(); ++k)
            if (meta->m_apVectorInfo.GetByID(features[1].GetAt(k).first))
                vectors.AddUnique(features[1].GetAt(k));
    }
    BKIntArray displacements;
    if (m_iDisplacementResultID != -1)
        displacements.Add(m_iDisplacementResultID);
    BKIntArray visibilities;
    if (m_iVisibilityResultID != -1)
        visibilities.Add(m_iVisibilityResultID);

    // A file's few words can name more parts in each of more states than the machine
    // holds: the frames' parts are counted by the metadata before anything is read for them,
    // and each state read shows what the states after it will need (its result values too).
    const int numPartResults = scalars.GetCount() + vectors.GetCount() + displacements.GetCount() +
                               m_aElementResults.GetCount() + visibilities.GetCount() +
                               m_aiTransformationIDs.GetCount();
    // For two scalar results and one displacement this is 512 + 3 * 320 = 1472 bytes per display
    // part.
    const uint64_t bytesPerPart =
        kBytesPerDisplayPart + uint64_t(numPartResults) * kBytesPerPartResult;
    const uint64_t budget = GetMemoryBudget();
    if (const BKDatabaseMetaData* meta = database->GetMetaData())
    {
        // The count covers the whole list of states, even when stateID limits the build to one of
        // them.
        const int64_t numParts = CountDisplayParts(*meta);
        // Computed in double so that extreme counts give a large number instead of wrapping round
        // to a small one. With 100 frames, a million parts and 1472 bytes per part it comes to
        // about 1.47e9 bytes. In the message the cap of 1.8e19 keeps the value below 2^64, where
        // the conversion back to uint64_t is defined.
        const double need =
            double(numFrames) * double(kBytesPerFrame) + double(numParts) * double(bytesPerPart);
        if (need > double(budget))
        {
            SetError(BK_LOCATION(kWhere), 1002,
                     u"The display model of %lld frames would hold %lld parts and take about "
                     u"%s, more than the %s a model may take on this machine.",
                     static_cast<long long>(numFrames), static_cast<long long>(numParts),
                     BKMemorySizeText(uint64_t(std::min(need, 1.8e19))).GetText(),
                     BKMemorySizeText(budget).GetText());
            return FailureEnd(kWhere, progress);
        }
    }
    double spentBytes = 0.0;
    // When one state is rebuilt no others are read after it, so there is nothing to project
    // forward.
    int64_t framesToCome = stateID >= 0 ? 0 : numFrames;

    // The cast loses nothing, as numFrames was held to BK_FG_MAX_NUM_FRAMES above.
    if (!m_pFrameSet->SetNumFrames(static_cast<int>(numFrames)))
        return FailureEnd(kWhere, progress);
    if (!m_pFrameSet->UpdateSetAttributes())
        return FailureEnd(kWhere, progress);
    // The features cut the elements the set mode shows.
    m_pFrameSet->GetCutPlaneManager()->SetElementFilter(m_ucSetModeMask, m_ucSetModeValue);
    m_pFrameSet->GetIsoSurfaceManager()->SetElementFilter(m_ucSetModeMask, m_ucSetModeValue);
    m_pFrameSet->GetCutSurfaceManager()->SetElementFilter(m_ucSetModeMask, m_ucSetModeValue);

    // The specification holds pointers to the lists, partly locals of this method, so they must
    // stay alive and unchanged while states are read with it. A null model list stands for all
    // models.
    BKDataStateSpec spec;
    spec.m_paiModelIDs = m_aiFEMModelIDs.GetCount() > 0 ? &m_aiFEMModelIDs : nullptr;
    if (m_iVisibilityResultID >= 0)
    {
        // The surfaces leave out elements invisible in any listed state.
        spec.m_paiVisibilityResults = &visibilities;
        // Visibility is read for all states before the loop, since SurfaceFor asks for it over the
        // full state list while the first frame is still being built. Nothing else is requested in
        // this pass; the other results are added to the specification afterwards.
        if (!database->AddStates(m_aiStateIDs, &spec, false, nullptr))
        {
            SetErrorChained(BK_LOCATION(kWhere), 1100, "Error reading states for visibility.");
            return ReadFailureEnd(kWhere, progress);
        }
    }
    spec.m_paScalarResults = &scalars;
    spec.m_paVectorResults = &vectors;
    spec.m_paiDisplacements = &displacements;
    spec.m_paElementResults = &m_aElementResults;
    spec.m_paiTransformations = &m_aiTransformationIDs;
    spec.m_paiVisibilityResults = &visibilities;
    spec.m_iSetMode = GetSetMode();
    spec.m_paiSetIDs = &m_aiVisibleSetIDs;

    // Share of the progress bar given to the state loop. With interstate frames it runs to 50 and
    // with a mode shape to 25; making the additional frames fills the rest up to 100.
    const int whole = m_iNumModeShapeFrames > 0 ? 25 : (m_iNumInterstateFrames > 0 ? 50 : 100);
    const BKIntPair outer = BKProgress::PushRange(progress, 0, whole);
    const BKDataInterface* reader = database->GetInterface();
    // A reader that always reloads is obeyed only when the surfaces need an update; otherwise the
    // states already in memory can serve.
    const bool reload = forceReload || (reader && reader->GetAlwaysReload() && needsUpdate);
    bool surfaceRebuilt = false;
    bool displacementsChanged = false;
    const int n = m_aiStateIDs.GetCount();
    // Distance between the frames of two neighbouring states. With 4 interstate frames it is 5, so
    // states 0, 1 and 2 go to frames 0, 5 and 10, and the places between are filled after the
    // loop.
    const int step = m_iNumInterstateFrames + 1;
    // Declared outside the loop so that it spans all states, and so that its destructor switches
    // the index off on the error returns inside.
    EarlierPartsScope earlierParts(*this);
    for (int f = 0; f < n; ++f)
    {
        const int s = m_aiStateIDs[f];
        if (stateID >= 0 && s != stateID)
            continue;
        // The progress range of the state must be popped on each way out of this pass, after any
        // range nested in it, or later percentages would be scaled to the wrong span.
        const BKIntPair stateRange = BKProgress::PushRange(
            progress, static_cast<int>(static_cast<float>(f) * 100.0f / static_cast<float>(n)),
            static_cast<int>(static_cast<float>(f + 1) * 100.0f / static_cast<float>(n)));
        BKProgress::SetPercent(progress, 10);
        // Stopping is offered from the second state on and only for a whole build, so one finished
        // frame is there to keep. The state list is shortened along with the frames, and the
        // method then carries on to a normal, successful end with that single state.
        if (stateID < 0 && f > 0 && BKProgress::IsAborted(progress))
        {
            BKProgress::PopRange(progress, stateRange);
            m_pFrameSet->RemoveFrames(1);
            m_pFrameSet->SetNumFrames(1);
            m_aiStateIDs.SetCount(1);
            database->PrintInfo("Animation setup aborted.");
            break;
        }
        const BKIntPair readRange = BKProgress::PushRange(progress, 10, 60);
        const bool read = database->AddState(s, &spec, reload, progress);
        BKProgress::PopRange(progress, readRange);
        if (!read)
        {
            PropagateError(BK_LOCATION(kWhere), database,
                           u"Error reading state ID=%d from DataModel.", s);
            BKProgress::PopRange(progress, stateRange);
            return ReadFailureEnd(kWhere, progress);
        }
        BKProgress::SetPercent(progress, 65);
        if (m_aiVisibleSetIDs.GetCount() > 0 && !LoadVisibleSets(*database, s))
        {
            BKProgress::PopRange(progress, stateRange);
            return ReadFailureEnd(kWhere, progress);
        }
        BKProgress::SetPercent(progress, 70);
        BKDataState* state = database->GetStateByID(s);
        if (!state)
        {
            SetError(BK_LOCATION(kWhere), 1001, "Error reading state ID=%d from DataModel.", s);
            BKProgress::PopRange(progress, stateRange);
            return ReadFailureEnd(kWhere, progress);
        }
        {
            const BKIntArray* models = m_aiFEMModelIDs.GetCount() > 0 ? &m_aiFEMModelIDs : nullptr;
            const int numParts = state->GetNumParts(models);
            const uint64_t valueBytes = StateValueBytes(*state);
            const double frameBytes = double(kBytesPerFrame) + double(numParts) * bytesPerPart +
                                      double(valueBytes) * kDisplayBytesPerValueByte;
            // The states still to come are assumed to cost as much as this one. With ten states,
            // no frames between them, 100 MB for the first and a budget of 800 MB, the need is 100
            // + 9 * 100 = 1000 MB, so the build stops after the first read instead of after the
            // eighth.
            const int64_t frames = GetNumFramesOfState(f);
            framesToCome = std::max<int64_t>(0, framesToCome - frames);
            spentBytes += frameBytes * double(frames);
            const double need = spentBytes + frameBytes * double(framesToCome);
            if (need > double(budget))
            {
                SetError(BK_LOCATION(kWhere), 1002,
                         u"The display model of %lld frames would take about %s (state ID %d "
                         u"holds %d parts with %s of result values), more than the %s a model "
                         u"may take on this machine.",
                         static_cast<long long>(numFrames),
                         BKMemorySizeText(uint64_t(std::min(need, 1.8e19))).GetText(), s, numParts,
                         BKMemorySizeText(valueBytes).GetText(),
                         BKMemorySizeText(budget).GetText());
                BKProgress::PopRange(progress, stateRange);
                return FailureEnd(kWhere, progress);
            }
        }
        const int position = m_iNumModeShapeFrames > 0 ? 0 : f * step;
        BKFrame* frame = m_pFrameSet->GetFrame(position);
        bool changed = false;
        if (frame)
        {
            // An existing frame is reused for another state rather than replaced. Marking it as
            // changed forces its parts to renew their results, although their surfaces may still
            // fit.
            if (frame->GetStateID() != s)
            {
                frame->SetStateID(s);
                changed = true;
            }
        }
        else
        {
            frame = m_pFrameSet->CreateFrame();
            if (!frame)
            {
                SetError(BK_LOCATION(kWhere), 1002, "");
                BKProgress::PopRange(progress, stateRange);
                return FailureEnd(kWhere, progress);
            }
            frame->SetStateID(s);
            m_pFrameSet->SetFrame(position, frame);
            m_pFrameSet->DebugInfo("BKFrame created. StateID: %d", s);
            changed = true;
        }
        const BKIntPair partRange = BKProgress::PushRange(progress, 70, 100);
        // UpdateFrameParts adds to surfaceRebuilt and displacementsChanged without clearing them,
        // so after the loop they speak for all frames built.
        const bool built = UpdateFrameParts(*frame, f, *state, changed, needsUpdate, removeInner,
                                            surfaceRebuilt, displacementsChanged, progress);
        BKProgress::PopRange(progress, partRange);
        if (!built)
        {
            BKProgress::PopRange(progress, stateRange);
            return FailureEnd(kWhere, progress);
        }
        m_pFrameSet->OnFrameGenerated(position, frame);
        if (needsUpdate || changed)
            frame->SetFringeVisibilityStale();
        BKProgress::PopRange(progress, stateRange);
    }
    earlierParts.End();

    m_pFrameSet->DebugInfo("State loop finished. Time: %3.3f",
                           static_cast<double>(watch.GetElapsedSeconds()));
    UpdateScalarAndItemColorLegends();
    if (!EnsureAllFramesHaveSameNumParts())
    {
        BKProgress::PopRange(progress, outer);
        return FailureEnd(kWhere, progress);
    }
    BKProgress::SetPercent(progress, 100);
    BKProgress::PopRange(progress, outer);
    // Runs after the legend update because the colour of an item is looked up in the item colour
    // legend prepared there, and before the frames in between are made.
    if (!UpdateItemColors(*database, progress))
        return FailureEnd(kWhere, progress);
    BKProgress::Message(progress, BKString(u"Updating Frame Set settings..."));
    if (m_iNumInterstateFrames > 0 || m_iNumModeShapeFrames > 0)
    {
        const BKIntPair last = BKProgress::PushRange(progress, whole, 100);
        const bool made = m_iNumInterstateFrames > 0 ? CreateInterpolatedFrames(progress)
                                                     : CreateModeShapeFrames(progress);
        BKProgress::PopRange(progress, last);
        if (!made)
            return FailureEnd(kWhere, progress);
    }
    if (!m_pFrameSet->UpdatePartAttributes() || !UpdateResultSettings())
        return FailureEnd(kWhere, progress);

    // A whole build prepares the entire frame set; a rebuild of one state touches just its own
    // frame, which keeps the cost independent of the length of the animation.
    if (stateID < 0)
    {
        m_pFrameSet->PrepareFrameSet(true);
    }
    else
    {
        const int index = m_pFrameSet->FindFrameIndexByStateID(stateID);
        if (BKFrame* frame = index >= 0 ? m_pFrameSet->GetFrame(index) : nullptr)
        {
            frame->SetPartsUpdated(false);
            frame->UpdateNodeAndEdgeTypes();
        }
    }
    if ((displacementsChanged && m_ContourResult.first >= 0) || IsFringeFiltered())
        m_pFrameSet->UpdateContourLines();
    m_pFrameSet->UpdatePartLegend();

    // Stored only when the build has come through. After a failure the old values remain, so the
    // next build still sees the differences and makes the surfaces again.
    m_ucLastSetModeMask = m_ucSetModeMask;
    m_ucLastSetModeValue = m_ucSetModeValue;
    m_iLastVisibilityResultID = m_iVisibilityResultID;
    CopyInts(m_aiLastStateIDs, m_aiStateIDs);
    CopyInts(m_aiLastVisibleSetIDs, m_aiVisibleSetIDs);
    m_iLastSetCounter = setCounter;
    m_bLastRemoveInner = removeInner;
    m_bLastComplementMesh = complementMesh;
    m_pFrameSet->OnDisplayModelGenerated();
    m_pFrameSet->UpdateStamp();
    if (BKViewManagerServices* views = GetViewManager())
        views->OnFrameSetChanged(m_pFrameSet->GetID());
    // What was selected belongs to the former surfaces, so the selection is emptied once any
    // surface has been rebuilt. A build that changed only results leaves it alone.
    if (surfaceRebuilt && m_pSelectionManager)
    {
        m_pSelectionManager->Clear();
        if (m_pSelectionManager->GetHighlight())
            m_pSelectionManager->HighlightAll();
    }
    database->DeleteUnusedData();
    BKProgress::SetPercent(progress, 100);
    BKProgress::Message(progress, BKString(u"Done."));
    database->PrintInfo("Display model generated. Time used: %3.3f",
                        static_cast<double>(watch.GetElapsedSeconds()));
    m_pFrameSet->SetDrawingBlocked(false);
    return true;
}

// Asks the API instance that owns the frame set for its budget and falls back to the general
// default when any link of that chain is missing.
uint64_t BKFrameGenerator::GetMemoryBudget() const
{
    const BKFrameSetManager* owner = m_pFrameSet ? m_pFrameSet->GetOwner() : nullptr;
    const BKKavrioAPIInstance* instance = owner ? owner->GetInstance() : nullptr;
    return instance ? instance->GetModelMemoryBudget() : BKGetDefaultModelMemoryBudget();
}

// Estimates the number of parts in all frames from the metadata alone, so that it can run before
// any state is read. States unknown to the metadata count as zero.
int64_t BKFrameGenerator::CountDisplayParts(const BKDatabaseMetaData& meta) const
{
    // The part count of each geometry id (its first info, as the database finds it), and
    // that of an info for every geometry.
    std::unordered_map<int, int> partsOf;
    int everyGeometry = 0;
    for (int g = 0; g < meta.m_apFEMGeometryInfo.GetCount(); ++g)
    {
        const BKDataFEMGeometryInfo* info = meta.m_apFEMGeometryInfo.Get(g);
        if (!info)
            continue;
        const int parts = info->m_apPartInfo.GetCount();
        if (info->m_aiIDs.GetCount() == 0 && everyGeometry == 0)
            everyGeometry = parts;
        // emplace keeps the first entry for an id: if two infos both list geometry 5, with 10 and
        // 20 parts, the count stays 10. An id found nowhere later takes the count of the info that
        // stands for every geometry, or 0 without one.
        for (int k = 0; k < info->m_aiIDs.GetCount(); ++k)
            partsOf.emplace(info->m_aiIDs[k], parts);
    }
    const auto partsOfGeometry = [&](int id)
    {
        const auto found = partsOf.find(id);
        return int64_t(found != partsOf.end() ? found->second : everyGeometry);
    };
    const BKDataFEMGeometryInfo* first =
        meta.m_apFEMGeometryInfo.GetCount() > 0 ? meta.m_apFEMGeometryInfo.Get(0) : nullptr;
    // Used for states that name no models: the chosen models if there are any, otherwise all
    // models the metadata lists.
    const int64_t numModels = m_aiFEMModelIDs.GetCount() > 0 ? m_aiFEMModelIDs.GetCount()
                                                             : meta.m_apFEMModelInfo.GetCount();
    const int n = m_aiStateIDs.GetCount();
    int64_t total = 0;
    for (int f = 0; f < n; ++f)
    {
        const BKDataStateInfo* info = meta.FindStateInfo(m_aiStateIDs[f]);
        if (!info)
            continue;
        int64_t parts = 0;
        // A state that names no models shows the first geometry in each model.
        if (info->m_aiModelIDs.GetCount() == 0)
            parts = first ? numModels * first->m_apPartInfo.GetCount() : 0;
        // An empty choice of models lets all of the state's models through; otherwise models
        // outside the choice add nothing.
        for (int k = 0; k < info->m_aiModelIDs.GetCount(); ++k)
            if (m_aiFEMModelIDs.GetCount() == 0 || m_aiFEMModelIDs.Find(info->m_aiModelIDs[k]) >= 0)
                parts += partsOfGeometry(info->GetGeometryIDAt(k));
        // Each state's parts are repeated in the frames that follow it. A state with two models of
        // 50 parts and 4 interstate frames adds 100 * 5 = 500, and the last state in the list just
        // 100.
        total += parts * GetNumFramesOfState(f);
    }
    return total;
}

// Splits the total of GetNumFramesToGenerate over the states by giving each the interpolated
// frames up to the next one. Three states with 4 interstate frames get 5, 5 and 1, which makes 11.
// For a mode shape all frames belong to the one state at index 0. The memory estimates depend on
// the two methods agreeing.
int64_t BKFrameGenerator::GetNumFramesOfState(int f) const
{
    if (m_iNumModeShapeFrames > 0)
        return f == 0 ? m_iNumModeShapeFrames : 0;
    return f + 1 < m_aiStateIDs.GetCount() ? int64_t(m_iNumInterstateFrames) + 1 : 1;
}

BKViewManagerServices* BKFrameGenerator::GetViewManager() const
{
    BKFrameSetManager* owner = m_pFrameSet ? m_pFrameSet->GetOwner() : nullptr;
    BKDisplayManagerServices* display = owner ? owner->GetDisplayManager() : nullptr;
    return display ? display->GetViewManagerServices() : nullptr;
}

// A state the metadata does not list is passed over as a success, without loading any sets.
bool BKFrameGenerator::LoadVisibleSets(BKDatabase& database, int stateID)
{
    const BKDatabaseMetaData* meta = database.GetMetaData();
    if (!meta || !meta->FindStateInfo(stateID))
        return true;
    if (!database.AddSets(m_aiVisibleSetIDs))
        return SetErrorChained(BK_LOCATION("BKFrameGenerator::GenerateDisplayModel"), 1100,
                               "Error reading sets.");
    return true;
}

// Brings one frame in line with its state. Parts made elsewhere are taken out, the frame is sized
// to the state's parts, each of those is updated, and the others go back at the end. On an error
// after they are out, the frame loses its data state and the parts set aside are deleted, because
// the caller then drops the frames.
bool BKFrameGenerator::UpdateFrameParts(BKFrame& frame, int f, BKDataState& state,
                                        bool stateChanged, bool needsUpdate, bool removeInner,
                                        bool& surfaceRebuilt, bool& displacementsChanged,
                                        BKProgress* progress)
{
    static const char* const kWhere = "BKFrameGenerator::UpdateFrameParts";
    BKTraceTimer timer(kWhere);
    const BKIntArray* models = m_aiFEMModelIDs.GetCount() > 0 ? &m_aiFEMModelIDs : nullptr;
    const int n = state.GetNumParts(models);
    const float threshold = m_pFrameSet->GetFrameSetAttributes()->GetNormalEdgeThreshold();

    // Parts of type -1 are not the generator's: they are set aside and appended again.
    BKOArray<BKPart*> kept;
    for (int i = 0; i < frame.GetNumParts(); ++i)
    {
        BKPart* part = frame.GetPart(i);
        if (!IsForeignPart(part))
            continue;
        // The part is entered in the list before it is detached, so at each moment either the
        // frame or the list holds it. If the list cannot grow, the parts already taken out are
        // given back.
        if (!kept.SetAtGrow(kept.GetCount(), part))
        {
            for (int k = 0; k < kept.GetCount(); ++k)
                frame.AddPart(kept[k]);
            return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        frame.DetachPart(i);
    }
    // While detached, the parts have no other owner, so an early return has to delete them.
    const auto dropKept = [&kept]()
    {
        for (int k = 0; k < kept.GetCount(); ++k)
            delete kept[k];
    };

    // With the others out of the way, position i in the frame is part i of the state. UpdatePart
    // relies on this correspondence when it fetches both by the same index.
    if (!frame.SetNumParts(n))
    {
        frame.SetDataState(nullptr);
        dropKept();
        return SetError(BK_LOCATION(kWhere), 1002, "");
    }
    // Limits progress reports to roughly a hundred: 2500 parts report at every 25th, while for
    // fewer than 200 parts each one reports.
    const int every = n / 100 > 1 ? n / 100 : 1;
    bool anyChanged = false;
    for (int i = 0; i < n; ++i)
    {
        if (i % every == 0)
            BKProgress::SetStep(progress, i, n);
        bool partChanged = false;
        if (!UpdatePart(frame, state, f, i, needsUpdate, removeInner, stateChanged, threshold,
                        partChanged, surfaceRebuilt, displacementsChanged))
        {
            frame.SetDataState(nullptr);
            dropKept();
            return false;
        }
        anyChanged = anyChanged || partChanged;
    }
    timer.TraceLapSeconds("part loop", true);

    if (m_iDisplacementResultID >= 0)
    {
        m_pFrameSet->DebugInfo("Computing displaced min/max.");
        for (int k = 0; k < state.GetNumFEMModels(); ++k)
        {
            const BKDataFEMModel* model = state.GetFEMModelAt(k);
            BKDataDisplacements* displacements =
                model ? model->GetDisplacement(m_iDisplacementResultID) : nullptr;
            if (displacements && model->GetGeometry())
                displacements->ComputeRange(*model->GetGeometry(), false);
        }
    }

    // Appended behind the state's parts, so the matching positions stay intact. A part the frame
    // does not accept has no owner left and is deleted.
    for (int k = 0; k < kept.GetCount(); ++k)
    {
        if (frame.AddPart(kept[k]) < 0)
            delete kept[k];
    }
    frame.SetBoundingBoxStale();
    // Cut planes, iso surfaces, traces and cut surfaces were computed from the former parts or
    // state, so they are discarded as soon as either has changed.
    if (anyChanged || stateChanged)
    {
        frame.DeleteCutPlanes();
        frame.DeleteIsoSurfaces();
        frame.DeleteParticleTraces();
        frame.DeleteCutSurfaces();
    }
    // Set after all parts have been updated; the error returns in the part loop set null instead,
    // so a half-built frame does not claim to show the state.
    frame.SetDataState(&state);
    timer.TraceSeconds("Total");
    return true;
}

// Looks for a part with the same id pair in the frames of earlier states, so that its nodes and
// surface can be shared. Frames between states are skipped by stepping from state frame to state
// frame. For f = 0 the answer is null. The earliest match wins in both ways of searching.
BKPart* BKFrameGenerator::FindPartInEarlierFrames(const BKPartKey& key, int f) const
{
    const int step = m_iNumInterstateFrames + 1;
    // The index may hold the parts of frames below m_iEarlierFrames. A smaller f could then be
    // handed a part from its own or a later frame, so such a call uses the plain search below.
    if (m_iEarlierFrames >= 0 && f >= m_iEarlierFrames)
    {
        // The state loop builds the frames in order and leaves those before f alone: each is
        // indexed once rather than searched again by every part of every later frame.
        for (; m_iEarlierFrames < f; ++m_iEarlierFrames)
        {
            const int64_t position = static_cast<int64_t>(m_iEarlierFrames) * step;
            if (position >= m_pFrameSet->GetNumFrames())
                break;
            const BKFrame* frame = m_pFrameSet->GetFrame(static_cast<int>(position));
            // emplace leaves an existing key alone, so the part from the earliest frame stays in
            // the map, just as the plain search would return it.
            for (int i = 0; frame && i < frame->GetNumParts(); ++i)
                if (BKPart* part = frame->GetPart(i))
                    m_earlierParts.emplace(PairKey(part->GetIDs().pair), part);
        }
        const auto found = m_earlierParts.find(PairKey(key.pair));
        return found != m_earlierParts.end() ? found->second : nullptr;
    }
    for (int g = 0; g < f; ++g)
    {
        const int position = g * step;
        if (position >= m_pFrameSet->GetNumFrames())
            break;
        const BKFrame* frame = m_pFrameSet->GetFrame(position);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        {
            BKPart* part = frame->GetPart(i);
            if (part && part->GetIDs().pair == key.pair)
                return part;
        }
    }
    return nullptr;
}

// Marks the part's elements that belong to a visible set with bit 4, the bit the set mode tests. A
// false return means there are no flags to use, and callers treat the part as one the visible sets
// do not reach.
bool BKFrameGenerator::FlagVisibleSetElements(BKUbyteArray& flags, const BKIntPair& key,
                                              const BKDataFEMElements* elements) const
{
    const int numElements = elements ? elements->GetNumElements() : 0;
    const BKDatabase* database = GetDatabase();
    const BKDataSetManager* sets = database ? database->GetSetManager() : nullptr;
    BKIntArray found;
    if (numElements <= 0 || !sets || !sets->GetPartItemIndices(key, m_aiVisibleSetIDs, found) ||
        found.GetCount() == 0)
        return false;
    if (!flags.Alloc(numElements, -1, true))
        return false;
    for (int e = 0; e < numElements; ++e)
        flags[e] = 0;
    // Indices outside the part are dropped. With 5 elements and found indices {1, 3, 9} the flags
    // become {0, 4, 0, 4, 0}.
    for (int k = 0; k < found.GetCount(); ++k)
    {
        if (found[k] >= 0 && found[k] < numElements)
            flags[found[k]] = static_cast<uint8_t>(flags[found[k]] | 4);
    }
    return true;
}

// Builds the surface of a part from its elements, and the complement surface if that is switched
// on. The caller must have checked that the data part has elements. Set membership, set mode,
// visibility over all listed states and the removal of inner faces are all settled here, which is
// why a change in any of them asks for a new surface.
bool BKFrameGenerator::SurfaceFor(BKPart& part, BKDataFEMPart& dataPart, bool removeInner)
{
    static const char* const kWhere = "BKFrameGenerator::UpdatePart";
    BKDataFEMElements* elements = dataPart.GetElements();
    BKUbyteArray visibility;
    const BKUbyteArray* visible = nullptr;
    if (m_iVisibilityResultID >= 0)
    {
        const BKDataFEMGeometry* geometry = dataPart.GetParentGeometry();
        const BKDatabase* database = GetDatabase();
        if (!database || !geometry ||
            !database->GetElementVisibility(m_iVisibilityResultID, &m_aiStateIDs, geometry->GetID(),
                                            dataPart.GetIndex(), visibility))
            return SetError(BK_LOCATION(kWhere), 1007,
                            "Error getting element visibility information.");
        m_pFrameSet->DebugInfo("Getting element visibility from database.");
        visible = &visibility;
    }
    BKIntPair key;
    dataPart.GetIDPair(key);
    BKUbyteArray setFlags;
    const bool flagged =
        m_aiVisibleSetIDs.GetCount() > 0 && FlagVisibleSetElements(setFlags, key, elements);
    // Visible sets only, and none of them reaches into this part: an empty surface.
    const bool empty = !flagged && GetSetMode() == 1;
    // Null flags give a surface of all elements. That suits mode 2, where a part without members
    // of the visible sets has nothing to hide, and mode 0, which does not select by sets.
    const BKUbyteArray* flags = flagged ? &setFlags : nullptr;

    auto* ifs = new (std::nothrow) BKPartIFS;
    if (!ifs)
        return SetError(BK_LOCATION(kWhere), 1002, "");
    // Holds the surface by a reference of its own until the part has taken it. Releasing that
    // reference then either leaves it with the part or, after a failure, frees it.
    BKRefCountClass::AddRef(ifs);
    const bool ok = empty || elements->CreateIFS(ifs, flags, m_ucSetModeMask, m_ucSetModeValue,
                                                 visible, removeInner, false);
    if (ok)
        part.SetPartIFS(ifs);
    BKRefCountClass::Release(ifs);
    if (!ok)
        return SetError(BK_LOCATION(kWhere), 1001, "Error creating the surface of part %d.",
                        dataPart.GetID());
    m_pFrameSet->DebugInfo("Part %4d: New IFS generated. #elt: %6d, #polys: %6d", dataPart.GetID(),
                           dataPart.GetNumElements(), ifs->GetNumPolygons());

    // A complement exists only in modes 1 and 2. In other cases the old one is removed, so that
    // nothing stays behind after the mode or the attribute has been switched off.
    if (!(m_ucSetModeMask & 4) || !m_pFrameSet->GetFrameSetAttributes()->GetComplementMesh())
    {
        part.SetComplementIFS(nullptr);
        part.SetComplementNodes(nullptr);
        return true;
    }
    // The complement: the elements the set mode leaves out. Without set flags no element
    // is in a visible set.
    if (!flagged)
    {
        const int numElements = elements->GetNumElements();
        // The flags must exist here even if all are zero. In mode 1 the complement of a part
        // outside the visible sets is then the whole part, and in mode 2 it is empty.
        if (!setFlags.Alloc(numElements, -1, true))
            return SetError(BK_LOCATION(kWhere), 1002, "");
        for (int e = 0; e < numElements; ++e)
            setFlags[e] = 0;
    }
    auto* complement = new (std::nothrow) BKPartIFS;
    auto* nodes = new (std::nothrow) BKDisplayNodes;
    BKRefCountClass::AddRef(complement);
    BKRefCountClass::AddRef(nodes);
    bool built = complement && nodes;
    if (built)
    {
        nodes->SetNodes(dataPart.GetNodes());
        // Flipping bit 4 of the value asks for the opposite elements: mode 1 builds the surface
        // from elements with flag 4 and the complement from those with 0, mode 2 the other way
        // round.
        built = elements->CreateIFS(complement, &setFlags, m_ucSetModeMask,
                                    static_cast<uint8_t>(m_ucSetModeValue ^ 4), visible,
                                    removeInner, false) &&
                complement->CreateFromElements(nodes, m_bSameNormalPerFace ? 1 : 0, elements,
                                               m_pFrameSet->GetNormalEdgeThreshold());
    }
    if (built)
    {
        part.SetComplementIFS(complement);
        part.SetComplementNodes(nodes);
        m_pFrameSet->DebugInfo("Complement mesh generated.");
    }
    BKRefCountClass::Release(complement);
    BKRefCountClass::Release(nodes);
    if (!built)
        return SetError(BK_LOCATION(kWhere), 1001,
                        "Error creating the complement surface of part %d.", dataPart.GetID());
    return true;
}

// Matches the display parts for levels of detail with those of the data part. They are either kept
// as a whole or thrown away and made anew, never patched singly. It reads the data part from the
// display part, so SetDataPart has to come first.
bool BKFrameGenerator::UpdateLODParts(BKPart& part, float normalEdgeThreshold)
{
    BKDataFEMPart* dataPart = part.GetDataPart();
    if (!dataPart)
        return true;
    const int n = dataPart->GetNumLODParts();
    if (n == 0)
    {
        part.DeleteLODParts();
        return true;
    }
    // Compares by identity: each level must still point to the same nodes and the same surface
    // object, and absent levels must be absent on both sides.
    bool same = part.GetNumLODParts() == n;
    for (int k = 0; same && k < n; ++k)
    {
        const BKDataFEMPartLOD* data = dataPart->GetDataLODPart(k);
        const BKPartLOD* lod = part.GetLODPart(k);
        same =
            (!data && !lod) ||
            (data && lod && BKDisplayNodes::GetNodes(lod->GetDisplayNodes()) == data->GetNodes() &&
             lod->GetPartIFS() == data->GetIFS());
    }
    if (same)
        return true;
    part.DeleteLODParts();
    static const char* const kWhere = "BKFrameGenerator::UpdateLODParts";
    for (int k = 0; k < n; ++k)
    {
        // An absent sub-part keeps its place, so that levels and sub-parts stay aligned.
        const BKDataFEMPartLOD* data = dataPart->GetDataLODPart(k);
        if (!data)
        {
            if (!part.AddLODPart(nullptr))
                return SetError(BK_LOCATION(kWhere), 1002, "");
            continue;
        }
        auto* lod = new (std::nothrow) BKPartLOD;
        // Until AddLODPart succeeds the new level belongs to this method, which must delete it.
        // Afterwards it belongs to the part, so the later error returns do not delete it.
        if (!lod || !part.AddLODPart(lod))
        {
            delete lod;
            return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        auto* nodes = new (std::nothrow) BKDisplayNodes;
        if (!nodes)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        nodes->SetNodes(data->GetNodes());
        lod->SetDisplayNodes(nodes);
        // Normals are computed in the data part's own surface, which the level then shares rather
        // than copies.
        if (data->GetIFS())
            data->GetIFS()->ComputeNormals(nodes, m_bSameNormalPerFace, nullptr,
                                           normalEdgeThreshold);
        lod->SetPartIFS(data->GetIFS());
        lod->SetDistance(data->GetSwitchDistance());
    }
    m_pFrameSet->DebugInfo("Part %4d: %d LOD Parts updated.", dataPart->GetID(), n);
    return true;
}

// Updates one display part in dependent steps: identity, nodes, surface, normals, levels of
// detail, results, boxes and finally the recorded versions. Where an earlier frame has the same
// part, its nodes and surface are taken over and the surface work is skipped.
bool BKFrameGenerator::UpdatePart(BKFrame& frame, BKDataState& state, int f, int i,
                                  bool needsUpdate, bool removeInner, bool stateChanged,
                                  float normalEdgeThreshold, bool& partChanged,
                                  bool& surfaceRebuilt, bool& displacementsChanged)
{
    static const char* const kWhere = "BKFrameGenerator::UpdatePart";
    const BKIntArray* models = m_aiFEMModelIDs.GetCount() > 0 ? &m_aiFEMModelIDs : nullptr;
    BKDataFEMPart* dataPart = state.GetPartByIndex(i, models);
    BKPartKey key;
    state.GetPartItemID(key, i, models);
    if (!dataPart)
        return SetError(BK_LOCATION(kWhere), 1001, "No data part at position %d.", i);

    BKPart* part = frame.GetPart(i);
    if (IsForeignPart(part))
        return true;
    bool elementsChanged = true;
    bool nodesChanged = true;
    if (part)
    {
        elementsChanged = part->GetElementsVersion() != dataPart->GetElementsVersion();
        nodesChanged = part->GetNodesVersion() != dataPart->GetNodesVersion();
        // Another data part object counts as changed even if its version numbers happen to equal
        // the recorded ones.
        if (part->GetDataPart() != dataPart)
            elementsChanged = nodesChanged = true;
        // A part is replaced if its second id or its model differs. A difference in the first id
        // alone keeps the part, and the SetIDs call further down brings it up to date.
        if (part->GetIDs().pair.second != key.pair.second ||
            part->GetIDs().femModelID != key.femModelID)
            part = nullptr;
    }
    if (!part)
    {
        part = m_pFrameSet->CreatePart();
        if (!part)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        frame.SetPart(i, part);
        part->SetIDs(key);
        m_pFrameSet->DebugInfo("Part %4d: Created", dataPart->GetID());
        elementsChanged = nodesChanged = true;
    }
    part->SetIDs(key);

    BKPart* found = FindPartInEarlierFrames(key, f);
    if (found)
    {
        m_pFrameSet->DebugInfo("Copying nodes from part ID: %d", found->GetDataPartID());
        part->SetDisplayNodes(found->GetDisplayNodes());
    }
    else if (BKNodes* nodes = dataPart->GetNodes())
    {
        BKDisplayNodes* display = part->GetDisplayNodes();
        if (!display)
        {
            m_pFrameSet->DebugInfo("Creating new nodes.");
            display = new (std::nothrow) BKDisplayNodes;
            if (!display)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            part->SetDisplayNodes(display);
        }
        nodes->ComputeBoundingBox();
        display->SetNodes(nodes);
    }
    else
    {
        part->SetDisplayNodes(nullptr);
    }

    if (found)
    {
        // With a filtered fringe each frame needs a surface of its own, because the fringe values
        // differ from state to state. Without a filter the frames point to one shared surface.
        if (IsFringeFiltered() && found->GetPartIFS())
        {
            auto* ifs = new (std::nothrow) BKPartIFS;
            if (!ifs || !ifs->Set(*found->GetPartIFS(), true))
            {
                delete ifs;
                return SetError(BK_LOCATION(kWhere), 1002, "");
            }
            part->SetPartIFS(ifs);
            m_pFrameSet->DebugInfo("New PartIFS, reuse IFS from part ID: %d",
                                   found->GetDataPartID());
        }
        else
        {
            part->SetPartIFS(found->GetPartIFS());
            m_pFrameSet->DebugInfo("Reusing PartIFS from part ID: %d", found->GetDataPartID());
        }
    }
    else if (dataPart->GetIFS() && !dataPart->GetElements())
    {
        part->SetPartIFS(dataPart->GetIFS());
        m_pFrameSet->DebugInfo("Using Data-model IFS");
    }
    else if (!elementsChanged && !needsUpdate && part->GetPartIFS())
    {
        // The surface still matches.
    }
    else if (dataPart->GetElements())
    {
        if (!SurfaceFor(*part, *dataPart, removeInner))
            return false;
    }
    else
    {
        part->SetPartIFS(nullptr);
        m_pFrameSet->DebugInfo("Data part had no elements.");
    }

    // Highlights and polygon flags refer to polygons of the former surface and are cleared with
    // it. The caller uses surfaceRebuilt to empty the selection for the same reason.
    if (!found && (elementsChanged || needsUpdate))
    {
        part->ClearHighlights();
        part->ResetPolygonFlags();
        surfaceRebuilt = true;
    }
    // Moved nodes alone also require new normals, even if the surface was kept. A part taken from
    // an earlier frame is skipped here, as its normals were computed when that frame was built.
    if (!found && part->GetPartIFS() && part->GetDisplayNodes() &&
        (nodesChanged || elementsChanged || needsUpdate))
        part->GetPartIFS()->ComputeNormals(part->GetDisplayNodes(), m_bSameNormalPerFace,
                                           dataPart->GetElements(), normalEdgeThreshold);

    // Must precede the two calls below, which read the data part and its elements back from the
    // display part.
    part->SetDataPart(dataPart);
    if (!UpdateLODParts(*part, normalEdgeThreshold))
        return false;
    if (!UpdatePartResults(*part, state,
                           elementsChanged || nodesChanged || needsUpdate || stateChanged,
                           displacementsChanged))
        return false;
    part->UpdateBoundingBoxes(false, true, true);
    // The recorded versions are compared once more because changes in the surface version are
    // caught nowhere else. SetVersions has to follow this test; stored earlier, the new numbers
    // would hide the change.
    partChanged = nodesChanged || elementsChanged ||
                  part->GetNodesVersion() != dataPart->GetNodesVersion() ||
                  part->GetElementsVersion() != dataPart->GetElementsVersion() ||
                  part->GetIFSVersion() != dataPart->GetIFSVersion();
    part->SetVersions(dataPart->GetNodesVersion(), dataPart->GetElementsVersion(),
                      dataPart->GetIFSVersion());
    return true;
}

// Attaches the chosen results of the state to the part and removes those no longer wanted. With
// force set, results are renewed even if they refer to the same data, since the surface, nodes or
// state under them has changed.
bool BKFrameGenerator::UpdatePartResults(BKPart& part, BKDataState& state, bool force,
                                         bool& displacementsChanged)
{
    static const char* const kWhere = "BKFrameGenerator::UpdatePartResults";
    const BKPartKey& key = part.GetIDs();

    BKDataPartScalarResult* scalarData =
        m_FringeResult.first >= 0 ? state.GetPartScalarResult(key, m_FringeResult) : nullptr;
    // The fringe display is made again when another result is chosen, when force is set or when
    // the state delivers another data object. Without data for this part it is removed. Contour
    // lines below follow the same rule.
    if (!scalarData)
    {
        part.SetScalarResult(nullptr);
    }
    else if (!part.GetScalarResult() || part.GetScalarResult()->GetResultIDs() != m_FringeResult ||
             force || BKPartScalarResult::GetDataResult(part.GetScalarResult()) != scalarData)
    {
        auto* result = new (std::nothrow) BKPartScalarResult;
        if (!result)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        result->SetResultIDs(m_FringeResult);
        result->SetDataResult(scalarData);
        part.SetScalarResult(result);
        m_pFrameSet->DebugInfo("Part %4d: BKPartScalarResult created.", part.GetDataPartID());
    }

    BKDataPartScalarResult* contourData =
        m_ContourResult.first >= 0 ? state.GetPartScalarResult(key, m_ContourResult) : nullptr;
    if (!contourData)
    {
        part.SetContourLines(nullptr);
    }
    else if (!part.GetContourLines() || part.GetContourLines()->GetResultIDs() != m_ContourResult ||
             force || part.GetContourLines()->GetDataResult() != contourData)
    {
        auto* lines = new (std::nothrow) BKPartContourLines;
        if (!lines)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        lines->SetResultIDs(m_ContourResult);
        lines->SetDataResult(contourData);
        part.SetContourLines(lines);
        m_pFrameSet->DebugInfo("Part %4d: BKPartContourLines created.", part.GetDataPartID());
    }

    for (int v = 0; v < m_aElementResults.GetCount(); ++v)
    {
        const BKIntPair ids = m_aElementResults.GetAt(v);
        BKDataPartElementResult* data = state.GetPartElementResult(key, ids);
        if (!data || part.GetElementResultIndex(ids) >= 0)
            continue;
        auto* result = new (std::nothrow) BKPartElementResult;
        if (!result)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        result->SetResultIDs(ids);
        result->SetDataResult(data);
        result->SetScaleFactor(data->GetScaleFactor());
        if (part.AddElementResult(result) < 0)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        m_pFrameSet->DebugInfo("Part %4d: BKPartElementResult created. ID: %d",
                               part.GetDataPartID(), ids.first);
    }
    // Runs from the back because a removal shifts the later entries; going forwards would skip the
    // one behind each removed result.
    for (int v = part.GetNumElementResults() - 1; v >= 0; --v)
    {
        const BKIntPair ids = part.GetElementResult(v)->GetResultIDs();
        if (m_aElementResults.Find(ids) >= 0)
            continue;
        part.RemoveElementResult(v);
        m_pFrameSet->DebugInfo("Part %4d: BKPartElementResult deleted. ID: %d",
                               part.GetDataPartID(), ids.first);
    }

    // Data parts carry no matrix of their own: the state's transformations in list order.
    if (m_aiTransformationIDs.GetCount() == 0)
    {
        part.SetMatrix(nullptr);
    }
    else
    {
        BKMatrix4 matrix;
        for (int t = 0; t < m_aiTransformationIDs.GetCount(); ++t)
        {
            // A transformation the state does not have for this part is left out of the product,
            // and the rest still apply in list order.
            const float* m = state.GetPartTransformation(key, m_aiTransformationIDs[t]);
            if (!m)
                continue;
            BKMatrix4 step;
            for (int k = 0; k < 16; ++k)
                step.m[k] = m[k];
            matrix *= step;
        }
        part.SetMatrix(&matrix);
    }

    for (int v = 0; v < m_aVectorResults.GetCount(); ++v)
    {
        const BKIntPair ids = m_aVectorResults.GetAt(v);
        BKDataPartVectorResult* data = state.GetPartVectorResult(key, ids);
        if (!data)
            continue;
        const int index = part.GetVectorResultIndex(ids);
        // An entry with the same data is kept unless force is set. Otherwise it is removed first,
        // so that the part does not hold two displays of one result.
        if (index >= 0 && !force && part.GetVectorResult(index)->GetDataResult() == data)
            continue;
        if (index >= 0)
            part.RemoveVectorResult(index);
        auto* result = new (std::nothrow) BKPartVectorResult;
        if (!result)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        result->SetResultIDs(ids);
        result->SetDataResult(data);
        if (part.AddVectorResult(result) < 0)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        m_pFrameSet->DebugInfo("Part %4d: BKPartVectorResult created. ID: %d", part.GetDataPartID(),
                               ids.first);
    }
    for (int v = part.GetNumVectorResults() - 1; v >= 0; --v)
    {
        const BKIntPair ids = part.GetVectorResult(v)->GetResultIDs();
        if (m_aVectorResults.Find(ids) >= 0)
            continue;
        part.RemoveVectorResult(v);
        m_pFrameSet->DebugInfo("Part %4d: BKPartVectorResult deleted. ID: %d", part.GetDataPartID(),
                               ids.first);
    }

    BKDataPartDisplacements* displacementData =
        m_iDisplacementResultID >= 0 ? state.GetPartDisplacements(key, m_iDisplacementResultID)
                                     : nullptr;
    BKNodes* displaced = displacementData ? displacementData->GetNodes() : nullptr;
    if (!displaced)
    {
        // Losing a displacement counts as a change, while never having had one does not.
        // GenerateDisplayModel uses the flag to decide whether contour lines must be computed
        // again.
        if (part.GetDisplacements())
            displacementsChanged = true;
        part.SetDisplacements(nullptr);
    }
    else
    {
        BKPartDisplacements* displacements = part.GetDisplacements();
        if (!displacements)
        {
            displacements = new (std::nothrow) BKPartDisplacements;
            if (!displacements)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            part.SetDisplacements(displacements);
        }
        displacements->SetDataDisplacements(displacementData);
        displacements->SetResultID(m_iDisplacementResultID);
        BKDisplayNodes* nodes = displacements->GetDisplayNodes();
        if (!nodes)
        {
            nodes = new (std::nothrow) BKDisplayNodes;
            if (!nodes)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            displacements->SetDisplayNodes(nodes);
        }
        // Displaced nodes need normals of their own, as a deformed surface faces other ways than
        // the undeformed one. The range is computed against the undisplaced nodes, so those must
        // have been set before; UpdatePart does that ahead of this call.
        if (nodes->GetNodes() != displaced || force)
        {
            nodes->SetNodes(displaced);
            if (part.GetPartIFS())
                part.GetPartIFS()->ComputeNormals(nodes, m_bSameNormalPerFace,
                                                  part.GetDataElements(),
                                                  m_pFrameSet->GetNormalEdgeThreshold());
            displacementData->ComputeRange(BKDisplayNodes::GetNodes(part.GetDisplayNodes()));
            displacementsChanged = true;
            m_pFrameSet->DebugInfo("Part %4d: Displacements updated.", part.GetDataPartID());
        }
        part.UpdateBoundingBoxes(true, false, true);
    }
    // Comes last because it works on the surface polygons and the elements behind them, which must
    // already be the final ones for this frame.
    UpdatePolygonVisibility(part, state);
    return true;
}

// Translates the visibility of elements in this state into an invisible flag on polygons. The
// surface itself stays untouched, so it can be shared by frames whose visibilities differ. Bit 1
// of an element's flag means visible.
void BKFrameGenerator::UpdatePolygonVisibility(BKPart& part, BKDataState& state) const
{
    if (m_iVisibilityResultID < 0)
        return;
    const BKDataPartVisibilityResult* result =
        state.GetPartVisibility(part.GetIDs(), m_iVisibilityResultID);
    const BKUbyteArray* flags = result ? result->GetVisibilityArray() : nullptr;
    const BKPartIFS* ifs = part.GetPartIFS();
    const BKDataFEMElements* elements = part.GetDataElements();
    if (!flags || !ifs || !ifs->GetElementIndexArray())
        return;
    const int numPolygons = ifs->GetNumPolygons();
    BKUbyteArray& bytes = part.GetPolygonFlags();
    // Existing bytes are kept, since they may carry other flags; new ones start without any.
    // Further down only the invisible bit is changed.
    if (bytes.GetCount() < numPolygons)
    {
        const int old = bytes.GetCount();
        if (!bytes.Resize(numPolygons, -1, true))
            return;
        for (int j = old; j < numPolygons; ++j)
            bytes[j] = 0;
    }
    const int count = flags->GetCount();
    // An interior face is only one between two elements the set mode shows; a surface built
    // without set flags shows every element.
    BKUbyteArray setFlags;
    bool flagged = false;
    if (m_ucSetModeMask != 0 && m_aiVisibleSetIDs.GetCount() > 0 && elements && part.GetDataPart())
    {
        BKIntPair key;
        part.GetDataPart()->GetIDPair(key);
        flagged = FlagVisibleSetElements(setFlags, key, elements);
    }
    // Tells whether the set mode shows an element. In mode 1 a neighbour with flag 0 fails, as (0
    // & 4) is not 4, so the face towards it is on the outside and must not be hidden as an
    // interior one.
    auto passesSetMode = [&](int e)
    {
        return !flagged || e >= setFlags.GetCount() ||
               (setFlags[e] & m_ucSetModeMask) == m_ucSetModeValue;
    };
    bool any = false;
    for (int j = 0; j < numPolygons; ++j)
    {
        const int e = ifs->GetElementIndex(j);
        // Polygons without an element in the result keep the flag they had, and it still counts
        // towards whether the flag is in use.
        if (e < 0 || e >= count)
        {
            any = any || (bytes[j] & BK_POLYGON_FLAG_INVISIBLE);
            continue;
        }
        uint8_t byte = bytes[j];
        if ((*flags)[e] & 1)
            byte = static_cast<uint8_t>(byte & ~BK_POLYGON_FLAG_INVISIBLE);
        else
            byte = static_cast<uint8_t>(byte | BK_POLYGON_FLAG_INVISIBLE);
        const uint8_t face = ifs->GetElementFace(j);
        // A face between two shown and visible elements is interior and gets hidden. If the
        // neighbour is invisible in this state, the face has become part of the outside and
        // remains. Polygons with face 255 and elements without neighbour information skip this
        // test.
        int neighbour = -1;
        if (face != 255 && elements && elements->HasNeighbourInformation() &&
            elements->GetFaceNeighbour(e, face, neighbour, nullptr) && neighbour >= 0 &&
            neighbour < count && passesSetMode(neighbour) && ((*flags)[neighbour] & 1))
            byte = static_cast<uint8_t>(byte | BK_POLYGON_FLAG_INVISIBLE);
        bytes[j] = byte;
        any = any || (byte & BK_POLYGON_FLAG_INVISIBLE);
    }
    // Records whether any polygon carries the flag, so the part knows if the flag has to be
    // regarded at all.
    part.SetPolygonFlagUsed(BK_POLYGON_FLAG_INVISIBLE, any);
    m_pFrameSet->DebugInfo("Part %4d: Visibility result updated.", part.GetDataPartID());
}

// Gives the frames built so far equal part counts by extending the shorter ones: counts of 3, 5
// and 3 all become 5. Comparing each frame with the one before is enough to find a difference
// anywhere. Null frames are left out, such as places still waiting for an interpolated frame.
bool BKFrameGenerator::EnsureAllFramesHaveSameNumParts()
{
    int most = 0;
    bool same = true;
    int first = -1;
    for (int f = 0; f < m_pFrameSet->GetNumFrames(); ++f)
    {
        const BKFrame* frame = m_pFrameSet->GetFrame(f);
        if (!frame)
            continue;
        if (first >= 0 && frame->GetNumParts() != first)
            same = false;
        first = frame->GetNumParts();
        most = frame->GetNumParts() > most ? frame->GetNumParts() : most;
    }
    if (same)
        return true;
    m_pFrameSet->DebugInfo("Warning: Different number of parts found in the FrameSet's frames. "
                           "Adding empty parts");
    for (int f = 0; f < m_pFrameSet->GetNumFrames(); ++f)
    {
        BKFrame* frame = m_pFrameSet->GetFrame(f);
        if (frame && frame->GetNumParts() < most && !frame->SetNumParts(most))
            return SetError(BK_LOCATION("BKFrameGenerator::EnsureAllFramesHaveSameNumParts"), 1002,
                            "");
    }
    return true;
}

// Makes sure each scalar result in use, by the generator or by a feature, has a legend, and then
// prepares the legend for item colours if sets or a user property supply them. Existing legends
// are kept, along with their settings.
bool BKFrameGenerator::UpdateScalarAndItemColorLegends()
{
    static const char* const kWhere = "BKFrameGenerator::UpdateScalarAndItemColorLegends";
    const BKDatabase* database = GetDatabase();
    BKColorLegendHandler* handler = m_pFrameSet->GetColorLegendHandler();
    if (!database || !handler)
        return false;
    BKIntPairArray pairs;
    CollectScalarResultIDs(pairs);
    AddFeatureResultIDs(pairs, false);
    for (int k = 0; k < pairs.GetCount(); ++k)
    {
        const BKIntPair ids = pairs.GetAt(k);
        BKColorLegend* legend = handler->FindLegend(BK_LEGEND_TYPE_SCALAR_RESULT, ids);
        if (!legend)
        {
            legend = m_pFrameSet->CreateColorLegend();
            if (!legend)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            legend->SetLegendType(BK_LEGEND_TYPE_SCALAR_RESULT);
            legend->SetResultID(ids);
            // From a successful AddLegend on, the handler owns the legend; if it is refused, it
            // must be deleted here.
            if (handler->AddLegend(legend) < 0)
            {
                delete legend;
                return SetError(BK_LOCATION(kWhere), 1002, "");
            }
            m_pFrameSet->OnColorLegendCreated(legend);
        }
        else if (legend->GetColorsChanged())
        {
            legend->UpdateColors();
        }
        // Descriptions that are not automatic are left as they are. An automatic one shows the use
        // and id of the result, with its name on a second line if it has one: a fringe with id 3
        // begins with "Frin [3]".
        if (legend->GetAutoDescription())
        {
            const char* label = GetLegendLabel(ids);
            BKString text = BKString::Formatted("%S [%i]", label, ids.first);
            const BKDatabaseMetaData* meta = database->GetMetaData();
            const BKDataResultInfo* info = meta ? meta->m_apScalarInfo.GetByID(ids.first) : nullptr;
            if (info && !info->GetName().GetTrimmed().IsEmpty())
            {
                text += u"\n";
                text += info->GetName();
            }
            legend->SetDescription(text);
        }
    }
    // Legends whose result is no longer in use give up their colour tables if they allow it, but
    // stay in the handler and can be found again by their result.
    for (int l = 0; l < handler->GetNumLegends(); ++l)
    {
        BKColorLegend* legend = handler->GetLegend(l);
        if (legend && legend->GetLegendType() == BK_LEGEND_TYPE_SCALAR_RESULT &&
            legend->GetReleaseWhenIdle() && pairs.Find(legend->GetResultID()) < 0)
            legend->FreeColorTables();
    }
    if (m_iItemColorSource != BK_ITEM_COLOR_SOURCE_SETS &&
        m_iItemColorSource != BK_ITEM_COLOR_SOURCE_USER_PROPERTY)
        return true;
    // Item colours have no result, so their legend is filed under (-1, -1). Sets and user
    // properties share this one legend and fill it with their own levels.
    const BKIntPair none(-1, -1);
    BKColorLegend* legend = handler->FindLegend(BK_LEGEND_TYPE_ITEM_COLORS, none);
    const bool created = !legend;
    if (created)
    {
        legend = m_pFrameSet->CreateColorLegend();
        if (!legend)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        legend->SetLegendType(BK_LEGEND_TYPE_ITEM_COLORS);
        legend->SetResultID(none);
        legend->SetDescription(
            BKString(m_iItemColorSource == BK_ITEM_COLOR_SOURCE_SETS ? u"Sets" : u"User"));
        if (handler->AddLegend(legend) < 0)
        {
            delete legend;
            return SetError(BK_LOCATION(kWhere), 1002, "");
        }
        m_pFrameSet->OnColorLegendCreated(legend);
    }
    if (m_iItemColorSource == BK_ITEM_COLOR_SOURCE_SETS)
        return UpdateSetLegend(*legend, created);
    return UpdateUserPropertyLegend(*legend, created, *database);
}

// Creates one legend level for each distinct value of an element property in the chosen models and
// states. A property index outside 0 to 2 yields no values and a legend without levels, and
// UpdatePartItemColors then removes the item colours from the parts.
bool BKFrameGenerator::UpdateUserPropertyLegend(BKColorLegend& legend, bool created,
                                                const BKDatabase& database)
{
    static const char* const kWhere = "BKFrameGenerator::UpdateScalarAndItemColorLegends";
    BKOArray<BKDataFEMModel*, BKDataFEMModel*> models;
    database.GetFEMModels(-1, models, &m_aiStateIDs,
                          m_aiFEMModelIDs.GetCount() > 0 ? &m_aiFEMModelIDs : nullptr);
    std::vector<int> values;
    const int k = m_iItemColorSourceID;
    try
    {
        for (int m = 0; m < models.GetCount(); ++m)
        {
            const BKDataFEMGeometry* geometry = models[m] ? models[m]->GetGeometry() : nullptr;
            for (int p = 0; geometry && p < geometry->GetNumParts(); ++p)
            {
                const BKDataFEMPart* part = geometry->GetPart(p);
                const BKDataFEMElements* elements = part ? part->GetElements() : nullptr;
                const BKIntArray* property =
                    elements && k >= 0 && k <= 2 ? elements->GetElementPropertyArray(k) : nullptr;
                for (int e = 0; property && e < property->GetCount(); ++e)
                    values.push_back((*property)[e]);
            }
        }
    }
    catch (const std::bad_alloc&)
    {
        // The vector reports lack of memory by an exception, unlike the nothrow allocations
        // elsewhere in the class, so it is turned into the usual error here.
        return SetError(BK_LOCATION(kWhere), 1002, "");
    }
    // unique removes only neighbouring duplicates, so the values must be sorted first: {7, 3, 7,
    // 1} becomes the levels 1, 3 and 7.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    legend.SetLegendMode(BK_LEGEND_MODE_LEVELS);
    if (!legend.SetNumLevels(static_cast<int>(values.size()), true))
        return SetError(BK_LOCATION(kWhere), 1002, "");
    for (size_t l = 0; l < values.size(); ++l)
        legend.GetLevel(static_cast<int>(l)).m_iLevelID = values[l];
    if (created)
        m_pFrameSet->OnColorLegendCreated(&legend);
    legend.UpdateLevelColors(false, true);
    legend.UpdateColors();
    return true;
}

// Level i always describes set attribute i, so the order of the levels follows the frame set.
// Colours come from the attributes, names from the metadata.
bool BKFrameGenerator::UpdateSetLegend(BKColorLegend& legend, bool created)
{
    const int n = m_pFrameSet->GetNumSetAttributes();
    legend.SetLegendMode(BK_LEGEND_MODE_LEVELS);
    if (!legend.SetNumLevels(n, true))
        return SetError(BK_LOCATION("BKFrameGenerator::UpdateSetLegend"), 1002, "");
    const BKDatabase* database = GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    for (int i = 0; i < n; ++i)
    {
        BKColorLegendLevel& level = legend.GetLevel(i);
        const BKFrameSetSetAttributes* set = m_pFrameSet->GetSetAttributes(i);
        // A missing entry still fills its level, so that the levels behind it keep their
        // positions. The id -1 marks it as belonging to no set.
        if (!set)
        {
            level.SetColor(BKRGBColor(255, 255, 255), 255);
            level.m_iLevelID = -1;
            level.m_sName = BKString(u"NULL set");
            continue;
        }
        level.SetColor(set->GetColor(), 255);
        level.m_iLevelID = set->GetSetID();
        const BKDataSetInfo* info = meta ? meta->m_apSetInfo.GetByID(set->GetSetID()) : nullptr;
        // A name that is empty or made of blanks is replaced by the id, for example "Set 12".
        if (info && !info->GetName().GetTrimmed().IsEmpty())
            level.m_sName = info->GetName();
        else
            level.m_sName = BKString::Formatted("Set %d", set->GetSetID());
    }
    if (created)
        m_pFrameSet->OnColorLegendCreated(&legend);
    legend.UpdateColors();
    return true;
}

// Colours the parts of the frames present at this point. It needs the levels written by
// UpdateScalarAndItemColorLegends, so it must run after that method.
bool BKFrameGenerator::UpdateItemColors(BKDatabase& database, BKProgress* progress)
{
    static const char* const kWhere = "BKFrameGenerator::UpdateItemColors";
    const BKStopwatch watch;
    if (m_iItemColorSource == 0)
    {
        // Loads all sets the metadata knows and not just the visible ones, since the colouring may
        // involve any of them.
        BKProgress::Message(progress, BKString(u"Loading Sets..."));
        BKIntArray ids;
        if (database.GetMetaData())
            database.GetMetaData()->GetSetIDs(ids);
        if (!database.AddSets(ids))
            return SetErrorChained(BK_LOCATION(kWhere), 1100, "Error reading sets.");
    }
    m_pFrameSet->DebugInfo("UpdateItemColors(): Sets loaded. Time: %3.3f",
                           static_cast<double>(watch.GetElapsedSeconds()));
    const BKPartColorLegend* legend =
        m_pFrameSet->GetColorLegend(BK_LEGEND_TYPE_ITEM_COLORS, BKIntPair(-1, -1));
    const int64_t frames = GetNumFramesToGenerate();
    for (int f = 0; f < m_pFrameSet->GetNumFrames() && f < frames; ++f)
    {
        const BKFrame* frame = m_pFrameSet->GetFrame(f);
        for (int i = 0; frame && i < frame->GetNumParts(); ++i)
        {
            if (frame->GetPart(i) && !UpdatePartItemColors(*frame->GetPart(i), legend, database))
                return false;
        }
    }
    m_pFrameSet->DebugInfo("UpdateItemColors() (set colors) finished. Time: %3.3f",
                           static_cast<double>(watch.GetElapsedSeconds()));
    return true;
}

// Without a suitable source, a legend or any level, the part loses its item colours, which also
// clears what an earlier choice left behind.
bool BKFrameGenerator::UpdatePartItemColors(BKPart& part, const BKPartColorLegend* legend,
                                            BKDatabase& database)
{
    if ((m_iItemColorSource != BK_ITEM_COLOR_SOURCE_SETS &&
         m_iItemColorSource != BK_ITEM_COLOR_SOURCE_USER_PROPERTY) ||
        !legend || legend->GetNumLevels() == 0)
    {
        part.SetItemColors(nullptr);
        return true;
    }
    auto* colors = new (std::nothrow) BKPartItemColors;
    if (!colors)
        return SetError(BK_LOCATION("BKFrameGenerator::UpdatePartItemColors"), 1002, "");
    // The reference held here keeps the object alive through the computation. The part receives it
    // only if that succeeds, so a failure leaves the part's former colours in place and the new
    // object is freed by the release.
    BKRefCountClass::AddRef(colors);
    colors->SetSourceType(m_iItemColorSource);
    colors->SetSourceID(m_iItemColorSourceID);
    const bool ok = colors->ComputeItemColorIndices(part, *legend, database.GetSetManager());
    if (ok)
        part.SetItemColors(colors);
    BKRefCountClass::Release(colors);
    if (!ok)
        return SetError(BK_LOCATION("BKFrameGenerator::UpdatePartItemColors"), 1001,
                        "Error computing indices for item colors");
    return true;
}

namespace
{
// New settings of the pair added to the frame set, or null when memory runs out.
template <class Settings, class Add> Settings* AddSettings(const BKIntPair& ids, Add add)
{
    auto* settings = new (std::nothrow) Settings;
    if (!settings)
        return nullptr;
    // The pair is set before the settings are handed over, so the frame set receives them with
    // their identity. The add function must return a true value on success, after which the frame
    // set owns them; otherwise they are deleted here.
    settings->SetResultID(ids);
    if (!add(settings))
    {
        delete settings;
        return nullptr;
    }
    return settings;
}
} // namespace

BKScalarSettings* BKFrameGenerator::AddScalarSettings(const BKIntPair& ids)
{
    return AddSettings<BKScalarSettings>(ids, [this](BKScalarSettings* s)
                                         { return m_pFrameSet->AddScalarSettings(s); });
}

// Leaves existing settings untouched, so repeated builds do not undo changes made to them. The
// creation callback runs only for new ones.
bool BKFrameGenerator::EnsureVectorSettings(const BKIntPair& ids)
{
    if (m_pFrameSet->GetVectorSettings(ids))
        return true;
    BKVectorSettings* settings = AddSettings<BKVectorSettings>(
        ids, [this](BKVectorSettings* s) { return m_pFrameSet->AddVectorSettings(s); });
    if (!settings)
        return SetError(BK_LOCATION("BKFrameGenerator::UpdateResultSettings"), 1002, "");
    m_pFrameSet->OnVectorSettingsCreated(settings);
    return true;
}

// Gives the short label for the use of a result in a legend's description. A result may have
// several uses; the order of the table decides, so one that serves as fringe and as iso surface is
// labelled "Frin". Without any use the label is empty.
const char* BKFrameGenerator::GetLegendLabel(const BKIntPair& ids) const
{
    const BKCutPlaneManager* planes = m_pFrameSet->GetCutPlaneManager();
    const BKCutSurfaceManager* surfaces = m_pFrameSet->GetCutSurfaceManager();
    const BKIsoSurfaceManager* iso = m_pFrameSet->GetIsoSurfaceManager();
    BKIntPairArray traces;
    m_pFrameSet->GetParticleTraceManager()->CollectScalarResultIDs(traces);
    const struct
    {
        bool uses;
        const char* label;
    } roles[] = {
        {ids == m_FringeResult, "Frin"},
        {ids == m_ContourResult, "Cont"},
        {planes->FindByMapScalarResult(ids) >= 0, "Cut"},
        {planes->FindByContourResult(ids) >= 0, "Cut Cont"},
        {surfaces->FindByMapScalarResult(ids) >= 0, "CSu"},
        {surfaces->FindByContourResult(ids) >= 0, "CSu Cont"},
        {iso->FindByIsoScalarResult(ids) >= 0, "Iso"},
        {iso->FindByMapScalarResult(ids) >= 0, "Iso Map"},
        {iso->FindByContourResult(ids) >= 0, "Iso Cont"},
        {traces.Find(ids) >= 0, "Particle"},
    };
    for (const auto& role : roles)
    {
        if (role.uses)
            return role.label;
    }
    return "";
}

// Makes sure each result on display has settings. For those already present the value range or the
// fringes are brought up to date with the new data.
bool BKFrameGenerator::UpdateResultSettings()
{
    static const char* const kWhere = "BKFrameGenerator::UpdateResultSettings";
    BKIntPairArray pairs;
    CollectScalarResultIDs(pairs);
    AddFeatureResultIDs(pairs, false);
    for (int k = 0; k < pairs.GetCount(); ++k)
    {
        const BKIntPair ids = pairs.GetAt(k);
        BKColorLegend* legend = m_pFrameSet->FindColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, ids);
        if (legend && legend->GetColorsChanged() && !legend->LacksColorTables())
            legend->UpdateColors();
        BKScalarSettings* settings = m_pFrameSet->GetScalarSettings(ids);
        if (settings)
        {
            // The range is computed again only where the settings ask for it automatically; a
            // range fixed by the user survives, and the fringes are adapted to it.
            if (settings->GetAutoFullRange())
                m_pFrameSet->SetScalarFullRange(ids);
            else
                m_pFrameSet->UpdateFringes(ids, false);
            continue;
        }
        settings = AddScalarSettings(ids);
        if (!settings)
            return SetError(BK_LOCATION(kWhere), 1002, "");
        // The callback's answer decides what happens to new settings: on true they receive the
        // full range of the data, on false they keep the values they hold and only the fringes are
        // updated.
        if (m_pFrameSet->OnScalarSettingsCreated(settings))
        {
            m_pFrameSet->DebugInfo("Creating scalar settings and setting full range");
            m_pFrameSet->SetScalarFullRange(ids);
        }
        else
        {
            m_pFrameSet->UpdateFringes(ids, true);
        }
    }
    BKIntPairArray vectors;
    CollectVectorResultIDs(vectors);
    AddFeatureResultIDs(vectors, true);
    for (int k = 0; k < vectors.GetCount(); ++k)
    {
        if (!EnsureVectorSettings(vectors.GetAt(k)))
            return false;
    }
    // Element results are drawn with both kinds of settings.
    for (int k = 0; k < m_aElementResults.GetCount(); ++k)
    {
        const BKIntPair ids = m_aElementResults.GetAt(k);
        // The element result list is used as it was given, without the removal of negative pairs
        // done for the other lists, so unset entries are skipped here.
        if (ids.first == -1)
            continue;
        if (!m_pFrameSet->GetScalarSettings(ids))
        {
            BKScalarSettings* settings = AddScalarSettings(ids);
            if (!settings)
                return SetError(BK_LOCATION(kWhere), 1002, "");
            m_pFrameSet->OnScalarSettingsCreated(settings);
        }
        if (!EnsureVectorSettings(ids))
            return false;
    }
    return true;
}

// Takes over the settings present in the group and leaves the rest as they are. Single values are
// stored at once, while lists are gathered first, because each entry of a list arrives as a
// property of its own. Unknown ids are ignored.
bool BKFrameGenerator::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    BKIntArray states;
    BKIntArray models;
    BKIntArray sets;
    BKIntArray transformations;
    BKIntPairArray vectors;
    BKIntPairArray elements;
    bool haveStates = false;
    bool haveModels = false;
    bool haveSets = false;
    bool haveTransformations = false;
    bool haveVectors = false;
    bool haveElements = false;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        BKIntPair pair;
        switch (value->GetID())
        {
        case BK_PI_FG_STATE_IDS:
            // The Add stands on the left of the or, so it runs for each entry; with the sides
            // swapped, the short circuit would drop everything after the first.
            haveStates = states.Add(value->GetInt()) || haveStates;
            break;
        case BK_PI_FG_FEM_MODEL_IDS:
            haveModels = models.Add(value->GetInt()) || haveModels;
            break;
        case BK_PI_FG_VISIBLE_SET_IDS:
            haveSets = sets.Add(value->GetInt()) || haveSets;
            break;
        case BK_PI_FG_TRANSFORMATION_RESULT_IDS:
            haveTransformations = transformations.Add(value->GetInt()) || haveTransformations;
            break;
        case BK_PR_FG_VECTOR_RESULT_IDS:
            haveVectors = vectors.Add(value->GetIntPair(pair)) || haveVectors;
            break;
        case BK_PR_FG_ELEMENT_RESULT_IDS:
            haveElements = elements.Add(value->GetIntPair(pair)) || haveElements;
            break;
        case BK_PI_FG_ITEM_COLOR_SOURCE:
            m_iItemColorSource = value->GetInt();
            break;
        case BK_PI_FG_ITEM_COLOR_SOURCE_ID:
            m_iItemColorSourceID = value->GetInt();
            break;
        case BK_PR_FG_FRINGE_RESULT_ID:
            m_FringeResult = value->GetIntPair(pair);
            break;
        case BK_PR_FG_CONTOUR_RESULT_ID:
            m_ContourResult = value->GetIntPair(pair);
            break;
        case BK_PI_FG_DISPLACEMENT_RESULT_ID:
            m_iDisplacementResultID = value->GetInt();
            break;
        case BK_PI_FG_VISIBILITY_RESULT_ID:
            m_iVisibilityResultID = value->GetInt();
            break;
        case BK_PI_FG_NUM_MODE_SHAPE_FRAMES:
            SetNumModeShapeFrames(value->GetInt());
            break;
        case BK_PI_FG_NUM_INTERSTATE_FRAMES:
            SetNumInterstateFrames(value->GetInt());
            break;
        case BK_PI_FG_SET_MODE:
            // Goes through SetSetMode to get the mask and value; a mode it does not know changes
            // nothing.
            SetSetMode(value->GetInt());
            break;
        case BK_PB_FG_SAME_NORMAL_PER_FACE:
            m_bSameNormalPerFace = value->GetBool();
            break;
        case BK_PB_FG_MODE_SHAPE_BOUNCE:
            m_bModeShapeBounce = value->GetBool();
            break;
        case BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE:
            m_bModeShapeOnlyPositive = value->GetBool();
            break;
        case BK_PB_FG_REMOVE_INNER_SURFACES:
            m_bRemoveInnerSurfaces = value->GetBool();
            break;
        case BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL:
            m_iModeShapeInterpolation = value->GetInt();
            break;
        default:
            break;
        }
    }
    // A gathered list replaces the old one as a whole: three state entries 1, 2 and 3 give exactly
    // {1, 2, 3}. A list without any entry in the group keeps its present contents.
    if (haveStates)
        SetStateIDs(states);
    if (haveModels)
        SetFEMModelIDs(models);
    if (haveSets)
        SetVisibleSetIDs(sets);
    if (haveVectors)
        SetVectorResultIDs(vectors);
    if (haveElements)
        SetElementResultIDs(elements);
    if (haveTransformations)
        SetTransformationResultIDs(transformations);
    return true;
}

// Counterpart of ApplyPropertyGroup, using the same property ids. A setting that is to survive
// being written and read back needs an entry in both methods.
bool BKFrameGenerator::GetPropertyGroup(BKPropertyGroupAPI& group) const
{
    group.SetClassType(BK_CT_FRAME_GENERATOR_SETTINGS);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, m_pFrameSet ? m_pFrameSet->GetID() : -1);
    group.AddPropertyIntArray(BK_PI_FG_STATE_IDS, &m_aiStateIDs);
    group.AddPropertyIntArray(BK_PI_FG_FEM_MODEL_IDS, &m_aiFEMModelIDs);
    group.AddPropertyIntArray(BK_PI_FG_VISIBLE_SET_IDS, &m_aiVisibleSetIDs);
    group.AddPropertyInt(BK_PI_FG_ITEM_COLOR_SOURCE, m_iItemColorSource, false);
    group.AddPropertyInt(BK_PI_FG_ITEM_COLOR_SOURCE_ID, m_iItemColorSourceID, false);
    group.AddPropertyIntPair(BK_PR_FG_FRINGE_RESULT_ID, m_FringeResult, false);
    group.AddPropertyIntPair(BK_PR_FG_CONTOUR_RESULT_ID, m_ContourResult, false);
    group.AddPropertyInt(BK_PI_FG_DISPLACEMENT_RESULT_ID, m_iDisplacementResultID, false);
    group.AddPropertyIntPairArray(BK_PR_FG_VECTOR_RESULT_IDS, &m_aVectorResults);
    group.AddPropertyIntPairArray(BK_PR_FG_ELEMENT_RESULT_IDS, &m_aElementResults);
    group.AddPropertyInt(BK_PI_FG_VISIBILITY_RESULT_ID, m_iVisibilityResultID, false);
    group.AddPropertyIntArray(BK_PI_FG_TRANSFORMATION_RESULT_IDS, &m_aiTransformationIDs);
    group.AddPropertyInt(BK_PI_FG_NUM_MODE_SHAPE_FRAMES, m_iNumModeShapeFrames, false);
    group.AddPropertyInt(BK_PI_FG_NUM_INTERSTATE_FRAMES, m_iNumInterstateFrames, false);
    // The mode is written as 0, 1 or 2 and not as mask and value, which is the form SetSetMode
    // takes back.
    group.AddPropertyInt(BK_PI_FG_SET_MODE, GetSetMode(), false);
    group.AddPropertyBool(BK_PB_FG_REMOVE_INNER_SURFACES, m_bRemoveInnerSurfaces, false);
    group.AddPropertyBool(BK_PB_FG_SAME_NORMAL_PER_FACE, m_bSameNormalPerFace, false);
    group.AddPropertyBool(BK_PB_FG_MODE_SHAPE_BOUNCE, m_bModeShapeBounce, false);
    group.AddPropertyBool(BK_PB_FG_MODE_SHAPE_ONLY_POSITIVE, m_bModeShapeOnlyPositive, false);
    group.AddPropertyInt(BK_PI_FG_MODE_SHAPE_INTERPOLATE_SCL, m_iModeShapeInterpolation, false);
    return true;
}
