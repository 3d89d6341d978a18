#include "BKOFlipbook.h"

#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <atomic>
#include <cstring>
#include <new>

bool BKIsFlipbookPossible(BKRenderContext* ctx)
{
    return ctx && !ctx->IsStereo() && BKHasFramebufferObject(ctx);
}

unsigned int BKNewModificationStamp()
{
    static std::atomic<unsigned int> s_counter{0};
    return s_counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void BKGetFlipbookMarkerImage(int n,
                              uint8_t rgba[BK_FLIPBOOK_MARKER_SIZE * BK_FLIPBOOK_MARKER_SIZE * 4])
{
    static constexpr int kRowWidths[BK_FLIPBOOK_MARKER_SIZE] = {6,  8,  10, 12, 14, 14, 14,
                                                                14, 14, 14, 12, 10, 8,  6};
    const uint8_t red = (n % 2 == 0) ? 255 : 168;
    std::memset(rgba, 0, BK_FLIPBOOK_MARKER_SIZE * BK_FLIPBOOK_MARKER_SIZE * 4);
    for (int row = 0; row < BK_FLIPBOOK_MARKER_SIZE; ++row)
    {
        const int first = (BK_FLIPBOOK_MARKER_SIZE - kRowWidths[row]) / 2;
        for (int col = first; col < first + kRowWidths[row]; ++col)
        {
            uint8_t* p = rgba + (row * BK_FLIPBOOK_MARKER_SIZE + col) * 4;
            p[0] = red;
            p[1] = 80;
            p[2] = 96;
            p[3] = 221;
        }
    }
}

bool BKCanCreateTexture(int width, int height, const BKTextureParameters& parameters)
{
    if (width <= 0 || height <= 0)
        return false;
    glTexImage2D(GL_PROXY_TEXTURE_2D, parameters.m_iLevel, parameters.m_iInternalFormat, width,
                 height, parameters.m_iBorder, parameters.m_uFormat, parameters.m_uType, nullptr);
    GLint proxyWidth = 0;
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &proxyWidth);
    return proxyWidth != 0;
}

void BKClearGLErrors()
{
    // glGetError keeps one flag per kind; a lost context would answer forever.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i)
    {
    }
}

bool BKGLStorageAllocated()
{
    bool allocated = true;
    for (int i = 0; i < 32; ++i)
    {
        const GLenum error = glGetError();
        if (error == GL_NO_ERROR)
            break;
        allocated = allocated && error != GL_OUT_OF_MEMORY;
    }
    return allocated;
}

// ---------------------------------------------------------------------------------------
// BKFlipbookAnimTexture

bool BKFlipbookAnimTexture::Create(int width, int height, const BKTextureParameters& parameters)
{
    if (!BKCanCreateTexture(width, height, parameters))
        return false;
    Delete();
    glGenTextures(1, &m_uTexture);
    if (!m_uTexture)
        return false;
    Bind();
    const GLenum target = parameters.m_uTarget;
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, parameters.m_iMinFilter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, parameters.m_iMagFilter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, parameters.m_iWrapS);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, parameters.m_iWrapT);
    BKClearGLErrors();
    glTexImage2D(target, parameters.m_iLevel, parameters.m_iInternalFormat, width, height,
                 parameters.m_iBorder, parameters.m_uFormat, parameters.m_uType,
                 parameters.m_pData);
    const bool allocated = BKGLStorageAllocated();
    RestoreBinding(true);
    if (!allocated)
    {
        Delete();
        return false;
    }
    m_bCreated = true;
    m_bDirty = true;
    m_iWidth = width;
    m_iHeight = height;
    return true;
}

bool BKFlipbookAnimTexture::Delete()
{
    if (m_uTexture)
    {
        glDeleteTextures(1, &m_uTexture);
        m_uTexture = 0;
        m_uSavedBinding = 0;
        m_bCreated = false;
        m_bDirty = true;
        m_iWidth = m_iHeight = 0;
    }
    return true;
}

bool BKFlipbookAnimTexture::Bind()
{
    if (!m_uTexture)
        return false;
    GLint current = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    if (static_cast<unsigned int>(current) != m_uTexture)
    {
        glBindTexture(GL_TEXTURE_2D, m_uTexture);
        m_uSavedBinding = static_cast<unsigned int>(current);
    }
    return true;
}

void BKFlipbookAnimTexture::RestoreBinding(bool restore)
{
    if (!restore)
        glBindTexture(GL_TEXTURE_2D, 0);
    else if (m_uSavedBinding != m_uTexture)
        glBindTexture(GL_TEXTURE_2D, m_uSavedBinding);
    m_uSavedBinding = 0;
}

bool BKFlipbookAnimTexture::IsBound() const
{
    if (!m_uTexture)
        return false;
    GLint current = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
    return static_cast<unsigned int>(current) == m_uTexture;
}

// ---------------------------------------------------------------------------------------
// BKFlipbookAnimation

bool BKFlipbookAnimation::SetEnabled(BKRenderContext* ctx, bool enable)
{
    if (!enable)
    {
        Release(ctx);
        return true;
    }
    if (!BKIsFlipbookPossible(ctx))
        return false;
    m_bEnabled = true;
    return true;
}

bool BKFlipbookAnimation::Setup(BKRenderContext* ctx, int count, int width, int height)
{
    if (!ctx || !ctx->MakeCurrent())
    {
        Release(ctx);
        return false;
    }
    if (count > 0 && count == m_apFrames.GetCount() && width == m_iWidth && height == m_iHeight)
    {
        SetAllFramesDirty();
        return true;
    }
    Release(ctx);
    // No frames is the released state; frames need a size.
    if (count == 0)
        return true;
    if (count < 0 || width <= 0 || height <= 0 ||
        int64_t(count) * width * height * BK_FLIPBOOK_BYTES_PER_PIXEL > BK_FLIPBOOK_MEMORY_BUDGET)
        return false;

    m_pFrameBuffer = new (std::nothrow) BKFrameBufferObject;
    if (!m_pFrameBuffer || !m_pFrameBuffer->Generate(ctx))
    {
        Release(ctx);
        return false;
    }

    BKTextureParameters parameters;
    parameters.m_iMinFilter = GL_NEAREST;
    parameters.m_iMagFilter = GL_NEAREST;
    parameters.m_iInternalFormat = GL_RGB8;
    for (int i = 0; i < count; ++i)
    {
        BKFlipbookAnimTexture* frame = new (std::nothrow) BKFlipbookAnimTexture;
        if (!frame || !frame->Create(width, height, parameters) || !m_apFrames.Add(frame))
        {
            if (frame)
                frame->Delete();
            delete frame;
            Release(ctx);
            return false;
        }
    }

    m_pDepthBuffer = new (std::nothrow) BKRenderBufferObject;
    bool depthOk = m_pDepthBuffer && m_pFrameBuffer->Bind(ctx);
    if (depthOk)
    {
        depthOk = m_pDepthBuffer->CreateDepth(ctx, width, height);
        m_pFrameBuffer->Unbind(ctx, true);
    }
    if (!depthOk || !m_pFrameBuffer->AttachDepthBuffer(ctx, m_pDepthBuffer))
    {
        Release(ctx);
        return false;
    }

    // A frame the framebuffer cannot render into would be recorded as nothing: the frames'
    // format must make it complete. Without a colour attachment it draws and reads nothing.
    m_pFrameBuffer->Bind(ctx);
    const bool complete =
        m_pFrameBuffer->AttachTexture(ctx, m_apFrames.Get(0)) && m_pFrameBuffer->IsComplete(ctx);
    m_pFrameBuffer->AttachTexture(ctx, nullptr);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    m_pFrameBuffer->Unbind(ctx, true);
    if (!complete)
    {
        Release(ctx);
        return false;
    }

    m_iWidth = width;
    m_iHeight = height;
    SetEnabled(ctx, true);
    return true;
}

bool BKFlipbookAnimation::SetupIfResized(BKRenderContext* ctx, int width, int height)
{
    return Setup(ctx, m_apFrames.GetCount(), width, height);
}

bool BKFlipbookAnimation::SetNumFrames(BKRenderContext* ctx, int count)
{
    if (count > 0)
        return Setup(ctx, count, m_iWidth, m_iHeight);
    Release(ctx);
    return true;
}

bool BKFlipbookAnimation::IsFrameReady(int n, unsigned int stamp) const
{
    if (!IsValidFrame(n))
        return false;
    const BKFlipbookAnimTexture* frame = m_apFrames.Get(n);
    return frame->IsCreated() && !frame->IsDirty() && frame->GetStamp() >= stamp;
}

bool BKFlipbookAnimation::IsFrameDirty(int n) const
{
    return IsValidFrame(n) && m_apFrames.Get(n)->IsDirty();
}

bool BKFlipbookAnimation::SetFrameDirty(int n, bool dirty)
{
    if (!IsValidFrame(n))
        return false;
    m_apFrames.Get(n)->SetDirty(dirty);
    return true;
}

void BKFlipbookAnimation::SetAllFramesDirty()
{
    for (int i = 0; i < m_apFrames.GetCount(); ++i)
        m_apFrames.Get(i)->SetDirty(true);
}

bool BKFlipbookAnimation::BeginRenderFrame(BKRenderContext* ctx, int n, unsigned int stamp)
{
    // One frame at a time: a second begin would nest the attribute push.
    if (!m_pFrameBuffer || !IsValidFrame(n) || IsRenderingFrame())
        return false;
    if (!m_pFrameBuffer->Bind(ctx))
        return false;
    glPushAttrib(GL_VIEWPORT_BIT | GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, m_iWidth, m_iHeight);
    BKFlipbookAnimTexture* frame = m_apFrames.Get(n);
    m_pFrameBuffer->AttachTexture(ctx, frame);
    glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    m_iRenderingFrame = n;
    frame->SetStamp(stamp);
    return true;
}

bool BKFlipbookAnimation::EndRenderFrame(BKRenderContext* ctx, bool dirty)
{
    if (!IsRenderingFrame() || !m_pFrameBuffer)
        return false;
    glPopAttrib();
    m_pFrameBuffer->Unbind(ctx, true);
    if (IsValidFrame(m_iRenderingFrame))
        m_apFrames.Get(m_iRenderingFrame)->SetDirty(dirty);
    m_iRenderingFrame = -1;
    return true;
}

bool BKFlipbookAnimation::DrawFrame(BKRenderContext* ctx, int n, bool marker)
{
    if (!m_pFrameBuffer || !IsValidFrame(n) || !m_apFrames.Get(n)->IsCreated())
        return false;
    BKFlipbookAnimTexture* frame = m_apFrames.Get(n);
    m_pFrameBuffer->Unbind(ctx, true);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-1, 1, -1, 1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    frame->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glEnd();
    frame->RestoreBinding(false);
    glDisable(GL_TEXTURE_2D);

    // A one-pixel frame has no pixel grid to place the marker on.
    if (marker && m_iWidth > 1 && m_iHeight > 1)
    {
        uint8_t image[BK_FLIPBOOK_MARKER_SIZE * BK_FLIPBOOK_MARKER_SIZE * 4];
        BKGetFlipbookMarkerImage(n, image);
        glOrtho(0, m_iWidth - 1, 0, m_iHeight - 1, -1, 1);
        glRasterPos2i(m_iWidth - 19, m_iHeight - 19);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glDrawPixels(BK_FLIPBOOK_MARKER_SIZE, BK_FLIPBOOK_MARKER_SIZE, GL_RGBA, GL_UNSIGNED_BYTE,
                     image);
        glPopClientAttrib();
        glDisable(GL_BLEND);
    }

    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    return true;
}

void BKFlipbookAnimation::Release(BKRenderContext* ctx)
{
    // GL names can only be deleted in their own context; without it they are forgotten. An
    // empty flipbook leaves the thread's current context alone.
    const bool holdsGL = m_pFrameBuffer || m_pDepthBuffer || m_apFrames.GetCount() > 0;
    if (holdsGL && ctx && ctx->MakeCurrent())
    {
        if (m_pFrameBuffer)
            m_pFrameBuffer->Delete(ctx);
        if (m_pDepthBuffer)
            m_pDepthBuffer->Delete(ctx);
        for (int i = 0; i < m_apFrames.GetCount(); ++i)
            m_apFrames.Get(i)->Delete();
    }
    Reset();
}

void BKFlipbookAnimation::Reset()
{
    delete m_pFrameBuffer;
    m_pFrameBuffer = nullptr;
    delete m_pDepthBuffer;
    m_pDepthBuffer = nullptr;
    m_apFrames.DeleteItemsFrom(0, -1);
    m_iRenderingFrame = -1;
    m_iWidth = m_iHeight = 0;
    m_bEnabled = false;
}
