/*
 * Provides OpenGL rendering contexts on EGL for X windows, memory bitmaps and p-buffers behind an
 * interface of numbered pixel formats. EGL configs are expanded into a descriptor table, a search
 * picks a 1-based format number from it, and creation turns that number back into a config, a
 * context and a surface. Creation ends by making the context current once to read what the driver
 * really gave, then releases it. A thread-local pointer records the context current on each
 * thread; making current and releasing must keep it in step with EGL. Window contexts hold their
 * drawable handle only while current, off-screen ones for their whole life.
 */
#include "BKORenderContextWin.h"

#include "BKOArray.h"
#include "BKOImageDIB.h"
#include "BKOImageGL.h"
#include "KavEGL.h"
#include "KavX11.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// The current context of this thread as the classes here see it. IsCurrent compares against this
// pointer and does not ask EGL, so a context that is current on another thread counts as not
// current here.
thread_local BKRenderContext* t_currentContext = nullptr;

// A lower bound for the p-buffer search, not an exact depth: a 32-bit depth buffer passes too.
constexpr int kPBufferDepthBits = 24;

// Candidates with depth >= minDepth and colour >= minColor, first in candidate order.
int FirstAtLeast(const BKPixelFormatDescriptor* formats, const BKIntArray& candidates, int minDepth,
                 int minColor)
{
    // The value returned is an index into formats, not a position in candidates.
    for (int i = 0; i < candidates.GetCount(); ++i)
    {
        const BKPixelFormatDescriptor& pfd = formats[candidates[i]];
        if (pfd.cDepthBits >= minDepth && pfd.cColorBits >= minColor)
            return candidates[i];
    }
    return -1;
}

// Result of a search: the picked index + 1, 0 without candidates or pick.
int PickNumber(const BKPixelFormatDescriptor* formats, const BKIntArray& candidates, int depthBits,
               int colorBits)
{
    if (candidates.GetCount() == 0)
        return 0;
    const int index = BKPickPixelFormat(formats, candidates, depthBits, colorBits);
    // Format numbers are 1-based so that 0 can mean "none"; the table index is always the number
    // minus 1.
    return index < 0 ? 0 : index + 1;
}

// The descriptor table of a device, released on scope exit.
struct FormatTable
{
    explicit FormatTable(const BKDeviceContext& dc) : formats(BKGetAvailablePixelFormats(dc, count))
    {
    }
    ~FormatTable() { delete[] formats; }
    FormatTable(const FormatTable&) = delete;
    FormatTable& operator=(const FormatTable&) = delete;
    bool IsEmpty() const { return !formats || count <= 0; }

    // Must stay declared before formats. Members are initialised in declaration order, so count is
    // set to 0 first and then filled by the call that initialises formats; the other way round the
    // 0 would overwrite the result.
    int count = 0;
    BKPixelFormatDescriptor* formats;
};

BKString GLString(GLenum name)
{
    // glGetString returns null when no context is current, which becomes an empty string here.
    const GLubyte* text = glGetString(name);
    return BKString(text ? reinterpret_cast<const char*>(text) : "");
}

// RGBA 8888 p-buffer config with the p-buffer depth: the format a p-buffer context uses.
int ChoosePBufferFormat(const BKPixelFormatDescriptor* formats, int count,
                        const std::vector<KavEGLConfigInfo>& configs)
{
    for (int i = 0; i < count; ++i)
    {
        const BKPixelFormatDescriptor& pfd = formats[i];
        // Both flags must be present, hence the comparison with the whole mask rather than with
        // zero.
        if ((pfd.dwFlags & (BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL)) !=
                (BK_PFD_DRAW_TO_BITMAP | BK_PFD_SUPPORT_OPENGL) ||
            pfd.iPixelType != BK_PFD_TYPE_RGBA || pfd.cDepthBits < kPBufferDepthBits)
            continue;
        // The channel sizes are checked on the config itself, found by its id, so configs has to
        // come from the same display as the table. A format whose config is not in the list is
        // passed over.
        for (const KavEGLConfigInfo& info : configs)
            if (info.configId == pfd.configId && info.redBits == 8 && info.greenBits == 8 &&
                info.blueBits == 8 && info.alphaBits == 8)
                return i + 1;
    }
    return 0;
}

// The format table of a display with the number of the format p-buffer contexts use (0
// when there is none).
struct PBufferFormatTable : FormatTable
{
    explicit PBufferFormatTable(const BKDeviceContext& dc) : FormatTable(dc)
    {
        std::vector<KavEGLConfigInfo> configs;
        KavEGLGetConfigs(dc.display, configs);
        if (!IsEmpty())
            format = ChoosePBufferFormat(formats, count, configs);
    }
    // This initialiser runs before the constructor body, so the number assigned there is kept.
    int format = 0;
};

// Config of the format p-buffer contexts use on the display; false when there is none.
bool FindPBufferConfig(void* display, int& configId)
{
    BKDeviceContext dc;
    dc.display = display;
    // Without a display there is nothing to enumerate. configId is written only on success, so
    // callers have to test the result first.
    if (!dc.display)
        return false;
    PBufferFormatTable table(dc);
    if (table.format == 0)
        return false;
    configId = table.formats[table.format - 1].configId;
    return true;
}
} // namespace

// Works like selecting an object into a GDI device context: the earlier bitmap is handed back and
// neither one is freed. The size is copied at this moment, and a bitmap context takes its surface
// size from it, so the bitmap has to be selected before the context is created. A null bitmap
// gives a size of 0 by 0.
BKDIBSection* BKSelectBitmap(BKMemoryDC& dc, BKDIBSection* bitmap)
{
    BKDIBSection* previous = dc.bitmap;
    dc.bitmap = bitmap;
    dc.width = bitmap ? bitmap->GetHeader().biWidth : 0;
    dc.height = bitmap ? bitmap->GetHeader().biHeight : 0;
    return previous;
}

// ---------------------------------------------------------------------------------------
// Pixel formats

int BKDescribeEGLConfigs(const KavEGLConfigInfo* configs, int count, bool generic,
                         unsigned long visualId, BKPixelFormatDescriptor* out)
{
    // Runs in two ways: with a null out it only counts, otherwise it also fills. Both runs must
    // take the same branches, since the caller allocates by the first count. A config for windows
    // and p-buffers with the wanted visual gives three formats: double-buffered window,
    // single-buffered window, off-screen. One for p-buffers alone gives one.
    int n = 0;
    auto emit = [&](const KavEGLConfigInfo& info, uint32_t flags)
    {
        if (out)
        {
            BKPixelFormatDescriptor& pfd = out[n];
            pfd = BKPixelFormatDescriptor();
            pfd.dwFlags = flags;
            if (info.openGL)
                pfd.dwFlags |= BK_PFD_SUPPORT_OPENGL;
            if (generic)
                pfd.dwFlags |= BK_PFD_GENERIC_FORMAT;
            pfd.iPixelType = info.rgb ? BK_PFD_TYPE_RGBA : BK_PFD_TYPE_COLORINDEX;
            // The descriptor keeps its bit counts in single bytes, so a plain cast would wrap: 256
            // would become 0 and -1 would become 255. Clamping gives 255 and 0.
            auto clampByte = [](int v) {
                return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            pfd.cColorBits = clampByte(info.bufferBits);
            pfd.cRedBits = clampByte(info.redBits);
            pfd.cGreenBits = clampByte(info.greenBits);
            pfd.cBlueBits = clampByte(info.blueBits);
            pfd.cAlphaBits = clampByte(info.alphaBits);
            pfd.cBufferBits = clampByte(info.bufferSize);
            pfd.bSlowConfig = info.slow;
            pfd.cDepthBits = clampByte(info.depthBits);
            pfd.cStencilBits = clampByte(info.stencilBits);
            pfd.configId = info.configId;
            pfd.nativeVisualId = info.nativeVisualId;
        }
        ++n;
    };
    // The null test goes with an empty config vector, whose data() may be null.
    for (int i = 0; configs && i < count; ++i)
    {
        const KavEGLConfigInfo& info = configs[i];
        // A window can only be drawn with a config of its own visual; a visualId of 0 lets every
        // window config through. Off-screen formats below are not filtered by visual.
        if (info.window && (visualId == 0 || info.nativeVisualId == visualId))
        {
            emit(info, BK_PFD_DRAW_TO_WINDOW | BK_PFD_DOUBLEBUFFER);
            emit(info, BK_PFD_DRAW_TO_WINDOW);
        }
        // A window format draws on screen, so off-screen use is a format of its own.
        if (info.pbuffer)
            emit(info, BK_PFD_DRAW_TO_BITMAP);
    }
    return n;
}

// The returned array belongs to the caller, who frees it with delete[]; FormatTable does this. On
// failure the result is null and count stays 0. A format number is a position in this table, so it
// means the same format only in a table built for the same display and visual.
BKPixelFormatDescriptor* BKGetAvailablePixelFormats(const BKDeviceContext& dc, int& count)
{
    count = 0;
    std::vector<KavEGLConfigInfo> configs;
    KavEGLGetConfigs(dc.display, configs);
    // First pass, for the count alone. The generic argument changes only flags and not the number
    // of formats, so false will do here.
    const int n = BKDescribeEGLConfigs(configs.data(), static_cast<int>(configs.size()), false,
                                       dc.visualId, nullptr);
    if (n <= 0)
    {
        BKReportDebugError("BKGetAvailablePixelFormats()", __FILE__, __LINE__,
                           "Could not find any pixel formats at all");
        return nullptr;
    }
    BKPixelFormatDescriptor* formats = new (std::nothrow) BKPixelFormatDescriptor[n];
    if (!formats)
    {
        BKReportAllocError("BKGetAvailablePixelFormats()", __FILE__, __LINE__);
        return nullptr;
    }
    count = BKDescribeEGLConfigs(configs.data(), static_cast<int>(configs.size()),
                                 KavEGLIsSoftwareDisplay(dc.display), dc.visualId, formats);
    return formats;
}

// An exact match of both depths wins. Failing that, the requested values no longer matter and the
// largest depth comes first, then the largest colour: of candidates with depth/colour 24/32 and
// 32/24, a request for 16/16 gives the second, found at d = 32 and c = 24. Equal candidates go by
// their order in the list.
int BKPickPixelFormat(const BKPixelFormatDescriptor* formats, const BKIntArray& candidates,
                      int depthBits, int colorBits)
{
    if (!formats)
        return -1;
    for (int i = 0; i < candidates.GetCount(); ++i)
    {
        const BKPixelFormatDescriptor& pfd = formats[candidates[i]];
        if (pfd.cDepthBits == depthBits && pfd.cColorBits == colorBits)
            return candidates[i];
    }
    for (int d = 32; d >= 16; --d)
        for (int c = 32; c >= 16; --c)
            if (const int index = FirstAtLeast(formats, candidates, d, c); index >= 0)
                return index;
    // The loops above stop at 16 colour bits; this one accepts fewer while still asking for 16
    // bits of depth. A format with less depth than that can be picked only by an exact match.
    for (int c = 16; c >= 0; --c)
        if (const int index = FirstAtLeast(formats, candidates, 16, c); index >= 0)
            return index;
    return -1;
}

// Considers window formats not marked generic. Asking for double buffering makes it a requirement,
// but not asking for it does not exclude double-buffered formats, unlike in the software search,
// where the two must agree.
int BKFindHardwarePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                              int colorBits, bool doubleBuffer, bool stereo)
{
    if (!formats || count <= 0)
    {
        BKReportDebugError("BKFindHardwarePixelFormat()", __FILE__, __LINE__,
                           "Could not find any pixel formats to choose from");
        return 0;
    }
    uint32_t required = BK_PFD_DRAW_TO_WINDOW | BK_PFD_SUPPORT_OPENGL;
    if (doubleBuffer)
        required |= BK_PFD_DOUBLEBUFFER;
    BKIntArray candidates;
    BKIntArray stereoCandidates;
    for (int i = 0; i < count; ++i)
    {
        const BKPixelFormatDescriptor& pfd = formats[i];
        if (pfd.iPixelType != BK_PFD_TYPE_RGBA || (pfd.dwFlags & required) != required ||
            (pfd.dwFlags & BK_PFD_GENERIC_FORMAT))
            continue;
        // When the list cannot grow the search ends with 0, the same answer as for no matching
        // format.
        if (!candidates.Add(i))
            return 0;
        if ((pfd.dwFlags & BK_PFD_STEREO) && !stereoCandidates.Add(i))
            return 0;
    }
    // Stereo is a wish and not a condition: without a stereo candidate the search goes on over all
    // of them. The descriptors made from EGL configs here never carry BK_PFD_STEREO, so for those
    // tables the second search is the one that runs.
    if (stereo && stereoCandidates.GetCount() > 0)
        return PickNumber(formats, stereoCandidates, depthBits, colorBits);
    return PickNumber(formats, candidates, depthBits, colorBits);
}

int BKFindSoftwarePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                              int colorBits, bool doubleBuffer)
{
    if (!formats || count <= 0)
    {
        BKReportDebugError("BKFindSoftwarePixelFormat()", __FILE__, __LINE__,
                           "Could not find any pixel formats to choose from");
        return 0;
    }
    constexpr uint32_t required = BK_PFD_DRAW_TO_WINDOW | BK_PFD_SUPPORT_OPENGL;
    BKIntArray candidates;
    for (int i = 0; i < count; ++i)
    {
        const BKPixelFormatDescriptor& pfd = formats[i];
        // Add stands last in the condition on purpose: it runs only for formats that passed every
        // test, and the return is taken only when it fails.
        if (pfd.iPixelType == BK_PFD_TYPE_RGBA && (pfd.dwFlags & required) == required &&
            (pfd.dwFlags & BK_PFD_GENERIC_FORMAT) && !(pfd.dwFlags & BK_PFD_GENERIC_ACCELERATED) &&
            ((pfd.dwFlags & BK_PFD_DOUBLEBUFFER) != 0) == doubleBuffer && !candidates.Add(i))
            return 0;
    }
    return PickNumber(formats, candidates, depthBits, colorBits);
}

// The system's own choice: every asked flag present and the RGBA type, then the pick
// rules over those formats.
int BKChoosePixelFormatGDI(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                           int colorBits, bool windowTarget, bool doubleBuffer, bool stereo)
{
    // For a bitmap target neither double buffering nor stereo enters the flags, so those arguments
    // have no effect there. For a window every asked flag is a hard requirement, stereo included.
    uint32_t flags = BK_PFD_SUPPORT_OPENGL;
    if (windowTarget)
    {
        flags |= BK_PFD_DRAW_TO_WINDOW;
        if (doubleBuffer)
            flags |= BK_PFD_DOUBLEBUFFER;
        if (stereo)
            flags |= BK_PFD_STEREO;
    }
    else
        flags |= BK_PFD_DRAW_TO_BITMAP;
    BKIntArray candidates;
    // As in the software search, Add is the last test and its failure ends the search. A null
    // table gives no candidates and so 0.
    for (int i = 0; formats && i < count; ++i)
        if (formats[i].iPixelType == BK_PFD_TYPE_RGBA && (formats[i].dwFlags & flags) == flags &&
            !candidates.Add(i))
            return 0;
    return PickNumber(formats, candidates, depthBits, colorBits);
}

// Off-screen targets and forced requests go to the flag-matching search alone. A window tries
// hardware first and software only when that gives 0. On a software display every format is marked
// generic, so the first search finds nothing and the second one decides.
int BKChoosePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                        int colorBits, bool windowTarget, bool doubleBuffer, bool forceGDIChoice,
                        bool stereo)
{
    if (!windowTarget)
        stereo = false;
    if (forceGDIChoice || !windowTarget)
        return BKChoosePixelFormatGDI(formats, count, depthBits, colorBits, windowTarget,
                                      doubleBuffer, stereo);
    const int format =
        BKFindHardwarePixelFormat(formats, count, depthBits, colorBits, doubleBuffer, stereo);
    if (format != 0)
        return format;
    return BKFindSoftwarePixelFormat(formats, count, depthBits, colorBits, doubleBuffer);
}

int BKFindHardwarePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits,
                              bool doubleBuffer, bool stereo)
{
    // The overloads for a device build the table anew on each call and release it on return, so
    // only the format number outlives the call. If the table could not be made, formats is null
    // and the search returns 0.
    FormatTable table(dc);
    return BKFindHardwarePixelFormat(table.formats, table.count, depthBits, colorBits, doubleBuffer,
                                     stereo);
}

int BKFindSoftwarePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits,
                              bool doubleBuffer)
{
    FormatTable table(dc);
    return BKFindSoftwarePixelFormat(table.formats, table.count, depthBits, colorBits,
                                     doubleBuffer);
}

int BKChoosePixelFormatGDI(const BKDeviceContext& dc, int depthBits, int colorBits,
                           bool windowTarget, bool doubleBuffer, bool stereo)
{
    FormatTable table(dc);
    return BKChoosePixelFormatGDI(table.formats, table.count, depthBits, colorBits, windowTarget,
                                  doubleBuffer, stereo);
}

int BKChoosePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits, bool windowTarget,
                        bool doubleBuffer, bool forceGDIChoice, bool stereo)
{
    FormatTable table(dc);
    return BKChoosePixelFormat(table.formats, table.count, depthBits, colorBits, windowTarget,
                               doubleBuffer, forceGDIChoice, stereo);
}

// Any output pointer may be null when its value is not wanted. For a number outside 1 to count the
// result is false and the outputs keep their old values.
bool BKDescribePixelFormatFlags(const BKPixelFormatDescriptor* formats, int count, int pixelFormat,
                                int* depthBits, int* colorBits, bool* doubleBuffer,
                                int8_t* acceleration, bool* drawToBitmap, bool* stereo)
{
    if (!formats || pixelFormat < 1 || pixelFormat > count)
        return false;
    const BKPixelFormatDescriptor& pfd = formats[pixelFormat - 1];
    if (depthBits)
        *depthBits = pfd.cDepthBits;
    if (colorBits)
        *colorBits = pfd.cColorBits;
    if (doubleBuffer)
        *doubleBuffer = (pfd.dwFlags & BK_PFD_DOUBLEBUFFER) != 0;
    if (acceleration)
    {
        // The generic flag is tested first because the accelerated flag only refines it: without
        // BK_PFD_GENERIC_FORMAT the other flag is not looked at.
        if (!(pfd.dwFlags & BK_PFD_GENERIC_FORMAT))
            *acceleration = BK_PF_NOT_GENERIC;
        else if (pfd.dwFlags & BK_PFD_GENERIC_ACCELERATED)
            *acceleration = BK_PF_GENERIC_ACCELERATED;
        else
            *acceleration = BK_PF_GENERIC;
    }
    if (drawToBitmap)
        *drawToBitmap = (pfd.dwFlags & BK_PFD_DRAW_TO_BITMAP) != 0;
    if (stereo)
        *stereo = (pfd.dwFlags & BK_PFD_STEREO) != 0;
    return true;
}

bool BKDescribePixelFormatFlags(const BKDeviceContext& dc, int pixelFormat, int* depthBits,
                                int* colorBits, bool* doubleBuffer, int8_t* acceleration,
                                bool* drawToBitmap, bool* stereo)
{
    FormatTable table(dc);
    return BKDescribePixelFormatFlags(table.formats, table.count, pixelFormat, depthBits, colorBits,
                                      doubleBuffer, acceleration, drawToBitmap, stereo);
}

// ---------------------------------------------------------------------------------------
// Version text and renderer

void BKParseRenderContextVersion(const char* text, int& major, int& minor)
{
    // A text that cannot be parsed counts as OpenGL 1.0, so later version checks choose the most
    // basic path.
    if (!BKParseGLVersion(text, major, minor))
    {
        major = 1;
        minor = 0;
    }
}

// Recognises the software rasterisers of Mesa by a part of the renderer name. A null name counts
// as not generic.
bool BKIsGenericRenderer(const char* renderer)
{
    return renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                        std::strstr(renderer, "swrast"));
}

// ---------------------------------------------------------------------------------------
// Current context of the thread

BKScopedRenderContext::BKScopedRenderContext(BKRenderContext& context)
    : m_pPrevious(BKGetCurrentRenderContext()), m_bCurrent(context.MakeCurrent())
{
}

// Restores the earlier context even if switching failed, since a failed MakeCurrent may already
// have released it. The earlier context must therefore outlive the scope. If none was current, the
// thread ends without one. The constructor has to read the earlier context before it switches, so
// m_pPrevious must stay declared ahead of m_bCurrent in the class.
BKScopedRenderContext::~BKScopedRenderContext()
{
    if (m_pPrevious)
        m_pPrevious->MakeCurrent();
    else
        BKReleaseCurrentRenderContext();
}

BKRenderContext* BKGetCurrentRenderContext()
{
    return t_currentContext;
}

// Only records the pointer and makes no EGL call; whoever uses it must have made the context
// current already.
void BKSetCurrentRenderContext(BKRenderContext* context)
{
    t_currentContext = context;
}

// The pointer itself is cleared by DoneCurrent of the context, not here.
void BKReleaseCurrentRenderContext()
{
    if (BKRenderContext* context = t_currentContext)
        context->DoneCurrent();
}

// ---------------------------------------------------------------------------------------
// BKRenderContext

BKRenderContext::BKRenderContext()
    : BKErrorBase(false), m_bAutoDelete(true), m_bEnabled(true), m_bDrawnOnce(false),
      m_bDoubleBuffered(false), m_bDrawToBitmap(false), m_bStereo(false), m_iGLMajor(1),
      m_iGLMinor(0)
{
    SetClassName("*BKRenderContext");
}

bool BKRenderContext::CountPrimitivesToFlush(int64_t primitives)
{
    // The driver also keeps the state of every draw: a draw of few primitives counts as 32.
    m_iUnflushedPrimitives += std::max<int64_t>(primitives, 32);
    // True tells the caller that a flush is due, and the count starts again from 0; any excess
    // over the limit is dropped. Ten draws of 5 primitives count as 320, not 50.
    if (m_iUnflushedPrimitives < kPrimitivesPerFlush)
        return false;
    m_iUnflushedPrimitives = 0;
    return true;
}

// Keeps the thread from holding a pointer to a destroyed context. It reaches only the pointer of
// the destroying thread, so a context current on another thread has to be released there first.
BKRenderContext::~BKRenderContext()
{
    if (t_currentContext == this)
        t_currentContext = nullptr;
}

// The minor number matters only when the major ones are equal: a recorded 3.1 satisfies 2.9 but
// not 3.2.
bool BKRenderContext::IsGLVersionAtLeast(unsigned major, unsigned minor) const
{
    const unsigned recordedMajor = static_cast<unsigned>(m_iGLMajor);
    const unsigned recordedMinor = static_cast<unsigned>(m_iGLMinor);
    return recordedMajor > major || (recordedMajor == major && recordedMinor >= minor);
}

void BKRenderContext::SetDrawBuffer(unsigned int buffer)
{
    glDrawBuffer(buffer);
}

// Like SetDrawBuffer and the two queries below, this acts on whatever context is current on the
// thread, so this one must be made current first.
BKString BKRenderContext::GetGLVersionString() const
{
    return GLString(GL_VERSION);
}

BKString BKRenderContext::GetGLVendorString() const
{
    return GLString(GL_VENDOR);
}

BKString BKRenderContext::GetGLRendererString() const
{
    return GLString(GL_RENDERER);
}

// Last step of each creation, once the handles are stored. Everything in it needs a current
// context. It ends by releasing the context, so after a creation the thread has no current
// context, not even the one it had before.
void BKRenderContext::InitAfterCreate()
{
    // If the context cannot be made current, the version recorded so far and the flags read from
    // the pixel format remain in force.
    if (!MakeCurrent())
        return;
    const GLubyte* version = glGetString(GL_VERSION);
    BKParseRenderContextVersion(reinterpret_cast<const char*>(version), m_iGLMajor, m_iGLMinor);
    // The driver may give a back buffer where none was asked (Mesa ignores a single-buffer
    // request for X windows); swapping must follow the drawable actually made.
    GLboolean doubleBuffered = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    m_bDoubleBuffered = doubleBuffered == GL_TRUE;
    // A context object loads its entry points once; a second creation on the same object finds
    // them loaded.
    if (!BKOGLExtensions::IsLoaded(&m_extensions))
        m_extensions.Load();
    BKInstallImageGLFunctions();
    BKReleaseCurrentRenderContext();
}

// ---------------------------------------------------------------------------------------
// BKRenderContextWin

BKRenderContextWin::BKRenderContextWin()
    : m_hWnd(0), m_pXDisplay(nullptr), m_pDisplay(nullptr), m_pContext(nullptr),
      m_pSurface(nullptr), m_hDC(nullptr), m_bDCPerMakeCurrent(false), m_iPixelFormat(0),
      m_cAcceleration(0), m_pPBuffer(nullptr), m_bSwapIntervalSet(false), m_bWindowResized(false),
      m_bSwappedSinceUse(false)
{
    SetClassName("BKRenderContextWin");
}

// Destroy is named with its class because virtual dispatch in a destructor does not reach a
// derived class anyway.
BKRenderContextWin::~BKRenderContextWin()
{
    BKRenderContextWin::Destroy();
    Clear();
}

// Forgets the handles without releasing them, so it may only follow their release or their
// absence. The flags of the base class, such as double buffering, and the recorded GL version are
// not reset.
void BKRenderContextWin::Clear()
{
    m_hWnd = 0;
    m_pXDisplay = nullptr;
    m_pDisplay = nullptr;
    m_pContext = nullptr;
    m_pSurface = nullptr;
    m_hDC = nullptr;
    m_bDCPerMakeCurrent = false;
    m_iPixelFormat = 0;
    m_pixelFormat = BKPixelFormatDescriptor();
    m_cAcceleration = 0;
    m_pPBuffer = nullptr;
    m_bSwapIntervalSet = false;
    m_bWindowResized = false;
    m_bSwappedSinceUse = false;
}

// A window context has no m_hDC while it is not current, so the window handle stands in for it;
// off-screen contexts keep m_hDC throughout. Between DoCreate and the storing of either handle the
// answer is still false.
bool BKRenderContextWin::IsCreated() const
{
    return m_pContext && m_iPixelFormat > 0 && (m_hWnd || m_hDC);
}

bool BKRenderContextWin::IsValid() const
{
    if (!IsCreated())
        return false;
    if (!m_hWnd)
        return true;
    // The visual itself is not used. The query serves to ask whether the window still exists, as
    // it can be destroyed while the context lives on.
    unsigned long visual = 0;
    return m_bDCPerMakeCurrent && KavX11GetWindowVisual(m_pXDisplay, m_hWnd, visual);
}

bool BKRenderContextWin::IsOffscreen() const
{
    return m_bDrawToBitmap || m_pPBuffer;
}

bool BKRenderContextWin::DescribePixelFormat(BKPixelFormatDescriptor& format) const
{
    if (!IsCreated())
        return false;
    format = m_pixelFormat;
    // Only one of the two surfaces is set: m_pPBuffer after CreatePBuffer, m_pSurface after the
    // other creations.
    void* surface = m_pPBuffer ? m_pPBuffer : m_pSurface;
    // The back-buffer flag is taken from the surface really made, which may differ from the chosen
    // format. If the query fails, the flag of the format stays.
    if (bool backBuffer = false; KavEGLQuerySurfaceBackBuffer(m_pDisplay, surface, backBuffer))
        format.dwFlags = backBuffer ? format.dwFlags | BK_PFD_DOUBLEBUFFER
                                    : format.dwFlags & ~uint32_t(BK_PFD_DOUBLEBUFFER);
    return true;
}

bool BKRenderContextWin::IsCurrent() const
{
    return t_currentContext == this;
}

void BKRenderContextWin::ReadPixelFormatFlags(const BKDeviceContext& dc)
{
    // m_iPixelFormat is a position in the table built for dc, so dc must have the display and
    // visual the context was created with. Depth and colour are not wanted, hence the null
    // pointers.
    BKDescribePixelFormatFlags(dc, m_iPixelFormat, nullptr, nullptr, &m_bDoubleBuffered,
                               &m_cAcceleration, &m_bDrawToBitmap, &m_bStereo);
}

// Releases what a creation made so far and forgets it.
void BKRenderContextWin::ReleaseCreated()
{
    // Unlike Destroy this does not go through DoneCurrent: it is for a creation that failed before
    // the context was made current through this class.
    if (m_pContext)
        KavEGLDestroyContext(m_pDisplay, m_pContext);
    KavEGLDestroySurface(m_pDisplay, m_pSurface);
    KavEGLDestroySurface(m_pDisplay, m_pPBuffer);
    Clear();
}

// Makes context and surface for the window and bitmap creations. Members are set only after both
// exist, so a failure leaves the object as empty as before. The format number must come from a
// search over the same dc.
bool BKRenderContextWin::DoCreate(const BKDeviceContext& dc, int pixelFormat)
{
    if (IsCreated())
        return false;
    FormatTable table(dc);
    if (table.IsEmpty() || pixelFormat < 1 || pixelFormat > table.count)
        return SetError(BK_LOCATION("BKRenderContextWin::DoCreate()"), 1903,
                        "Failed to set the specified pixel format");
    const BKPixelFormatDescriptor& pfd = table.formats[pixelFormat - 1];

    void* context = KavEGLCreateContext(dc.display, pfd.configId);
    if (!context)
        return SetError(BK_LOCATION("BKRenderContextWin::DoCreate()"), 1904,
                        "Creation of rendering context failed. (error code: %u)", KavEGLGetError());
    void* surface = nullptr;
    // A format without the double-buffer flag asks for a single-buffered window surface;
    // InitAfterCreate later checks what the driver made of it.
    if (dc.window)
        surface = KavEGLCreateWindowSurface(dc.display, pfd.configId, dc.window,
                                            !(pfd.dwFlags & BK_PFD_DOUBLEBUFFER));
    else
    {
        // Sizes beyond what the context can draw are refused, never clamped.
        int maxWidth = 0;
        int maxHeight = 0;
        // If the limit cannot be measured or the size is too large, surface stays null and the
        // common error path below handles it. A size equal to the limit is accepted.
        if (KavEGLQueryMaxViewport(dc.display, pfd.configId, context, maxWidth, maxHeight) &&
            dc.width <= maxWidth && dc.height <= maxHeight)
            surface = KavEGLCreatePbufferSurface(dc.display, pfd.configId, dc.width, dc.height);
    }
    if (!surface)
    {
        // The context is not in a member yet, so neither Destroy nor the destructor would release
        // it.
        KavEGLDestroyContext(dc.display, context);
        return SetError(BK_LOCATION("BKRenderContextWin::DoCreate()"), 1903,
                        "Failed to set the specified pixel format");
    }
    m_pDisplay = dc.display;
    m_pContext = context;
    m_pSurface = surface;
    m_iPixelFormat = pixelFormat;
    // Copied, because the table is freed when this function returns.
    m_pixelFormat = pfd;
    BKDescribePixelFormatFlags(table.formats, table.count, pixelFormat, nullptr, nullptr,
                               &m_bDoubleBuffered, &m_cAcceleration, &m_bDrawToBitmap, &m_bStereo);
    return true;
}

bool BKRenderContextWin::Create(const BKNativeWindow& window, int depthBits, int colorBits,
                                bool doubleBuffer, bool forceSoftware, bool stereo)
{
    if (IsCreated())
        return false;
    BKDeviceContext dc;
    dc.display = KavEGLGetX11Display(window.xDisplay);
    dc.window = window.window;
    // The visual read here limits the format search to configs that can draw in this window. The
    // same call fails for a window that no longer exists.
    if (!dc.display || !KavX11GetWindowVisual(window.xDisplay, window.window, dc.visualId))
        return SetError(BK_LOCATION("BKRenderContextWin::Create()"), 1901,
                        "Failed to get device context from window handle.");

    // Forcing software skips the hardware search; otherwise software is used only if no hardware
    // format is found.
    const int format =
        forceSoftware
            ? BKFindSoftwarePixelFormat(dc, depthBits, colorBits, doubleBuffer)
            : BKChoosePixelFormat(dc, depthBits, colorBits, true, doubleBuffer, false, stereo);
    if (format == 0)
        return SetError(BK_LOCATION("BKRenderContextWin::Create()"), 1902,
                        "Failed to choose a pixel format");
    if (!DoCreate(dc, format))
        return SetErrorChained(BK_LOCATION("BKRenderContextWin::Create()"), 1904,
                               "Failed to create rendering context");

    // Stored after DoCreate has succeeded, because the window handle is what turns IsCreated true.
    // The X connection stays the caller's and must remain open, as each MakeCurrent asks it about
    // the window.
    m_hWnd = window.window;
    m_pXDisplay = window.xDisplay;
    // From now on m_hDC is set by MakeCurrent and cleared by DoneCurrent. This must be in place
    // before InitAfterCreate, which calls both.
    m_bDCPerMakeCurrent = true;
    InitAfterCreate();
    return true;
}

bool BKRenderContextWin::Create(BKMemoryDC* memoryDC, int depthBits, int colorBits)
{
    if (IsCreated())
        return false;
    BKDeviceContext dc;
    dc.display = KavEGLGetSurfacelessDisplay();
    if (memoryDC)
    {
        // The surface gets the size the memory DC has now. If a bitmap of another size is selected
        // later, FlushBitmap refuses to copy into it.
        dc.width = memoryDC->width;
        dc.height = memoryDC->height;
    }
    // The flag-matching search is asked for directly with a bitmap target. A null memory DC takes
    // the same error path as a failed search.
    const int format =
        memoryDC ? BKChoosePixelFormat(dc, depthBits, colorBits, false, false, true, false) : 0;
    if (format == 0)
        return SetError(BK_LOCATION("BKRenderContextWin::Create()"), 1905,
                        "Failed to choose a pixel format for offscreen rendering.");
    if (!DoCreate(dc, format))
        return SetErrorChained(BK_LOCATION("BKRenderContextWin::Create()"), 1905,
                               "Failed to create offscreen rendering context");
    // The caller keeps ownership of the memory DC, which must outlive the context because
    // FlushBitmap reads its bitmap through this pointer.
    m_hDC = memoryDC;
    m_bDCPerMakeCurrent = false;
    InitAfterCreate();
    return true;
}

// Releases whatever context is current on the thread, then builds in a fixed order: format,
// context, viewport limit, surface, size check. The context comes first because the limit is
// measured with it.
bool BKRenderContextWin::CreatePBuffer(const BKIntPair& size)
{
    BKReleaseCurrentRenderContext();
    // A context of an earlier creation is released rather than leaked.
    if (m_pContext)
        Destroy();

    BKDeviceContext dc;
    dc.display = KavEGLGetSurfacelessDisplay();
    PBufferFormatTable table(dc);
    const int format = table.format;
    if (format == 0)
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1905,
                        "Failed to choose a pixel format for p-buffer rendering.");
    const BKPixelFormatDescriptor& pfd = table.formats[format - 1];

    // Members are filled as soon as each handle exists, so that ReleaseCreated can free a partial
    // creation on any of the error paths. IsCreated stays false until m_hDC and the format number
    // are set at the end.
    m_pDisplay = dc.display;
    m_pContext = KavEGLCreateContext(dc.display, pfd.configId);
    if (!m_pContext)
    {
        // The error code is read before ReleaseCreated, whose own EGL calls could replace it.
        const unsigned int code = KavEGLGetError();
        ReleaseCreated();
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1904,
                        "Creation of p-buffer rendering context failed. (error code: %u)", code);
    }
    int maxWidth = 0;
    int maxHeight = 0;
    if (!KavEGLQueryMaxViewport(dc.display, pfd.configId, m_pContext, maxWidth, maxHeight))
    {
        const unsigned int code = KavEGLGetError();
        ReleaseCreated();
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1904,
                        "Failed to make current render context. (error code: %u)", code);
    }
    if (size.first > maxWidth || size.second > maxHeight)
    {
        ReleaseCreated();
        // No EGL call has failed at this point, so the code reported is 0.
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1904,
                        "Created p-buffer dimensions differ from requested. (error code: %u)", 0u);
    }
    m_pPBuffer = KavEGLCreatePbufferSurface(dc.display, pfd.configId, size.first, size.second);
    if (!m_pPBuffer)
    {
        const unsigned int code = KavEGLGetError();
        ReleaseCreated();
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1904,
                        "Creation of p-buffer failed. (error code: %u)", code);
    }
    int width = 0;
    int height = 0;
    // The caller gets exactly the size asked for or an error, so image code may rely on the
    // requested dimensions.
    if (!KavEGLQuerySurfaceSize(dc.display, m_pPBuffer, width, height) || width != size.first ||
        height != size.second)
    {
        const unsigned int code = KavEGLGetError();
        ReleaseCreated();
        return SetError(BK_LOCATION("BKRenderContextWin::CreatePBuffer()"), 1904,
                        "Created p-buffer dimensions differ from requested. (error code: %u)",
                        code);
    }
    // The p-buffer handle doubles as m_hDC, which is what makes IsCreated true without a window.
    // It is no BKMemoryDC, so code that casts m_hDC has to rule out p-buffers first, as
    // FlushBitmap does.
    m_hDC = m_pPBuffer;
    m_bDCPerMakeCurrent = false;
    m_iPixelFormat = format;
    m_pixelFormat = pfd;
    BKDescribePixelFormatFlags(table.formats, table.count, format, nullptr, nullptr,
                               &m_bDoubleBuffered, &m_cAcceleration, &m_bDrawToBitmap, &m_bStereo);
    InitAfterCreate();
    return true;
}

// Only looks for a suitable config; no context is made, so a creation can still fail after a true
// result.
bool BKRenderContextWin::IsPBufferAvailable()
{
    int configId = 0;
    return FindPBufferConfig(KavEGLGetSurfacelessDisplay(), configId);
}

void BKRenderContextWin::PrepareOffscreen(const BKIntPair& imageSize)
{
    // Negative sizes count as 0. The product is formed in 64 bits, since 50000 by 50000 is
    // 2500000000 and does not fit into a 32-bit int.
    KavEGLPrepareSurfacelessDisplay(int64_t(std::max(imageSize.first, 0)) *
                                    std::max(imageSize.second, 0));
}

bool BKRenderContextWin::IsPBufferSupported() const
{
    return BKRenderContext::IsPBufferSupported() || IsPBufferAvailable();
}

bool BKRenderContextWin::GetMaxOffscreenSize(BKIntPair& size)
{
    // The limits belong to the driver of the process's surfaceless display, which lives as
    // long as the process: measured once, then kept.
    static std::mutex mutex;
    static BKIntPair known(0, 0);
    std::lock_guard lock(mutex);
    // A positive width marks a finished measurement. Failures are not remembered, so the next call
    // tries again. The lock is held during the measurement too, so a second thread waits and then
    // takes the stored size.
    if (known.first > 0)
    {
        size = known;
        return true;
    }
    void* display = KavEGLGetSurfacelessDisplay();
    int configId = 0;
    if (!FindPBufferConfig(display, configId))
        return false;
    int width = 0;
    int height = 0;
    // A p-buffer context made before (a view widget's without a display) measured the
    // viewport limit already; otherwise a context is made for the measurement.
    if (!KavEGLKnownMaxViewport(display, configId, width, height))
    {
        void* context = KavEGLCreateContext(display, configId);
        if (!context)
            return false;
        const bool measured = KavEGLQueryMaxViewport(display, configId, context, width, height);
        // Destroyed before the result is tested, so a failed measurement does not leak the
        // context.
        KavEGLDestroyContext(display, context);
        if (!measured)
            return false;
    }
    int pbufferWidth = 0;
    int pbufferHeight = 0;
    if (!KavEGLQueryMaxPbuffer(display, configId, pbufferWidth, pbufferHeight))
        return false;
    // An image has to fit both limits, taken per dimension: a viewport of 16384 by 16384 and a
    // p-buffer limit of 8192 by 16384 give 8192 by 16384.
    known = BKIntPair(std::min(width, pbufferWidth), std::min(height, pbufferHeight));
    size = known;
    return true;
}

bool BKRenderContextWin::FlushBitmap()
{
    // A bitmap context draws into its own surface and keeps the caller's memory DC.
    if (m_hWnd || m_pPBuffer || !m_pContext || !m_pSurface || !m_hDC)
        return false;
    // The cast holds because windows and p-buffers were turned away above, which leaves contexts
    // whose m_hDC is the caller's memory DC.
    BKDIBSection* bitmap = static_cast<BKMemoryDC*>(m_hDC)->bitmap;
    int width = 0;
    int height = 0;
    if (!bitmap || !bitmap->GetBits() ||
        !KavEGLQuerySurfaceSize(m_pDisplay, m_pSurface, width, height))
        return false;
    const BKBitmapInfoHeader& header = bitmap->GetHeader();
    // Pixels are copied straight into the bitmap's memory, so its layout must match the surface
    // exactly. A top-down bitmap has a negative biHeight and fails the height test. At 24 bits a
    // row of 5 pixels takes 15 bytes and is padded to 16.
    if (header.biBitCount != 24 || header.biCompression != BK_BI_RGB || header.biWidth != width ||
        header.biHeight != height)
        return false;
    // Whatever context was current before comes back when this function returns, on the error path
    // as well.
    BKScopedRenderContext current(*this);
    if (!current.IsCurrent())
        return false;
    glFinish();
    // GL's rows at alignment 4 are the bitmap's rows: bottom-up, padded to 4 bytes.
    return BKReadPixels(0, 0, width, height, !m_bDoubleBuffered, GL_BGR, 4, bitmap->GetBits());
}

// Switches the thread to this context. An already current context only handles a pending resize.
// Otherwise the old context is released first through its own DoneCurrent, so that it can drop its
// device handle; if a later step fails, the thread is left without a current context.
bool BKRenderContextWin::MakeCurrent()
{
    if (IsCurrent())
    {
        FollowWindowSize();
        return true;
    }
    if (t_currentContext)
        t_currentContext->DoneCurrent();
    if (!m_pContext)
        return SetError(BK_LOCATION("BKRenderContextWin::MakeCurrent()"), 1906, "");
    if (m_bDCPerMakeCurrent)
    {
        // A window may have been destroyed since the last use, so its existence is checked before
        // EGL is given its surface.
        unsigned long visual = 0;
        if (!m_pSurface || !KavX11GetWindowVisual(m_pXDisplay, m_hWnd, visual))
            return SetError(BK_LOCATION("BKRenderContextWin::MakeCurrent()"), 1901,
                            "Failed to get device context from window handle.");
        m_hDC = m_pSurface;
    }
    void* surface = m_pPBuffer ? m_pPBuffer : m_pSurface;
    if (!KavEGLMakeCurrent(m_pDisplay, surface, m_pContext))
    {
        // Undoes the assignment above, keeping the rule that a window context has m_hDC only while
        // current.
        if (m_bDCPerMakeCurrent)
            m_hDC = nullptr;
        return SetError(BK_LOCATION("BKRenderContextWin::MakeCurrent()"), 1906, "");
    }
    // Recorded only after EGL has agreed; from here on IsCurrent answers true.
    t_currentContext = this;
    // The swap interval applies to the surface current on the thread, so it can be set only after
    // the switch. With 0 a swap does not wait for the display's refresh. The flag takes the result
    // of the call, so a failed attempt is repeated at the next MakeCurrent.
    if (m_bDCPerMakeCurrent && !m_bSwapIntervalSet)
        m_bSwapIntervalSet = KavEGLSetSwapInterval(m_pDisplay, 0);
    FollowWindowSize();
    return true;
}

// Only leaves a note, which the next MakeCurrent acts on, so the context need not be current here.
// Off-screen contexts ignore it.
void BKRenderContextWin::NotifyWindowResized()
{
    if (m_hWnd)
        m_bWindowResized = true;
}

// Runs on each MakeCurrent, including one on an already current context. The extra swap is made
// only when a resize was noted and no successful swap followed the last MakeCurrent; a frame that
// ended with a swap needs none.
void BKRenderContextWin::FollowWindowSize()
{
    // The swap shows what the old buffers hold until the frame that follows replaces it.
    if (m_bWindowResized && !m_bSwappedSinceUse && m_bDoubleBuffered && m_hDC)
        KavEGLSwapBuffers(m_pDisplay, m_pSurface);
    // Both notes are cleared even if no swap was made, so one resize is handled once and the swap
    // record starts afresh for the coming frame.
    m_bWindowResized = false;
    m_bSwappedSinceUse = false;
}

// Does nothing unless this context is the current one of the calling thread, so it cannot release
// another context by mistake. A window context also gives up m_hDC, after which SwapBuffers has no
// effect until the next MakeCurrent.
void BKRenderContextWin::DoneCurrent()
{
    if (!IsCurrent())
        return;
    KavEGLReleaseCurrent(m_pDisplay);
    t_currentContext = nullptr;
    if (m_bDCPerMakeCurrent)
        m_hDC = nullptr;
}

// With a back buffer the finish argument is not used. Without one there is nothing to swap, and
// finish decides whether to wait until GL has completed the drawing.
void BKRenderContextWin::SwapBuffers(bool finish)
{
    if (m_bDoubleBuffered)
    {
        if (m_hDC)
            m_bSwappedSinceUse =
                KavEGLSwapBuffers(m_pDisplay, m_pPBuffer ? m_pPBuffer : m_pSurface);
    }
    else if (finish)
        glFinish();
}

// Released before it is destroyed, because EGL puts off the deletion of a context that is still
// current. DoneCurrent works only on the calling thread, so a context current elsewhere must be
// released there beforehand. Clear comes last, as it wipes the handles the calls above need.
void BKRenderContextWin::Destroy()
{
    if (m_pContext)
    {
        BKRenderContextWin::DoneCurrent();
        KavEGLDestroyContext(m_pDisplay, m_pContext);
        m_pContext = nullptr;
    }
    KavEGLDestroySurface(m_pDisplay, m_pSurface);
    KavEGLDestroySurface(m_pDisplay, m_pPBuffer);
    Clear();
}
