#include "KavX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <mutex>

namespace
{
constexpr int kLastFunctionKey = 35;

int XErrorTrap(Display*, XErrorEvent*)
{
    return 0;
}

// The attributes of an existing window; false when it is gone. A destroyed window raises
// BadWindow, whose default handler ends the process, so the query runs under a trap.
bool GetWindowAttributes(Display* dpy, unsigned long window, XWindowAttributes& attributes)
{
    static std::mutex trapMutex;
    std::lock_guard lock(trapMutex);
    XSync(dpy, False);
    auto previous = XSetErrorHandler(XErrorTrap);
    const Status status = XGetWindowAttributes(dpy, window, &attributes);
    XSync(dpy, False);
    XSetErrorHandler(previous);
    return status && attributes.visual;
}
} // namespace

bool KavX11GetWindowVisual(void* xDisplay, unsigned long window, unsigned long& visualId)
{
    XWindowAttributes attributes;
    if (!xDisplay || !window ||
        !GetWindowAttributes(static_cast<Display*>(xDisplay), window, attributes))
        return false;
    visualId = XVisualIDFromVisual(attributes.visual);
    return true;
}

bool KavX11PutImage(void* xDisplay, unsigned long window, const void* pixels, int width, int height,
                    int bytesPerLine)
{
    if (!xDisplay || !window || !pixels || width <= 0 || height <= 0 || bytesPerLine < 4 * width)
        return false;
    Display* dpy = static_cast<Display*>(xDisplay);
    XWindowAttributes attributes;
    if (!GetWindowAttributes(dpy, window, attributes) ||
        (attributes.depth != 24 && attributes.depth != 32) ||
        attributes.visual->red_mask != 0xff0000 || attributes.visual->green_mask != 0xff00 ||
        attributes.visual->blue_mask != 0xff)
        return false;
    XImage* image = XCreateImage(dpy, attributes.visual, attributes.depth, ZPixmap, 0,
                                 static_cast<char*>(const_cast<void*>(pixels)), width, height, 32,
                                 bytesPerLine);
    if (!image)
        return false;
    GC gc = XCreateGC(dpy, window, 0, nullptr);
    XPutImage(dpy, window, gc, image, 0, 0, 0, 0, width, height);
    XFreeGC(dpy, gc);
    // The pixels stay the caller's.
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(dpy);
    return true;
}

bool KavX11IsFunctionKeyDown(void* xDisplay, int number)
{
    if (!xDisplay || number < 1 || number > kLastFunctionKey)
        return false;
    Display* dpy = static_cast<Display*>(xDisplay);
    const KeyCode code = XKeysymToKeycode(dpy, XK_F1 + number - 1);
    if (code == 0)
        return false;
    char keys[32];
    XQueryKeymap(dpy, keys);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool KavX11CanOpenDisplay(const char* name)
{
    Display* dpy = XOpenDisplay(name);
    if (!dpy)
        return false;
    XCloseDisplay(dpy);
    return true;
}
