// The reader's node and element results: scalar, vector, displacement and element results of
// one state laid onto the parts of the state's geometry, and the look-ups the queries use
// (Results block by result, geometry of a state, source block of a part, item indices).
#include "BKODataInterfaceJRFx.h"

#include "BKODataElementResults.h"
#include "BKODataResults.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOIFSGeometry.h"
#include "BKOJRFxBlocksElements.h"
#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksNodes.h"
#include "BKOJRFxBlocksPositions.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"
#include "BKOParallel.h"
#include "BKOProgress.h"

#include <atomic>
#include <cfloat>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace
{
// Used here for a values block that cannot be found and for an apply that fails; a missing
// Results, element, face set or node block is reported with kBlockNotFound instead.
constexpr int kJRFError = 1200;
constexpr int kBlockNotFound = 1210;
constexpr int kIllegalParameters = 1004;
constexpr int kInvalidFileStructure = 1252;
constexpr int kMissingData = 1257;
constexpr int kFileNotOpen = 1808;
// The order check of a big part's positions runs in pieces of at least this many on several
// threads.
constexpr int64_t kInOrderPiece = int64_t(1) << 16;

// The slots of BKDataFEMPartSourceIDs the geometry fills.

// What a mapping lays values onto in a part: the source block the values block must map to
// and the number of items. Mappings without items name block 0 and have none.
struct PartItems
{
    // Compared with the block a values block maps to; a part whose ID differs is left alone by
    // that values block.
    int m_iBlockID = 0;
    // Becomes the length of the part's result array. It is also 0 when the part has no elements or
    // no face set, while the block ID can still match.
    int m_iCount = 0;
};

// The element, element node, surface and surface node mappings share the part's element source
// block and differ in the count alone. Values given per face therefore still map to the element
// block, not to a block of their own.
PartItems ItemsOfPart(const BKDataFEMPart& part, int mapping)
{
    const BKDataFEMPartSourceIDs& ids = part.GetSourceIDs();
    const BKDataFEMElements* elements = part.GetElements();
    PartItems items;
    switch (mapping)
    {
    case JRFX_MAPPING_NODE:
        items.m_iBlockID = ids.m_aiIDs[kJRFxNodeSource];
        items.m_iCount = part.GetNumNodes();
        break;
    case JRFX_MAPPING_ELEMENT:
        items.m_iBlockID = ids.m_aiIDs[kJRFxElementSource];
        items.m_iCount = part.GetNumElements();
        break;
    // The counts asked for with -1 serve as the array length of the entire part, so they stand for
    // the total over its elements. A part without elements gives 0 rather than a null access.
    case JRFX_MAPPING_ELEMENTNODE:
        items.m_iBlockID = ids.m_aiIDs[kJRFxElementSource];
        items.m_iCount = elements ? elements->GetNumElementNodes(-1) : 0;
        break;
    case JRFX_MAPPING_SURFACE:
        items.m_iBlockID = ids.m_aiIDs[kJRFxElementSource];
        items.m_iCount = elements ? elements->GetNumFaces(-1) : 0;
        break;
    case JRFX_MAPPING_SURFACENODE:
        items.m_iBlockID = ids.m_aiIDs[kJRFxElementSource];
        items.m_iCount = elements ? elements->GetNumFaceNodes(-1) : 0;
        break;
    case JRFX_MAPPING_POLYGON:
    {
        // Both the part's face set holder and the set inside it may be null, and either one
        // missing means no polygons.
        const BKPartIFS* ifs = part.GetIFS();
        items.m_iBlockID = ids.m_aiIDs[kJRFxFaceSetSource];
        items.m_iCount = ifs && ifs->GetIFS() ? ifs->GetNumPolygons() : 0;
        break;
    }
    default:
        break;
    }
    return items;
}

// The value index of item IDs in a values block with IDs. Items usually come in the order of
// the values, so with ascending value IDs the position after the last match is tried first;
// any other ID goes through the block's own search. Both give the first value of an ID.
// Made once per block (the order check walks every ID), restarted for each part.
class ValueIndexByID
{
public:
    // The fast path is set up only for sorted IDs. With unsorted or absent IDs m_pIDs stays null
    // and every look-up goes to the block's search. The pointer leads into the block's own ID
    // array, so the block must stay loaded while this object is in use.
    explicit ValueIndexByID(JRFxResultValuesBlock& block) : m_block(block)
    {
        const BKIntArray* ids = block.GetIDs();
        // Sorted order puts equal IDs next to each other, and the look-up relies on this when it
        // tests just one neighbour to know that it has the first value of an ID.
        if (ids && ids->IsSorted())
        {
            m_pIDs = ids->GetData();
            m_iCount = ids->GetCount();
        }
    }

    // Each part starts again at the first value. This affects speed, not results, because a wrong
    // guess falls through to the search.
    void Restart() { m_iNext = 0; }

    // With value IDs 5, 7, 9 the items 5, 7, 9 are met at guesses 0, 1, 2 without a search. For
    // items 5, 9 the guess after 5 is position 1, which holds 7, so the search finds 9 at 2 and
    // the next guess is 3.
    int operator()(int id)
    {
        const int guess = m_iNext;
        // The second half rejects a guess in the middle of a run of equal IDs. With value IDs 10,
        // 20, 20, 30 and a guess of 2 for item 20, the entry before is also 20, so the search
        // decides and the guess is not used.
        if (m_pIDs && guess < m_iCount && m_pIDs[guess] == id &&
            (guess == 0 || m_pIDs[guess - 1] != id))
        {
            m_iNext = guess + 1;
            return guess;
        }
        // A negative index means that the ID has no value. The next guess then stays where it was,
        // so one unknown item does not throw the following items off the fast path.
        const int index = m_block.GetIndexOfID(id);
        if (index >= 0)
            m_iNext = index + 1;
        return index;
    }

private:
    // Held by reference: the block has to outlive this object.
    JRFxResultValuesBlock& m_block;
    // Null whenever the guess must not be used; it doubles as the switch for the fast path.
    const int* m_pIDs = nullptr;
    int m_iCount = 0;
    int m_iNext = 0;
};

// Entries of one part's array from the values: through the item IDs when both sides have
// them, else element i from value i and node i from the value at its node-block position;
// the other mappings copy in order. Entries without a value keep what they hold.
// `byID` is the block's ID look-up, null when its values carry no IDs.
template <class T>
void FillPartEntries(T* out, int n, const T* values, int m, int mapping, const BKDataFEMPart& part,
                     ValueIndexByID* byID)
{
    // The entries both sides can supply when they are paired by position. With n = 5 and m = 3,
    // entries 3 and 4 are not written.
    const int c = n < m ? n : m;
    const BKIntArray* itemIDs = nullptr;
    if (mapping == JRFX_MAPPING_ELEMENT)
    {
        const BKDataFEMElements* elements = part.GetElements();
        itemIDs = elements ? elements->m_paiElementIDs : nullptr;
    }
    else if (mapping == JRFX_MAPPING_NODE)
    {
        const BKNodes* nodes = part.GetNodes();
        itemIDs = nodes ? nodes->GetNodeIDs() : nullptr;
    }
    else
    {
        // Mappings other than node and element have no item IDs to look up here, so they are
        // paired by position even when the values block carries IDs.
        for (int i = 0; i < c; ++i)
            out[i] = values[i];
        return;
    }

    // Both sides need IDs. If either lacks them, elements fall back to their order and nodes to
    // their positions in the node block.
    if (byID && itemIDs)
    {
        // Limited by the entries and the item IDs but not by m: an ID may pick any value, so a
        // part with fewer or more items than the block has values is still filled completely where
        // IDs match.
        const int count = itemIDs->GetCount() < n ? itemIDs->GetCount() : n;
        const int* ids = itemIDs->GetData();
        byID->Restart();
        for (int i = 0; i < count; ++i)
        {
            // The index is a position among the block's IDs; the test against m keeps it inside
            // the values, and a negative one leaves the entry as it is.
            const int index = (*byID)(ids[i]);
            if (index >= 0 && index < m)
                out[i] = values[index];
        }
        return;
    }
    if (mapping == JRFX_MAPPING_ELEMENT)
    {
        for (int i = 0; i < c; ++i)
            out[i] = values[i];
        return;
    }
    // Node values sit at the nodes' positions in the node block.
    const BKIntArray* positions = part.GetNodes() ? part.GetNodes()->GetSourceIndices() : nullptr;
    // Without IDs and without positions nothing ties a node to a value, so no entry is written.
    if (!positions)
        return;
    const int count = positions->GetCount() < c ? positions->GetCount() : c;
    const int* position = positions->GetData();
    for (int i = 0; i < count; ++i)
    {
        // With positions 4, 0, 2 and six values, entries 0, 1, 2 receive values 4, 0 and 2. A part
        // that uses some of a node block's nodes picks out its own values this way.
        const int index = position[i];
        if (index >= 0 && index < m)
            out[i] = values[index];
    }
}

// How many parts of the geometry take their values of the mapping from the block.
int CountPartsOfBlock(const BKDataFEMGeometry& geometry, int mapping, int blockID)
{
    // ApplyScalarResultBlock moves the values array into a part only when this count is 1. With
    // two parts on one block, the second would find the array already taken.
    int count = 0;
    for (int b = 0; b < geometry.GetNumParts(); ++b)
    {
        const BKDataFEMPart* part = geometry.GetPart(b);
        if (part && ItemsOfPart(*part, mapping).m_iBlockID == blockID)
            ++count;
    }
    return count;
}

// Whether FillPartEntries would give entry i value i for every entry: element values and
// the other mappings without an ID look-up, and node values of a part that holds its node
// block's nodes in block order.
bool MapsInOrder(const BKDataFEMPart& part, int mapping, bool blockHasIDs)
{
    // Element values are in order unless both sides carry IDs, the same condition under which
    // FillPartEntries uses the look-up. The two functions must change together, or a moved array
    // would differ from a copied one.
    if (mapping == JRFX_MAPPING_ELEMENT)
    {
        const BKDataFEMElements* elements = part.GetElements();
        return !(blockHasIDs && elements && elements->m_paiElementIDs);
    }
    if (mapping != JRFX_MAPPING_NODE)
        return true;
    const BKNodes* nodes = part.GetNodes();
    // An ID look-up could give any order, so it is answered with false without comparing IDs; the
    // caller then copies, which is slower but gives the right entries.
    if (!nodes || (blockHasIDs && nodes->GetNodeIDs()))
        return false;
    const BKIntArray* positions = nodes->GetSourceIndices();
    if (!positions)
        return false;
    const int* position = positions->GetData();
    // Shared by the pieces, which can only set it to true and never back, so the order in which
    // threads store does not matter and relaxed stores are enough.
    std::atomic<bool> differs{false};
    BKParallelFor(positions->GetCount(), kInOrderPiece,
                  [position, &differs](int64_t begin, int64_t end)
                  {
                      // The exclusive or is 0 only when the position equals its own index, for
                      // example 4 ^ 4 = 0 but 5 ^ 4 = 1, and the or keeps any difference seen. The
                      // loop has no early exit, and a piece touches the shared flag at most once,
                      // after its last entry.
                      unsigned found = 0;
                      for (int64_t i = begin; i < end; ++i)
                          found |= unsigned(position[i]) ^ unsigned(i);
                      if (found)
                          differs.store(true, std::memory_order_relaxed);
                  });
    return !differs.load();
}

// The vector lengths of a values block, for a scalar asked of vectors; undefined vectors
// give the undefined value.
bool VectorLengths(const BKVectorArray& vectors, BKFloatArray& lengths)
{
    // Entry i of the lengths belongs to vector i, so the block's IDs and the parts' positions
    // apply to the lengths unchanged. False is returned only when the array cannot be allocated.
    const int m = vectors.GetCount();
    if (!lengths.Alloc(m, -1, true))
        return false;
    const BKVector* v = vectors.GetData();
    float* out = lengths.GetData();
    // A vector (3, 4, 0) gives 5. The undefined test comes first so that an undefined vector's
    // components never turn into an ordinary looking length.
    for (int i = 0; i < m; ++i)
        out[i] = BKIsUndefinedVector(v[i]) ? FLT_MAX : v[i].GetLength();
    return true;
}

// How each of the four result reads differs.
enum class ReadMessage
{
    kResultAndDatabase, // "(result ID %d, section ID %d) (DB ID %d)"
    kDatabase,          // "(DB ID %d)"
    kNone               // empty
};

// One constant record for each public read. ReadStateResult takes the differences from it, so a
// change in the shared steps reaches all four reads at once.
struct ResultKind
{
    // Goes into the location attached to every error raised by the read.
    const char* m_szFunction;
    int m_iResultType;
    // The type under which the state's block IDs are looked up. It has to agree with the Values
    // class ReadStateResult is instantiated with, since the cast of the found block fails
    // otherwise.
    int m_iValuesBlockType;
    const char16_t* m_szProgress;
    // Without a record for the state: true reads nothing and succeeds.
    bool m_bNoStateIsEmpty;
    // Selects the text added when an error from reading a values block is passed on.
    ReadMessage m_eReadMessage;
    const char16_t* m_szApplyText;
    // The apply error chained onto the held one, or recorded as a plain error.
    bool m_bChainApplyError;
};

// The only kind for which a state without a record is a success: the caller gets a result sized to
// the parts in which this read has filled nothing.
const ResultKind s_scalarKind = {"BKDataJRFxInterface::GetScalar",
                                 JRFX_RESULT_SCALAR,
                                 JRFX_BT_RESULT_VALUES,
                                 u"Getting Scalar Result...",
                                 true,
                                 ReadMessage::kResultAndDatabase,
                                 u"Error applying scalar results from JRFx file.",
                                 true};
const ResultKind s_vectorKind = {"BKDataJRFxInterface::GetVector",
                                 JRFX_RESULT_VECTOR,
                                 JRFX_BT_RESULT_VALUES,
                                 u"Getting Vector Result...",
                                 false,
                                 ReadMessage::kDatabase,
                                 u"Error applying vector results from JRFx file.",
                                 true};
// The read error is passed on without added text and the apply error is recorded unchained, unlike
// in the other three kinds.
const ResultKind s_displacementKind = {"BKDataJRFxInterface::GetDisplacement",
                                       JRFX_RESULT_DISPLACEMENT,
                                       JRFX_BT_RESULT_VALUES,
                                       u"Getting Displacement Result...",
                                       false,
                                       ReadMessage::kNone,
                                       u"Error applying displacement results from JRFx file.",
                                       false};
// The only kind that reads position result values, which lie at points within elements instead of
// one value per item.
const ResultKind s_elementKind = {"BKDataJRFxInterface::GetElementResult",
                                  JRFX_RESULT_ELEMENT,
                                  JRFX_BT_POSITION_RESULT_VALUES,
                                  u"Getting Element Result...",
                                  false,
                                  ReadMessage::kResultAndDatabase,
                                  u"Error applying element results from JRFx file.",
                                  true};

// The steps the four reads share: the Results block of the request, the result sized to the
// geometry's parts, then every values block of the state read, applied and released.
// `size` sizes the result; `apply` lays one values block of class Values onto it with the
// Results block's mapping.
template <class Values, class Size, class Apply>
bool ReadStateResult(BKDataJRFxInterface& reader, const ResultKind& kind,
                     const BKFEMResultSpec& spec, BKProgress* progress, Size size, Apply apply)
{
    // Results are laid onto the geometry held by the request, whose parts must already carry their
    // source block IDs; no geometry is loaded here. On failure, whatever earlier values blocks
    // wrote stays in the result.
    const BKString location = BK_JRFX_INTERFACE_LOCATION(kind.m_szFunction);
    JRFxDatabase* database = reader.GetJRFxDatabase();
    if (!database)
        return reader.SetError(location, kFileNotOpen, BKString());
    const int databaseID = database->GetID();
    const int resultID = spec.m_iResultID;
    const int sectionID = spec.m_iSectionID;

    // The result ID alone does not identify a block; result type, result ID and section ID must
    // all match.
    JRFxResultBlock* results =
        reader.FindResultBlock(kind.m_iResultType, BKIntPair(resultID, sectionID));
    if (!results)
        return reader.SetError(location, kBlockNotFound,
                               u"Cannot find block for result (ID %d, section ID %d) (DB ID %d)",
                               resultID, sectionID, databaseID);
    // Has to come before the state records and the mapping are used, because both are taken from
    // this block.
    if (!results->ReadBlock())
        return reader.PropagateError(location, results, u"(DB ID %d)", databaseID);

    BKDataFEMGeometry* geometry = spec.GetGeometry();
    if (!geometry)
        return reader.SetError(location, kIllegalParameters,
                               u"No geometry given for result (ID %d, section ID %d) (DB ID %d)",
                               resultID, sectionID, databaseID);
    // Sizing comes before the look-up of the state, so a read that ends early for want of a record
    // still leaves the result with the geometry's number of parts.
    if (!size(geometry->GetNumParts()))
        return reader.SetAllocError(location);
    BKProgress::Message(progress, kind.m_szProgress);

    const JRFxStateResult* state = results->FindStateResult(spec.m_iStateID);
    if (!state)
    {
        if (kind.m_bNoStateIsEmpty)
            return true;
        return reader.SetError(location, kInvalidFileStructure,
                               u"Cannot find result definition for state ID %d (result ID %d, "
                               u"section ID %d) (DB ID %d)",
                               spec.m_iStateID, resultID, sectionID, databaseID);
    }

    // A state may name several values blocks. Each is offered to all parts, and the apply picks
    // those whose source block it maps to.
    const BKIntArray& blockIDs = state->GetBlockIDs();
    const int count = blockIDs.GetCount();
    // Collected first so that the prefetch knows all of them. A block that is not found is not
    // reported here but in the loop below, where the error can name its ID.
    std::vector<JRFxBlock*> valuesBlocks;
    for (int k = 0; k < count; ++k)
        valuesBlocks.push_back(database->FindBlock(kind.m_iValuesBlockType, blockIDs[k]));
    // A load that goes through the states in order reads the values of the next ones ahead,
    // a worker thread each, while the current ones are unpacked.
    int position = 0;
    // Finds the index of the state's record by comparing pointers, because the read-ahead counts
    // in record order and not in state IDs.
    while (position < results->GetNumStateResults() && results->GetStateResult(position) != state)
        ++position;
    std::vector<JRFxBlock*> ahead;
    // Looks ahead by as many states as there are threads, ending at the last record: at position 4
    // with 8 threads these are states 5 to 12. A request that does not follow on from the last
    // read looks ahead at none.
    if (database->FollowsLastValuesRead(kind.m_iResultType, results->GetID(), position))
        for (int next = position + 1;
             next < results->GetNumStateResults() && next <= position + BKGetParallelThreads();
             ++next)
        {
            const BKIntArray& later = results->GetStateResult(next)->GetBlockIDs();
            for (int k = 0; k < later.GetCount(); ++k)
                ahead.push_back(database->FindBlock(kind.m_iValuesBlockType, later[k]));
        }
    // A named local, so it lives until the function returns and covers the whole loop below. The
    // list of blocks is moved into it, which is why the loop looks each block up again by ID.
    const JRFxBlockPrefetch prefetch(database, std::move(valuesBlocks), false, ahead);
    for (int k = 0; k < count; ++k)
    {
        // The product is formed in 64 bits so that a large k cannot overflow before the division;
        // k = 3 of 8 shows 37. The loop body runs only when count is above 0, so the division is
        // defined.
        BKProgress::SetPercent(progress, static_cast<int>(int64_t(k) * 100 / count));
        const int valuesID = blockIDs[k];
        auto* values =
            dynamic_cast<Values*>(database->FindBlock(kind.m_iValuesBlockType, valuesID));
        // The cast gives null both for an ID with no block and for a block of another class, and
        // both end the read with the same error.
        if (!values)
            return reader.SetError(location, kJRFError,
                                   u"Could not find result values block (block ID %d) referenced "
                                   u"by result block (block ID %d) (result ID %d, section ID %d) "
                                   u"(DB ID %d)",
                                   valuesID, results->GetID(), resultID, sectionID, databaseID);
        // The error is passed on from the block before the block is released, and the release also
        // happens after a failed read, so no partly read data is kept.
        if (!values->ReadBlock())
        {
            if (kind.m_eReadMessage == ReadMessage::kResultAndDatabase)
                reader.PropagateError(location, values, u"(result ID %d, section ID %d) (DB ID %d)",
                                      resultID, sectionID, databaseID);
            else if (kind.m_eReadMessage == ReadMessage::kDatabase)
                reader.PropagateError(location, values, u"(DB ID %d)", databaseID);
            else
                reader.PropagateError(location, values, BKString());
            values->FreeBlock();
            return false;
        }
        // The mapping is a property of the Results block and so is the same for all its values
        // blocks. The element and displacement applies ignore it.
        const bool applied = apply(*geometry, results->GetMapping(), *values);
        // Released before the outcome is looked at, so success and failure both free the values.
        // An apply may take arrays out of the block but must not keep pointers into it.
        values->FreeBlock();
        if (!applied)
        {
            // Built once for both ways of reporting; only the choice between chaining and plain
            // recording depends on the kind.
            const BKString message =
                BKString::Formatted(u"%s (result ID %d, section ID %d) (DB ID %d)",
                                    kind.m_szApplyText, resultID, sectionID, databaseID);
            return kind.m_bChainApplyError ? reader.SetErrorChained(location, kJRFError, message)
                                           : reader.SetError(location, kJRFError, message);
        }
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

// The part record of slot b, made and set when the slot is empty; null when it cannot be made.
template <class Record, class Result, class Get, class Set>
Record* PartRecord(Result& result, int b, Get get, Set set)
{
    // A record already in the slot is kept, so several values blocks, or a repeated read into the
    // same result, write into one record. The accessors come in as member pointers, which lets one
    // template serve the scalar, vector and displacement results.
    Record* record = (result.*get)(b);
    if (record)
        return record;
    record = new (std::nothrow) Record;
    // Stored at once: from here on the result holds the record, and a caller that fails later must
    // not delete it.
    if (record)
        (result.*set)(b, record);
    return record;
}
} // namespace

// The mapping is handed through to the apply, which uses it to match parts and also stores it in
// each record it fills.
bool BKDataJRFxInterface::GetScalar(const BKFEMResultSpec& spec, BKDataScalarResult& result,
                                    BKProgress* progress)
{
    return ReadStateResult<JRFxResultValuesBlock>(
        *this, s_scalarKind, spec, progress, [&result](int n) { return result.SetNumParts(n); },
        [&](BKDataFEMGeometry& geometry, int mapping, JRFxResultValuesBlock& values)
        { return ApplyScalarResultBlock(geometry, values, mapping, result); });
}

// Differs from the scalar read in that a state without a record is an error and that blocks
// holding scalars only contribute nothing.
bool BKDataJRFxInterface::GetVector(const BKFEMResultSpec& spec, BKDataVectorResult& result,
                                    BKProgress* progress)
{
    return ReadStateResult<JRFxResultValuesBlock>(
        *this, s_vectorKind, spec, progress, [&result](int n) { return result.SetNumParts(n); },
        [&](BKDataFEMGeometry& geometry, int mapping, JRFxResultValuesBlock& values)
        { return ApplyVectorResultBlock(geometry, values, mapping, result); });
}

// The result takes the requested result ID only once it has been sized, so a failed sizing leaves
// its former ID. The mapping is dropped because displacements are always laid onto nodes.
bool BKDataJRFxInterface::GetDisplacement(const BKFEMResultSpec& spec, BKDataDisplacements& result,
                                          BKProgress* progress)
{
    return ReadStateResult<JRFxResultValuesBlock>(
        *this, s_displacementKind, spec, progress,
        [&](int n)
        {
            if (!result.SetNumParts(n))
                return false;
            result.SetID(spec.m_iResultID);
            return true;
        },
        [&](BKDataFEMGeometry& geometry, int, JRFxResultValuesBlock& values)
        { return ApplyDisplacementResultBlock(geometry, values, result); });
}

// The mapping is dropped because these values are tied to elements by an element index of their
// own.
bool BKDataJRFxInterface::GetElementResult(const BKFEMResultSpec& spec, BKDataElementResult& result,
                                           BKProgress* progress)
{
    return ReadStateResult<JRFxPositionResultValuesBlock>(
        *this, s_elementKind, spec, progress,
        [&result](int n) { return result.RemovePartResultsFrom(n); },
        [&](BKDataFEMGeometry& geometry, int, JRFxPositionResultValuesBlock& values)
        { return ApplyElementResultBlock(geometry, values, result); });
}

// Parts that take their items from another block are skipped without error. False is returned only
// for failed allocations; a block that fits no part is a success.
bool BKDataJRFxInterface::ApplyScalarResultBlock(BKDataFEMGeometry& geometry,
                                                 JRFxResultValuesBlock& block, int mapping,
                                                 BKDataScalarResult& result)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::ApplyScalarResultBlock()");
    const int target = block.GetMapToBlockID();
    // Built once ahead of the part loop because its order check walks all IDs; FillPartEntries
    // restarts it for each part. Empty when the block has no IDs, which selects pairing by
    // position.
    std::optional<ValueIndexByID> byID;
    if (block.HasIDs())
        byID.emplace(block);
    // Made from the block's vectors on first use.
    BKFloatArray lengths;
    // Keeps a block that serves several parts from computing the same lengths again for each of
    // them.
    bool lengthsMade = false;
    for (int b = 0; b < geometry.GetNumParts(); ++b)
    {
        const BKDataFEMPart* part = geometry.GetPart(b);
        if (!part)
            continue;
        const PartItems items = ItemsOfPart(*part, mapping);
        if (items.m_iBlockID != target)
            continue;
        // Scalars take precedence; the vectors are looked at only when the block has no scalar
        // array at all.
        const BKFloatArray* values = block.GetScalarValues();
        if (!values)
        {
            const BKVectorArray* vectors = block.GetVectorValues();
            if (!vectors || vectors->GetCount() == 0)
                continue;
            if (!lengthsMade)
            {
                if (!VectorLengths(*vectors, lengths))
                    return SetAllocError(location);
                lengthsMade = true;
            }
            // Points at the local array and not at one of the block's, so the move below cannot
            // apply and the lengths are copied into each part.
            values = &lengths;
        }
        const int m = values->GetCount();
        // An empty values array creates no record, so the part looks the same as one without a
        // result.
        if (m < 1)
            continue;
        BKDataPartScalarResult* record = PartRecord<BKDataPartScalarResult>(
            result, b, &BKDataScalarResult::GetPartResult, &BKDataScalarResult::SetPartResult);
        if (!record || !record->GetValues())
            return SetAllocError(location);
        const int n = items.m_iCount;
        // A block that is this part's whole array, value i for entry i, moves into the
        // record instead of being copied (the block is released after the apply).
        if (values == block.GetScalarValues() && m == n &&
            MapsInOrder(*part, mapping, byID.has_value()) &&
            CountPartsOfBlock(geometry, mapping, target) == 1)
        {
            // The record's former array goes into the block in exchange and is freed with it. This
            // is correct only because the length, the order and the single use were all tested
            // before; the length needs no setting, since m equals n.
            record->GetValues()->Swap(*block.GetScalarValues());
            record->SetMapping(mapping);
            continue;
        }
        // An array of the right length is kept, so entries filled by an earlier values block
        // survive where this one has no value for them.
        if (record->GetNumValues() != n && !record->SetNumResults(n, true))
            return SetAllocError(location);
        // A part with a matching block but no items gets its record and mapping but no copy.
        if (n > 0)
            FillPartEntries(record->GetValues()->GetData(), n, values->GetData(), m, mapping, *part,
                            byID ? &*byID : nullptr);
        record->SetMapping(mapping);
    }
    return true;
}

// Follows the scalar apply, except that the values are always copied and never moved into the
// record.
bool BKDataJRFxInterface::ApplyVectorResultBlock(BKDataFEMGeometry& geometry,
                                                 JRFxResultValuesBlock& block, int mapping,
                                                 BKDataVectorResult& result)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::ApplyVectorResultBlock()");
    const BKVectorArray* vectors = block.GetVectorValues();
    const int m = vectors ? vectors->GetCount() : 0;
    // A block without vectors is not an error; it creates no records and leaves the result as it
    // was.
    if (m < 1)
        return true;
    const int target = block.GetMapToBlockID();
    std::optional<ValueIndexByID> byID;
    if (block.HasIDs())
        byID.emplace(block);
    for (int b = 0; b < geometry.GetNumParts(); ++b)
    {
        const BKDataFEMPart* part = geometry.GetPart(b);
        if (!part)
            continue;
        const PartItems items = ItemsOfPart(*part, mapping);
        if (items.m_iBlockID != target)
            continue;
        BKDataPartVectorResult* record = PartRecord<BKDataPartVectorResult>(
            result, b, &BKDataVectorResult::GetPartResult, &BKDataVectorResult::SetPartResult);
        if (!record)
            return SetAllocError(location);
        // An array of another length than the part's items is replaced, so that every
        // entry written lies inside it.
        const int n = items.m_iCount;
        // Checked against the item count and not against m: a block of 100 node vectors for a part
        // of 30 nodes needs an array of 30.
        const BKVectorArray* held = record->GetVectors();
        if ((!held || held->GetCount() != n) && !record->SetNumVectors(n, true))
            return SetAllocError(location);
        if (n > 0 && record->GetVectors())
            FillPartEntries(record->GetVectors()->GetData(), n, vectors->GetData(), m, mapping,
                            *part, byID ? &*byID : nullptr);
        record->SetMapping(mapping);
    }
    return true;
}

// Matches parts by their node source directly, which is the same rule ItemsOfPart applies for the
// node mapping.
bool BKDataJRFxInterface::ApplyDisplacementResultBlock(BKDataFEMGeometry& geometry,
                                                       JRFxResultValuesBlock& block,
                                                       BKDataDisplacements& result)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::ApplyDisplacementResultBlock()");
    const BKVectorArray* vectors = block.GetVectorValues();
    const int m = vectors ? vectors->GetCount() : 0;
    if (m < 1)
        return true;
    const BKVector* values = vectors->GetData();
    const int target = block.GetMapToBlockID();
    std::optional<ValueIndexByID> byID;
    if (block.HasIDs())
        byID.emplace(block);
    for (int b = 0; b < geometry.GetNumParts(); ++b)
    {
        const BKDataFEMPart* part = geometry.GetPart(b);
        if (!part || part->GetSourceIDs().m_aiIDs[kJRFxNodeSource] != target)
            continue;
        BKDataPartDisplacements* record = PartRecord<BKDataPartDisplacements>(
            result, b, &BKDataDisplacements::GetPartDisplacements,
            &BKDataDisplacements::SetPartDisplacements);
        if (!record)
            return SetAllocError(location);

        // The displaced set holds each part node moved by its displacement, as the data
        // model and the drawing read it; a node without a vector does not move.
        const BKNodes* partNodes = part->GetNodes();
        // Counts as 0 when the part has no coordinates, since there is nothing to displace. An
        // empty node set is then still stored in the record.
        const int n = partNodes && partNodes->GetCoordinates() ? partNodes->GetNumNodes() : 0;
        // Neither object belongs to the record yet, so the failure branch has to delete both;
        // deleting a null pointer does nothing, so it does not matter which one failed.
        auto* nodes = new (std::nothrow) BKNodes;
        auto* coordinates = new (std::nothrow) BKVectorArray;
        if (!nodes || !coordinates || (n > 0 && !coordinates->Alloc(n, -1, true)))
        {
            delete coordinates;
            delete nodes;
            return SetAllocError(location);
        }
        BKVector* out = coordinates->GetData();
        // Starts from the part's own coordinates and not from a displaced set the record may hold,
        // so reading again does not add displacements up. A node at (1, 0, 0) with displacement
        // (0, 0.5, 0) ends at (1, 0.5, 0).
        if (n > 0)
            memcpy(out, partNodes->GetCoordinates()->GetData(), sizeof(BKVector) * size_t(n));
        // The same pairing as in FillPartEntries for nodes, written out here because the vector is
        // added to the entry instead of replacing it.
        const BKIntArray* nodeIDs = partNodes ? partNodes->GetNodeIDs() : nullptr;
        if (byID && nodeIDs)
        {
            const int count = nodeIDs->GetCount() < n ? nodeIDs->GetCount() : n;
            const int* ids = nodeIDs->GetData();
            byID->Restart();
            for (int j = 0; j < count; ++j)
            {
                const int index = (*byID)(ids[j]);
                if (index >= 0 && index < m)
                    out[j] += values[index];
            }
        }
        else if (const BKIntArray* positions = partNodes ? partNodes->GetSourceIndices() : nullptr)
        {
            // The smallest of the nodes, the vectors and the positions bounds the loop; nodes
            // beyond it keep their undisplaced coordinates.
            int count = n < m ? n : m;
            if (positions->GetCount() < count)
                count = positions->GetCount();
            const int* position = positions->GetData();
            for (int j = 0; j < count; ++j)
            {
                const int index = position[j];
                if (index >= 0 && index < m)
                    out[j] += values[index];
            }
        }
        // Setting the coordinates marks the bounding box for recomputation.
        nodes->SetCoordinates(coordinates);
        // The record takes over the new node set here, which is why nothing is deleted on the
        // success path.
        record->SetNodes(nodes);
    }
    return true;
}

// Distributes the block's values to elements by the element index stored with each value. An
// element may receive none, one or many, so every element has a growing list instead of a fixed
// entry.
bool BKDataJRFxInterface::ApplyElementResultBlock(BKDataFEMGeometry& geometry,
                                                  JRFxPositionResultValuesBlock& block,
                                                  BKDataElementResult& result)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::ApplyElementResultBlock()");
    const int target = block.GetMapToBlockID();
    // Decides for the whole block whether the scalars or the vectors with their types are used;
    // the two are never mixed.
    const bool scalar = block.GetDimension() == 1;
    const BKIntArray& elementIndices = block.GetElementIndices();
    const BKVectorArray& positions = block.GetPositions();
    const BKFloatArray& scalars = block.GetScalarResults();
    const BKVectorArray& vectors = block.GetVectorResults();
    const BKIntArray& vectorTypes = block.GetVectorTypes();
    // The block's read checks that every array numbers the positions; the smallest count
    // keeps a block filled otherwise inside its arrays.
    int count = positions.GetCount();
    // With 10 positions, 10 element indices and 8 scalars, 8 values are used. The arrays not used
    // for the block's dimension take no part in the minimum.
    if (elementIndices.GetCount() < count)
        count = elementIndices.GetCount();
    if (scalar && scalars.GetCount() < count)
        count = scalars.GetCount();
    if (!scalar && vectors.GetCount() < count)
        count = vectors.GetCount();
    if (!scalar && vectorTypes.GetCount() < count)
        count = vectorTypes.GetCount();

    for (int b = 0; b < geometry.GetNumParts(); ++b)
    {
        const BKDataFEMPart* part = geometry.GetPart(b);
        if (!part || part->GetSourceIDs().m_aiIDs[kJRFxElementSource] != target)
            continue;
        BKDataPartElementResult* record = result.GetPartResult(b);
        // Colour and scale factor are taken from the block only when the record is made. A later
        // block for the same part adds values but does not change them.
        if (!record)
        {
            record = new (std::nothrow) BKDataPartElementResult;
            if (!record)
                return SetAllocError(location);
            const BKRGBColor& color = block.GetVectorColor();
            const unsigned char rgb[3] = {color.r, color.g, color.b};
            record->SetColor(rgb);
            record->SetScaleFactor(block.GetScalingFactor());
            // Stored before any values are added, so that an allocation failure further down
            // leaves the record with the result and not lost.
            result.SetPartResult(b, record);
        }
        const int numElements = part->GetNumElements();
        // Only the list of the block's own dimension is adjusted to the number of elements; a
        // record can hold results of the other dimension beside it.
        const bool sized = scalar ? record->Remove1DResultsFrom(numElements)
                                  : record->Remove3DResultsFrom(numElements);
        if (!sized)
            return SetAllocError(location);
        // Keeps the block's order within each element. With element indices 2, 0, 2 the first and
        // third value go to element 2 and the second to element 0.
        for (int f = 0; f < count; ++f)
        {
            // One slot per element: values of elements outside the part have none.
            const int e = elementIndices[f];
            if (e < 0 || e >= numElements)
                continue;
            bool added;
            if (scalar)
            {
                BKDataElementResult1D* values = record->Get1DResult(e);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult1D;
                    if (!values)
                        return SetAllocError(location);
                    // Put into its slot before the value is added, so the record already holds it
                    // if adding fails.
                    record->Set1DResult(e, values);
                }
                added = values->AddValue(positions[f], scalars[f]);
            }
            else
            {
                BKDataElementResult3D* values = record->Get3DResult(e);
                if (!values)
                {
                    values = new (std::nothrow) BKDataElementResult3D;
                    if (!values)
                        return SetAllocError(location);
                    record->Set3DResult(e, values);
                }
                // The vector case carries a type for each value, which the scalar case does not
                // have; f runs over all three arrays together.
                added = values->AddValue(positions[f], vectors[f], vectorTypes[f]);
            }
            if (!added)
                return SetAllocError(location);
        }
    }
    return true;
}

// Walks the Results blocks in database order and returns the first match, or null when none fits
// or no database is open. The block remains the database's; callers must not delete it.
JRFxResultBlock* BKDataJRFxInterface::FindResultBlock(int resultType,
                                                      const BKIntPair& resultID) const
{
    if (!m_pDatabase)
        return nullptr;
    const int count = m_pDatabase->GetNumBlocks(JRFX_BT_RESULTS);
    for (int i = 0; i < count; ++i)
    {
        // Blocks whose class is not the expected one give null from the cast and are passed over.
        auto* block = dynamic_cast<JRFxResultBlock*>(m_pDatabase->GetBlock(JRFX_BT_RESULTS, i));
        if (block && block->GetResultType() == resultType && block->GetResultID() == resultID)
            return block;
    }
    return nullptr;
}

int BKDataJRFxInterface::GetGeometryIDOfState(int stateID) const
{
    // Entry i of both lists describes the same state; the shorter length keeps an index found in
    // one valid in the other.
    const int count = m_aiStateIDs.GetCount() < m_aiGeometryIDs.GetCount()
                          ? m_aiStateIDs.GetCount()
                          : m_aiGeometryIDs.GetCount();
    // With a single state its geometry is returned whatever state ID was asked for, without a
    // check that the ID matches.
    if (count == 1)
        return m_aiGeometryIDs[0];
    // The callback supplies the state ID of entry i to the index; the index found is then used in
    // the parallel geometry list.
    const int index = m_stateIDIndex.Find(stateID, count,
                                          [this](int i, int& id)
                                          {
                                              id = m_aiStateIDs[i];
                                              return true;
                                          });
    return index >= 0 ? m_aiGeometryIDs[index] : -1;
}

// Answers from two lists kept per geometry, giving each part's own block and its node block. Calls
// for states that share a geometry reuse them, and -1 is returned whenever there is no answer.
int BKDataJRFxInterface::GetMapResultBlockID(int partIndex, int mapping, int stateID)
{
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetMapResultBlockID()");
    const int geometryID = GetGeometryIDOfState(stateID);
    if (geometryID < 0 || !m_pDatabase)
        return -1;
    // The key is never negative once valid and geometryID is not negative here, so a key of -1
    // always leads to a rebuild.
    if (geometryID != m_iMapGeometryID)
    {
        // The lists belong to no geometry until they are complete, so a failed rebuild
        // never leaves another geometry's key on them.
        m_iMapGeometryID = -1;
        m_aiMapBlockIDs.SetCount(0);
        m_aiMapNodeBlockIDs.SetCount(0);
        auto* geometryBlock = dynamic_cast<JRFxGeometryBlock*>(m_pDatabase->GetGeometryBlock());
        if (!geometryBlock || !geometryBlock->ReadBlock())
            return -1;
        const JRFxGeometryState* state = geometryBlock->FindGeometryState(stateID);
        if (!state || state->GetNumParts() < 1)
            return -1;
        const int numParts = state->GetNumParts();
        if (!m_aiMapBlockIDs.Alloc(numParts, -1, true) ||
            !m_aiMapNodeBlockIDs.Alloc(numParts, -1, true))
        {
            m_aiMapBlockIDs.Free();
            m_aiMapNodeBlockIDs.Free();
            SetAllocError(location);
            return -1;
        }
        for (int i = 0; i < numParts; ++i)
        {
            const JRFxGeometryPart* part = state->GetPart(i);
            const int blockID = part->GetBlockID();
            int nodeBlockID;
            if (part->GetBlockType() == JRFX_BT_ELEMENTS)
            {
                auto* elements = dynamic_cast<JRFxElementBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_ELEMENTS, blockID));
                // Leaving in the middle of the loop is harmless to later calls: the lists are
                // partly filled, but their key is still -1 and the next call starts over.
                if (!elements)
                    return -1;
                // The node block's ID is asked for without a call to ReadBlock on the elements, as
                // nothing else of the element block is needed.
                nodeBlockID = elements->ReadNodeBlockID();
            }
            else if (part->GetBlockType() == JRFX_BT_INDEXED_FACE_SET)
            {
                auto* faces = dynamic_cast<JRFxIndexedFaceSetBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_INDEXED_FACE_SET, blockID));
                if (!faces)
                    return -1;
                nodeBlockID = faces->ReadNodeBlockID();
            }
            else
                return -1;
            m_aiMapBlockIDs[i] = blockID;
            m_aiMapNodeBlockIDs[i] = nodeBlockID;
        }
        // Set as the last step, when every entry of both lists has been written.
        m_iMapGeometryID = geometryID;
    }
    // Tested on every call and not just after a rebuild, since the part index is independent of
    // the cached geometry.
    if (partIndex < 0 || partIndex >= m_aiMapBlockIDs.GetCount())
        return -1;
    // For a part on element block 12 whose nodes are in block 7, the node mapping gives 7 and
    // every other mapping gives 12.
    return mapping == JRFX_MAPPING_NODE ? m_aiMapNodeBlockIDs[partIndex]
                                        : m_aiMapBlockIDs[partIndex];
}

// Turns the part and item IDs of the query into indices. Items are written back one by one, so
// after a failure the earlier items are already converted and the failing one is unchanged.
bool BKDataJRFxInterface::ComputeIndices(BKFEMQuerySpec& query)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::ComputeIndices");
    // With a geometry at hand the query resolves its IDs itself; the rest of the function serves
    // queries without one and goes to the database's blocks.
    if (query.GetGeometry())
    {
        query.ResolveItemIDs();
        return true;
    }

    // Element and node blocks this call loads are released again when it ends.
    struct LoadedBlocks
    {
        // Runs on every way out of the function, error returns included, so none of them needs to
        // release blocks.
        ~LoadedBlocks()
        {
            for (JRFxBlock* block : m_apBlocks)
                block->FreeBlock();
        }
        bool Read(JRFxBlock& block)
        {
            // A block that was read before this call is not entered in the list, so data in use
            // elsewhere is not released. It also means that a block needed by several items is
            // read once.
            if (block.IsDataRead())
                return true;
            // Entered before the read, so that a block whose read fails is released too.
            m_apBlocks.push_back(&block);
            return block.ReadBlock();
        }
        std::vector<JRFxBlock*> m_apBlocks;
    } loaded;

    const int databaseID = m_pDatabase ? m_pDatabase->GetID() : -1;
    const int mapping = query.m_iMapping;
    // A range test over the mapping values: every mapping numbered between these two counts as an
    // element item, which a change to the enumeration has to respect.
    const bool elementItems =
        mapping >= JRFX_MAPPING_ELEMENT && mapping <= JRFX_MAPPING_SURFACENODE;
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        // Works on a copy; nothing reaches the query until the copy is assigned back.
        BKFEMQueryItem item = query.GetItem(k);
        // Part IDs count from 1, so ID 3 becomes index 2. A negative part ID leaves the part index
        // given with the item in force. ID 0 becomes -1, which the range test below turns away.
        if (item.m_iPartID >= 0)
            item.m_iPartIndex = item.m_iPartID - 1;
        if (query.m_aiStateIDs.GetCount() > 0 && item.m_iItemID >= 0)
        {
            auto* geometryBlock =
                m_pDatabase ? dynamic_cast<JRFxGeometryBlock*>(m_pDatabase->GetGeometryBlock())
                            : nullptr;
            if (!geometryBlock)
                return false;
            if (!geometryBlock->ReadBlock())
                return PropagateError(location, geometryBlock, u"(DB ID %d)", databaseID);
            if (geometryBlock->GetNumGeometryStates() < 1)
                return SetError(location, kMissingData,
                                u"No states defined in database geometry. (DB ID %d)", databaseID);
            const JRFxGeometryState* state = geometryBlock->GetGeometryState(0);
            // An item of a part the geometry does not have keeps its item index.
            if (item.m_iPartIndex < 0 || item.m_iPartIndex >= state->GetNumParts())
            {
                query.GetItem(k) = item;
                continue;
            }
            const JRFxGeometryPart* part = state->GetPart(item.m_iPartIndex);
            const int blockID = part->GetBlockID();
            int nodeBlockID = -1;
            if (part->GetBlockType() == JRFX_BT_ELEMENTS)
            {
                auto* elements = dynamic_cast<JRFxElementBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_ELEMENTS, blockID));
                if (!elements)
                    return SetError(location, kBlockNotFound,
                                    u"Element block (block ID %d) not found. (DB ID %d)", blockID,
                                    databaseID);
                // Needed for node items, so it is fetched for either kind, while the element data
                // is loaded only if an element ID must be looked up.
                nodeBlockID = elements->ReadNodeBlockID();
                if (elementItems)
                {
                    if (!loaded.Read(*elements))
                        return PropagateError(location, elements, u"(DB ID %d)", databaseID);
                    const int index = elements->GetElementIndex(item.m_iItemID);
                    // An ID the block does not know is taken as a number counted from 1, so an
                    // unmatched ID 5 becomes index 4.
                    item.m_iItemIndex = index >= 0 ? index : item.m_iItemID - 1;
                }
            }
            else if (part->GetBlockType() == JRFX_BT_INDEXED_FACE_SET)
            {
                auto* faces = dynamic_cast<JRFxIndexedFaceSetBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_INDEXED_FACE_SET, blockID));
                if (!faces)
                    return SetError(location, kBlockNotFound,
                                    u"IFS block (block ID %d) not found. (DB ID %d)", blockID,
                                    databaseID);
                // Read directly and not through the release list, so a face set stays read after
                // the call.
                if (!faces->ReadBlock())
                    return PropagateError(location, faces, u"(DB ID %d)", databaseID);
                nodeBlockID = faces->GetNodeBlockID();
            }
            else
                return false;

            if (mapping == JRFX_MAPPING_NODE)
            {
                auto* nodes = dynamic_cast<JRFxNodeBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_NODES, nodeBlockID));
                if (!nodes)
                    return SetError(location, kBlockNotFound,
                                    u"Node block (block ID %d) not found. (DB ID %d)", nodeBlockID,
                                    databaseID);
                if (!loaded.Read(*nodes))
                    return PropagateError(location, nodes, u"(DB ID %d)", databaseID);
                // Without node IDs the item ID is a number counted from 1, so ID 1 is index 0.
                // With node IDs the look-up's answer is stored as it is, without the fallback used
                // for elements.
                item.m_iItemIndex =
                    nodes->HasNodeIDs() ? nodes->GetIndexOfID(item.m_iItemID) : item.m_iItemID - 1;
            }
        }
        // Also reached when the query has no states or the item has no ID; then only the part
        // index can have changed.
        query.GetItem(k) = item;
    }
    return true;
}
