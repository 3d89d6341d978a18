// Precomputed items: cut planes, cut surfaces, iso surfaces and particle traces that the
// exporting program stored as precomputed item blocks, assembled from the node, face-set and
// result-values blocks the item names for a state.
#include "BKODataInterfaceJRFx.h"

#include "BKOColorLegendInterface.h"
#include "BKOCutPlaneGrid.h"
#include "BKODataResults.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayNodes.h"
#include "BKOFeatureSettings.h"
#include "BKOFrame.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksPrecomputed.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOPartServices.h"
#include "BKOParticleTraceSettings.h"

#include <cfloat>
#include <new>

namespace
{
// Error codes handed to SetError and its relatives. Each names one kind of failure, so a new
// failure path should reuse the code whose existing uses match it.
constexpr int kIllegalParameters = 1004;
constexpr int kInconsistentData = 1007;
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;
constexpr int kMissingData = 1257;
constexpr int kFileNotOpen = 1808;

// Block type numbers as the database expects them in FindBlock, GetNumBlocks and GetBlock. Each
// must be paired with the matching block class, because the results are cast without a check.
constexpr int kNodesBlock = 0;
constexpr int kIFSBlock = 1;
constexpr int kResultValuesBlock = 4;
constexpr int kPrecomputedItemBlock = 16;

// What differs between the three surface items.
struct SurfaceKind
{
    // Compared with the stored item type during the lookup, and also tested later to pick the
    // steps that apply to cut planes alone.
    int itemType;
    int partType;
    // Reported as the error location, so a failure deep in the shared helpers still carries the
    // name of the public method that was called.
    const char* function;
    // "%s (ID %d) not defined for state ID %d (DB ID %d)" names the item with this.
    const char16_t* title;
    // "... for %s (ID %d) (DB ID %d)" names it with this.
    const char16_t* name;
};

// The title opens a message and the name stands in the middle of one, hence the different
// capitals.
const SurfaceKind kCutPlane = {JRFX_PI_CUTPLANE, BK_PART_TYPE_CUT_PLANE,
                               "BKDataJRFxInterface::GetCutPlane()", u"Cutplane", u"cutplane"};
const SurfaceKind kCutSurface = {JRFX_PI_CUTSURFACE, BK_PART_TYPE_CUT_SURFACE,
                                 "BKDataJRFxInterface::GetCutSurface()", u"Cutsurface",
                                 u"cut surface"};
const SurfaceKind kIsoSurface = {JRFX_PI_ISOSURFACE, BK_PART_TYPE_ISO_SURFACE,
                                 "BKDataJRFxInterface::GetIsoSurface()", u"Iso surface",
                                 u"iso surface"};
// Particle traces build no surface parts, so they have no SurfaceKind and need just this name for
// their error locations.
const char* const kTraceFunction = "BKDataJRFxInterface::GetParticleTrace()";

// The per-item settings the surface parts are built with.
struct SurfaceSettings
{
    // Stays -1 when the caller gave no definition. StartRequest then rejects the request before
    // the ID is used to look up a block.
    int itemID = -1;
    // These pairs only label the results attached to a part. Which values are loaded is decided by
    // the block IDs in the stored part record.
    BKIntPair fringesIDs;
    BKIntPair contourIDs;
    BKIntPair vectorIDs;
    // Cut planes: the plane normal, or normals from the polygons for a carpet plane.
    bool planeNormals = false;
    // Read only when planeNormals is set.
    BKVector normal;
    // Cut surfaces: the placement, null for the identity.
    const BKMatrix4* matrix = nullptr;
};

// One request of the reader: where errors go and which database the blocks come from.
struct Request
{
    // Both members are references, so a Request is built only after StartRequest has succeeded,
    // which proves that the database pointer is not null.
    BKDataJRFxInterface& reader;
    JRFxDatabase& database;
    const char* function;
    // Used in error texts only; the item's block has already been found by the time a Request
    // exists.
    int itemID;

    int DatabaseID() const { return database.GetID(); }

    // The cast trusts the type number: kNodesBlock goes with JRFxNodeBlock, kIFSBlock with
    // JRFxIndexedFaceSetBlock and kResultValuesBlock with JRFxResultValuesBlock. The result is
    // null for an ID that is not found, and callers test for that.
    template <class Block> Block* Find(int type, int id) const
    {
        return static_cast<Block*>(database.FindBlock(type, id));
    }
    // ReadBlock; a failure goes up with the block's code and error.
    bool Read(JRFxBlock* block) const
    {
        if (block->ReadBlock())
            return true;
        return reader.PropagateError(BK_JRFX_INTERFACE_LOCATION(function), block, u"(DB ID %d)",
                                     DatabaseID());
    }
    bool AllocError() const { return reader.SetAllocError(BK_JRFX_INTERFACE_LOCATION(function)); }
    // Finds and reads a result-values block; `what` names it in the missing-block message.
    JRFxResultValuesBlock* FindValues(int id, const char16_t* what, const char16_t* itemName) const
    {
        // Both ways of failing, block absent and block unreadable, record their error here, so a
        // caller that gets null just returns false without setting another.
        auto* block = Find<JRFxResultValuesBlock>(kResultValuesBlock, id);
        if (!block)
        {
            reader.SetError(BK_JRFX_INTERFACE_LOCATION(function), kBlockNotFound,
                            u"Could not find %s result values block (block ID %d) for %s (ID %d) "
                            u"(DB ID %d)",
                            what, id, itemName, itemID, DatabaseID());
            return nullptr;
        }
        return Read(block) ? block : nullptr;
    }
};

// The frame set ID serves as the case ID of the lookup. A missing frame or a frame without a frame
// set gives -1, which is then mapped and compared like any other case ID.
int FrameSetID(BKFrame* frame)
{
    const BKPartFrameSet* frameSet = frame ? frame->GetFrameSet() : nullptr;
    return frameSet ? frameSet->GetFrameSetID() : -1;
}

// The common start: the database, the item's block and its record of the state.
const JRFxPrecomputedItemBlock::PrecomputedState*
StartRequest(BKDataJRFxInterface& reader, const char* function, int itemType, int itemID,
             BKFrame* frame, int stateID, const char16_t* title, bool haveArguments)
{
    // Errors of an earlier request are dropped first, so whatever is set after this call belongs
    // to the current one.
    reader.ClearError();
    JRFxDatabase* database = reader.GetJRFxDatabase();
    if (!database)
    {
        reader.SetError(BK_JRFX_INTERFACE_LOCATION(function), kFileNotOpen, BKString());
        return nullptr;
    }
    // Callers fold a null definition and a null display object into this one flag and may pass
    // item ID -1 with it. The test comes after the database check, so a file that is not open is
    // reported first.
    if (!haveArguments)
    {
        reader.SetError(BK_JRFX_INTERFACE_LOCATION(function), kIllegalParameters,
                        u"No definition or no display object given");
        return nullptr;
    }
    JRFxPrecomputedItemBlock* block =
        reader.GetPrecomputedItemBlock(itemType, itemID, FrameSetID(frame));
    if (!block)
    {
        // The lookup returns null both when no block matches, with no error set, and after a read
        // failure, with one set. The chained form is used here because an error may already be
        // present.
        reader.SetErrorChained(BK_JRFX_INTERFACE_LOCATION(function), kBlockNotFound, BKString());
        return nullptr;
    }
    // The lookup has already read the block it returns, so this is a repeated ReadBlock call on
    // the same block.
    if (!block->ReadBlock())
    {
        reader.PropagateError(BK_JRFX_INTERFACE_LOCATION(function), block, u"(DB ID %d)",
                              database->GetID());
        return nullptr;
    }
    // The record is reached through the block and callers only read it; none of them frees it.
    const JRFxPrecomputedItemBlock::PrecomputedState* state = block->FindState(stateID);
    if (!state)
        reader.SetError(BK_JRFX_INTERFACE_LOCATION(function), kMissingData,
                        u"%s (ID %d) not defined for state ID %d (DB ID %d)", title, itemID,
                        stateID, database->GetID());
    return state;
}

// The face set of a part with every node reference turned into an index below the node
// count: node IDs looked up when the face set is mapped to them, indices checked otherwise.
bool ResolveNodeReferences(const Request& request, JRFxIndexedFaceSetBlock& ifsBlock,
                           JRFxNodeBlock& nodeBlock, BKPartIFS& ifs)
{
    // The connectivity is rewritten in place, so this must run once per face set: a second pass
    // over a mapped one would look up indices as if they were node IDs. After a failure the
    // entries before k are already converted, and the caller discards the part.
    BKIntArray& connects = ifs.GetConnectivity();
    const int numNodes = nodeBlock.GetNodes().GetCount();
    const bool mapped = ifsBlock.IsMappedToNodeIDs();
    for (int k = 0; k < connects.GetCount(); ++k)
    {
        const int c = connects[k];
        const int index = mapped ? nodeBlock.GetIndexOfID(c) : c;
        // One range test serves both cases. With 3 nodes, an unmapped entry 2 passes and 3 is
        // refused; for a mapped entry the looked-up index must lie in 0 to 2. The message reports
        // c, the stored value, not the index derived from it.
        if (index < 0 || index >= numNodes)
            return request.reader.SetError(
                BK_JRFX_INTERFACE_LOCATION(request.function), kJRFError,
                mapped ? u"Node block (block ID %d) referenced by IFS block (block ID %d) does "
                         u"not contain node ID %d. (DB ID %d)"
                       : u"Node block (block ID %d) referenced by IFS block (block ID %d) does "
                         u"not contain node Idx %d. (DB ID %d)",
                nodeBlock.GetID(), ifsBlock.GetID(), c, request.DatabaseID());
        connects[k] = index;
    }
    return true;
}

// Attaches the fringe scalars to the part. On failure the error is set and the caller deletes the
// part, which also releases whatever was attached by then.
bool AddFringes(const Request& request, const SurfaceKind& kind, const SurfaceSettings& settings,
                const JRFxPrecomputedItemBlock::PrecomputedPart& record, BKPart& part)
{
    JRFxResultValuesBlock* values =
        request.FindValues(record.m_iFringesResultBlockID, u"fringes scalar", kind.name);
    if (!values)
        return false;
    auto* result = new (std::nothrow) BKPartScalarResult;
    auto* data = new (std::nothrow) BKDataPartScalarResult;
    // Both objects are allocated before the test. Deleting a null pointer does nothing, so one
    // branch cleans up whichever of the two exists.
    if (!result || !data)
    {
        delete result;
        delete data;
        return request.AllocError();
    }
    // Cut planes take the mapping stored in the part record; cut surfaces and iso surfaces use
    // mapping 1 whatever the record says.
    data->SetMapping(kind.itemType == JRFX_PI_CUTPLANE ? record.m_iFringesResultMapping : 1);
    // A block without scalar values is not an error: the result is attached with no values copied.
    const BKFloatArray* scalars = values->GetScalarValues();
    if (scalars)
        data->CopyValues(*scalars);
    // Ownership moves in a chain, data to result and result to part. From here on an error path
    // must not delete either of them, since deleting the part does it.
    result->SetDataResult(data);
    result->SetResultIDs(settings.fringesIDs);
    part.SetScalarResult(result);
    // The copy is verified by comparing counts: fewer values than the source means that memory ran
    // out. The test waits until the part holds the result, so returning here leaks nothing.
    if (scalars && data->GetNumValues() != scalars->GetCount())
        return request.AllocError();
    // Runs last because the colours are derived from the scalar result that has just been
    // attached.
    part.UpdateFringeColors(false);
    return true;
}

// Works like AddFringes with the same hand-over of ownership, but the mapping is 1 for all three
// kinds of surface and cut planes also get their value range computed.
bool AddContourLines(const Request& request, const SurfaceKind& kind,
                     const SurfaceSettings& settings,
                     const JRFxPrecomputedItemBlock::PrecomputedPart& record, BKPart& part)
{
    JRFxResultValuesBlock* values =
        request.FindValues(record.m_iContourLinesResultBlockID, u"contour scalar", kind.name);
    if (!values)
        return false;
    auto* lines = new (std::nothrow) BKPartContourLines;
    auto* data = new (std::nothrow) BKDataPartScalarResult;
    if (!lines || !data)
    {
        delete lines;
        delete data;
        return request.AllocError();
    }
    data->SetMapping(1);
    const BKFloatArray* scalars = values->GetScalarValues();
    if (scalars)
        data->CopyValues(*scalars);
    // The range comes from the copied values, so it has to be computed after CopyValues.
    if (kind.itemType == JRFX_PI_CUTPLANE)
        data->ComputeRange();
    lines->SetDataResult(data);
    lines->SetResultIDs(settings.contourIDs);
    part.SetContourLines(lines);
    if (scalars && data->GetNumValues() != scalars->GetCount())
        return request.AllocError();
    part.UpdateContourLines();
    return true;
}

// Same pattern as the scalar results, except that CopyVectors reports its own success, so no
// counts are compared.
bool AddVectors(const Request& request, const SurfaceKind& kind, const SurfaceSettings& settings,
                const JRFxPrecomputedItemBlock::PrecomputedPart& record, BKPart& part)
{
    JRFxResultValuesBlock* values =
        request.FindValues(record.m_iVectorResultBlockID, u"vector", kind.name);
    if (!values)
        return false;
    auto* result = new (std::nothrow) BKPartVectorResult;
    auto* data = new (std::nothrow) BKDataPartVectorResult;
    if (!result || !data)
    {
        delete result;
        delete data;
        return request.AllocError();
    }
    // The vectors of a surface part are per node, as the intersections compute them.
    data->SetMapping(1);
    const BKVectorArray* vectors = values->GetVectorValues();
    // A block without vector values counts as copied and yields an empty result; only a failed
    // copy is an error.
    const bool copied = !vectors || data->CopyVectors(*vectors);
    if (copied && kind.itemType == JRFX_PI_CUTPLANE)
        data->ComputeRange();
    result->SetDataResult(data);
    result->SetResultIDs(settings.vectorIDs);
    // AddVectorResult stands first in the condition so that it runs even when the copy failed. The
    // part then holds the incomplete result, and the caller's deletion of the part releases it.
    if (part.AddVectorResult(result) < 0 || !copied)
        return request.AllocError();
    return true;
}

// One surface part of the state record, added to the display object on success.
bool AddSurfacePart(const Request& request, const SurfaceKind& kind,
                    const SurfaceSettings& settings,
                    const JRFxPrecomputedItemBlock::PrecomputedPart& record, BKFrame* frame,
                    int index, BKDisplaySurfaceFeature& out)
{
    BKDataJRFxInterface& reader = request.reader;
    // Both blocks are located before either is read, so a dangling block ID is reported without
    // first reading the other block.
    auto* ifsBlock = request.Find<JRFxIndexedFaceSetBlock>(kIFSBlock, record.m_iIFSBlockID);
    if (!ifsBlock)
        return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                               u"Could not find IFS block (block ID %d) for %s (ID %d) (DB ID %d)",
                               record.m_iIFSBlockID, kind.name, request.itemID,
                               request.DatabaseID());
    auto* nodeBlock = request.Find<JRFxNodeBlock>(kNodesBlock, record.m_iNodeBlockID);
    if (!nodeBlock)
        return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                               u"Could not find node block (block ID %d) for %s (ID %d) (DB ID %d)",
                               record.m_iNodeBlockID, kind.name, request.itemID,
                               request.DatabaseID());
    if (!request.Read(ifsBlock) || !request.Read(nodeBlock))
        return false;

    // The part holds each piece as soon as it exists, so deleting it releases them all.
    auto* part = new (std::nothrow) BKPart(kind.partType);
    // If the part could not be allocated, displayNodes is null as well, so the single test below
    // covers both allocations.
    auto* displayNodes = part ? new (std::nothrow) BKDisplayNodes : nullptr;
    if (!displayNodes)
    {
        delete part;
        return request.AllocError();
    }
    part->SetDisplayNodes(displayNodes);
    auto* nodes = new (std::nothrow) BKNodes;
    if (!nodes)
    {
        delete part;
        return request.AllocError();
    }
    displayNodes->SetNodes(nodes);

    BKPartIFS* ifs = ifsBlock->GetIFS();
    if (!ifs)
    {
        delete part;
        return reader.PropagateError(BK_JRFX_INTERFACE_LOCATION(request.function), ifsBlock,
                                     u"Unable to create IFS part for %s %d (DB ID %d)", kind.name,
                                     request.itemID, request.DatabaseID());
    }
    // The face set is handed to the part before its references are checked, so that deleting the
    // part on a bad reference also releases the face set.
    part->SetPartIFS(ifs);
    if (!ResolveNodeReferences(request, *ifsBlock, *nodeBlock, *ifs))
    {
        delete part;
        return false;
    }
    // Copies the same node array whose count bounded the indices above, so each connectivity entry
    // is a valid position in the part's own nodes.
    if (!nodes->CopyCoordinates(nodeBlock->GetNodes()))
    {
        delete part;
        return request.AllocError();
    }

    // Needs the resolved connectivity and the copied coordinates, so it cannot move up. Only
    // GetCutPlane can set planeNormals; cut surfaces and iso surfaces take their normals from the
    // polygons.
    const bool normals = settings.planeNormals
                             ? displayNodes->ComputeNormals(settings.normal, ifs->GetNumPolygons())
                             : ifs->CreateFromElements(displayNodes, 0, nullptr, FLT_MAX);
    if (!normals)
    {
        delete part;
        return request.AllocError();
    }

    // Each part of the item receives the same index, the one the caller passed in, not its
    // position within the state record.
    part->SetIndex(index);
    part->SetFrame(frame);
    ifs->SetUpdated(false);
    part->UpdateNodeAndEdgeTypes();
    if (settings.matrix)
        part->SetMatrix(settings.matrix);
    // Done after the nodes are filled and any matrix is set, so the boxes are computed from the
    // part's final placement.
    part->UpdateBoundingBoxes(true, true, true);

    // A negative block ID means that the exporter stored no such result, and the step is skipped.
    // The first step that fails stops the chain, so its error is the one the caller sees.
    const bool results =
        (record.m_iFringesResultBlockID < 0 ||
         AddFringes(request, kind, settings, record, *part)) &&
        (record.m_iContourLinesResultBlockID < 0 ||
         AddContourLines(request, kind, settings, record, *part)) &&
        (record.m_iVectorResultBlockID < 0 || AddVectors(request, kind, settings, record, *part));
    if (!results)
    {
        delete part;
        return false;
    }
    // A negative return means that the display object did not take the part, so it is still ours
    // to delete. After success the display object holds it and it must not be touched here.
    if (out.AddPart(part) < 0)
    {
        delete part;
        return request.AllocError();
    }
    return true;
}

// Stops at the first part that fails; parts added before it stay in the display object. A state
// without parts succeeds and adds nothing.
bool AddSurfaceParts(const Request& request, const SurfaceKind& kind,
                     const SurfaceSettings& settings,
                     const JRFxPrecomputedItemBlock::PrecomputedState& state, BKFrame* frame,
                     int index, BKDisplaySurfaceFeature& out)
{
    for (int i = 0; i < state.GetNumParts(); ++i)
    {
        if (!AddSurfacePart(request, kind, settings, *state.GetPart(i), frame, index, out))
            return false;
    }
    return true;
}

// A grid array read from a block must hold one entry per grid point.
bool CheckGridCount(const Request& request, const char16_t* what, int blockID, int count,
                    int expected)
{
    // Callers pass 0 for an array the block does not have, so a block holding the wrong kind of
    // values fails here for any grid that has points.
    if (count == expected)
        return true;
    return request.reader.SetError(
        BK_JRFX_INTERFACE_LOCATION(request.function), kInconsistentData,
        u"The %s block (block ID %d) of cutplane (ID %d) regular grid holds %d items, the grid "
        u"%d points (DB ID %d)",
        what, blockID, request.itemID, count, expected, request.DatabaseID());
}

// A stored flag value as a byte: truncated toward zero; values no int holds give 0.
uint8_t GridFlag(float value)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, is caught
    // too. Converting a float outside the range of int is undefined in C++, so the test must
    // precede the cast.
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return 0;
    // The second cast keeps the low eight bits: 1.9 gives 1, 255.0 gives 255, 256.0 gives 0 and
    // -1.0 gives 255.
    return static_cast<uint8_t>(static_cast<int>(value));
}

// Builds the regular grid of a cut plane from separate blocks. The node and computed-flag blocks
// are required, scalars and vectors are optional, and every block used must hold one entry per
// grid point.
bool ReadGrid(const Request& request, const JRFxPrecomputedItemBlock::PrecomputedState& state,
              BKDisplayCutPlane& out)
{
    BKDataJRFxInterface& reader = request.reader;
    // A negative count marks grid dimensions that PointCount does not accept; they are reported as
    // inconsistent data before any block is looked up.
    const int64_t numPoints = BKCutPlaneGrid::PointCount(state.m_iGridNumI, state.m_iGridNumJ);
    if (numPoints < 0)
        return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kInconsistentData,
                               u"Cutplane (ID %d) regular grid of %d by %d points (DB ID %d)",
                               request.itemID, state.m_iGridNumI, state.m_iGridNumJ,
                               request.DatabaseID());
    const int n = int(numPoints);
    auto* nodeBlock = request.Find<JRFxNodeBlock>(kNodesBlock, state.m_iGridNodeBlockID);
    if (!nodeBlock)
        return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                               u"Could not find node block (block ID %d) for cutplane (ID %d) "
                               u"regular grid. (DB ID %d)",
                               state.m_iGridNodeBlockID, request.itemID, request.DatabaseID());
    auto* computed =
        request.Find<JRFxResultValuesBlock>(kResultValuesBlock, state.m_iGridComputedResultBlockID);
    if (!computed)
        return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                               u"Could not find result values block (block ID %d) for cutplane "
                               u"(ID %d) regular grid. (DB ID %d)",
                               state.m_iGridComputedResultBlockID, request.itemID,
                               request.DatabaseID());
    if (!request.Read(nodeBlock) || !request.Read(computed))
        return false;
    // The flags may be null. A null array counts as 0 and so passes only when n is 0, in which
    // case the fill loop below does not run and nothing is dereferenced.
    const BKFloatArray* flags = computed->GetScalarValues();
    if (!CheckGridCount(request, u"node", nodeBlock->GetID(), nodeBlock->GetNodes().GetCount(),
                        n) ||
        !CheckGridCount(request, u"computed result values", computed->GetID(),
                        flags ? flags->GetCount() : 0, n))
        return false;

    // Null here also tells the grid constructor below to do without scalars; the vectors work the
    // same way.
    const BKFloatArray* scalars = nullptr;
    // Optional means that the ID may be negative. Once an ID is given, a missing block, a failed
    // read or a wrong count fails the whole grid.
    if (state.m_iGridScalarResultBlockID >= 0)
    {
        auto* block = request.Find<JRFxResultValuesBlock>(kResultValuesBlock,
                                                          state.m_iGridScalarResultBlockID);
        if (!block)
            return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                                   u"Could not find scalar result values block (block ID %d) for "
                                   u"cutplane (ID %d) regular grid. (DB ID %d)",
                                   state.m_iGridScalarResultBlockID, request.itemID,
                                   request.DatabaseID());
        if (!request.Read(block))
            return false;
        scalars = block->GetScalarValues();
        if (!CheckGridCount(request, u"scalar result values", block->GetID(),
                            scalars ? scalars->GetCount() : 0, n))
            return false;
    }
    const BKVectorArray* vectors = nullptr;
    if (state.m_iGridVectorResultBlockID >= 0)
    {
        auto* block = request.Find<JRFxResultValuesBlock>(kResultValuesBlock,
                                                          state.m_iGridVectorResultBlockID);
        if (!block)
            return reader.SetError(BK_JRFX_INTERFACE_LOCATION(request.function), kBlockNotFound,
                                   u"Could not find vector result values block (block ID %d) for "
                                   u"cutplane (ID %d) regular grid. (DB ID %d)",
                                   state.m_iGridVectorResultBlockID, request.itemID,
                                   request.DatabaseID());
        if (!request.Read(block))
            return false;
        vectors = block->GetVectorValues();
        if (!CheckGridCount(request, u"vector result values", block->GetID(),
                            vectors ? vectors->GetCount() : 0, n))
            return false;
    }

    auto* grid = new (std::nothrow) BKCutPlaneGrid(state.m_iGridNumI, state.m_iGridNumJ,
                                                   scalars != nullptr, vectors != nullptr);
    // An object can exist and still be invalid; that case is treated as lack of memory as well,
    // and the grid is deleted before returning.
    if (!grid || !grid->IsValid())
    {
        delete grid;
        return request.AllocError();
    }
    const BKVectorArray& points = nodeBlock->GetNodes();
    // Entry i of each array describes the same grid point, which is why the counts were checked
    // first: a shorter array would be read past its end.
    for (int i = 0; i < n; ++i)
    {
        grid->GetPoints()[i] = points[i];
        grid->GetFlags()[i] = GridFlag((*flags)[i]);
        if (scalars)
            grid->GetScalars()[i] = (*scalars)[i];
        if (vectors)
            grid->GetVectors()[i] = (*vectors)[i];
    }
    // The grid is handed over only when completely filled. The display object holds it from here
    // on, so there is no delete after this line.
    out.SetGrid(grid);
    return true;
}

// Works for any definition class with these four getters. planeNormals, normal and matrix keep
// their defaults, and callers that need them fill them in afterwards.
template <class DEFINITION> SurfaceSettings FromDefinition(const DEFINITION& definition)
{
    SurfaceSettings settings;
    settings.itemID = definition.GetID();
    settings.fringesIDs = definition.GetMapScalarResultID();
    settings.contourIDs = definition.GetContourLinesResultID();
    settings.vectorIDs = definition.GetMapVectorResultID();
    return settings;
}

// GetCutSurface and GetIsoSurface: the parts only.
bool ReadSurfaceItem(BKDataJRFxInterface& reader, const SurfaceKind& kind,
                     const SurfaceSettings& settings, BKFrame* frame, int stateID, int index,
                     BKDisplaySurfaceFeature* out)
{
    // A null out stands for a missing definition too, because the callers pass null in both cases.
    // StartRequest turns it into the illegal-parameters error, so out may be dereferenced below.
    const JRFxPrecomputedItemBlock::PrecomputedState* state =
        StartRequest(reader, kind.function, kind.itemType, settings.itemID, frame, stateID,
                     kind.title, out != nullptr);
    if (!state)
        return false;
    const Request request{reader, *reader.GetJRFxDatabase(), kind.function, settings.itemID};
    return AddSurfaceParts(request, kind, settings, *state, frame, index, *out);
}
} // namespace

// Translates a caller's case ID into the one stored in the blocks. IDs without an entry pass
// through unchanged, and the first entry wins if a key occurs twice.
int BKDataJRFxInterface::MapCaseID(int caseID) const
{
    // Keys and values are parallel arrays, so only the shared length is searched. With keys 1, 2
    // and the single value 10, case 1 becomes 10 and case 2 stays 2.
    const int count = m_aiCaseMapKeys.GetCount() < m_aiCaseMapValues.GetCount()
                          ? m_aiCaseMapKeys.GetCount()
                          : m_aiCaseMapValues.GetCount();
    for (int i = 0; i < count; ++i)
    {
        if (m_aiCaseMapKeys[i] == caseID)
            return m_aiCaseMapValues[i];
    }
    return caseID;
}

// Linear search for the block whose item type, item ID and mapped case ID all agree; the first
// match wins. Null comes back with an error set only if a block could not be read, so the caller
// must report a plain miss itself.
JRFxPrecomputedItemBlock* BKDataJRFxInterface::GetPrecomputedItemBlock(int itemType, int itemID,
                                                                       int caseID)
{
    if (!m_pDatabase)
        return nullptr;
    const int mappedCaseID = MapCaseID(caseID);
    const int count = m_pDatabase->GetNumBlocks(kPrecomputedItemBlock);
    for (int i = 0; i < count; ++i)
    {
        auto* block =
            static_cast<JRFxPrecomputedItemBlock*>(m_pDatabase->GetBlock(kPrecomputedItemBlock, i));
        if (!block)
            continue;
        // The type, item and case are compared only after the block has been read. An unreadable
        // block therefore ends the search even if a later one would have matched, while blocks
        // behind the match are not read at all.
        if (!block->ReadBlock())
        {
            PropagateError(
                BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetPrecomputedItemBlock()"), block,
                u"Unable to read precomputed item block (block ID %d) (DB ID %d)", block->GetID(),
                m_pDatabase->GetID());
            return nullptr;
        }
        if (block->GetItemType() == itemType && block->GetItemID() == itemID &&
            block->GetCaseID() == mappedCaseID)
            return block;
    }
    return nullptr;
}

// Reads the parts of the plane and then, if the state has one, its regular grid. If the grid
// fails, the method returns false although the parts are already in the display object.
bool BKDataJRFxInterface::GetCutPlane(BKFrame* frame, BKCutPlaneSettings* settings, int stateID,
                                      int index, BKDisplayCutPlane* out, bool)
{
    const JRFxPrecomputedItemBlock::PrecomputedState* state = StartRequest(
        *this, kCutPlane.function, kCutPlane.itemType, settings ? settings->GetID() : -1, frame,
        stateID, kCutPlane.title, settings && out);
    if (!state)
        return false;
    // StartRequest has rejected null settings and a null out by now, so both can be dereferenced
    // from here on.
    SurfaceSettings surface = FromDefinition(*settings);
    // When the vector result is used as displacement, the one plane normal no longer fits the
    // surface, so the normals are taken from the polygons instead.
    surface.planeNormals = !settings->GetVectorResultAsDisplacement();
    surface.normal = settings->GetNormal();
    const Request request{*this, *m_pDatabase, kCutPlane.function, surface.itemID};
    if (!AddSurfaceParts(request, kCutPlane, surface, *state, frame, index, *out))
        return false;
    // A negative grid node block ID means that the state has no grid, which counts as success.
    return state->m_iGridNodeBlockID < 0 || ReadGrid(request, *state, *out);
}

// Adds the placement matrix to the common settings and leaves the rest to ReadSurfaceItem.
bool BKDataJRFxInterface::GetCutSurface(BKFrame* frame, BKCutSurfaceSettings* settings, int stateID,
                                        int index, BKDisplayCutSurface* out, bool)
{
    SurfaceSettings surface;
    if (settings)
    {
        surface = FromDefinition(*settings);
        // Keeps a pointer into the caller's settings, which must therefore live until the parts
        // are built. An identity matrix leaves it null, and SetMatrix is then not called on the
        // parts.
        if (!settings->GetMatrix().IsIdentity())
            surface.matrix = &settings->GetMatrix();
    }
    return ReadSurfaceItem(*this, kCutSurface, surface, frame, stateID, index,
                           settings ? out : nullptr);
}

// Needs nothing beyond the common settings. Without a definition, default settings and a null out
// go down, so the error is raised in StartRequest.
bool BKDataJRFxInterface::GetIsoSurface(BKFrame* frame, BKIsoSurfaceSettings* settings, int stateID,
                                        int index, BKDisplayIsoSurface* out, bool)
{
    const SurfaceSettings surface = settings ? FromDefinition(*settings) : SurfaceSettings();
    return ReadSurfaceItem(*this, kIsoSurface, surface, frame, stateID, index,
                           settings ? out : nullptr);
}

// Gathers the positions and the optional times, scalars and vectors of a trace from their blocks
// and passes them to the display object in one call. No part is built.
bool BKDataJRFxInterface::GetParticleTrace(BKFrame* frame, BKParticleTraceSettings* settings,
                                           int stateID, BKDisplayParticleTrace* out, bool)
{
    const int itemID = settings ? settings->GetID() : -1;
    const JRFxPrecomputedItemBlock::PrecomputedState* state =
        StartRequest(*this, kTraceFunction, JRFX_PI_PARTICLETRACE, itemID, frame, stateID,
                     u"Particle trace", settings && out);
    if (!state)
        return false;
    const Request request{*this, *m_pDatabase, kTraceFunction, itemID};
    // The positions are the one required block; the other three are skipped when their ID is
    // negative.
    auto* positions = request.Find<JRFxNodeBlock>(kNodesBlock, state->m_iTracePositionNodeBlockID);
    if (!positions)
        return SetError(BK_JRFX_INTERFACE_LOCATION(kTraceFunction), kBlockNotFound,
                        u"Could not find node block (block ID %d) for particle trace (ID %d) (DB "
                        u"ID %d)",
                        state->m_iTracePositionNodeBlockID, itemID, m_pDatabase->GetID());
    if (!request.Read(positions))
        return false;
    // Each pointer stays null when its block is not named by the state or holds no values of that
    // kind, and is passed on to Set as null.
    const BKFloatArray* times = nullptr;
    const BKFloatArray* scalars = nullptr;
    const BKVectorArray* vectors = nullptr;
    if (state->m_iTraceTimeResultBlockID >= 0)
    {
        JRFxResultValuesBlock* block =
            request.FindValues(state->m_iTraceTimeResultBlockID, u"trace time", u"particle trace");
        if (!block)
            return false;
        times = block->GetScalarValues();
    }
    if (state->m_iTraceScalarResultBlockID >= 0)
    {
        JRFxResultValuesBlock* block = request.FindValues(state->m_iTraceScalarResultBlockID,
                                                          u"trace scalar", u"particle trace");
        if (!block)
            return false;
        scalars = block->GetScalarValues();
    }
    if (state->m_iTraceVectorResultBlockID >= 0)
    {
        JRFxResultValuesBlock* block = request.FindValues(state->m_iTraceVectorResultBlockID,
                                                          u"trace vector", u"particle trace");
        if (!block)
            return false;
        vectors = block->GetVectorValues();
    }
    const BKVectorArray& points = positions->GetNodes();
    // Times must match the points one to one: 5 times for 6 points is refused as inconsistent
    // data, while a trace without times is accepted.
    if (times && times->GetCount() != points.GetCount())
        return SetError(BK_JRFX_INTERFACE_LOCATION(kTraceFunction), kInconsistentData,
                        u"Particle trace (ID %d) has %d times for %d points (DB ID %d)", itemID,
                        times->GetCount(), points.GetCount(), m_pDatabase->GetID());
    if (!out->Set(points, times, scalars, vectors))
        return SetError(BK_JRFX_INTERFACE_LOCATION(kTraceFunction), 1002,
                        u"Failed to set data on particle trace (ID %d) (DB ID %d)", itemID,
                        m_pDatabase->GetID());
    return true;
}
