// Off-screen render contexts on the surfaceless display: creation, the per-thread current
// context, exact pixels drawn with OpenGL 1.1 calls, and the failures of creation.
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

namespace
{
// Four single bytes in the order glReadPixels writes for GL_RGBA with GL_UNSIGNED_BYTE, so a
// vector of these is passed to it as the target buffer. Another field or another order would break
// every pixel comparison.
struct RGBA
{
    uint8_t r, g, b, a;
    bool operator==(const RGBA&) const = default;
};

// Alpha is 255 throughout, because the scene clears with alpha 1 and glColor3ub sets full alpha.
constexpr RGBA kBlue{0, 0, 255, 255};
constexpr RGBA kRed{255, 0, 0, 255};
constexpr RGBA kGreen{0, 255, 0, 255};
constexpr RGBA kWhite{255, 255, 255, 255};

// Reads from the current context of the calling thread, so the caller must have made one current.
// The result is row by row from the bottom: pixel (x, y) is at y * width + x.
std::vector<RGBA> ReadPixels(int width, int height)
{
    // The fill value is none of the colours drawn, so a read that writes nothing fails the
    // comparison instead of passing by chance.
    std::vector<RGBA> pixels(static_cast<size_t>(width) * height, RGBA{1, 2, 3, 4});
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Blue background, a red rectangle over x in [1, 5) and y in [2, 4), a green triangle whose
// covered pixel centres satisfy x + y <= 2, and a white point at (w - 1, h - 1). Pixel
// centres never lie on an edge, so the coverage is exact.
void DrawScene(int width, int height)
{
    // All state the drawing depends on is set here, so the scene comes out the same on a new
    // context and on one used before.
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel and y points up, so the vertices below are window coordinates.
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(255, 0, 0);
    glBegin(GL_QUADS);
    glVertex2f(1, 2);
    glVertex2f(5, 2);
    glVertex2f(5, 4);
    glVertex2f(1, 4);
    glEnd();
    glColor3ub(0, 255, 0);
    glBegin(GL_TRIANGLES);
    // The long edge is x + y = 3.5 and a pixel's centre adds 0.5 to both coordinates, so a pixel
    // is covered when x + y + 1 < 3.5. Pixel (1, 1) gives 3 and is green, pixel (1, 2) gives 4 and
    // is not.
    glVertex2f(0, 0);
    glVertex2f(3.5f, 0);
    glVertex2f(0, 3.5f);
    glEnd();
    glColor3ub(255, 255, 255);
    glPointSize(1.0f);
    glBegin(GL_POINTS);
    // The centre of the last pixel: in a 9 by 6 window (8.5, 5.5), which fills pixel (8, 5) only.
    glVertex2f(width - 0.5f, height - 0.5f);
    glEnd();
    glFinish();
}

// The colour DrawScene leaves at a pixel. The two must be changed together.
RGBA Expected(int x, int y, int width, int height)
{
    // Tested first because the point is drawn last and covers what is below it. In the 5 by 3
    // scene pixel (4, 2) also lies in the red rectangle, yet it must be white.
    if (x == width - 1 && y == height - 1)
        return kWhite;
    if (x + y <= 2)
        return kGreen;
    if (x >= 1 && x < 5 && y >= 2 && y < 4)
        return kRed;
    return kBlue;
}

// Needs at least width * height pixels, as the index is not checked against the vector's size.
void ExpectScene(const std::vector<RGBA>& pixels, int width, int height)
{
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const RGBA got = pixels[static_cast<size_t>(y) * width + x];
            const RGBA want = Expected(x, y, width, height);
            // The count goes up for each wrong pixel, but only the first five are printed, so a
            // completely wrong image does not flood the log.
            if (!(got == want) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(got.r) << ","
                              << int(got.g) << "," << int(got.b) << "," << int(got.a);
        }
    EXPECT_EQ(wrong, 0);
}

// True only for the exact text "1.1". An unset variable or a value with a suffix counts as the
// other profile.
bool OnGL11Profile()
{
    const char* value = std::getenv("MESA_GL_VERSION_OVERRIDE");
    return value && std::strcmp(value, "1.1") == 0;
}

class RenderContextGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the bodies can rely on p-buffers
        // being available.
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    }
};
} // namespace

TEST_F(RenderContextGL, PBufferDrawsExactPixelsAndLeavesNothingCurrent)
{
    // Not square, so a swapped width and height shows.
    const int width = 9;
    const int height = 6;
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(width, height))) << context.GetErrorCode();
    EXPECT_TRUE(context.IsCreated());
    EXPECT_TRUE(context.IsValid());
    EXPECT_TRUE(context.IsOffscreen());
    EXPECT_FALSE(context.IsDoubleBuffered());
    EXPECT_GT(context.GetPixelFormat(), 0);
    EXPECT_NE(context.GetHDC(), nullptr);
    // Creation alone makes nothing current; that takes the MakeCurrent call below.
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    EXPECT_FALSE(context.HasError());
    EXPECT_TRUE(BKOGLExtensions::IsLoaded(context.GetExtensions()));

    ASSERT_TRUE(context.MakeCurrent());
    EXPECT_EQ(BKGetCurrentRenderContext(), &context);
    // The expected value is worked out from the driver's own renderer string, so the test holds on
    // software and hardware renderers alike.
    const bool generic = BKIsGenericRenderer(context.GetGLRendererString().GetAscii());
    EXPECT_EQ(context.GetAcceleration(), generic ? BK_PF_GENERIC : BK_PF_NOT_GENERIC);
    DrawScene(width, height);
    ExpectScene(ReadPixels(width, height), width, height);
    // The pixels were read before this call, so nothing is claimed about the buffer's content
    // after a swap.
    context.SwapBuffers(true);
    context.DoneCurrent();
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
}

TEST_F(RenderContextGL, VersionAndExtensionsFollowTheDriver)
{
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(4, 4)));
    ASSERT_TRUE(context.MakeCurrent());
    int major = 0, minor = 0;
    // The version string is parsed while the context is current, and the getters are compared
    // after it is released, so they have to answer without a current context.
    BKParseRenderContextVersion(context.GetGLVersionString().GetAscii(), major, minor);
    context.DoneCurrent();
    EXPECT_EQ(context.GetGLMajorVersion(), major);
    EXPECT_EQ(context.GetGLMinorVersion(), minor);
    const BKOGLExtensions* ext = context.GetExtensions();
    // The same test runs under both driver profiles, and each branch states what that profile must
    // offer.
    if (OnGL11Profile())
    {
        EXPECT_EQ(major, 1);
        EXPECT_EQ(minor, 1);
        EXPECT_FALSE(context.IsGLVersionAtLeast(1, 2));
        EXPECT_FALSE(BKOGLExtensions::HasGL12(ext));
        EXPECT_FALSE(BKOGLExtensions::HasFramebufferObject(ext));
        EXPECT_FALSE(BKOGLExtensions::HasVertexBufferObject(ext));
    }
    else
    {
        EXPECT_TRUE(context.IsGLVersionAtLeast(2, 0));
        EXPECT_TRUE(BKOGLExtensions::HasGL20(ext));
    }
    EXPECT_TRUE(context.IsGLVersionAtLeast(1, 1));
}

TEST_F(RenderContextGL, CurrentOnAWorkerThreadOnly)
{
    const int width = 7;
    const int height = 5;
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(width, height)));

    // The two promises fix the order: the worker draws and signals, the main thread checks while
    // the context is still current on the worker, and only then does the worker release it.
    std::promise<void> madeCurrent;
    std::promise<void> mainChecked;
    std::vector<RGBA> pixels;
    bool workerCurrent = false;
    bool workerSlotClearedAfter = false;
    std::thread worker(
        [&]
        {
            // The worker only records its results. They are asserted on the main thread after the
            // join.
            workerCurrent = context.MakeCurrent() && BKGetCurrentRenderContext() == &context;
            if (workerCurrent)
            {
                DrawScene(width, height);
                pixels = ReadPixels(width, height);
            }
            // Set even if MakeCurrent failed, otherwise the main thread would wait forever.
            madeCurrent.set_value();
            mainChecked.get_future().wait();
            context.DoneCurrent();
            // The current context is kept per thread, so only the worker itself can see that its
            // slot is empty again.
            workerSlotClearedAfter = BKGetCurrentRenderContext() == nullptr;
        });
    madeCurrent.get_future().wait();
    // Only non-fatal checks may stand between the thread's start and join(): an ASSERT would
    // return early, and destroying a joinable std::thread ends the process.
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    EXPECT_FALSE(context.IsCurrent()) << "current on the worker, not on this thread";
    // Releasing on a thread where it is not current does nothing.
    context.DoneCurrent();
    mainChecked.set_value();
    worker.join();

    // Must come before ExpectScene, since pixels is empty when the worker never had the context.
    ASSERT_TRUE(workerCurrent);
    EXPECT_TRUE(workerSlotClearedAfter);
    ExpectScene(pixels, width, height);
}

TEST_F(RenderContextGL, SwitchingContextsReleasesThePreviousOne)
{
    BKRenderContextWin a;
    BKRenderContextWin b;
    ASSERT_TRUE(a.CreatePBuffer(BKIntPair(3, 2)));
    ASSERT_TRUE(b.CreatePBuffer(BKIntPair(3, 2)));

    ASSERT_TRUE(a.MakeCurrent());
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // There is no DoneCurrent on a first: making b current has to release a by itself.
    ASSERT_TRUE(b.MakeCurrent());
    EXPECT_EQ(BKGetCurrentRenderContext(), &b);
    EXPECT_FALSE(a.IsCurrent());
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    a.DoneCurrent(); // not current: nothing happens
    EXPECT_EQ(BKGetCurrentRenderContext(), &b);
    // Green shows that the clear went to b and that the DoneCurrent on a did not detach b.
    for (const RGBA& p : ReadPixels(3, 2))
        EXPECT_EQ(p, kGreen);

    // Nothing is drawn after this switch, so the red read back is what a's buffer held all along.
    ASSERT_TRUE(a.MakeCurrent());
    for (const RGBA& p : ReadPixels(3, 2))
        EXPECT_EQ(p, kRed) << "each context keeps its own buffer";

    // A creation releases whatever is current on the thread.
    BKRenderContextWin c;
    // The result is an empty slot, neither a nor the new c. A caller that creates a context while
    // drawing with another must make the wanted one current again.
    ASSERT_TRUE(c.CreatePBuffer(BKIntPair(2, 2)));
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    EXPECT_FALSE(a.IsCurrent());
}

TEST_F(RenderContextGL, FailedPBufferCreationsLeaveTheObjectEmptyAndReusable)
{
    // The limits come from the running driver, so one more than the limit is too large whatever
    // the hardware. The probe lives in its own block and is gone before the cases start.
    GLint dims[2] = {0, 0};
    {
        BKRenderContextWin probe;
        ASSERT_TRUE(probe.CreatePBuffer(BKIntPair(1, 1)));
        ASSERT_TRUE(probe.MakeCurrent());
        glGetIntegerv(GL_MAX_VIEWPORT_DIMS, dims);
        probe.DoneCurrent();
    }
    ASSERT_GT(dims[0], 0);
    struct Case
    {
        const char* name;
        int width, height;
        // Null where only the error code and the function name are checked, not the text.
        const char* message;
    } cases[] = {
        {"wider than the viewport limit", dims[0] + 1, 4,
         "Created p-buffer dimensions differ from requested. (error code: 0)"},
        {"taller than the viewport limit", 4, dims[1] + 1,
         "Created p-buffer dimensions differ from requested. (error code: 0)"},
        {"zero width", 0, 4, nullptr},
        {"negative height", 4, -3, nullptr},
    };
    for (const Case& c : cases)
    {
        BKRenderContextWin context;
        EXPECT_FALSE(context.CreatePBuffer(BKIntPair(c.width, c.height))) << c.name;
        BKError error;
        ASSERT_TRUE(context.GetError(error, true)) << c.name;
        EXPECT_EQ(error.GetCode(), 1904) << c.name;
        EXPECT_EQ(error.GetFunction(), BKString("BKRenderContextWin::CreatePBuffer()")) << c.name;
        if (c.message)
        {
            EXPECT_EQ(error.GetMessage(), BKString(c.message)) << c.name;
        }
        EXPECT_FALSE(context.IsCreated()) << c.name;
        EXPECT_EQ(context.GetHDC(), nullptr) << c.name;
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr) << c.name;

        // The same object is used again after its failure, and drawing into it shows that nothing
        // of the failed attempt is in the way.
        ASSERT_TRUE(context.CreatePBuffer(BKIntPair(2, 3))) << c.name;
        ASSERT_TRUE(context.MakeCurrent());
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        for (const RGBA& p : ReadPixels(2, 3))
            EXPECT_EQ(p, kWhite) << c.name;
        context.DoneCurrent();
    }
}

TEST_F(RenderContextGL, BitmapContextDrawsAndRefusesASecondCreation)
{
    const int width = 8;
    const int height = 7;
    BKMemoryDC dc{width, height};
    BKRenderContextWin context;
    ASSERT_TRUE(context.Create(&dc, 32, 24)) << context.GetErrorCode();
    EXPECT_EQ(context.GetHDC(), &dc);
    EXPECT_TRUE(context.IsOffscreen());
    EXPECT_FALSE(context.IsDoubleBuffered());
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);

    BKMemoryDC other{4, 4};
    // Create on a context that already has a bitmap is refused and keeps the first one, unlike
    // CreatePBuffer, which replaces an existing p-buffer.
    EXPECT_FALSE(context.Create(&other, 32, 24));
    EXPECT_FALSE(context.HasError()) << "a refused second creation records nothing";
    EXPECT_EQ(context.GetHDC(), &dc);

    ASSERT_TRUE(context.MakeCurrent());
    DrawScene(width, height);
    ExpectScene(ReadPixels(width, height), width, height);

    // Destroy, then create again: the loaded extensions stay.
    context.Destroy();
    // Destroy was called while the context was current, so it also has to empty this thread's
    // slot.
    EXPECT_FALSE(context.IsCreated());
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    EXPECT_TRUE(BKOGLExtensions::IsLoaded(context.GetExtensions()));
    // The bitmap refused above is accepted now, so the refusal was due to the existing context and
    // not to the bitmap.
    ASSERT_TRUE(context.Create(&other, 32, 24));
    EXPECT_EQ(context.GetHDC(), &other);
}

TEST_F(RenderContextGL, BitmapContextFailures)
{
    BKRenderContextWin context;
    EXPECT_FALSE(context.Create(static_cast<BKMemoryDC*>(nullptr), 32, 24));
    BKError error;
    ASSERT_TRUE(context.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 1905);
    EXPECT_EQ(error.GetMessage(),
              BKString("Failed to choose a pixel format for offscreen rendering."));

    BKMemoryDC huge{1 << 20, 4};
    // The bitmap is 1048576 pixels wide. The same object is tried again after the null bitmap
    // failed.
    EXPECT_FALSE(context.Create(&huge, 32, 24));
    ASSERT_TRUE(context.GetError(error, true));
    EXPECT_EQ(error.GetCode(), 1905);
    EXPECT_EQ(error.GetMessage(), BKString("Failed to create offscreen rendering context"));
    // The outer error says which operation failed and its cause carries the inner code. A fatal
    // check is needed because the next line dereferences the cause.
    ASSERT_NE(error.GetCause(), nullptr);
    EXPECT_EQ(error.GetCause()->GetCode(), 1903);
    EXPECT_FALSE(context.IsCreated());
    EXPECT_EQ(context.GetHDC(), nullptr);
}

TEST_F(RenderContextGL, CreatingAPBufferOverAnExistingOneReplacesIt)
{
    BKRenderContextWin context;
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(2, 2)));
    ASSERT_TRUE(context.MakeCurrent());
    // Called while the old p-buffer is current: the replacement must release it first, which the
    // empty slot below confirms.
    ASSERT_TRUE(context.CreatePBuffer(BKIntPair(5, 3)));
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    ASSERT_TRUE(context.MakeCurrent());
    // Other dimensions than the first p-buffer, so drawing into the old 2 by 2 surface would show.
    // The rectangle is cut off at the top edge here, leaving one red row.
    DrawScene(5, 3);
    ExpectScene(ReadPixels(5, 3), 5, 3);
    context.DoneCurrent();
}
