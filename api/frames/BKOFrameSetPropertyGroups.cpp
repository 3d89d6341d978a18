// BKFrameSet: applying and exporting a case's tree of property groups. The frame set reads
// only each group's class type and contexts, finds or creates the object the group is meant
// for and lets that object apply the values; exporting, every object writes its own group.
#include "BKOFrameSet.h"

#include "BKOAnnotationManager.h"
#include "BKOClassType.h"
#include "BKOClipPlane.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKOFrameGenerator.h"
#include "BKOMirrorHandler.h"
#include "BKOPart.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOVectorSettings.h"

#include <memory>
#include <new>
#include <type_traits>

namespace
{
constexpr const char* kWhere = "BKFrameSet::ApplyAllPropertyGroups";

int Context(const BKPropertyGroup& group, int k)
{
    return BKGetGroupContext(group, k);
}

bool Given(int context)
{
    return context != BK_CONTEXT_NOT_GIVEN;
}

// The result pair of contexts k and k + 1; a section that is not given is none.
BKIntPair ResultPair(const BKPropertyGroup& group, int k)
{
    const int section = Context(group, k + 1);
    return BKIntPair(Context(group, k), Given(section) ? section : -1);
}

// An id of an object a group names: given and not negative.
bool ValidID(int id)
{
    return Given(id) && id >= 0;
}

// The index of the feature item with the id, added when missing; -1 for an invalid id or a
// failed add.
template <class Manager> int FindOrAddFeature(Manager* manager, int id)
{
    if (!manager || !ValidID(id))
        return -1;
    const int index = manager->FindIndex(id);
    return index >= 0 ? index : manager->Add(id, false);
}

// Part types of class 119 groups.
constexpr int kPartTypeIsoSurface = 1;
constexpr int kPartTypeCutPlane = 2;
constexpr int kPartTypeCutSurface = 3;

} // namespace

BKColorLegend* BKFrameSet::AddNewColorLegend(int legendType, const BKIntPair& ids)
{
    BKColorLegend* legend = m_pLegendHandler ? CreateColorLegend() : nullptr;
    if (!legend)
        return nullptr;
    legend->SetLegendType(legendType);
    legend->SetResultID(ids);
    if (m_pLegendHandler->AddLegend(legend) < 0)
    {
        delete legend;
        return nullptr;
    }
    OnColorLegendCreated(legend);
    return legend;
}

bool BKFrameSet::ApplyAllPropertyGroups(const BKPropertyGroup& root)
{
    const BKString where = BK_LOCATION(kWhere);
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* child = root.GetChildGroup(i);
        if (!child)
            continue;
        const BKPropertyGroup& group = *child;
        const int classType = group.GetClassType();
        if (classType > 499)
        {
            ApplyFrameSetAttributesGroup(group);
            continue;
        }
        switch (classType)
        {
        case BK_CT_FRAME_SET_ATTRIBUTES:
            if (!ApplyFrameSetAttributesGroup(group))
                return SetError(where, 1001, "Error applying Frame Set settings");
            break;
        case BK_CT_SCALAR_SETTINGS:
        case BK_CT_VECTOR_SETTINGS:
        {
            const bool scalar = classType == BK_CT_SCALAR_SETTINGS;
            if (!Given(Context(group, 1)))
                return SetError(where, 1001,
                                scalar ? "Illegal context for Scalar Settings"
                                       : "Illegal context for Vector Settings");
            const BKIntPair ids = ResultPair(group, 1);
            bool allocFailed = false;
            // The pair's settings apply the group; missing ones are made, registered and
            // announced first.
            const auto apply = [&](auto* settings, auto add, auto created)
            {
                using Settings = std::remove_pointer_t<decltype(settings)>;
                if (!settings)
                {
                    auto fresh = std::unique_ptr<Settings>(new (std::nothrow) Settings);
                    allocFailed = !fresh;
                    if (allocFailed)
                        return false;
                    fresh->SetResultID(ids);
                    allocFailed = !(this->*add)(fresh.get());
                    if (allocFailed)
                        return false;
                    settings = fresh.release();
                    (this->*created)(settings);
                }
                return settings->ApplyPropertyGroup(group);
            };
            const bool applied = scalar
                                     ? apply(GetScalarSettings(ids), &BKFrameSet::AddScalarSettings,
                                             &BKFrameSet::OnScalarSettingsCreated)
                                     : apply(GetVectorSettings(ids), &BKFrameSet::AddVectorSettings,
                                             &BKFrameSet::OnVectorSettingsCreated);
            if (allocFailed)
                return SetAllocError(where);
            if (!applied)
                return SetError(where, 1001,
                                scalar ? "Error applying Scalar Settings"
                                       : "Error applying Vector Settings");
            break;
        }
        case BK_CT_COLOR_LEGEND_SETTINGS:
        {
            if (!Given(Context(group, 2)))
                return false;
            const int legendType = Context(group, 1);
            BKIntPair ids = ResultPair(group, 2);
            BKColorLegend* legend = FindColorLegend(legendType, ids);
            if (!legend)
            {
                if (legendType == BK_LEGEND_TYPE_SCALAR_RESULT && ids == BKIntPair(-1, -1) &&
                    m_pFrameGenerator)
                    ids = m_pFrameGenerator->GetFringeResultID();
                legend = AddNewColorLegend(legendType, ids);
                if (!legend)
                    return SetAllocError(where);
            }
            if (!legend->ApplyPropertyGroup(group))
                return SetError(where, 1001, "Error applying Legend Settings");
            break;
        }
        case BK_CT_SET_ATTRIBUTES:
        {
            const int setID = Context(group, 1);
            if (!Given(setID) || setID < 0)
                return false;
            BKFrameSetSetAttributes* record = FindSetAttributes(setID);
            if (!record)
            {
                auto fresh = std::unique_ptr<BKFrameSetSetAttributes>(new (std::nothrow)
                                                                          BKFrameSetSetAttributes);
                if (!fresh || !m_apSetAttributes.SetAtGrow(GetNumSetAttributes(), fresh.get()))
                    return SetAllocError(where);
                record = fresh.release();
                record->SetSetID(setID);
            }
            if (!record->ApplyPropertyGroup(group))
                return SetError(where, 1001, "Error applying set settings");
            break;
        }
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            if (!m_pFrameGenerator || !m_pFrameGenerator->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Frame Generator settings");
            break;
        case BK_CT_CLIPPING_SETTINGS:
        {
            const int planeID = Context(group, 1);
            if (!ValidID(planeID) || !m_pClipPlaneManager)
                return false;
            BKClipPlane* plane = m_pClipPlaneManager->GetClipPlane(planeID);
            if (!plane)
            {
                const int index = m_pClipPlaneManager->AddClipPlane(planeID);
                if (index < 0)
                    return SetAllocError(where);
                plane = m_pClipPlaneManager->GetClipPlaneAt(index);
            }
            if (!plane->ApplyPropertyGroup(group))
                return SetError(where, 1001, "Error applying Clip plane settings");
            break;
        }
        case BK_CT_CUTPLANE:
        case BK_CT_ISO_SURFACE:
        case BK_CT_CUT_SURFACE:
        {
            const int id = Context(group, 1);
            bool applied = false;
            const char* message = nullptr;
            const auto apply = [&](auto* manager, const char* failure)
            {
                const int index = FindOrAddFeature(manager, id);
                if (index < 0)
                    return false;
                applied = manager->ApplyPropertyGroup(index, group);
                message = failure;
                return true;
            };
            const bool found =
                classType == BK_CT_CUTPLANE
                    ? apply(m_pCutPlaneManager, "Error applying cutplane settings")
                : classType == BK_CT_ISO_SURFACE
                    ? apply(m_pIsoSurfaceManager, "Error applying iso surface settings")
                    : apply(m_pCutSurfaceManager, "Error applying cut surface settings");
            if (!found)
                return false;
            if (!applied)
                return SetError(where, 1001, message);
            break;
        }
        case BK_CT_PARTICLE_TRACE:
        case BK_CT_PARTICLE_TRACE_ATTRIBUTES:
        case BK_CT_PARTICLE_TRACE_METHOD:
        {
            const int index = FindOrAddFeature(m_pParticleTraceManager, Context(group, 1));
            if (index < 0 || !m_pParticleTraceManager->GetItem(index))
                return false;
            if (!m_pParticleTraceManager->ApplyPropertyGroup(index, group))
                return SetError(where, 1001,
                                classType == BK_CT_PARTICLE_TRACE
                                    ? "Error applying particle trace settings"
                                : classType == BK_CT_PARTICLE_TRACE_ATTRIBUTES
                                    ? "Error applying particle trace attributes"
                                    : "Error applying particle trace method settings");
            break;
        }
        case BK_CT_PART_ATTRIBUTES:
        {
            const int geometryID = Context(group, 2);
            const int partID = Context(group, 3);
            if (!Given(geometryID) || !Given(partID))
                return false;
            BKFrameSetPartAttributes* record = nullptr;
            const auto featureRecord = [&](auto* manager)
            {
                const int index = FindOrAddFeature(manager, partID);
                return index < 0 ? nullptr : manager->GetPartAttributes(index);
            };
            switch (Context(group, 1))
            {
            case BK_PART_TYPE_FEM:
            {
                const BKPartKey key(-1, -1, geometryID, partID);
                record = FindPartAttributes(key);
                if (record)
                    break;
                auto fresh = std::unique_ptr<BKFrameSetPartAttributes>(
                    new (std::nothrow) BKFrameSetPartAttributes);
                if (!fresh)
                    return SetAllocError(where);
                SetPartAttributesDefaults(key, GetNumPartAttributes(), *fresh);
                OnPartAttributesCreated(fresh.get());
                fresh->SetPartIDs(partID, geometryID);
                fresh->SetFrameSet(this);
                if (!m_apPartAttributes.SetAtGrow(GetNumPartAttributes(), fresh.get()))
                    return SetAllocError(where);
                record = fresh.release();
                break;
            }
            case kPartTypeIsoSurface:
                record = featureRecord(m_pIsoSurfaceManager);
                break;
            case kPartTypeCutPlane:
                record = featureRecord(m_pCutPlaneManager);
                break;
            case kPartTypeCutSurface:
                record = featureRecord(m_pCutSurfaceManager);
                break;
            default:
                break;
            }
            if (!record)
                return false;
            if (!record->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Part Attribute settings");
            break;
        }
        case BK_CT_MIRROR_SETTINGS:
            if (!m_pMirrorHandler || !m_pMirrorHandler->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Mirror Handler settings");
            break;
        case BK_CT_ANNOTATION:
            if (!m_pAnnotationManager || !m_pAnnotationManager->CreateFromPropertyGroup(group))
                return SetError(where, 1300, "Error creating an annotation from its settings");
            break;
        default:
            // Levels come in the second pass; the view's classes belong to the view.
            break;
        }
    }
    for (int i = 0; i < root.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = root.GetChildGroup(i);
        if (!group || group->GetClassType() != BK_CT_COLOR_LEGEND_LEVEL)
            continue;
        const int level = Context(*group, 4);
        if (!Given(Context(*group, 2)) || !Given(level) || level < 0)
            return false;
        BKColorLegend* legend = FindColorLegend(Context(*group, 1), ResultPair(*group, 2));
        if (!legend || level >= legend->GetNumLevels())
            return false;
        if (!legend->ApplyLevelPropertyGroup(level, *group))
            return SetError(where, 1001, "Error applying Legend Level Settings");
    }
    return true;
}

bool BKFrameSet::GetAllPropertyGroups(BKPropertyGroup& root) const
{
    const int id = m_iID;
    const auto append = [&root](auto fill) { return BKAddExportedChildGroup(root, fill); };
    if (!append([this](BKPropertyGroupAPI& g) { return GetFrameSetAttributesGroup(g); }))
        return false;
    if (m_pMirrorHandler &&
        !append([&](BKPropertyGroupAPI& g) { return m_pMirrorHandler->GetPropertyGroup(g, id); }))
        return false;
    for (int i = 0; i < GetNumScalarSettings(); ++i)
    {
        const BKScalarSettings* settings = m_apScalarSettings[i];
        if (settings &&
            !append([&](BKPropertyGroupAPI& g) { return settings->GetPropertyGroup(g, id); }))
            return false;
    }
    for (int i = 0; i < GetNumVectorSettings(); ++i)
    {
        const BKVectorSettings* settings = m_apVectorSettings[i];
        if (settings &&
            !append([&](BKPropertyGroupAPI& g) { return settings->GetPropertyGroup(g, id); }))
            return false;
    }
    for (int i = 0; m_pLegendHandler && i < m_pLegendHandler->GetNumLegends(); ++i)
    {
        const BKColorLegend* legend = m_pLegendHandler->GetLegend(i);
        if (legend && !legend->GetPropertyGroups(root, id))
            return false;
    }
    for (int i = 0; m_pClipPlaneManager && i < m_pClipPlaneManager->GetNumClipPlanes(); ++i)
    {
        const BKClipPlane* plane = m_pClipPlaneManager->GetClipPlaneAt(i);
        if (plane && !append([&](BKPropertyGroupAPI& g) { return plane->GetPropertyGroup(g, id); }))
            return false;
    }
    for (int i = 0; i < GetNumSetAttributes(); ++i)
    {
        const BKFrameSetSetAttributes* record = m_apSetAttributes[i];
        if (record &&
            !append([&](BKPropertyGroupAPI& g) { return record->GetPropertyGroup(g, id); }))
            return false;
    }
    // Each feature's group, then the group of its part attributes naming the feature.
    const auto features = [&](const auto* manager, int partType)
    {
        for (int i = 0; manager && i < manager->GetNumItems(); ++i)
        {
            const BKFrameSetPartAttributes* attributes = manager->GetPartAttributes(i);
            if (!manager->GetItem(i) || !attributes)
                continue;
            const int itemID = manager->GetItem(i)->GetID();
            if (!append([&](BKPropertyGroupAPI& g) { return manager->GetPropertyGroup(i, g, id); }))
                return false;
            if (!append(
                    [&](BKPropertyGroupAPI& g)
                    {
                        if (!attributes->GetPropertyGroup(g, id, partType) ||
                            g.GetNumContexts() < 4)
                            return false;
                        g.SetContext(3, itemID);
                        return true;
                    }))
                return false;
        }
        return true;
    };
    if (!features(m_pCutPlaneManager, kPartTypeCutPlane) ||
        !features(m_pCutSurfaceManager, kPartTypeCutSurface) ||
        !features(m_pIsoSurfaceManager, kPartTypeIsoSurface))
        return false;
    for (int i = 0; m_pParticleTraceManager && i < m_pParticleTraceManager->GetNumItems(); ++i)
    {
        if (m_pParticleTraceManager->GetAttributes(i) &&
            !m_pParticleTraceManager->GetPropertyGroups(i, root, id))
            return false;
    }
    if (m_pFrameGenerator &&
        !append([&](BKPropertyGroupAPI& g) { return m_pFrameGenerator->GetPropertyGroup(g); }))
        return false;
    if (m_pAnnotationManager && !m_pAnnotationManager->GetPropertyGroups(root, id))
        return false;
    for (int i = 0; i < GetNumPartAttributes(); ++i)
    {
        const BKFrameSetPartAttributes* record = m_apPartAttributes[i];
        if (record && !append([&](BKPropertyGroupAPI& g)
                              { return record->GetPropertyGroup(g, id, BK_PART_TYPE_FEM); }))
            return false;
    }
    return true;
}
