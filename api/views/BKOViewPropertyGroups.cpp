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
#include "BKOPlotCurves.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "BKOViewTextManager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <new>

namespace
{
// The helpers for text items, plots and curves report their errors under this one name too, so an
// error names the entry point and not the helper that failed.
constexpr const char* kWhere = "BKView::ApplyAllPropertyGroups()";

// The first value of the id when it is a float, else undefined.
float FloatOrUndefined(const BKPropertyGroup& group, int id)
{
    // A property with the right id but another type counts as missing. Callers can therefore pass
    // the result on without asking whether the group held the property.
    const BKPropertyValue* value = group.GetPropertyByID(id);
    return value && value->GetType() == BK_PT_FLOAT ? value->GetFloat() : FLT_MAX;
}

// A side of a pixel rectangle from a file's float: within a million pixels of the origin,
// truncated.
constexpr float kMaxPlotPixel = 1e6f;
// The value must not be NaN, which would pass through the clamp unchanged into an undefined
// conversion. ApplyPlotGroup takes only finite values from a group for this reason.
int ToPixelSide(float value)
{
    // Clamping comes first because converting a float outside the range of int is undefined. For
    // example 2.5e9 becomes 1000000, and -3.7 becomes -3.
    return static_cast<int>(std::clamp(value, -kMaxPlotPixel, kMaxPlotPixel));
}

// The colour of a class 125 property id.
constexpr struct
{
    // A property id from BK_PC_EP_*, matched on import and written on export. Both directions walk
    // this one table, so a colour added as a row here is read and written alike.
    int id;
    // The matching BK_PLOT_COLOR_* index, passed to the plot's SetColor and GetColor.
    int which;
} kPlotColors[] = {
    {BK_PC_EP_BACKGROUND_COLOR, BK_PLOT_COLOR_BACKGROUND},
    {BK_PC_EP_TEXT_COLOR, BK_PLOT_COLOR_TEXT},
    {BK_PC_EP_AXES_COLOR, BK_PLOT_COLOR_AXES},
    {BK_PC_EP_AXES_TEXT_COLOR, BK_PLOT_COLOR_AXES_TEXT},
    {BK_PC_EP_AXES_GRIDLINES_COLOR, BK_PLOT_COLOR_GRID},
    {BK_PC_EP_CURVELEGEND_BACKGROUND_COLOR, BK_PLOT_COLOR_LEGEND_BACKGROUND},
    {BK_PC_EP_CURVELEGEND_TEXT_COLOR, BK_PLOT_COLOR_LEGEND_TEXT},
};

// The axis takes a valid collected range as fixed; otherwise both ends follow the data. The
// plot works out its ranges and crossings again before it draws.
void ApplyAxisRange(BKPlotAxis& axis, const BKFloatRange& range)
{
    // The two ends are judged together: one bad end makes the whole axis follow the data, and the
    // other end is then not used.
    const bool fixed = range.IsValid();
    axis.SetAuto(!fixed, !fixed);
    if (fixed)
        axis.SetRange(range.minimum, range.maximum);
    axis.SetNeedsUpdate(true);
}

} // namespace

// Walks the properties in stored order and sets each one whose type fits. A known id with the
// wrong type is passed over and leaves the current setting alone, without failing the group.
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
        // Taken out of the switch so that they do not fall to the default case; both are looked up
        // again by id after the loop. A missing one is then passed as FLT_MAX.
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
            // Ids not handled above belong to the settings object. Its answer is not checked, so
            // an id it does not know does not fail the group.
            m_ViewSettings.ApplyProperty(*value);
            break;
        }
    }
    // Near and far together, so that a pair is taken only when it is valid as a pair.
    SetClipPlanes(FloatOrUndefined(group, BK_PF_VS_CLIP_FRONT),
                  FloatOrUndefined(group, BK_PF_VS_CLIP_BACK));
    return true;
}

// The mirror of ApplyViewSettings: ids handled there by hand are written here by hand, and the
// rest come from m_ViewSettings. A setting added to one side needs its partner on the other. The
// chain stops at the first property that cannot be added, so on false the group may be partly
// filled.
bool BKView::GetViewSettingsGroup(BKPropertyGroupAPI& group) const
{
    group.SetClassType(BK_CT_VIEW_SETTINGS);
    // The view id is written only if the group has a context slot for it; a group without one is
    // still filled.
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

// Follows the current frame set to its database and on to the reader. The result is null when one
// of these links is missing, so callers test it before use.
BKDataInterface* BKView::GetPlotDataReader() const
{
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    BKDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    return database ? database->GetInterface() : nullptr;
}

// Finds the text item by the group's context 1, or makes one, and then lets the item read the
// group itself.
bool BKView::ApplyViewTextGroup(const BKPropertyGroup& group)
{
    const BKString where = BK_LOCATION(kWhere);
    if (!m_pViewTextManager)
        return SetAllocError(where);
    const int id = BKGetGroupContext(group, 1);
    // A negative context or one that was not given must not be looked up as an id. Both lead to a
    // new item.
    const bool validID = id >= 0 && id != BK_CONTEXT_NOT_GIVEN;
    BKViewTextItem* item = validID ? m_pViewTextManager->GetItemByID(id) : nullptr;
    if (!item)
    {
        // The unique_ptr owns the item until the manager has accepted it, so the early return
        // below deletes it.
        auto fresh = std::unique_ptr<BKViewTextItem>(new (std::nothrow) BKViewTextItem);
        if (!fresh)
            return SetAllocError(where);
        // The group's own id (free, as no item has it), so that a tree applied again
        // reaches the same item; without one the lowest free id.
        fresh->SetID(validID ? id : -1);
        // A negative result means the item was not taken. Only after success is ownership
        // released, since from then on the manager holds the item.
        if (m_pViewTextManager->AddItem(fresh.get()) < 0)
            return SetAllocError(where);
        item = fresh.release();
    }
    // Runs for found and new items alike. A new item is already in the manager at this point and
    // stays there if its settings are refused.
    if (!item->ApplyPropertyGroup(group))
        return SetError(where, 1300, "Error applying View Text settings");
    return true;
}

// Finds or creates the plot, then overlays the group on the plot's present state. Ranges, sides
// and the placement mode are gathered in locals during the loop and set at the end, because they
// only make sense together and the properties may come in any order.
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
        // This reference keeps the plot alive while it is offered to the plot manager and the
        // view. The plot is still used after the Release below, so the code relies on AddPlot
        // holding a reference of its own.
        BKRefCountClass::AddRef(plot);
        // Set before the plot is added, so that FindPlot reaches it by this id when a curve group
        // or a later tree names it.
        plot->SetID(plotID);
        const BKFrameSet* frameSet = GetCurrentFrameSet();
        const BKFrameSetManager* frameSets = frameSet ? frameSet->GetOwner() : nullptr;
        // The plot manager is reached through the owner of the current frame set. When a link is
        // missing or the cast fails, the plot is added to the view alone.
        auto* display =
            frameSets ? dynamic_cast<BKDisplayManager*>(frameSets->GetDisplayManager()) : nullptr;
        BKPlotManager* plots = display ? display->GetPlotManager() : nullptr;
        // With a manager present, a failed registration there stops the chain, and the view does
        // not get the plot.
        const bool added = (!plots || plots->Add(plot) >= 0) && AddPlot(plot) >= 0;
        BKRefCountClass::Release(plot);
        if (!added)
            return SetAllocError(where);
    }
    // Starting from the present ranges lets a group give one end only. With an X range of 0 to 10
    // and a group holding just an X minimum of 2, the axis ends up fixed at 2 to 10.
    BKFloatRange xRange = plot->GetXAxis().GetRange();
    BKFloatRange yRange = plot->GetYAxis().GetRange();
    bool relative = plot->IsRelativePlacement();
    const float* current = plot->GetRelativeRect();
    // Left, bottom, right, top; a side the group gives as no finite number keeps its value.
    float rect[4] = {current[0], current[1], current[2], current[3]};
    bool nonFinite[4] = {false, false, false, false};
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        const int type = value->GetType();
        const int id = value->GetID();
        // Relies on the four position ids being consecutive in the order bottom, left, top, right.
        if (id >= BK_PF_EP_POS_BOTTOM && id <= BK_PF_EP_POS_RIGHT)
        {
            // Turns the id order into the rectangle order left, bottom, right, top. The top side
            // is BK_PF_EP_POS_BOTTOM + 2, and entry 2 sends it to rect[3].
            static constexpr int kRectIndex[4] = {1, 0, 3, 2};
            const int side = kRectIndex[id - BK_PF_EP_POS_BOTTOM];
            if (type == BK_PT_FLOAT)
            {
                const float v = value->GetFloat();
                // The flag follows the last value given for a side, so a finite value after a
                // non-finite one clears it.
                nonFinite[side] = !std::isfinite(v);
                if (!nonFinite[side])
                    rect[side] = v;
            }
            continue;
        }
        // Colour values are matched against the table and never reach the switch. One whose id is
        // not in the table is ignored.
        if (type == BK_PT_COLOR)
        {
            for (const auto& c : kPlotColors)
            {
                BKRGBColor color;
                if (c.id == id)
                    plot->SetColor(c.which, value->GetColor(color));
            }
            continue;
        }
        switch (id)
        {
        case BK_PS_EP_TITLE:
            if (type == BK_PT_STRING)
                plot->SetTitle(value->GetString());
            break;
        case BK_PS_EP_X_AXIS_TITLE:
        case BK_PS_EP_Y_AXIS_TITLE:
            if (type == BK_PT_STRING)
                (id == BK_PS_EP_X_AXIS_TITLE ? plot->GetXAxis() : plot->GetYAxis())
                    .SetTitle(value->GetString());
            break;
        case BK_PF_EP_X_MIN:
        case BK_PF_EP_X_MAX:
        case BK_PF_EP_Y_MIN:
        case BK_PF_EP_Y_MAX:
            if (type == BK_PT_FLOAT)
            {
                // Relies on both X ids being numbered below both Y ids: anything up to
                // BK_PF_EP_X_MAX goes to the X range.
                BKFloatRange& range = id <= BK_PF_EP_X_MAX ? xRange : yRange;
                (id == BK_PF_EP_X_MIN || id == BK_PF_EP_Y_MIN ? range.minimum : range.maximum) =
                    value->GetFloat();
            }
            break;
        case BK_PB_EP_SHOW_CURVE_LEGEND:
            if (type == BK_PT_BOOL)
                plot->SetShowLegend(value->GetBool());
            break;
        case BK_PB_EP_SHOW_MARKER_LINES:
            if (type == BK_PT_BOOL)
                plot->SetShowMarkerLines(value->GetBool());
            break;
        case BK_PI_EP_BACKGROUND_ALPHA:
            if (type == BK_PT_INT)
                plot->SetBackgroundAlpha(static_cast<uint8_t>(value->GetInt()));
            break;
        case BK_PB_EP_RELATIVE_PLACEMENT:
            // Only remembered here, because it decides whether the four sides are relative floats
            // or pixels, and sides may come before or after it.
            if (type == BK_PT_BOOL)
                relative = value->GetBool();
            break;
        default:
            break;
        }
    }
    // Not-a-number ends make a range invalid: such an axis follows the data.
    ApplyAxisRange(plot->GetXAxis(), xRange);
    ApplyAxisRange(plot->GetYAxis(), yRange);
    if (relative)
        plot->SetRelativePlacement(rect[0], rect[1], rect[2], rect[3]);
    else
    {
        const BKIntRect& pixels = plot->GetPixelRect();
        // Same order as rect and nonFinite: left, bottom, right, top. Index k thus means the same
        // side in all the arrays.
        const int kept[4] = {pixels.x0, pixels.y0, pixels.x1, pixels.y1};
        int sides[4];
        for (int k = 0; k < 4; ++k)
            sides[k] = nonFinite[k] ? kept[k] : ToPixelSide(rect[k]);
        plot->SetPixelPlacement(BKIntRect(sides[0], sides[1], sides[2], sides[3]));
    }
    return true;
}

// Context 1 names the plot and context 2 the curve within it. The plot must exist already, while a
// missing curve is created.
bool BKView::ApplyPlotCurveGroup(const BKPropertyGroup& group)
{
    const BKString where = BK_LOCATION(kWhere);
    BKPlot* plot = FindPlot(BKGetGroupContext(group, 1));
    if (!plot)
        return SetError(where, 1007, "An embedded 2D curve referes a 2D block that is not found");
    const int curveID = BKGetGroupContext(group, 2);
    BKPlotCurve* curve = plot->GetCurve(curveID);
    if (!curve)
    {
        auto fresh = std::unique_ptr<BKPlotCurve>(new (std::nothrow) BKPlotCurve);
        if (!fresh)
            return SetAllocError(where);
        fresh->SetID(curveID);
        // As with text items, the plot owns the curve only once AddCurve gives a non-negative
        // result; until then the unique_ptr deletes it on return.
        if (plot->AddCurve(fresh.get()) < 0)
            return SetAllocError(where);
        curve = fresh.release();
    }
    // The three parts of the data source may come in any order, so they are gathered first. -1
    // stands for not given.
    int blockID = -1, xVariable = -1, yVariable = -1;
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        const int type = value->GetType();
        BKRGBColor color;
        switch (value->GetID())
        {
        case BK_PS_EC_NAME:
            if (type == BK_PT_STRING)
                curve->SetName(value->GetString());
            break;
        case BK_PC_EC_LINE_COLOR:
            if (type == BK_PT_COLOR)
                curve->SetLineColour(value->GetColor(color));
            break;
        case BK_PI_EC_POINT_MARKER_TYPE:
            if (type == BK_PT_INT)
                curve->SetMarkerType(value->GetInt());
            break;
        case BK_PC_EC_POINT_MARKER_COLOR:
            if (type == BK_PT_COLOR)
                curve->SetMarkerColour(value->GetColor(color));
            break;
        case BK_PI_EC_2DPLOT_BLOCK_ID:
            if (type == BK_PT_INT)
                blockID = value->GetInt();
            break;
        case BK_PI_EC_2DPLOT_VARIABLE_IDX_X:
            if (type == BK_PT_INT)
                xVariable = value->GetInt();
            break;
        case BK_PI_EC_2DPLOT_VARIABLE_IDX_Y:
            if (type == BK_PT_INT)
                yVariable = value->GetInt();
            break;
        default:
            break;
        }
    }
    BKDataInterface* reader = GetPlotDataReader();
    // The group stores a block id, but the reader fetches values by index, so the id is translated
    // first. A negative id is not looked up.
    const int index = reader && blockID >= 0 ? reader->FindPlotIndex(blockID) : -1;
    // Without a complete data source the curve keeps its data and the group still succeeds.
    // Exported curve groups carry -1 for all three numbers, so applying an exported tree again
    // ends here, with names, colours and markers updated.
    if (index < 0 || xVariable < 0 || yVariable < 0)
        return true;
    // The plot's ranges are worked out again only if the read succeeds and the curve accepts the
    // values.
    BKFloatArray x, y;
    // A block the reader cannot give keeps the curve's data.
    if (reader->GetPlotValues(index, xVariable, yVariable, x, y) && curve->SetData(x, y))
        plot->UpdateRanges();
    return true;
}

// Applies the children in tree order and stops at the first failure. Groups applied before it stay
// in force; nothing is rolled back.
bool BKView::ApplyAllPropertyGroups(const BKPropertyGroup& tree)
{
    const BKString where = BK_LOCATION(kWhere);
    BKDataInterface* plotReader = GetPlotDataReader();
    // When the reader is missing or has no plots, plot and curve groups are passed over without an
    // error.
    const bool plotsAvailable = plotReader && plotReader->GetNumPlots() > 0;
    for (int i = 0; i < tree.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* child = tree.GetChildGroup(i);
        if (!child)
            continue;
        const BKPropertyGroup& group = *child;
        const int classType = group.GetClassType();
        // Groups above class 499 change nothing and do not fail the tree: ApplyViewSettings turns
        // them away before reading a property, and its result is not used.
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
            // A view without a handler fails on this group, and so stops the whole tree. The
            // navigation cube below follows the same rule.
            if (!m_pNavigationHandler || !m_pNavigationHandler->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Navigation handler settings");
            break;
        case BK_CT_NAVIGATION_CUBE:
            if (!m_pNavigationCube || !m_pNavigationCube->ApplyPropertyGroup(group))
                return SetError(where, 1300, "Error applying Navigation Cube settings");
            break;
        case BK_CT_VIEW_TEXT:
            // The helper has already set the error, so only the result is passed on here. Plots
            // and curves do likewise.
            if (!ApplyViewTextGroup(group))
                return false;
            break;
        case BK_CT_EMBEDDED_2D_PLOT:
            if (plotsAvailable && !ApplyPlotGroup(group))
                return false;
            break;
        case BK_CT_LIGHTING:
        {
            // The kind of configuration must be known before an object can be made to read the
            // group.
            const BKPropertyValue* type = group.GetPropertyByID(BK_PI_LT_LIGHT_CONFIG_TYPE);
            BKLightConfigBase* config = type && type->GetType() == BK_PT_INT
                                            ? BKCreateLightConfig(type->GetInt())
                                            : nullptr;
            // A missing or wrongly typed kind, or one for which no object is made, leaves the
            // view's present lighting in place and is not an error.
            if (!config)
                break;
            // Held while the properties are read. The view receives the configuration only if they
            // all went in, so a refused group does not replace the present one, and the reference
            // is released on both paths.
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
            // Curves come in a second pass, once their plots exist.
            break;
        }
    }
    // By now each plot group of the tree has been applied, so a curve may stand before its plot in
    // the tree. A curve whose plot is in neither the tree nor the view fails the call.
    for (int i = 0; plotsAvailable && i < tree.GetNumChildGroups(); ++i)
    {
        const BKPropertyGroup* group = tree.GetChildGroup(i);
        if (group && group->GetClassType() == BK_CT_EMBEDDED_2D_PLOT_CURVE &&
            !ApplyPlotCurveGroup(*group))
            return false;
    }
    // The animation control gets the whole tree and finds its own groups in it; the switch above
    // has no case for them.
    if (!m_AnimationControl.ApplyAllPropertyGroups(tree))
        return SetError(where, 1300, "Error applying Animation control settings");
    return true;
}

// Writes each plot followed directly by its curves. On a failure it returns at once, and the
// groups already added stay in the tree.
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
                // The plot id goes into context 1, so a group with fewer than two contexts cannot
                // identify its plot and is refused.
                if (g.GetNumContexts() < 2)
                    return false;
                g.SetContext(0, m_iID);
                g.SetContext(1, plot->GetID());
                const bool relative = plot->IsRelativePlacement();
                // The rectangle is stored as left, bottom, right, top but written as bottom, left,
                // top, right. Relative sides {0.1, 0.2, 0.5, 0.6} go out as 0.2, 0.1, 0.6, 0.5,
                // and kRectIndex puts them back in order on import.
                const float* r = plot->GetRelativeRect();
                const BKIntRect& p = plot->GetPixelRect();
                // Bottom, left, top, right.
                const float rect[4] = {
                    relative ? r[1] : static_cast<float>(p.y0),
                    relative ? r[0] : static_cast<float>(p.x0),
                    relative ? r[3] : static_cast<float>(p.y1),
                    relative ? r[2] : static_cast<float>(p.x1),
                };
                const BKPlotAxis& x = plot->GetXAxis();
                const BKPlotAxis& y = plot->GetYAxis();
                bool ok =
                    g.AddPropertyString(BK_PS_EP_TITLE, plot->GetTitle(), false) &&
                    g.AddPropertyString(BK_PS_EP_X_AXIS_TITLE, x.GetTitle(), false) &&
                    g.AddPropertyString(BK_PS_EP_Y_AXIS_TITLE, y.GetTitle(), false) &&
                    g.AddPropertyFloat(BK_PF_EP_X_MIN, x.GetMin(), false) &&
                    g.AddPropertyFloat(BK_PF_EP_X_MAX, x.GetMax(), false) &&
                    g.AddPropertyFloat(BK_PF_EP_Y_MIN, y.GetMin(), false) &&
                    g.AddPropertyFloat(BK_PF_EP_Y_MAX, y.GetMax(), false) &&
                    g.AddPropertyBool(BK_PB_EP_SHOW_CURVE_LEGEND, plot->GetShowLegend(), false) &&
                    g.AddPropertyBool(BK_PB_EP_SHOW_MARKER_LINES, plot->GetShowMarkerLines(),
                                      false) &&
                    g.AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, plot->GetBackgroundAlpha(),
                                     false) &&
                    g.AddPropertyBool(BK_PB_EP_RELATIVE_PLACEMENT, relative, false);
                // Counts through the consecutive position ids, so the order of rect must match the
                // order of the ids.
                for (int k = 0; ok && k < 4; ++k)
                    ok = g.AddPropertyFloat(BK_PF_EP_POS_BOTTOM + k, rect[k], false);
                for (const auto& c : kPlotColors)
                    ok = ok && g.AddPropertyColor(c.id, plot->GetColor(c.which), false);
                return ok;
            });
        if (!added)
            return false;
        for (int c = 0; c < plot->GetNumCurves(); ++c)
        {
            const BKPlotCurve* curve = plot->GetCurveAt(c);
            if (curve &&
                !BKAddExportedChildGroup(
                    tree,
                    [&](BKPropertyGroupAPI& g)
                    {
                        g.SetClassType(BK_CT_EMBEDDED_2D_PLOT_CURVE);
                        // A curve needs three slots, for the view, the plot and the curve.
                        // ApplyPlotCurveGroup finds its way back by the last two.
                        if (g.GetNumContexts() < 3)
                            return false;
                        g.SetContext(0, m_iID);
                        g.SetContext(1, plot->GetID());
                        g.SetContext(2, curve->GetID());
                        // The data source of a curve is not exported.
                        return g.AddPropertyString(BK_PS_EC_NAME, curve->GetName(), false) &&
                               g.AddPropertyColor(BK_PC_EC_LINE_COLOR, curve->GetLineColour(),
                                                  false) &&
                               g.AddPropertyInt(BK_PI_EC_POINT_MARKER_TYPE,
                                                curve->GetMarker().m_iType, false) &&
                               g.AddPropertyColor(BK_PC_EC_POINT_MARKER_COLOR,
                                                  curve->GetMarker().m_color, false) &&
                               g.AddPropertyInt(BK_PI_EC_2DPLOT_BLOCK_ID, -1, false) &&
                               g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_X, -1, false) &&
                               g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_Y, -1, false);
                    }))
                return false;
        }
    }
    return true;
}

// Exports in a fixed order, with the plots last. A failure ends the export and leaves in the tree
// what was added before it.
bool BKView::GetAllPropertyGroups(BKPropertyGroup& tree)
{
    // Each fill function writes one new child group and reports whether it succeeded; append
    // passes that on.
    const auto append = [&tree](auto fill) { return BKAddExportedChildGroup(tree, fill); };
    if (!append([this](BKPropertyGroupAPI& g) { return GetViewSettingsGroup(g); }) ||
        !append([this](BKPropertyGroupAPI& g)
                { return GetBackground()->GetPropertyGroup(g, m_iID); }))
        return false;
    // A view without a cube writes no group for it. This matters on import, where a cube group
    // applied to a view with no cube is an error.
    if (m_pNavigationCube && !append([this](BKPropertyGroupAPI& g)
                                     { return m_pNavigationCube->GetPropertyGroup(g, m_iID); }))
        return false;
    // Unlike the background, cube, text and light writers, the handler is not passed the view id.
    if (m_pNavigationHandler && !append([this](BKPropertyGroupAPI& g)
                                        { return m_pNavigationHandler->GetPropertyGroup(g); }))
        return false;
    if (!m_AnimationControl.GetAllPropertyGroups(tree))
        return false;
    // The manager is tested in the loop condition, so a view without one has no text groups and
    // goes on with the lighting.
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
