#include "BKOMetaData.h"

#include "../foundation/BKOTrace.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{
BKString JoinIDs(const BKIntArray& ids)
{
    BKString text;
    for (int i = 0; i < ids.GetCount(); ++i)
    {
        if (i > 0)
            text += u", ";
        text += ids[i];
    }
    return text;
}

template <class ARRAY> void DumpArray(const char* heading, ARRAY& array)
{
    BKTracePrint("%S", heading);
    for (int i = 0; i < array.GetCount(); ++i)
    {
        if (auto* record = array.Get(i))
            record->Dump();
    }
}
} // namespace

BKDataFEMModelInfo::BKDataFEMModelInfo()
{
    SetClassName("BKDataFEMModelInfo");
}

void BKDataFEMModelInfo::Dump()
{
    BKTracePrint(">>BKDataFEMModelInfo");
    BKTracePrint("  m_iID:                %d", m_iID);
    BKTracePrint("  m_sName:              %s", m_sName.GetText());
    BKTracePrint("  m_bReadFromInterface: %d", m_bReadFromInterface ? 1 : 0);
}

BKDataStateInfo::BKDataStateInfo()
{
    SetClassName("BKDataStateInfo");
}

BKString BKDataStateInfo::GetTypeName() const
{
    switch (m_stateType)
    {
    case 0:
        return BKString(u"Time");
    case 1:
        return BKString(u"Frequency");
    case 2:
        return BKString(u"Load case");
    default:
        return BKString();
    }
}

void BKDataStateInfo::Dump()
{
    BKTracePrint(">>BKDataStateInfo");
    BKTracePrint("  m_iID:          %d", m_iID);
    BKTracePrint("  m_iParentID:    %d", m_iParentID);
    BKTracePrint("  m_bGroup:       %d", m_bGroup ? 1 : 0);
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
    for (int i = 0; i < m_aiModelIDs.GetCount(); ++i)
        BKTracePrint("  Model/Geo map:  Mod: %5d - Geo: %5d", m_aiModelIDs[i], GetGeometryIDAt(i));
}

BKDataFEMPartInfo::BKDataFEMPartInfo()
{
    SetClassName("BKDataFEMPartInfo");
}

BKDataFEMPartInfo::~BKDataFEMPartInfo()
{
    delete m_pAttributes;
}

void BKDataFEMPartInfo::SetAttributes(BKObject* attributes)
{
    if (attributes == m_pAttributes)
        return;
    delete m_pAttributes;
    m_pAttributes = attributes;
}

void BKDataFEMPartInfo::Dump()
{
    BKTracePrint("   >>BKDataFEMPartInfo");
    BKTracePrint("     m_iID:          %d", m_iID);
    BKTracePrint("     m_sName:        %s", m_sName.GetText());
    BKTracePrint("     m_sDescription: %s", m_sDescription.GetText());
}

BKDataFEMGeometryInfo::BKDataFEMGeometryInfo()
{
    SetClassName("BKDataFEMGeometryInfo");
}

bool BKDataFEMGeometryInfo::AppliesToGeometry(int geometryID) const
{
    return m_aiIDs.GetCount() == 0 || m_aiIDs.Find(geometryID) >= 0;
}

BKDataFEMPartInfo* BKDataFEMGeometryInfo::FindPartInfoByID(int id) const
{
    const int index = m_partInfoIndex.Find(id, m_apPartInfo.GetCount(),
                                           [this](int i, int& at)
                                           {
                                               const BKDataFEMPartInfo* info = m_apPartInfo.Get(i);
                                               at = info ? info->GetID() : 0;
                                               return info != nullptr;
                                           });
    return index >= 0 ? m_apPartInfo.Get(index) : nullptr;
}

void BKDataFEMGeometryInfo::Dump()
{
    BKTracePrint(">>BKDataFEMGeometryInfo");
    const BKString ids = JoinIDs(m_aiIDs);
    BKTracePrint("  m_iID:          %s", ids.GetText());
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
    BKTracePrint("  m_sDescription: %s", m_sDescription.GetText());
    BKTracePrint(" ");
    for (int i = 0; i < m_apPartInfo.GetCount(); ++i)
    {
        if (BKDataFEMPartInfo* part = m_apPartInfo.Get(i))
            part->Dump();
    }
}

BKDataResultInfo::BKDataResultInfo()
{
    SetClassName("BKDataResultInfo");
}

void BKDataResultInfo::Dump()
{
    BKTracePrint(">>BKDataResultInfo");
    BKTracePrint("  m_iID:          %d", m_iID);
    BKTracePrint("  m_iParentID:    %d", m_iParentID);
    BKTracePrint("  m_bGroup:       %d", m_bGroup ? 1 : 0);
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
    BKTracePrint("  m_sOrigName:    %s", m_sOrigName.GetText());
    BKTracePrint("  m_resultType:   %d", m_resultType);
    const BKString sections =
        m_aiSectionIDs.GetCount() > 0 ? JoinIDs(m_aiSectionIDs) : BKString(u"ALL");
    BKTracePrint("  m_aiSectionIDs:   %s", sections.GetText());
}

BKDataSetInfo::BKDataSetInfo()
{
    SetClassName("BKDataSetInfo");
}

void BKDataSetInfo::Dump()
{
    BKTracePrint(">>BKDataSetInfo");
    BKTracePrint("  m_iID:          %d", m_iID);
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
    BKTracePrint("  m_sDescription: %s", m_sDescription.GetText());
    BKTracePrint("  m_type:\t\t %d", m_type);
    BKTracePrint("  m_iNumItems:    %d", m_iNumItems);
}

BKDataTransformationInfo::BKDataTransformationInfo()
{
    SetClassName("BKDataTransformationInfo");
}

void BKDataTransformationInfo::Dump()
{
    BKTracePrint(">>BKDataTransformationInfo");
    BKTracePrint("  m_iID:          %d", m_iID);
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
}

BKDataResultSectionInfo::BKDataResultSectionInfo()
{
    SetClassName("BKDataResultSectionInfo");
}

void BKDataResultSectionInfo::Dump()
{
    BKTracePrint(">>BKDataResultSectionInfo");
    BKTracePrint("  m_iID:          %d", m_iID);
    BKTracePrint("  m_sName:        %s", m_sName.GetText());
}

BKDataElementPropertyInfo::BKDataElementPropertyInfo()
{
    SetClassName("BKDataElementPropertyInfo");
}

BKDatabaseMetaData::BKDatabaseMetaData(BKDatabase* owner) : m_pOwner(owner)
{
    SetClassName("BKDatabaseMetaData");
}

void BKDatabaseMetaData::Clear()
{
    m_apFEMModelInfo.DeleteItemsFrom(0, -1);
    m_apStateInfo.DeleteItemsFrom(0, -1);
    m_apFEMGeometryInfo.DeleteItemsFrom(0, -1);
    m_apScalarInfo.DeleteItemsFrom(0, -1);
    m_apVectorInfo.DeleteItemsFrom(0, -1);
    m_apDisplacementInfo.DeleteItemsFrom(0, -1);
    m_apVisibilityResultInfo.DeleteItemsFrom(0, -1);
    m_apTensorInfo.DeleteItemsFrom(0, -1);
    m_apElementResultInfo.DeleteItemsFrom(0, -1);
    m_apTransformationInfo.DeleteItemsFrom(0, -1);
    m_apSetInfo.DeleteItemsFrom(0, -1);
    m_apResultSectionInfo.DeleteItemsFrom(0, -1);
    m_apElementPropertyInfo.DeleteItemsFrom(0, -1);
    // The states read next may be as many as before, in another order.
    m_stateInfoIndex.Clear();
}

void BKDatabaseMetaData::GetStateIDs(BKIntArray& ids) const
{
    ids.SetCount(0);
    const int count = m_apStateInfo.GetCount();
    if (count == 0 || !ids.Alloc(count))
        return;
    for (int i = 0; i < count; ++i)
    {
        const BKDataStateInfo* info = m_apStateInfo.Get(i);
        if (info && !info->m_bGroup)
            ids.Add(info->m_iID);
    }
    // Repeated ids are dropped after their first place: positions sorted by id once, rather
    // than a search of the ids so far for every state.
    const int n = ids.GetCount();
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    const int* values = ids.GetData();
    std::stable_sort(order.begin(), order.end(),
                     [values](int a, int b) { return values[a] < values[b]; });
    std::vector<bool> keep(static_cast<size_t>(n), true);
    bool repeated = false;
    for (int k = 1; k < n; ++k)
        if (values[order[k]] == values[order[k - 1]])
        {
            keep[order[k]] = false;
            repeated = true;
        }
    if (!repeated)
        return;
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (keep[i])
            ids[kept++] = ids[i];
    ids.SetCount(kept);
}

void BKDatabaseMetaData::GetFEMModelIDs(BKIntArray& ids) const
{
    ids.SetCount(0);
    for (int i = 0; i < m_apFEMModelInfo.GetCount(); ++i)
    {
        if (const BKDataFEMModelInfo* info = m_apFEMModelInfo.Get(i))
            ids.AddUnique(info->m_iID);
    }
}

void BKDatabaseMetaData::GetSetIDs(BKIntArray& ids) const
{
    ids.SetCount(0);
    const int count = m_apSetInfo.GetCount();
    if (count == 0 || !ids.Alloc(count))
        return;
    for (int i = 0; i < count; ++i)
    {
        if (const BKDataSetInfo* info = m_apSetInfo.Get(i))
            ids.Add(info->m_iID);
    }
}

int BKDatabaseMetaData::FindStateInfoIndex(int id) const
{
    return m_stateInfoIndex.Find(id, m_apStateInfo.GetCount(),
                                 [this](int i, int& at)
                                 {
                                     const BKDataStateInfo* info = m_apStateInfo.Get(i);
                                     at = info ? info->GetID() : 0;
                                     return info != nullptr;
                                 });
}

BKDataStateInfo* BKDatabaseMetaData::FindStateInfo(int id) const
{
    const int index = FindStateInfoIndex(id);
    return index >= 0 ? m_apStateInfo.Get(index) : nullptr;
}

int BKDatabaseMetaData::GetNumStates() const
{
    int count = 0;
    for (int i = 0; i < m_apStateInfo.GetCount(); ++i)
    {
        const BKDataStateInfo* info = m_apStateInfo.Get(i);
        if (info && !info->m_bGroup)
            ++count;
    }
    return count;
}

BKDataFEMPartInfo* BKDatabaseMetaData::GetPartInfo(const BKIntPair& key) const
{
    for (int g = 0; g < m_apFEMGeometryInfo.GetCount(); ++g)
    {
        const BKDataFEMGeometryInfo* geometry = m_apFEMGeometryInfo.Get(g);
        if (!geometry || !geometry->AppliesToGeometry(key.first))
            continue;
        if (BKDataFEMPartInfo* part = geometry->FindPartInfoByID(key.second))
            return part;
    }
    return nullptr;
}

void BKDatabaseMetaData::Dump()
{
    BKTracePrint(">>BKDatabaseMetaData");
    BKTracePrint(">>------------------------------------");
    DumpArray("\n#### Dumping m_apFEMModelInfo", m_apFEMModelInfo);
    DumpArray("\n\n#### Dumping m_apStateInfo", m_apStateInfo);
    DumpArray("\n\n#### Dumping m_apFEMGeometryInfo", m_apFEMGeometryInfo);
    DumpArray("\n\n#### Dumping m_apScalarInfo", m_apScalarInfo);
    DumpArray("\n\n#### Dumping m_apVectorInfo", m_apVectorInfo);
    DumpArray("\n\n#### Dumping m_apDisplacementInfo", m_apDisplacementInfo);
    DumpArray("\n\n#### Dumping m_apTransformationInfo", m_apTransformationInfo);
    DumpArray("\n\n#### Dumping m_apVisibilityResultInfo", m_apVisibilityResultInfo);
    DumpArray("\n\n#### Dumping m_apTensorInfo", m_apTensorInfo);
    DumpArray("\n\n#### Dumping m_apElementResultInfo", m_apElementResultInfo);
    DumpArray("\n\n#### Dumping m_apSetInfo", m_apSetInfo);
    DumpArray("\n\n#### Dumping m_apResultSectionInfo", m_apResultSectionInfo);
    DumpArray("\n\n#### Dumping m_apElementPropertyInfo", m_apElementPropertyInfo);
}
