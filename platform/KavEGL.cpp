/*
 * Wraps EGL calls in functions that take and return opaque pointers and report failure as null or
 * false. A caller first gets a display, lists its configs, and then passes config ids, which
 * FindConfig turns back into EGLConfig handles for contexts and surfaces. Questions that need a
 * live OpenGL context run a callback on a temporary one and put the thread's former state back.
 * Displays and the answers measured for them are remembered in globals under g_displayMutex, and
 * releasing an X11 display drops what was remembered for it.
 */
#include "KavEGL.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

namespace
{
// Guards the display and answer caches below. It is not recursive, so KavEGLQueryMaxViewport calls
// KavEGLKnownMaxViewport, which locks it, before taking the lock itself.
std::mutex g_displayMutex;
std::vector<std::pair<void*, EGLDisplay>> g_x11Displays;
EGLDisplay g_surfaceless = EGL_NO_DISPLAY;
// Tells a failed attempt from one not yet made: both leave g_surfaceless at EGL_NO_DISPLAY, and a
// failure is not tried again.
bool g_surfacelessTried = false;
std::vector<std::pair<EGLDisplay, bool>> g_softwareDisplays;
// The thread of KavEGLPrepareSurfacelessDisplay, joined at exit (a process that ends before
// anyone asked for the display must not unload the driver under it).
struct Preparer
{
    // Joinable also means that the thread was started, which makes a second prepare call do
    // nothing. g_preparer is defined after g_displayMutex, so it is destroyed, and the thread
    // joined, while the mutex the thread locks still exists.
    std::thread thread;
    ~Preparer()
    {
        if (thread.joinable())
            thread.join();
    }
} g_preparer;
// GL_MAX_VIEWPORT_DIMS by display and config: a limit of the driver, the same for every
// context of a config, so one temporary surface measures it for all.
struct MaxViewport
{
    EGLDisplay display;
    int configId;
    int width;
    int height;
};
std::vector<MaxViewport> g_maxViewports;

EGLDisplay InitDisplay(EGLenum platform, void* native)
{
    EGLDisplay display = eglGetPlatformDisplay(platform, native, nullptr);
    if (display == EGL_NO_DISPLAY)
        return EGL_NO_DISPLAY;
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
        return EGL_NO_DISPLAY;
    return display;
}

bool FindConfig(EGLDisplay display, int configId, EGLConfig& config)
{
    // With EGL_CONFIG_ID in the list EGL ignores the other criteria, so at most one config
    // matches. Ids below 1 are turned away first: -1 is EGL_DONT_CARE, which would match any
    // config.
    const EGLint attribs[] = {EGL_CONFIG_ID, configId, EGL_NONE};
    EGLint count = 0;
    return configId > 0 && eglChooseConfig(display, attribs, &config, 1, &count) && count == 1;
}

// The calling thread's EGL state, put back on destruction.
class SavedCurrent
{
public:
    SavedCurrent()
        : m_api(eglQueryAPI()), m_display(eglGetCurrentDisplay()),
          m_draw(eglGetCurrentSurface(EGL_DRAW)), m_read(eglGetCurrentSurface(EGL_READ)),
          m_context(eglGetCurrentContext())
    {
    }
    ~SavedCurrent()
    {
        // A thread that had a context gets it back with both surfaces; one that had none is left
        // with none, whichever display is current by then. The API is bound again at the end in
        // both cases, because later eglCreateContext calls on the thread depend on it.
        if (m_display != EGL_NO_DISPLAY && m_context != EGL_NO_CONTEXT)
        {
            eglBindAPI(m_api);
            eglMakeCurrent(m_display, m_draw, m_read, m_context);
        }
        else if (EGLDisplay now = eglGetCurrentDisplay(); now != EGL_NO_DISPLAY)
            eglMakeCurrent(now, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglBindAPI(m_api);
    }
    SavedCurrent(const SavedCurrent&) = delete;
    SavedCurrent& operator=(const SavedCurrent&) = delete;

private:
    EGLenum m_api;
    EGLDisplay m_display;
    EGLSurface m_draw;
    EGLSurface m_read;
    EGLContext m_context;
};

// Runs fn with the context current on a 1 x 1 p-buffer of the config (or on no surface
// when the config has none); the previous state comes back afterwards.
template <class Fn>
bool WithTemporaryCurrent(EGLDisplay display, EGLConfig config, EGLContext context, Fn fn)
{
    SavedCurrent saved;
    const EGLint attribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, attribs);
    eglBindAPI(EGL_OPENGL_API);
    // Without a p-buffer, surface is EGL_NO_SURFACE, and the call then succeeds where the driver
    // allows a context without surfaces.
    bool ok = eglMakeCurrent(display, surface, surface, context) == EGL_TRUE;
    if (ok)
    {
        fn();
        // A surface that is still current is not freed until it is released, and the caller may
        // destroy the context right after this returns, so both are let go first.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface != EGL_NO_SURFACE)
        eglDestroySurface(display, surface);
    // True means that fn ran, not that it found what it looked for; callers check their own
    // results.
    return ok;
}

using GetStringFn = const unsigned char* (*)(unsigned int);
using GetIntegervFn = void (*)(unsigned int, int*);
constexpr unsigned int kGLRenderer = 0x1F01;
constexpr unsigned int kGLMaxViewportDims = 0x0D3A;

bool NamesSoftware(const char* renderer)
{
    return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                        std::strstr(renderer, "swrast"));
}

// Whether the display names one of Mesa's software drivers (EGL_MESA_query_driver), whose
// renderers are llvmpipe or softpipe: the answer without a context. Any other driver, or a
// display that cannot name its driver, is left to the probe.
bool DriverNamesSoftware(EGLDisplay display)
{
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_query_driver"))
        return false;
    using GetDriverNameFn = const char* (*)(EGLDisplay);
    // eglGetProcAddress may return a pointer even for a function the driver lacks, hence the
    // extension check before it.
    auto fn = reinterpret_cast<GetDriverNameFn>(eglGetProcAddress("eglGetDisplayDriverName"));
    const char* name = fn ? fn(display) : nullptr;
    return name && (std::strcmp(name, "swrast") == 0 || std::strcmp(name, "kms_swrast") == 0);
}
} // namespace

void* KavEGLGetX11Display(void* xDisplay)
{
    if (!xDisplay)
        return nullptr;
    // Held through the initialisation, so two threads that ask for the same connection share one
    // entry. A failure is not stored, and the next call tries again.
    std::lock_guard lock(g_displayMutex);
    for (const auto& entry : g_x11Displays)
        if (entry.first == xDisplay)
            return entry.second;
    EGLDisplay display = InitDisplay(EGL_PLATFORM_X11_KHR, xDisplay);
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    try
    {
        g_x11Displays.emplace_back(xDisplay, display);
    }
    catch (const std::bad_alloc&)
    {
    }
    return display;
}

void KavEGLReleaseX11Display(void* xDisplay)
{
    std::lock_guard lock(g_displayMutex);
    for (auto it = g_x11Displays.begin(); it != g_x11Displays.end(); ++it)
        if (it->first == xDisplay)
        {
            const EGLDisplay display = it->second;
            g_x11Displays.erase(it);
            // A display made later may come back with the same handle, and would then be given the
            // answers of the terminated one.
            std::erase_if(g_softwareDisplays, [&](const auto& e) { return e.first == display; });
            std::erase_if(g_maxViewports, [&](const auto& e) { return e.display == display; });
            eglTerminate(display);
            return;
        }
}

void* KavEGLGetSurfacelessDisplay()
{
    // Held while the driver loads: a caller that arrives during the prepare thread's work waits
    // here and then finds the display made. If the caller comes first, it does the work and the
    // thread finds the flag set.
    std::lock_guard lock(g_displayMutex);
    if (!g_surfacelessTried)
    {
        g_surfacelessTried = true;
        g_surfaceless = InitDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    }
    return g_surfaceless;
}

bool KavEGLRastersInline(int64_t imagePixels)
{
    constexpr int64_t kInlinePixels = int64_t(1) << 21;
    // 1920 x 1080 is 2073600 pixels and within 2097152; 1920 x 1200 is 2304000 and beyond it. An
    // unknown size, 0, gives false.
    return imagePixels > 0 && imagePixels <= kInlinePixels;
}

void KavEGLPrepareSurfacelessDisplay(int64_t imagePixels)
{
    if (g_preparer.thread.joinable())
        return;
    // Has to happen before the thread starts, because the driver reads the variable as it loads
    // there. It changes the environment of the whole process, so no other thread may be using that
    // at this moment. A 1024 x 768 image, 786432 pixels, sets 0; a count that is already set
    // stays.
    if (KavEGLRastersInline(imagePixels) && !std::getenv("LP_NUM_THREADS"))
        setenv("LP_NUM_THREADS", "0", 0);
    try
    {
        g_preparer.thread = std::thread([] { KavEGLGetSurfacelessDisplay(); });
    }
    catch (const std::system_error&)
    {
        // Without a thread the display is made when it is first asked for.
    }
}

bool KavEGLGetConfigs(void* display, std::vector<KavEGLConfigInfo>& configs)
{
    configs.clear();
    EGLint count = 0;
    if (!display || !eglGetConfigs(display, nullptr, 0, &count) || count <= 0)
        return false;
    try
    {
        std::vector<EGLConfig> handles(static_cast<size_t>(count));
        // The second call writes back how many handles it filled, and the loop runs to that
        // number, so a shorter answer leaves no empty handle to be read.
        if (!eglGetConfigs(display, handles.data(), count, &count))
            return false;
        configs.reserve(static_cast<size_t>(count));
        for (EGLint i = 0; i < count; ++i)
        {
            auto get = [&](EGLint attribute)
            {
                EGLint value = 0;
                // An attribute that cannot be read counts as 0, which turns the flags below to
                // false.
                return eglGetConfigAttrib(display, handles[i], attribute, &value) ? value : 0;
            };
            KavEGLConfigInfo info;
            info.configId = get(EGL_CONFIG_ID);
            info.redBits = get(EGL_RED_SIZE);
            info.greenBits = get(EGL_GREEN_SIZE);
            info.blueBits = get(EGL_BLUE_SIZE);
            info.alphaBits = get(EGL_ALPHA_SIZE);
            info.bufferBits = info.redBits + info.greenBits + info.blueBits;
            info.depthBits = get(EGL_DEPTH_SIZE);
            info.stencilBits = get(EGL_STENCIL_SIZE);
            info.bufferSize = get(EGL_BUFFER_SIZE);
            info.slow = get(EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG;
            info.rgb = get(EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER;
            const EGLint surfaces = get(EGL_SURFACE_TYPE);
            info.window = (surfaces & EGL_WINDOW_BIT) != 0;
            info.pbuffer = (surfaces & EGL_PBUFFER_BIT) != 0;
            info.openGL = (get(EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) != 0;
            info.nativeVisualId = static_cast<unsigned long>(get(EGL_NATIVE_VISUAL_ID));
            configs.push_back(info);
        }
    }
    catch (const std::bad_alloc&)
    {
        configs.clear();
        return false;
    }
    return true;
}

bool KavEGLIsSoftwareDisplay(void* display)
{
    if (!display)
        return false;
    {
        std::lock_guard lock(g_displayMutex);
        for (const auto& entry : g_softwareDisplays)
            if (entry.first == display)
                return entry.second;
    }
    std::vector<KavEGLConfigInfo> configs;
    bool software = DriverNamesSoftware(display);
    // When the driver's name has settled it, configs stays empty and the loop does not run.
    if (!software)
        KavEGLGetConfigs(display, configs);
    for (const KavEGLConfigInfo& info : configs)
    {
        if (!info.openGL)
            continue;
        void* context = KavEGLCreateContext(display, info.configId);
        if (!context)
            continue;
        EGLConfig config;
        // Stays false when the config is not found or the context cannot be made current; the next
        // OpenGL config is then tried. The first probe that ran decides for the whole display.
        bool probed = false;
        if (FindConfig(display, info.configId, config))
            probed = WithTemporaryCurrent(
                display, config, context,
                [&]
                {
                    auto fn = reinterpret_cast<GetStringFn>(eglGetProcAddress("glGetString"));
                    software = fn && NamesSoftware(reinterpret_cast<const char*>(fn(kGLRenderer)));
                });
        KavEGLDestroyContext(display, context);
        if (probed)
            break;
    }
    std::lock_guard lock(g_displayMutex);
    try
    {
        // The answer is kept even when no config could be probed; it is then false.
        g_softwareDisplays.emplace_back(display, software);
    }
    catch (const std::bad_alloc&)
    {
    }
    return software;
}

void* KavEGLCreateContext(void* display, int configId)
{
    EGLConfig config;
    if (!display || !FindConfig(display, configId, config))
        return nullptr;
    // The bound API is per thread and decides what kind of context eglCreateContext makes. It
    // stays bound afterwards.
    if (!eglBindAPI(EGL_OPENGL_API))
        return nullptr;
    const EGLint attribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                              EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attribs);
    // A driver that refuses the profile attribute gets a second try without attributes, which
    // leaves the version and profile to it.
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

void KavEGLDestroyContext(void* display, void* context)
{
    if (display && context)
        eglDestroyContext(display, context);
}

void* KavEGLCreateWindowSurface(void* display, int configId, unsigned long window,
                                bool singleBuffered)
{
    EGLConfig config;
    if (!display || !window || !FindConfig(display, configId, config))
        return nullptr;
    const EGLAttrib attribs[] = {EGL_RENDER_BUFFER,
                                 singleBuffered ? EGL_SINGLE_BUFFER : EGL_BACK_BUFFER, EGL_NONE};
    // The X11 platform expects a pointer to the window id, not the id itself, so native has to be
    // a variable with an address.
    EGLNativeWindowType native = static_cast<EGLNativeWindowType>(window);
    EGLSurface surface = eglCreatePlatformWindowSurface(display, config, &native, attribs);
    return surface == EGL_NO_SURFACE ? nullptr : surface;
}

void* KavEGLCreatePbufferSurface(void* display, int configId, int width, int height)
{
    EGLConfig config;
    if (!display || width < 1 || height < 1 || !FindConfig(display, configId, config))
        return nullptr;
    const EGLint attribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, attribs);
    return surface == EGL_NO_SURFACE ? nullptr : surface;
}

void KavEGLDestroySurface(void* display, void* surface)
{
    if (display && surface)
        eglDestroySurface(display, surface);
}

bool KavEGLQuerySurfaceSize(void* display, void* surface, int& width, int& height)
{
    // Both sizes go to locals first, so width and height keep their old values when either query
    // fails.
    EGLint w = 0;
    EGLint h = 0;
    if (!display || !surface || !eglQuerySurface(display, surface, EGL_WIDTH, &w) ||
        !eglQuerySurface(display, surface, EGL_HEIGHT, &h))
        return false;
    width = w;
    height = h;
    return true;
}

bool KavEGLQuerySurfaceBackBuffer(void* display, void* surface, bool& backBuffer)
{
    EGLint buffer = 0;
    if (!display || !surface || !eglQuerySurface(display, surface, EGL_RENDER_BUFFER, &buffer))
        return false;
    backBuffer = buffer == EGL_BACK_BUFFER;
    return true;
}

bool KavEGLMakeCurrent(void* display, void* surface, void* context)
{
    if (!display || !context || !eglBindAPI(EGL_OPENGL_API))
        return false;
    EGLSurface s = surface ? surface : EGL_NO_SURFACE;
    return eglMakeCurrent(display, s, s, context) == EGL_TRUE;
}

bool KavEGLReleaseCurrent(void* display)
{
    if (!display || !eglBindAPI(EGL_OPENGL_API))
        return false;
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT) == EGL_TRUE;
}

bool KavEGLSwapBuffers(void* display, void* surface)
{
    return display && surface && eglSwapBuffers(display, surface) == EGL_TRUE;
}

bool KavEGLSetSwapInterval(void* display, int interval)
{
    return display && eglSwapInterval(display, interval) == EGL_TRUE;
}

bool KavEGLKnownMaxViewport(void* display, int configId, int& width, int& height)
{
    std::lock_guard lock(g_displayMutex);
    for (const MaxViewport& known : g_maxViewports)
        if (display && known.display == display && known.configId == configId)
        {
            width = known.width;
            height = known.height;
            return true;
        }
    return false;
}

bool KavEGLQueryMaxViewport(void* display, int configId, void* context, int& width, int& height)
{
    EGLConfig config;
    // Checked before the cache: a null context or unknown config fails even when the limit is
    // known.
    if (!display || !context || !FindConfig(display, configId, config))
        return false;
    if (KavEGLKnownMaxViewport(display, configId, width, height))
        return true;
    // Zeros survive if glGetIntegerv is not found or fails, and the check after the probe turns
    // them into a failure.
    int dims[2] = {0, 0};
    bool ok = WithTemporaryCurrent(display, config, context,
                                   [&]
                                   {
                                       auto fn = reinterpret_cast<GetIntegervFn>(
                                           eglGetProcAddress("glGetIntegerv"));
                                       if (fn)
                                           fn(kGLMaxViewportDims, dims);
                                   });
    if (!ok || dims[0] <= 0 || dims[1] <= 0)
        return false;
    width = dims[0];
    height = dims[1];
    // If the limit cannot be stored, it is still returned, and the next call measures it again.
    std::lock_guard lock(g_displayMutex);
    try
    {
        g_maxViewports.push_back({display, configId, width, height});
    }
    catch (const std::bad_alloc&)
    {
    }
    return true;
}

bool KavEGLQueryMaxPbuffer(void* display, int configId, int& width, int& height)
{
    EGLConfig config;
    if (!display || !FindConfig(display, configId, config))
        return false;
    // Whether a p-buffer of the size is refused or made smaller.
    auto refused = [&](EGLint w, EGLint h)
    {
        const EGLint attribs[] = {EGL_WIDTH, w, EGL_HEIGHT, h, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, attribs);
        if (surface == EGL_NO_SURFACE)
            return true;
        EGLint madeWidth = 0;
        EGLint madeHeight = 0;
        eglQuerySurface(display, surface, EGL_WIDTH, &madeWidth);
        eglQuerySurface(display, surface, EGL_HEIGHT, &madeHeight);
        eglDestroySurface(display, surface);
        return madeWidth < w || madeHeight < h;
    };
    EGLint maxWidth = 0;
    EGLint maxHeight = 0;
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_WIDTH, &maxWidth);
    eglGetConfigAttrib(display, config, EGL_MAX_PBUFFER_HEIGHT, &maxHeight);
    // With a named width of 4096, a 4097 x 1 p-buffer is tried: if it is refused the limit is
    // 4096, if it is made the result is INT_MAX. The test against INT_MAX comes first so that
    // adding 1 cannot overflow. A named width of 0 or less also gives INT_MAX.
    width = maxWidth > 0 && maxWidth < INT_MAX && refused(maxWidth + 1, 1) ? maxWidth : INT_MAX;
    height =
        maxHeight > 0 && maxHeight < INT_MAX && refused(1, maxHeight + 1) ? maxHeight : INT_MAX;
    return true;
}

unsigned int KavEGLGetError()
{
    // Reading the error resets it to EGL_SUCCESS, and later EGL calls on the thread replace it, so
    // ask right after the call that failed.
    return static_cast<unsigned int>(eglGetError());
}

bool KavEGLHasCurrentContext()
{
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

const char* KavEGLGetCurrentDisplayExtensions()
{
    if (!KavEGLHasCurrentContext())
        return nullptr;
    EGLDisplay display = eglGetCurrentDisplay();
    return display == EGL_NO_DISPLAY ? nullptr : eglQueryString(display, EGL_EXTENSIONS);
}

void* KavEGLGetProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
