/*
 * Implements the less simple setters for the display of one vector result, the automatic arrow
 * scale, and the exchange with property groups. The setters compare before they store, so that a
 * caller can tell whether anything needs refreshing. The automatic scale factor depends on the
 * model and the data: ComputeAutomaticScaleFactor sets it, and SetMaxVectorModelExtentRatio keeps
 * it in step with the ratio between such calls. ApplyPropertyGroup goes through the setters and
 * drops their results.
 */
#include "BKOVectorSettings.h"

#include "BKOBoundingBox.h"
#include "BKOClassType.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"

BKVectorSettings::BKVectorSettings()
{
    SetClassName("BKVectorSettings");
}

// A value within the tolerance is not stored, so the field keeps its old value and a series of
// tiny steps is measured against that value until the sum is large enough to count.
bool BKVectorSettings::ChangeRelative(float& field, float value)
{
    if (BKIsEqualRelative(field, value))
        return false;
    field = value;
    return true;
}

// Either end differing is enough to store both. No order is imposed on min and max.
bool BKVectorSettings::ChangeRange(BKFloatRange& range, float min, float max)
{
    if (BKIsEqualRelative(range.minimum, min) && BKIsEqualRelative(range.maximum, max))
        return false;
    range.Set(min, max);
    return true;
}

bool BKVectorSettings::SetDisplayOffsetVector(const BKVector& offset)
{
    // Compared exactly, component by component, so even the smallest shift is stored, unlike the
    // relative test used for the ranges.
    if (offset.x == m_vDisplayOffset.x && offset.y == m_vDisplayOffset.y &&
        offset.z == m_vDisplayOffset.z)
        return false;
    m_vDisplayOffset = offset;
    return true;
}

bool BKVectorSettings::SetMaxVectorModelExtentRatio(float ratio)
{
    if (ratio < 0.0f)
        return false;
    // Takes the old ratio out of the factor and puts the new one in, which needs neither the box
    // nor the longest vector. With factor 4 and ratio 0.2, a new ratio of 0.1 gives 4 / 0.2 = 20,
    // then 20 * 0.1 = 2. The test avoids a division by zero.
    if (!BKIsEqualRelative(m_fExtentRatio, 0.0f))
        m_fAutomaticScaleFactor /= m_fExtentRatio;
    m_fExtentRatio = ratio;
    m_fAutomaticScaleFactor *= ratio;
    return true;
}

bool BKVectorSettings::ComputeAutomaticScaleFactor(const BKBoundingBox& box, float largestLength)
{
    const float extent = box.GetMaxExtent();
    // No vectors with a length, or a box without extent, gives the neutral factor 1 and avoids
    // dividing by zero.
    if (largestLength <= 0.0f || extent <= 0.0f)
        m_fAutomaticScaleFactor = 1.0f;
    else
        m_fAutomaticScaleFactor = extent * m_fExtentRatio / largestLength;
    return true;
}

bool BKVectorSettings::ApplyPropertyGroup(const BKPropertyGroup& group)
{
    // Each range is spread over two ids but set in one call, so the ends are looked up by id here
    // instead of in the loop. A group with just one end keeps the other as it is.
    SetVisibleRange(group.GetFloat(BK_PF_VA_VISIBLE_RANGE_MIN, m_VisibleRange.minimum),
                    group.GetFloat(BK_PF_VA_VISIBLE_RANGE_MAX, m_VisibleRange.maximum));
    SetClampRange(group.GetFloat(BK_PF_VA_CLAMP_RANGE_MIN, m_ClampRange.minimum),
                  group.GetFloat(BK_PF_VA_CLAMP_RANGE_MAX, m_ClampRange.maximum));
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case BK_PB_VA_SHOW_VECTORS:
            SetShowVectors(value->GetBool());
            break;
        case BK_PB_VA_SHOW_ONLY_REF_NODES:
            SetShowOnlyRefNodes(value->GetBool());
            break;
        case BK_PB_VA_AUTO_SCALE:
            SetAutomaticScaling(value->GetBool());
            break;
        case BK_PB_VA_CLAMP:
            SetClamp(value->GetBool());
            break;
        case BK_PB_VA_FILTER:
            SetFilter(value->GetBool());
            break;
        case BK_PB_VA_NULL_VECTOR_POINTS:
            SetNullVectorPoints(value->GetBool());
            break;
        case BK_PB_VA_LOCAL_COORDS:
            SetLocalCoords(value->GetBool());
            break;
        case BK_PI_VA_LINE_WIDTH:
            SetLineWidth(value->GetInt());
            break;
        case BK_PI_VA_COLOR_MODE:
            SetColorMode(value->GetInt());
            break;
        case BK_PI_VA_NULL_VECTOR_POINT_SIZE:
            SetNullVectorPointSize(value->GetInt());
            break;
        case BK_PI_VA_DRAW_SKIP_BY:
            SetSkipBy(value->GetInt());
            break;
        case BK_PI_VA_DRAW_START_OFFSET:
            SetStartOffset(value->GetInt());
            break;
        case BK_PI_VA_VECTOR_TYPE:
            SetVectorType(value->GetInt());
            break;
        case BK_PI_VA_VECTOR_DRAW_MODE:
            SetDrawMode(value->GetInt());
            break;
        case BK_PF_VA_ARROW_SIZE:
            SetArrowSize(value->GetFloat());
            break;
        case BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT:
            // Also rescales the automatic factor; a negative ratio in the group is ignored and the
            // old one stays.
            SetMaxVectorModelExtentRatio(value->GetFloat());
            break;
        case BK_PF_VA_NULL_VECTOR_THRESHOLD:
            SetNullVectorThreshold(value->GetFloat());
            break;
        case BK_PF_VA_VECTOR_SCALE_FACTOR:
            SetVectorScaleFactor(value->GetFloat());
            break;
        case BK_PC_VA_VECTOR_COLOR:
        {
            // Works on a copy: if the member itself were passed and filled in, the setter would
            // compare the new colour with itself and report no change. The offset below is handled
            // the same way.
            BKRGBColor color = m_cVectorColor;
            SetVectorColor(value->GetColor(color));
            break;
        }
        case BK_PV_VA_DISPLAY_OFFSET_VECTOR:
        {
            BKVector offset = m_vDisplayOffset;
            SetDisplayOffsetVector(value->GetVector(offset));
            break;
        }
        default:
            break;
        }
    }
    return true;
}

bool BKVectorSettings::GetPropertyGroup(BKPropertyGroupAPI& group, int frameSetID) const
{
    group.SetClassType(BK_CT_VECTOR_SETTINGS);
    // The contexts tie the group to a frame set and a result; a group with fewer than three gets
    // none of them, but still receives the properties.
    if (group.GetNumContexts() >= 3)
    {
        group.SetContext(0, frameSetID);
        group.SetContext(1, m_ResultID.first);
        group.SetContext(2, m_ResultID.second);
    }
    group.AddPropertyBool(BK_PB_VA_SHOW_VECTORS, m_bShowVectors, true);
    group.AddPropertyInt(BK_PI_VA_VECTOR_DRAW_MODE, m_iDrawMode, true);
    group.AddPropertyBool(BK_PB_VA_LOCAL_COORDS, m_bLocalCoords, true);
    group.AddPropertyInt(BK_PI_VA_VECTOR_TYPE, m_iVectorType, true);
    group.AddPropertyFloat(BK_PF_VA_ARROW_SIZE, m_fArrowSize, true);
    group.AddPropertyInt(BK_PI_VA_LINE_WIDTH, m_iLineWidth, true);
    group.AddPropertyInt(BK_PI_VA_COLOR_MODE, m_iColorMode, true);
    group.AddPropertyColor(BK_PC_VA_VECTOR_COLOR, m_cVectorColor, true);
    group.AddPropertyBool(BK_PB_VA_SHOW_ONLY_REF_NODES, m_bShowOnlyRefNodes, true);
    group.AddPropertyBool(BK_PB_VA_AUTO_SCALE, m_bAutomaticScaling, true);
    group.AddPropertyFloat(BK_PF_VA_VECTOR_SCALE_FACTOR, m_fVectorScaleFactor, true);
    // The ratio is written, but the automatic factor derived from it is not, since it belongs to
    // the current model and data.
    group.AddPropertyFloat(BK_PF_VA_MAX_VECTOR_MODEL_EXT_RAT, m_fExtentRatio, true);
    group.AddPropertyBool(BK_PB_VA_CLAMP, m_bClamp, true);
    group.AddPropertyFloat(BK_PF_VA_CLAMP_RANGE_MIN, m_ClampRange.minimum, true);
    group.AddPropertyFloat(BK_PF_VA_CLAMP_RANGE_MAX, m_ClampRange.maximum, true);
    group.AddPropertyBool(BK_PB_VA_FILTER, m_bFilter, true);
    group.AddPropertyFloat(BK_PF_VA_VISIBLE_RANGE_MIN, m_VisibleRange.minimum, true);
    group.AddPropertyFloat(BK_PF_VA_VISIBLE_RANGE_MAX, m_VisibleRange.maximum, true);
    group.AddPropertyFloat(BK_PF_VA_NULL_VECTOR_THRESHOLD, m_fNullVectorThreshold, true);
    group.AddPropertyBool(BK_PB_VA_NULL_VECTOR_POINTS, m_bNullVectorPoints, true);
    group.AddPropertyInt(BK_PI_VA_NULL_VECTOR_POINT_SIZE, m_iNullVectorPointSize, true);
    group.AddPropertyInt(BK_PI_VA_DRAW_SKIP_BY, m_iSkipBy, true);
    group.AddPropertyInt(BK_PI_VA_DRAW_START_OFFSET, m_iStartOffset, true);
    group.AddPropertyVector(BK_PV_VA_DISPLAY_OFFSET_VECTOR, m_vDisplayOffset, true);
    return true;
}
