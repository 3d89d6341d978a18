// Off-screen exports against the on-screen picture: a view drawn into a window context and
// exported through both off-screen paths at a larger size gives the same colours wherever
// the window's picture is flat, and draws on screen again afterwards.
#include "BKOImage.h"
#include "BKOImageExport.h"
#include "FlatSceneView.h"
#include "X11WindowTest.h"

#include <string>
#include <vector>

namespace
{
using kavtest::FlatSceneView;

class ImageExportX11 : public kavtest::X11WindowTest
{
};

// The back buffer of the view's window before the swap (an Xvfb window's front reads black).
bool DrawOnScreen(FlatSceneView& view, BKRenderContext& window, BKRGBImage& image)
{
    if (!view.Draw(true, false) || !window.MakeCurrent())
        return false;
    const bool read = image.CaptureFramebuffer(BKIntPair(0, 0), view.GetViewportSize(), false);
    window.SwapBuffers(false);
    window.DoneCurrent();
    return read;
}

bool IsFlatAt(const BKRGBImage& image, int x, int y)
{
    if (x < 1 || y < 1 || x >= image.GetWidth() - 1 || y >= image.GetHeight() - 1)
        return false;
    const BKRGBColor c = image.GetPixel(x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.GetPixel(x + dx, y + dy) != c)
                return false;
    return true;
}

// Every pixel of the export whose on-screen pixel (at the scaled position) lies in a flat
// area has that pixel's colour; most of the scene is flat, so most pixels are compared.
testing::AssertionResult MatchesWhereFlat(const BKRGBImage& screen, const BKRGBImage& image)
{
    std::vector<bool> flat(size_t(screen.GetWidth()) * screen.GetHeight());
    for (int y = 0; y < screen.GetHeight(); ++y)
        for (int x = 0; x < screen.GetWidth(); ++x)
            flat[size_t(y) * screen.GetWidth() + x] = IsFlatAt(screen, x, y);
    const int64_t width = image.GetWidth();
    const int64_t height = image.GetHeight();
    int64_t compared = 0;
    for (int64_t y = 0; y < height; ++y)
    {
        const int sy = static_cast<int>((2 * y + 1) * screen.GetHeight() / (2 * height));
        for (int64_t x = 0; x < width; ++x)
        {
            const int sx = static_cast<int>((2 * x + 1) * screen.GetWidth() / (2 * width));
            if (!flat[size_t(sy) * screen.GetWidth() + sx])
                continue;
            ++compared;
            const BKRGBColor expected = screen.GetPixel(sx, sy);
            const BKRGBColor c = image.GetPixel(static_cast<int>(x), static_cast<int>(y));
            if (c != expected)
                return testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is (" << int(c.r) << ", " << int(c.g)
                       << ", " << int(c.b) << "), on screen (" << sx << ", " << sy << ") ("
                       << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                       << ")";
        }
    }
    if (compared < width * height * 9 / 10)
        return testing::AssertionFailure() << "only " << compared << " pixels compared";
    return testing::AssertionSuccess();
}
} // namespace

TEST_F(ImageExportX11, ExportsMatchTheOnScreenPictureWhereItIsFlat)
{
    const int width = 500;
    const int height = 300;
    ASSERT_TRUE(MakeWindow(width, height, true));
    BKRenderContextWin window;
    ASSERT_TRUE(window.Create(BKNativeWindow{m_display, m_window}, 24, 24, true, false, false))
        << window.GetErrorCode();
    window.SetAutoDelete(false);
    FlatSceneView view(width, height);
    view.SetRenderContext(&window);

    BKRGBImage screen;
    ASSERT_TRUE(DrawOnScreen(view, window, screen));
    ASSERT_TRUE(kavtest::ShowsFlatScene(screen));

    struct Export
    {
        const char* path;
        bool usePBuffer;
        int width, height;
    };
    const Export exports[] = {{"DIB section", false, 3000, 2000},
                              {"DIB section", false, 5000, 3000},
                              {"p-buffer", true, 3000, 2000},
                              {"p-buffer", true, 5000, 3000}};
    for (const Export& e : exports)
    {
        SCOPED_TRACE(std::string(e.path) + " " + std::to_string(e.width) + " x " +
                     std::to_string(e.height));
        {
            BKImageExporter exporter;
            exporter.SetUsePBuffer(e.usePBuffer);
            ASSERT_TRUE(exporter.AttachView(&view)) << exporter.GetErrorCode();
            EXPECT_EQ(exporter.GetUsePBuffer(), e.usePBuffer);
            ASSERT_TRUE(exporter.SetImageSize(e.width, e.height)) << exporter.GetErrorCode();
            BKRGBImage image;
            ASSERT_TRUE(exporter.Render(&image)) << exporter.GetErrorCode();
            ASSERT_EQ(image.GetSize(), BKIntPair(e.width, e.height));
            EXPECT_TRUE(MatchesWhereFlat(screen, image));
        }
        // The view is back on its window and draws the same picture there.
        EXPECT_EQ(view.GetRenderContext(), &window);
        EXPECT_EQ(view.GetViewportSize(), BKIntPair(width, height));
        BKRGBImage again;
        ASSERT_TRUE(DrawOnScreen(view, window, again));
        EXPECT_TRUE(again.IsEqual(screen));
    }
    view.SetRenderContext(nullptr);
}
