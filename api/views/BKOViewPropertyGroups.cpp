// BKView: applying and exporting the view's tree of property groups. Each child goes by its
// class type to the view's object it configures (the settings of class 101, background,
// navigation cube and setup, text items, embedded plots, lighting, animation); exporting, each
// object writes its own group with the view id as context 0.
#include "BKOView.h"

#include "BKOClassType.h"
#include "BKODataInterface.h"
#include "BKODatabase.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOLight.h"
#include "BKONavigationCube.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "BKOViewTextManager.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace
{
constexpr const char* kWhere = "BKView::ApplyAllPropertyGroups()";

// The first value of the id when it is a float, else undefined.
float FloatOrUndefined(const BKPropertyGroup& group, int id)
{
    const BKPropertyValue* value = group.GetPropertyByID(id);
    return value && value->GetType() == BK_PT_FLOAT ? value->GetFloat() : FLT_MAX;
}

// A pixel coordinate from a file's float: truncated, NaN and values beyond the int range
// clamped.
int TruncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483520.0f)
        return 2147483520;
    if (value <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(value);
}

} // namespace

bool BKView::ApplyViewSettings(const BKPropertyGroup& group)
{
    if (group.GetClassType() > 499)
        return false;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        const int type = value->GetType();
        switch (value->GetID())
        {
        case BK_PS_VS_VIEW_TITLE:
            if (type == BK_PT_STRING)
                m_sTitle = value->GetString();
            break;
        case BK_PS_VS_VIEW_DESCRIPTION:
            if (type == BK_PT_STRING)
                SetDescription(value->GetString());
            break;
        case BK_PB_VS_PERSPECTIVE_PROJECTION:
            if (type == BK_PT_BOOL)
                SetPerspective(value->GetBool(), false);
            break;
        case BK_PB_VS_AUTO_CLIP:
            if (type == BK_PT_BOOL)
                SetAutoClip(value->GetBool());
            break;
        case BK_PF_VS_CLIP_FRONT:
        case BK_PF_VS_CLIP_BACK:
            break;
        case BK_PV_VS_MODEL_SCALE_FACTORS:
            if (type == BK_PT_VECTOR)
            {
                BKVector factors;
                SetModelScaleFactors(value->GetVector(factors));
            }
            break;
        default:
            m_ViewSettings.ApplyProperty(*value);
            break;
        }
    }
    // Near and far together, so that a pair is taken only when it is valid as a pair.
    SetClipPlanes(FloatOrUndefined(group, BK_PF_VS_CLIP_FRONT),
                  FloatOrUndefined(group, BK_PF_VS_CLIP_BACK));
    return true;
}

bool BKView::GetViewSettingsGroup(BKPropertyGroupAPI& group) const
{
    group.SetClassType(BK_CT_VIEW_SETTINGS);
    if (group.GetNumContexts() >= 1)
        group.SetContext(0, m_iID);
    return group.AddPropertyString(BK_PS_VS_VIEW_TITLE, GetTitle(), false) &&
           group.AddPropertyString(BK_PS_VS_VIEW_DESCRIPTION, GetDescription(), false) &&
           group.AddPropertyBool(BK_PB_VS_PERSPECTIVE_PROJECTION, m_bPerspective, false) &&
           group.AddPropertyBool(BK_PB_VS_AUTO_CLIP, m_bAutoClip, false) &&
           group.AddPropertyFloat(BK_PF_VS_CLIP_FRONT, m_fNear, false) &&
           group.AddPropertyFloat(BK_PF_VS_CLIP_BACK, m_fFar, false) &&
           group.AddPropertyVector(BK_PV_VS_MODEL_SCALE_FACTORS, m_vModelScale, false) &&
           m_ViewSettings.AddProperties(group);
}

int BKView::GetNumPlotDataBlocks() const
{
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    BKDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    BKDataInterface* reader = database ? database->GetInterface() : nullptr;
    return reader ? reader->GetNumPlots() : 0;
}

bool BKView::ApplyViewTextGroup(const BKPropertyGroup& group)
{
    const BKString where = BK_LOCATION(kWhere);
    if (!m_pViewTextManager)
        return SetAllocError(where);
    const int id = BKGetGroupContext(group, 1);
    const bool validID = id >= 0 && id != BK_CONTEXT_NOT_GIVEN;
    BKViewTextItem* item = validID ? m_pViewTextManager->GetItemByID(id) : nullptr;
    if (!item)
    {
        auto fresh = std::unique_ptr<BKViewTextItem>(new (std::nothrow) BKViewTextItem);
        if (!fresh)
            return SetAllocError(where);
        // The group's own id (free, as no item has it), so that a tree applied again
        // reaches the same item; without one the lowest free id.
        fresh->SetID(validID ? id : -1);
        if (m_pViewTextManager->AddItem(fresh.get()) < 0)
            return SetAllocError(where);
        item = fresh.release();
    }
    if (!item->ApplyPropertyGroup(group))
        return SetError(where, 1300, "Error applying View Text settings");
    return true;
}

bool BKView::ApplyPlotGroup(const BKPropertyGroup& group)
{
    const BKString where = BK_LOCATION(kWhere);
    const int plotID = BKGetGroupContext(group, 1);
    BKPlot* plot = FindPlot(plotID);
    if (!plot)
    {
        plot = new (std::nothrow) BKPlot;
        if (!plot)
            return SetAllocError(where);
        BKRefCountClass::AddRef(plot);
        plot->SetID(plotID);
        const BKFrameSet* frameSet = GetCurrentFrameSet();
        const BKFrameSetManager* frameSets = frameSet ? frameSet->GetOwner() : nullptr;
        auto* display =
            frameSets ? dynamic_cast<BKDisplayManager*>(frameSets->GetDisplayManager()) : nullptr;
        BKPlotManager* plots = display ? display->GetPlotManager() : nullptr;
        const bool added = (!plots || plots->AddPlot(plot)) && AddPlot(plot) >= 0;
        BKRefCountClass::Release(plot);
        if (!added)
            return SetAllocError(where);
    }
    bool relative = plot->IsRelativePlacement();
    const float* current = plot->GetRelativeRect();
    // Left, bottom, right, top.
    float rect[4] = {current[0], current[1], current[2], current[3]};
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        const int type = value->GetType();
        const int id = value->GetID();
        if (id >= BK_PF_EP_POS_BOTTOM && id <= BK_PF_EP_POS_RIGHT)
        {
            static constexpr int kRectIndex[4] = {1, 0, 3, 2};
            if (type == BK_PT_FLOAT)
                rect[kRectIndex[id - BK_PF_EP_POS_BOTTOM]] = value->GetFloat();
            continue;
        }
        switch (id)
        {
        case BK_PB_EP_SHOW_MARKER_LINES:
            if (type == BK_PT_BOOL)
                plot->SetShowMarkerLines(value->GetBool());
            break;
        case BK_PI_EP_BACKGROUND_ALPHA:
            if (type == BK_PT_INT)
                plot->SetBackgroundAlpha(static_cast<uint8_t>(value->GetInt()));
            break;
        case BK_PB_EP_RELATIVE_PLACEMENT:
            if (type == BK_PT_BOOL)
                relative = value->GetBool();
            break;
        case BK_PC_EP_BACKGROUND_COLOR:
            if (type == BK_PT_COLOR)
            {
                BKRGBColor color;
                plot->SetBackgroundColor(value->GetColor(color));
            }
            break;
        default:
            break;
        }
    }
    if (relative)
        plot->SetRelativeRect(rect[0], rect[1], rect[2], rect[3]);
    else
        plot->SetPixelRect(TruncateToInt(rect[0]), TruncateToInt(rect[1]), TruncateToInt(rect[2]),
                           TruncateToInt(rect[3]));
    return true;
}

bool BKView::ApplyAllPropertyGroups(const BKPropertyGroup& tree)
{
    const BKString where = BK_LOCATION(kWhere);
    const bool plotsAvailable = GetNumPlotDataBlocks() > 0;
    for (int i = 0; i < tree.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* child = tree.GetChildGroup(i);
        if (!child)
            continue;
        const BKPropertyGroup& group = *child;
        const int classType = group.GetClassType();
        if (classType > 499)
        {
            ApplyViewSettings(group);
            continue;
        }
        switch (classType)
        {
        case BK_CT_VIEW_SETTINGS:
            if (!ApplyViewSettings(group))
                return SetError(where, 1300, "Error applying View settings");
            break;
        case BK_CT_BACKGROUND:
            if (!GetBackground()->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Background settings");
            break;
        case BK_CT_NAVIGATION_SETUP:
            if (!m_pNavigationHandler || !m_pNavigationHandler->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Navigation handler settings");
            break;
        case BK_CT_NAVIGATION_CUBE:
            if (!m_pNavigationCube || !m_pNavigationCube->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Navigation Cube settings");
            break;
        case BK_CT_VIEW_TEXT:
            if (!ApplyViewTextGroup(group))
                return false;
            break;
        case BK_CT_EMBEDDED_2D_PLOT:
            if (plotsAvailable && !ApplyPlotGroup(group))
                return false;
            break;
        case BK_CT_LIGHTING:
        {
            const BKPropertyValue* type = group.GetPropertyByID(BK_PI_LT_LIGHT_CONFIG_TYPE);
            BKLightConfigBase* config = type && type->GetType() == BK_PT_INT
                                            ? BKCreateLightConfig(type->GetInt())
                                            : nullptr;
            if (!config)
                break;
            BKRefCountClass::AddRef(config);
            const bool applied = config->SetProperties(group);
            if (applied)
                SetLightConfig(config);
            BKRefCountClass::Release(config);
            if (!applied)
                return SetError(where, 1300, "Error applying light config settings");
            break;
        }
        default:
            // Curves come below.
            break;
        }
    }
    for (int i = 0; plotsAvailable && i < tree.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = tree.GetChildGroup(i);
        // The plots keep no curves yet: a curve group is checked against its plot only.
        if (group && group->GetClassType() == BK_CT_EMBEDDED_2D_PLOT_CURVE &&
            !FindPlot(BKGetGroupContext(*group, 1)))
            return SetError(where, 1007,
                            "An embedded 2D curve referes a 2D block that is not found");
    }
    if (!m_AnimationControl.ApplyAllPropertyGroups(tree))
        return SetError(where, 1300, "Error applying Animation control settings");
    return true;
}

bool BKView::GetPlotGroups(BKPropertyGroup& tree) const
{
    for (int i = 0; i < m_apPlots.GetCount(); ++i)
    {
        const BKPlot* plot = m_apPlots[i];
        if (!plot)
            continue;
        const bool added = BKAddExportedChildGroup(
            tree,
            [&](BKPropertyGroupAPI& g)
            {
                g.SetClassType(BK_CT_EMBEDDED_2D_PLOT);
                if (g.GetNumContexts() < 2)
                    return false;
                g.SetContext(0, m_iID);
                g.SetContext(1, plot->GetID());
                const bool relative = plot->IsRelativePlacement();
                const float* r = plot->GetRelativeRect();
                const int* p = plot->GetPixelRect();
                // Bottom, left, top, right.
                const float rect[4] = {
                    relative ? r[1] : static_cast<float>(p[1]),
                    relative ? r[0] : static_cast<float>(p[0]),
                    relative ? r[3] : static_cast<float>(p[3]),
                    relative ? r[2] : static_cast<float>(p[2]),
                };
                bool ok = g.AddPropertyBool(BK_PB_EP_SHOW_MARKER_LINES, plot->GetShowMarkerLines(),
                                            false) &&
                          g.AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, plot->GetBackgroundAlpha(),
                                           false) &&
                          g.AddPropertyBool(BK_PB_EP_RELATIVE_PLACEMENT, relative, false);
                for (int k = 0; ok && k < 4; ++k)
                    ok = g.AddPropertyFloat(BK_PF_EP_POS_BOTTOM + k, rect[k], false);
                return ok && g.AddPropertyColor(BK_PC_EP_BACKGROUND_COLOR,
                                                plot->GetBackgroundColor(), false);
            });
        if (!added)
            return false;
    }
    return true;
}

bool BKView::GetAllPropertyGroups(BKPropertyGroup& tree)
{
    const auto append = [&tree](auto fill) { return BKAddExportedChildGroup(tree, fill); };
    if (!append([this](BKPropertyGroupAPI& g) { return GetViewSettingsGroup(g); }) ||
        !append([this](BKPropertyGroupAPI& g)
                { return GetBackground()->GetPropertyGroup(g, m_iID); }))
        return false;
    if (m_pNavigationCube && !append([this](BKPropertyGroupAPI& g)
                                     { return m_pNavigationCube->GetPropertyGroup(g, m_iID); }))
        return false;
    if (m_pNavigationHandler && !append([this](BKPropertyGroupAPI& g)
                                        { return m_pNavigationHandler->GetPropertyGroup(g); }))
        return false;
    if (!m_AnimationControl.GetAllPropertyGroups(tree))
        return false;
    for (int i = 0; m_pViewTextManager && i < m_pViewTextManager->GetNumItems(); ++i)
    {
        const BKViewTextItem* item = m_pViewTextManager->GetItem(i);
        if (item &&
            !append([&](BKPropertyGroupAPI& g) { return item->GetPropertyGroup(g, m_iID); }))
            return false;
    }
    if (m_pLightConfig &&
        !append([this](BKPropertyGroupAPI& g) { return m_pLightConfig->GetProperties(g, m_iID); }))
        return false;
    return GetPlotGroups(tree);
}
