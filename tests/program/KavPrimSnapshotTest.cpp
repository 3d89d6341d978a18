// The command-line snapshot as a subprocess on a machine without a display: the picture it
// writes, the effect of each snapshot option and its failures.
#include "BKOMetaData.h"
#include "InfoBoxPixels.h"
#include "KavPrimRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace
{
const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/hexblock_binary.jrf";

kavtest::ProgramResult Snapshot(const std::vector<std::string>& arguments)
{
    return kavtest::HeadlessKavPrim(arguments).Run();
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
    return kavtest::ReadFileBytes(path).rfind("\xFF\xD8\xFF", 0) == 0;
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
    // Not even the platform's notices.
    EXPECT_EQ(result.err, "");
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

// The info box of the example's snapshot at the default and a smaller size: its frame inside
// the picture and its last row, "Disp: Displacement", clear of the lower border. (The JPEG
// blurs the frame and the glyphs by a pixel; the exact margins are the view's test.)
TEST(KavPrimSnapshot, TheInfoBoxStandsWholeWithEqualMargins)
{
    for (const auto& [width, height] : {std::pair{1024, 768}, {800, 600}})
    {
        SCOPED_TRACE(width);
        const std::string out = OutFile("box.jpg");
        const kavtest::ProgramResult result =
            Snapshot({kExample, "-snapshot", out, "w" + std::to_string(width),
                      "h" + std::to_string(height)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Decode(out);
        ASSERT_EQ(image.size(), QSize(width, height));
        const kavtest::InfoBoxFrame f = kavtest::FindInfoBoxFrame(
            width, height,
            [&](int x, int y)
            {
                const QColor c(image.pixel(x, height - 1 - y));
                return std::array<int, 3>{c.red(), c.green(), c.blue()};
            },
            150);
        ASSERT_TRUE(f.found);
        EXPECT_GE(f.bottom, 1);
        EXPECT_LT(f.top, height - 1);
        EXPECT_GT(f.left, width / 2);
        EXPECT_GE(f.above, 1);
        EXPECT_GE(f.below, 2);
    }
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
        {"an eye ten model sizes away still sees the model",
         {"ep2 2 42", "rp2 2 2", "up0 1 0"},
         [&](const QImage& image)
         { EXPECT_GT(ColourfulPixels(image, QRect(472, 344, 80, 80)), 5000); }},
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
        EXPECT_EQ(result.err, "");
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        c.check(image);
    }
}

// The top row of strongly coloured pixels in the columns from x0 to x1; -1 when none.
int TopOfColour(const QImage& image, int x0, int x1)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (QColor(image.pixel(x, y)).hsvSaturation() > 100)
                return y;
    return -1;
}

// Seen from -y in the last state, the block's x = 4 end is 2 higher than its x = 0 end where
// the file draws its part displaced; a file that says nothing keeps the part undisplaced.
TEST(KavPrimSnapshot, TheDisplacedShapeWhereTheFileAsksForIt)
{
    struct Case
    {
        const char* file;
        bool displaced;
    };
    const Case cases[] = {
        {"hexblock_binary.jrf", true},
        {"hexblock.jrfx", true},
        {"hexblock.jrf", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string out = OutFile("displaced.jpg");
        const kavtest::ProgramResult result =
            Snapshot({std::string(KAV_EXAMPLES_DIR) + "/" + c.file, "-snapshot", "w400", "h300",
                      "s5", "ep2 -20 2", "rp2 2 2", "up0 0 1", out});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        // The model spans the middle of the picture; the legend and the cube stay outside.
        const int left = TopOfColour(image, 150, 170);
        const int right = TopOfColour(image, 230, 250);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        if (c.displaced)
            EXPECT_LT(right, left - 20);
        else
            EXPECT_NEAR(right, left, 3);
    }
}

// The rows of the middle third of the picture's columns (the legends, the cube and the info
// box lie outside it) that hold pixels the test accepts: the first and the last, -1 when none.
std::pair<int, int> RowsOf(const QImage& image, const std::function<bool(const QColor&)>& accept)
{
    std::pair<int, int> rows(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 3; x < image.width() * 2 / 3; ++x)
            if (accept(QColor(image.pixel(x, y))))
            {
                rows.first = rows.first < 0 ? y : rows.first;
                rows.second = y;
                break;
            }
    return rows;
}

// The longest run of accepted pixels along row y.
int LongestRun(const QImage& image, int y, const std::function<bool(const QColor&)>& accept)
{
    int longest = 0;
    for (int x = 0, run = 0; x < image.width(); ++x)
        longest = std::max(longest, run = accept(QColor(image.pixel(x, y))) ? run + 1 : 0);
    return longest;
}

// The cut-plane example in pictures of three shapes: the block's red outline whole, its top
// and bottom edges inside the picture, the fringes of the cut plane, iso surface and cut
// surface between them, and a margin of background above and below all that is drawn
// (the plane's vectors included).
TEST(KavPrimSnapshot, TheCutPlaneExampleFitsWhole)
{
    const auto red = [](const QColor& c)
    { return c.red() > 120 && c.green() < 60 && c.blue() < 60; };
    const auto fringe = [&](const QColor& c)
    { return c.hsvSaturation() > 100 && c.value() > 100 && !red(c); };
    const auto drawn = [](const QColor& c) {
        return std::max({c.red(), c.green(), c.blue()}) > 60;
    };
    const std::pair<const char*, const char*> sizes[] = {
        {"w800", "h600"}, {"w600", "h800"}, {"w800", "h300"}};
    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE(std::string(width) + height);
        const std::string out = OutFile("cutplane.jpg");
        const kavtest::ProgramResult result = Snapshot(
            {std::string(KAV_EXAMPLES_DIR) + "/cutplane.jrf", "-snapshot", width, height, out});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const QImage image = Decode(out);
        ASSERT_FALSE(image.isNull());
        const std::pair<int, int> outline = RowsOf(image, red);
        const std::pair<int, int> features = RowsOf(image, fringe);
        const std::pair<int, int> anything = RowsOf(image, drawn);
        // A margin above and below everything drawn in the middle.
        const int margin = image.height() / 50;
        EXPECT_GT(anything.first, margin);
        EXPECT_LT(anything.second, image.height() - 1 - margin);
        // The outline's top and bottom edges, and the features between them.
        ASSERT_GE(outline.first, 0);
        EXPECT_GT(LongestRun(image, outline.first, red), image.width() / 10);
        EXPECT_GT(LongestRun(image, outline.second, red), image.width() / 10);
        ASSERT_GE(features.first, 0);
        EXPECT_GE(features.first, outline.first);
        EXPECT_LE(features.second, outline.second);
    }
}

TEST(KavPrimSnapshot, FailuresPrintTheirTextAndWriteNothing)
{
    const std::string missing = kavtest::SandboxDir() + "/missing.jrf";
    // The text example broken in one line each: a node line of garbage drops its node, a
    // hexahedron of three nodes cuts its block short. The reader's reason is told.
    const std::string text =
        kavtest::ReadFileBytes(std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrf");
    const auto broken = [&](const char* name, const std::string& line, const std::string& with)
    {
        std::string bytes = text;
        const size_t at = bytes.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            bytes.replace(at, line.size(), with);
        const std::string path = kavtest::SandboxDir() + "/" + name;
        EXPECT_TRUE(kavtest::WriteFileBytes(path, bytes));
        return path;
    };
    const std::string garbage = broken("garbage.jrf", "\n2 1 0 0\n", "\ngarbage\n");
    const std::string shortHexahedron =
        broken("short.jrf", "%HEXAHEDRONS\n1 2 7 6 26 27 32 31", "%HEXAHEDRONS\n1 2 7");
    // A geometry that counts more elements than the file holds: the display model fails.
    const std::string overcounted = broken("overcounted.jrf", "%ELEMENTS\n10\n", "%ELEMENTS\n50\n");
    struct Case
    {
        std::vector<std::string> arguments;
        const char* err;
    };
    const Case cases[] = {
        {{missing, "-snapshot"}, "No cases available."},
        {{garbage, "-snapshot"}, "has a reference to node 2 which does not exist."},
        {{shortHexahedron, "-snapshot"}, "Error reading element data"},
        {{kExample, "-snapshot", "c3"}, "No case with ID 3 available."},
        {{kExample, "-snapshot", "s99"}, "Setting up case to display state ID 99 failed."},
        {{overcounted, "-snapshot"}, "Could not assign case (ID 1) to view."},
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
        // Each cause once.
        const size_t model = result.err.find("Error creating display model");
        if (model != std::string::npos)
            EXPECT_EQ(result.err.find("Error creating display model", model + 1), std::string::npos)
                << result.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
    }
}

TEST(KavPrimSnapshot, NeverConnectsToTheDisplay)
{
    // A snapshot shows no window, so even a display that cannot be reached does not matter
    // unless a platform is asked for; the option is read in any letter case.
    for (const char* option : {"-snapshot", "-SnapShot"})
    {
        SCOPED_TRACE(option);
        const std::string out = OutFile("anywhere.jpg");
        kavtest::ProgramRun run = kavtest::HeadlessKavPrim({kExample, option, out});
        run.unsetEnvironment = {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
        run.environment = {{"DISPLAY", ":9999"}};
        const kavtest::ProgramResult result = run.Run();
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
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

    // Whatever the name says; the run says so.
    const std::string png = OutFile("shot.png");
    const kavtest::ProgramResult result = Snapshot({kExample, "-snapshot", png});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_TRUE(IsJpeg(png));
    EXPECT_EQ(result.err, "Note: " + png + " holds JPEG data, whatever its name says.\n");
    const std::string upper = OutFile("shot.JPEG");
    const kavtest::ProgramResult quiet = Snapshot({kExample, "-snapshot", upper});
    ASSERT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
}
// A name is the system's bytes, UTF-8 or not, up to the longest name a folder entry takes.
TEST(KavPrimSnapshot, InputAndOutputNamesAreTheSystemsBytes)
{
    const std::string dir = kavtest::SandboxDir() + "/names";
    std::filesystem::create_directory(dir);
    const std::string latin1 = dir + "/mod\xe8le.jrf";
    const std::string archive = dir + "/\xe9t\xe9.jrfx";
    ASSERT_TRUE(kavtest::WriteFileBytes(latin1, kavtest::ReadFileBytes(kExample)));
    ASSERT_TRUE(kavtest::WriteFileBytes(
        archive, kavtest::ReadFileBytes(std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx")));
    struct Case
    {
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        {latin1, dir + "/bild\xfc.jpg"},
        {archive, dir + "/\xff.jpg"},
        {kExample, dir + "/" + std::string(251, 'n') + ".jpg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.output);
        const kavtest::ProgramResult result = Snapshot({c.input, "-snapshot", c.output});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(IsJpeg(c.output));
    }
    // Nothing under another name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              5);
}

TEST(KavPrimSnapshot, EveryExampleIsWrittenQuietly)
{
    std::vector<std::string> examples;
    for (const auto& entry : std::filesystem::directory_iterator(KAV_EXAMPLES_DIR))
        if (entry.path().extension() == ".jrf")
            examples.push_back(entry.path().string());
    ASSERT_FALSE(examples.empty());
    for (const std::string& example : examples)
    {
        SCOPED_TRACE(example);
        const std::string out = OutFile("example.jpg");
        const kavtest::ProgramResult result = Snapshot({example, "-snapshot", "w320", "h240", out});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        const QImage image = Decode(out);
        ASSERT_EQ(image.size(), QSize(320, 240));
        // At least the legend's colours.
        EXPECT_GT(ColourfulPixels(image, image.rect()), 500);
    }
}

// The mean grey of the picture, 0 black to 1 white.
double MeanGrey(const QImage& image)
{
    double sum = 0.0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    return sum / (255.0 * image.width() * image.height());
}

// A shell seen from behind is lit like its front: the view's lights are two-sided, also
// after the frame set's draw hooks have reset the drawing state.
TEST(KavPrimSnapshot, AShellSeenFromBehindIsLitLikeItsFront)
{
    const std::string shell = std::string(KAV_EXAMPLES_DIR) + "/shell_compressed.jrf";
    auto grey = [&](const char* eye)
    {
        const std::string out = OutFile("side.jpg");
        const kavtest::ProgramResult result =
            Snapshot({shell, "-snapshot", out, eye, "rp0.5 0.5 0", "up0 1 0"});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return MeanGrey(Decode(out));
    };
    const double front = grey("ep0.5 0.5 3");
    const double back = grey("ep0.5 0.5 -3");
    EXPECT_GT(front, 0.15);
    EXPECT_GE(back, 0.7 * front);
}

// Two Quad_9 elements of 2 x 2 side by side, on nodes of their own, with results per
// element face node of 10 on the first and 20 on the second: the legend's ends fill each
// element, the triangles through its centre included.
TEST(KavPrimSnapshot, QuadraticQuadrilateralsFaceNodeResultsFillEachElement)
{
    std::string text = "*JRF-1.00\n*NODES 1\n";
    const int local[9][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0},
                             {2, 1}, {1, 2}, {0, 1}, {1, 1}};
    for (int e = 0; e < 2; ++e)
        for (const auto& xy : local)
            text += std::to_string(xy[0] + 2 * e) + " " + std::to_string(xy[1]) + " 0\n";
    text += "*ELEMENTS 10\n%NODES #1\n%QUADS_9\n";
    text += "1 2 3 4 5 6 7 8 9\n10 11 12 13 14 15 16 17 18\n";
    text += "*RESULTS 100\n%PER_ELEMENT_FACE_NODE #10\n";
    for (int k = 0; k < 16; ++k)
        text += k < 8 ? "10\n" : "20\n";
    text += "*KAVRIOGEOMETRY 1\n%ELEMENTS\n10\n*KAVRIOSCALAR 1\n100\n";
    const std::string model = kavtest::SandboxDir() + "/quad9.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(model, text));
    const std::string out = OutFile("quad9.jpg");
    const kavtest::ProgramResult result = Snapshot({model, "-snapshot", out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const QImage image = Decode(out);
    ASSERT_EQ(image.size(), QSize(1024, 768));
    // The model fills the middle row; a square around each element's centre, well inside
    // the diamond its centre's triangles make, is all of one end of the legend.
    const int width = ModelWidth(image);
    ASSERT_GT(width, 400);
    for (const int e : {0, 1})
    {
        SCOPED_TRACE(e);
        const QPoint centre(512 + (2 * e - 1) * width / 4, 384);
        const QRect square(centre - QPoint(40, 40), QSize(81, 81));
        EXPECT_EQ(ColourfulPixels(image, square), 81 * 81);
        const QColor c(image.pixel(centre));
        EXPECT_GT(e == 0 ? c.blue() : c.red(), 200);
        EXPECT_LT(e == 0 ? c.red() : c.blue(), 80);
    }
}

// Input that is no result file, or that the snapshot would overwrite: the cause is named and
// nothing is written.
TEST(KavPrimSnapshot, UnusableInputAndOutputAreRefused)
{
    const std::string dir = kavtest::SandboxDir() + "/refused";
    std::filesystem::create_directory(dir);
    const std::string model = dir + "/model.jrf";
    const std::string modelBytes = kavtest::ReadFileBytes(kExample);
    ASSERT_TRUE(kavtest::WriteFileBytes(model, modelBytes));
    // A file named like a picture, and a second name of the model.
    const std::string pictureNamed = dir + "/model.jpg";
    ASSERT_TRUE(kavtest::WriteFileBytes(pictureNamed, modelBytes));
    std::filesystem::create_hard_link(model, dir + "/other.jpg");
    // A JRFx database is named "archive|ID", not by the archive's name alone.
    const std::string archive = dir + "/model.jrfx";
    const std::string archiveBytes =
        kavtest::ReadFileBytes(std::string(KAV_EXAMPLES_DIR) + "/hexblock.jrfx");
    ASSERT_TRUE(kavtest::WriteFileBytes(archive, archiveBytes));
    const std::string pipe = dir + "/pipe.jrf";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/full", dir + "/device.jpg");

    struct Case
    {
        const char* name;
        std::string input;
        std::string output;
        std::string err;
    };
    const Case cases[] = {
        // Type detection reads the file once per reader; a pipe would keep the next one
        // waiting for a writer.
        {"a named pipe", pipe, dir + "/out.jpg", "'" + pipe + "' is not a regular file."},
        {"a folder", dir, dir + "/out.jpg", "'" + dir + "' is not a regular file."},
        {"the input as output", model, model, "would replace the result file " + model},
        {"the input once the extension is added", pictureNamed, dir + "/model",
         "would replace the result file " + pictureNamed},
        {"another name of the input", model, dir + "/other.jpg",
         "would replace the result file " + dir + "/other.jpg"},
        {"the archive as output", archive, archive, "would replace the result file " + archive},
        {"a device as output", model, dir + "/device.jpg",
         "'" + dir + "/device.jpg' is not a regular file."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const kavtest::ProgramResult result = Snapshot({c.input, "-snapshot", c.output});
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_FALSE(QFile::exists(QString::fromStdString(dir + "/out.jpg")));
        EXPECT_EQ(kavtest::ReadFileBytes(model), modelBytes);
        EXPECT_EQ(kavtest::ReadFileBytes(pictureNamed), modelBytes);
        EXPECT_EQ(kavtest::ReadFileBytes(archive), archiveBytes);
    }
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    // Nothing beside the files made here, such as a temporary picture.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              6);
}

// Writes that fail part way, as on a full disk: the partial picture is removed and an
// earlier picture of the same name stays as it was.
TEST(KavPrimSnapshot, AFailedWriteLeavesNoPartialPicture)
{
    const std::string dir = kavtest::SandboxDir() + "/full";
    std::filesystem::create_directory(dir);
    const std::string out = dir + "/out.jpg";
    ASSERT_TRUE(kavtest::WriteFileBytes(out, "earlier picture"));
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim({kExample, "-snapshot", out});
    // Far below the picture's size.
    run.fileSizeLimit = 8192;
    const kavtest::ProgramResult result = run.Run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Error saving image to file " + out + ".\nFile too large"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(kavtest::ReadFileBytes(out), "earlier picture");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"out.jpg"});
}

TEST(KavPrimSnapshot, AnUnreadableInputNamesTheCause)
{
    const std::string model = kavtest::SandboxDir() + "/locked.jrf";
    ASSERT_TRUE(kavtest::WriteFileBytes(model, kavtest::ReadFileBytes(kExample)));
    ASSERT_EQ(chmod(model.c_str(), 0), 0);
    // Root reads the file anyway unless it gives up the capabilities that let it.
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim({model, "-snapshot", OutFile("out.jpg")});
    run.obeyFileModes = true;
    const kavtest::ProgramResult result = run.Run();
    if (result.exitCode == kavtest::kNoCapabilityDropExit)
        GTEST_SKIP() << "root cannot give up reading past file modes here";
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Unable to open file '" + model + "'\nPermission denied."),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("interface type"), std::string::npos) << result.err;
}

// The largest pictures take the context's colour and depth buffers and one picture of 3 bytes
// a pixel besides, not a second or third copy. 8192 x 8192 shows the difference in seconds
// where the largest size takes a quarter of a minute.
TEST(KavPrimSnapshot, ALargePictureKeepsOneCopyBesideTheContext)
{
    auto peak = [&](int edge)
    {
        const std::string size = std::to_string(edge);
        kavtest::ProgramRun run = kavtest::HeadlessKavPrim(
            {kExample, "-snapshot", "w" + size, "h" + size, OutFile("big.jpg")});
        run.timeoutMs = 120000;
        const kavtest::ProgramResult result = run.Run();
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.peakMemoryKiB;
    };
    constexpr int kEdge = 8192;
    const long base = peak(64);
    const long large = peak(kEdge);
    ASSERT_TRUE(IsJpeg(kavtest::SandboxDir() + "/big.jpg"));
    const double bytesPerPixel = (large - base) * 1024.0 / (double(kEdge) * kEdge);
    // Colour and depth of 4 bytes each and 3 for the picture: 11 and a little. A second
    // picture beside the context, or the driver's copy of a whole read, adds 3 or 4.
    EXPECT_LT(bytesPerPixel, 13.0);
}

// Files of as many states as a view shows frames, opened and drawn: a geometry step of its
// own for every state, or every state over one geometry. A search of the states and frames
// before each state made the first take minutes.
TEST(KavPrimSnapshot, FilesOfAsManyStatesAsFramesSnapPromptly)
{
    const std::string model = "*JRF-1.00\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                              "*INDEXEDFACESET 20\n%NODES #1\n%PART_ID 1\n1 2 -3\n"
                              "*INDEXEDFACESET 21\n%NODES #1\n%PART_ID 2\n1 3 -4\n"
                              "*RESULTS 100\n%PER_NODE #1\n1\n2\n3\n4\n";
    const std::string last = std::to_string(BK_MAX_NUM_FRAMES);
    std::string steps = "*KAVRIOGEOMETRY 1\n";
    for (int i = 1; i <= BK_MAX_NUM_FRAMES; ++i)
        steps += "%STEP " + std::to_string(i) + "\n%INDEXEDFACESET\n" +
                 (i % 2 == 1 ? "20, 21\n" : "20\n");
    const struct
    {
        const char* what;
        std::string body;
    } cases[] = {
        {"a geometry per state", steps + "*KAVRIOSCALAR 1\n%STEP 1\n100\n"},
        {"one geometry", "*KAVRIOGEOMETRY 1\n%INDEXEDFACESET\n20, 21\n*KAVRIOSCALAR 1\n"
                         "%STEP 1\n100\n%STEP " +
                             last + "\n100\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string file = kavtest::SandboxDir() + "/states.jrf";
        ASSERT_TRUE(kavtest::WriteFileBytes(file, model + c.body));
        const std::string out = OutFile("states.jpg");
        kavtest::ProgramRun run = kavtest::HeadlessKavPrim({file, "-snapshot", out});
        run.timeoutMs = 120000;
        const auto start = std::chrono::steady_clock::now();
        const kavtest::ProgramResult result = run.Run();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_GT(ColourfulPixels(Decode(out), QRect(200, 150, 400, 300)), 1000);
        // A few seconds here; the searches took more than two minutes.
        EXPECT_LT(seconds, 30.0);
        EXPECT_LT(result.peakMemoryKiB, 1024L * 1024L);
    }
}

// On a machine without a usable OpenGL driver (here: the driver loader finds no vendor) the
// window's set-up fails. The snapshot prints why instead of waiting for someone to close a
// box, and the library's debug report of the missing pixel formats stays out of the run.
TEST(KavPrimSnapshot, WithoutAnOpenGLDriverTheFailureIsPrinted)
{
    const std::string out = OutFile("nodriver.jpg");
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim({kExample, "-snapshot", out});
    run.environment = {{"__EGL_VENDOR_LIBRARY_FILENAMES", kavtest::SandboxDir() + "/none.json"}};
    run.timeoutMs = 20000;
    const kavtest::ProgramResult result = run.Run();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("unable to create an OpenGL render context"), std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("DEBUG ERROR"), std::string::npos) << result.err;
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}
} // namespace
