// The drop shadow's settings, its context object, its clip planes, the shadow quad and the
// mean filter drawn over it.
#include "BKODropShadow.h"

#include "BKOClipPlane.h"
#include "BKODrawContext.h"
#include "BKOFrameSet.h"
#include "BKORenderContextWin.h"
#include "BKOShaderProgram.h"
#include "BKOView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
const char16_t* const kContextName = u"Drop Shadow Context Object";
const char16_t* const kProgramName = u"DropShadowShaderMeanFilter";
const char16_t* const kFragmentName = u"DropShadowShaderMeanFilter_FragmentSource";
const char* const kSamplerUniform = "u_textureUnit";
} // namespace

// ---------------------------------------------------------------------------------------
// BKDropShadowContext

BKDropShadowContext::BKDropShadowContext(BKViewSettings* owner)
    : BKContextObject(BK_DROP_SHADOW_CONTEXT_ID, BKString(kContextName)), m_pOwner(owner)
{
}

void BKDropShadowContext::ReleaseResources(BKRenderContext* rc)
{
    // GL names of another context must not be deleted: without rc current they are dropped.
    if (rc && rc->MakeCurrent())
    {
        if (m_pFrameBuffer)
        {
            if (m_pFrameBuffer->IsBound())
                m_pFrameBuffer->Unbind(rc, false);
            m_pFrameBuffer->Delete(rc);
        }
        if (m_pDepthBuffer)
            m_pDepthBuffer->Delete(rc);
        if (m_pTexture)
        {
            if (m_pTexture->IsBound())
                m_pTexture->RestoreBinding(false);
            m_pTexture->Delete();
        }
    }
    // The wrapper objects go in either case; only the GL deletions above depend on a current
    // context.
    m_pFrameBuffer.reset();
    m_pDepthBuffer.reset();
    m_pTexture.reset();
    m_pTextureParameters.reset();
    m_pPixels.reset();
    // Must fall back to zero with the buffer, or the old size would promise room that no longer
    // exists.
    m_nPixelBytes = 0;
}

void BKDropShadowContext::RemoveClipPlane(int which, BKClipPlaneManager* manager)
{
    // A reference into the array, so the reset below changes the stored id. Any value other than
    // the model plane selects the second slot.
    int32_t& id = m_aiClipPlaneIDs[which == BK_DROP_SHADOW_MODEL_PLANE ? 0 : 1];
    if (id >= 0 && manager)
        manager->RemoveClipPlane(id);
    // Forgotten even without a manager, so that this id is not looked up later in the manager of
    // another frame set.
    id = -1;
}

// ---------------------------------------------------------------------------------------
// Settings

BKDropShadow::BKDropShadow()
{
    SetClassName("BKDropShadow");
    // Until a frame computes the quad, undefined corners make IsQuadDefined fail, so no quad is
    // drawn and no clip plane is added.
    for (BKVector& corner : m_avQuad)
        corner.SetUndefined();
}

void BKDropShadow::SetShow(bool on)
{
    if (m_bShow == on)
        return;
    if (!on)
        RemoveClipPlanes(false);
    StoreChanged(m_bShow, on);
}

void BKDropShadow::SetShadowType(int type)
{
    StoreChanged(m_iShadowType, static_cast<int32_t>(type));
}

void BKDropShadow::SetColor(const BKRGBColor& c)
{
    StoreChanged(m_Color, c);
}

void BKDropShadow::SetFixedDistance(float distance)
{
    // The undefined value passes through as the off marker. Otherwise the sign is dropped before
    // the comparison: after -2.5 is stored as 2.5, setting either 2.5 or -2.5 changes nothing.
    const float stored = BKIsUndefinedFloat(distance) ? distance : std::fabs(distance);
    if (BKIsEqualRelative(m_fFixedDistance, stored))
        return;
    StoreChanged(m_fFixedDistance, stored);
}

void BKDropShadow::SetClipModel(bool on)
{
    if (m_bClipModel == on)
        return;
    if (!on)
        RemoveClipPlanes(true);
    StoreChanged(m_bClipModel, on);
}

void BKDropShadow::SetClipShadowModel(bool on)
{
    StoreChanged(m_bClipShadowModel, on);
}

void BKDropShadow::SetOverlayModelOnShadow(bool on)
{
    StoreChanged(m_bOverlayModelOnShadow, on);
}

BKView* BKDropShadow::GetOwnerView() const
{
    const BKViewSettings* settings = GetSettings();
    // Null both for settings without a view and for a view that is not a BKView; the callers here
    // accept null.
    return settings ? dynamic_cast<BKView*>(settings->GetView()) : nullptr;
}

BKRenderContext* BKDropShadow::GetOwnerRenderContext() const
{
    BKView* view = GetOwnerView();
    BKDrawContext* dc = view ? view->GetDrawContext() : nullptr;
    return dc ? dc->GetRenderContext() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Context object and modes

BKDropShadowContext* BKDropShadow::GetContext(const BKDrawContext& dc) const
{
    // The cast relies on the type given to the lookup, which is the one BKDropShadowContext
    // reports for itself.
    return static_cast<BKDropShadowContext*>(
        dc.GetContextObject(BK_DROP_SHADOW_CONTEXT_ID, BK_CTX_OBJ_TYPE_DROP_SHADOW));
}

BKDropShadowContext* BKDropShadow::CreateContext(BKDrawContext& dc, int id)
{
    auto* context = new (std::nothrow) BKDropShadowContext(GetSettings());
    if (!context)
        return nullptr;
    // Replaces the id set by the constructor. GetContext searches for BK_DROP_SHADOW_CONTEXT_ID,
    // so a context created under another id is not found by it.
    context->SetID(id);
    if (!dc.AddContextObject(context))
    {
        // A refused object still belongs to this method; after a successful add the draw context
        // holds it.
        delete context;
        return nullptr;
    }
    return context;
}

// Resolves automatic mode on each call instead of storing the result, because the answer depends
// on the render context. The result is never the automatic mode itself.
int BKDropShadow::EffectiveMode(int mode, BKRenderContext* rc)
{
    if (mode != BK_DROP_SHADOW_MODE_AUTO)
        return mode;
    return CanUseMode(BK_DROP_SHADOW_MODE_FRAMEBUFFER, rc) ? BK_DROP_SHADOW_MODE_FRAMEBUFFER
                                                           : BK_DROP_SHADOW_MODE_COPY;
}

bool BKDropShadow::CanUseMode(int mode, BKRenderContext* rc)
{
    switch (mode)
    {
    case BK_DROP_SHADOW_MODE_COPY:
    // Automatic is possible everywhere because it can fall back to copy mode.
    case BK_DROP_SHADOW_MODE_AUTO:
        return true;
    case BK_DROP_SHADOW_MODE_FRAMEBUFFER:
        return BKHasFramebufferObject(rc);
    default:
        return false;
    }
}

int BKDropShadow::GetEffectiveMode() const
{
    return EffectiveMode(m_iRenderMode, GetOwnerRenderContext());
}

bool BKDropShadow::CanUseMode(int mode) const
{
    return CanUseMode(mode, GetOwnerRenderContext());
}

int BKDropShadow::ComputeTextureEdge(int mode, int viewportWidth, int viewportHeight,
                                     int textureSize)
{
    // A framebuffer object has its own size, so the viewport sets no limit here, whereas copy mode
    // can only read what fits in the viewport.
    if (mode == BK_DROP_SHADOW_MODE_FRAMEBUFFER)
        return textureSize;
    int edge = std::min(std::min(viewportWidth, viewportHeight), textureSize);
    if (edge <= 0)
        return 0;
    int power = 1;
    // Comparing with half the edge stops at the largest power of two that still fits. A 300 by 200
    // viewport with texture size 512 gives edge 200; power doubles up to 64, which is at most 100,
    // becomes 128 and stops there. An edge of 1 gives 1.
    while (power <= edge / 2)
        power *= 2;
    return power;
}

// ---------------------------------------------------------------------------------------
// Clip planes

BKClipPlaneManager* BKDropShadow::ClipPlanesOf(BKView* view)
{
    // Clip planes belong to the frame set, so the same plane id means nothing once the view shows
    // another one.
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    return frameSet ? frameSet->GetClipPlaneManager() : nullptr;
}

void BKDropShadow::RemoveClipPlanes(bool modelPlaneOnly)
{
    BKView* view = GetOwnerView();
    BKDrawContext* dc = view ? view->GetDrawContext() : nullptr;
    BKDropShadowContext* context = dc ? GetContext(*dc) : nullptr;
    if (!context)
        return;
    // May be null when the view has no current frame set; the ids are then still forgotten.
    BKClipPlaneManager* manager = ClipPlanesOf(view);
    context->RemoveClipPlane(BK_DROP_SHADOW_MODEL_PLANE, manager);
    if (!modelPlaneOnly)
        context->RemoveClipPlane(BK_DROP_SHADOW_SHADOW_MODEL_PLANE, manager);
}

void BKDropShadow::SetupClipPlane(int which, BKDrawContext& dc, bool add)
{
    SetupClipPlane(which, GetOwnerView(), dc, add);
}

void BKDropShadow::SetupClipPlane(int which, BKView* view, BKDrawContext& dc, bool add)
{
    BKDropShadowContext* context = GetContext(dc);
    BKClipPlaneManager* manager = ClipPlanesOf(view);
    if (!context || !manager)
        return;
    const bool model = which == BK_DROP_SHADOW_MODEL_PLANE;
    // Kept as a reference so that a new or cleared id is written straight back to the context.
    int32_t& id = context->m_aiClipPlaneIDs[model ? 0 : 1];
    BKClipPlane* plane = id >= 0 ? manager->GetClipPlane(id) : nullptr;
    if (!add)
    {
        if (!plane)
            return;
        if (model)
        {
            plane->SetEnabled(true);
            return;
        }
        // Enabled again for a moment, so that it is found at the GL number it was given.
        plane->SetEnabled(true);
        manager->ApplyOne(dc, id, false);
        context->RemoveClipPlane(which, manager);
        return;
    }
    if (!IsQuadDefined())
        return;
    if (!plane)
    {
        // The remembered plane is gone (another case, or removed by the user).
        id = -1;
        // GL offers a limited number of clip planes. With none free the shadow simply goes uncut,
        // and the id stays -1 so that the next call tries again.
        if (manager->GetNumFreeGLClipPlanes() <= 0)
            return;
        const int index = manager->AddClipPlane(-1);
        if (index < 0)
            return;
        plane = manager->GetClipPlaneAt(index);
        // AddClipPlane returns an index, but later calls find the plane by its id, so the id is
        // what must be remembered.
        id = plane->GetID();
    }
    BKPlane equation;
    // Three corners fix the plane, and their order decides which side is cut. It is computed again
    // on each add, so a reused plane follows the quad when the model or view changes.
    equation.SetFromPoints(m_avQuad[0], m_avQuad[1], m_avQuad[2]);
    plane->SetPlane(equation);
    plane->SetEnabled(true);
    if (!model)
    {
        // Cuts the silhouettes in the silhouette camera's model-view; the frame set's own
        // drawing must not apply it again.
        manager->ApplyOne(dc, id, true);
        plane->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------
// Shadow quad and mean filter

bool BKDropShadow::IsQuadDefined() const
{
    for (const BKVector& corner : m_avQuad)
    {
        if (BKIsUndefinedVector(corner))
            return false;
    }
    return true;
}

int BKDropShadow::ComputeKernelWidth(int blur, int percentage)
{
    // The product is formed in 64 bits so that large settings cannot overflow before the division.
    // Blur 50 at 25 percent gives 1250 / 100 = 12, which is even and becomes 13; blur 4 gives 1,
    // raised to 3.
    int n = static_cast<int>(static_cast<int64_t>(percentage) * blur / 100);
    if (n < 3)
        n = 3;
    // An odd width puts one texel in the centre, so the blur does not shift the shadow sideways.
    if (n % 2 == 0)
        ++n;
    return n;
}

BKString BKDropShadow::GenerateMeanFilterSource(int kernelWidth, float step, const BKDateTime& date)
{
    BKString text = BKString::Formatted("// Fragment shader: Mean filter with %d wide 2D kernel\n",
                                        kernelWidth);
    text += BKString::Formatted("// Automatically generated by Kavrio API %04d-%02d-%02d\n",
                                date.iYear, date.iMonth, date.iDay);
    text += u"//-----------------------------------------------------------------\n"
            u"uniform sampler2D u_textureUnit;\n"
            u"void main()\n"
            u"{\n"
            u"   vec4 color = vec4(0.0, 0.0, 0.0, 0.0);\n"
            u"   \n";
    // Width 3 gives half 1 and offsets -1 to 1, so nine texture reads are written out. The reads
    // grow with the square of the width: 13 already needs 169 per fragment.
    const int half = (kernelWidth - 1) / 2;
    for (int j = -half; j <= half; ++j)
    {
        for (int i = -half; i <= half; ++i)
            text += BKString::Formatted(
                "   color += texture2D(u_textureUnit, gl_TexCoord[0].st + vec2(%f, %f));\n",
                static_cast<double>(static_cast<float>(i) * step),
                static_cast<double>(static_cast<float>(j) * step));
    }
    text += u"   \n";
    // Dividing by the number of samples keeps evenly covered areas at their own colour; for width
    // 3 the factor is printed as 0.111111.
    text += BKString::Formatted("   color *= %f;\n",
                                1.0 / (static_cast<double>(kernelWidth) * kernelWidth));
    text += u"   \n"
            u"   gl_FragColor = color;\n"
            u"}";
    return text;
}

bool BKDropShadow::BeginMeanFilter(BKDrawContext& dc, BKDropShadowContext& context)
{
    BKRenderContext* rc = dc.GetRenderContext();
    // False means that the quad is drawn with the plain texture, not that drawing failed. Blur 0
    // and copy mode take this path on purpose.
    if (m_iBlur == 0 || EffectiveMode(m_iRenderMode, rc) != BK_DROP_SHADOW_MODE_FRAMEBUFFER ||
        !context.m_pTexture)
        return false;
    const int n = ComputeKernelWidth(m_iBlur, context.m_iBlurPercentage);
    BKShaderProgramINPArray& programs = dc.GetShaderPrograms();
    BKShaderProgram* program = programs.GetByID(BK_DROP_SHADOW_PROGRAM_ID);
    if (program)
    {
        if (program->IsInUse(rc))
            program->EndUse(rc);
        // The width is written into the source as a fixed set of reads, so a new width needs a new
        // program. A stored width of 0 never equals n, which is at least 3, and therefore forces
        // the rebuild too.
        if (n != context.m_iKernelWidth)
            program->Disband(rc);
    }
    else
    {
        program = new (std::nothrow) BKShaderProgram(BK_DROP_SHADOW_PROGRAM_ID, kProgramName);
        if (!programs.Add(program))
        {
            // Reached both when the allocation and when the add failed; deleting null does
            // nothing.
            delete program;
            return false;
        }
    }
    if (!program->GetFragmentShaderSource())
    {
        auto* source = new (std::nothrow) BKShaderSource(BK_SHADER_STAGE_FRAGMENT, kFragmentName);
        if (!source || !program->SetFragmentShaderSource(source))
        {
            delete source;
            return false;
        }
    }
    if (!program->IsAssembled())
    {
        BKDateTime date{};
        m_pDateSource(date);
        // One texel in texture coordinates, for example 1 / 512 = 0.001953125. The width serves
        // both directions, which fits the square texture made from a single edge length.
        const float step = 1.0f / static_cast<float>(context.m_pTexture->GetSize().first);
        program->GetFragmentShaderSource()->SetSource(GenerateMeanFilterSource(n, step, date));
        if (!program->Assemble(rc))
        {
            // Marks the filter as out of date, so the next attempt disbands the program and
            // generates its source again.
            context.m_iKernelWidth = 0;
            return false;
        }
    }
    context.m_iKernelWidth = n;
    if (!program->BeginUse(rc))
        return false;
    // A uniform is set on the program in use, so this has to follow BeginUse. Unit 0 is the one
    // the quad's texture is read from.
    program->SetUniform1i(kSamplerUniform, 0);
    return true;
}

void BKDropShadow::DrawShadowQuad(BKDrawContext& dc)
{
    BKDropShadowContext* context = GetContext(dc);
    BKRenderContext* rc = dc.GetRenderContext();
    if (!m_bShow || !IsQuadDefined() || !context || !context->m_pTexture || !rc ||
        !rc->MakeCurrent())
        return;
    GLint cullMode = GL_BACK;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    // The draw context's own flags are remembered separately, because glPopAttrib restores GL but
    // not what the draw context believes is set.
    const bool texturing = dc.IsTexture2DOn();
    const bool lighting = dc.IsLightingOn();
    const bool smooth = dc.IsSmoothShadingOn();
    const bool blending = dc.IsBlendingOn();
    const bool colorMaterial = dc.IsColorMaterialOn();
    const bool depthMask = dc.IsDepthMaskOn();

    // With overlay on, the quad leaves no depth, so model parts behind it are still painted over
    // it. This comes before glPushAttrib, so the pop brings back this mask and not the caller's;
    // the SetDepthMask call at the end is what restores that one.
    dc.SetDepthMask(!m_bOverlayModelOnShadow);
    // Selected before the attributes are pushed, so glPopAttrib returns to the model-view mode and
    // glPopMatrix then pops the same stack that was pushed here.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    // Culling back faces makes the quad visible from one side of the plane only.
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    dc.SetTexture2D(true);
    dc.SetLighting(false);
    dc.SetSmoothShading(false);
    dc.SetBlending(true);
    dc.SetColorMaterial(true);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // White under GL_MODULATE leaves the texture's colours unchanged.
    glColor3ub(255, 255, 255);
    BKFlipbookAnimTexture& texture = *context->m_pTexture;
    texture.Bind();
    const bool filtered = BeginMeanFilter(dc, *context);
    // Entry k belongs to quad corner k, going round the texture from its origin. Reordering the
    // corners without this table would turn or mirror the shadow.
    static constexpr float kTexCoords[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k)
    {
        glTexCoord2fv(kTexCoords[k]);
        glVertex3f(m_avQuad[k].x, m_avQuad[k].y, m_avQuad[k].z);
    }
    glEnd();
    if (filtered)
    {
        // Ended only if BeginMeanFilter started it, so that the scene drawn next does not run
        // through the filter.
        if (BKShaderProgram* program = dc.GetShaderPrograms().GetByID(BK_DROP_SHADOW_PROGRAM_ID))
            program->EndUse(rc);
    }
    texture.RestoreBinding(true);
    glPopAttrib();
    glPopMatrix();
    // The attributes came back with the pop; the cache follows.
    dc.SetTexture2D(texturing);
    dc.SetLighting(lighting);
    dc.SetSmoothShading(smooth);
    dc.SetBlending(blending);
    dc.SetColorMaterial(colorMaterial);
    dc.SetDepthMask(depthMask);
    glCullFace(static_cast<GLenum>(cullMode));
    if (culling)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}
