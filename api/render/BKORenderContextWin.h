// Render contexts: one OpenGL context with the drawable it renders into (an X window, a
// memory bitmap or a p-buffer), the choice of its pixel format and the render context
// current on each thread. Contexts are EGL ones: windows on the X11 display of the view's
// connection, bitmaps and p-buffers on the surfaceless display.
#pragma once

#include "BKOError.h"
#include "BKOOGLExtensions.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOValues.h"

#include <cstdint>

class BKDIBSection;
class BKIntArray;

// An X window id; 0 is none.
typedef unsigned long BKHWND;
// The device context a render context draws through: the EGL surface of a window (while
// current) or of a p-buffer, or the caller's memory DC of a bitmap context.
typedef void* BKHDC;

// Pixel-format flags and pixel types of the descriptor records.
enum : uint32_t
{
    BK_PFD_DOUBLEBUFFER = 0x00000001,
    BK_PFD_STEREO = 0x00000002,
    BK_PFD_DRAW_TO_WINDOW = 0x00000004,
    BK_PFD_DRAW_TO_BITMAP = 0x00000008,
    BK_PFD_SUPPORT_OPENGL = 0x00000020,
    BK_PFD_GENERIC_FORMAT = 0x00000040,
    BK_PFD_GENERIC_ACCELERATED = 0x00001000,
};
enum : uint8_t
{
    BK_PFD_TYPE_RGBA = 0,
    BK_PFD_TYPE_COLORINDEX = 1,
};

// One pixel format: an EGL config (a window format without BK_PFD_DOUBLEBUFFER asks for a
// single-buffered surface). A zeroed record never qualifies in a choice. cColorBits, which
// the choices compare, leaves alpha out; cBufferBits is the config's whole colour buffer.
// A slow config is one its driver marks as such (EGL_SLOW_CONFIG).
struct BKPixelFormatDescriptor
{
    uint32_t dwFlags = 0;
    uint8_t iPixelType = 0;
    uint8_t cColorBits = 0;
    uint8_t cRedBits = 0;
    uint8_t cGreenBits = 0;
    uint8_t cBlueBits = 0;
    uint8_t cAlphaBits = 0;
    uint8_t cBufferBits = 0;
    uint8_t cDepthBits = 0;
    uint8_t cStencilBits = 0;
    bool bSlowConfig = false;
    int configId = 0;
    unsigned long nativeVisualId = 0;
};

// Acceleration of a pixel format.
enum BKPixelFormatAcceleration : int8_t
{
    BK_PF_GENERIC = 0,
    BK_PF_NOT_GENERIC = 1,
    BK_PF_GENERIC_ACCELERATED = -1,
};

// What the pixel-format functions enumerate and a creation draws into: an EGL display,
// optionally limited to the configs of one X visual, with the X window of a window target
// or the size of an off-screen one.
struct BKDeviceContext
{
    void* display = nullptr;
    unsigned long visualId = 0; // 0: every config
    BKHWND window = 0;
    int width = 0;
    int height = 0;
};

// The memory DC of a bitmap target: the size in pixels of the bitmap selected into it and
// that bitmap, whose rows a flush of the context fills (none: the DC only has a size).
struct BKMemoryDC
{
    int width = 0;
    int height = 0;
    BKDIBSection* bitmap = nullptr;
};

// Selects a bitmap (or none) into the DC, whose size becomes the bitmap's; returns the
// bitmap it held before.
BKDIBSection* BKSelectBitmap(BKMemoryDC& dc, BKDIBSection* bitmap);

// The X window of a view: its display connection (an Xlib Display*) and window id.
struct BKNativeWindow
{
    void* xDisplay = nullptr;
    BKHWND window = 0;
};

class BKRenderContext : public BKObject, public BKErrorBase
{
public:
    BKRenderContext();
    ~BKRenderContext() override;
    BKRenderContext(const BKRenderContext&) = delete;
    BKRenderContext& operator=(const BKRenderContext&) = delete;

    virtual bool IsAutoDelete() const { return m_bAutoDelete; }
    virtual void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
    // A flag of the context's owner, true from creation; a view widget clears it for the
    // context it made.
    virtual void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    // Whether the context serves the pictures of one export, so that nothing drawn into it
    // is kept for a later frame; false from creation.
    void SetDrawnOnce(bool once) { m_bDrawnOnce = once; }
    bool IsDrawnOnce() const { return m_bDrawnOnce; }
    // A software driver keeps every primitive it is handed until a flush: the drawings of
    // many primitives count each draw here and flush when this answers true, each time the
    // count since the last such flush reaches kPrimitivesPerFlush, so that the memory held
    // stays bounded without a flush per draw of a small part (which wakes every rasterizer
    // thread).
    static constexpr int kPrimitivesPerFlush = 4096;
    bool CountPrimitivesToFlush(int64_t primitives);
    virtual bool IsCreated() const = 0;
    virtual void Destroy() = 0;
    virtual bool MakeCurrent() = 0;
    virtual void DoneCurrent() = 0;
    virtual bool IsCurrent() const = 0;
    virtual void SwapBuffers(bool finish) = 0;
    virtual bool IsDoubleBuffered() const { return m_bDoubleBuffered; }
    virtual bool IsOffscreen() const { return m_bDrawToBitmap; }
    virtual bool IsStereo() const { return m_bStereo; }
    // The colour buffer that following drawing goes to (glDrawBuffer); the context must be
    // current.
    virtual void SetDrawBuffer(unsigned int buffer);
    virtual BKHWND GetHWND() const = 0;
    virtual BKHDC GetHDC() const = 0;
    virtual bool IsValid() const = 0;
    // The pixel format of the created context as its drawable has it; false when there is
    // none to describe.
    virtual bool DescribePixelFormat(BKPixelFormatDescriptor& format) const { return false; }

    bool IsGLVersionAtLeast(unsigned major, unsigned minor) const;
    int GetGLMajorVersion() const { return m_iGLMajor; }
    int GetGLMinorVersion() const { return m_iGLMinor; }
    // glGetString texts; the context must be current.
    BKString GetGLVersionString() const;
    BKString GetGLVendorString() const;
    BKString GetGLRendererString() const;
    BKOGLExtensions* GetExtensions() { return &m_extensions; }
    const BKOGLExtensions* GetExtensions() const { return &m_extensions; }
    // Whether off-screen p-buffer contexts can be made besides this one: by default when
    // its extension loader has the p-buffer group.
    virtual bool IsPBufferSupported() const { return BKOGLExtensions::HasPBuffer(&m_extensions); }

protected:
    // Last step of every successful creation: version, extensions, nothing left current.
    void InitAfterCreate();

    bool m_bAutoDelete;
    bool m_bEnabled;
    bool m_bDrawnOnce;
    int64_t m_iUnflushedPrimitives = 0;
    bool m_bDoubleBuffered;
    bool m_bDrawToBitmap;
    bool m_bStereo;
    int m_iGLMajor;
    int m_iGLMinor;
    BKOGLExtensions m_extensions;
};

class BKRenderContextWin : public BKRenderContext
{
public:
    BKRenderContextWin();
    ~BKRenderContextWin() override;

    // Window context on an X window.
    bool Create(const BKNativeWindow& window, int depthBits, int colorBits, bool doubleBuffer,
                bool forceSoftware, bool stereo);
    // Bitmap context drawing into an off-screen buffer of the memory DC's size; the DC
    // belongs to the caller and must outlive the context.
    bool Create(BKMemoryDC* memoryDC, int depthBits, int colorBits);
    // P-buffer context of the size (first width, second height).
    bool CreatePBuffer(const BKIntPair& size);
    // Completes the drawing of a bitmap context into the bitmap selected into its memory
    // DC: glFinish, then the rows read into it. False (nothing read) for another kind of
    // context, without a 24-bit bitmap of the context's size, or when the context cannot
    // be made current; the thread's current context is restored.
    bool FlushBitmap();
    // Context and drawable on the device with the 1-based pixel format.
    bool DoCreate(const BKDeviceContext& dc, int pixelFormat);
    void ReadPixelFormatFlags(const BKDeviceContext& dc);
    int GetPixelFormat() const { return m_iPixelFormat; }
    int GetAcceleration() const { return m_cAcceleration; }
    // Forgets every handle without releasing it.
    void Clear();

    bool IsCreated() const override;
    void Destroy() override;
    bool MakeCurrent() override;
    void DoneCurrent() override;
    bool IsCurrent() const override;
    void SwapBuffers(bool finish) override;
    bool IsOffscreen() const override;
    BKHWND GetHWND() const override { return m_hWnd; }
    BKHDC GetHDC() const override { return m_hDC; }
    bool IsValid() const override;
    // The format it was made with (off-screen formats are the p-buffer configs'), double
    // buffering as its surface renders: into a back buffer or not.
    bool DescribePixelFormat(BKPixelFormatDescriptor& format) const override;
    // P-buffers are made on the surfaceless display whatever display this context is on.
    bool IsPBufferSupported() const override;
    // The owner of a window context tells it when the window changed size: Mesa's software
    // driver gives a window's buffers its size only at their first use after a swap, so a
    // frame drawn into buffers sized before the change fills a corner of the window. The
    // next make-current then swaps once, before the frame, when no swap followed their use.
    void NotifyWindowResized();

    // Null-safe handle queries.
    static BKHWND GetHWND(const BKRenderContextWin* context)
    {
        return context ? context->m_hWnd : 0;
    }
    static BKHDC GetHDC(const BKRenderContextWin* context)
    {
        return context ? context->m_hDC : nullptr;
    }

    // Whether off-screen p-buffer contexts can be made: the surfaceless display exists and
    // offers an RGBA 8888 p-buffer config with 24 depth bits.
    static bool IsPBufferAvailable();
    // Starts making the off-screen display in the background, for a program that will
    // draw an image of that size off screen soon (the command-line snapshot): the driver
    // loads meanwhile, set up for the image's size.
    static void PrepareOffscreen(const BKIntPair& imageSize);
    // Largest image an off-screen (bitmap or p-buffer) context can hold: its
    // GL_MAX_VIEWPORT_DIMS within the largest p-buffer the driver makes. False when no
    // off-screen context can be made.
    static bool GetMaxOffscreenSize(BKIntPair& size);

private:
    void ReleaseCreated();
    // A use of a window context's buffers: after a resize they take the window's size.
    void FollowWindowSize();

    BKHWND m_hWnd;
    void* m_pXDisplay;
    void* m_pDisplay; // EGL display of the context
    void* m_pContext; // EGL context, owned
    void* m_pSurface; // window or bitmap surface, owned
    BKHDC m_hDC;
    bool m_bDCPerMakeCurrent;
    int m_iPixelFormat;
    BKPixelFormatDescriptor m_pixelFormat; // the format numbered m_iPixelFormat
    int8_t m_cAcceleration;
    void* m_pPBuffer; // p-buffer surface, owned
    bool m_bSwapIntervalSet;
    bool m_bWindowResized;   // the window changed size since its buffers were last used
    bool m_bSwappedSinceUse; // a swap followed the last use: the next use sizes the buffers
};

// Pixel-format descriptors of the device: a new[] array (delete[]) and its count, or null.
BKPixelFormatDescriptor* BKGetAvailablePixelFormats(const BKDeviceContext& dc, int& count);

// Choices over a descriptor table; results are 1-based format numbers or 0.
int BKPickPixelFormat(const BKPixelFormatDescriptor* formats, const BKIntArray& candidates,
                      int depthBits, int colorBits);
int BKFindHardwarePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                              int colorBits, bool doubleBuffer, bool stereo);
int BKFindSoftwarePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                              int colorBits, bool doubleBuffer);
int BKChoosePixelFormatGDI(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                           int colorBits, bool windowTarget, bool doubleBuffer, bool stereo);
int BKChoosePixelFormat(const BKPixelFormatDescriptor* formats, int count, int depthBits,
                        int colorBits, bool windowTarget, bool doubleBuffer, bool forceGDIChoice,
                        bool stereo);

// The same over the formats of a device.
int BKFindHardwarePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits,
                              bool doubleBuffer, bool stereo);
int BKFindSoftwarePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits,
                              bool doubleBuffer);
int BKChoosePixelFormatGDI(const BKDeviceContext& dc, int depthBits, int colorBits,
                           bool windowTarget, bool doubleBuffer, bool stereo);
int BKChoosePixelFormat(const BKDeviceContext& dc, int depthBits, int colorBits, bool windowTarget,
                        bool doubleBuffer, bool forceGDIChoice, bool stereo);

// Flags of a format of the table; every out may be null; false for a number outside it.
bool BKDescribePixelFormatFlags(const BKPixelFormatDescriptor* formats, int count, int pixelFormat,
                                int* depthBits, int* colorBits, bool* doubleBuffer,
                                int8_t* acceleration, bool* drawToBitmap, bool* stereo);
bool BKDescribePixelFormatFlags(const BKDeviceContext& dc, int pixelFormat, int* depthBits,
                                int* colorBits, bool* doubleBuffer, int8_t* acceleration,
                                bool* drawToBitmap, bool* stereo);

// Descriptors of EGL configs (out null: only the count): a window config gives a double-
// and a single-buffered window format, a p-buffer config a bitmap format; generic marks a
// software renderer, visualId (0: any) limits the window formats.
int BKDescribeEGLConfigs(const struct KavEGLConfigInfo* configs, int count, bool generic,
                         unsigned long visualId, BKPixelFormatDescriptor* out);

// Version of a GL_VERSION text as the extension loader reads it (BKParseGLVersion), 1.0
// without a usable ".".
void BKParseRenderContextVersion(const char* text, int& major, int& minor);
// Whether a GL_RENDERER text names a software rasteriser.
bool BKIsGenericRenderer(const char* renderer);

BKRenderContext* BKGetCurrentRenderContext();
void BKSetCurrentRenderContext(BKRenderContext* context);
void BKReleaseCurrentRenderContext();

// Makes a context current for a scope, then gives the thread its previous context back.
class BKScopedRenderContext
{
public:
    explicit BKScopedRenderContext(BKRenderContext& context);
    ~BKScopedRenderContext();
    BKScopedRenderContext(const BKScopedRenderContext&) = delete;
    BKScopedRenderContext& operator=(const BKScopedRenderContext&) = delete;
    bool IsCurrent() const { return m_bCurrent; }

private:
    BKRenderContext* m_pPrevious;
    bool m_bCurrent;
};
