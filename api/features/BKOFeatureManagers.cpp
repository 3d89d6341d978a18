#include "BKOFeatureManagers.h"

#include "BKOClassType.h"
#include "BKOPropertyGroup.h"

#include <memory>
#include <new>

BKFeatureDefinition::BKFeatureDefinition()
    : m_scalarResultID(-1, -1), m_contourResultID(-1, -1), m_vectorResultID(-1, -1), m_iID(-1),
      m_iChangeCount(0), m_bVisiblePartsOnly(false), m_bContinuous(false)
{
    SetClassName("BKFeatureDef");
}

BKFeatureManager::BKFeatureManager(int classType) : m_iClassType(classType)
{
    SetClassName("BKFeatureManager");
}

int BKFeatureManager::Add(int id)
{
    if (GetItemIndex(id) >= 0)
        return -1;
    auto item = std::unique_ptr<BKFeatureDefinition>(new (std::nothrow) BKFeatureDefinition);
    auto attributes =
        std::unique_ptr<BKFrameSetPartAttributes>(new (std::nothrow) BKFrameSetPartAttributes);
    if (!item || !attributes)
        return -1;
    item->SetID(id);
    if (!m_apItems.Add(item.get()))
        return -1;
    item.release();
    if (!m_apPartAttributes.Add(attributes.get()))
    {
        m_apItems.DeleteItemsFrom(GetNumItems() - 1, -1);
        return -1;
    }
    attributes.release();
    return GetNumItems() - 1;
}

int BKFeatureManager::Add(int id, bool copyCurrent)
{
    (void)copyCurrent;
    return Add(id);
}

void BKFeatureManager::Clear()
{
    m_apItems.DeleteItemsFrom(0, -1);
    m_apPartAttributes.DeleteItemsFrom(0, -1);
}

bool BKFeatureManager::ApplyPropertyGroup(int index, const BKPropertyGroup& group)
{
    (void)index;
    (void)group;
    return true;
}

bool BKFeatureManager::GetPropertyGroup(int index, BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(m_iClassType);
    if (group.GetNumContexts() >= 2)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, GetItem(index)->GetID());
    }
    return true;
}

BKCutPlaneManager::BKCutPlaneManager() : BKFeatureManager(BK_CT_CUTPLANE)
{
    SetClassName("BKCutPlaneMgr");
}

BKCutSurfaceManager::BKCutSurfaceManager() : BKFeatureManager(BK_CT_CUT_SURFACE)
{
    SetClassName("BKCutSurfaceMgr");
}

BKIsoSurfaceManager::BKIsoSurfaceManager() : BKFeatureManager(BK_CT_ISO_SURFACE)
{
    SetClassName("BKIsoSurfaceMgr");
}

BKParticleTraceManager::BKParticleTraceManager() : BKFeatureManager(BK_CT_PARTICLE_TRACE)
{
    SetClassName("BKPartTraceMgr");
}

void BKFeatureManager::IncrementChangeCounts(bool visiblePartsOnly)
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        BKFeatureDefinition* item = GetItem(i);
        if (item && (!visiblePartsOnly || item->GetVisiblePartsOnly()))
            item->IncrementChangeCount();
    }
}

void BKFeatureManager::AddUsedScalarResultIDs(BKIntPairArray& ids) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        const BKFeatureDefinition* item = GetItem(i);
        if (!item)
            continue;
        for (const BKIntPair& pair : {item->m_scalarResultID, item->m_contourResultID})
        {
            if (pair.first >= 0)
                ids.AddUnique(pair);
        }
    }
}

void BKFeatureManager::AddUsedVectorResultIDs(BKIntPairArray& ids) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        const BKFeatureDefinition* item = GetItem(i);
        if (item && item->m_vectorResultID.first >= 0)
            ids.AddUnique(item->m_vectorResultID);
    }
}

int BKFeatureManager::FindItemUsingResult(const BKIntPair& ids) const
{
    for (int i = 0; i < GetNumItems(); ++i)
    {
        const BKFeatureDefinition* item = GetItem(i);
        if (item && (item->m_scalarResultID == ids || item->m_contourResultID == ids ||
                     item->m_vectorResultID == ids))
            return i;
    }
    return -1;
}
