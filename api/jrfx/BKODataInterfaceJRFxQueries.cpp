// Queries: result values of single nodes and elements for several states and results, read
// straight from the values blocks without loading the states.
#include "BKODataInterfaceJRFx.h"

#include "BKODataValueCollection.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxDatabase.h"
#include "BKONodes.h"
#include "BKOProgress.h"

#include <cfloat>
#include <cstdint>

namespace
{
// The vector answer for an item whose index addresses no value; each component is FLT_MAX, the
// same mark ScalarAt gives for scalars.
const BKVector s_undefinedVector(FLT_MAX, FLT_MAX, FLT_MAX);

// The part of the query's geometry at the index; null without one there.
const BKDataFEMPart* QueryPart(const BKFEMQuerySpec& query, int partIndex)
{
    const BKDataFEMGeometry* geometry = query.GetGeometry();
    // Part indices come from the query and may still be unresolved, so both ends are checked
    // before the geometry is asked.
    if (!geometry || partIndex < 0 || partIndex >= geometry->GetNumParts())
        return nullptr;
    return geometry->GetPart(partIndex);
}

// The node-block position of the part's node: node values are stored per node of the node
// block, while the part holds only the nodes it uses. -1 when the part keeps no positions.
int NodeBlockPosition(const BKDataFEMPart* part, int node)
{
    // Example: if the source indices are {10, 11, 40}, node 2 of the part has its value at
    // position 40 of the node block. Using 2 directly would read another node's value.
    const BKNodes* nodes = part ? part->GetNodes() : nullptr;
    const BKIntArray* positions = nodes ? nodes->GetSourceIndices() : nullptr;
    if (!positions || node < 0 || node >= positions->GetCount())
        return -1;
    return (*positions)[node];
}

// The scalar of the value index for the mapping; FLT_MAX wherever an index does not address
// a value (element-node values: the element's first value plus the node within it).
float ScalarAt(const BKFloatArray& values, int index, int mapping, const BKDataFEMPart* part,
               int node)
{
    // Also catches the -1 of a failed lookup, so callers pass an index on unchecked.
    if (index < 0 || index >= values.GetCount())
        return FLT_MAX;
    if (mapping == JRFX_MAPPING_NODE || mapping == JRFX_MAPPING_ELEMENT)
        return values[index];
    if (mapping != JRFX_MAPPING_ELEMENTNODE)
        return FLT_MAX;
    // For element-node values the index counts elements, not values, so the part's elements are
    // needed to find the value. The element count is tested first, because the node count is asked
    // for that element.
    const BKDataFEMElements* elements = part ? part->GetElements() : nullptr;
    if (!elements || index >= elements->GetNumElements() ||
        node >= elements->GetNumElementNodes(index))
        return FLT_MAX;
    // Example: an element whose values start at 24 has the value of its node 2 at 26. The sum is
    // made in 64 bits so that it cannot wrap before the range check.
    const int64_t at = static_cast<int64_t>(elements->GetElementStart(index)) + node;
    return at < values.GetCount() ? values[static_cast<int>(at)] : FLT_MAX;
}
} // namespace

// Walks every pair of state and result, finds the result block for the pair and hands each values
// block of that state to QueryValues, which appends the answers. On failure the values appended
// before it stay in the collection.
bool BKDataJRFxInterface::Query(BKFEMQuerySpec& query, BKDataValueCollection& values,
                                BKProgress* progress)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::Query");
    if (query.m_iModelID != 1)
        return SetError(location, 1007, u"Only model ID %d is available from the JRFx interface",
                        1);
    if (query.m_iMapping == JRFX_MAPPING_NONE)
        return SetError(location, 1004, u"No mapping specified for query");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    const int databaseID = m_pDatabase->GetID();
    BKProgress::Message(progress, u"Processing Query...");

    // The indices are computed in a copy, so the caller's query keeps its own. Everything below,
    // QueryValues included, must use the copy.
    BKFEMQuerySpec copy;
    if (!copy.Copy(query))
        return SetAllocError(location);
    // Items whose IDs cannot be looked up keep the indices they came with.
    if (!ComputeIndices(copy) && HasError())
        return false;

    const BKIntArray& states = copy.m_aiStateIDs;
    const BKIntArray& results = copy.m_aiResultIDs;
    // 64 bits keep pair * 100 from overflowing: 30 million pairs would already pass the int range.
    // With no states or no results pairs is 0, but then the loop body with the division is never
    // entered.
    const int64_t pairs = static_cast<int64_t>(states.GetCount()) * results.GetCount();
    int64_t pair = 0;
    for (int s = 0; s < states.GetCount(); ++s)
    {
        const int stateID = states[s];
        for (int r = 0; r < results.GetCount(); ++r, ++pair)
        {
            const int resultID = results[r];
            int resultType = -1;
            if (copy.m_iDimension == 1)
                resultType = JRFX_RESULT_SCALAR;
            else if (copy.m_iDimension == 3)
                resultType = JRFX_RESULT_VECTOR;
            else
                return SetError(location, 1200,
                                u"Dimension %d not supported in JRFx Query. (DB "
                                u"ID %d)",
                                copy.m_iDimension, databaseID);
            // Example: 4 states and 5 results make 20 pairs, so pair 7 reports 35. The count
            // advances in the loop header, so skipped pairs are counted too.
            BKProgress::SetPercent(progress, static_cast<int>(pair * 100 / pairs));

            JRFxResultBlock* block =
                FindResultBlock(resultType, BKIntPair(resultID, copy.m_iSectionID));
            if (!block)
                return SetError(location, 1210, u"(DB ID %d)", databaseID);
            if (!block->ReadBlock())
                return PropagateError(location, block, u"(DB ID %d)", databaseID);
            // A state the result block does not list is no error; the pair just adds no values.
            const JRFxStateResult* stateResult = block->FindStateResult(stateID);
            if (!stateResult)
                continue;
            const BKIntArray& blockIDs = stateResult->GetBlockIDs();
            for (int b = 0; b < blockIDs.GetCount(); ++b)
            {
                // The cast gives null both for an ID that names no block and for a block of
                // another type, and both end in the error below.
                auto* valuesBlock = dynamic_cast<JRFxResultValuesBlock*>(
                    m_pDatabase->FindBlock(JRFX_BT_RESULT_VALUES, blockIDs[b]));
                if (!valuesBlock)
                    return SetError(location, 1200,
                                    u"Could not find result values block (block ID %d) "
                                    u"referenced by result block (block ID %d) (DB ID %d)",
                                    blockIDs[b], block->GetID(), databaseID);
                const bool answered = QueryValues(copy, values, *valuesBlock, stateID, resultID);
                // Freed before the answer is checked, so a failed block is released too and the
                // values of one block are dropped before the next is read.
                valuesBlock->FreeBlock();
                if (!answered)
                    return SetErrorChained(location, 1200,
                                           u"Error querying result results from JRFx file.");
            }
        }
    }
    // The loop itself stops short of 100; with 20 pairs its last report is 95.
    BKProgress::SetPercent(progress, 100);
    return true;
}

// Appends the answers of one values block: of all query items it takes those whose part maps to
// the same block as the values do, and leaves the others to the state's other values blocks.
bool BKDataJRFxInterface::QueryValues(const BKFEMQuerySpec& query, BKDataValueCollection& values,
                                      JRFxResultValuesBlock& block, int stateID, int resultID)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::QueryValues()");
    const int databaseID = m_pDatabase ? m_pDatabase->GetID() : -1;
    // The block to map to and the dimension are part of what the block reads.
    if (!block.ReadBlock())
        return PropagateError(location, &block, u"DB ID %d", databaseID);
    // The ID of the block the values are laid over, compared below with the one each item's part
    // maps to.
    const int mapTo = block.GetMapToBlockID();
    if (mapTo < 0)
        return false;
    if (query.m_iDimension != block.GetNumDimensions())
        return SetError(location, 1007,
                        u"Query dimension %d not equal to result block dimension %d (DB ID %d)",
                        query.m_iDimension, block.GetNumDimensions(), databaseID);

    const bool withIDs = block.HasIDs();
    const int mapping = query.m_iMapping;
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        const BKFEMQueryItem& item = query.GetItem(k);
        // The mapped block depends on the part, the mapping and the state, so it is asked for each
        // item.
        if (GetMapResultBlockID(item.m_iPartIndex, mapping, stateID) != mapTo)
            continue;
        const BKDataFEMPart* part = QueryPart(query, item.m_iPartIndex);
        // Node values lie in node-block order, like the results laid onto the parts.
        int index = item.m_iItemIndex;
        // A block with its own ID list is searched by the item's ID, and the list's order decides
        // the position. Without one, node items go through the node block and other items use
        // their index as it is.
        if (withIDs)
            index = block.GetIndexOfID(item.m_iItemID);
        else if (mapping == JRFX_MAPPING_NODE)
            index = NodeBlockPosition(part, item.m_iItemIndex);

        BKDataValue value;
        // The record's first field carries the answer's model.
        value.m_iQueryKind = query.m_iModelID;
        value.m_iResultID = resultID;
        value.m_iStateID = stateID;
        value.m_iPartID = item.m_iPartID;
        // An item without an ID reports its one-based index instead: index 0 is reported as 1.
        value.m_iItemID = item.m_iItemID >= 0 ? item.m_iItemID : item.m_iItemIndex + 1;
        value.m_bFlag = item.m_bFlag;
        if (query.m_iDimension == 1)
        {
            const BKFloatArray* scalars = block.GetScalarValues();
            if (!scalars)
                continue;
            value.AddComponent(ScalarAt(*scalars, index, mapping, part, item.m_bFlag));
        }
        else
        {
            const BKVectorArray* vectors = block.GetVectorValues();
            if (!vectors)
                continue;
            // An index out of range still adds a record, holding the undefined vector, so the item
            // does not vanish from the answer.
            value.SetVector(index >= 0 && index < vectors->GetCount() ? (*vectors)[index]
                                                                      : s_undefinedVector);
        }
        if (values.AddValue(value) < 0)
            return SetAllocError(location);
    }
    return true;
}
