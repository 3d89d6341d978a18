// Particle traces a JRF file defines, on the command-line snapshot without a display: a block
// of 2 x 2 x 2 hexahedra hidden by its part-attribute group, with a nodal velocity, seen from
// above. A trace seeded in the middle of a uniform flow along x is a horizontal line through
// the picture's middle; drawn as a red line it turns that row red, drawn as a tube it is
// shaded across; a trace the file stores is drawn where it is stored; and traces with budgets,
// iterations or a radius far outside their sense still give a picture at once.
#include "KavPrimRun.h"
#include "TestSupport.h"

#include "JRFFixtureBlocks.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
using kavtest::JRFFixtureBuilder;
using kavtest::JRFPropertyValues;

constexpr int kCells = 2;
constexpr int kTraceClass = 117;
constexpr int kAttributesClass = 118;
constexpr int kPartAttributesClass = 119;
constexpr int kVisible = 16001;
constexpr int kStart = 15003;
constexpr int kBudget = 15006;
constexpr int kTraceVector = 15007;
constexpr int kExtrapolate = 15012;
constexpr int kIterations = 15013;
constexpr int kStyle = 15502;
constexpr int kIncremental = 15503;
constexpr int kColor = 15504;
constexpr int kLineWidth = 15505;
constexpr int kShowStart = 15520;
constexpr int kDraw3D = 15522;
constexpr int kFeatureSize = 15524;
constexpr int kRelativeSize = 15531;
constexpr int kColorType = 7;
// The nodal scalar T = x is result 1 (fringes of the hidden block), the velocity result 2.
constexpr int kVelocity = 2;
constexpr int kVelocityBlock = 200;
constexpr int kVectorStepType = 10;
constexpr int kStoredBlock = 300;
// A run this long is not prompt.
constexpr double kPromptSeconds = 60.0;

// The hidden block with the velocity of the point at every node.
JRFFixtureBuilder HiddenBlock(const std::function<kavtest::JRFPoint(const kavtest::JRFPoint&)>& v)
{
    JRFFixtureBuilder file;
    kavtest::HexBlockModel(file, kCells, {{"T", [](const kavtest::JRFPoint& p) { return p.x; }}});
    std::vector<float> values;
    const int n = kCells + 1;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                const kavtest::JRFPoint velocity =
                    v({static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)});
                values.insert(values.end(), {velocity.x, velocity.y, velocity.z});
            }
    kavtest::ResultsBlock(file, kVelocityBlock, 3, 1, values);
    kavtest::ResultStepBlock(file, kVectorStepType, kVelocity, "V", {kVelocityBlock});
    kavtest::PropertiesBlock(file, 1, kPartAttributesClass, {0, 0, 1, 1},
                             JRFPropertyValues(file).Bool(kVisible, false));
    return file;
}

kavtest::JRFPoint Uniform(const kavtest::JRFPoint&)
{
    return {1.0f, 0.0f, 0.0f};
}

// About the block's vertical middle axis: the particle circles inside the block for ever.
kavtest::JRFPoint Swirl(const kavtest::JRFPoint& p)
{
    return {-(p.y - 1.0f), p.x - 1.0f, 0.0f};
}

// Trace 0 from the seed through the velocity, the definition's values added by more.
void Trace(JRFFixtureBuilder& file, float y, const std::function<void(JRFPropertyValues&)>& more)
{
    JRFPropertyValues values(file);
    values.Vector(kStart, 0.5f, y, 1.0f).IntPair(kTraceVector, kVelocity, -1);
    more(values);
    kavtest::PropertiesBlock(file, 2, kTraceClass, {0, 0}, values);
}

// Its attributes: not incremental, without start marker, in red, with more values.
void Attributes(JRFFixtureBuilder& file, const std::function<void(JRFPropertyValues&)>& more)
{
    JRFPropertyValues values(file);
    values.Bool(kIncremental, false)
        .Bool(kShowStart, false)
        .Record(kColor, kColorType, file.NewBytes().Ints({255, 0, 0}));
    more(values);
    kavtest::PropertiesBlock(file, 3, kAttributesClass, {0, 0}, values);
}

void None(JRFPropertyValues&) {}

struct Picture
{
    QImage image;
    std::string err;
    double seconds = 0.0;
};

Picture Snapshot(const JRFFixtureBuilder& file, const std::string& name)
{
    const std::string out = kavtest::SandboxDir() + "/" + name + ".jpg";
    std::remove(out.c_str());
    const auto start = std::chrono::steady_clock::now();
    const kavtest::ProgramResult result =
        kavtest::HeadlessKavPrim({file.Save(name + ".jrf"), "-snapshot", out}).Run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return {QImage(QString::fromStdString(out), "JPG"), result.err, elapsed.count()};
}

bool IsRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

// Red pixels of the rows around y, away from the legend at the left edge and the info box.
int RedPixelsNear(const QImage& image, int y)
{
    int red = 0;
    for (int x = image.width() / 8; x < image.width() * 7 / 8; ++x)
    {
        bool any = false;
        for (int dy = -2; dy <= 2; ++dy)
            any = any || IsRed(QColor(image.pixel(x, y + dy)));
        red += any;
    }
    return red;
}

} // namespace

TEST(KavPrimSnapshotTraces, ARedLineTraceTurnsItsRowRed)
{
    JRFFixtureBuilder plainFile = HiddenBlock(Uniform);
    const Picture plain = Snapshot(plainFile, "plain");
    ASSERT_FALSE(plain.image.isNull());
    EXPECT_EQ(RedPixelsNear(plain.image, plain.image.height() / 2), 0);

    JRFFixtureBuilder file = HiddenBlock(Uniform);
    Trace(file, 1.0f, None);
    Attributes(file, [](JRFPropertyValues& v) { v.Int(kStyle, 1).Int(kLineWidth, 3); });
    const Picture line = Snapshot(file, "line");
    ASSERT_FALSE(line.image.isNull());
    EXPECT_EQ(line.err, "");
    // From x = 0 to 2 across the block: well over a hundred pixels of the middle row.
    const int red = RedPixelsNear(line.image, line.image.height() / 2);
    EXPECT_GT(red, 100);
    // Nothing red far above or below it.
    EXPECT_EQ(RedPixelsNear(line.image, line.image.height() / 4), 0);
    EXPECT_EQ(RedPixelsNear(line.image, line.image.height() * 3 / 4), 0);
}

TEST(KavPrimSnapshotTraces, ATubeIsShadedAcrossItsWidth)
{
    JRFFixtureBuilder file = HiddenBlock(Uniform);
    Trace(file, 1.0f, None);
    Attributes(file,
               [](JRFPropertyValues& v) {
                   v.Int(kStyle, 1)
                       .Bool(kDraw3D, true)
                       .Bool(kRelativeSize, false)
                       .Float(kFeatureSize, 0.15f);
               });
    const Picture tube = Snapshot(file, "tube");
    ASSERT_FALSE(tube.image.isNull());
    // Down the middle column: the tube's pixels are red of different brightness.
    const int x = tube.image.width() / 2;
    int first = -1;
    int last = -1;
    int darkest = 255;
    int brightest = 0;
    for (int y = 0; y < tube.image.height(); ++y)
    {
        const QColor c(tube.image.pixel(x, y));
        if (c.red() < 60 || c.red() < 2 * std::max(c.green(), c.blue()))
            continue;
        first = first < 0 ? y : first;
        last = y;
        darkest = std::min(darkest, c.red());
        brightest = std::max(brightest, c.red());
    }
    ASSERT_GE(first, 0) << "no tube in the middle column";
    // A radius of 0.15 is some 15 % of the half block: a band of several rows.
    EXPECT_GT(last - first, 8);
    EXPECT_GT(brightest - darkest, 40);
}

TEST(KavPrimSnapshotTraces, AStoredTraceIsDrawnWhereItIsStored)
{
    // The computed trace runs through the middle row; the stored one along y = 0.5.
    JRFFixtureBuilder file = HiddenBlock(Uniform);
    Trace(file, 1.0f, None);
    Attributes(file, [](JRFPropertyValues& v) { v.Int(kStyle, 1).Int(kLineWidth, 3); });
    kavtest::ResultsBlock(file, kStoredBlock, 3, 1, {0.0f, 0.5f, 1.0f, 2.0f, 0.5f, 1.0f});
    kavtest::InternalStringBlock(file, 4, "%PARTICLETRACE 0 1\n1 300,-1,-1,-1\n");
    const Picture stored = Snapshot(file, "stored");
    ASSERT_FALSE(stored.image.isNull());
    const int middle = stored.image.height() / 2;
    EXPECT_EQ(RedPixelsNear(stored.image, middle), 0);
    // A quarter block below the middle: find the red row there.
    int reddest = 0;
    for (int y = middle + 5; y < stored.image.height() * 7 / 8; ++y)
        reddest = std::max(reddest, RedPixelsNear(stored.image, y));
    EXPECT_GT(reddest, 100);
}

TEST(KavPrimSnapshotTraces, OutlandishBudgetsStillRenderPromptly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::function<kavtest::JRFPoint(const kavtest::JRFPoint&)> velocity;
        std::function<void(JRFPropertyValues&)> trace;
        std::function<void(JRFPropertyValues&)> attributes;
    };
    const Case cases[] = {
        {"budget -5", Swirl, [](JRFPropertyValues& v) { v.Int(kBudget, -5); }, None},
        {"budget 2^31 - 1", Swirl, [](JRFPropertyValues& v) { v.Int(kBudget, INT_MAX); }, None},
        // The bits of 2^31 read as the lowest int.
        {"budget 2^31", Swirl, [](JRFPropertyValues& v) { v.Int(kBudget, INT_MIN); }, None},
        {"10^9 extrapolation iterations", Uniform,
         [](JRFPropertyValues& v) { v.Bool(kExtrapolate, true).Int(kIterations, 1000000000); },
         None},
        {"a radius that is not a number", Swirl, None,
         [nan](JRFPropertyValues& v) {
             v.Int(kStyle, 1)
                 .Bool(kDraw3D, true)
                 .Bool(kRelativeSize, false)
                 .Float(kFeatureSize, nan);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        JRFFixtureBuilder file = HiddenBlock(c.velocity);
        Trace(file, 1.5f, c.trace);
        Attributes(file, c.attributes);
        const Picture picture = Snapshot(file, "outlandish");
        EXPECT_FALSE(picture.image.isNull());
        EXPECT_LT(picture.seconds, kPromptSeconds);
    }
}
