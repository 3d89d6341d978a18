// Scene features a JRF file defines, on the command-line snapshot without a display: a block
// of 2 x 2 x 2 hexahedra hidden by its part-attribute group, whose cut plane, iso surface, cut
// surface or stored precomputed plane alone shows fringes of the nodal scalar T = x, seen
// from above: the blue end of the colour bar at the left edge of the item, the red end at its
// right edge, where the same file without the item shows the background. Bad feature groups
// still give a picture.
#include "KavPrimRun.h"
#include "TestSupport.h"

#include "JRFFixtureBlocks.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
using kavtest::JRFFixtureBuilder;
using kavtest::JRFPropertyValues;

constexpr int kCells = 2;
// Class types and property IDs of the groups.
constexpr int kCutPlaneClass = 115;
constexpr int kIsoSurfaceClass = 116;
constexpr int kPartAttributesClass = 119;
constexpr int kCutSurfaceClass = 121;
constexpr int kVisible = 16001;
constexpr int kPlanePosition = 13002;
constexpr int kPlaneNormal = 13003;
constexpr int kPlaneScalar = 13004;
constexpr int kPlaneComputeGrid = 13006;
constexpr int kPlaneGridSpacing = 13007;
constexpr int kIsoValue = 14002;
constexpr int kIsoScalar = 14003;
constexpr int kIsoMappedScalar = 14004;
constexpr int kSurfaceScalar = 18002;
constexpr int kSurfaceFaceSet = 18007;
constexpr int kSurfaceNodes = 18008;
// The results: T = x (fringes), H = z (iso surfaces).
constexpr int kT = 1;
constexpr int kH = 2;
// The face-set and node blocks of the cut surface and of the stored plane.
constexpr int kSurfaceBlock = 500;
constexpr int kStoredFringes = 501;

// The block, hidden; the items come on top.
JRFFixtureBuilder HiddenBlock()
{
    JRFFixtureBuilder file;
    kavtest::HexBlockModel(file, kCells,
                           {{"T", [](const kavtest::JRFPoint& p) { return p.x; }},
                            {"H", [](const kavtest::JRFPoint& p) { return p.z; }}});
    kavtest::PropertiesBlock(file, 1, kPartAttributesClass, {0, 0, 1, 1},
                             JRFPropertyValues(file).Bool(kVisible, false));
    return file;
}

// The horizontal cut plane 0 through the middle of the block, with T fringes.
void MiddlePlane(JRFFixtureBuilder& file, int blockID)
{
    kavtest::PropertiesBlock(file, blockID, kCutPlaneClass, {0, 0},
                             JRFPropertyValues(file)
                                 .Vector(kPlanePosition, 1, 1, 1)
                                 .Vector(kPlaneNormal, 0, 0, 1)
                                 .IntPair(kPlaneScalar, kT, -1));
}

// A face set of one quadrilateral at z = 1 from x = 0 to xMax over the block's depth.
void Quad(JRFFixtureBuilder& file, float xMax)
{
    kavtest::NodesBlock(file, kSurfaceBlock, {{0, 0, 1}, {xMax, 0, 1}, {xMax, 2, 1}, {0, 2, 1}});
    kavtest::FaceSetBlock(file, kSurfaceBlock, kSurfaceBlock, {{1, 2, 3, 4}});
}

struct Picture
{
    QImage image;
    std::string err;
};

Picture Snapshot(const JRFFixtureBuilder& file, const std::string& name)
{
    const std::string out = kavtest::SandboxDir() + "/" + name + ".jpg";
    std::remove(out.c_str());
    const kavtest::ProgramResult result =
        kavtest::HeadlessKavPrim({file.Save(name + ".jrf"), "-snapshot", out}).Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return {QImage(QString::fromStdString(out), "JPG"), result.err};
}

bool IsBackground(const QColor& c)
{
    return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

// The first and last pixels of the middle row, away from the legend at the left edge and the
// info box, that are not background; -1 when there are none.
struct Span
{
    int first = -1;
    int last = -1;
};

Span MiddleSpan(const QImage& image)
{
    Span span;
    const int y = image.height() / 2;
    for (int x = image.width() / 8; x < image.width() * 7 / 8; ++x)
    {
        if (IsBackground(QColor(image.pixel(x, y))))
            continue;
        if (span.first < 0)
            span.first = x;
        span.last = x;
    }
    return span;
}

bool IsBlueEnd(const QColor& c)
{
    return c.blue() > 180 && c.red() < 60 && c.green() < 90;
}

bool IsRedEnd(const QColor& c)
{
    return c.red() > 180 && c.green() < 60 && c.blue() < 60;
}

// Pixel x of the middle row.
QColor At(const QImage& image, int x)
{
    return QColor(image.pixel(x, image.height() / 2));
}
} // namespace

TEST(KavPrimSnapshotFeatures, EachItemAloneShowsTheFringeEnds)
{
    const Picture plain = Snapshot(HiddenBlock(), "plain");
    ASSERT_FALSE(plain.image.isNull());
    ASSERT_EQ(MiddleSpan(plain.image).first, -1) << "the hidden block shows";

    struct Case
    {
        const char* name;
        std::function<void(JRFFixtureBuilder&)> add;
    };
    const Case cases[] = {
        {"cut plane", [](JRFFixtureBuilder& file) { MiddlePlane(file, 2); }},
        // The iso surface H = 1 is the same plane.
        {"iso surface",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kIsoSurfaceClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .Float(kIsoValue, 1)
                                          .IntPair(kIsoScalar, kH, -1)
                                          .IntPair(kIsoMappedScalar, kT, -1));
         }},
        // A quadrilateral over the plane's square takes T from the elements it lies in.
        {"cut surface",
         [](JRFFixtureBuilder& file)
         {
             Quad(file, 2);
             kavtest::PropertiesBlock(file, 2, kCutSurfaceClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .IntPair(kSurfaceScalar, kT, -1)
                                          .Int(kSurfaceFaceSet, kSurfaceBlock)
                                          .Int(kSurfaceNodes, kSurfaceBlock));
         }},
        // A file that stores items precomputed (here only a plane for another state) still
        // reads the iso surface's own result, H, which the fringes do not need.
        {"iso surface in a file with stored items",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kIsoSurfaceClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .Float(kIsoValue, 1)
                                          .IntPair(kIsoScalar, kH, -1)
                                          .IntPair(kIsoMappedScalar, kT, -1));
             Quad(file, 1);
             kavtest::InternalStringBlock(file, 3, "%CUTPLANE 0 1\n2 1 500,-1,-1,-1,1\n");
         }},
        // A damaged precomputed plane (its state line lists one of two parts) is computed.
        {"damaged precomputed plane",
         [](JRFFixtureBuilder& file)
         {
             MiddlePlane(file, 2);
             Quad(file, 1);
             kavtest::InternalStringBlock(file, 3, "%CUTPLANE 0 1\n1 2 500,-1,-1,-1,1\n");
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = HiddenBlock();
        c.add(file);
        const Picture item = Snapshot(file, "item");
        ASSERT_FALSE(item.image.isNull());
        EXPECT_EQ(item.err, "");
        const Span span = MiddleSpan(item.image);
        ASSERT_GT(span.last - span.first, 100) << "no item in the middle row";
        const int left = span.first + 3;
        const int right = span.last - 3;
        EXPECT_TRUE(IsBlueEnd(At(item.image, left))) << At(item.image, left).name().toStdString();
        EXPECT_TRUE(IsRedEnd(At(item.image, right))) << At(item.image, right).name().toStdString();
        EXPECT_TRUE(IsBackground(At(plain.image, left)));
        EXPECT_TRUE(IsBackground(At(plain.image, right)));
    }
}

// Cut plane 0 stored for state 1 as the left half of the computed plane, with T = 2 (the red
// end) everywhere: the picture shows the stored part, not the computed plane.
TEST(KavPrimSnapshotFeatures, AStoredPlaneIsShownInPlaceOfTheComputedOne)
{
    JRFFixtureBuilder computedFile = HiddenBlock();
    MiddlePlane(computedFile, 2);
    const Picture computed = Snapshot(computedFile, "computed");
    const Span whole = MiddleSpan(computed.image);
    ASSERT_GT(whole.last - whole.first, 100);

    JRFFixtureBuilder file = HiddenBlock();
    MiddlePlane(file, 2);
    Quad(file, 1);
    kavtest::ResultsBlock(file, kStoredFringes, 1, kSurfaceBlock, {2, 2, 2, 2});
    kavtest::InternalStringBlock(file, 3, "%CUTPLANE 0 1\n1 1 500,501,-1,-1,1\n");
    const Picture stored = Snapshot(file, "stored");
    const Span half = MiddleSpan(stored.image);
    ASSERT_GT(half.last - half.first, 50);
    const int middle = (whole.first + whole.last) / 2;
    EXPECT_NEAR(half.first, whole.first, 3);
    EXPECT_NEAR(half.last, middle, 6);
    EXPECT_TRUE(IsBlueEnd(At(computed.image, whole.first + 3)));
    EXPECT_TRUE(IsRedEnd(At(stored.image, half.first + 3)))
        << At(stored.image, half.first + 3).name().toStdString();
    EXPECT_TRUE(IsBackground(At(stored.image, whole.last - 3)));
}

// Groups the features cannot use still give the picture of the rest, and the program ends
// normally.
TEST(KavPrimSnapshotFeatures, BadGroupsStillRender)
{
    struct Case
    {
        const char* name;
        std::function<void(JRFFixtureBuilder&)> add;
    };
    const Case cases[] = {
        {"a negative item ID",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kIsoSurfaceClass, {0, -4},
                                      JRFPropertyValues(file).Float(kIsoValue, 1));
         }},
        {"a negative part count",
         [](JRFFixtureBuilder& file)
         {
             MiddlePlane(file, 2);
             kavtest::InternalStringBlock(file, 3, "%CUTPLANE 0 1\n1 -2\n");
         }},
        {"an iso surface of a result the file does not hold",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kIsoSurfaceClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .Float(kIsoValue, 1)
                                          .IntPair(kIsoScalar, 99, -1)
                                          .IntPair(kIsoMappedScalar, 98, -1));
         }},
        {"a cut surface of face-set blocks the file does not hold",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kCutSurfaceClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .IntPair(kSurfaceScalar, kT, -1)
                                          .Int(kSurfaceFaceSet, 999)
                                          .Int(kSurfaceNodes, 999));
         }},
        {"a zero normal",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kCutPlaneClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .Vector(kPlaneNormal, 0, 0, 0)
                                          .IntPair(kPlaneScalar, kT, -1)
                                          .Bool(kPlaneComputeGrid, true));
         }},
        {"grid spacing 0",
         [](JRFFixtureBuilder& file)
         {
             kavtest::PropertiesBlock(file, 2, kCutPlaneClass, {0, 0},
                                      JRFPropertyValues(file)
                                          .Vector(kPlaneNormal, 0, 0, 1)
                                          .Bool(kPlaneComputeGrid, true)
                                          .Float(kPlaneGridSpacing, 0));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = HiddenBlock();
        c.add(file);
        const Picture picture = Snapshot(file, "bad");
        ASSERT_FALSE(picture.image.isNull());
        EXPECT_EQ(picture.image.width(), 1024);
    }
}
