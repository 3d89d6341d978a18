// Annotations and embedded plots on the snapshot road: binary JRF files of a plate written
// here, with the case's groups in properties blocks and a plot data block, snapshot by the
// program as a subprocess without a display. The plate fills the middle of the picture.
#include "KavPrimRun.h"
#include "TestSupport.h"

#include "BKOAnnotation.h"
#include "BKOClassType.h"
#include "BKOPlot.h"
#include "BKOPropertyGroup.h"
#include "BKOSelection.h"
#include "ExampleModels.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr int kCells = 8;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The plot data block: x 0 to 4, y = x squared.
constexpr int kDataBlock = 50;
constexpr const char* kPlotBlocks = "*2DPLOTDATA 50\n%VARIABLE_NAMES\nx y\n%DATA\n0 0\n1 1\n"
                                    "2 4\n3 9\n4 16\n";

// The groups of a case, one reference each, released with it.
struct Groups
{
    Groups() = default;
    Groups(const Groups&) = delete;
    Groups& operator=(const Groups&) = delete;
    ~Groups()
    {
        for (BKPropertyGroupAPI* g : list)
            BKRefCountClass::Release(g);
    }
    BKPropertyGroupAPI& Add(int classType, const std::vector<int>& contexts)
    {
        auto* g = new BKPropertyGroupAPI;
        BKRefCountClass::AddRef(g);
        g->SetClassType(classType);
        for (int k = 0; k < g->GetNumContexts() && k < static_cast<int>(contexts.size()); ++k)
            g->SetContext(k, contexts[k]);
        list.push_back(g);
        return *g;
    }
    // A plot in the relative rectangle (left, bottom, right, top).
    BKPropertyGroupAPI& Plot(int id, float left, float bottom, float right, float top)
    {
        BKPropertyGroupAPI& g = Add(BK_CT_EMBEDDED_2D_PLOT, {0, id});
        g.AddPropertyFloat(BK_PF_EP_POS_LEFT, left, false);
        g.AddPropertyFloat(BK_PF_EP_POS_BOTTOM, bottom, false);
        g.AddPropertyFloat(BK_PF_EP_POS_RIGHT, right, false);
        g.AddPropertyFloat(BK_PF_EP_POS_TOP, top, false);
        return g;
    }
    BKPropertyGroupAPI& Curve(int plot, int id, int block, int x, int y, const BKRGBColor& colour)
    {
        BKPropertyGroupAPI& g = Add(BK_CT_EMBEDDED_2D_PLOT_CURVE, {0, plot, id});
        g.AddPropertyColor(BK_PC_EC_LINE_COLOR, colour, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_BLOCK_ID, block, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_X, x, false);
        g.AddPropertyInt(BK_PI_EC_2DPLOT_VARIABLE_IDX_Y, y, false);
        return g;
    }
    std::vector<BKPropertyGroupAPI*> list;
};

// The plate of kCells x kCells quadrilaterals, all of one value, with the plot data block
// and the groups, as a binary file in the sandbox; the path.
std::string WriteCase(const std::string& name, const Groups& groups)
{
    const std::string text = kavtest::SandboxDir() + "/" + name + ".txt";
    EXPECT_FALSE(
        kavexamples::WritePlateJRF(text, kCells, kCells, "Level", [](int, int) { return 1.0f; })
            .empty());
    std::ofstream(text, std::ios::app) << kPlotBlocks;
    const std::string path = kavtest::SandboxDir() + "/" + name + ".jrf";
    std::string error;
    EXPECT_TRUE(kavexamples::RewriteAsBinary(text, path, false, error, -1,
                                             {groups.list.begin(), groups.list.end()}))
        << error;
    return path;
}

// The picture the program writes of the file; exit code 0 asserted.
QImage Snapshot(const std::string& path)
{
    const std::string out = path + ".jpg";
    std::remove(out.c_str());
    const kavtest::ProgramResult result = kavtest::HeadlessKavPrim({path, "-snapshot", out}).Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    QImage image(QString::fromStdString(out), "JPG");
    EXPECT_EQ(image.size(), QSize(kWidth, kHeight));
    return image;
}

bool Near(const QColor& c, int r, int g, int b, int tolerance)
{
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

// Points of the picture on the plate, clear of the legend, the texts and the messages.
const QPoint kOnPlate[] = {{400, 300}, {700, 200}, {300, 600}, {650, 560}};

TEST(KavPrimSnapshotAnnotations, NoteBoxShowsAtItsAnchor)
{
    Groups groups;
    BKPropertyGroupAPI& note = groups.Add(BK_CT_ANNOTATION, {0, 0, BK_ANNOTATION_NOTE});
    // The plate's centre, where the view looks.
    note.AddPropertyInt(BK_PI_AN_NOTE_ANC_TYPE, BK_PICK_ITEM_3D_COORDINATE, false);
    note.AddPropertyVector(BK_PV_AN_NOTE_ANC_POSITION, BKVector(kCells / 2.0f, kCells / 2.0f, 0),
                           false);
    // Blanks only: a box without glyphs.
    note.AddPropertyString(BK_PS_AN_NOTE_TEXT, BKString(u"                    "), false);
    const QImage image = Snapshot(WriteCase("note", groups));
    // The box grows right and up from the anchor.
    const QColor box(image.pixel(kWidth / 2 + 12, kHeight / 2 - 8));
    EXPECT_TRUE(Near(box, 255, 255, 204, 12)) << box.name().toStdString();
    const QColor below(image.pixel(kWidth / 2 + 12, kHeight / 2 + 20));
    EXPECT_FALSE(Near(below, 255, 255, 204, 40)) << "only above the anchor";
}

// A plot over the left half: its background (0, 0, 200) at alpha 170 over the plate, and its
// curve in its colour.
TEST(KavPrimSnapshotAnnotations, PlotBlendsItsBackgroundOverTheModelAndDrawsItsCurve)
{
    Groups none;
    const QImage plain = Snapshot(WriteCase("plain", none));
    Groups groups;
    groups.Plot(1, -1, -1, 0, 1);
    const QImage plotted = Snapshot(WriteCase("plot", groups));
    for (const QPoint& p : {kOnPlate[0], kOnPlate[2]})
    {
        const QColor model(plain.pixel(p));
        const QColor blended(plotted.pixel(p));
        EXPECT_TRUE(Near(blended, model.red() * 85 / 255, model.green() * 85 / 255,
                         (200 * 170 + model.blue() * 85) / 255, 10))
            << p.x() << ", " << p.y() << ": " << model.name().toStdString() << " under "
            << blended.name().toStdString();
    }
    EXPECT_EQ(plotted.pixel(kOnPlate[1]), plain.pixel(kOnPlate[1])) << "the right half is free";

    Groups curve;
    curve.Plot(1, -1, -1, 0, 1).AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, 255, false);
    curve.Curve(1, 0, kDataBlock, 0, 1, BKRGBColor(255, 128, 0));
    // A line of one pixel, smoothed over the blue and stored as JPEG, keeps more red than
    // green, unlike the plot's blue, white and grey.
    const auto orange = [](const QImage& image)
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
            {
                const QColor c(image.pixel(x, y));
                n += c.red() > 120 && c.red() > c.green() + 25 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(orange(Snapshot(WriteCase("curve", curve))), 300) << "the curve across the plot";
    EXPECT_LT(orange(plotted), 20) << "a plot without the curve";
}

// An opaque plot over the whole view: the model is not drawn.
TEST(KavPrimSnapshotAnnotations, OpaqueFullViewPlotHidesTheModel)
{
    Groups none;
    const QImage plain = Snapshot(WriteCase("plain", none));
    Groups groups;
    groups.Plot(1, -1, -1, 1, 1).AddPropertyInt(BK_PI_EP_BACKGROUND_ALPHA, 255, false);
    const QImage image = Snapshot(WriteCase("opaque", groups));
    for (const QPoint& p : kOnPlate)
    {
        EXPECT_FALSE(Near(QColor(plain.pixel(p)), 0, 0, 200, 30)) << "the plate is there";
        EXPECT_TRUE(Near(QColor(image.pixel(p)), 0, 0, 200, 10)) << p.x() << ", " << p.y();
    }
}

// Groups a file may carry that describe nothing to draw: the picture is written all the same.
TEST(KavPrimSnapshotAnnotations, BadGroupsStillRender)
{
    Groups groups;
    groups.Plot(1, NAN, -1e30f, INFINITY, 1e30f);
    BKPropertyGroupAPI& pixels = groups.Plot(2, -5, 3, NAN, -40);
    pixels.AddPropertyBool(BK_PB_EP_RELATIVE_PLACEMENT, false, false);
    pixels.AddPropertyFloat(BK_PF_EP_X_MIN, NAN, false);
    pixels.AddPropertyFloat(BK_PF_EP_X_MAX, 1e38f, false);
    groups.Curve(1, 0, kDataBlock, -1, -7, BKRGBColor(255, 0, 0));
    groups.Curve(1, 1, 999, 0, 1, BKRGBColor(255, 0, 0));
    groups.Curve(2, 0, kDataBlock, 0, 99, BKRGBColor(255, 0, 0));
    BKPropertyGroupAPI& note = groups.Add(BK_CT_ANNOTATION, {0, -4, BK_ANNOTATION_NOTE});
    note.AddPropertyInt(BK_PI_AN_NOTE_ANC_TYPE, BK_PICK_ITEM_ELEMENT_NODE, false);
    note.AddPropertyPartItem(BK_PA_AN_NOTE_ANC_PART_ITEM, BKPartItem(1, 1, 1, 1, -5, 200), false);
    note.AddPropertyInt(BK_PI_AN_NOTE_NOTE_TYPE, BK_NOTE_TYPE_SCALAR_VALUE, false);
    BKPropertyGroupAPI& angle = groups.Add(BK_CT_ANNOTATION, {0, 3, BK_ANNOTATION_ANGLE});
    angle.AddPropertyInt(BK_PI_AN_ANGLE_ANCSTART_TYPE, BK_PICK_ITEM_NODE, false);
    angle.AddPropertyPartItem(BK_PA_AN_ANGLE_ANCSTART_PART_ITEM,
                              BKPartItem(1, 1, 1, 1, 1 << 30, 255), false);
    angle.AddPropertyFloat(BK_PF_AN_ANGLE_ARC_POS, NAN, false);
    angle.AddPropertyInt(BK_PI_AN_ANGLE_LINE_WIDTH, -3, false);
    const QImage image = Snapshot(WriteCase("bad", groups));
    EXPECT_FALSE(image.isNull());
}
} // namespace
