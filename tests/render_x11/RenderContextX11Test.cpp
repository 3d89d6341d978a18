// Window render contexts on a native X window: creation on the window of the chosen
// config's visual, the window DC per make-current, exact pixels of the back buffer.
#include "X11WindowTest.h"

#include "BKOFlipbook.h"

#include <GL/gl.h>

#include <vector>

namespace
{
// Xlib ignores the return value; that the handler returns at all is what counts, since the default
// one ends the process on an error.
int IgnoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

class RenderContextX11 : public kavtest::X11WindowTest
{
};
} // namespace

// Each case creates its own context on one shared window, checks its state before, during and
// after being current, and compares every pixel drawn.
TEST_F(RenderContextX11, WindowContextDrawsIntoTheBackBuffer)
{
    const int width = 6;
    const int height = 4;
    struct Case
    {
        const char* name;
        bool doubleBuffer;
        bool forceSoftware;
        bool stereo;
    } cases[] = {{"choice", true, false, false},
                 {"forced software", true, true, false},
                 {"single-buffered", false, false, false},
                 // No stereo config: a mono context, which can hold a flipbook.
                 {"stereo asked", true, false, true}};
    // One window serves all cases, the single-buffered one too. Its visual comes from a
    // double-buffered format.
    ASSERT_TRUE(MakeWindow(width, height, true));
    for (const Case& c : cases)
    {
        BKRenderContextWin context;
        ASSERT_TRUE(context.Create(BKNativeWindow{m_display, m_window}, 24, 24, c.doubleBuffer,
                                   c.forceSoftware, c.stereo))
            << c.name << " " << context.GetErrorCode();
        EXPECT_TRUE(context.IsCreated()) << c.name;
        EXPECT_TRUE(context.IsValid()) << c.name;
        EXPECT_FALSE(context.IsOffscreen()) << c.name;
        EXPECT_FALSE(context.IsStereo()) << c.name;
        EXPECT_EQ(context.GetHWND(), m_window) << c.name;
        EXPECT_EQ(context.GetHDC(), nullptr) << c.name << ": no window DC while not current";
        // Holds for each round only because the previous one ended with DoneCurrent.
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr) << c.name;

        ASSERT_TRUE(context.MakeCurrent()) << c.name;
        EXPECT_TRUE(BKIsFlipbookPossible(&context)) << c.name;
        // A single-buffer request may still get a back buffer; the flag follows the driver,
        // so that SwapBuffers shows the frame.
        GLboolean doubleBuffered = GL_FALSE;
        // GL answers for the context that is current, so this query has to come after MakeCurrent.
        glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
        EXPECT_EQ(context.IsDoubleBuffered(), doubleBuffered == GL_TRUE) << c.name;
        if (c.doubleBuffer)
        {
            EXPECT_TRUE(context.IsDoubleBuffered()) << c.name;
        }
        EXPECT_NE(context.GetHDC(), nullptr) << c.name;
        // Without forced software the acceleration is checked only if the renderer string names a
        // generic renderer, so the test also runs on a hardware driver.
        const bool generic = BKIsGenericRenderer(context.GetGLRendererString().GetAscii());
        if (c.forceSoftware || generic)
        {
            EXPECT_EQ(context.GetAcceleration(), BK_PF_GENERIC) << c.name;
        }

        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // One unit is one pixel, with the origin at the bottom left. The quad's edges then fall on
        // pixel borders and it covers exactly x 2 to 5 and y 1 to 2, 8 of the 24 pixels.
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColor3ub(255, 255, 0);
        glBegin(GL_QUADS);
        glVertex2f(2, 1);
        glVertex2f(6, 1);
        glVertex2f(6, 3);
        glVertex2f(2, 3);
        glEnd();
        glFinish();

        // The fill value 7 occurs in neither colour, so a pixel that glReadPixels leaves untouched
        // counts as wrong.
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 7);
        // The back buffer, before the swap: an Xvfb window's front reads black.
        glReadBuffer(context.IsDoubleBuffered() ? GL_BACK : GL_FRONT);
        // The index below assumes rows without padding: pixel (2, 1) starts at byte (1 * 6 + 2) *
        // 4 = 32.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool yellow = x >= 2 && y >= 1 && y < 3;
                const unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                const bool ok = p[0] == (yellow ? 255 : 0) && p[1] == (yellow ? 255 : 0) &&
                                p[2] == (yellow ? 0 : 255);
                // The count goes up for every wrong pixel, but only the first three are printed.
                if (!ok && ++wrong <= 3)
                    ADD_FAILURE() << c.name << ": pixel (" << x << ", " << y << ") is " << int(p[0])
                                  << "," << int(p[1]) << "," << int(p[2]);
            }
        EXPECT_EQ(wrong, 0) << c.name;
        context.SwapBuffers(false);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.name;
        context.DoneCurrent();
        EXPECT_EQ(context.GetHDC(), nullptr) << c.name;
        EXPECT_EQ(BKGetCurrentRenderContext(), nullptr) << c.name;
    }
}

// A context without a window is refused at creation; one whose window disappears later stays
// created but is no longer valid, and can still be destroyed.
TEST_F(RenderContextX11, MissingAndDestroyedWindows)
{
    BKRenderContextWin none;
    EXPECT_FALSE(none.Create(BKNativeWindow{m_display, 0}, 24, 24, true, false, false));
    EXPECT_EQ(none.GetErrorCode(true), 1901);
    EXPECT_FALSE(none.IsCreated());

    ASSERT_TRUE(MakeWindow(4, 4, true));
    BKRenderContextWin context;
    ASSERT_TRUE(context.Create(BKNativeWindow{m_display, m_window}, 24, 24, true, false, false));
    EXPECT_FALSE(context.Create(BKNativeWindow{m_display, m_window}, 24, 24, true, false, false));
    EXPECT_FALSE(context.HasError()) << "a refused second creation records nothing";

    // The surface of a destroyed window may raise X errors on its release.
    auto previous = XSetErrorHandler(IgnoreXErrors);
    XDestroyWindow(m_display, m_window);
    // Zeroed so that TearDown does not destroy the window a second time.
    m_window = 0;
    XSync(m_display, False);
    EXPECT_TRUE(context.IsCreated());
    EXPECT_FALSE(context.IsValid());
    EXPECT_FALSE(context.MakeCurrent());
    EXPECT_EQ(context.GetErrorCode(true), 1901);
    EXPECT_EQ(BKGetCurrentRenderContext(), nullptr);
    context.Destroy();
    // X errors arrive asynchronously. The sync brings in those caused by Destroy while
    // IgnoreXErrors is still installed; after the next line they would reach the previous handler.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    EXPECT_FALSE(context.IsCreated());
}

namespace
{
// Pixels of the window that the X server holds in the colour.
int WindowPixelsOf(Display* display, Window window, int width, int height, unsigned long rgb)
{
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    // No pixel count equals -1, so a failed read fails the caller's comparison.
    if (!image)
        return -1;
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += (XGetPixel(image, x, y) & 0xffffff) == rgb ? 1 : 0;
    XDestroyImage(image);
    return n;
}

// One frame cleared to red over the whole window, swapped.
void DrawRedFrame(BKRenderContextWin& context, int width, int height)
{
    // A failed ASSERT leaves only this helper, not the test that called it. The context stays
    // current on return, so the caller has to release it.
    ASSERT_TRUE(context.MakeCurrent());
    glViewport(0, 0, width, height);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    context.SwapBuffers(false);
}
} // namespace

// The first frame after the window changed size fills the window, also when the buffers
// were last sized before that (the software driver sizes them anew only after a swap).
TEST_F(RenderContextX11, AFrameAfterAResizeFillsTheWindow)
{
    // The cases differ in what the buffers have been through at 100 x 30 before the window grows:
    // nothing, one swapped frame, or a swapped frame followed by drawing that is not swapped.
    struct Case
    {
        const char* name;
        bool frameBeforeResize;
        bool useAfterFrame;
    } cases[] = {{"resized after creation", false, false},
                 {"resized after a frame", true, false},
                 {"resized after a frame and a use", true, true}};
    const int width = 240;
    const int height = 180;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(MakeWindow(100, 30, true)) << c.name;
        BKRenderContextWin context;
        ASSERT_TRUE(context.Create(BKNativeWindow{m_display, m_window}, 24, 24, true, false, false))
            << c.name;
        if (c.frameBeforeResize)
            DrawRedFrame(context, 100, 30);
        if (c.useAfterFrame)
        {
            // Drawing after the swap makes the driver settle the next frame's buffers at the old
            // size, just before the resize.
            ASSERT_TRUE(context.MakeCurrent());
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
        }
        XResizeWindow(m_display, m_window, width, height);
        // The server must have carried out the resize before the context is told of it and draws.
        XSync(m_display, False);
        context.NotifyWindowResized();
        DrawRedFrame(context, width, height);
        context.DoneCurrent();
        XSync(m_display, False);
        // All 240 * 180 = 43200 pixels must be red; a picture left at the old size would cover
        // 3000.
        EXPECT_EQ(WindowPixelsOf(m_display, m_window, width, height, 0xff0000), width * height)
            << c.name;
        // The context goes before its window, as no error handler is installed here.
        context.Destroy();
        XDestroyWindow(m_display, m_window);
        m_window = 0;
        XFreeColormap(m_display, m_colormap);
        // MakeWindow overwrites both handles, so each case frees its own; zeroing them keeps
        // TearDown from freeing them again.
        m_colormap = 0;
    }
}
