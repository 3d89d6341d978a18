/*
 * Applies changes to the display settings of one scalar result and converts them to and from
 * property groups. ApplyPropertyGroup sends each known id through its setter, so the setters'
 * refusals and side effects hold for groups too, and GetPropertyGroup writes the same ids back.
 * The result id goes out as group contexts but is not read back, so it has to be set separately.
 */
#include "BKOScalarSettings.h"

#include "BKOClassType.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

BKScalarSettings::BKScalarSettings()
{
    SetClassName("BKScalarSettings");
}

bool BKScalarSettings::SetFilter(bool on)
{
    // An unchanged filter leaves the show flag alone, so a separate choice made with
    // SetShowFilterRange lasts until the filter really switches.
    if (on == m_bFilter)
        return false;
    m_bFilter = on;
    m_bShowFilterRange = on;
    return true;
}

bool BKScalarSettings::SetVisibleRange(float min, float max)
{
    // Both ends must match to count as unchanged; if one differs, both are stored.
    if (BKIsEqualRelative(min, m_VisibleRange.minimum) &&
        BKIsEqualRelative(max, m_VisibleRange.maximum))
        return false;
    m_VisibleRange.Set(min, max);
    return true;
}

bool BKScalarSettings::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PB_SA_AUTO_FULL_RANGE:
            SetAutoFullRange(value->GetBool());
            break;
        // Order counts: with the filter off, a group giving show = false and then filter = true
        // ends with show = true, the reverse order with false. GetPropertyGroup writes the filter
        // first, so its groups restore both.
        case BK_PB_SA_FILTER:
            SetFilter(value->GetBool());
            break;
        case BK_PB_SA_SHOW_FILTER_RANGE:
            SetShowFilterRange(value->GetBool());
            break;
        case BK_PB_SA_INVERTED_FILTERING:
            SetInvertedFiltering(value->GetBool());
            break;
        case BK_PB_SA_SHOW_MIN_MAX:
            SetShowMinMax(value->GetBool());
            break;
        case BK_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS:
            SetComputeMinMaxVisItems(value->GetBool());
            break;
        case BK_PB_SA_FILTER_PARTS_NO_RESULT:
            SetFilterPartsNoResult(value->GetBool());
            break;
        case BK_PI_SA_NUM_CONTOUR_LEVELS:
            SetNumContourLevels(value->GetInt());
            break;
        default:
            break;
        }
    }
    // Read after the loop as a pair; an end that the group lacks keeps its current value.
    SetVisibleRange(group.GetFloat(BK_PF_SA_VISIBLE_RANGE_MIN, m_VisibleRange.minimum),
                    group.GetFloat(BK_PF_SA_VISIBLE_RANGE_MAX, m_VisibleRange.maximum));
    return true;
}

bool BKScalarSettings::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_SCALAR_SETTINGS);
    if (group.GetNumContexts() >= 3)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, m_ResultID.first);
        group.SetContext(2, m_ResultID.second);
    }
    group.AddPropertyBool(BK_PB_SA_AUTO_FULL_RANGE, m_bAutoFullRange, true);
    group.AddPropertyBool(BK_PB_SA_FILTER, m_bFilter, true);
    group.AddPropertyBool(BK_PB_SA_SHOW_FILTER_RANGE, m_bShowFilterRange, true);
    group.AddPropertyBool(BK_PB_SA_INVERTED_FILTERING, m_bInvertedFiltering, true);
    group.AddPropertyFloat(BK_PF_SA_VISIBLE_RANGE_MIN, m_VisibleRange.minimum, true);
    group.AddPropertyFloat(BK_PF_SA_VISIBLE_RANGE_MAX, m_VisibleRange.maximum, true);
    group.AddPropertyBool(BK_PB_SA_SHOW_MIN_MAX, m_bShowMinMax, true);
    group.AddPropertyBool(BK_PB_SA_COMPUTE_MIN_MAX_VIS_ITEMS, m_bComputeMinMaxVisItems, true);
    group.AddPropertyInt(BK_PI_SA_NUM_CONTOUR_LEVELS, m_iNumContourLevels, true);
    group.AddPropertyBool(BK_PB_SA_FILTER_PARTS_NO_RESULT, m_bFilterPartsNoResult, true);
    return true;
}
