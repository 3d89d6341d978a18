#include "BKOFramebuffer.h"

#include "BKOFlipbook.h"
#include "BKOOGLExtensions.h"
#include "BKORenderContextWin.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
unsigned int CurrentFramebufferBinding()
{
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &binding);
    return static_cast<unsigned int>(binding);
}
} // namespace

bool BKHasFramebufferObject(BKRenderContext* ctx)
{
    return ctx && BKOGLExtensions::HasFramebufferObject(ctx->GetExtensions());
}

BKOGLExtensions* BKGetFBOExtensions(BKRenderContext* ctx)
{
    return BKHasFramebufferObject(ctx) ? ctx->GetExtensions() : nullptr;
}

// ---------------------------------------------------------------------------------------
// BKRenderBufferObject

bool BKRenderBufferObject::CreateDepth(BKRenderContext* ctx, int width, int height)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext || width <= 0 || height <= 0)
        return false;
    // Storage beyond the driver's limit would leave the buffer without storage.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE_EXT, &maxSize);
    if (width > maxSize || height > maxSize)
        return false;
    if (!m_uName)
        ext->glGenRenderbuffersEXT(1, &m_uName);
    if (!m_uName)
        return false;
    ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, m_uName);
    BKClearGLErrors();
    ext->glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
    const bool allocated = BKGLStorageAllocated();
    ext->glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, 0);
    return allocated;
}

bool BKRenderBufferObject::Delete(BKRenderContext* ctx)
{
    if (!m_uName)
        return true;
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext)
        return false;
    ext->glDeleteRenderbuffersEXT(1, &m_uName);
    m_uName = 0;
    return true;
}

// ---------------------------------------------------------------------------------------
// BKFrameBufferObject

bool BKFrameBufferObject::Generate(BKRenderContext* ctx)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext)
        return false;
    if (!m_uName)
        ext->glGenFramebuffersEXT(1, &m_uName);
    return m_uName != 0;
}

bool BKFrameBufferObject::Delete(BKRenderContext* ctx)
{
    if (!m_uName)
        return true;
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext)
        return false;
    ext->glDeleteFramebuffersEXT(1, &m_uName);
    m_uName = 0;
    m_uSavedBinding = 0;
    return true;
}

bool BKFrameBufferObject::IsBound() const
{
    return m_uName && CurrentFramebufferBinding() == m_uName;
}

bool BKFrameBufferObject::Bind(BKRenderContext* ctx)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext || !m_uName)
        return false;
    const unsigned int previous = CurrentFramebufferBinding();
    if (previous == m_uName)
        return true;
    ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uName);
    m_uSavedBinding = previous;
    return true;
}

bool BKFrameBufferObject::Unbind(BKRenderContext* ctx, bool restore)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext)
        return false;
    if (!restore)
        ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
    else if (m_uSavedBinding != m_uName)
        ext->glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, m_uSavedBinding);
    m_uSavedBinding = 0;
    return true;
}

bool BKFrameBufferObject::AttachDepthBuffer(BKRenderContext* ctx,
                                            const BKRenderBufferObject* buffer)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext || !buffer)
        return false;
    const bool wasBound = IsBound();
    if (!Bind(ctx))
        return false;
    ext->glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT,
                                      GL_RENDERBUFFER_EXT, buffer->GetName());
    if (!wasBound)
        Unbind(ctx, true);
    return true;
}

bool BKFrameBufferObject::AttachTexture(BKRenderContext* ctx, const BKFlipbookAnimTexture* texture)
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    if (!ext)
        return false;
    const bool wasBound = IsBound();
    if (!Bind(ctx))
        return false;
    ext->glFramebufferTexture2DEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D,
                                   texture ? texture->GetName() : 0, 0);
    if (!wasBound)
        Unbind(ctx, true);
    return true;
}

bool BKFrameBufferObject::IsComplete(BKRenderContext* ctx) const
{
    const BKOGLExtensions* ext = BKGetFBOExtensions(ctx);
    return ext && IsBound() &&
           ext->glCheckFramebufferStatusEXT(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
}
