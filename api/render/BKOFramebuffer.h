// Thin wrappers around GL_EXT_framebuffer_object: a framebuffer and a depth render buffer.
// Every operation taking a render context needs its loader with framebuffer objects and
// the context current; without the group it fails.
#pragma once

class BKOGLExtensions;
class BKRenderContext;
class BKFlipbookAnimTexture;

// A context whose loader has GL_EXT_framebuffer_object (false for null).
bool BKHasFramebufferObject(BKRenderContext* ctx);
// That loader, or null.
BKOGLExtensions* BKGetFBOExtensions(BKRenderContext* ctx);

class BKRenderBufferObject
{
public:
    BKRenderBufferObject() = default;
    virtual ~BKRenderBufferObject() = default;
    BKRenderBufferObject(const BKRenderBufferObject&) = delete;
    BKRenderBufferObject& operator=(const BKRenderBufferObject&) = delete;

    // A 24-bit depth buffer of the size.
    bool CreateDepth(BKRenderContext* ctx, int width, int height);
    bool Delete(BKRenderContext* ctx);
    unsigned int GetName() const { return m_uName; }

private:
    unsigned int m_uName = 0;
};

class BKFrameBufferObject
{
public:
    BKFrameBufferObject() = default;
    virtual ~BKFrameBufferObject() = default;
    BKFrameBufferObject(const BKFrameBufferObject&) = delete;
    BKFrameBufferObject& operator=(const BKFrameBufferObject&) = delete;

    bool Generate(BKRenderContext* ctx);
    bool Delete(BKRenderContext* ctx);
    bool IsBound() const;
    // Binds this framebuffer and remembers the one bound before.
    bool Bind(BKRenderContext* ctx);
    // With restore the remembered framebuffer is bound again, without it the default one.
    bool Unbind(BKRenderContext* ctx, bool restore);
    bool AttachDepthBuffer(BKRenderContext* ctx, const BKRenderBufferObject* buffer);
    // Null detaches the colour texture.
    bool AttachTexture(BKRenderContext* ctx, const BKFlipbookAnimTexture* texture);
    // Bound and complete: every attachment has storage the driver can render into.
    bool IsComplete(BKRenderContext* ctx) const;
    unsigned int GetName() const { return m_uName; }

private:
    unsigned int m_uName = 0;
    unsigned int m_uSavedBinding = 0;
};
