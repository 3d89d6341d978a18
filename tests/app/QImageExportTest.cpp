// Off-screen export of a view through the Qt glue: the view is drawn off-screen at the asked
// size and written by the writer its format names (the given format winning over the file
// name's extension), on both off-screen paths.
#include "BKOQImageExport.h"
#include "BKOQRGBImage.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "FlatSceneView.h"
#include "TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using kavtest::FlatSceneView;
using kavtest::ShowsFlatScene;

std::string SandboxPath(const std::string& name)
{
    return kavtest::SandboxDir() + "/" + name;
}

BKString SandboxFile(const std::string& name)
{
    return BKString(SandboxPath(name).c_str());
}

// The flat scene within a tolerance, for pictures that went through a lossy format.
testing::AssertionResult ShowsFlatSceneLossy(const QImage& picture)
{
    if (picture.isNull())
        return testing::AssertionFailure() << "no picture";
    const int w = picture.width(), h = picture.height();
    auto near = [](QRgb c, const BKRGBColor& e)
    {
        return std::abs(qRed(c) - e.r) <= 12 && std::abs(qGreen(c) - e.g) <= 12 &&
               std::abs(qBlue(c) - e.b) <= 12;
    };
    for (const kavtest::FlatRegion& r : kavtest::kFlatSceneRegions)
    {
        const float fx = (r.x0 + r.x1) / 2, fy = (r.y0 + r.y1) / 2;
        const QRgb c = picture.pixel(int(fx * w), h - 1 - int(fy * h));
        if (!near(c, r.color))
            return testing::AssertionFailure() << "region centre (" << fx << ", " << fy << ")";
    }
    if (!near(picture.pixel(1, 1), kavtest::kFlatSceneBackground))
        return testing::AssertionFailure() << "background";
    return testing::AssertionSuccess();
}

// The file as a library image, for the exact probes.
bool LoadExact(const BKString& file, BKQRGBImage& image, int format)
{
    return image.Load(file, format, nullptr);
}

class QImageExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    }
    void TearDown() override { BKReleaseCurrentRenderContext(); }
};

struct Path
{
    const char* name;
    bool usePBuffer;
};
constexpr Path kPaths[] = {{"DIB section", false}, {"p-buffer", true}};
} // namespace

TEST_F(QImageExport, RendersTheViewAtTheAskedSize)
{
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        FlatSceneView view(96, 64);
        struct Case
        {
            bool withSize;
            BKIntPair size;
            BKIntPair expected;
        } cases[] = {
            {true, BKIntPair(150, 110), BKIntPair(150, 110)},
            {false, BKIntPair(), BKIntPair(96, 64)},
            {true, BKIntPair(-20, 50), BKIntPair(96, 64)}, // refused: the viewport size
        };
        for (const Case& c : cases)
        {
            BKQRGBImage image;
            BKString error(u"untouched");
            ASSERT_TRUE(BKQRenderViewOffScreen(image, view, c.withSize ? &c.size : nullptr, &error,
                                               path.usePBuffer));
            EXPECT_EQ(image.GetSize(), c.expected);
            EXPECT_TRUE(ShowsFlatScene(image));
            EXPECT_EQ(error, BKString(u"untouched")) << "written only on failure";
            EXPECT_EQ(view.GetViewportSize(), BKIntPair(96, 64)) << "the view gets its own back";
            EXPECT_EQ(view.GetRenderContext(), nullptr);
        }
    }
}

TEST_F(QImageExport, FailuresSayWhy)
{
    BKQRGBImage image;
    BKString error;
    FlatSceneView failing(64, 64);
    failing.SetFailDraw(true);
    EXPECT_FALSE(BKQRenderViewOffScreen(image, failing, nullptr, &error, false));
    EXPECT_EQ(kavtest::U8(error).rfind("Couldn't render the image.", 0), 0u) << kavtest::U8(error);

    // Larger than any off-screen context.
    FlatSceneView huge(1 << 20, 16);
    error = BKString();
    EXPECT_FALSE(BKQRenderViewOffScreen(image, huge, nullptr, &error, true));
    const std::string text = kavtest::U8(error);
    EXPECT_EQ(text.rfind("Error creating off-screen render context.\n", 0), 0u) << text;
    EXPECT_GT(text.size(), std::string("Error creating off-screen render context.\n").size());
    EXPECT_FALSE(BKQRenderViewOffScreen(image, huge, nullptr, nullptr, true));

    FlatSceneView view(64, 64);
    struct Case
    {
        const char* format;
        // The second line that says why; the library's writers give none.
        const char* cause;
    };
    for (const Case& c : {Case{"png", "\nNo such file or directory"}, Case{"bmp", ""},
                          Case{"xyz", "\nUnsupported image format"}})
    {
        const BKString file = SandboxFile(std::string("no/such/folder/shot.") + c.format);
        error = BKString();
        EXPECT_FALSE(BKQRenderViewToFile(file, BKString(c.format), view, nullptr, &error, false));
        EXPECT_EQ(kavtest::U8(error), kavtest::U8(BKString::Formatted(
                                          u"Error saving image to file %s.", file.GetText())) +
                                          c.cause)
            << c.format;
    }
    EXPECT_FALSE(
        BKQRenderViewToFile(SandboxFile("shot.xyz"), BKString(), view, nullptr, &error, false))
        << "a format nothing writes";
    error = BKString();
    EXPECT_FALSE(
        BKQRenderViewToFile(SandboxFile("fail.png"), BKString(), failing, nullptr, &error, false));
    EXPECT_EQ(kavtest::U8(error).rfind("Couldn't render the image.", 0), 0u);
}

// The given format decides the writer, whatever the extension says; the extension decides
// without a format, and a name without one gets the format's.
TEST_F(QImageExport, RenderViewToFileChoosesTheWriter)
{
    struct Case
    {
        const char* file;
        const char* format;
        const char* written; // the file that must exist afterwards
        std::string magic;
        int loadFormat; // how to read it back exactly; 0: within a tolerance, -1: not at all
    } cases[] = {
        {"shot", "jpg", "shot.jpg", "\xFF\xD8\xFF", 0},
        {"shot2", "JPEG", "shot2.jpeg", "\xFF\xD8\xFF", 0},
        {"shot.TIF", "", "shot.TIF", "", -1},
        {"shot.tiff", "png", "shot.tiff", "\x89PNG", 906},
        {"a.png", "bmp", "a.png", "BM", BK_IMAGE_FORMAT_BMP},
        {"b.png", "", "b.png", "\x89PNG", 906},
        {"c.ppm", "", "c.ppm", "P6", 907},
        {"d", "rgb", "d.rgb", std::string("\x01\xDA", 2), BK_IMAGE_FORMAT_SGI},
        {"e.eps", "", "e.eps", "%!PS", -1},
        {"f.gif", "", "f.gif", "GIF8", -1}, // a dithered palette
        {"g.jpg", "ppm", "g.jpg", "P6", 907},
    };
    for (const Path& path : kPaths)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << path.name << " " << c.file << " / " << c.format);
            FlatSceneView view(120, 90);
            const std::string dir = std::string(path.usePBuffer ? "pb-" : "dib-");
            const BKIntPair size(160, 100);
            BKString error;
            ASSERT_TRUE(BKQRenderViewToFile(SandboxFile(dir + c.file), BKString(c.format), view,
                                            &size, &error, path.usePBuffer))
                << kavtest::U8(error);
            const std::string written = SandboxPath(dir + c.written);
            const std::string bytes = kavtest::ReadFileBytes(written);
            ASSERT_FALSE(bytes.empty()) << written;
            if (!c.magic.empty())
                EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic);
            else
                EXPECT_TRUE(bytes.rfind("II*", 0) == 0 || bytes.rfind("MM", 0) == 0) << "TIFF";
            if (c.loadFormat < 0)
                continue;
            if (c.loadFormat == 0)
            {
                EXPECT_TRUE(ShowsFlatSceneLossy(QImage(QString::fromStdString(written))));
                continue;
            }
            BKQRGBImage image;
            ASSERT_TRUE(LoadExact(BKString(written.c_str()), image, c.loadFormat))
                << image.GetErrorCode();
            EXPECT_EQ(image.GetSize(), size);
            EXPECT_TRUE(ShowsFlatScene(image));
        }
    }
}

TEST(QImageSave, SavesByFormatName)
{
    EXPECT_FALSE(BKQSaveImage(nullptr, BKString(u"x.png"), BKString(), nullptr));

    BKQRGBImage image;
    ASSERT_TRUE(image.Alloc(20, 10, false));
    image.Fill(BKRGBColor(10, 200, 30));
    image.SetPixel(0, 0, BKRGBColor(250, 0, 0));
    struct Case
    {
        const char* file;
        const char* format;
        const char* written;
        std::string magic;
    } cases[] = {
        {"s1", "PNG", "s1.png", "\x89PNG"},
        {"s2.bmp", "", "s2.bmp", "BM"},
        {"s3.png", "ppm", "s3.png", "P6"},
        {"s4.ppm", "jpg", "s4.ppm", "\xFF\xD8\xFF"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        BKString error;
        ASSERT_TRUE(BKQSaveImage(&image, SandboxFile(c.file), BKString(c.format), &error));
        EXPECT_EQ(kavtest::ReadFileBytes(SandboxPath(c.written)).substr(0, c.magic.size()),
                  c.magic);
    }
    // The bottom-left pixel of the library is the bottom-left of the file.
    const QImage png(QString::fromStdString(SandboxPath("s1.png")));
    EXPECT_EQ(png.pixel(0, 9), qRgb(250, 0, 0));

    BKString error;
    const BKString bad = SandboxFile("none/s5.png");
    EXPECT_FALSE(BKQSaveImage(&image, bad, BKString(), &error));
    EXPECT_EQ(error, BKString::Formatted(u"Error saving image to file %s.", bad.GetText()));
}

// A name without an extension and no format leave no writer to choose: the error names the
// file as given, and the folder stays empty (no "shot" and no "shot.").
TEST_F(QImageExport, NeitherExtensionNorFormatWritesNothing)
{
    const std::filesystem::path folder = SandboxPath("plain");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const BKString file = SandboxFile("plain/shot");
    const BKString expected =
        BKString::Formatted(u"Error saving image to file %s.", file.GetText());
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        FlatSceneView view(32, 32);
        BKString error;
        EXPECT_FALSE(BKQRenderViewToFile(file, BKString(), view, nullptr, &error, path.usePBuffer));
        // The line that says why follows the file's.
        EXPECT_EQ(kavtest::U8(error).rfind(kavtest::U8(expected) + "\n", 0), 0u)
            << kavtest::U8(error);
    }
    BKQRGBImage image;
    ASSERT_TRUE(image.Alloc(4, 4, false));
    BKString error;
    EXPECT_FALSE(BKQSaveImage(&image, file, BKString(), &error));
    EXPECT_EQ(error, expected);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(QImageSave, FormatListHoldsTheLibraryFormatsOnce)
{
    for (bool removeDuplicates : {false, true})
    {
        const BKStringArray list = BKQGetImageFormatList(removeDuplicates);
        EXPECT_TRUE(list.IsSorted());
        for (const char16_t* own :
             {u"BMP", u"EPS", u"GIF", u"PPM", u"RGB", u"TIF", u"PNG", u"JPEG"})
        {
            int count = 0;
            for (int k = 0; k < list.GetCount(); ++k)
                count += list[k] == own;
            EXPECT_EQ(count, 1) << kavtest::U8(BKString(own));
        }
        for (int k = 0; k < list.GetCount(); ++k)
            EXPECT_EQ(list[k], list[k].GetUpper());
    }
}
