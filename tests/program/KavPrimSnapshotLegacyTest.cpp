// Files of the older exporter through the command-line snapshot: a file with damaged or
// hostile legacy blocks still opens and shows its model, the warnings reach standard error,
// and the old settings of a sound file show in the picture: its background colours, the
// part colour, the mirror copy, the saved camera and the displaced drawing of a part.
#include "BKOJRFBlockBase.h"
#include "JRFFixtureBlocks.h"
#include "JRFLegacyFixtures.h"
#include "KavPrimRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{
kavtest::ProgramResult Snapshot(const std::string& file, const std::string& out)
{
    std::remove(out.c_str());
    return kavtest::HeadlessKavPrim({file, "-snapshot", out}).Run();
}

QImage Decode(const std::string& path)
{
    return QImage(QString::fromStdString(path), "JPG");
}

// Whether the pixel is the colour, within the JPEG's error.
bool Near(const QImage& image, int x, int y, QColor colour, int tolerance = 40)
{
    const QColor c(image.pixel(x, y));
    return std::abs(c.red() - colour.red()) <= tolerance &&
           std::abs(c.green() - colour.green()) <= tolerance &&
           std::abs(c.blue() - colour.blue()) <= tolerance;
}

std::string Name(const QImage& image, int x, int y)
{
    return "at (" + std::to_string(x) + ", " + std::to_string(y) +
           "): " + QColor(image.pixel(x, y)).name().toStdString();
}

// Pixels of the middle column that differ from the background beside them: the model.
int ModelPixels(const QImage& image)
{
    const int x = image.width() / 2;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const QColor c(image.pixel(x, y)), side(image.pixel(2, y));
        n += std::abs(c.red() - side.red()) + std::abs(c.green() - side.green()) +
                         std::abs(c.blue() - side.blue()) >
                     60
                 ? 1
                 : 0;
    }
    return n;
}
} // namespace

TEST(KavPrimSnapshotLegacy, DamagedLegacyBlocksLeaveTheModelShown)
{
    // The byte orders take turns; the library's tests read every fixture in both.
    const std::vector<kavtest::JRFLegacyFixture> little =
        kavtest::JRFLegacyMalformedFixtures(false);
    const std::vector<kavtest::JRFLegacyFixture> big = kavtest::JRFLegacyMalformedFixtures(true);
    for (size_t i = 0; i < little.size(); ++i)
    {
        const kavtest::JRFLegacyFixture& fixture = i % 2 ? big[i] : little[i];
        SCOPED_TRACE(fixture.name + (i % 2 ? ", big-endian" : ", little-endian"));
        const std::string file = kavtest::SandboxDir() + "/legacy.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(file, fixture.bytes));
        const std::string out = kavtest::SandboxDir() + "/legacy.jpg";
        const kavtest::ProgramResult result = Snapshot(file, out);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        for (const std::string& warning : fixture.warnings)
            EXPECT_NE(result.err.find(warning), std::string::npos) << result.err;
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(ModelPixels(image), 50) << "no model in the picture";
    }
}

TEST(KavPrimSnapshotLegacy, OldSettingsShowInThePicture)
{
    for (bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        const std::string file = kavtest::SandboxDir() + "/oldstyle.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(file, kavtest::JRFLegacyOldStyleFile(bigEndian)));
        const std::string out = kavtest::SandboxDir() + "/oldstyle.jpg";
        const kavtest::ProgramResult result = Snapshot(file, out);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        const int w = image.width(), h = image.height();
        // The background runs from blue at the bottom to yellow at the top.
        for (int x : {3, w - 4})
        {
            EXPECT_TRUE(Near(image, x, h - 4, QColor(0, 0, 255))) << Name(image, x, h - 4);
            EXPECT_TRUE(Near(image, x, 3, QColor(255, 255, 0))) << Name(image, x, 3);
        }
        // The saved camera looks with x up: the plate lies across the picture just above the
        // middle, the mirror copy just below, and nothing far above or below it.
        const QColor red(255, 0, 0);
        for (int x : {w / 2 - w / 4, w / 2 + w / 4})
        {
            EXPECT_TRUE(Near(image, x, h / 2 - h / 10, red)) << Name(image, x, h / 2 - h / 10);
            EXPECT_TRUE(Near(image, x, h / 2 + h / 10, red)) << Name(image, x, h / 2 + h / 10);
        }
        EXPECT_FALSE(Near(image, w / 2, h / 2 - h / 3, red)) << Name(image, w / 2, h / 2 - h / 3);
        EXPECT_FALSE(Near(image, w / 2, h / 2 + h / 3, red)) << Name(image, w / 2, h / 2 + h / 3);
    }
}

// A part record of the older exporter switches the displaced drawing of its part on or off
// (its word 4); without the record the part stays undisplaced. The unit square at z = 0 has
// its corner (1, 1) displaced by 1 in z: seen edge-on from -y it is a line, displaced a
// triangle.
TEST(KavPrimSnapshotLegacy, APartRecordChoosesTheDisplacedDrawing)
{
    struct Case
    {
        const char* what;
        std::optional<int> word4;
        bool displaced;
    };
    const Case cases[] = {
        {"displaced on", 1, true},
        {"displaced off", 0, false},
        {"no part attributes block", std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        kavtest::JRFFixtureBuilder file;
        kavtest::AddLegacyModel(file, 1, 1.0f);
        kavtest::ResultsBlock(file, 200, 3, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0});
        // Name, one step, no result ID, no state IDs, scale 1, relative; the step: number,
        // name, time and its one results block.
        kavtest::JRFBytes step = file.NewBytes();
        step.Int(1).C80("").Float(1).Int(1).Int(200);
        file.Block(JRF_KAVRIODISPLACEMENT, 4,
                   file.NewBytes().C80("Disp").Int(1).Int(-1).Int(0).Float(1).Int(1), step);
        if (c.word4)
        {
            // A red plate, as the older exporter writes it.
            kavtest::JRFLegacyBytes part(kavtest::JRFLegacyBytes::Kind::Part);
            part.Int(1, 0).Int(2, 1).Int(3, 0).Int(4, *c.word4).Int(5, 0).Int(6, 0).Int(7, 0);
            part.Int(8, 0).Floats(12, {1, 0, 0}).Floats(15, {1, 0, 0}).Floats(18, {0, 0, 0});
            part.Floats(21, {0, 0, 0}).Float(24, 0).Int(25, 0).Float(26, 1).Int(54, 0);
            file.Legacy(0, kavtest::JRFLegacyPartAttributes{{part}});
        }
        const std::string path = file.Save("displaced.jrf");
        const std::string out = kavtest::SandboxDir() + "/displaced.jpg";
        std::remove(out.c_str());
        const kavtest::ProgramResult result =
            kavtest::HeadlessKavPrim(
                {path, "-snapshot", "w400", "h300", "ep0.5 -3 0.5", "rp0.5 0 0.5", "up0 0 1", out})
                .Run();
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        // Half the triangle's height at the middle column (about a quarter of the picture's);
        // the line and the rotation point's mark a few pixels.
        const int pixels = ModelPixels(image);
        if (c.displaced)
            EXPECT_GT(pixels, image.height() / 6);
        else
            EXPECT_LT(pixels, image.height() / 12);
    }
}
