// Embedded plots from a view's tree: taken only when the shown case's reader has 2D plot
// data, placed in pixels or relative to the view, and curves checked against their plot.
#include "../datamodel/DataManagerFixture.h"

#include "BKOClassType.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOPlot.h"
#include "BKOPlotCurves.h"
#include "BKOPropertyGroup.h"
#include "BKOView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The in-memory reader with 2D plot data: block 40 holds the variables t = 0 .. 4,
// u = 10 t and v = -t.
class PlotReader : public kavtest::InMemoryReader
{
public:
    // Plot index 0 is the only one there is: FindPlotIndex gives it for block 40 and GetPlotValues
    // refuses any other index.
    int GetNumPlots() override { return 1; }
    int FindPlotIndex(int blockID) override { return blockID == 40 ? 0 : -1; }
    bool GetPlotValues(int plot, int xVariable, int yVariable, BKFloatArray& x,
                       BKFloatArray& y) override
    {
        // Variables run from 0 to 2, so the curve that asks for y variable 7 ends here and gets no
        // points.
        if (plot != 0 || xVariable > 2 || yVariable > 2)
            return false;
        // One factor per variable, multiplied by the row number: row 4 gives t = 4, u = 40 and v =
        // -4. The axis ranges expected in the tests below come from these ends.
        const float factors[3] = {1, 10, -1};
        // The arrays belong to the caller and may still hold an older curve, so both are emptied
        // before they grow from index 0.
        x.SetCount(0);
        y.SetCount(0);
        for (int i = 0; i < 5; ++i)
            if (!x.SetGrow(i, factors[xVariable] * i) || !y.SetGrow(i, factors[yVariable] * i))
                return false;
        // Both arrays now have the same five entries; a failed growth has already left with false,
        // so half-filled data is not reported as good.
        return true;
    }
};

// Gives each test a view with ID 1 that shows frame set 2, whose frames come from an opened
// database. As opened, that database offers no plot data; a test that wants plots installs a
// PlotReader before it applies the tree. Tests add their groups to root and then apply it to the
// view.
class ViewPlotGroupsTest : public datamodeltest::DataManagerFixture
{
protected:
    void SetUp() override
    {
        // Runs first because the display, the instance and the database used below come from the
        // base fixture.
        DataManagerFixture::SetUp();
        frameSets = std::make_unique<BKFrameSetManager>(&Display(), instance.get());
        database = OpenDatabase();
        ASSERT_NE(database, nullptr);
        auto* frameSet = new BKFrameSet;
        // A reference of the test's own, held while the frame set is configured and handed to the
        // manager. It is given back after AddFrameSet, and from then on the manager's reference
        // keeps the pointer usable for the view below.
        BKRefCountClass::AddRef(frameSet);
        frameSet->SetID(2);
        // This ID is the link from the view to its reader: view, current frame set, database, then
        // the interface a test installs.
        frameSet->GetFrameGenerator()->SetDatabaseID(database->GetID());
        ASSERT_TRUE(frameSets->AddFrameSet(frameSet));
        BKRefCountClass::Release(frameSet);
        view = std::make_unique<BKView>(1);
        // The result is the index of the added frame set, so the first one gives 0.
        ASSERT_EQ(view->AddFrameSet(frameSet), 0);
        root = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(root);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the tree, the view, the manager with the frame set
        // that the view shows, and last the base fixture.
        BKRefCountClass::Release(root);
        view.reset();
        frameSets.reset();
        DataManagerFixture::TearDown();
    }
    // A pixel-placed plot group of the rectangle (bottom, left, top, right).
    BKPropertyGroupAPI& PlotGroup(int plotID, float bottom, float left, float top, float right)
    {
        // The contexts are the view's ID and the plot's ID; a curve group adds its own ID as a
        // third. The new child is returned, so a caller can chain further properties onto it.
        BKPropertyGroupAPI& g = kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, plotID});
        // Placement has to be switched off explicitly: a plot group without this property is
        // placed relative to the view, as plot 5 below shows.
        g.AddPropertyBool(BK_PB_EP_RELATIVE_PLACEMENT, false, false);
        g.AddPropertyFloat(BK_PF_EP_POS_BOTTOM, bottom, false);
        g.AddPropertyFloat(BK_PF_EP_POS_LEFT, left, false);
        g.AddPropertyFloat(BK_PF_EP_POS_TOP, top, false);
        g.AddPropertyFloat(BK_PF_EP_POS_RIGHT, right, false);
        return g;
    }

    std::unique_ptr<BKFrameSetManager> frameSets;
    BKDatabase* database = nullptr;
    std::unique_ptr<BKView> view;
    // Held with one reference from SetUp to TearDown, so groups added during a test stay in it for
    // later calls to ApplyAllPropertyGroups.
    BKPropertyGroupAPI* root = nullptr;
};

TEST_F(ViewPlotGroupsTest, PlotsComeOnlyWithPlotData)
{
    PlotGroup(3, 10.0f, 20.0f, 110.0f, 220.0f);
    // Without plot data the group is skipped rather than refused: the call succeeds and no plot is
    // made.
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root));
    EXPECT_EQ(view->GetNumPlots(), 0);
    // A curve of no plot passes unnoticed as well.
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 9, 0});
    // The same curve group makes the call fail once the reader has plot data, as the end of the
    // next test shows.
    EXPECT_TRUE(view->ApplyAllPropertyGroups(*root));
}

TEST_F(ViewPlotGroupsTest, PlotGroupPlacesThePlotAndCurvesNeedTheirPlot)
{
    // Has to come before the tree is applied, since the view asks for plot data at that moment.
    database->SetInterface(new PlotReader);
    // Pixel rectangles truncate; values beyond a million pixels are clamped, and a side that
    // is no finite number keeps the plot's own (a new plot's 0, 0, 100, 100).
    PlotGroup(3, 10.9f, 20.2f, 110.5f, 220.7f)
        .AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, 300, false);
    // In the order bottom, left, top, right: NAN keeps the bottom at 0, -1e30 becomes -1000000,
    // 1e30 becomes 1000000 and 5 stays.
    PlotGroup(4, NAN, -1e30f, 1e30f, 5.0f);
    // Only the right side is given and no placement, so this plot stays relative and keeps its
    // other three sides.
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, 5})
        .AddPropertyFloat(BK_PF_EP_POS_RIGHT, 0.5f, false);
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 3, 0});
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root)) << ErrorMessage(*view);
    ASSERT_EQ(view->GetNumPlots(), 3);
    const BKPlot* pixels = view->FindPlot(3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_FALSE(pixels->IsRelativePlacement());
    const BKIntRect& r = pixels->GetPixelRect();
    // The rectangle lists x before y while the group lists bottom before left, so 10.9, 20.2,
    // 110.5, 220.7 comes back as 20, 10, 220, 110. Cutting off the fraction matters: rounding
    // would give 11 and 221.
    EXPECT_EQ((std::vector<int>{r.x0, r.y0, r.x1, r.y1}), (std::vector<int>{20, 10, 220, 110}));
    // Stored as a byte.
    EXPECT_EQ(pixels->GetBackgroundAlpha(), 300 % 256);
    // Positions stop at the limit, unlike the alpha above, which wraps from 300 to 44.
    const BKIntRect& clamped = view->FindPlot(4)->GetPixelRect();
    EXPECT_EQ((std::vector<int>{clamped.x0, clamped.y0, clamped.x1, clamped.y1}),
              (std::vector<int>{-1000000, 0, 5, 1000000}));
    // Relative placement keeps the plot's rectangle where the group gives no value.
    const float* relative = view->FindPlot(5)->GetRelativeRect();
    // The order is left, bottom, right, top, so the given 0.5 is the third value.
    EXPECT_EQ(std::vector<float>(relative, relative + 4),
              (std::vector<float>{-1.0f, -1.0f, 0.5f, 1.0f}));

    // The export gives the pixel rectangle back, bottom, left, top and right.
    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    ASSERT_TRUE(view->GetAllPropertyGroups(*exported));
    const BKPropertyGroup* plot = nullptr;
    // Stops at the first plot group, which is plot 3, the first one added. The pointer leads into
    // the exported tree, so it may be used only until that tree is released.
    for (int i = 0; i < exported->GetNumChildGroups() && !plot; ++i)
        if (exported->GetChildGroup(i)->GetClassType() == BK_CT_EMBEDDED_2D_PLOT)
            plot = exported->GetChildGroup(i);
    ASSERT_NE(plot, nullptr);
    // The fallback is the opposite of the expected value, so a property missing from the export
    // would fail here.
    EXPECT_FALSE(plot->GetBool(BK_PB_EP_RELATIVE_PLACEMENT, true));
    // The export holds the truncated 10, not the 10.9 that was applied.
    EXPECT_EQ(plot->GetFloat(BK_PF_EP_POS_BOTTOM, 0.0f), 10.0f);
    EXPECT_EQ(plot->GetFloat(BK_PF_EP_POS_RIGHT, 0.0f), 220.0f);
    BKRefCountClass::Release(exported);

    // A curve whose plot is missing ends the call.
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 9, 0});
    // The groups applied before are still in root and are applied again; it is the curve of plot 9
    // that makes the call fail.
    EXPECT_FALSE(view->ApplyAllPropertyGroups(*root));
    EXPECT_EQ(ErrorCode(*view), 1007);
    // Compared letter for letter, so the spelling here has to match the view's message exactly.
    EXPECT_EQ(ErrorMessage(*view), "An embedded 2D curve referes a 2D block that is not found");
}

// A curve group takes the variables of its block from the reader; one whose block or
// variables do not exist keeps the curve's data.
TEST_F(ViewPlotGroupsTest, CurvesTakeTheirBlocksVariables)
{
    database->SetInterface(new PlotReader);
    kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, 2})
        .AddPropertyString(BK_PS_EP_TITLE, BKString(u"Forces"), false);
    // Adds a curve with the given ID to plot 2. Name, colour and marker are the same for all four
    // curves, so they differ only in where their data comes from.
    const auto curve = [&](int id, int block, int x, int y)
    {
        BKPropertyGroupAPI& g =
            kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 2, id});
        g.AddPropertyString(BK_PS_EC_NAME, BKString(u"Curve"), false);
        g.AddPropertyColor(BK_PC_EC_LINE_COLOR, BKRGBColor(0, 255, 0), false);
        g.AddPropertyInt(BK_PI_EC_POINT_MARKER_TYPE, 2, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_BLOCK_ID, block, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_X, x, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_Y, y, false);
    };
    // Curve 0 plots u over t. The next three each break one thing: a block for which FindPlotIndex
    // gives -1, a negative x variable, and a y variable beyond the last.
    curve(0, 40, 0, 1);
    curve(1, 999, 0, 1);
    curve(2, 40, -1, 1);
    curve(3, 40, 0, 7);
    // A data source that cannot be found is no error, in contrast to a curve whose plot is
    // missing.
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root)) << ErrorMessage(*view);
    const BKPlot* plot = view->FindPlot(2);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(kavtest::U8(plot->GetTitle()), "Forces");
    // The three curves without data exist all the same.
    ASSERT_EQ(plot->GetNumCurves(), 4);
    const BKPlotCurve* data = plot->GetCurve(0);
    EXPECT_EQ(data->GetPointCount(), 5);
    EXPECT_EQ(data->GetLineColour(), BKRGBColor(0, 255, 0));
    EXPECT_EQ(data->GetMarker().m_iType, 2);
    // These curves are new, so keeping their data means having no points.
    for (int id : {1, 2, 3})
        EXPECT_EQ(plot->GetCurve(id)->GetPointCount(), 0) << id;
    // Only curve 0 has points, so the axes follow it alone: t from 0 to 4 and u from 0 to 40.
    EXPECT_EQ(plot->GetXAxis().GetRange(), BKFloatRange(0.0f, 4.0f));
    EXPECT_EQ(plot->GetYAxis().GetRange(), BKFloatRange(0.0f, 40.0f));
}

// Exported and applied to another view, a plot keeps its ranges fixed at the values computed
// before, its colours, titles and placement; curves come without their data source.
TEST_F(ViewPlotGroupsTest, ExportAndApplyAgain)
{
    database->SetInterface(new PlotReader);
    BKPropertyGroupAPI& plotGroup = kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT, {1, 6});
    plotGroup.AddPropertyString(BK_PS_EP_X_AXIS_TITLE, BKString(u"Time"), false);
    // A minimum alone is no range: both ends follow the data.
    plotGroup.AddPropertyFloat(BK_PF_EP_X_MIN, -100.0f, false);
    plotGroup.AddPropertyFloat(BK_PF_EP_Y_MIN, -50.0f, false);
    plotGroup.AddPropertyFloat(BK_PF_EP_Y_MAX, 50.0f, false);
    plotGroup.AddPropertyBool(BK_PB_EP_SHOW_CURVE_LEGEND, false, false);
    plotGroup.AddPropertyColor(BK_PC_EP_AXES_GRIDLINES_COLOR, BKRGBColor(1, 2, 3), false);
    plotGroup.AddPropertyFloat(BK_PF_EP_POS_LEFT, NAN, false);
    plotGroup.AddPropertyFloat(BK_PF_EP_POS_RIGHT, 0.25f, false);
    BKPropertyGroupAPI& curve =
        kavtest::AddChildGroup(*root, BK_CT_EMBEDDED_2D_PLOT_CURVE, {1, 6, 3});
    // The curve draws v over u: x runs from 0 to 40 and y from -4 to 0.
    curve.AddPropertyInt(BK_PI_EC_2DPLOT_BLOCK_ID, 40, false);
    curve.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_X, 1, false);
    curve.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_Y, 2, false);
    ASSERT_TRUE(view->ApplyAllPropertyGroups(*root)) << ErrorMessage(*view);
    const BKPlot* plot = view->FindPlot(6);
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->GetXAxis().IsAutoMin() && plot->GetXAxis().IsAutoMax());
    EXPECT_EQ(plot->GetXAxis().GetRange(), BKFloatRange(0.0f, 40.0f));
    EXPECT_FALSE(plot->GetYAxis().IsAutoMin());
    // Both ends were given, so the range stays at -50 to 50 although the data covers only -4 to 0.
    EXPECT_EQ(plot->GetYAxis().GetRange(), BKFloatRange(-50.0f, 50.0f));
    const float* rect = plot->GetRelativeRect();
    EXPECT_EQ(std::vector<float>(rect, rect + 4), (std::vector<float>{-1, -1, 0.25f, 1}))
        << "a side that is not a number keeps its value";

    auto* exported = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(exported);
    ASSERT_TRUE(view->GetAllPropertyGroups(*exported));
    auto* plots = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(plots);
    // Picks out the plot and curve groups, so the second view receives nothing else of the first
    // one's export.
    for (int i = 0; i < exported->GetNumChildGroups(); ++i)
    {
        BKPropertyGroup* g = exported->GetChildGroup(i);
        if (g->GetClassType() == BK_CT_EMBEDDED_2D_PLOT ||
            g->GetClassType() == BK_CT_EMBEDDED_2D_PLOT_CURVE)
            ASSERT_TRUE(plots->AppendChildGroup(g));
    }
    ASSERT_EQ(plots->GetNumChildGroups(), 2);
    const BKPropertyGroup& exportedCurve = *plots->GetChildGroup(1);
    EXPECT_EQ(BKGetGroupContext(exportedCurve, 2), 3);
    // The fallback is 0, so -1 shows that the property is written, with a value that names no
    // block.
    EXPECT_EQ(exportedCurve.GetInt(BK_PI_EC_2DPLOT_BLOCK_ID, 0), -1);
    // The tree gave no maximum for x; the export writes the computed 40, and with both ends
    // present the copy's range becomes fixed.
    EXPECT_EQ(plots->GetChildGroup(0)->GetFloat(BK_PF_EP_X_MAX, 0), 40.0f);

    auto other = std::make_unique<BKView>(1);
    // The copy shares the frame set and through it the PlotReader; without plot data its plot
    // group would be skipped.
    ASSERT_EQ(other->AddFrameSet(view->GetCurrentFrameSet()), 0);
    ASSERT_TRUE(other->ApplyAllPropertyGroups(*plots)) << ErrorMessage(*other);
    const BKPlot* copy = other->FindPlot(6);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->GetXAxis().IsAutoMin()) << "fixed at the exported range";
    // The copied curve has no points, so this range can come only from the exported ends.
    EXPECT_EQ(copy->GetXAxis().GetRange(), BKFloatRange(0.0f, 40.0f));
    EXPECT_EQ(kavtest::U8(copy->GetXAxis().GetTitle()), "Time");
    EXPECT_FALSE(copy->GetShowLegend());
    EXPECT_EQ(copy->GetColor(BK_PLOT_COLOR_GRID), BKRGBColor(1, 2, 3));
    ASSERT_EQ(copy->GetNumCurves(), 1);
    EXPECT_EQ(copy->GetCurve(3)->GetPointCount(), 0) << "the data source is not exported";
    auto* again = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(again);
    ASSERT_TRUE(other->GetAllPropertyGroups(*again));
    auto* againPlots = new BKPropertyGroupAPI;
    BKRefCountClass::AddRef(againPlots);
    // Tests a range of class types where the loop above names both. The two agree only while no
    // other exported class type lies between these constants.
    for (int i = 0; i < again->GetNumChildGroups(); ++i)
        if (again->GetChildGroup(i)->GetClassType() >= BK_CT_EMBEDDED_2D_PLOT &&
            again->GetChildGroup(i)->GetClassType() <= BK_CT_EMBEDDED_2D_PLOT_CURVE)
            ASSERT_TRUE(againPlots->AppendChildGroup(again->GetChildGroup(i)));
    // The first export already fixed the ranges and dropped the data source, so a second pass has
    // nothing left to change.
    kavtest::ExpectSameChildGroups(*plots, *againPlots);
    for (BKPropertyGroupAPI* g : {exported, plots, again, againPlots})
        BKRefCountClass::Release(g);
}
} // namespace
