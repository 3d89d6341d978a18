// The drop shadow's silhouette pass: the camera above the shadow plane and the quad in it,
// the texture the silhouettes are drawn into (a framebuffer object's, or copied from the
// frame buffer), and the silhouettes of every shown frame with its mirror copies.
#include "BKODropShadow.h"

#include "BKOClipPlane.h"
#include "BKODrawContext.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOMirrorHandler.h"
#include "BKONavigationHandler.h"
#include "BKOPart.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <new>

namespace
{
// Share of the largest box side by which an orthographic view tilts the quad.
constexpr float kOrthographicTilt = 0.15f;

// The parts of a frame as plain polygons, once per mirror copy of its frame set.
void DrawFrameSilhouettes(BKDrawContext& dc, const BKFrameSet& frameSet, const BKFrame& frame)
{
    const BKMirrorHandler* mirror = frameSet.GetMirrorHandler();
    const bool symmetry = mirror && mirror->IsEnabled();
    const int passes = symmetry ? std::max(0, mirror->GetNumPasses()) + 1 : 1;
    BKMatrix4 reflection;
    const int reflections = symmetry && mirror->GetReflectionMatrix(reflection) ? 2 : 1;
    glMatrixMode(GL_MODELVIEW);
    for (int r = 0; r < reflections; ++r)
    {
        if (r == 1)
        {
            glPushMatrix();
            glMultMatrixf(reflection.GetData());
        }
        for (int j = 0; j < passes; ++j)
        {
            const bool flipped = j > 0 && mirror->IsPassReflected(j - 1);
            dc.SetFrontFaceClockwise((r == 1) != flipped);
            if (j > 0)
            {
                BKMatrix4 pass;
                mirror->GetPassMatrix(j - 1, &pass);
                glPushMatrix();
                glMultMatrixf(pass.GetData());
            }
            for (int i = 0; i < frame.GetNumParts(); ++i)
            {
                if (BKPart* part = frame.GetPart(i))
                    part->DrawPolygonsPlain(dc);
            }
            if (j > 0)
                glPopMatrix();
        }
        if (r == 1)
            glPopMatrix();
    }
    dc.SetFrontFaceClockwise(false);
}
} // namespace

bool BKDropShadow::ComputeCamera(const BKView& view, Camera& camera)
{
    const BKNavigationHandler* navigation = view.GetNavigationHandler();
    BKViewpoint viewpoint;
    BKBoundingBox box;
    if (!navigation || !navigation->GetViewpoint(viewpoint) ||
        !view.ComputeBoundingBox(box, false, false, true) || !box.IsValid())
        return false;
    const BKVector c = box.GetCenter();
    const float r = box.GetRadius();
    const BKVector extent = box.GetExtent();
    const BKIntPair viewport = view.GetViewportSize();
    camera.radius = r;
    camera.aspect = viewport.second > 0
                        ? static_cast<float>(viewport.first) / static_cast<float>(viewport.second)
                        : 1.0f;
    const float h = r / m_fSilhouetteScale;
    const float w = h * camera.aspect;
    const BKVector direction = viewpoint.m_ViewReferencePoint - viewpoint.m_EyePoint;
    BKVector up = viewpoint.m_UpVector;
    if (!up.Normalize())
        return false;

    if (m_iShadowType == FOLLOW_MODEL)
    {
        camera.eye = c + BKVector(0.0f, 0.0f, extent.z);
        camera.reference = c;
        camera.up = BK_UNIT_Y;
        camera.nearDist = camera.eye.z - box.m_vMax.z;
        camera.farDist = 2.0f * (camera.eye.z - box.m_vMin.z);
        const float z0 = BKIsUndefinedFloat(m_fFixedDistance) ? box.m_vMin.z - m_fDistanceFactor * r
                                                              : -m_fFixedDistance;
        m_avQuad[0] = BKVector(c.x - w, c.y - h, z0);
        m_avQuad[1] = BKVector(c.x + w, c.y - h, z0);
        m_avQuad[2] = BKVector(c.x + w, c.y + h, z0);
        m_avQuad[3] = BKVector(c.x - w, c.y + h, z0);
        return true;
    }

    camera.eye = c + up * (3.0f * r);
    camera.reference = c;
    camera.up = direction;
    camera.nearDist = camera.eye.GetDistance(c + up * (2.0f * r));
    camera.farDist = camera.eye.GetDistance(c - up * (2.0f * r));
    const BKMatrix4& n = navigation->GetNavigationMatrix();
    BKVector eyeCentre = c;
    eyeCentre.TransformPoint(n);
    BKVector point;
    if (m_iShadowType == BELOW_MODEL)
    {
        BKMatrix4 inverse;
        if (!n.GetInverse(inverse))
            return false;
        BKVector rotation = navigation->GetRotationPoint();
        rotation.TransformPoint(n);
        const float d =
            BKIsUndefinedFloat(m_fFixedDistance) ? 2.0f * m_fDistanceFactor * r : m_fFixedDistance;
        point = BKVector(eyeCentre.x, rotation.y - d, eyeCentre.z);
        point.TransformPoint(inverse);
    }
    else
    {
        point = c - up * (2.0f * m_fDistanceFactor * r) - up * eyeCentre.y;
    }
    BKVector a = direction.Cross(up);
    if (!a.Normalize())
        return false;
    BKVector b = up.Cross(a);
    b.Normalize();
    m_avQuad[0] = point - a * w - b * h;
    m_avQuad[1] = point + a * w - b * h;
    m_avQuad[2] = point + a * w + b * h;
    m_avQuad[3] = point - a * w + b * h;
    if (!view.IsPerspective())
    {
        const BKVector tilt = up * (kOrthographicTilt * box.GetMaxExtent());
        m_avQuad[0] -= tilt;
        m_avQuad[1] -= tilt;
        m_avQuad[2] += tilt;
        m_avQuad[3] += tilt;
    }
    return true;
}

bool BKDropShadow::PrepareTexture(BKDropShadowContext& context, BKRenderContext* rc, int edge,
                                  bool framebuffer)
{
    const BKFlipbookAnimTexture* texture = context.m_pTexture.get();
    if ((texture && (!texture->IsCreated() || texture->GetSize() != BKIntPair(edge, edge))) ||
        (!framebuffer && (context.m_pFrameBuffer || context.m_pDepthBuffer)))
        context.ReleaseResources(rc);
    auto fail = [&]
    {
        if (context.m_pFrameBuffer && context.m_pFrameBuffer->IsBound())
            context.m_pFrameBuffer->Unbind(rc, true);
        context.ReleaseResources(rc);
        return false;
    };
    if (framebuffer)
    {
        bool made = false;
        if (!context.m_pDepthBuffer)
        {
            context.m_pDepthBuffer.reset(new (std::nothrow) BKRenderBufferObject);
            if (!context.m_pDepthBuffer || !context.m_pDepthBuffer->CreateDepth(rc, edge, edge))
                return fail();
            made = true;
        }
        if (!context.m_pFrameBuffer)
        {
            context.m_pFrameBuffer.reset(new (std::nothrow) BKFrameBufferObject);
            if (!context.m_pFrameBuffer || !context.m_pFrameBuffer->Generate(rc))
                return fail();
            made = true;
        }
        if (!context.m_pFrameBuffer->Bind(rc))
            return fail();
        if (made)
        {
            if (!context.m_pFrameBuffer->AttachDepthBuffer(rc, context.m_pDepthBuffer.get()))
                return fail();
            glDrawBuffer(GL_NONE);
            glReadBuffer(GL_NONE);
        }
    }
    if (!context.m_pTextureParameters)
    {
        context.m_pTextureParameters.reset(new (std::nothrow) BKTextureParameters);
        if (!context.m_pTextureParameters)
            return fail();
        BKTextureParameters& p = *context.m_pTextureParameters;
        p.m_iMinFilter = GL_LINEAR;
        p.m_iMagFilter = GL_LINEAR;
        p.m_iWrapS = p.m_iWrapT = rc->IsGLVersionAtLeast(1, 2) ? GL_CLAMP_TO_EDGE : GL_CLAMP;
        p.m_uTarget = GL_TEXTURE_2D;
        p.m_iLevel = 0;
        p.m_iInternalFormat = GL_RGBA8;
        p.m_iBorder = 0;
        p.m_uFormat = GL_RGBA;
        p.m_uType = GL_UNSIGNED_BYTE;
        p.m_pData = nullptr;
    }
    if (!context.m_pTexture)
    {
        context.m_pTexture.reset(new (std::nothrow) BKFlipbookAnimTexture);
        if (!context.m_pTexture ||
            !context.m_pTexture->Create(edge, edge, *context.m_pTextureParameters))
            return fail();
        if (framebuffer && !context.m_pFrameBuffer->AttachTexture(rc, context.m_pTexture.get()))
            return fail();
    }
    // A framebuffer the driver cannot render into would give a shadow of nothing.
    if (framebuffer && !context.m_pFrameBuffer->IsComplete(rc))
        return fail();
    if (framebuffer)
        context.m_pFrameBuffer->Unbind(rc, true);
    return true;
}

bool BKDropShadow::BeginSilhouettePass(BKView& view, BKDrawContext& dc,
                                       BKDropShadowContext& context, int mode, int& edge)
{
    Camera camera;
    BKMatrix4 lookAt;
    if (!ComputeCamera(view, camera) || !BKLookAt(camera.eye, camera.reference, camera.up, lookAt))
        return false;
    BKRenderContext* rc = dc.GetRenderContext();
    const BKIntPair viewport = view.GetViewportSize();
    edge = ComputeTextureEdge(mode, viewport.first, viewport.second, m_iTextureSize);
    if (edge <= 0 || !rc->MakeCurrent())
        return false;
    const bool framebuffer = mode == BK_DROP_SHADOW_MODE_FRAMEBUFFER;
    if (framebuffer && context.m_pTexture && context.m_pTexture->GetSize() != BKIntPair(edge, edge))
        context.m_iKernelWidth = 0;
    if (!PrepareTexture(context, rc, edge, framebuffer))
        return false;
    const float r = camera.radius;
    if (!dc.BeginOverlay(camera.nearDist, camera.farDist, false,
                         BKFloatRect(-r * camera.aspect, -r, r * camera.aspect, r)))
        return false;
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
    glViewport(0, 0, edge, edge);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glScalef(m_fSilhouetteScale, m_fSilhouetteScale, 1.0f);
    glMultMatrixf(lookAt.GetData());
    dc.UpdateModelviewMatrix();
    if (framebuffer)
    {
        context.m_pFrameBuffer->Bind(rc);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    else
    {
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        context.m_pTexture->Bind();
    }
    GLint alphaBits = 0;
    if (!framebuffer)
        glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    m_bAlphaAvailable = framebuffer || alphaBits > 0;
    BKRGBColor clear = m_Color;
    if (!m_bAlphaAvailable)
        clear.Invert();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3ub(m_Color.r, m_Color.g, m_Color.b);
    return true;
}

bool BKDropShadow::DrawSilhouettes(BKView& view, BKDrawContext& dc)
{
    const BKFrameSet* frameSet = view.GetCurrentFrameSet();
    const BKFrame* frame = view.GetCurrentFrame();
    if (!frameSet || !frame)
        return false;
    DrawFrameSilhouettes(dc, *frameSet, *frame);
    const int current = view.GetCurrentFrameRef().frameIndex;
    for (int i = 0; i < view.GetNumSuperimposedFrameSets(); ++i)
    {
        const BKFrameSet* other = view.GetSuperimposedFrameSet(i);
        if (!other || other->IsDrawingBlocked())
            continue;
        const int index = std::clamp(current, -1, other->GetNumFrames() - 1);
        if (index < 0)
            continue;
        if (const BKFrame* f = other->GetFrame(index))
            DrawFrameSilhouettes(dc, *other, *f);
    }
    return true;
}

void BKDropShadow::EndSilhouettePass(BKDrawContext& dc, BKDropShadowContext& context, int mode,
                                     int edge)
{
    BKRenderContext* rc = dc.GetRenderContext();
    if (mode == BK_DROP_SHADOW_MODE_FRAMEBUFFER)
    {
        // Popped while bound: the draw buffer pushed with the pass is this object's own.
        glPopAttrib();
        context.m_pFrameBuffer->Unbind(rc, true);
    }
    else
    {
        BKFlipbookAnimTexture& texture = *context.m_pTexture;
        texture.Bind();
        glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 0, 0, edge, edge, 0);
        if (!m_bAlphaAvailable)
        {
            const size_t bytes = static_cast<size_t>(edge) * static_cast<size_t>(edge) * 4;
            if (context.m_nPixelBytes < bytes)
            {
                context.m_pPixels.reset(new (std::nothrow) uint8_t[bytes]);
                context.m_nPixelBytes = context.m_pPixels ? bytes : 0;
            }
            if (uint8_t* pixels = context.m_pPixels.get())
            {
                BKRGBColor background = m_Color;
                background.Invert();
                glPixelStorei(GL_PACK_ALIGNMENT, 4);
                glReadPixels(0, 0, edge, edge, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
                for (size_t k = 0; k < bytes; k += 4)
                {
                    if (pixels[k] == background.r && pixels[k + 1] == background.g &&
                        pixels[k + 2] == background.b)
                        pixels[k + 3] = 0;
                }
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, edge, edge, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             pixels);
            }
        }
        texture.RestoreBinding(true);
        glPopAttrib();
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    dc.EndOverlay();
    dc.UpdateModelviewMatrix();
}

bool BKDropShadow::Render(BKView& view)
{
    for (BKVector& corner : m_avQuad)
        corner.SetUndefined();
    BKDrawContext* dc = view.GetDrawContext();
    BKRenderContext* rc = dc ? dc->GetRenderContext() : nullptr;
    if (!rc)
        return false;
    BKDropShadowContext* context = GetContext(*dc);
    if (!context)
        context = CreateContext(*dc, BK_DROP_SHADOW_CONTEXT_ID);
    if (!context)
        return false;
    const int mode = EffectiveMode(m_iRenderMode, rc);
    if (!m_bShow || !CanUseMode(mode, rc))
    {
        context->ReleaseResources(rc);
        return false;
    }
    int edge = 0;
    if (!BeginSilhouettePass(view, *dc, *context, mode, edge))
    {
        for (BKVector& corner : m_avQuad)
            corner.SetUndefined();
        return false;
    }
    if (m_bClipShadowModel)
        SetupClipPlane(BK_DROP_SHADOW_SHADOW_MODEL_PLANE, &view, *dc, true);
    const bool drawn = DrawSilhouettes(view, *dc);
    if (m_bClipShadowModel)
        SetupClipPlane(BK_DROP_SHADOW_SHADOW_MODEL_PLANE, &view, *dc, false);
    EndSilhouettePass(*dc, *context, mode, edge);
    return drawn;
}
