/*
 * Adds to the library's frame set what one case needs on the screen: value labels at selected
 * feature points, a logo, a caption and the time marker of the plots. The library calls
 * DrawAfterFrame, which hands over to PostDrawFrame, and that runs the drawing steps in turn. The
 * logo and caption steps read fields that ApplyFrameSetAttributesGroup fills from the file's
 * property groups. Labels take their numbers from valuesAtFeaturePoint, which the information
 * pages use too, so both rest on the same interpolation. A case comes into being through create,
 * which registers it with the manager before configuring it.
 */
#include "XKViewCase.h"

#include "BKOBitmapFont.h"
#include "BKOColorLegend.h"
#include "BKODataImageManager.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayManager.h"
#include "BKODisplayNodes.h"
#include "BKODrawContext.h"
#include "BKODrawSettings.h"
#include "BKOFrame.h"
#include "BKOFrameGenerator.h"
#include "BKOIFSGeometry.h"
#include "BKOImage.h"
#include "BKOMetaData.h"
#include "BKOPart.h"
#include "BKOPartResults.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOProperty.h"
#include "BKOPropertyGroup.h"
#include "BKOQString.h"
#include "BKOSelection.h"
#include "BKOStringFormat.h"
#include "BKOTextureBinding.h"
#include "BKOView.h"
#include "BKOViewLogo.h"
#include "BKOViewManager.h"
#include "BKOViewSettings.h"

#include <QCoreApplication>

#include <cfloat>
#include <new>

namespace
{
// Pixels between the logo and the view's edges.
constexpr int kLogoMargin = 5;
// The caption's font and its size in points.
constexpr int kCaptionFont = 7;
constexpr int kCaptionPointSize = 12;
// The selection's label mode of every case: identification labels with the scalar value.
constexpr int kSelectionLabelMode = 4;
// Inverse squared distances for the values at a feature point.
constexpr int kInterpolationPower = 1;
// The polygon nodes the interpolation takes at most.
constexpr int kMaxInterpolationNodes = 16;
// Mappings of a feature part's scalar values per polygon and per polygon corner; others are
// read by node.
constexpr int kPolygonMapping = 6;
constexpr int kPolygonNodeMapping = 7;
// The state type whose reference value is a time.
constexpr int kTimeStateType = 0;

// The context "XKViewCase" is part of the lookup key, so changing it detaches these texts from
// their translations. Qt returns the source text when it finds no translation.
BKString Translated(const char* text)
{
    return BKQFromQString(QCoreApplication::translate("XKViewCase", text));
}

// The suffix brings its own leading space, so callers append it directly to a number without
// adding a separator.
const char16_t* Interpolated(bool interpolated)
{
    return interpolated ? u" (interpolated)" : u"";
}

// The frame's derived surface of the item's part type and feature index, or null.
const BKDisplaySurfaceFeature* FeatureOfItem(const BKFrame& frame, const BKSelectItem& item)
{
    const int feature = item.m_partTypeItem.first;
    if (feature < 0)
        return nullptr;
    // Only iso surfaces and cut planes are resolved here. An item on a cut surface falls to the
    // default and gets null, which makes valuesAtFeaturePoint report false for it.
    switch (item.m_ucPartType)
    {
    case BK_PART_TYPE_ISO_SURFACE:
        return feature < frame.GetNumDisplayIsoSurfaces() ? frame.GetDisplayIsoSurface(feature)
                                                          : nullptr;
    case BK_PART_TYPE_CUT_PLANE:
        return feature < frame.GetNumDisplayCutPlanes() ? frame.GetDisplayCutPlane(feature)
                                                        : nullptr;
    default:
        return nullptr;
    }
}
} // namespace

XKViewCase::XKViewCase() = default;

XKViewCase::~XKViewCase() = default;

BKDisplayManager* XKViewCase::displayManager() const
{
    // Null covers three cases: no owner, an owner without a display manager, and a manager of
    // another type. Callers have to test the result.
    return GetOwner() ? dynamic_cast<BKDisplayManager*>(GetOwner()->GetDisplayManager()) : nullptr;
}

BKViewManager* XKViewCase::viewManager() const
{
    BKDisplayManager* display = displayManager();
    return display ? display->GetViewManager() : nullptr;
}

void XKViewCase::InitColorLegend(BKColorLegend& legend)
{
    // Legends of other kinds leave before anything is changed, so the ten levels and the automatic
    // title touch scalar results only.
    if (legend.GetLegendType() != BK_LEGEND_TYPE_SCALAR_RESULT)
        return;
    legend.SetLegendMode(BK_LEGEND_MODE_LEVELS);
    legend.SetNumLevels(10, true);
    legend.UpdateLevelColors(false, false);
    // Both conditions must hold: a title that is already there, or a legend whose automatic title
    // was switched off, is kept.
    if (legend.GetDescription().IsBlank() && legend.GetAutoDescription())
    {
        const BKDatabase* database = GetDatabase();
        const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
        if (const BKDataResultInfo* info =
                meta ? meta->m_apScalarInfo.GetByID(legend.GetResultID().first) : nullptr)
        {
            legend.SetDescription(info->GetName());
            // Switching the automatic title off marks the name as settled, so a later call skips
            // this branch and does not replace it.
            legend.SetAutoDescription(false);
        }
    }
    legend.UpdateColors();
}

void XKViewCase::OnColorLegendCreated(BKColorLegend* legend)
{
    if (legend)
        InitColorLegend(*legend);
}

bool XKViewCase::DrawAfterFrame(BKDrawContext& drawContext, BKView* view, int frameIndex,
                                bool strict)
{
    return PostDrawFrame(drawContext, view, frameIndex, strict);
}

bool XKViewCase::PostDrawFrame(BKDrawContext& drawContext, BKView* view, int frameIndex,
                               bool strict)
{
    (void)strict;
    // A negative index leaves before the plots are reached, so their markers keep the value they
    // had.
    if (frameIndex < 0)
        return true;
    // Labels and caption need the view's settings for lift and text colour, so both are skipped
    // without a view. The logo needs only the draw context and is drawn either way.
    if (view)
        drawSelectionLabels(drawContext, frameIndex, *view->GetViewSettings());
    drawLogo(drawContext);
    if (view)
        drawCaption(drawContext, *view);
    // An index past the last frame is not an error here: frame and state become null and the time
    // below becomes FLT_MAX, just as for a state that is not a time.
    const BKFrame* frame = frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    const BKDataStateInfo* state =
        frame && frame->GetDataState() ? frame->GetDataState()->GetStateInfo() : nullptr;
    // Frequencies and load cases are no times: the plots show no marker for them.
    const float time =
        state && state->m_stateType == kTimeStateType ? frame->GetStateTime() : FLT_MAX;
    BKDisplayManager* display = displayManager();
    if (BKPlotManager* plots = display ? display->GetPlotManager() : nullptr)
        for (int i = 0; i < plots->GetNumPlots(); ++i)
            if (BKPlot* plot = plots->GetPlot(i))
                plot->SetMarkerValue(time);
    return true;
}

bool XKViewCase::ApplyFrameSetAttributesGroup(const BKPropertyGroup& group)
{
    // The base goes first, and a group it accepts is finished here. Only what it declines is
    // compared with the class of the logo and caption settings.
    if (BKFrameSet::ApplyFrameSetAttributesGroup(group))
        return true;
    if (group.GetClassType() != XK_CT_VIEW_CASE_EXTRAS)
        return true;
    // Properties are applied one by one in the group's order. A field whose id is absent keeps its
    // earlier value, an id that occurs twice ends with the later value, and null entries and
    // unknown ids are passed over.
    for (int k = 0; k < group.GetNumProperties(); ++k)
    {
        const BKPropertyValue* value = group.GetProperty(k);
        if (!value)
            continue;
        switch (value->GetID())
        {
        case XK_PS_VC_LOGO_IMAGE_NAME:
            m_strLogoImageName = value->GetString();
            break;
        case XK_PI_VC_LOGO_CORNER:
            m_iLogoCorner = value->GetInt();
            break;
        case XK_PF_VC_LOGO_WIDTH_SCALE:
            m_fLogoWidthScale = value->GetFloat();
            break;
        case XK_PF_VC_LOGO_HEIGHT_SCALE:
            m_fLogoHeightScale = value->GetFloat();
            break;
        case XK_PS_VC_CAPTION:
            m_strCaption = value->GetString();
            break;
        case XK_PF_VC_CAPTION_X:
            m_fCaptionX = value->GetFloat();
            break;
        case XK_PF_VC_CAPTION_Y:
            m_fCaptionY = value->GetFloat();
            break;
        default:
            break;
        }
    }
    // Runs once after the whole group has been read, so the stamp moves when all fields hold their
    // new values, not after each one.
    UpdateStamp();
    return true;
}

BKString XKViewCase::formatValue(float value) const
{
    const BKViewManager* manager = viewManager();
    // The format is kept in a local string because the call below uses the pointer from GetText,
    // which must stay valid until the number is printed.
    const BKString format = manager ? manager->GetNumberFormat() : BKString(u"%g");
    // A format that does not print one number would read the value as something else.
    return BKString::Formatted(BKIsSingleNumberFormat(format.GetText()) ? format.GetText() : u"%g",
                               static_cast<double>(value));
}

BKString XKViewCase::formatResultValue(float value, bool interpolated) const
{
    BKString text = formatValue(value);
    text += Interpolated(interpolated);
    return text;
}

// Each component is formatted on its own, so one number format serves scalars and vectors. With
// "%g" the vector (1, 2.5, 0) gives "1, 2.5, 0", and the suffix follows once after the last
// component.
BKString XKViewCase::formatVector(const BKVector& vector, bool interpolated) const
{
    BKString text = formatValue(vector.x);
    text += u", ";
    text += formatValue(vector.y);
    text += u", ";
    text += formatValue(vector.z);
    text += Interpolated(interpolated);
    return text;
}

float XKViewCase::applyLegendScaling(float value, const BKIntPair& ids) const
{
    // The undefined marker is returned before the legend is looked up. Scaling it would turn it
    // into an ordinary looking number that later tests for undefined values no longer recognise.
    if (BKIsUndefinedFloat(value))
        return value;
    const BKColorLegend* legend = FindColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, ids);
    return legend ? legend->ApplyUserScaling(value) : value;
}

bool XKViewCase::valuesAtFeaturePoint(const BKSelectItem& item, float& scalar,
                                      BKVector& vector) const
{
    const int frameIndex = item.m_frame.first;
    const BKFrame* frame =
        frameIndex >= 0 && frameIndex < GetNumFrames() ? GetFrame(frameIndex) : nullptr;
    const BKDisplaySurfaceFeature* feature = frame ? FeatureOfItem(*frame, item) : nullptr;
    const int partIndex = item.m_part.first;
    const BKPart* part = feature && partIndex >= 0 && partIndex < feature->GetNumParts()
                             ? feature->GetPart(partIndex)
                             : nullptr;
    if (!part)
        return false;
    // The outputs are reset only once the part is found. From here on every return is true, even
    // when no value could be read, so callers must test the outputs themselves for undefined
    // values.
    scalar = FLT_MAX;
    vector.SetUndefined();

    const BKDisplayNodes* nodes = part->GetDrawNodes();
    const BKPartIFS* ifs = part->GetPartIFS();
    const int polygon = item.m_iPolygon;
    if (!nodes || !ifs || polygon < 0 || polygon >= ifs->GetNumPolygons() ||
        !nodes->GetCoordinateArray())
        return true;
    const BKVectorArray& coordinates = *nodes->GetCoordinateArray();
    const BKDataPartScalarResult* scalarData =
        BKPartScalarResult::GetDataResult(part->GetScalarResult());
    const BKFloatArray* scalars = scalarData ? scalarData->GetValues() : nullptr;
    // Only the first vector result of the part is read. featurePointResults names the same result
    // 0, and the two have to stay in step.
    const BKDataPartVectorResult* vectorData =
        part->GetNumVectorResults() > 0
            ? BKPartVectorResult::GetDataResult(part->GetVectorResult(0))
            : nullptr;
    const BKVectorArray* vectors = vectorData ? vectorData->GetVectors() : nullptr;

    // Values are read at the polygon's nodes: each must exist in the arrays it reads.
    const int* corners = ifs->GetPolygonNodes(polygon);
    const int count = ifs->GetPolygonNumNodes(polygon);
    // Counts the corners actually taken. A polygon with 20 corners is cut to its first 16, which
    // keeps the fixed-size arrays below within bounds.
    int used = 0;
    int maxIndex = -1;
    for (int k = 0; k < count && used < kMaxInterpolationNodes; ++k, ++used)
    {
        // A single corner outside the coordinates gives up on both results, since the position of
        // that corner is needed to weight any value.
        if (corners[k] < 0 || corners[k] >= coordinates.GetCount())
            return true;
        // The highest corner index lets each result array be checked with one comparison. For
        // corners 4, 9 and 7 it is 9, so an array needs at least 10 values to be read.
        maxIndex = corners[k] > maxIndex ? corners[k] : maxIndex;
    }
    if (used == 0)
        return true;
    // Cut planes of values per element carry one value per polygon (mapping 6) or per
    // polygon corner (7), not per node.
    const int mapping = scalarData ? scalarData->GetMapping() : 0;
    const bool perPolygon = mapping == kPolygonMapping || mapping == kPolygonNodeMapping;
    const bool haveScalars = scalars && !perPolygon && maxIndex < scalars->GetCount();
    const bool haveVectors = vectors && maxIndex < vectors->GetCount();
    // A null array with a null output skips that result. Scalars stored per polygon or per corner
    // are therefore left out here and filled in below, while the vector is still interpolated by
    // node.
    BKInterpolateInverseDistance(
        coordinates.GetData(), corners, used, haveScalars ? scalars->GetData() : nullptr,
        haveVectors ? vectors->GetData() : nullptr, kInterpolationPower, &item.m_v3DCoordinate,
        haveScalars ? &scalar : nullptr, haveVectors ? &vector : nullptr);
    const int start = ifs->GetPolygonStart(polygon);
    // With one value for the whole polygon there is nothing to interpolate: the value is taken as
    // it is wherever the point lies.
    if (scalars && mapping == kPolygonMapping && polygon < scalars->GetCount())
        scalar = (*scalars)[polygon];
    else if (scalars && mapping == kPolygonNodeMapping && start + used <= scalars->GetCount())
    {
        // Corner values lie one after another from the polygon's start, so they are addressed by
        // corner position and not by node number. The points are copied into the same order and
        // indexed 0, 1, 2. A triangle starting at 12 reads values 12 to 14 and needs an array of
        // at least 15.
        BKVector points[kMaxInterpolationNodes];
        for (int k = 0; k < used; ++k)
            points[k] = coordinates[corners[k]];
        static constexpr int kLocal[kMaxInterpolationNodes] = {0, 1, 2,  3,  4,  5,  6,  7,
                                                               8, 9, 10, 11, 12, 13, 14, 15};
        BKInterpolateInverseDistance(points, kLocal, used, scalars->GetData() + start, nullptr,
                                     kInterpolationPower, &item.m_v3DCoordinate, &scalar, nullptr);
    }
    return true;
}

void XKViewCase::drawSelectionLabels(BKDrawContext& drawContext, int frameIndex,
                                     const BKViewSettings& viewSettings)
{
    const BKSelectionManager* selection = GetSelectionManager();
    if (!selection || selection->GetNumItems() == 0 || frameIndex < 0)
        return;
    BKVector lift;
    // The lift moves the label off the surface by the draw settings' amount. It is the same for
    // every label, so it is computed once before the loop.
    drawContext.GetDepthOffsetVector(viewSettings.GetDrawSettings()->GetVecAndLabelLift(), lift);
    const BKString numberFormat = drawContext.GetSingleNumberFormat();
    const BKString vectorFormat = drawContext.GetVectorNumberFormat();
    const BKString coordinates = Translated("Coord.");
    const BKString scalarTitle = Translated("Scalar");
    const BKString vectorTitle = Translated("Vector");
    auto line = [](const BKString& title, const BKString& numbers)
    {
        BKString text = title;
        text += u": ";
        text += numbers;
        return text;
    };
    auto vectorText = [&](const BKVector& v)
    {
        return BKString::Formatted(vectorFormat.GetText(), static_cast<double>(v.x),
                                   static_cast<double>(v.y), static_cast<double>(v.z));
    };
    for (int i = 0; i < selection->GetNumItems(); ++i)
    {
        const BKSelectItem* item = selection->GetItem(i);
        // The selection may hold items of other frames and of other kinds. Only feature points of
        // the frame being drawn get a label.
        if (!item || item->m_frame.first != frameIndex ||
            (item->m_ucPartType != BK_PART_TYPE_ISO_SURFACE &&
             item->m_ucPartType != BK_PART_TYPE_CUT_PLANE))
            continue;
        const BKVector& point = item->m_v3DCoordinate;
        BKString text = line(coordinates, vectorText(point));
        float scalar = FLT_MAX;
        BKVector vector;
        vector.SetUndefined();
        // The result can be ignored because both outputs were made undefined just before. A value
        // that is missing simply leaves out its line, and the coordinates are shown in any case.
        valuesAtFeaturePoint(*item, scalar, vector);
        if (!BKIsUndefinedFloat(scalar))
        {
            text += u"\n";
            text += line(scalarTitle,
                         BKString::Formatted(numberFormat.GetText(), static_cast<double>(scalar)));
        }
        if (!BKIsUndefinedVector(vector))
        {
            text += u"\n";
            text += line(vectorTitle, vectorText(vector));
        }
        // Only the label's position is lifted. The coordinates printed in the text are those of
        // the selected point itself.
        drawContext.AddTextLabel(text, point + lift, nullptr);
    }
}

bool XKViewCase::drawLogo(BKDrawContext& drawContext)
{
    if (m_strLogoImageName.IsBlank())
        return true;
    const BKDataManager* data = GetDataManager();
    const BKDataImageManager* images = data ? data->GetDataImageManager() : nullptr;
    // The image is looked up by name at every draw, so no pointer to it is kept in the case. An
    // unknown name draws nothing and still counts as success.
    const BKRGBImage* image = images ? images->GetImageByName(m_strLogoImageName) : nullptr;
    if (!image)
        return true;
    BKTextureRequest texture;
    texture.mapping = true;
    texture.hasImage = true;
    texture.textureIndex = GetImageTextureIndex(image);

    drawContext.SetDepthTest(false);
    // The overlay is ended below only if it was begun here, so the two calls stay paired when
    // beginning it fails.
    const bool overlay = drawContext.BeginOverlayPixels();
    if (drawContext.ApplyTexture(texture))
    {
        drawContext.SetTexture2D(true);
        BKIntPair window;
        drawContext.GetViewportSize(window);
        const int w = BKViewLogo::ScaledSize(image->GetWidth(), m_fLogoWidthScale);
        const int h = BKViewLogo::ScaledSize(image->GetHeight(), m_fLogoHeightScale);
        // The view logo's corners 0 to 3 are these; its whole-view position is none here.
        const BKFloatRect r =
            m_iLogoCorner >= BKViewLogo::TOP_LEFT && m_iLogoCorner <= BKViewLogo::BOTTOM_RIGHT
                ? BKViewLogo::ComputeRect(m_iLogoCorner, w, h, kLogoMargin, kLogoMargin,
                                          window.first, window.second)
                : BKFloatRect();
        BKViewLogo::DrawTexturedRect(r);
    }
    if (overlay)
        drawContext.EndOverlay();
    // These resets stand outside the texture branch, so the state is put back even when the
    // texture could not be applied. They set fixed values and do not restore what the caller had.
    drawContext.SetTexture2D(false);
    drawContext.SetDepthTest(true);
    return true;
}

bool XKViewCase::drawCaption(BKDrawContext& drawContext, const BKView& view)
{
    if (m_strCaption.IsBlank())
        return true;
    const bool overlay = drawContext.BeginOverlayPixels();
    // Without the depth mask the caption leaves no depth values behind, and without the depth test
    // the model cannot cover it. Both are switched on again at the end, also when there is no
    // font.
    drawContext.SetDepthMask(false);
    drawContext.SetDepthTest(false);
    const BKRGBColor& color = view.GetViewSettings()->GetDrawSettings()->GetTextColor();
    const uint8_t rgb[3] = {color.r, color.g, color.b};
    drawContext.SetColor3ub(rgb);
    if (BKBitmapFont* font = drawContext.GetFont(kCaptionFont))
    {
        BKIntPair window;
        drawContext.GetViewportSize(window);
        font->SetPointSize(kCaptionPointSize);
        // Maps a position from -1 to 1 onto the viewport in pixels. In a window 800 wide, -1 gives
        // 0, 0 gives 400 and 1 gives 800, so the default position of 0, 0 is the middle.
        font->DrawTextAt((m_fCaptionX + 1.0f) * static_cast<float>(window.first) / 2.0f,
                         (m_fCaptionY + 1.0f) * static_cast<float>(window.second) / 2.0f,
                         m_strCaption);
    }
    if (overlay)
        drawContext.EndOverlay();
    drawContext.SetDepthMask(true);
    drawContext.SetDepthTest(true);
    return true;
}

XKViewCase* XKViewCase::create(BKFrameSetManager& frameSets, int caseID, int databaseID,
                               const BKPropertyGroup& properties)
{
    auto* viewCase = new (std::nothrow) XKViewCase;
    if (!viewCase)
        return nullptr;
    // This reference keeps the object alive while the manager decides. After the release only the
    // manager's reference holds it, so the pointer must not be used before the outcome of adding
    // has been checked.
    BKRefCountClass::AddRef(viewCase);
    // The id has to be set before the case is added, because the manager accepts or refuses the
    // case by it.
    viewCase->SetID(caseID);
    const bool added = frameSets.AddFrameSet(viewCase);
    BKRefCountClass::Release(viewCase);
    if (!added)
        return nullptr;
    viewCase->GetSelectionManager()->SetLabelMode(kSelectionLabelMode);
    viewCase->GetFrameGenerator()->SetDatabaseID(databaseID);
    // A group that cannot be applied leaves the case with the settings applied before it.
    viewCase->ApplyAllPropertyGroups(properties);
    // The manager owns the case, and the caller gets a plain pointer without a reference of its
    // own.
    return viewCase;
}
