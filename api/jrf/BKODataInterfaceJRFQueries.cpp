// Queries: result values of single nodes and elements for several states and results, read
// straight from the "*RESULTS" blocks without loading the states, and the part and item
// indices the queries resolve against the geometry block.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKODataValueCollection.h"
#include "BKOFEMElements.h"
#include "BKOFEMPart.h"
#include "BKOJRFElementBlocks.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFStepBlocks.h"
#include "BKONodes.h"

#include <cfloat>

using namespace jrfinterface;

namespace
{
int JRFResultMappingFromData(int mapping)
{
    switch (mapping)
    {
    case 1:
        return JRF_MAP_PER_NODE;
    case 2:
        return JRF_MAP_PER_ELEMENT;
    case 3:
        return JRF_MAP_PER_ELEMENT_NODE;
    case 4:
        return JRF_MAP_PER_ELEMENT_FACE;
    case 5:
        return JRF_MAP_PER_ELEMENT_FACE_NODE;
    case 6:
        return JRF_MAP_PER_FACE;
    default:
        return -1;
    }
}
} // namespace

bool BKDataJRFInterface::Query(BKFEMQuerySpec& query, BKDataValueCollection& values,
                               BKProgress* progress)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::Query");
    if (query.m_iModelID != 1)
        return SetError(location, kInconsistentData,
                        "Only model %d is avalable from the JRF interface", 1);
    if (query.m_iMapping == 99)
        return SetError(location, 1004, "No mapping specified");
    BKProgress::Message(progress, u"Processing Query...");
    BKFEMQuerySpec copy;
    if (!copy.Copy(query))
        return SetAllocError(location);
    ComputeIndices(copy);
    const BKIntArray& states = copy.m_aiStateIDs;
    const BKIntArray& results = copy.m_aiResultIDs;
    const int total = states.GetCount() * results.GetCount();
    int pair = 0;
    for (int si = 0; si < states.GetCount(); ++si)
    {
        const int stateID = states[si];
        for (int ri = 0; ri < results.GetCount(); ++ri, ++pair)
        {
            const int resultID = results[ri];
            BKProgress::SetPercent(progress, pair * 100 / total);
            JRFKavrioResultStepBlock* block = nullptr;
            const char16_t* keyword = u"*KAVRIOSCALAR";
            if (copy.m_iDimension == 1)
                block = FindScalarBlock(resultID, copy.m_iSectionID);
            else if (copy.m_iDimension == 3)
            {
                block = FindVectorBlock(resultID, copy.m_iSectionID);
                keyword = u"*KAVRIOVECTOR";
            }
            else
                return SetError(location, kJRFError, "Dimension %d not supported in JRF Query.",
                                copy.m_iDimension);
            if (!block)
                return SetError(location, kBlockNotFound, BKString());
            if (!block->ReadBlock())
                return PropagateError(location, block, BKString());
            if (!ApplyListedBlocks(*this, location, *m_pParser, *block, GetStateIndex(stateID),
                                   JRF_RESULTS, keyword,
                                   u"Error querying scalar results from JRF file.", nullptr,
                                   [&](JRFBlock& data)
                                   {
                                       auto* b = dynamic_cast<JRFResultBlock*>(&data);
                                       return b && QueryValues(copy, values, *b, stateID, resultID);
                                   }))
                return false;
        }
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

bool BKDataJRFInterface::QueryValues(const BKFEMQuerySpec& query, BKDataValueCollection& values,
                                     JRFResultBlock& block, int stateID, int resultID)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::QueryValues");
    const int target = block.GetMapToBlockID(JRFResultMappingFromData(query.m_iMapping));
    if (target < 0 || block.GetDimension() != query.m_iDimension)
        return true;
    const BKDataFEMGeometry* geometry = query.GetGeometry();
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        const BKFEMQueryItem& item = query.GetItem(k);
        if (GetPartBlockID(item.m_iPartIndex, query.m_iMapping, stateID) != target)
            continue;
        if (!block.IsDataRead() && !block.ReadBlock())
            return PropagateError(location, &block, BKString());
        BKDataValue value;
        value.m_iQueryKind = query.m_iQueryKind;
        value.m_iResultID = resultID;
        value.m_iStateID = stateID;
        value.m_iPartID = item.m_iPartID;
        value.m_iItemID = item.m_iItemID >= 0 ? item.m_iItemID : item.m_iItemIndex + 1;
        value.m_bFlag = item.m_bFlag;
        const bool ids = block.HasIDs();
        int g = ids ? block.GetIndexOfID(item.m_iItemID) : item.m_iItemIndex;
        // Item and part indices come from outside: anything that does not name a value of
        // the block answers undefined.
        const BKDataFEMPart* part =
            geometry && item.m_iPartIndex >= 0 && item.m_iPartIndex < geometry->GetNumParts()
                ? geometry->GetPart(item.m_iPartIndex)
                : nullptr;
        if (query.m_iDimension == 1)
        {
            if (!ids && query.m_iMapping == 1)
            {
                const BKIntArray* original =
                    part && part->GetNodes() ? part->GetNodes()->GetSourceIndices() : nullptr;
                g = original && g >= 0 && g < original->GetCount() ? (*original)[g] : -1;
            }
            const BKFloatArray& v = block.m_aScalarValues;
            float component = FLT_MAX;
            if (g >= 0 && g < v.GetCount())
            {
                if (query.m_iMapping == 1 || query.m_iMapping == 2)
                    component = v[g];
                else if (query.m_iMapping == 3)
                {
                    const BKDataFEMElements* elements = part ? part->GetElements() : nullptr;
                    if (elements && g < elements->GetNumElements() &&
                        item.m_bFlag < elements->GetNumElementNodes(g))
                    {
                        const int64_t at =
                            static_cast<int64_t>(elements->GetElementStart(g)) + item.m_bFlag;
                        component = at < v.GetCount() ? v[static_cast<int>(at)] : FLT_MAX;
                    }
                }
            }
            value.AddComponent(component);
        }
        else
        {
            const BKVectorArray& v = block.m_aVectorValues;
            value.SetVector(g >= 0 && g < v.GetCount() ? v[g]
                                                       : BKVector(FLT_MAX, FLT_MAX, FLT_MAX));
        }
        if (values.AddValue(value) < 0)
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::ComputeIndices(BKFEMQuerySpec& query)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::ComputeIndices");
    if (query.GetGeometry())
        return query.ResolveItemIDs();
    for (int k = 0; k < query.GetNumItems(); ++k)
    {
        BKFEMQueryItem& item = query.GetItem(k);
        int p = item.m_iPartIndex;
        if (item.m_iPartID >= 0)
            p = item.m_iPartID - 1;
        int index = item.m_iItemIndex;
        const int d = item.m_iItemID;
        if (query.m_aiStateIDs.GetCount() > 0 && d >= 0)
        {
            const int stateIndex = GetStateIndex(query.m_aiStateIDs[0]);
            auto* geometry =
                FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
            if (!geometry)
                return SetError(location, kJRFError,
                                "Kavrio Geometry Block (*KAVRIOGEOMETRY) with id = %d not found "
                                "in JRF file.",
                                kGeometryBlockID);
            const int record = geometry->FindStepIndex(stateIndex);
            const int ni = record >= 0 ? geometry->GetNumIFSParts(record) : 0;
            int nodeBlockID = -1;
            if (p < ni)
            {
                const int id = geometry->GetIFSBlockID(stateIndex, p);
                auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(m_pParser, JRF_INDEXEDFACESET, id);
                if (!ifs)
                    return SetError(location, kJRFError, "Cannot find IFS block %d.", id);
                nodeBlockID = ifs->GetNodeBlockID();
            }
            else
            {
                const int id = geometry->GetElementBlockID(stateIndex, p);
                auto* elements = FindTyped<JRFElementBlock>(m_pParser, JRF_ELEMENTS, id);
                if (!elements)
                    return SetError(location, kJRFError, "Cannot find element block %d.", id);
                if (query.m_iMapping >= 2 && query.m_iMapping <= 5)
                {
                    if (!elements->ReadBlock())
                        return PropagateError(location, elements, BKString());
                    const int found = elements->FindElementIndex(d);
                    index = found >= 0 ? found : d - 1;
                }
                nodeBlockID = elements->GetNodeBlockID();
            }
            if (query.m_iMapping == 1)
            {
                auto* nodes = FindTyped<JRFNodeBlock>(m_pParser, JRF_NODES, nodeBlockID);
                if (!nodes)
                    return SetError(location, kJRFError, "Cannot find node block %d.", nodeBlockID);
                if (!nodes->ReadBlock())
                    return PropagateError(location, nodes, BKString());
                index = nodes->HasNodeIDs() ? nodes->GetNodeIDs().Find(d) : d - 1;
            }
        }
        item.m_iPartIndex = p;
        item.m_iItemIndex = index;
    }
    return true;
}

int BKDataJRFInterface::GetPartBlockID(int partIndex, int mapping, int stateID)
{
    const int stateIndex = GetStateIndex(stateID);
    if (stateIndex < 0)
        return -1;
    const int geometryID = GetGeometryIDOfState(stateIndex);
    if (geometryID != m_iCacheGeometryID)
    {
        m_aiCachePartBlockIDs.Free();
        m_aiCacheNodeBlockIDs.Free();
        m_iCacheGeometryID = -1;
        auto* geometry =
            FindTyped<JRFKavrioGeometryBlock>(m_pParser, JRF_KAVRIOGEOMETRY, kGeometryBlockID);
        const int record = geometry ? geometry->FindStepIndex(stateIndex) : -1;
        if (record < 0)
            return -1;
        const int ni = geometry->GetNumIFSParts(record);
        const int total = ni + geometry->GetNumElementParts(record);
        if (total == 0 || !m_aiCachePartBlockIDs.Alloc(total, -1, true) ||
            !m_aiCacheNodeBlockIDs.Alloc(total, -1, true))
            return -1;
        for (int j = 0; j < total; ++j)
        {
            JRFBlock* block = nullptr;
            int nodeBlockID = -1;
            if (j < ni)
            {
                auto* ifs = FindTyped<JRFIndexedFaceSetBlock>(
                    m_pParser, JRF_INDEXEDFACESET, geometry->GetIFSBlockID(stateIndex, j));
                nodeBlockID = ifs ? ifs->GetNodeBlockID() : -1;
                block = ifs;
            }
            else
            {
                auto* elements = FindTyped<JRFElementBlock>(
                    m_pParser, JRF_ELEMENTS, geometry->GetElementBlockID(stateIndex, j));
                nodeBlockID = elements ? elements->GetNodeBlockID() : -1;
                block = elements;
            }
            // A part whose block the file lacks matches no result block.
            m_aiCachePartBlockIDs[j] = block ? block->GetID() : -2;
            m_aiCacheNodeBlockIDs[j] = block ? nodeBlockID : -2;
        }
        m_iCacheGeometryID = geometryID;
    }
    if (partIndex < 0 || partIndex >= m_aiCachePartBlockIDs.GetCount())
        return -1;
    return mapping == 1 ? m_aiCacheNodeBlockIDs[partIndex] : m_aiCachePartBlockIDs[partIndex];
}
