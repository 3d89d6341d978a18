// The command-line snapshot as a subprocess on Qt's offscreen platform without an X server:
// the picture it writes, the effect of each snapshot option and its failures.
#include "ProgramRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{
const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf";

kavtest::ProgramResult Snapshot(const std::vector<std::string>& arguments,
                                const char* platform = "offscreen")
{
    kavtest::ProgramRun run;
    run.program = KAV_KAVPRIM_PATH;
    run.arguments = arguments;
    run.environment = {{"QT_QPA_PLATFORM", platform}, {"DISPLAY", ""}};
    return run.Run();
}

std::string OutFile(const std::string& name)
{
    const std::string path = kavtest::SandboxDir() + "/" + name;
    std::remove(path.c_str());
    return path;
}

// JPEG content whatever the file is called: the start-of-image marker.
bool IsJpeg(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

QImage Decode(const std::string& path)
{
    return QImage(QString::fromStdString(path), "JPG");
}

// Pixels of the rectangle whose colour is saturated (fringe colours, not grey or text).
int ColourfulPixels(const QImage& image, const QRect& rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += QColor(image.pixel(x, y)).hsvSaturation() > 100 ? 1 : 0;
    return n;
}

// Columns of the middle row that differ from the background at the left edge: the width
// of the model on screen.
int ModelWidth(const QImage& image)
{
    const int y = image.height() / 2;
    const QColor background(image.pixel(image.width() - 1, y));
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
    {
        const QColor c(image.pixel(x, y));
        n += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                         std::abs(c.blue() - background.blue()) >
                     60
                 ? 1
                 : 0;
    }
    return n;
}

TEST(KavPrimSnapshot, WritesTheModelWithFringesLegendAndInfoBox)
{
    const std::string out = OutFile("out.jpg");
    const kavtest::ProgramResult result = Snapshot({kExample, "-snapshot", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(IsJpeg(out));
    const QImage image = Decode(out);
    ASSERT_EQ(image.size(), QSize(1024, 768));
    // The block fills the middle with fringe colours.
    EXPECT_GT(ColourfulPixels(image, QRect(412, 284, 200, 200)), 30000);
    // The legend's colour bar runs down the left edge from red at the top to blue; its ends
    // move with the margins the view keeps free, so they are found along the column as the
    // first and last saturated pixels (its frame and the texts are white or grey).
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
    {
        const QColor c(image.pixel(26, y));
        if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) >
            150)
        {
            if (first < 0)
                first = y;
            last = y;
        }
    }
    ASSERT_GT(last - first, 300) << "no legend bar along the left edge";
    const QColor top(image.pixel(26, first + 4)), bottom(image.pixel(26, last - 4));
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.blue(), 80);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 80);
    // The info box is the blue panel in the bottom right corner.
    const QColor info(image.pixel(1000, 725));
    EXPECT_GT(info.blue(), 100);
    EXPECT_LT(info.red(), 60);
}

TEST(KavPrimSnapshot, EachOptionChangesThePicture)
{
    const std::string plain = OutFile("plain.jpg");
    ASSERT_EQ(Snapshot({kExample, "-snapshot", plain}).exitCode, 0);
    const QImage reference = Decode(plain);
    ASSERT_FALSE(reference.isNull());
    const int referenceWidth = ModelWidth(reference);

    struct Case
    {
        const char* name;
        std::vector<std::string> options;
        // Checks the picture against the one without options.
        std::function<void(const QImage&)> check;
    };
    const Case cases[] = {
        {"size",
         {"w320", "h200"},
         [](const QImage& image) { EXPECT_EQ(image.size(), QSize(320, 200)); }},
        {"colours",
         {"tc0xffffff", "bc0x2050a0"},
         [](const QImage& image)
         {
             const QColor corner(image.pixel(1020, 4));
             EXPECT_NEAR(corner.red(), 0x20, 8);
             EXPECT_NEAR(corner.green(), 0x50, 8);
             EXPECT_NEAR(corner.blue(), 0xa0, 8);
         }},
        {"equal colours keep the view's own",
         {"tc0x2050a0", "bc0x2050a0"},
         [&](const QImage& image)
         { EXPECT_EQ(QColor(image.pixel(1020, 4)), QColor(reference.pixel(1020, 4))); }},
        {"state",
         {"s5"},
         [&](const QImage& image)
         { EXPECT_NE(QColor(image.pixel(512, 384)), QColor(reference.pixel(512, 384))); }},
        {"case",
         {"c1"},
         [&](const QImage& image)
         { EXPECT_EQ(QColor(image.pixel(512, 384)), QColor(reference.pixel(512, 384))); }},
        {"zoom",
         {"z0.5"},
         [&](const QImage& image) { EXPECT_LT(ModelWidth(image), referenceWidth * 3 / 4); }},
        {"zoom 0 keeps the view's",
         {"z0"},
         [&](const QImage& image) { EXPECT_EQ(ModelWidth(image), referenceWidth); }},
        {"viewpoint from the side",
         {"ep2 -30 2", "rp2 2 2", "up0 0 1"},
         [&](const QImage& image) { EXPECT_NE(ModelWidth(image), referenceWidth); }},
        {"an eye point alone is ignored",
         {"ep2 -30 2"},
         [&](const QImage& image) { EXPECT_EQ(ModelWidth(image), referenceWidth); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string out = OutFile("option.jpg");
        std::vector<std::string> arguments = {kExample, "-snapshot"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.push_back(out);
        const kavtest::ProgramResult result = Snapshot(arguments);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        c.check(image);
    }
}

TEST(KavPrimSnapshot, FailuresPrintTheirTextAndWriteNothing)
{
    const std::string missing = kavtest::SandboxDir() + "/missing.jrf";
    struct Case
    {
        std::vector<std::string> arguments;
        const char* err;
    };
    const Case cases[] = {
        {{missing, "-snapshot"}, "No cases available."},
        {{kExample, "-snapshot", "c3"}, "No case with ID 3 available."},
        {{kExample, "-snapshot", "s99"}, "Setting up case to display state ID 99 failed."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.err);
        const std::string out = OutFile("failed.jpg");
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(out);
        const kavtest::ProgramResult result = Snapshot(arguments);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        // The full text: the location of the failure comes with it.
        EXPECT_NE(result.err.find("XKSnapshotInfo::Export"), std::string::npos) << result.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
}

TEST(KavPrimSnapshot, WithoutAPlatformAskedForNeedsNoDisplay)
{
    // The option is read in any case, after the file.
    for (const char* option : {"-snapshot", "-SnapShot"})
    {
        SCOPED_TRACE(option);
        const std::string out = OutFile("anywhere.jpg");
        const kavtest::ProgramResult result = Snapshot({kExample, option, out}, "");
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(IsJpeg(out));
    }
}

TEST(KavPrimSnapshot, FileNamesGetJpegContent)
{
    const std::string bare = OutFile("shot");
    OutFile("shot.jpg");
    ASSERT_EQ(Snapshot({kExample, "-snapshot", bare}).exitCode, 0);
    EXPECT_TRUE(IsJpeg(bare + ".jpg"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(bare)));

    const std::string png = OutFile("shot.png");
    ASSERT_EQ(Snapshot({kExample, "-snapshot", png}).exitCode, 0);
    EXPECT_TRUE(IsJpeg(png));
}
} // namespace
