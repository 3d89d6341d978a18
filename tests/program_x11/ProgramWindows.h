// The program's top-level windows as the X server holds them, and screenshots of the whole
// server, for the tests that run the program under X. Include it after Qt's headers: Xlib's
// macros collide with Qt's names.
#pragma once

#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdlib>
#include <optional>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace kavtest::x11
{
// The whole screen as the X server holds it (xwd, decoded by netpbm's xwdtopnm), kept in the
// sandbox under the name; null when a tool failed.
inline QImage ScreenShot(const std::string& name)
{
    const std::string path = kavtest::SandboxDir() + "/temp/" + name + ".ppm";
    const std::string command = "xwd -root -silent | xwdtopnm > '" + path + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return QImage();
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between the same rectangle of two shots.
inline int Differing(const QImage& a, const QImage& b, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

// Saturated pixels of every second row and column of the rectangle: the model's fringe
// colours.
inline int Colourful(const QImage& shot, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            n += QColor(shot.pixel(x, y)).hsvSaturation() > 150 ? 1 : 0;
    return n;
}

// The mapped top-level window whose _NET_WM_PID is pid, when there is one.
inline std::optional<Window> FindProcessWindow(Display* display, int pid)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && !found; ++i)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) ||
            attributes.map_state != IsViewable)
            continue;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &data) == Success &&
            data && items == 1 && format == 32 &&
            static_cast<int>(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data)
            XFree(data);
    }
    if (children)
        XFree(children);
    return found;
}

// The window's rectangle on the screen.
inline QRect ScreenRect(Display* display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, attributes.width, attributes.height);
}

// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
inline void SendClose(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}
} // namespace kavtest::x11
