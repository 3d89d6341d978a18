// The off-screen image exporter on both paths (p-buffer and DIB section): a view lent to
// the exporter draws its flat scene at the image size, is given back exactly as it was,
// and the saved files decode to the same scene; sizes beyond the off-screen limit fail
// before anything of their size is allocated.
#include "BKOImageExport.h"

#include "../render/ImageDecodeSupport.h"
#include "BKOFile.h"
#include "BKOFlipbook.h"
#include "BKOImage.h"
#include "BKOImageDIB.h"
#include "BKORenderContextWin.h"
#include "FlatSceneView.h"
#include "KavFont.h"
#include "TestSupport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace
{
using kavtest::FlatSceneView;
using kavtest::ShowsFlatScene;

// One way the exporter can get its off-screen context. Most tests here loop over both, so an
// expectation that differs between the two is written in terms of usePBuffer.
struct Path
{
    // Goes into SCOPED_TRACE, so a failure inside the loop tells which path it came from.
    const char* name;
    bool usePBuffer;
};
// The order counts: LargeExportsSaveTheSceneOnBothPaths picks its entries by index, 0 for the DIB
// section and 1 for the p-buffer.
constexpr Path kPaths[] = {{"DIB section", false}, {"p-buffer", true}};

// A render context that is no GL context at all, and whose extension loader never loaded:
// it offers no p-buffers.
class ContextWithoutPBuffers : public BKRenderContext
{
public:
    // Claims to exist and to be valid while MakeCurrent refuses, so an exporter that tried to draw
    // through this context instead of one of its own would fail.
    bool IsCreated() const override { return true; }
    void Destroy() override {}
    bool MakeCurrent() override { return false; }
    void DoneCurrent() override {}
    bool IsCurrent() const override { return false; }
    void SwapBuffers(bool) override {}
    BKHWND GetHWND() const override { return 0; }
    BKHDC GetHDC() const override { return nullptr; }
    bool IsValid() const override { return true; }
};

// The highest resident size the process has reached so far, which Linux gives in KiB. It never
// falls, so a block allocated and freed between two calls still shows in their difference, as long
// as it lifts the total above the earlier peak.
long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The same name gives the same path on each call, so a later pass of a loop writes over the file
// of the pass before it.
BKString SandboxFile(const char* name)
{
    return BKString((kavtest::SandboxDir() + "/" + name).c_str());
}

// Reads a saved PPM file into a bottom-up image, as the library holds pixels.
bool LoadPPM(const BKString& fileName, BKRGBImage& image)
{
    // Alloc runs only once the parse has succeeded, so a bad file returns false before the image
    // is touched.
    imgtest::Pixmap pixmap;
    if (!imgtest::ParsePPM(kavtest::ReadFileBytes(kavtest::U8(fileName)), pixmap) ||
        !image.Alloc(pixmap.width, pixmap.height, false))
        return false;
    // Both sides hold rows without padding, unlike a BMP or a DIB section. PPM stores the top row
    // first, so the rows are turned over: with a height of 3, file row 0 goes to image row 2 and
    // row 2 to row 0.
    const size_t rowBytes = size_t(pixmap.width) * 3;
    for (int row = 0; row < pixmap.height; ++row)
        std::memcpy(image.GetData() + (pixmap.height - 1 - row) * rowBytes,
                    pixmap.rgb.data() + row * rowBytes, rowBytes);
    return true;
}

// Tests that need a real GL context from the surfaceless display. The skip in SetUp covers the DIB
// section tests as well, since the check stands before every test of the fixture. TearDown leaves
// no context current for the next test, even when a failed ASSERT has cut the body short.
class ImageExportGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    }
    void TearDown() override { BKReleaseCurrentRenderContext(); }

    // The view's own context, as a window context stands for it: a bitmap context of the
    // view's size.
    void GiveViewItsOwnContext(FlatSceneView& view, BKMemoryDC& dc, BKRenderContextWin& own)
    {
        // The bitmap is given the viewport size of this moment, so the view must have its final
        // size before it comes here.
        const BKIntPair size = view.GetViewportSize();
        dc.width = size.first;
        dc.height = size.second;
        ASSERT_TRUE(own.Create(&dc, 24, 24)) << own.GetErrorCode();
        // The context is a local of the calling test, so nobody may delete it through the pointer.
        // The tests declare the bitmap, the context and the view in that order, which destroys the
        // view first and the bitmap last.
        own.SetAutoDelete(false);
        view.SetRenderContext(&own);
        // Attaching the view's own context is itself a change. Counting starts after it, so the
        // tests see only the changes the exporter makes.
        view.m_nRenderContextChanges = 0;
    }
};
} // namespace

// Follows one view through a whole loan: attach, render, resize, detach, attach again and destroy
// the exporter. The inner block exists so that the exporter's destructor runs while the view and
// its own context are still there to be checked.
TEST_F(ImageExportGL, AttachingLendsTheViewAContextOfTheImageSizeAndDetachingGivesItsOwnBack)
{
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        BKMemoryDC ownDC;
        BKRenderContextWin own;
        FlatSceneView view(80, 60);
        GiveViewItsOwnContext(view, ownDC, own);
        {
            BKImageExporter exporter;
            exporter.SetUsePBuffer(path.usePBuffer);
            ASSERT_TRUE(exporter.AttachView(&view)) << exporter.GetErrorCode();
            EXPECT_EQ(exporter.GetUsePBuffer(), path.usePBuffer);
            EXPECT_EQ(exporter.GetImageSize(), BKIntPair(80, 60)) << "the size follows the view";
            ASSERT_NE(exporter.GetOffscreenRC(), nullptr);
            EXPECT_EQ(view.GetRenderContext(), exporter.GetOffscreenRC());
            // The exporter owns this context. Were it marked for deletion by its holder, handing
            // the view its own context back could destroy it under the exporter.
            EXPECT_FALSE(exporter.GetOffscreenRC()->IsAutoDelete());
            // It serves this export only: nothing drawn into it is kept for later frames.
            EXPECT_TRUE(exporter.GetOffscreenRC()->IsDrawnOnce());
            EXPECT_FALSE(own.IsDrawnOnce());

            BKRGBImage image;
            ASSERT_TRUE(exporter.Render(&image)) << exporter.GetErrorCode();
            EXPECT_EQ(image.GetSize(), BKIntPair(80, 60));
            EXPECT_TRUE(ShowsFlatScene(image));

            // Each new size re-attaches the view with a new context; the current size
            // changes nothing.
            struct Step
            {
                int width, height;
                // The running total since GiveViewItsOwnContext. Attaching makes 1; a new size
                // adds 2, one for giving the view back and one for lending it the new context, so
                // 1 + 2 = 3 and 3 + 2 = 5. The repeated 160 x 160 leaves it at 5.
                int contextChanges;
            };
            const Step steps[] = {{160, 120, 3}, {160, 160, 5}, {160, 160, 5}};
            for (const Step& step : steps)
            {
                ASSERT_TRUE(exporter.SetImageSize(step.width, step.height));
                EXPECT_EQ(view.m_nRenderContextChanges, step.contextChanges);
                EXPECT_EQ(view.GetRenderContext(), exporter.GetOffscreenRC());
                EXPECT_TRUE(exporter.GetOffscreenRC()->IsDrawnOnce());
                EXPECT_EQ(view.GetViewportSize(), BKIntPair(step.width, step.height));
                ASSERT_TRUE(exporter.Render(&image)) << exporter.GetErrorCode();
                EXPECT_EQ(image.GetSize(), BKIntPair(step.width, step.height));
                EXPECT_TRUE(ShowsFlatScene(image));
            }
            EXPECT_TRUE(exporter.DetachView());
            EXPECT_EQ(view.GetRenderContext(), &own);
            // The view returns to the size it had before the loan, not to the last image size,
            // although the exporter itself remembers 160 x 160.
            EXPECT_EQ(view.GetViewportSize(), BKIntPair(80, 60));
            EXPECT_FALSE(exporter.DetachView()) << "nothing left to detach";

            // Attached again, then the exporter goes: its destructor gives the view back.
            ASSERT_TRUE(exporter.AttachView(&view));
            EXPECT_EQ(exporter.GetImageSize(), BKIntPair(160, 160)) << "a set size stays";
        }
        EXPECT_EQ(view.GetRenderContext(), &own);
        EXPECT_EQ(view.GetViewportSize(), BKIntPair(80, 60));
        // The context that was current belonged to the exporter, so its destruction must also
        // clear the current one rather than leave a dangling pointer.
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);

        // The view draws into its own context again.
        ASSERT_TRUE(view.Draw(true, false));
        BKRGBImage onOwn;
        // CaptureFramebuffer reads from whatever context is current, so the view's own one is made
        // current here without relying on what Draw leaves behind.
        ASSERT_TRUE(own.MakeCurrent());
        ASSERT_TRUE(onOwn.CaptureFramebuffer(BKIntPair(0, 0), BKIntPair(80, 60), true));
        EXPECT_TRUE(ShowsFlatScene(onOwn));
        // The context is destroyed at the end of this pass and should not be current by then.
        own.DoneCurrent();
    }
}

// Here the size is set before a view is attached, so it wins over the 40 x 30 of the view. With no
// context to restore, detaching leaves null, and as no flipbook was running no stamp is updated.
TEST_F(ImageExportGL, AViewWithoutAContextOfItsOwnGetsNoneBack)
{
    FlatSceneView view(40, 30);
    BKImageExporter exporter;
    ASSERT_TRUE(exporter.SetImageSize(64, 48));
    ASSERT_TRUE(exporter.AttachView(&view));
    EXPECT_EQ(exporter.GetImageSize(), BKIntPair(64, 48)) << "a size set before attaching";
    EXPECT_EQ(view.GetViewportSize(), BKIntPair(64, 48));
    BKRGBImage image;
    ASSERT_TRUE(exporter.Render(&image));
    EXPECT_TRUE(ShowsFlatScene(image));
    EXPECT_TRUE(exporter.DetachView());
    EXPECT_EQ(view.GetRenderContext(), nullptr);
    EXPECT_EQ(view.GetViewportSize(), BKIntPair(40, 30));
    EXPECT_EQ(view.m_nStampUpdates, 0);
}

// A refused size must leave the exporter as it was. The valid 32 x 24 is set first so that there
// is a size to keep, and each case has a fresh exporter so that the error read is its own.
TEST_F(ImageExportGL, ImageSizesOfZeroOrLessAreRefusedAndTheSizeKept)
{
    struct Case
    {
        int width, height;
    };
    // Zero and negative values are tried in either place, since a check of the product alone would
    // let some pairs through: two negative factors multiply to a positive area. INT_MIN is the one
    // value that cannot be negated within an int.
    const Case cases[] = {{0, 10}, {10, 0}, {-5, 5}, {5, INT_MIN}};
    for (const Case& c : cases)
    {
        BKImageExporter exporter;
        ASSERT_TRUE(exporter.SetImageSize(32, 24));
        EXPECT_FALSE(exporter.SetImageSize(c.width, c.height)) << c.width << " x " << c.height;
        BKError error;
        ASSERT_TRUE(exporter.GetError(error, true));
        EXPECT_EQ(error.GetCode(), 1005);
        // Zero gets the same message as a negative size.
        EXPECT_EQ(error.GetMessage(), BKString("Image dimensions cannot be negative"));
        EXPECT_EQ(error.GetFunction(), BKString("BKImageExporter::SetImageSize()"));
        EXPECT_EQ(exporter.GetImageSize(), BKIntPair(32, 24));
    }
    // A view of no size gives nothing to render.
    FlatSceneView empty(0, 0);
    // No size is set on this exporter, so it takes the 0 x 0 of the view and meets the same check
    // when attaching. The view must not be left with a half-made loan.
    BKImageExporter exporter;
    EXPECT_FALSE(exporter.AttachView(&empty));
    EXPECT_EQ(exporter.GetErrorCode(), 1005);
    EXPECT_EQ(empty.GetRenderContext(), nullptr);
}

// The sizes are positive and so pass the check for zero or less; what refuses them is the creation
// of the context, which is why the error carries another code and function name. Memory is watched
// over all the cases together.
TEST_F(ImageExportGL, SizesBeyondTheOffscreenLimitFailBeforeAnythingIsAllocated)
{
    BKIntPair limit;
    // The limit depends on the driver, so the cases at its edge are computed from it.
    ASSERT_TRUE(BKRenderContextWin::GetMaxOffscreenSize(limit));
    ASSERT_GE(limit.first, 4096);
    ASSERT_GE(limit.second, 4096);
    struct Case
    {
        const char* name;
        int width, height;
        bool fits;
    };
    // The first two rows pin the limit as inclusive: limit.first still fits, one more does not. A
    // height or width of 1 keeps the accepted image tiny. The 20000 row counts on a limit below
    // 20000 in at least one direction, and INT_MAX squared would overflow 32-bit arithmetic if the
    // size were multiplied before it is checked.
    const Case cases[] = {
        {"widest", limit.first, 1, true},           {"one wider", limit.first + 1, 1, false},
        {"one taller", 1, limit.second + 1, false}, {"20000 x 20000", 20000, 20000, false},
        {"largest int", INT_MAX, INT_MAX, false},
    };
    // Taken before the first context is made, so the ordinary cost of contexts and small images
    // counts towards the allowance at the end.
    const long peakBefore = PeakResidentKiB();
    for (const Path& path : kPaths)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(path.name) + ", " + c.name);
            BKMemoryDC ownDC;
            BKRenderContextWin own;
            FlatSceneView view(40, 30);
            GiveViewItsOwnContext(view, ownDC, own);
            BKImageExporter exporter;
            exporter.SetUsePBuffer(path.usePBuffer);
            // Attaching at 40 x 30 works, so the oversized request comes while a view is on loan
            // and has to be unwound.
            ASSERT_TRUE(exporter.AttachView(&view));
            EXPECT_EQ(exporter.SetImageSize(c.width, c.height), c.fits);
            if (c.fits)
            {
                EXPECT_FALSE(exporter.HasError());
                continue;
            }
            BKError error;
            ASSERT_TRUE(exporter.GetError(error, true));
            EXPECT_EQ(error.GetCode(), 1905);
            EXPECT_EQ(error.GetFunction(), BKString("BKImageExporter::CreateOffscreenRC()"));
            BKString expected;
            expected.Format(u"Image size %d x %d exceeds the largest offscreen image size %d x %d.",
                            c.width, c.height, limit.first, limit.second);
            EXPECT_EQ(kavtest::U8(error.GetMessage()), kavtest::U8(expected));
            // The view is given back and nothing is left to render into.
            EXPECT_EQ(exporter.GetView(), nullptr);
            // The exporter does not fall back to the earlier 40 x 30 context; after this failure a
            // caller has to attach the view again before it can render.
            EXPECT_EQ(exporter.GetOffscreenRC(), nullptr);
            EXPECT_EQ(view.GetRenderContext(), &own);
            EXPECT_EQ(view.GetViewportSize(), BKIntPair(40, 30));
            BKRGBImage image;
            EXPECT_FALSE(exporter.Render(&image));
            // A save that cannot render must fail without leaving a file behind, not even an empty
            // one.
            EXPECT_FALSE(
                exporter.SaveImage(BK_IMAGE_FORMAT_BMP, SandboxFile("big.bmp"), true, nullptr));
            EXPECT_FALSE(BKFileAccess(SandboxFile("big.bmp"), 0));
        }
    }
    // A 20000 x 20000 bitmap alone would take 1.2 GB.
    EXPECT_LT(PeakResidentKiB() - peakBefore, 300L * 1024);
}

// The request for a p-buffer is a wish: when the view's present context cannot offer one,
// attaching still succeeds and GetUsePBuffer turns false. That is why the flag is read after
// AttachView.
TEST_F(ImageExportGL, ThePBufferPathOnAContextWithoutPBuffersRendersOnTheDIBSectionPath)
{
    struct Case
    {
        const char* name;
        bool realContext;
        bool staysPBuffer;
    };
    const Case cases[] = {{"no p-buffer support", false, false}, {"p-buffer support", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the view and the exporter, so it outlives both, whichever of them last
        // holds the pointer.
        ContextWithoutPBuffers fake;
        fake.SetAutoDelete(false);
        BKMemoryDC ownDC;
        BKRenderContextWin own;
        FlatSceneView view(48, 32);
        if (c.realContext)
            GiveViewItsOwnContext(view, ownDC, own);
        else
            view.SetRenderContext(&fake);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(true);
        ASSERT_TRUE(exporter.AttachView(&view));
        EXPECT_EQ(exporter.GetUsePBuffer(), c.staysPBuffer);
        // Only a bitmap context has a bitmap to flush into.
        EXPECT_EQ(exporter.GetOffscreenRC()->FlushBitmap(), !c.staysPBuffer);
        BKRGBImage image;
        ASSERT_TRUE(exporter.Render(&image));
        EXPECT_TRUE(ShowsFlatScene(image));
        exporter.DetachView();
        // The two addresses have different derived types, so one is cast to the common base to
        // give the conditional expression a single type.
        EXPECT_EQ(view.GetRenderContext(),
                  c.realContext ? static_cast<BKRenderContext*>(&own) : &fake);
    }
}

// Checks each kind of writer by decoding its file again. BMP is the special case, as the DIB
// section already holds the pixels in that layout; the other formats need an image in between.
TEST_F(ImageExportGL, SavesBMPStraightFromTheDIBSectionAndOtherFormatsThroughAnImage)
{
    // 90 pixels make 270 bytes, not a multiple of 4, so the BMP rows need padding and a mistake in
    // the stride would show.
    const int width = 90;
    const int height = 50;
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        FlatSceneView view(width, height);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(path.usePBuffer);
        ASSERT_TRUE(exporter.AttachView(&view));

        const BKString bmp = SandboxFile("scene.bmp");
        BKRGBImage given;
        ASSERT_TRUE(exporter.SaveImage(BK_IMAGE_FORMAT_BMP, bmp, true, &given));
        EXPECT_EQ(exporter.GetLastFormat(), BK_IMAGE_FORMAT_BMP);
        EXPECT_EQ(exporter.GetLastFileName(), bmp);
        // Straight from the DIB section, the given image is not needed.
        EXPECT_EQ(given.GetWidth(), path.usePBuffer ? width : 0);
        const std::string bytes = kavtest::ReadFileBytes(kavtest::U8(bmp));
        // Rows are rounded up to 4 bytes: (270 + 3) / 4 * 4 = 272. With the 14-byte file header
        // and the 40-byte info header the file has 54 + 272 * 50 = 13654 bytes.
        const size_t stride = (width * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + stride * height);
        EXPECT_EQ(bytes.compare(0, 2, "BM"), 0);
        // The low byte of the bit count field in the BMP header; 24 means there is no palette
        // between the headers and the pixels, which the size above also relies on.
        EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24) << "bits per pixel";
        BKRGBImage loaded;
        ASSERT_TRUE(loaded.Load(bmp, BK_IMAGE_FORMAT_DETECT, nullptr));
        EXPECT_TRUE(ShowsFlatScene(loaded));

        // The pixels of the last render, without drawing again.
        const int draws = view.m_nDraws;
        const BKString ppm = SandboxFile("scene.ppm");
        ASSERT_TRUE(exporter.SaveImage(BK_IMAGE_FORMAT_PPM, ppm, false, &given));
        EXPECT_EQ(view.m_nDraws, draws);
        EXPECT_TRUE(ShowsFlatScene(given));
        ASSERT_TRUE(LoadPPM(ppm, loaded));
        EXPECT_TRUE(ShowsFlatScene(loaded));

        // SGI RGB through a temporary image, read back with the library's reader.
        const BKString rgb = SandboxFile("scene.rgb");
        ASSERT_TRUE(exporter.SaveImage(BK_IMAGE_FORMAT_SGI, rgb, true, nullptr));
        ASSERT_TRUE(loaded.Load(rgb, BK_IMAGE_FORMAT_SGI, nullptr));
        EXPECT_TRUE(ShowsFlatScene(loaded));

        // A file that cannot be created.
        for (int format : {BK_IMAGE_FORMAT_BMP, BK_IMAGE_FORMAT_PPM})
        {
            const BKString missing = SandboxFile("no/such/folder/scene.img");
            EXPECT_FALSE(exporter.SaveImage(format, missing, true, nullptr)) << format;
            BKError error;
            ASSERT_TRUE(exporter.GetError(error, true)) << format;
            EXPECT_EQ(error.GetFunction(), BKString("BKImageExporter::SaveImage()"));
            BKString message;
            message.Format(u"Error saving image to file %s.", missing.GetText());
            EXPECT_EQ(error.GetMessage(), message);
        }
    }
}

// Having no view is answered by a plain false, without an error being recorded. SaveImage still
// notes the format and the file name, so both are stored before the view is looked for.
TEST_F(ImageExportGL, OperationsWithoutAViewFail)
{
    BKImageExporter exporter;
    BKRGBImage image;
    EXPECT_FALSE(exporter.AttachView(nullptr));
    EXPECT_FALSE(exporter.DetachView());
    EXPECT_FALSE(exporter.Render(&image));
    EXPECT_FALSE(exporter.ReadImage(&image));
    EXPECT_FALSE(exporter.ReleaseOffscreenRC());
    const BKString file = SandboxFile("none.ppm");
    EXPECT_FALSE(exporter.SaveImage(BK_IMAGE_FORMAT_PPM, file, true, &image));
    EXPECT_EQ(exporter.GetLastFormat(), BK_IMAGE_FORMAT_PPM) << "remembered all the same";
    EXPECT_EQ(exporter.GetLastFileName(), file);
    EXPECT_FALSE(BKFileAccess(file, 0));
    EXPECT_FALSE(exporter.HasError());
}

// The view holds a plain pointer to the lent context, so destroying that context while the view is
// attached would leave it dangling. The final Draw goes through the restored pointer.
TEST_F(ImageExportGL, ReleasingTheContextOfAnAttachedViewGivesTheViewBackFirst)
{
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        BKMemoryDC ownDC;
        BKRenderContextWin own;
        FlatSceneView view(32, 32);
        GiveViewItsOwnContext(view, ownDC, own);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(path.usePBuffer);
        ASSERT_TRUE(exporter.AttachView(&view));
        EXPECT_TRUE(exporter.ReleaseOffscreenRC());
        EXPECT_EQ(exporter.GetView(), nullptr);
        EXPECT_EQ(view.GetRenderContext(), &own);
        EXPECT_FALSE(exporter.ReleaseOffscreenRC());
        ASSERT_TRUE(view.Draw(true, false)) << "the view draws into a living context";
    }
}

// The off-screen bitmap exists even when the drawing fails, so the result of the draw has to be
// passed on; otherwise SaveImage would write a file of whatever the bitmap held.
TEST_F(ImageExportGL, AFailedDrawIsNotReportedAsARenderedImage)
{
    for (const Path& path : kPaths)
    {
        SCOPED_TRACE(path.name);
        FlatSceneView view(32, 32);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(path.usePBuffer);
        ASSERT_TRUE(exporter.AttachView(&view));
        view.SetFailDraw(true);
        BKRGBImage image;
        EXPECT_FALSE(exporter.Render(&image));
        EXPECT_EQ(exporter.GetErrorCode(true), 1802);
        const BKString file = SandboxFile("failed.bmp");
        EXPECT_FALSE(exporter.SaveImage(BK_IMAGE_FORMAT_BMP, file, true, nullptr));
        EXPECT_FALSE(BKFileAccess(file, 0));
    }
}

// The picture handed on is the one Render reads, top row first in R, G, B, and by then the
// context is gone and the view has its own back. Odd sizes pad the rows and leave a middle
// row; the large one is read in many bands.
TEST_F(ImageExportGL, RenderAndReleaseHandsOnThePictureTopDownWithoutTheContext)
{
    // 31 pixels are 93 bytes, padded to 96, and of 33 rows the row 16 stays in place when they are
    // turned over. 5000 pixels are 15000 bytes, already a multiple of 4, so that size covers rows
    // without padding.
    const BKIntPair sizes[] = {{31, 33}, {5000, 3001}};
    for (const Path& path : kPaths)
    {
        for (const BKIntPair& size : sizes)
        {
            SCOPED_TRACE(std::string(path.name) + " " + std::to_string(size.first) + " x " +
                         std::to_string(size.second));
            BKMemoryDC ownDC;
            BKRenderContextWin own;
            FlatSceneView view(40, 30);
            GiveViewItsOwnContext(view, ownDC, own);
            BKImageExporter exporter;
            exporter.SetUsePBuffer(path.usePBuffer);
            ASSERT_TRUE(exporter.AttachView(&view));
            ASSERT_TRUE(exporter.SetImageSize(size.first, size.second));
            // The reference picture, taken through Render while the context still exists; the rows
            // handed on later are compared with it byte for byte.
            BKRGBImage rendered;
            ASSERT_TRUE(exporter.Render(&rendered));
            ASSERT_TRUE(ShowsFlatScene(rendered));

            BKRGBImage handed;
            int calls = 0;
            ASSERT_TRUE(exporter.RenderAndRelease(
                [&](uint8_t* rows, int width, int height, int64_t stride)
                {
                    // The count shows that the picture arrives whole in one call, however many
                    // bands it was read in.
                    ++calls;
                    // By now the context must be gone, so that the receiver can work on a large
                    // picture without the memory of both being held.
                    EXPECT_EQ(exporter.GetOffscreenRC(), nullptr);
                    EXPECT_EQ(view.GetRenderContext(), &own);
                    EXPECT_EQ(stride, (int64_t(width) * 3 + 3) / 4 * 4);
                    // The callback returns a bool, so the fatal ASSERT macros, which return
                    // nothing, cannot be used in it.
                    if (!handed.Alloc(width, height, false))
                        return false;
                    // Drops the padding and turns the rows over in one go. For 31 x 33 the source
                    // advances by 96 bytes and the target by 93, and row 0 lands at 32 * 93 =
                    // 2976.
                    for (int row = 0; row < height; ++row)
                        std::memcpy(handed.GetData() + size_t(height - 1 - row) * width * 3,
                                    rows + row * stride, size_t(width) * 3);
                    return true;
                }));
            EXPECT_EQ(calls, 1);
            ASSERT_EQ(handed.GetSize(), size);
            EXPECT_EQ(std::memcmp(handed.GetData(), rendered.GetData(),
                                  size_t(size.first) * size.second * 3),
                      0);
            EXPECT_EQ(exporter.GetView(), nullptr);
        }
        // A failed draw hands nothing on.
        FlatSceneView failing(16, 16);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(path.usePBuffer);
        ASSERT_TRUE(exporter.AttachView(&failing));
        failing.SetFailDraw(true);
        // The callback would report success, so the false can only come from the failed draw.
        EXPECT_FALSE(exporter.RenderAndRelease([](uint8_t*, int, int, int64_t) { return true; }));
        EXPECT_EQ(exporter.GetErrorCode(true), 1802);
        // The context is released on failure too, just as after a picture has been handed on.
        EXPECT_EQ(exporter.GetOffscreenRC(), nullptr);
    }
}

// Frames cached before an export must not be shown after it, and the exporter must restore the
// flipbook setting it found rather than switch it on for everyone.
TEST_F(ImageExportGL, TheViewsFlipbookIsOnAgainAfterDetachingWithAnEmptyCache)
{
    BKMemoryDC probeDC;
    BKRenderContextWin probeContext;
    FlatSceneView probe(16, 16);
    // Whether flipbooks are possible can only be asked of a real context, so a throwaway view and
    // context are set up for the question.
    GiveViewItsOwnContext(probe, probeDC, probeContext);
    if (!BKIsFlipbookPossible(&probeContext))
        GTEST_SKIP() << "no framebuffer objects on this driver";

    for (bool flipbook : {true, false})
    {
        SCOPED_TRACE(flipbook ? "flipbook on" : "flipbook off");
        BKMemoryDC ownDC;
        BKRenderContextWin own;
        FlatSceneView view(64, 48);
        view.SetUseFlipbookAnimation(flipbook);
        GiveViewItsOwnContext(view, ownDC, own);
        BKFlipbookAnimation& cache = view.GetDrawContext()->GetFlipbookAnimation();
        ASSERT_EQ(cache.IsEnabled(), flipbook);
        if (flipbook)
        {
            ASSERT_TRUE(cache.Setup(&own, 2, 64, 48));
            // Marks frame 0 as up to date. Without a frame that could be replayed, an empty cache
            // after the export would prove little.
            ASSERT_TRUE(cache.SetFrameDirty(0, false));
        }
        {
            // No DetachView here: the end of the block gives the view back through the destructor,
            // which has to restore the flipbook as well.
            BKImageExporter exporter;
            ASSERT_TRUE(exporter.AttachView(&view));
            BKRGBImage image;
            ASSERT_TRUE(exporter.Render(&image));
            EXPECT_TRUE(ShowsFlatScene(image));
        }
        EXPECT_EQ(view.GetRenderContext(), &own);
        EXPECT_EQ(cache.IsEnabled(), flipbook);
        EXPECT_EQ(cache.GetFrameCount(), 0) << "no frame of before the export is replayed";
        // The stamp update and the reset belong to switching the flipbook on again, so each
        // happens once when it was on and not at all when it was off.
        EXPECT_EQ(view.m_nStampUpdates, flipbook ? 1 : 0);
        EXPECT_EQ(view.m_nFlipbookResets, flipbook ? 1 : 0);
    }
}

TEST_F(ImageExportGL, LargeExportsSaveTheSceneOnBothPaths)
{
    // Each path writes one size as BMP (the DIB section's own writer on its path) and the
    // other as PPM (through an image).
    struct Export
    {
        // Refers into kPaths, which lives as long as the program.
        const Path& path;
        int width, height;
        int format;
    };
    const Export exports[] = {{kPaths[0], 3000, 2000, BK_IMAGE_FORMAT_PPM},
                              {kPaths[0], 5000, 3000, BK_IMAGE_FORMAT_BMP},
                              {kPaths[1], 3000, 2000, BK_IMAGE_FORMAT_BMP},
                              {kPaths[1], 5000, 3000, BK_IMAGE_FORMAT_PPM}};
    for (const Export& e : exports)
    {
        const bool bmp = e.format == BK_IMAGE_FORMAT_BMP;
        SCOPED_TRACE(std::string(e.path.name) + " " + std::to_string(e.width) + " x " +
                     std::to_string(e.height) + (bmp ? " BMP" : " PPM"));
        FlatSceneView view(300, 200);
        BKImageExporter exporter;
        exporter.SetUsePBuffer(e.path.usePBuffer);
        ASSERT_TRUE(exporter.AttachView(&view));
        ASSERT_TRUE(exporter.SetImageSize(e.width, e.height));
        const BKString file = SandboxFile(bmp ? "large.bmp" : "large.ppm");
        ASSERT_TRUE(exporter.SaveImage(e.format, file, true, nullptr)) << exporter.GetErrorCode();
        BKRGBImage loaded;
        // The BMP goes through the library's reader, the PPM through the parser of the tests by
        // way of LoadPPM.
        ASSERT_TRUE(bmp ? loaded.Load(file, BK_IMAGE_FORMAT_DETECT, nullptr)
                        : LoadPPM(file, loaded));
        EXPECT_EQ(loaded.GetSize(), BKIntPair(e.width, e.height));
        EXPECT_TRUE(ShowsFlatScene(loaded));
        // 5000 x 3000 at 3 bytes a pixel is 45 MB, so the files are not left in the sandbox. It
        // also makes the next export of that name create its file afresh.
        std::remove(kavtest::U8(file).c_str());
    }
}

// Works out where each line of text must stand from the font's own measurements, then checks the
// pixels inside that cell and just outside it. On the p-buffer path the scene must come out
// untouched.
TEST_F(ImageExportGL, HeaderAndFooterLinesAreWrittenOverTheDIBSectionOnly)
{
    const BKRGBColor white(255, 255, 255);
    const BKRGBColor black(0, 0, 0);
    // White, black and any even blend of them are gray, while the parts of the scene sampled here
    // are coloured. This one test therefore tells text from scene.
    auto gray = [](const BKRGBColor& c) { return c.r == c.g && c.g == c.b; };
    struct Case
    {
        int width;
        float textSize;
        // The points grow with the image width, 656 pixels leaving them as given: 1312 / 656 * 10
        // = 20 points, and 20 * 96 / 72 = 26.7 gives 27. At 656 wide, 10 points give 13.3, so 13,
        // and 24 points give exactly 32.
        int emPixels; // of the point size at 96 dpi
        // 0 centres, 2 aligns right and other values align left; the 7 checks that a value outside
        // the usual ones also ends up on the left.
        int headerAlignment, footerAlignment;
    };
    // 1312 pixels at 10 points: a 20-point font.
    const Case cases[] = {{1312, 10, 27, 0, 2}, {656, 10, 13, 7, 0}, {656, 24, 32, 2, 1}};
    const int height = 300;
    const BKString header(u"Header text");
    const BKString footer(u"Footer");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.textSize) + " pt");
        KavLogFont logFont;
        // As in a Windows LOGFONT, a negative height asks for the character height, without the
        // internal leading that a positive cell height would include.
        logFont.height = -c.emPixels;
        logFont.faceName = "Arial";
        // Must match the font the exporter picks, since its extents decide which pixels count as
        // the cell; a pixel of difference would fail the checks below.
        std::unique_ptr<KavFont> font(KavFont::Create(logFont));
        ASSERT_NE(font, nullptr) << "no font for Arial";

        FlatSceneView view(c.width, height);
        view.SetTextColors(white, black);
        for (const Path& path : kPaths)
        {
            SCOPED_TRACE(path.name);
            BKImageExporter exporter;
            exporter.SetUsePBuffer(path.usePBuffer);
            exporter.SetHeaderText(header, c.headerAlignment);
            exporter.SetFooterText(footer, c.footerAlignment);
            exporter.SetTextSize(c.textSize);
            ASSERT_TRUE(exporter.AttachView(&view));
            BKRGBImage image;
            ASSERT_TRUE(exporter.Render(&image));
            if (path.usePBuffer)
            {
                EXPECT_TRUE(ShowsFlatScene(image)) << "no text on the p-buffer path";
                continue;
            }
            struct Line
            {
                const BKString* text;
                int alignment;
                bool bottom;
            };
            for (const Line& line :
                 {Line{&header, c.headerAlignment, false}, Line{&footer, c.footerAlignment, true}})
            {
                SCOPED_TRACE(kavtest::U8(*line.text));
                int textWidth = 0;
                int cellHeight = 0;
                font->GetTextExtent(line.text->GetText(), -1, textWidth, cellHeight);
                ASSERT_GT(textWidth, 0);
                // A text 100 pixels wide in an image of 656 starts at 278 when centred, at 556
                // when aligned right and at 0 otherwise.
                const int x0 = line.alignment == 0   ? (c.width - textWidth) / 2
                               : line.alignment == 2 ? c.width - textWidth
                                                     : 0;
                // Rows of the cell in the bottom-up image.
                const int y0 = line.bottom ? 0 : height - cellHeight;
                int whites = 0;
                int blacks = 0;
                int foreign = 0;
                for (int y = y0; y < y0 + cellHeight; ++y)
                    for (int x = x0; x < x0 + textWidth; ++x)
                    {
                        const BKRGBColor p = image.GetPixel(x, y);
                        whites += p == white;
                        blacks += p == black;
                        foreign += !gray(p);
                    }
                EXPECT_EQ(foreign, 0) << "the cell holds only text on its background";
                EXPECT_GT(whites, 0);
                EXPECT_GT(blacks, textWidth);
                // The scene goes on right outside the cell.
                const int outsideRow = line.bottom ? cellHeight : height - cellHeight - 1;
                int scene = 0;
                for (int x = x0; x < x0 + textWidth; ++x)
                    scene += !gray(image.GetPixel(x, outsideRow));
                // The two neighbours of the cell at half its height. One beyond the image edge, as
                // x = -1 for left-aligned text, counts as passed, and the short circuit keeps
                // GetPixel from being asked for it. Hence textWidth + 2 in all.
                for (int x : {x0 - 1, x0 + textWidth})
                    scene += x < 0 || x >= c.width || !gray(image.GetPixel(x, y0 + cellHeight / 2));
                EXPECT_EQ(scene, textWidth + 2);
            }
            // Height / 3 is row 100, clear of both cells, so the scene can be checked there
            // although the text rules out ShowsFlatScene for the whole image.
            EXPECT_EQ(image.GetPixel(c.width / 5, height / 3), kavtest::kFlatSceneRegions[0].color);
        }
    }
}

// An unusable text size costs the header and footer but not the export: Render still succeeds and
// the scene is complete.
TEST_F(ImageExportGL, TextSizesNoFontCanHaveLeaveTheImageAlone)
{
    FlatSceneView view(400, 200);
    view.SetTextColors(BKRGBColor(255, 255, 255), BKRGBColor(0, 0, 0));
    // At 96 dpi, 1e9 points are about 1.3e9 pixels, still within an int, whereas 1e38 is far
    // outside and its conversion to int would be undefined. NaN compares false with everything, so
    // a simple check against an upper bound does not catch it.
    for (float size : {1e9f, std::nanf(""), 1e38f})
    {
        BKImageExporter exporter;
        exporter.SetHeaderText(BKString(u"Header"), 0);
        exporter.SetFooterText(BKString(u"Footer"), 2);
        exporter.SetTextSize(size);
        ASSERT_TRUE(exporter.AttachView(&view));
        BKRGBImage image;
        ASSERT_TRUE(exporter.Render(&image)) << size;
        EXPECT_TRUE(ShowsFlatScene(image)) << size;
    }
}
