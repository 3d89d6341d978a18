/*
 * Answers questions about windows, keys and extensions over a caller's X connection and copies
 * pixel rows to a window. Both window functions first fetch the window's attributes through the
 * same trapped query, so a vanished window yields false before its visual is used. The event test
 * works on the raw xcb event alone and needs the opcode that the extension lookup returns.
 */
#include "KavX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <mutex>

namespace
{
constexpr int kLastFunctionKey = 35;

// Returning at all is what matters: Xlib ignores the value and carries on, and the failed request
// reports a zero status.
int XErrorTrap(Display*, XErrorEvent*)
{
    return 0;
}

// The attributes of an existing window; false when it is gone. A destroyed window raises
// BadWindow, whose default handler ends the process, so the query runs under a trap.
bool GetWindowAttributes(Display* dpy, unsigned long window, XWindowAttributes& attributes)
{
    // The error handler is global to the process, so two overlapping swaps could restore the wrong
    // one.
    static std::mutex trapMutex;
    std::lock_guard lock(trapMutex);
    // Errors of requests sent earlier arrive here, while the previous handler is still in place to
    // receive them.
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
    // At both depths a pixel fills 32 bits, and the masks must match the layout of the caller's
    // words, as nothing is converted.
    if (!GetWindowAttributes(dpy, window, attributes) ||
        (attributes.depth != 24 && attributes.depth != 32) ||
        attributes.visual->red_mask != 0xff0000 || attributes.visual->green_mask != 0xff00 ||
        attributes.visual->blue_mask != 0xff)
        return false;
    // The image only wraps the caller's buffer without copying it; the const is cast away for
    // Xlib's signature, and XPutImage just reads.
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
    // This would also free the data pointer, had it not been cleared.
    XDestroyImage(image);
    XFlush(dpy);
    return true;
}

bool KavX11IsFunctionKeyDown(void* xDisplay, int number)
{
    if (!xDisplay || number < 1 || number > kLastFunctionKey)
        return false;
    Display* dpy = static_cast<Display*>(xDisplay);
    // The function keysyms are consecutive, so number 5 gives XK_F1 + 4, which is XK_F5.
    const KeyCode code = XKeysymToKeycode(dpy, XK_F1 + number - 1);
    if (code == 0)
        return false;
    char keys[32];
    XQueryKeymap(dpy, keys);
    // The keymap holds one bit per keycode, lowest bit first: keycode 67 is bit 3 of byte 8.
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

int KavX11GetExtensionOpcode(void* xDisplay, const char* name)
{
    int opcode = -1, event = 0, error = 0;
    if (!xDisplay || !name ||
        !XQueryExtension(static_cast<Display*>(xDisplay), name, &opcode, &event, &error))
        return -1;
    return opcode;
}

bool KavX11IsInputEvent(const void* xcbEvent, int xinputOpcode)
{
    if (!xcbEvent)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(xcbEvent);
    // The top bit marks events that a client sent.
    switch (event->response_type & 0x7f)
    {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return true;
    case XCB_GE_GENERIC:
    {
        const auto* generic = static_cast<const xcb_ge_generic_event_t*>(xcbEvent);
        // Extensions share the generic event code and number their types independently, so the
        // opcode must match before the type means anything.
        if (xinputOpcode < 0 || generic->extension != xinputOpcode)
            return false;
        // The input extension's device events: key press and release (2, 3), button press
        // and release (4, 5), motion (6), touch begin, update and end (18 to 20).
        const int type = generic->event_type;
        return (type >= 2 && type <= 6) || (type >= 18 && type <= 20);
    }
    default:
        return false;
    }
}
