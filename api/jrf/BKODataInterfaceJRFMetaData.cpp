// What a JRF file holds, read into the data model's metadata before any state loads: the
// geometry of each step with its parts, the results with their sections, the transformations,
// the states, the sets, and whether precomputed items are stored.
#include "BKODataInterfaceJRF.h"

#include "BKODataInterfaceJRFInternal.h"
#include "BKOJRFGeometryBlocks.h"
#include "BKOJRFMiscBlocks.h"
#include "BKOJRFSetBlock.h"
#include "BKOJRFStepBlocks.h"
#include "BKOJRFTransformBlocks.h"
#include "BKOJRFWords.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOMetaData.h"
#include "BKOPartAttributes.h"
#include "BKOSystem.h"

#include <new>
#include <unordered_map>

using namespace jrfinterface;

namespace
{
BKString NameOrDescription(const BKString& name, const BKString& description)
{
    return name.IsEmpty() ? description : name;
}

// A part info with its name, as the heap holds them.
constexpr uint64_t kPartInfoBytes = sizeof(BKDataFEMPartInfo) + 64;

template <class INFO> INFO* NewInfo(BKTemplateINPArray_NRP<INFO>& infos)
{
    INFO* info = new (std::nothrow) INFO;
    if (info && !infos.Add(info))
    {
        delete info;
        return nullptr;
    }
    return info;
}

// A new entry of a result list with its id, name, result type and mapping; null when the list
// cannot grow.
BKDataResultInfo* AddResultInfo(BKDataResultInfoINPArray& infos, int id, const BKString& name,
                                int32_t resultType, int32_t mapping)
{
    BKDataResultInfo* info = NewInfo(infos);
    if (info)
    {
        info->m_iID = id;
        info->m_sName = name;
        info->m_resultType = resultType;
        info->m_mapping = mapping;
    }
    return info;
}

// Adds the pair to the map; false when there is no memory for it.
template <class VALUE> bool Remember(std::unordered_map<int, VALUE>& map, int id, VALUE value)
{
    try
    {
        map.emplace(id, value);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

bool ContainsTime(const BKString& name)
{
    BKString lower = name;
    lower.MakeLower();
    return lower.Find(BKString(u"time")) >= 0;
}
} // namespace

bool BKDataJRFInterface::HasPrecomputedItems()
{
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_INTERNALSTRING); ++b)
    {
        auto* block = GetTyped<JRFInternalStringBlock>(m_pParser, JRF_INTERNALSTRING, b);
        if (!block || !block->ReadBlock())
            continue;
        JRFLineWords words(block->GetText());
        const char16_t* word = nullptr;
        int length = 0;
        if (!words.Next(word, length))
            continue;
        BKString first;
        first.Set(word, length);
        if (first == u"%CUTPLANE" || first == u"%ISOSURFACE" || first == u"%PARTICLETRACE" ||
            first == u"%CUTSURFACE")
            return true;
    }
    return false;
}

bool BKDataJRFInterface::ReadMetaData(BKDatabaseMetaData* metaData, BKProgress* progress)
{
    return GetFileDetails(metaData, progress);
}

bool BKDataJRFInterface::GetFileDetails(BKDatabaseMetaData* metaData, BKProgress*)
{
    if (!metaData)
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::GetFileDetails"));
    if (!HasGeometryBlock())
        return true;
    BKDatabaseMetaData& m = *metaData;
    if (!GetGeometryInfo(m) || !GetScalarResultInfo(m) || !GetVectorResultInfo(m) ||
        !GetDisplacementInfo(m) || !GetElementResultInfo(m) || !GetVisibilityResultInfo(m) ||
        !GetTransformationInfo(m) || !GetStateInfo(m) || !GetResultSectionInfo(m) || !GetSetInfo(m))
        return false;
    BKDataFEMModelInfo* model = NewInfo(m.m_apFEMModelInfo);
    if (!model)
        return SetAllocError(BK_LOCATION("BKDataJRFInterface::GetFileDetails"));
    model->m_iID = 1;
    model->m_bReadFromInterface = true;
    m.m_stepKind = 4;
    m.m_sStepLabel = u"Step";
    m.m_bHasPrecomputedItems = HasPrecomputedItems() ? 1 : 0;
    if (m_pParser->IsASCII())
        m.m_sFileDetails = u"JRF ASCII file";
    else
    {
        m.m_sFileDetails =
            m_pParser->IsVessaFile() ? u"JRF Vessa file (binary)" : u"JRF Binary file";
        if (m_pParser->IsCompressed())
            m.m_sFileDetails += u" [Compressed]";
    }
    if (m.m_apStateInfo.GetCount() > 0 && ContainsTime(m.m_apStateInfo.Get(0)->GetName()))
    {
        m.m_stepKind = 1;
        m.m_sStepLabel = u"Time";
    }
    return true;
}

bool BKDataJRFInterface::GetGeometryInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetGeometryInfo()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    metaData.m_apFEMGeometryInfo.DeleteItemsFrom(0, -1);
    // Each step has a part info per part, so that a few words of the file (a range in each
    // of many steps) can stand for more infos than the machine holds: they are counted first.
    int64_t numPartInfos = 0;
    for (int j = 0; j < geometry->GetNumSteps(); ++j)
        numPartInfos += int64_t(geometry->GetNumIFSParts(j)) + geometry->GetNumElementParts(j);
    const uint64_t budget = GetLibraryInstance() ? GetLibraryInstance()->GetModelMemoryBudget()
                                                 : BKGetDefaultModelMemoryBudget();
    const uint64_t need = uint64_t(numPartInfos) * kPartInfoBytes;
    if (need > budget)
        return SetError(
            location, 1002,
            u"The geometry block lists %lld parts over its %d steps; their part infos would "
            u"take about %s, more than the %s a model may take on this machine.",
            static_cast<long long>(numPartInfos), geometry->GetNumSteps(),
            BKMemorySizeText(need).GetText(), BKMemorySizeText(budget).GetText());
    // The id, name (or "Part %d" of a block's own id) and colour of each part block, looked
    // up once however many steps list it; keyed by the block's kind and id.
    struct PartFacts
    {
        int id = -1;
        BKString name;
        bool colored = false;
        float color[3] = {};
    };
    std::unordered_map<int64_t, PartFacts> known;
    const auto factsOf = [&](int64_t key, int p, int j) -> const PartFacts*
    {
        try
        {
            const auto [at, added] = known.try_emplace(key);
            PartFacts& facts = at->second;
            if (added)
            {
                facts.id = geometry->GetPartID(p, j);
                facts.name = geometry->GetPartName(p, j);
                if (facts.name.IsEmpty() && facts.id >= 0)
                    facts.name = BKString::Formatted(u"Part %d", facts.id);
                facts.colored = geometry->GetPartColor(p, j, facts.color);
            }
            return &facts;
        }
        catch (const std::bad_alloc&)
        {
            return nullptr;
        }
    };
    const BKString name = geometry->GetName();
    for (int j = 0; j < geometry->GetNumSteps(); ++j)
    {
        BKDataFEMGeometryInfo* info = NewInfo(metaData.m_apFEMGeometryInfo);
        // The geometry id the states name: a step without one goes by its step number.
        if (!info || !info->m_aiIDs.Add(geometry->GetStep(j)->GetGeometryID()))
            return SetAllocError(location);
        info->m_sName = name;
        const JRFKavrioGeometryStep& step = *geometry->GetStep(j);
        const int numIFS = step.m_aIFSBlockIDs.GetCount();
        const int numParts = numIFS + step.m_aElementBlockIDs.GetCount();
        for (int p = 0; p < numParts; ++p)
        {
            BKDataFEMPartInfo* part = NewInfo(info->m_apPartInfo);
            if (!part)
                return SetAllocError(location);
            const bool faceSet = p < numIFS;
            const int block =
                faceSet ? step.m_aIFSBlockIDs[p] : step.m_aElementBlockIDs[p - numIFS];
            const PartFacts* facts =
                factsOf((int64_t(faceSet) << 32) | int64_t(uint32_t(block)), p, j);
            if (!facts)
                return SetAllocError(location);
            part->m_iID = facts->id >= 0 ? facts->id : p + 1;
            part->m_sName = facts->name;
            if (part->m_sName.IsEmpty())
                part->m_sName = BKString::Formatted(u"Part %d", part->m_iID);
            if (facts->colored)
            {
                const float* color = facts->color;
                auto* attributes = new (std::nothrow) BKFrameSetPartAttributes;
                if (!attributes)
                    return SetAllocError(location);
                attributes->SetPartIDs(part->m_iID, info->GetID());
                attributes->GetMaterialAttributes().SetAmbient(color, true);
                attributes->GetMaterialAttributes().SetDiffuse(color, true);
                part->SetAttributes(attributes);
            }
        }
    }
    return true;
}

namespace
{
// Scalar and vector result infos: one per distinct result id, with every section id.
template <class BLOCK>
bool AddResultInfos(BKErrorBase& errors, const BKString& location, JRFParser& parser, int type,
                    int resultType, BKDataResultInfoINPArray& infos, BKIntArray& resultIDs)
{
    infos.DeleteItemsFrom(0, -1);
    resultIDs.Free();
    // The info of each result id so far, so that a file of many results is not searched
    // through for each block.
    std::unordered_map<int, BKDataResultInfo*> byID;
    for (int b = 0; b < parser.GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<BLOCK>(&parser, type, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return errors.PropagateError(location, block, BKString());
        const int id = block->GetResultID();
        const auto found = byID.find(id);
        BKDataResultInfo* info = found == byID.end() ? nullptr : found->second;
        if (!info)
        {
            info = NewInfo(infos);
            if (!info || !resultIDs.Add(id) || !Remember(byID, id, info))
                return errors.SetAllocError(location);
            info->m_iID = id;
            info->m_sName = NameOrDescription(block->m_sName, block->m_sDescription);
            info->m_resultType = resultType;
            const int kinds[] = {JRF_MAP_PER_NODE, JRF_MAP_PER_ELEMENT, JRF_MAP_PER_ELEMENT_NODE,
                                 JRF_MAP_PER_ELEMENT_FACE, JRF_MAP_PER_ELEMENT_FACE_NODE};
            for (int kind : kinds)
            {
                if (block->HasMapping(kind, -1))
                {
                    info->m_mapping = JRFResultMappingToData(kind);
                    break;
                }
            }
        }
        if (block->m_iSectionID >= 0 && !info->m_aiSectionIDs.Add(block->m_iSectionID))
            return errors.SetAllocError(location);
    }
    return true;
}
} // namespace

bool BKDataJRFInterface::GetScalarResultInfo(BKDatabaseMetaData& metaData)
{
    return AddResultInfos<JRFKavrioScalarBlock>(
        *this, BK_LOCATION("BKDataJRFInterface::GetScalarResultInfo()"), *m_pParser,
        JRF_KAVRIOSCALAR, 0, metaData.m_apScalarInfo, m_aiScalarResultIDs);
}

bool BKDataJRFInterface::GetVectorResultInfo(BKDatabaseMetaData& metaData)
{
    return AddResultInfos<JRFKavrioVectorBlock>(
        *this, BK_LOCATION("BKDataJRFInterface::GetVectorResultInfo()"), *m_pParser,
        JRF_KAVRIOVECTOR, 1, metaData.m_apVectorInfo, m_aiVectorResultIDs);
}

bool BKDataJRFInterface::GetDisplacementInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetDisplacementInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apDisplacementInfo;
    infos.DeleteItemsFrom(0, -1);
    const int numDisplacements = m_pParser->GetNumBlocks(JRF_KAVRIODISPLACEMENT);
    const int type = numDisplacements > 0 ? JRF_KAVRIODISPLACEMENT : JRF_KAVRIOVECTOR;
    for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
    {
        auto* block = GetTyped<JRFKavrioResultStepBlock>(m_pParser, type, b);
        if (!block)
            continue;
        auto* displacement = dynamic_cast<JRFKavrioDisplacementBlock*>(block);
        auto* vector = dynamic_cast<JRFKavrioVectorBlock*>(block);
        if (!displacement && !(vector && vector->HasMapping(JRF_MAP_PER_NODE, -1)))
            continue;
        // A vector serves by its result id, the id the vector request looks it up by.
        BKDataResultInfo* info =
            AddResultInfo(infos, block->GetResultID(),
                          NameOrDescription(block->m_sName, block->m_sDescription), 2, 1);
        if (!info)
            return SetAllocError(location);
        if (displacement)
        {
            info->m_fScaleFactor = displacement->GetScaleFactor();
            info->m_bHasScaleFactor = true;
        }
    }
    return true;
}

bool BKDataJRFInterface::GetVisibilityResultInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetVisibilityResultInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apVisibilityResultInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOVISIBILITY); ++b)
    {
        auto* block = GetTyped<JRFKavrioVisibilityBlock>(m_pParser, JRF_KAVRIOVISIBILITY, b);
        if (!block)
            continue;
        if (!AddResultInfo(infos, block->GetID(),
                           NameOrDescription(block->m_sName, block->m_sDescription), 3, 99))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::GetElementResultInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetElementResultInfo()");
    BKDataResultInfoINPArray& infos = metaData.m_apElementResultInfo;
    infos.DeleteItemsFrom(0, -1);
    // The result ids that have their info, instead of a search of the infos for each block.
    std::unordered_map<int, bool> made;
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_KAVRIOPOSITIONRESULT); ++b)
    {
        auto* block =
            GetTyped<JRFKavrioPositionResultBlock>(m_pParser, JRF_KAVRIOPOSITIONRESULT, b);
        if (!block)
            continue;
        if (!block->ReadBlock())
            return PropagateError(location, block, BKString());
        const int id = PositionResultID(*block);
        if (made.count(id))
            continue;
        if (!AddResultInfo(infos, id, NameOrDescription(block->m_sName, block->m_sDescription), 5,
                           2) ||
            !Remember(made, id, true))
            return SetAllocError(location);
    }
    return true;
}

bool BKDataJRFInterface::GetTransformationInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetTransformationInfo()");
    BKDataTransformationInfoINPArray& infos = metaData.m_apTransformationInfo;
    infos.DeleteItemsFrom(0, -1);
    const bool newer = m_pParser->GetNumBlocks(JRF_KAVRIOTRANSFORMATION) > 0;
    const int type = newer ? JRF_KAVRIOTRANSFORMATION : JRF_TRANSFORMATIONS;
    for (int b = 0; b < m_pParser->GetNumBlocks(type); ++b)
    {
        JRFBlock* block = m_pParser->GetBlock(type, b);
        if (!block)
            continue;
        BKDataTransformationInfo* info = NewInfo(infos);
        if (!info)
            return SetAllocError(location);
        if (auto* kavrio = dynamic_cast<JRFKavrioTransformationBlock*>(block))
        {
            info->m_iID = kavrio->GetResultID();
            info->m_sName = NameOrDescription(kavrio->m_sName, kavrio->m_sDescription);
        }
        else if (auto* old = dynamic_cast<JRFTransformationBlock*>(block))
        {
            info->m_iID = old->GetID();
            info->m_sName = old->m_sName;
        }
    }
    return true;
}

bool BKDataJRFInterface::GetStateInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetStateInfo()");
    BKDataStateInfoINPArray& infos = metaData.m_apStateInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int i = 0; i < m_aStateTable.GetCount(); ++i)
    {
        const JRFStateInfoRecord& record = m_aStateTable[i];
        BKDataStateInfo* info = NewInfo(infos);
        // The geometry id comes from the state's index, as the geometry request finds its
        // step record, so that both agree for state info blocks too.
        if (!info || !info->m_aiModelIDs.Add(1) ||
            !info->m_aiGeometryIDs.Add(GetGeometryIDOfState(record.m_iStep - 1)))
            return SetAllocError(location);
        info->m_iID = record.m_iStateID;
        info->m_sName = record.m_strName;
        info->m_fRefValue = record.m_fRefValue;
        info->m_stateType = record.m_iRefType;
        info->m_bGroup = record.m_bGroup;
        info->m_iParentID = record.m_iParent;
    }
    return true;
}

bool BKDataJRFInterface::GetResultSectionInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetResultSectionInfo()");
    const BKDataResultInfoINPArray* lists[] = {&metaData.m_apScalarInfo, &metaData.m_apVectorInfo};
    // The section ids that have their info (the list may hold some already), instead of a
    // search of the infos for each section id of each result.
    BKDataResultSectionInfoINPArray& sectionInfos = metaData.m_apResultSectionInfo;
    std::unordered_map<int, bool> made;
    for (int i = 0; i < sectionInfos.GetCount(); ++i)
        if (sectionInfos.Get(i) && !Remember(made, sectionInfos.Get(i)->GetID(), true))
            return SetAllocError(location);
    for (const BKDataResultInfoINPArray* list : lists)
    {
        for (int i = 0; i < list->GetCount(); ++i)
        {
            const BKIntArray& sections = list->Get(i)->m_aiSectionIDs;
            for (int s = 0; s < sections.GetCount(); ++s)
            {
                const int id = sections[s];
                if (id < 0 || made.count(id))
                    continue;
                BKDataResultSectionInfo* info = NewInfo(sectionInfos);
                if (!info || !Remember(made, id, true))
                    return SetAllocError(location);
                info->m_iID = id;
                info->m_sName = BKString::Formatted(u"Section %d", id);
            }
        }
    }
    return true;
}

bool BKDataJRFInterface::GetSetInfo(BKDatabaseMetaData& metaData)
{
    const BKString location = BK_LOCATION("BKDataJRFInterface::GetSetInfo()");
    auto* geometry = ReadGeometryBlock(location);
    if (!geometry)
        return false;
    BKDataSetInfoINPArray& infos = metaData.m_apSetInfo;
    infos.DeleteItemsFrom(0, -1);
    for (int b = 0; b < m_pParser->GetNumBlocks(JRF_SET); ++b)
    {
        auto* block = GetTyped<JRFSetBlock>(m_pParser, JRF_SET, b);
        if (!block)
            continue;
        BKDataSetInfo* info = NewInfo(infos);
        if (!info)
            return SetAllocError(location);
        info->m_iID = block->GetSetID();
        info->m_sName = block->GetName();
        info->m_type = block->GetItemType();
        info->m_iNumItems = block->GetNumItems();
    }
    return true;
}
