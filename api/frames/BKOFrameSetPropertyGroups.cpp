// BKFrameSet: applying a case's tree of property groups. The frame set reads only each
// group's class type and contexts, finds or creates the object the group is meant for and
// lets that object apply the values.
#include "BKOFrameSet.h"

#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKOFrameGenerator.h"
#include "BKOPart.h"
#include "BKOPropertyGroup.h"
#include "BKOScalarSettings.h"
#include "BKOVectorSettings.h"

#include <climits>
#include <memory>
#include <new>
#include <type_traits>

namespace
{
constexpr const char* kWhere = "BKFrameSet::ApplyAllPropertyGroups";
// A context value that names nothing.
constexpr int kContextNotGiven = INT_MAX;

// Context k of the group; kContextNotGiven beyond its list and for plain groups.
int Context(const BKPropertyGroup& group, int k)
{
    const auto* api = dynamic_cast<const BKPropertyGroupAPI*>(&group);
    return api && k >= 0 && k < api->GetNumContexts() ? api->GetContext(k) : kContextNotGiven;
}

bool Given(int context)
{
    return context != kContextNotGiven;
}

// The result pair of contexts k and k + 1; a section that is not given is none.
BKIntPair ResultPair(const BKPropertyGroup& group, int k)
{
    const int section = Context(group, k + 1);
    return BKIntPair(Context(group, k), Given(section) ? section : -1);
}

enum class FeatureApply
{
    Applied,
    // No item of the ID can be had: the application ends without an error of its own.
    Stop,
    Refused,
};

// The scene feature with the ID in its manager (added when absent) applies the group: its
// definition group, or the group of its part attributes.
template <class MANAGER>
FeatureApply ApplyToFeature(MANAGER* manager, int id, const BKPropertyGroup& group,
                            bool partAttributes)
{
    if (!manager || !Given(id) || id < 0)
        return FeatureApply::Stop;
    int index = manager->FindIndex(id);
    if (index < 0)
        index = manager->Add(id, false);
    if (index < 0)
        return FeatureApply::Stop;
    const bool applied = partAttributes
                             ? manager->GetPartAttributes(index)->ApplyPropertyGroup(group)
                             : manager->ApplyPropertyGroup(index, group);
    return applied ? FeatureApply::Applied : FeatureApply::Refused;
}

// By the part type of the feature's parts: 1 iso surface, 2 cut plane, 3 cut surface; any
// other type stops.
FeatureApply ApplyToFeature(const BKFrameSet& frameSet, int partType, int id,
                            const BKPropertyGroup& group, bool partAttributes)
{
    switch (partType)
    {
    case BK_PART_TYPE_ISO_SURFACE:
        return ApplyToFeature(frameSet.GetIsoSurfaceManager(), id, group, partAttributes);
    case BK_PART_TYPE_CUT_PLANE:
        return ApplyToFeature(frameSet.GetCutPlaneManager(), id, group, partAttributes);
    case BK_PART_TYPE_CUT_SURFACE:
        return ApplyToFeature(frameSet.GetCutSurfaceManager(), id, group, partAttributes);
    default:
        return FeatureApply::Stop;
    }
}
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
        case BK_CT_CUTPLANE:
        case BK_CT_ISO_SURFACE:
        case BK_CT_CUT_SURFACE:
        {
            const int partType = classType == BK_CT_CUTPLANE      ? BK_PART_TYPE_CUT_PLANE
                                 : classType == BK_CT_ISO_SURFACE ? BK_PART_TYPE_ISO_SURFACE
                                                                  : BK_PART_TYPE_CUT_SURFACE;
            switch (ApplyToFeature(*this, partType, Context(group, 1), group, false))
            {
            case FeatureApply::Applied:
                break;
            case FeatureApply::Stop:
                return false;
            case FeatureApply::Refused:
                return SetError(
                    where, 1001,
                    partType == BK_PART_TYPE_CUT_PLANE     ? "Error applying cutplane settings"
                    : partType == BK_PART_TYPE_ISO_SURFACE ? "Error applying iso surface settings"
                                                           : "Error applying cut surface settings");
            }
            break;
        }
        case BK_CT_FRAME_GENERATOR_SETTINGS:
            if (!m_pFrameGenerator || !m_pFrameGenerator->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Frame Generator settings");
            break;
        case BK_CT_PART_ATTRIBUTES:
        {
            const int geometryID = Context(group, 2);
            const int partID = Context(group, 3);
            if (!Given(geometryID) || !Given(partID))
                return false;
            // Derived surfaces keep their attributes with their feature definitions.
            if (Context(group, 1) != BK_PART_TYPE_FEM)
            {
                switch (ApplyToFeature(*this, Context(group, 1), partID, group, true))
                {
                case FeatureApply::Applied:
                    break;
                case FeatureApply::Stop:
                    return false;
                case FeatureApply::Refused:
                    return SetError(where, 1300, "Error applying Part Attribute settings");
                }
                break;
            }
            const BKPartKey key(-1, -1, geometryID, partID);
            BKFrameSetPartAttributes* record = FindPartAttributes(key);
            if (!record)
            {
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
            }
            if (!record->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Part Attribute settings");
            break;
        }
        default:
            // Levels come in the second pass; clip planes, mirror settings, particle traces
            // and annotations are applied by their own objects once those read groups.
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
