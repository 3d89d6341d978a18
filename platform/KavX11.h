// The Xlib calls of the library and the application on an X connection: a window's visual,
// an image put on a window, the keyboard's key state, and which queued events are input. The
// display is the connection's Display* as an opaque pointer (Qt hands it out through
// QX11Application), so callers need no Xlib headers. X errors of the calls are trapped: a window
// that is gone answers false.
#pragma once

// Visual of an existing X window; false when the window does not exist.
bool KavX11GetWindowVisual(void* xDisplay, unsigned long window, unsigned long& visualId);

// Puts 32-bit pixels (0xAARRGGBB words, top row first, rows bytesPerLine apart) on the
// window's top-left corner and flushes the connection. False without a display or window,
// for a window that is gone, and when the window's pixels are not 24-bit true colour in RGB
// order, where the words would come out in the wrong colours.
bool KavX11PutImage(void* xDisplay, unsigned long window, const void* pixels, int width, int height,
                    int bytesPerLine);

// Whether function key F<number> (1 to 35) is held down now, as the server's keymap says;
// false without a display and for a key the keyboard lacks.
bool KavX11IsFunctionKeyDown(void* xDisplay, int number);

// Whether an X connection to the named display (e.g. ":0") can be opened now; the connection
// is closed again at once.
bool KavX11CanOpenDisplay(const char* name);

// The major opcode of the named X extension (e.g. "XInputExtension") on the connection, -1
// without a display or when the server lacks the extension.
int KavX11GetExtensionOpcode(void* xDisplay, const char* name);

// Whether an event as the X connection delivers it (xcb's 32-byte event, or a longer generic
// event) is keyboard or mouse input: a key, a button (the wheel included) or pointer motion,
// core or of the input extension with the given major opcode (-1: none), touches too.
bool KavX11IsInputEvent(const void* xcbEvent, int xinputOpcode);
