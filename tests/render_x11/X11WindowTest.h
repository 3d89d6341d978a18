// Fixture of the x11 tests: a display connection and a mapped window of the visual whose
// config a window context would choose.
#pragma once

#include "BKORenderContextWin.h"
#include "KavEGL.h"

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) collide with names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kavtest
{
class X11WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            GTEST_SKIP() << "no X server";
    }
    void TearDown() override
    {
        if (!m_display)
            return;
        if (m_window)
            XDestroyWindow(m_display, m_window);
        if (m_colormap)
            XFreeColormap(m_display, m_colormap);
        KavEGLReleaseX11Display(m_display);
        XCloseDisplay(m_display);
    }

    // A window of the visual of the format the choice gives for a window target.
    bool MakeWindow(int width, int height, bool doubleBuffer)
    {
        BKDeviceContext dc;
        dc.display = KavEGLGetX11Display(m_display);
        if (!dc.display)
            return false;
        int count = 0;
        BKPixelFormatDescriptor* formats = BKGetAvailablePixelFormats(dc, count);
        const int format =
            BKChoosePixelFormat(formats, count, 24, 24, true, doubleBuffer, false, false);
        const unsigned long visualId = format > 0 ? formats[format - 1].nativeVisualId : 0;
        delete[] formats;
        if (visualId == 0)
            return false;
        XVisualInfo templ{};
        templ.visualid = visualId;
        int n = 0;
        XVisualInfo* info = XGetVisualInfo(m_display, VisualIDMask, &templ, &n);
        if (!info || n < 1)
            return false;
        const Window root = RootWindow(m_display, info->screen);
        m_colormap = XCreateColormap(m_display, root, info->visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = m_colormap;
        attributes.border_pixel = 0;
        m_window = XCreateWindow(m_display, root, 0, 0, width, height, 0, info->depth, InputOutput,
                                 info->visual, CWColormap | CWBorderPixel, &attributes);
        XFree(info);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        return m_window != 0;
    }

    Display* m_display = nullptr;
    Window m_window = 0;
    Colormap m_colormap = 0;
};
} // namespace kavtest
