// The flipbook: animation frames rendered once into textures through a framebuffer object
// and replayed as a screen-filling quad while their modification stamp is still current.
#pragma once

#include "BKOFramebuffer.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"

#include <cstdint>

class BKRenderContext;

// Whether the flipbook can run on the context: not null, not stereo, framebuffer objects.
bool BKIsFlipbookPossible(BKRenderContext* ctx);

// One process-wide counter, 0 at start; each call returns the next value.
unsigned int BKNewModificationStamp();

// The most memory the frames of one flipbook may take, counted at four bytes a pixel (what a
// driver keeps of an RGB texture). A step count from a file can ask for any number of frames;
// a set-up beyond it is refused, and the view draws live.
constexpr int64_t BK_FLIPBOOK_MEMORY_BUDGET = int64_t(512) << 20;
constexpr int64_t BK_FLIPBOOK_BYTES_PER_PIXEL = 4;

// Side length of the recording marker image (RGBA, rows bottom-up).
enum : int
{
    BK_FLIPBOOK_MARKER_SIZE = 14,
};
// The recording marker of frame n: a filled disc, bright red for even n, darker for odd n.
void BKGetFlipbookMarkerImage(int n,
                              uint8_t rgba[BK_FLIPBOOK_MARKER_SIZE * BK_FLIPBOOK_MARKER_SIZE * 4]);

// Texture creation parameters (GL enums); defaults of a plain RGB texture.
struct BKTextureParameters
{
    int m_iMinFilter = 0x2601;       // GL_LINEAR
    int m_iMagFilter = 0x2601;       // GL_LINEAR
    int m_iWrapS = 0x2900;           // GL_CLAMP
    int m_iWrapT = 0x2900;           // GL_CLAMP
    unsigned int m_uTarget = 0x0DE1; // GL_TEXTURE_2D
    int m_iLevel = 0;
    int m_iInternalFormat = 0x1907; // GL_RGB
    int m_iBorder = 0;
    unsigned int m_uFormat = 0x1907; // GL_RGB
    unsigned int m_uType = 0x1401;   // GL_UNSIGNED_BYTE
    const void* m_pData = nullptr;
};

// Whether the driver accepts a texture of this size and format (proxy texture test); needs
// a current context.
bool BKCanCreateTexture(int width, int height, const BKTextureParameters& parameters);

// Storage calls (texture images, render buffers) that the driver cannot back report
// GL_OUT_OF_MEMORY and leave the object without storage. Clear the error flags before such
// a call; afterwards true unless one of them says the memory ran out.
void BKClearGLErrors();
bool BKGLStorageAllocated();

// One frame of the flipbook: a 2D texture with its size, stamp and dirty flag.
class BKFlipbookAnimTexture
{
public:
    BKFlipbookAnimTexture() = default;
    virtual ~BKFlipbookAnimTexture() = default;
    BKFlipbookAnimTexture(const BKFlipbookAnimTexture&) = delete;
    BKFlipbookAnimTexture& operator=(const BKFlipbookAnimTexture&) = delete;

    bool Create(int width, int height, const BKTextureParameters& parameters);
    bool Delete();
    bool Bind();
    void RestoreBinding(bool restore);
    bool IsBound() const;

    unsigned int GetName() const { return m_uTexture; }
    bool IsCreated() const { return m_bCreated; }
    bool IsDirty() const { return m_bDirty; }
    void SetDirty(bool dirty) { m_bDirty = dirty; }
    unsigned int GetStamp() const { return m_uStamp; }
    void SetStamp(unsigned int stamp) { m_uStamp = stamp; }
    BKIntPair GetSize() const { return BKIntPair(m_iWidth, m_iHeight); }
    int GetHeight() const { return m_iHeight; }

private:
    unsigned int m_uTexture = 0;
    unsigned int m_uSavedBinding = 0;
    bool m_bCreated = false;
    bool m_bDirty = true;
    unsigned int m_uStamp = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

typedef BKAEX<BKFlipbookAnimTexture, BKANRC, BKADP, BKANP> BKFlipbookAnimTexturePtrArray;

// The frame cache of one draw context. GL objects are released only by Release, which must
// run with the owning render context before the flipbook or the context goes away.
class BKFlipbookAnimation
{
public:
    BKFlipbookAnimation() = default;
    virtual ~BKFlipbookAnimation() { Reset(); }
    BKFlipbookAnimation(const BKFlipbookAnimation&) = delete;
    BKFlipbookAnimation& operator=(const BKFlipbookAnimation&) = delete;

    bool SetEnabled(BKRenderContext* ctx, bool enable);
    bool IsEnabled() const { return m_bEnabled; }

    // Frames of count x width x height; unchanged count and size only mark every frame
    // dirty. Any failure, and frames beyond the memory budget, leave the flipbook released
    // and disabled.
    bool Setup(BKRenderContext* ctx, int count, int width, int height);
    bool SetupSize(BKRenderContext* ctx, int count, const BKIntPair& size)
    {
        return Setup(ctx, count, size.first, size.second);
    }
    bool SetupIfResized(BKRenderContext* ctx, int width, int height);
    bool SetNumFrames(BKRenderContext* ctx, int count);

    // Frame queries; an index outside the frames answers false.
    bool IsFrameReady(int n, unsigned int stamp) const;
    bool IsFrameDirty(int n) const;
    bool SetFrameDirty(int n, bool dirty);
    void SetAllFramesDirty();

    // Redirects drawing into frame n until EndRenderFrame.
    bool BeginRenderFrame(BKRenderContext* ctx, int n, unsigned int stamp);
    bool EndRenderFrame(BKRenderContext* ctx, bool dirty);
    bool EndRenderFrameDirty(BKRenderContext* ctx) { return EndRenderFrame(ctx, true); }
    bool IsRenderingFrame() const { return m_iRenderingFrame >= 0; }

    // Draws frame n over the whole viewport, with the recording marker on request. Leaves
    // depth test and depth mask on and lighting off.
    bool DrawFrame(BKRenderContext* ctx, int n, bool marker);

    void Release(BKRenderContext* ctx);
    // Deletes the frame, framebuffer and depth-buffer objects without releasing their GL
    // resources, and returns to disabled and empty.
    void Reset();
    BKIntPair GetSize() const { return BKIntPair(m_iWidth, m_iHeight); }
    int GetFrameCount() const { return m_apFrames.GetCount(); }

private:
    bool IsValidFrame(int n) const { return n >= 0 && n < m_apFrames.GetCount(); }

    BKFlipbookAnimTexturePtrArray m_apFrames;
    BKRenderBufferObject* m_pDepthBuffer = nullptr;
    BKFrameBufferObject* m_pFrameBuffer = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iRenderingFrame = -1;
    bool m_bEnabled = false;
};
