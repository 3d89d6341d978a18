// Beams in the command-line snapshot: a beam whose elements carry an I section is drawn as
// a solid that covers the pixels beside its line, where the same beam without the section
// leaves the background.
#include "KavPrimRun.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// Two beams along x from (0, 0, 0) to (10, 0, 0); with the section an IORH of height 3
// standing along y (the direction of both elements). With shells, two quadrilaterals above
// and below the beams in the same element block, so that one face set mixes them.
std::string BeamFile(bool withSection, bool withShells = false)
{
    std::string text = "*JRF-1.00\n\n*NODES 1\n0 0 0\n5 0 0\n10 0 0\n";
    if (withShells)
        text += "0 6 0\n10 6 0\n10 8 0\n0 8 0\n0 -8 0\n10 -8 0\n10 -6 0\n0 -6 0\n";
    if (withSection)
        text += "*CROSSECTIONS 3\n%TYPE IORH\n3 2 0.4 0.3 2 0.4\n*DIRECTIONS 4\n0 1 0\n0 1 0\n";
    text += "*ELEMENTS 10\n%NODES #1\n%NAME \"Beam\"\n%PART_ID 1\n%MAP_NODE_INDICES\n%BEAMS\n";
    if (withSection)
        text += "%CROSSECTIONS #3\n%DIRECTIONS #4\n";
    text += "1 2\n2 3\n";
    if (withShells)
        text += "%QUADS\n4 5 6 7\n8 9 10 11\n";
    text += "*KAVRIOGEOMETRY 1\n%NAME \"Beam\"\n%ELEMENTS\n10\n";
    return text;
}

// With gl11 the driver offers OpenGL 1.1 without vertex buffers, so the parts draw in
// immediate mode; otherwise they draw from vertex buffers where they can.
QImage SnapshotOf(const std::string& name, const std::string& text, bool gl11 = false)
{
    const std::string model = kavtest::SandboxDir() + "/" + name + ".jrf";
    const std::string picture = kavtest::SandboxDir() + "/" + name + ".jpg";
    EXPECT_TRUE(kavtest::WriteFileBytes(model, text));
    kavtest::ProgramRun run =
        kavtest::HeadlessKavPrim({model, "-snapshot", picture, "w320", "h240"});
    if (gl11)
        run.environment = {
            {"MESA_GL_VERSION_OVERRIDE", "1.1"},
            {"MESA_EXTENSION_OVERRIDE", "-GL_EXT_framebuffer_object -GL_ARB_vertex_buffer_object"}};
    const kavtest::ProgramResult result = run.Run();
    EXPECT_EQ(0, result.exitCode) << result.err;
    return QImage(QString::fromStdString(picture), "JPG");
}

// Whether the pixel is near the background colour.
bool IsBackground(const QImage& image, const QColor& background, int x, int y)
{
    const QColor c(image.pixel(x, y));
    return std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
               std::abs(c.blue() - background.blue()) <
           60;
}

TEST(KavPrimSnapshotBeams, ASectionCoversThePixelsBesideTheLine)
{
    const QImage bare = SnapshotOf("bare", BeamFile(false));
    const QImage solid = SnapshotOf("solid", BeamFile(true));
    ASSERT_FALSE(bare.isNull());
    ASSERT_FALSE(solid.isNull());
    // The beams run across the middle row; half the section's height is some 15 % of their
    // length on screen. Rows 6 to 12 pixels above and below the line, across the middle.
    const int y = bare.height() / 2;
    // Far above the beams, between the legend and the navigation cube.
    const QColor reference(bare.pixel(bare.width() / 2, y - 60));
    int covered = 0, background = 0, probes = 0;
    for (int x = bare.width() / 2 - 40; x <= bare.width() / 2 + 40; x += 8)
    {
        for (int dy : {-12, -6, 6, 12})
        {
            ++probes;
            background += IsBackground(bare, reference, x, y + dy) ? 1 : 0;
            covered += IsBackground(solid, reference, x, y + dy) ? 0 : 1;
        }
    }
    EXPECT_EQ(probes, background);
    EXPECT_EQ(probes, covered);
}
} // namespace

namespace
{
// Beams that share a face set with shells are drawn as their solids too, from vertex
// buffers and in immediate mode alike.
TEST(KavPrimSnapshotBeams, BeamsAmongShellsAreSolidsOnBothDrawingRoads)
{
    for (const bool gl11 : {false, true})
    {
        SCOPED_TRACE(gl11 ? "OpenGL 1.1" : "vertex buffers");
        const QImage bare = SnapshotOf("mixedbare", BeamFile(false, true), gl11);
        const QImage solid = SnapshotOf("mixedsolid", BeamFile(true, true), gl11);
        ASSERT_FALSE(bare.isNull());
        ASSERT_FALSE(solid.isNull());
        const int y = bare.height() / 2;
        const QColor reference(bare.pixel(bare.width() / 2, y - 22));
        int covered = 0, background = 0, probes = 0;
        for (int x = bare.width() / 2 - 30; x <= bare.width() / 2 + 30; x += 6)
        {
            for (int dy : {-5, -3, 3, 5})
            {
                ++probes;
                background += IsBackground(bare, reference, x, y + dy) ? 1 : 0;
                covered += IsBackground(solid, reference, x, y + dy) ? 0 : 1;
            }
        }
        EXPECT_EQ(probes, background);
        EXPECT_EQ(probes, covered);
        // The shell above the beams.
        EXPECT_FALSE(IsBackground(solid, reference, solid.width() / 2, y - 73));
    }
}
} // namespace
