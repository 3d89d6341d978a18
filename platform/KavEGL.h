// A thin layer over EGL for the render contexts: the X11 display of a view's X connection
// and the surfaceless display for off-screen drawing, configs as plain records, OpenGL
// compatibility contexts, window and p-buffer surfaces. Handles are opaque pointers so
// that callers need no EGL or Xlib headers.
#pragma once

#include <cstdint>
#include <vector>

// One EGLConfig as a plain record.
struct KavEGLConfigInfo
{
    int configId = 0;
    int bufferBits = 0; // colour bits without alpha
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int bufferSize = 0; // EGL_BUFFER_SIZE: colour bits with alpha
    bool rgb = false;   // EGL_RGB_BUFFER colour buffer
    bool slow = false;  // EGL_SLOW_CONFIG caveat
    bool window = false;
    bool pbuffer = false;
    bool openGL = false; // EGL_OPENGL_BIT among the renderable types
    unsigned long nativeVisualId = 0;
};

// Initialised displays, cached for the life of the process; null when unavailable.
void* KavEGLGetX11Display(void* xDisplay);
void* KavEGLGetSurfacelessDisplay();
// Starts the surfaceless display's initialisation (the driver's load) on a thread of its
// own, so that it overlaps what the caller does next; KavEGLGetSurfacelessDisplay waits for
// it. Call it after setting the environment the driver reads, at most once a process.
// imagePixels is the size of the image the process is about to draw (0: unknown): a small
// one is rasterised by the software driver on the drawing thread itself, unless
// LP_NUM_THREADS names a count.
void KavEGLPrepareSurfacelessDisplay(int64_t imagePixels);
// Whether an image of that many pixels is rasterised on the drawing thread: up to 2^21
// pixels (1920 x 1080). Such an image is drawn in many small batches, each of which woke
// every rasteriser thread: a 1024 x 768 snapshot of 2 x 10^6 triangles took about a fifth
// longer with 13 of them than with none, and a bigger image than that gains from them.
bool KavEGLRastersInline(int64_t imagePixels);
// Terminates and forgets the EGL display of an X connection; call before XCloseDisplay
// when the connection closes before the process ends.
void KavEGLReleaseX11Display(void* xDisplay);

// All configs of the display (empty on failure or allocation failure).
bool KavEGLGetConfigs(void* display, std::vector<KavEGLConfigInfo>& configs);

// Whether the display's OpenGL renderer is a software one (cached per display): told by the
// name of a Mesa software driver where the display gives it, otherwise probed with a
// temporary context, the calling thread's current context restored afterwards.
bool KavEGLIsSoftwareDisplay(void* display);

// Compatibility-profile OpenGL context on the config; null on failure.
void* KavEGLCreateContext(void* display, int configId);
void KavEGLDestroyContext(void* display, void* context);

// Window surface on an X window, p-buffer surface of the given size; null on failure.
// singleBuffered asks EGL_SINGLE_BUFFER for the window.
void* KavEGLCreateWindowSurface(void* display, int configId, unsigned long window,
                                bool singleBuffered);
void* KavEGLCreatePbufferSurface(void* display, int configId, int width, int height);
void KavEGLDestroySurface(void* display, void* surface);
bool KavEGLQuerySurfaceSize(void* display, void* surface, int& width, int& height);
// Whether the surface renders into a back buffer (EGL_RENDER_BUFFER); false on failure.
bool KavEGLQuerySurfaceBackBuffer(void* display, void* surface, bool& backBuffer);

// Binds the OpenGL API on the calling thread and makes the context current on the surface
// (null surface: no surface). ReleaseCurrent makes nothing current.
bool KavEGLMakeCurrent(void* display, void* surface, void* context);
bool KavEGLReleaseCurrent(void* display);
bool KavEGLSwapBuffers(void* display, void* surface);
// Swap interval of the surface current on the calling thread.
bool KavEGLSetSwapInterval(void* display, int interval);

// GL_MAX_VIEWPORT_DIMS of a context on a p-buffer-capable config, queried on a temporary
// 1 x 1 p-buffer the first time for the display and config, then remembered; the calling
// thread's current context is restored. False on failure.
bool KavEGLQueryMaxViewport(void* display, int configId, void* context, int& width, int& height);
// The limit KavEGLQueryMaxViewport measured before for the display and config, without a
// context; false while none was measured.
bool KavEGLKnownMaxViewport(void* display, int configId, int& width, int& height);

// The largest p-buffer of the config: EGL_MAX_PBUFFER_WIDTH and _HEIGHT where the driver
// holds to them (a p-buffer one pixel beyond is refused or made smaller); a driver that
// makes larger ones anyway (Mesa names a fixed 4096) sets no limit, INT_MAX. Only surfaces
// of one row or column are made. False when the config is unknown.
bool KavEGLQueryMaxPbuffer(void* display, int configId, int& width, int& height);

// eglGetError of the calling thread.
unsigned int KavEGLGetError();

// The calling thread's current context, and the extension string of its display (null while
// no context is current).
bool KavEGLHasCurrentContext();
const char* KavEGLGetCurrentDisplayExtensions();
// Entry point of an OpenGL or EGL function; non-null even for names the driver lacks, so
// callers decide from the version and extension strings.
void* KavEGLGetProcAddress(const char* name);
