// The view case over the in-memory reader: the default look of new result legends, the
// class-501 logo and caption group, the number texts in the view manager's format, legend
// scaling, values interpolated at points of feature surfaces and the labels at selected
// feature points, the plots' time marker, and the selection label mode of a new case.
#include "../frames/FrameFixture.h"

#include "BKOClassType.h"
#include "BKOColorLegend.h"
#include "BKODataManager.h"
#include "BKODataResults.h"
#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODisplayFeatures.h"
#include "BKODisplayManager.h"
#include "BKODrawContext.h"
#include "BKOFrameGenerator.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOLabel.h"
#include "BKOMetaData.h"
#include "BKOPartResults.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "BKOView.h"
#include "BKOViewManager.h"
#include "BKOViewSettings.h"
#include "InMemoryCaseTest.h"
#include "InMemoryReader.h"
#include "TestSupport.h"
#include "XKApplication.h"
#include "XKView.h"
#include "XKViewCase.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
// The library's view manager with another number format.
class FormatViewManager : public BKViewManager
{
public:
    FormatViewManager(BKDisplayManager* display, const char16_t* format)
        : BKViewManager(display), m_format(format)
    {
    }
    BKString GetNumberFormat() const override { return m_format; }

private:
    BKString m_format;
};

using XKViewCaseTest = InMemoryCaseTest;

TEST_F(XKViewCaseTest, NewResultLegendsHaveTenLevelsTitledByTheResult)
{
    // The file gives the stress legend a title of its own.
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {3, 0, 1, 1})
        .AddPropertyString(BK_PS_CL_DESCRIPTION, BKString(u"Given"), false);
    XKViewCase* viewCase = NewCase();
    EXPECT_EQ(viewCase->GetSelectionManager()->GetLabelMode(), 4);
    Generate(*viewCase, BKIntPair(0, -1));

    struct Case
    {
        int type;
        BKIntPair ids;
        const char16_t* title;
        bool autoTitle;
        int levels; // -1: not checked
    };
    const Case cases[] = {
        {0, BKIntPair(0, -1), u"Temperature", false, 10},
        // The file's title wins; the levels are the default ones all the same.
        {0, BKIntPair(1, 1), u"Given", false, 10},
        // The part legend has a level per part, in levels mode of its own.
        {2, BKIntPair(-1, -1), u"Parts", true, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const BKColorLegend* legend = viewCase->FindColorLegend(c.type, c.ids);
        ASSERT_NE(legend, nullptr);
        EXPECT_EQ(kavtest::U8(legend->GetDescription()), kavtest::U8(BKString(c.title)));
        EXPECT_EQ(legend->GetAutoDescription(), c.autoTitle);
        EXPECT_EQ(legend->GetLegendMode(), BK_LEGEND_MODE_LEVELS);
        if (c.levels >= 0)
        {
            EXPECT_EQ(legend->GetNumLevels(), c.levels);
        }
    }

    // Straight to the hook: a legend with a title keeps it and its automatic flag; another
    // kind of legend keeps the library's defaults; a result without info keeps its title.
    BKColorLegend titled;
    titled.SetResultID(BKIntPair(0, -1));
    titled.SetDescription(BKString(u"Mine"));
    viewCase->InitColorLegend(titled);
    EXPECT_EQ(titled.GetDescription(), BKString(u"Mine"));
    EXPECT_TRUE(titled.GetAutoDescription());
    EXPECT_EQ(titled.GetNumLevels(), 10);
    BKColorLegend items;
    items.SetLegendType(1);
    const int mode = items.GetLegendMode();
    viewCase->InitColorLegend(items);
    EXPECT_EQ(items.GetLegendMode(), mode);
    EXPECT_TRUE(items.GetDescription().IsEmpty());
    BKColorLegend unknown;
    unknown.SetResultID(BKIntPair(77, -1));
    viewCase->InitColorLegend(unknown);
    EXPECT_TRUE(unknown.GetDescription().IsEmpty());
    EXPECT_TRUE(unknown.GetAutoDescription());
}

TEST_F(XKViewCaseTest, LogoAndCaptionComeFromTheirGroup)
{
    XKViewCase* viewCase = NewCase();
    EXPECT_TRUE(viewCase->logoImageName().IsEmpty());
    EXPECT_TRUE(viewCase->caption().IsEmpty());

    BKPropertyGroupAPI group;
    group.SetClassType(XK_CT_VIEW_CASE_EXTRAS);
    group.AddPropertyString(XK_PS_VC_LOGO_IMAGE_NAME, BKString(u"brand"), false);
    group.AddPropertyInt(XK_PI_VC_LOGO_CORNER, 3, false);
    group.AddPropertyFloat(XK_PF_VC_LOGO_WIDTH_SCALE, 0.5f, false);
    group.AddPropertyFloat(XK_PF_VC_LOGO_HEIGHT_SCALE, 2.0f, false);
    group.AddPropertyString(XK_PS_VC_CAPTION, BKString(u"Run 7"), false);
    group.AddPropertyFloat(XK_PF_VC_CAPTION_X, -0.5f, false);
    group.AddPropertyFloat(XK_PF_VC_CAPTION_Y, 0.25f, false);
    // Ids outside the group's own are passed over.
    group.AddPropertyInt(BK_PI_FS_PART_HIGHLIGHT_MODE, 3, false);
    EXPECT_TRUE(viewCase->ApplyFrameSetAttributesGroup(group));
    EXPECT_EQ(viewCase->logoImageName(), BKString(u"brand"));
    EXPECT_EQ(viewCase->logoCorner(), 3);
    EXPECT_EQ(viewCase->logoWidthScale(), 0.5f);
    EXPECT_EQ(viewCase->logoHeightScale(), 2.0f);
    EXPECT_EQ(viewCase->caption(), BKString(u"Run 7"));
    EXPECT_EQ(viewCase->captionX(), -0.5f);
    EXPECT_EQ(viewCase->captionY(), 0.25f);
    EXPECT_EQ(viewCase->GetFrameSetAttributes()->m_iPartHighlightMode, 1);

    // Another application class is accepted and changes nothing; class 107 reaches the base.
    BKPropertyGroupAPI other;
    other.SetClassType(XK_CT_VIEW_CASE_EXTRAS + 1);
    other.AddPropertyString(XK_PS_VC_CAPTION, BKString(u"no"), false);
    EXPECT_TRUE(viewCase->ApplyFrameSetAttributesGroup(other));
    EXPECT_EQ(viewCase->caption(), BKString(u"Run 7"));
    BKPropertyGroupAPI attributes;
    attributes.SetClassType(BK_CT_FRAME_SET_ATTRIBUTES);
    attributes.AddPropertyInt(BK_PI_FS_PART_HIGHLIGHT_MODE, 2, false);
    attributes.AddPropertyString(XK_PS_VC_CAPTION, BKString(u"no"), false);
    EXPECT_TRUE(viewCase->ApplyFrameSetAttributesGroup(attributes));
    EXPECT_EQ(viewCase->GetFrameSetAttributes()->m_iPartHighlightMode, 2);
    EXPECT_EQ(viewCase->caption(), BKString(u"Run 7"));

    // Through the case's tree, as the case assignment applies it.
    Group(XK_CT_VIEW_CASE_EXTRAS, {1})
        .AddPropertyString(XK_PS_VC_CAPTION, BKString(u"Tree"), false);
    XKViewCase* fromTree = NewCase(4);
    EXPECT_EQ(fromTree->caption(), BKString(u"Tree"));
}

TEST_F(XKViewCaseTest, NumberTextsFollowTheViewManagersFormat)
{
    struct Case
    {
        const char16_t* format; // null: the library's view manager
        float value;
        std::string plain;
        std::string vector; // of (value, 0, -2)
    };
    const Case cases[] = {
        {nullptr, 2.5f, "2.5", "2.5, 0, -2"},
        {nullptr, 1.5e-7f, "1.5e-07", "1.5e-07, 0, -2"},
        {nullptr, 123456789.0f, "1.23457e+08", "1.23457e+08, 0, -2"},
        {u"%.3f", 2.5f, "2.500", "2.500, 0.000, -2.000"},
        {u"[%9.2E]", -1.25f, "[-1.25E+00]", "[-1.25E+00], [ 0.00E+00], [-2.00E+00]"},
        // A format that does not print one number falls back to "%g".
        {u"%s", 2.5f, "2.5", "2.5, 0, -2"},
        {u"%g %g", 2.5f, "2.5", "2.5, 0, -2"},
    };
    XKViewCase* viewCase = NewCase();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.plain);
        if (c.format)
            display->SetViewManager(new FormatViewManager(display, c.format));
        EXPECT_EQ(kavtest::U8(viewCase->formatValue(c.value)), c.plain);
        EXPECT_EQ(kavtest::U8(viewCase->formatResultValue(c.value, false)), c.plain);
        EXPECT_EQ(kavtest::U8(viewCase->formatResultValue(c.value, true)),
                  c.plain + " (interpolated)");
        const BKVector v(c.value, 0.0f, -2.0f);
        EXPECT_EQ(kavtest::U8(viewCase->formatVector(v, false)), c.vector);
        EXPECT_EQ(kavtest::U8(viewCase->formatVector(v, true)), c.vector + " (interpolated)");
    }
}

TEST_F(XKViewCaseTest, ValuesAreScaledAsTheirLegendScalesThem)
{
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {3, 0, 0, -1})
        .AddPropertyFloat(BK_PF_CL_SCALE_FIRST_DEGREE_TERM, 1000.0f, false);
    Group(BK_CT_COLOR_LEGEND_SETTINGS, {3, 0, 1, 3})
        .AddPropertyFloat(BK_PF_CL_SCALE_CONSTANT_TERM, 5.0f, false);
    XKViewCase* viewCase = NewCase();
    viewCase->GetFrameGenerator()->SetFringeResultID(BKIntPair(1, 3));
    struct Case
    {
        float value;
        BKIntPair ids;
        float scaled;
    };
    const Case cases[] = {
        {0.002f, BKIntPair(0, -1), 2.0f},
        {1.0f, BKIntPair(1, 3), 6.0f},
        // The undefined pair is the fringe result's legend.
        {1.0f, BKIntPair(-1, -1), 6.0f},
        // No legend, or an undefined value: unchanged.
        {0.002f, BKIntPair(2, -1), 0.002f},
        {FLT_MAX, BKIntPair(0, -1), FLT_MAX},
        {3.0e38f, BKIntPair(0, -1), 3.0e38f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(viewCase->applyLegendScaling(c.value, c.ids), c.scaled)
            << c.value << " " << c.ids.first;
}

// A frame set's frame 0 holding, as iso surface 0 and cut plane 1, unit squares made of two
// triangles with nodal scalars 0, 1, 2, 3 and vectors (k, 2k, 0) at nodes k.
class FeaturePointTest : public XKViewCaseTest
{
protected:
    void SetUp() override
    {
        XKViewCaseTest::SetUp();
        viewCase = NewCase();
        ASSERT_TRUE(viewCase->SetNumFrames(1));
        auto* frame = new BKFrame;
        viewCase->SetFrame(0, frame);
        auto* iso = new BKDisplayIsoSurface;
        iso->AddPart(Square(true, true));
        ASSERT_TRUE(frame->GetDisplayIsoSurfaces()->SetAtGrow(0, iso));
        auto* plane = new BKDisplayCutPlane;
        plane->AddPart(Square(false, false));
        plane->AddPart(Square(true, false));
        ASSERT_TRUE(frame->GetDisplayCutPlanes()->SetAtGrow(1, plane));
    }

    static BKPart* Square(bool scalars, bool vectors)
    {
        BKPart* part = frametest::MakeSquare(1.0f, 0.0f);
        if (scalars)
        {
            auto* data = new BKDataPartScalarResult;
            EXPECT_TRUE(data->SetNumResults(4, false));
            for (int k = 0; k < 4; ++k)
                data->SetValue(k, static_cast<float>(k));
            auto* result = new BKPartScalarResult;
            result->SetDataResult(data);
            part->SetScalarResult(result);
        }
        if (vectors)
        {
            auto* data = new BKDataPartVectorResult;
            EXPECT_TRUE(data->SetNumVectors(4, false));
            for (int k = 0; k < 4; ++k)
                data->SetVector(k, BKVector(static_cast<float>(k), 2.0f * k, 0.0f));
            auto* result = new BKPartVectorResult;
            result->SetDataResult(data);
            part->AddVectorResult(result);
        }
        return part;
    }
    // A point on the square's polygon of the feature's part.
    static BKSelectItem Item(int partType, int feature, int part, int polygon, const BKVector& at)
    {
        BKSelectItem item;
        item.m_ucPartType = static_cast<uint8_t>(partType);
        item.m_partTypeItem = BKIntPair(feature, feature);
        item.m_part = BKIntPair(part, -1);
        item.m_frame = BKIntPair(0, 1);
        item.m_iPolygon = polygon;
        item.m_v3DCoordinate = at;
        return item;
    }

    XKViewCase* viewCase = nullptr;
};

TEST_F(FeaturePointTest, ValuesAreInterpolatedAtPointsOfIsoSurfacesAndCutPlanes)
{
    const BKVector corner2(1.0f, 1.0f, 0.0f);
    const BKVector centre(0.0f, 0.0f, 0.0f);
    struct Case
    {
        const char* what;
        BKSelectItem item;
        bool found;
        float scalar;
        BKVector vector;
    };
    const float undefined = FLT_MAX;
    const BKVector none(FLT_MAX, FLT_MAX, FLT_MAX);
    const Case cases[] = {
        // On a node the node's values.
        {"iso surface node", Item(1, 0, 0, 0, corner2), true, 2.0f, BKVector(2, 4, 0)},
        {"cut plane without values", Item(2, 1, 0, 1, corner2), true, undefined, none},
        {"cut plane scalars only", Item(2, 1, 1, 1, corner2), true, 2.0f, none},
        {"negative polygon", Item(1, 0, 0, -1, corner2), true, undefined, none},
        {"polygon past the last", Item(1, 0, 0, 2, corner2), true, undefined, none},
        {"cut surface", Item(3, 0, 0, 0, corner2), false, 0.5f, BKVector(9, 9, 9)},
        {"FEM part", Item(0, 0, 0, 0, corner2), false, 0.5f, BKVector(9, 9, 9)},
        {"missing feature", Item(1, 4, 0, 0, corner2), false, 0.5f, BKVector(9, 9, 9)},
        {"missing part", Item(2, 1, 2, 0, corner2), false, 0.5f, BKVector(9, 9, 9)},
        {"cut plane position without one", Item(2, 0, 0, 0, corner2), false, 0.5f,
         BKVector(9, 9, 9)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        float scalar = 0.5f;
        BKVector vector(9, 9, 9);
        EXPECT_EQ(viewCase->valuesAtFeaturePoint(c.item, scalar, vector), c.found);
        EXPECT_EQ(scalar, c.scalar);
        EXPECT_EQ(vector.x, c.vector.x);
        EXPECT_EQ(vector.y, c.vector.y);
        EXPECT_EQ(vector.z, c.vector.z);
    }
    // Values per polygon: the polygon's own; per polygon corner: weighted at its corners.
    BKDataPartScalarResult& values = *viewCase->GetFrame(0)
                                          ->GetDisplayCutPlane(1)
                                          ->GetPart(1)
                                          ->GetScalarResult()
                                          ->GetDataResult();
    ASSERT_TRUE(values.SetNumResults(6, false));
    for (int k = 0; k < 6; ++k)
        values.SetValue(k, 10.0f + k);
    values.SetMapping(6);
    float perPolygon = 0.0f;
    BKVector ignored;
    ASSERT_TRUE(viewCase->valuesAtFeaturePoint(Item(2, 1, 1, 1, corner2), perPolygon, ignored));
    EXPECT_EQ(perPolygon, 11.0f) << "polygon 1's value";
    // Polygon 1 (nodes 0, 2, 3) starts at corner entry 3; node 2 is its second corner.
    values.SetMapping(7);
    ASSERT_TRUE(viewCase->valuesAtFeaturePoint(Item(2, 1, 1, 1, corner2), perPolygon, ignored));
    EXPECT_EQ(perPolygon, 14.0f);

    // The square's centre lies as far from each node of triangle 0, 1, 2: their mean.
    float scalar = 0.0f;
    BKVector vector;
    ASSERT_TRUE(viewCase->valuesAtFeaturePoint(Item(1, 0, 0, 0, centre), scalar, vector));
    EXPECT_NEAR(scalar, 1.0f, 1e-6f);
    EXPECT_NEAR(vector.y, 2.0f, 1e-5f);
}

TEST_F(FeaturePointTest, SelectedFeaturePointsOfTheFrameGetLabels)
{
    BKSelectionManager& selection = *viewCase->GetSelectionManager();
    selection.SetItemType(11);
    selection.SetAppend(true);
    const BKVector at(1.0f, 1.0f, 0.0f);
    ASSERT_TRUE(selection.Add(Item(1, 0, 0, 0, at)));
    ASSERT_TRUE(selection.Add(Item(2, 1, 0, 0, BKVector(-1, -1, 0))));
    ASSERT_TRUE(selection.Add(Item(2, 1, 1, 1, BKVector(-1, 1, 0))));
    // Neither a point of a cut surface nor one of another frame is labelled.
    ASSERT_TRUE(selection.Add(Item(3, 0, 0, 0, BKVector(0, 1, 0))));
    BKSelectItem otherFrame = Item(1, 0, 0, 0, BKVector(1, -1, 0));
    otherFrame.m_frame = BKIntPair(1, 2);
    ASSERT_TRUE(selection.Add(otherFrame));

    BKDrawContext dc;
    BKViewSettings settings;
    settings.GetDrawSettings()->SetVecAndLabelLift(4.0f);
    viewCase->drawSelectionLabels(dc, 0, settings);
    BKVector lift;
    dc.GetDepthOffsetVector(4.0f, lift);
    const BKLabelDrawer& labels = *dc.GetLabelDrawer();
    ASSERT_EQ(labels.GetNumLabels(), 3);
    const std::string texts[] = {
        "Coord.: 1 1 0\nScalar: 2\nVector: 2 4 0",
        "Coord.: -1 -1 0",
        "Coord.: -1 1 0\nScalar: 3",
    };
    const BKVector points[] = {at, BKVector(-1, -1, 0), BKVector(-1, 1, 0)};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(kavtest::U8(labels.GetLabel(i)->m_text), texts[i]);
        const BKVector expected = points[i] + lift;
        EXPECT_EQ(labels.GetLabel(i)->m_position.x, expected.x);
        EXPECT_EQ(labels.GetLabel(i)->m_position.z, expected.z);
    }

    // Nothing for a negative frame or an empty selection.
    dc.ClearLabels();
    viewCase->drawSelectionLabels(dc, -1, settings);
    selection.Clear();
    viewCase->drawSelectionLabels(dc, 0, settings);
    EXPECT_EQ(labels.GetNumLabels(), 0);
}

TEST_F(XKViewCaseTest, EveryPlotMarksTheTimeOfTheDrawnFrame)
{
    XKViewCase* viewCase = NewCase();
    Generate(*viewCase, BKIntPair(0, -1));
    ASSERT_EQ(viewCase->GetNumFrames(), 2);
    BKPlotManager* plots = display->GetPlotManager();
    auto* a = new BKPlot;
    auto* b = new BKPlot;
    ASSERT_GE(plots->Add(a), 0);
    ASSERT_GE(plots->Add(b), 0);
    BKDataStateInfo* second = viewCase->GetFrame(1)->GetDataState()->GetStateInfo();
    ASSERT_NE(second, nullptr);
    second->m_fRefValue = 0.75f;
    struct Case
    {
        int frame;
        int stateType;
        float marker;
    };
    const Case cases[] = {
        {1, 0, 0.75f},
        // A frequency or a load case is no time: no marker.
        {1, 1, FLT_MAX},
        {1, 2, FLT_MAX},
        // A frame that does not exist has no time either; a negative index changes nothing.
        {5, 0, FLT_MAX},
        {-1, 0, FLT_MAX},
    };
    XKView view(1);
    BKDrawContext dc;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.frame);
        second->m_stateType = c.stateType;
        a->SetMarkerValue(-7.0f);
        b->SetMarkerValue(-7.0f);
        EXPECT_TRUE(viewCase->PostDrawFrame(dc, &view, c.frame, true));
        const float expected = c.frame < 0 ? -7.0f : c.marker;
        EXPECT_EQ(a->GetMarkerValue(), expected);
        EXPECT_EQ(b->GetMarkerValue(), expected);
    }
}
} // namespace
