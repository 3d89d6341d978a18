// The features example through the program's whole road, as a user's snapshot shows it:
// the file's case properties clip the block, mirror it, label its nodes, put a text in the
// corner and cast a drop shadow. Where to look comes from the example's model and the view's
// home camera; colours are compared with a tolerance for JPEG.
#include "ExampleModels.h"
#include "KavPrimRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace kavexamples;

const std::string kExample = std::string(KAV_EXAMPLES_DIR) + "/" + kFeaturesName;
// Per channel, for JPEG's blur of edges and colours.
constexpr int kTolerance = 24;

// The view's home camera on the model: the box of the block and its mirror copy, the eye
// twice the box's largest extent in front of its centre along +z, y up, a perspective of 40
// degrees vertical field over the whole picture.
class HomeCamera
{
public:
    explicit HomeCamera(const QSize& picture) : m_size(picture)
    {
        const float x0 = 2.0f * kFeaturesMirrorX - kFeaturesCellsX;
        const float x1 = kFeaturesCellsX;
        m_cx = (x0 + x1) / 2.0f;
        m_cy = kFeaturesCellsY / 2.0f;
        const float extent = std::max({x1 - x0, float(kFeaturesCellsY), float(kFeaturesCellsZ)});
        m_eyeZ = kFeaturesCellsZ / 2.0f + 2.0f * extent;
    }
    // The picture's pixel (top-down rows) holding the model point, so that points mirrored
    // through the picture's middle column fall on mirrored pixels.
    QPoint Project(float x, float y, float z = kFeaturesCellsZ) const
    {
        const float h = (m_eyeZ - z) * std::tan(20.0f * 3.14159265f / 180.0f);
        const float w = h * float(m_size.width()) / float(m_size.height());
        return QPoint(int(std::floor(m_size.width() / 2.0f * (1.0f + (x - m_cx) / w))),
                      int(std::floor(m_size.height() / 2.0f * (1.0f - (y - m_cy) / h))));
    }
    // The pixels between the projections of two points of the front face.
    QRect Area(float x0, float y0, float x1, float y1) const
    {
        return QRect(Project(x0, y1), Project(x1, y0));
    }

private:
    QSize m_size;
    float m_cx = 0.0f, m_cy = 0.0f, m_eyeZ = 0.0f;
};

// How far right of its node, in model units, a node label's box reaches at most: about 26
// pixels of a three-digit label where a unit is some 44 pixels.
constexpr float kLabelReach = 0.8f;

// The last node column the clip plane keeps.
const float kLastKeptNodeX = std::floor(kFeaturesClipX);

// The mirror image of x through the mirror plane.
float Mirrored(float x)
{
    return 2.0f * kFeaturesMirrorX - x;
}

bool Near(const QColor& a, const QColor& b, int tolerance = kTolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

const QColor kBackground(kFeaturesBackgroundGrey, kFeaturesBackgroundGrey, kFeaturesBackgroundGrey);

// The mean colour of the 5 x 5 pixels around p.
QColor Mean(const QImage& image, const QPoint& p)
{
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = p.y() - 2; y <= p.y() + 2; ++y)
        for (int x = p.x() - 2; x <= p.x() + 2; ++x)
        {
            const QColor c(image.pixel(x, y));
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return QColor(r / n, g / n, b / n);
}

int Count(const QImage& image, const QRect& rect, const std::function<bool(const QColor&)>& is)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += is(QColor(image.pixel(x, y))) ? 1 : 0;
    return n;
}

QImage Snapshot(const std::string& name,
                const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    const std::string out = kavtest::SandboxDir() + "/" + name;
    std::remove(out.c_str());
    kavtest::ProgramRun run = kavtest::HeadlessKavPrim({kExample, "-snapshot", out});
    run.environment = environment;
    const kavtest::ProgramResult result = run.Run();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return QImage(QString::fromStdString(out), "JPG");
}

// The shadow lies on a floor below the model: down each column through the middle of the
// block and of its copy, past the model's lower edge, a pixel far darker than the
// background of its row beyond the model.
void ExpectShadowBelowTheModel(const QImage& image)
{
    const HomeCamera camera(image.size());
    const float middle = kFeaturesCellsX / 2.0f;
    for (const float x : {middle, Mirrored(middle)})
    {
        SCOPED_TRACE(x);
        const int column = camera.Project(x, 0.0f).x();
        int darkest = 255, row = -1;
        for (int y = camera.Project(x, 0.0f).y() + 8; y < image.height() - 8; ++y)
        {
            const int grey = QColor(image.pixel(column, y)).value();
            if (grey < darkest)
                darkest = grey, row = y;
        }
        ASSERT_GE(row, 0);
        const QColor beside(image.pixel(camera.Project(kFeaturesCellsX + 2.0f, 0.0f).x(), row));
        EXPECT_TRUE(Near(beside, kBackground)) << beside.name().toStdString();
        EXPECT_LT(darkest, beside.value() - 50) << "row " << row;
    }
}

class KavPrimFeaturesSnapshot : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_image = Snapshot("features.jpg"); }
    static void TearDownTestSuite() { s_image = QImage(); }
    void SetUp() override { ASSERT_FALSE(s_image.isNull()); }

    static QImage s_image;
};
QImage KavPrimFeaturesSnapshot::s_image;

// Beyond the clip plane, on the block's side and the copy's, there is only background; no
// node label is left standing there either.
TEST_F(KavPrimFeaturesSnapshot, TheClippedSideIsBackground)
{
    const HomeCamera camera(s_image.size());
    // Past the labels of the last kept nodes, which reach right; the copy's reach into it.
    const float from = std::max(kFeaturesClipX, kLastKeptNodeX + kLabelReach) + 0.1f;
    const QRect block = camera.Area(from, 0.2f, kFeaturesCellsX, kFeaturesCellsY - 0.2f);
    const QRect copy = camera.Area(Mirrored(kFeaturesCellsX), 0.2f, Mirrored(kFeaturesClipX) - 0.1f,
                                   kFeaturesCellsY - 0.2f);
    for (const QRect& rect : {block, copy})
    {
        ASSERT_GT(rect.width(), 10);
        EXPECT_EQ(Count(s_image, rect, [](const QColor& c) { return !Near(c, kBackground); }), 0)
            << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
    }
}

// The copy shows the block's colours at the mirror image of each place, and the gap the
// plane leaves between block and copy is background.
TEST_F(KavPrimFeaturesSnapshot, TheMirrorCopyIsTheBlocksReflection)
{
    const HomeCamera camera(s_image.size());
    // Above the label of each cell's lower left node, short of the clip plane.
    for (float x = 0.5f; x < kFeaturesClipX - 0.25f; x += 1.0f)
        for (float y = 0.75f; y < kFeaturesCellsY; y += 1.0f)
        {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            const QColor block = Mean(s_image, camera.Project(x, y));
            const QColor copy = Mean(s_image, camera.Project(Mirrored(x), y));
            EXPECT_GT(block.hsvSaturation(), 100) << block.name().toStdString();
            EXPECT_TRUE(Near(copy, block))
                << copy.name().toStdString() << " against " << block.name().toStdString();
        }
    // The copy's labels on its edge reach right into the gap, and the block's side at x = 0
    // shows a few pixels left of its front edge.
    const QRect gap =
        camera.Area(Mirrored(0.0f) + kLabelReach, 0.2f, -0.3f, kFeaturesCellsY - 0.2f);
    ASSERT_GT(gap.width(), 10);
    EXPECT_EQ(Count(s_image, gap, [](const QColor& c) { return !Near(c, kBackground); }), 0);
}

// The text's yellow box ends at the top edge and, by its offset, left of the navigation
// cube at the right edge.
TEST_F(KavPrimFeaturesSnapshot, TheViewTextsYellowBoxSitsTopRight)
{
    const auto yellow = [](const QColor& c)
    { return c.red() > 200 && c.green() > 200 && c.blue() < 90; };
    // Above the model, whose fringes have the same yellow.
    const int modelTop = HomeCamera(s_image.size()).Project(0.0f, kFeaturesCellsY).y();
    QRect found;
    for (int y = 0; y < modelTop - 10; ++y)
        for (int x = s_image.width() / 2; x < s_image.width(); ++x)
            if (yellow(QColor(s_image.pixel(x, y))))
                found |= QRect(x, y, 1, 1);
    ASSERT_FALSE(found.isEmpty()) << "no yellow box";
    // Inside the box's one-pixel border.
    EXPECT_NEAR(found.right(), s_image.width() + kFeaturesTextOffsetX - 2, 3);
    EXPECT_LE(found.top(), 3);
    // Three lines of text.
    EXPECT_GT(found.height(), 30);
    EXPECT_GT(Count(s_image, found, yellow), found.width() * found.height() / 2);
}

// Every node in front, on the kept side of the block and of the copy, has its label's pale
// box right above it.
TEST_F(KavPrimFeaturesSnapshot, NodeLabelsSitByTheirNodes)
{
    const HomeCamera camera(s_image.size());
    const auto labelBox = [](const QColor& c)
    { return c.red() > 200 && c.green() > 200 && c.blue() > 150 && c.blue() < 240; };
    for (int i = 0; i <= int(kLastKeptNodeX); ++i)
        for (int j = 0; j <= kFeaturesCellsY; ++j)
            for (const float x : {float(i), Mirrored(float(i))})
            {
                SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(j));
                const QPoint node = camera.Project(x, float(j));
                const QRect above(node.x() + 2, node.y() - 10, 12, 8);
                EXPECT_GT(Count(s_image, above, labelBox), above.width() * above.height() / 3);
            }
}

TEST_F(KavPrimFeaturesSnapshot, TheDropShadowIsDarkerThanTheBackgroundBelowTheModel)
{
    ExpectShadowBelowTheModel(s_image);
}

// Without framebuffer objects the shadow is copied from the frame buffer instead.
TEST(KavPrimFeaturesSnapshotGL11, TheCopyModeShadowStillShows)
{
    const QImage image = Snapshot(
        "features-gl11.jpg",
        {{"MESA_GL_VERSION_OVERRIDE", "1.1"},
         {"MESA_EXTENSION_OVERRIDE", "-GL_EXT_framebuffer_object -GL_ARB_vertex_buffer_object"}});
    ASSERT_FALSE(image.isNull());
    ExpectShadowBelowTheModel(image);
}
} // namespace
