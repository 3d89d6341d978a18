// What a JRFx database holds, read into the data model's metadata before any state loads:
// the geometry of each state with its parts, the results with their sections, the
// transformations, the states and the sets. The geometry pass also records which geometry
// each state uses, for the later geometry, result and query requests.
#include "BKODataInterfaceJRFx.h"

#include "BKOJRFxBlocksGeometry.h"
#include "BKOJRFxBlocksResults.h"
#include "BKOJRFxBlocksSet.h"
#include "BKOJRFxBlocksStateInfo.h"
#include "BKOJRFxBlocksTransformations.h"
#include "BKOJRFxDatabase.h"
#include "BKOMetaData.h"
#include "BKOProgress.h"

#include <new>
#include <unordered_map>

namespace
{
// A new record appended to an owning info list; null when either allocation fails.
template <class Info> Info* AppendInfo(BKTemplateINPArray_NRP<Info>& infos)
{
    Info* info = new (std::nothrow) Info;
    if (info && !infos.Add(info))
    {
        delete info;
        return nullptr;
    }
    return info;
}

template <class Info> int FindInfo(const BKTemplateINPArray_NRP<Info>& infos, int id)
{
    for (int i = 0; i < infos.GetCount(); ++i)
        if (infos.Get(i) && infos.Get(i)->m_iID == id)
            return i;
    return -1;
}

const char16_t* YesNo(bool flag)
{
    return flag ? u"Yes" : u"No";
}

// The Geometry block read into memory, or null with the error recorded in the holder.
JRFxGeometryBlock* ReadGeometryBlock(BKErrorBase& holder, JRFxDatabase* database,
                                     const BKString& location)
{
    auto* block =
        database ? dynamic_cast<JRFxGeometryBlock*>(database->GetGeometryBlock()) : nullptr;
    if (!block)
    {
        holder.SetError(location, 1257, u"No geometry block found (DB ID %d)",
                        database ? database->GetID() : -1);
        return nullptr;
    }
    // The message is followed by the cause's own text, hence no closing bracket.
    if (!block->ReadBlock())
    {
        holder.PropagateError(location, block, u"(DB ID %d", database->GetID());
        return nullptr;
    }
    return block;
}
} // namespace

bool BKDataJRFxInterface::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    return GetFileDetails(metaData, progress);
}

bool BKDataJRFxInterface::HasGeometryBlock() const
{
    return m_pDatabase && m_pDatabase->GetGeometryBlock() != nullptr;
}

bool BKDataJRFxInterface::HasPrecomputedItems() const
{
    return m_pDatabase && m_pDatabase->GetNumBlocks(JRFX_BT_PRECOMPUTED_ITEM) > 0;
}

bool BKDataJRFxInterface::GetFileDetails(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetFileDetails()");
    if (!metaData)
        return SetError(location, 1004, u"No metadata to fill");
    if (!m_pDatabase)
        return SetError(location, 1808, u"No database opened");
    BKDatabaseMetaData& m = *metaData;
    BKProgress::SetPercent(progress, 0);
    if (!HasGeometryBlock())
        return true;
    if (!GetGeometryInfo(m))
        return false;
    BKProgress::SetPercent(progress, 14);
    if (!GetResultInfo(m))
        return false;
    BKProgress::SetPercent(progress, 28);
    if (!GetTransformationInfo(m))
        return false;
    BKProgress::SetPercent(progress, 42);
    if (!GetStateInfo(m))
        return false;
    BKProgress::SetPercent(progress, 57);
    if (!GetResultSectionInfo(m))
        return false;
    BKProgress::SetPercent(progress, 71);
    if (!GetSetInfo(m))
        return false;
    BKProgress::SetPercent(progress, 85);

    BKDataFEMModelInfo* model = AppendInfo(m.m_apFEMModelInfo);
    if (!model)
        return SetAllocError(location);
    model->m_iID = 1;
    model->m_sName = BKString();
    model->m_bReadFromInterface = true;
    m.m_stepKind = 4;
    m.m_sStepLabel = u"Step";
    m.m_bHasPrecomputedItems = HasPrecomputedItems() ? 1 : 0;

    bool compressed = false, isSigned = false, encrypted = false, binary = false;
    if (m_pAccess)
        m_pAccess->GetFileDetails(&compressed, &isSigned, &encrypted, &binary);
    m.m_sFileDetails =
        BKString::Formatted(u"Compressed : %s Signed : %s Encrypted : %s Binary : %s",
                            YesNo(compressed), YesNo(isSigned), YesNo(encrypted), YesNo(binary));

    if (m.m_apStateInfo.GetCount() > 0 && m.m_apStateInfo.Get(0) &&
        m.m_apStateInfo.Get(0)->GetName().Find(BKString(u"time"), 0, true, false) >= 0)
    {
        m.m_stepKind = 1;
        m.m_sStepLabel = u"Time";
    }
    BKProgress::SetPercent(progress, 100);
    return true;
}

bool BKDataJRFxInterface::GetGeometryInfo(BKDatabaseMetaData& metaData)
{
    BKDataFEMGeometryInfoINPArray& infos = metaData.m_apFEMGeometryInfo;
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetGeometryInfo()");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    JRFxGeometryBlock* block = ReadGeometryBlock(*this, m_pDatabase, location);
    if (!block)
        return false;
    const int databaseID = m_pDatabase->GetID();

    infos.DeleteItemsFrom(0, -1);
    const int numStates = block->GetNumGeometryStates();
    m_aiStateIDs.Free();
    m_aiGeometryIDs.Free();
    if (numStates > 0 && (!m_aiStateIDs.Alloc(numStates) || !m_aiGeometryIDs.Alloc(numStates)))
        return SetAllocError(location);

    // The part IDs of the first definition, position by position; every later definition
    // must list the same parts in the same order.
    BKIntArray referenceOrder;
    const int unset = -2;
    int referenceCount = 0;
    // The first index of each state and geometry ID so far, hashed: a search of the lists
    // per state would make a file of many states cost their square.
    std::unordered_map<int, int> stateIndex;
    std::unordered_map<int, int> geometryIndex;
    for (int i = 0; i < numStates; ++i)
    {
        const JRFxGeometryState* state = block->GetGeometryState(i);
        const int stateID = state->GetStateID();
        const int geometryID = state->GetGeometryID();
        const auto [usedState, newState] = stateIndex.emplace(stateID, i);
        if (!newState)
            return SetError(location, 1400,
                            u"State at Idx %d has state ID %d, which is already in use by state "
                            u"at Idx %d (DB ID %d)",
                            i, stateID, usedState->second, databaseID);
        const auto [usedGeometry, newGeometry] = geometryIndex.emplace(geometryID, i);
        if (!newGeometry)
            return SetError(location, 1400,
                            u"State at Idx %d has geometry ID %d, which is already in use by "
                            u"state at Idx %d (DB ID %d)",
                            i, geometryID, usedGeometry->second, databaseID);

        auto* info = new (std::nothrow) BKDataFEMGeometryInfo;
        if (!info)
            return SetAllocError(location);
        if (!info->m_aiIDs.Add(geometryID) || !m_aiStateIDs.Add(stateID) ||
            !m_aiGeometryIDs.Add(geometryID))
        {
            delete info;
            return SetAllocError(location);
        }
        info->m_sName = block->GetName();

        const int numParts = state->GetNumParts();
        if (i == 0)
        {
            referenceCount = numParts;
            if (numParts > 0 && !referenceOrder.Alloc(numParts))
            {
                delete info;
                return SetAllocError(location);
            }
            for (int j = 0; j < numParts; ++j)
                referenceOrder.Add(unset);
        }
        else if (numParts != referenceCount)
        {
            delete info;
            return SetError(location, 1400,
                            u"State ID %d defines %d parts, differing from a previous definition "
                            u"(%d parts) (DB ID %d)",
                            stateID, numParts, referenceCount, databaseID);
        }

        for (int j = 0; j < numParts; ++j)
        {
            const JRFxGeometryPart* part = state->GetPart(j);
            const int partID = part->GetPartID();
            if (partID < -1)
            {
                delete info;
                return SetError(location, 1400,
                                u"State ID %d defined invalid part ID %d for part at Idx %d "
                                u"(DB ID %d)",
                                stateID, partID, j, databaseID);
            }
            if (referenceOrder[j] == unset)
                referenceOrder[j] = partID;
            else if (referenceOrder[j] != partID)
            {
                const int expected = referenceOrder[j];
                delete info;
                return SetError(location, 1400,
                                u"State ID %d defined a part ordering different from a previous "
                                u"definition (Part at Idx %d has ID %d, expected %d) (DB ID %d)",
                                stateID, j, partID, expected, databaseID);
            }
            BKDataFEMPartInfo* partInfo = AppendInfo(info->m_apPartInfo);
            if (!partInfo)
            {
                delete info;
                return SetAllocError(location);
            }
            partInfo->m_iID = partID == -1 ? j + 1 : partID;
            partInfo->m_sName = part->GetPartName().IsEmpty()
                                    ? BKString::Formatted(u"Part %d", partInfo->m_iID)
                                    : part->GetPartName();
        }
        if (!infos.Add(info))
        {
            delete info;
            return SetAllocError(location);
        }
    }
    return true;
}

bool BKDataJRFxInterface::GetResultInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetResultInfo()");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    const int databaseID = m_pDatabase->GetID();
    metaData.m_apScalarInfo.DeleteItemsFrom(0, -1);
    metaData.m_apVectorInfo.DeleteItemsFrom(0, -1);
    metaData.m_apDisplacementInfo.DeleteItemsFrom(0, -1);
    metaData.m_apElementResultInfo.DeleteItemsFrom(0, -1);

    const int numBlocks = m_pDatabase->GetNumBlocks(JRFX_BT_RESULTS);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto* block = dynamic_cast<JRFxResultBlock*>(m_pDatabase->GetBlock(JRFX_BT_RESULTS, b));
        if (!block)
            continue;
        const int blockID = block->GetID();
        if (!block->ReadBlock())
            return PropagateError(location, block, u"(DB ID %d", databaseID);
        const int resultID = block->GetResultID().first;
        const int sectionID = block->GetResultID().second;
        if (resultID < 0)
            return SetError(location, 1007,
                            u"Illegal result ID %d found in result block (block ID %d) (DB ID %d)",
                            resultID, blockID, databaseID);
        if (block->GetName().IsEmpty())
            return SetError(location, 1007,
                            u"Result block (block ID %d) has empty result name (DB ID %d)", blockID,
                            databaseID);

        const int type = block->GetResultType();
        BKDataResultInfoINPArray* infos = nullptr;
        switch (type)
        {
        case 0:
            infos = &metaData.m_apScalarInfo;
            break;
        case 1:
            infos = &metaData.m_apVectorInfo;
            break;
        case 2:
            infos = &metaData.m_apDisplacementInfo;
            break;
        case 5:
            infos = &metaData.m_apElementResultInfo;
            break;
        default:
            return SetError(location, 1007,
                            u"Illegal result type %d found in result block (block ID %d) "
                            u"(DB ID %d)",
                            type, blockID, databaseID);
        }

        // Every displacement block is checked, not only the first of its result: a later one
        // with a section would otherwise give a displacement sections.
        if (type == 2)
        {
            if (block->GetMapping() != 1)
                return SetError(location, 1007,
                                u"Displacement result (result block ID %d) is not a nodal "
                                u"result. (DB ID %d)",
                                blockID, databaseID);
            if (sectionID != -1)
                return SetError(location, 1007,
                                u"Displacement result (result block ID %d) uses a section ID "
                                u"%d, not supported. (DB ID %d)",
                                blockID, sectionID, databaseID);
        }

        const int found = FindInfo(*infos, resultID);
        BKDataResultInfo* info = found >= 0 ? infos->Get(found) : nullptr;
        if (!info)
        {
            info = AppendInfo(*infos);
            if (!info)
                return SetAllocError(location);
            info->m_iID = resultID;
            info->m_sName = block->GetName();
            info->m_resultType = type;
            info->m_iParentID = -1;
            info->m_bGroup = false;
            info->m_mapping = block->GetMapping();
            if (type == 2)
            {
                info->m_fScaleFactor = block->GetDefaultScaleFactor();
                info->m_bHasScaleFactor = true;
            }
            if (sectionID == -1)
                continue;
        }
        if (sectionID < 0)
            return SetError(location, 1007,
                            u"Result (block ID %d) uses the result ID %d which has already been "
                            u"used. (DB ID %d)",
                            blockID, resultID, databaseID);
        if (info->m_aiSectionIDs.Find(sectionID) >= 0)
            return SetError(location, 1007,
                            u"Result block (block ID %d) uses the result section ID %d which has "
                            u"already been used. (DB ID %d)",
                            blockID, sectionID, databaseID);
        if (!info->m_aiSectionIDs.Add(sectionID))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFxInterface::GetTransformationInfo(BKDatabaseMetaData& metaData)
{
    BKDataTransformationInfoINPArray& infos = metaData.m_apTransformationInfo;
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetTransformationInfo()");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    const int databaseID = m_pDatabase->GetID();
    infos.DeleteItemsFrom(0, -1);
    const int numBlocks = m_pDatabase->GetNumBlocks(JRFX_BT_TRANSFORMATION_RESULTS);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto* block = dynamic_cast<JRFxTransformationResultsBlock*>(
            m_pDatabase->GetBlock(JRFX_BT_TRANSFORMATION_RESULTS, b));
        if (!block)
            continue;
        const int blockID = block->GetID();
        if (!block->ReadBlock())
            return PropagateError(location, block, u"(DB ID %d", databaseID);
        const int resultID = block->GetResultID();
        if (resultID < 0)
            return SetError(location, 1007,
                            u"Transformation result block (block ID %d) uses invalid result ID "
                            u"%d (DB ID %d)",
                            blockID, resultID, databaseID);
        if (FindInfo(infos, resultID) >= 0)
            return SetError(location, 1007,
                            u"Transformation result block (block ID %d) uses non unique result "
                            u"ID %d (DB ID %d)",
                            blockID, resultID, databaseID);
        BKDataTransformationInfo* info = AppendInfo(infos);
        if (!info)
            return SetAllocError(location);
        info->m_iID = resultID;
        info->m_sName = block->GetName();
    }
    return true;
}

bool BKDataJRFxInterface::GetStateInfo(BKDatabaseMetaData& metaData)
{
    BKDataStateInfoINPArray& infos = metaData.m_apStateInfo;
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetStateInfo()");
    if (!m_pDatabase)
        return SetError(location, 1808, BKString());
    const int databaseID = m_pDatabase->GetID();
    auto* states = dynamic_cast<JRFxStateInfoBlock*>(m_pDatabase->GetStateInfoBlock());
    if (!states)
        return SetError(location, 1257, u"No state info block found (DB ID %d)", databaseID);
    if (!states->ReadBlock())
        return PropagateError(location, states, u"(DB ID %d", databaseID);
    JRFxGeometryBlock* geometry = ReadGeometryBlock(*this, m_pDatabase, location);
    if (!geometry)
        return false;

    infos.DeleteItemsFrom(0, -1);
    const int s = states->GetNumStates();
    const int g = geometry->GetNumGeometryStates();
    if (s == 0)
        return SetError(location, 1257,
                        u"State info block defines no states, at least one state definition is "
                        u"required. (DB ID %d)",
                        databaseID);
    if (g >= 2 && s != g)
        return SetError(location, 1257,
                        u"State info block defines %d states, and the geometry block %d "
                        u"states.\nIf the geometry changes per state, it has to be defined for "
                        u"every state. (DB ID %d)",
                        s, g, databaseID);

    for (int i = 0; i < s; ++i)
    {
        const JRFxStateInfo* state = states->GetState(i);
        const JRFxGeometryState* definition = geometry->FindGeometryState(state->GetID());
        if (!definition)
            return SetError(location, 1257, u"State ID %d has no geometry definition (DB ID %d)",
                            state->GetID(), databaseID);
        BKDataStateInfo* info = AppendInfo(infos);
        if (!info)
            return SetAllocError(location);
        info->m_iID = state->GetID();
        info->m_sName = state->GetName();
        info->m_fRefValue = state->GetRefValue();
        info->m_stateType = state->GetRefType();
        info->m_bGroup = state->GetGroup();
        info->m_iParentID = state->GetParentID();
        if (!info->m_aiModelIDs.Add(1) || !info->m_aiGeometryIDs.Add(definition->GetGeometryID()))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFxInterface::GetResultSectionInfo(BKDatabaseMetaData& metaData)
{
    BKDataResultSectionInfoINPArray& sections = metaData.m_apResultSectionInfo;
    const BKString location =
        BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetResultSectionInfo()");
    for (const BKDataResultInfoINPArray* results :
         {&metaData.m_apScalarInfo, &metaData.m_apVectorInfo})
    {
        for (int r = 0; r < results->GetCount(); ++r)
        {
            const BKDataResultInfo* result = results->Get(r);
            if (!result)
                continue;
            for (int k = 0; k < result->m_aiSectionIDs.GetCount(); ++k)
            {
                const int sectionID = result->m_aiSectionIDs[k];
                if (sectionID < 0 || FindInfo(sections, sectionID) >= 0)
                    continue;
                BKDataResultSectionInfo* section = AppendInfo(sections);
                if (!section)
                    return SetAllocError(location);
                section->m_iID = sectionID;
                section->m_sName = BKString::Formatted(u"Section %d", sectionID);
            }
        }
    }
    return true;
}

bool BKDataJRFxInterface::GetSetInfo(BKDatabaseMetaData& metaData)
{
    BKDataSetInfoINPArray& infos = metaData.m_apSetInfo;
    const BKString location = BK_JRFX_INTERFACE_LOCATION("BKDataJRFxInterface::GetSetInfo()");
    if (!ReadGeometryBlock(*this, m_pDatabase, location))
        return false;
    const int databaseID = m_pDatabase->GetID();
    infos.DeleteItemsFrom(0, -1);
    const int numBlocks = m_pDatabase->GetNumBlocks(JRFX_BT_SET);
    for (int b = 0; b < numBlocks; ++b)
    {
        auto* block = dynamic_cast<JRFxSetBlock*>(m_pDatabase->GetBlock(JRFX_BT_SET, b));
        if (!block)
            continue;
        if (!block->ReadMetaData())
            return PropagateError(location, block, u"(DB ID %d", databaseID);
        BKDataSetInfo* info = AppendInfo(infos);
        if (!info)
            return SetAllocError(location);
        info->m_iID = block->GetSetID();
        info->m_sName = block->GetName();
        info->m_type = block->GetSetType();
        info->m_iNumItems = block->GetTotalNumItems();
    }
    return true;
}
