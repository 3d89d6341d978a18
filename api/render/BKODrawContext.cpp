/*
 * Holds the drawing state of one view and sends its GL calls through replaceable function tables.
 * Cached setters compare with the last value and call GL only on a change, so code that alters GL
 * directly must invalidate the cache afterwards. Attaching a render context first detaches the old
 * one, which releases the GL resources tied to it while it is current and then invalidates the
 * cache. Fonts and the label drawer belong to the draw context and outlive such a switch; text,
 * labels and immediate-mode calls are thin layers over them and the tables.
 */
#include "BKODrawContext.h"

#include "BKOBitmapFont.h"
#include "BKODisplayList.h"
#include "BKOGLStateCache.h"
#include "BKOLabel.h"
#include "BKOMaterial.h"
#include "BKOOGLExtensions.h"
#include "BKOPlane.h"
#include "BKORenderContextWin.h"
#include "BKOStringFormat.h"

#include <GL/gl.h>

#include <cfloat>
#include <new>

namespace
{
// The ten fonts: point size and style bits.
struct FontSetting
{
    int pointSize;
    int style;
};
// The position is the font number: font 3 is 10 point bold. A larger BK_DC_NUM_FONTS without new
// rows would give zero-filled entries of point size 0, so both change together.
constexpr FontSetting kFontSettings[BK_DC_NUM_FONTS] = {
    {8, 0},
    {8, BK_FONT_ITALIC},
    {10, 0},
    {10, BK_FONT_BOLD},
    {10, BK_FONT_VERTICAL},
    {12, BK_FONT_BOLD},
    {12, BK_FONT_BOLD | BK_FONT_ITALIC},
    {8, 0},
    {8, 0},
    {8, 0},
};

} // namespace

BKDrawContext::BKDrawContext()
    : m_pGL(&BKGetDefaultGLCallTable()), m_pGLList(&BKGetDefaultGLListCallTable()),
      m_bSceneMatrixSet(false), m_bModelMatrixSet(false), m_fSceneExtent(1.0f),
      m_bHighlightActive(false), m_pRenderContext(nullptr), m_pLabelDrawer(nullptr),
      m_pFonts(nullptr), m_iCurrentFont(0)
{
    SetClassName("BKDrawContext");
    // A failed allocation leaves a null pointer, which the font and label methods check for;
    // drawing text or labels then gives false.
    m_pFonts = new (std::nothrow) BKBitmapFont[BK_DC_NUM_FONTS];
    if (m_pFonts)
        for (int i = 0; i < BK_DC_NUM_FONTS; ++i)
        {
            m_pFonts[i].SetPointSize(kFontSettings[i].pointSize);
            m_pFonts[i].SetStyleFlags(kFontSettings[i].style);
        }
    m_pLabelDrawer = new (std::nothrow) BKLabelDrawer(this);
    // Gives the cached GL values their first contents, as the initialiser list does not set them.
    SetStateCacheInvalid(true);
}

BKDrawContext::~BKDrawContext()
{
    SetStateCacheInvalid(true);
    // Detaching comes before the deletes below because it still releases the glyph lists held by
    // the fonts. The context itself is deleted only when it is marked for it; otherwise it stays
    // with its owner.
    BKRenderContext* rc = DetachRenderContext();
    if (rc && rc->IsAutoDelete())
        delete rc;
    delete[] m_pFonts;
    delete m_pLabelDrawer;
}

void BKDrawContext::SetGLCallTable(const BKGLCallTable* table, const BKGLListCallTable* listTable)
{
    m_pGL = table ? table : &BKGetDefaultGLCallTable();
    m_pGLList = listTable ? listTable : &BKGetDefaultGLListCallTable();
    // Passes the argument on unresolved: null is turned into the default table by each
    // display-list array.
    m_FrameSetLists.SetGLCallTable(listTable);
}

// ---------------------------------------------------------------------------------------
// Render context

BKRenderContext* BKDrawContext::SetRenderContext(BKRenderContext* rc)
{
    if (!rc)
        return DetachRenderContext();
    // The old context is detached even when rc is the same one, so its GL resources are released
    // and must be built again. It is returned, not deleted, whatever its auto-delete mark says.
    BKRenderContext* previous = DetachRenderContext();
    for (int i = 0; m_pFonts && i < BK_DC_NUM_FONTS; ++i)
        m_pFonts[i].SetRenderContext(rc);
    // The flipbook is switched off for a context that cannot hold its frames.
    if (m_Flipbook.IsEnabled() && !BKIsFlipbookPossible(rc))
        m_Flipbook.SetEnabled(rc, false);
    for (int i = 0; i < m_ContextObjects.GetCount(); ++i)
    {
        if (BKContextObject* object = m_ContextObjects.Get(i))
            object->Attach(rc);
    }
    // Set only after the context objects are attached, so GetRenderContext still gives null during
    // their Attach calls.
    m_pRenderContext = rc;
    SetStateCacheInvalid(true);
    return previous;
}

BKRenderContext* BKDrawContext::DetachRenderContext()
{
    BKRenderContext* rc = m_pRenderContext;
    if (rc)
    {
        // Remembered before the switch so that the caller's context can be restored at the end;
        // deleting GL objects needs their own context current.
        BKRenderContext* previous = BKGetCurrentRenderContext();
        const bool current = rc->MakeCurrent();
        // With rc current (GL objects deleted only when it could be made current), in this
        // order: shader programs, frame-set display lists, font glyph lists, frame-set
        // context objects, context objects' resources, flipbook frames.
        m_ShaderPrograms.DisbandAll(rc);
        RemoveAllFrameSetDisplayLists(current);
        for (int i = 0; m_pFonts && i < BK_DC_NUM_FONTS; ++i)
            m_pFonts[i].ReleaseRenderContext(current);
        // Without rc current the buffer names are only forgotten: another context may be
        // current, and its buffers must not be deleted.
        ReleaseFrameSetCtxObjs(current ? rc : nullptr);
        for (int i = 0; i < m_ContextObjects.GetCount(); ++i)
        {
            if (BKContextObject* object = m_ContextObjects.Get(i))
                object->ReleaseResources(rc);
        }
        // Forgets the frame names without GL calls when rc could not be made current.
        m_Flipbook.Release(rc);
        if (previous)
            previous->MakeCurrent();
        else
            BKReleaseCurrentRenderContext();
    }
    m_pRenderContext = nullptr;
    // The cached values described the context just left, so the next one must not be compared with
    // them.
    SetStateCacheInvalid(true);
    return rc;
}

bool BKDrawContext::AddContextObject(BKContextObject* object)
{
    return object && m_ContextObjects.Add(object);
}

int BKDrawContext::FindContextObject(int id, int type) const
{
    const int count = m_ContextObjects.GetCount();
    for (int i = 0; i < count; ++i)
    {
        const BKContextObject* object = m_ContextObjects.Get(i);
        // A negative type matches every type, so with ids shared between types the object added
        // first wins.
        if (object && object->GetID() == id && (type < 0 || object->GetContextObjectType() == type))
            return i;
    }
    return -1;
}

BKContextObject* BKDrawContext::GetContextObject(int id, int type) const
{
    const int index = FindContextObject(id, type);
    return index < 0 ? nullptr : m_ContextObjects.Get(index);
}

bool BKDrawContext::AddFrameSetCtxObj(BKFrameSetCtxObj* object)
{
    return object && m_FrameSetCtxObjs.Add(object);
}

void BKDrawContext::ReleaseFrameSetCtxObjs(BKRenderContext* rc)
{
    for (int i = 0; i < m_FrameSetCtxObjs.GetCount(); ++i)
    {
        if (BKFrameSetCtxObj* object = m_FrameSetCtxObjs.Get(i))
            object->ReleaseAll(rc);
    }
    // The objects are deleted even when rc is null and their buffers were not.
    m_FrameSetCtxObjs.DeleteItemsFrom(0, -1);
}

bool BKDrawContext::MakeCurrent()
{
    return m_pRenderContext && m_pRenderContext->MakeCurrent();
}

bool BKDrawContext::IsRenderContextCurrent() const
{
    return m_pRenderContext && m_pRenderContext->IsCurrent();
}

BKString BKDrawContext::GetVectorNumberFormat() const
{
    const BKString single = GetSingleNumberFormat();
    // The single format is inserted as an argument, so its own percent sign is copied, not
    // interpreted: "%.2f" gives "%.2f %.2f %.2f", ready for three values.
    return BKString::Formatted(u"%s %s %s", single.GetText(), single.GetText(), single.GetText());
}

// ---------------------------------------------------------------------------------------
// Text and labels

BKBitmapFont* BKDrawContext::GetFont(int n) const
{
    if (!m_pFonts)
        return nullptr;
    // SetCurrentFont stores its number unchecked, so this is where the range is enforced: 12 and
    // -1 both select font 0.
    return &m_pFonts[n >= 0 && n < BK_DC_NUM_FONTS ? n : 0];
}

bool BKDrawContext::DrawText2D(float x, float y, const BKString& text)
{
    // glRasterPos also latches the current colour for the bitmaps that follow, so the text colour
    // must be set before this call.
    m_pGL->rasterPos2f(x, y);
    BKBitmapFont* font = GetFont(m_iCurrentFont);
    return font && font->DrawText(text);
}

bool BKDrawContext::DrawText3D(const float position[3], const BKString& text)
{
    m_pGL->rasterPos3fv(position);
    BKBitmapFont* font = GetFont(m_iCurrentFont);
    return font && font->DrawText(text);
}

bool BKDrawContext::AddLabel(const BKLabel& label)
{
    return m_pLabelDrawer && m_pLabelDrawer->Add(label);
}

bool BKDrawContext::AddTextLabel(const BKString& text, const BKVector& position,
                                 const BKRGBColor* color)
{
    BKLabel label(text);
    label.SetPosition(position);
    if (color)
        label.SetColorBytes(BK_LABEL_TEXT_COLOR, color->r, color->g, color->b, 255);
    return AddLabel(label);
}

BKString BKDrawContext::GetSingleNumberFormat() const
{
    // The check guards the printf-style call in AddNumberLabel, which passes exactly one double; a
    // format with more conversions would read arguments that are not there.
    return BKIsSingleNumberFormat(m_sNumberFormat.GetText()) ? m_sNumberFormat : BKString(u"%g");
}

bool BKDrawContext::AddNumberLabel(float value, const BKVector& position, const BKRGBColor* color)
{
    return AddTextLabel(
        BKString::Formatted(GetSingleNumberFormat().GetText(), static_cast<double>(value)),
        position, color);
}

bool BKDrawContext::DrawLabels()
{
    return m_pLabelDrawer && m_pLabelDrawer->DrawAll();
}

bool BKDrawContext::ClearLabels()
{
    return m_pLabelDrawer && m_pLabelDrawer->Clear();
}

// ---------------------------------------------------------------------------------------
// Immediate mode

void BKDrawContext::SetColor3ub(const uint8_t rgb[3])
{
    m_pGL->color3ubv(rgb);
}
void BKDrawContext::SetColor3f(const float rgb[3])
{
    m_pGL->color3fv(rgb);
}
void BKDrawContext::SetColor4f(const float rgba[4])
{
    m_pGL->color4fv(rgba);
}
void BKDrawContext::SetNormal(const float normal[3])
{
    m_pGL->normal3fv(normal);
}

void BKDrawContext::DrawPoint(const BKVector& p)
{
    m_pGL->begin(GL_POINTS);
    // Passing the address of x relies on x, y and z lying next to each other as floats in
    // BKVector.
    m_pGL->vertex3fv(&p.x);
    m_pGL->end();
}

void BKDrawContext::DrawLine(const BKVector& a, const BKVector& b)
{
    m_pGL->begin(GL_LINES);
    m_pGL->vertex3fv(&a.x);
    m_pGL->vertex3fv(&b.x);
    m_pGL->end();
}

// glClear obeys the write masks, so depth is cleared only while the depth mask is on, and colour
// only while the colour mask is. Without a colour the picture stays and only depth is reset, to
// the far value 1. Colour bytes are scaled to 0..1: 51 becomes 0.2.
void BKDrawContext::Clear(const BKRGBColor* color)
{
    m_pGL->clearDepth(1.0);
    if (color)
    {
        m_pGL->clearColor(color->r / 255.0f, color->g / 255.0f, color->b / 255.0f, 1.0f);
        m_pGL->clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
        m_pGL->clear(GL_DEPTH_BUFFER_BIT);
}

// GL transforms the equation by the model-view matrix current at this call, so that matrix must be
// set first; later changes to it do not move the plane. Null switches plane n off, and a negative
// n is ignored.
void BKDrawContext::SetClipPlane(int n, const BKPlane* plane)
{
    if (n < 0)
        return;
    const unsigned int id = GL_CLIP_PLANE0 + static_cast<unsigned int>(n);
    if (!plane)
    {
        m_pGL->disable(id);
        return;
    }
    const double equation[4] = {plane->a, plane->b, plane->c, plane->d};
    m_pGL->clipPlane(id, equation);
    m_pGL->enable(id);
}

// ---------------------------------------------------------------------------------------
// GL state cache

void BKDrawContext::Toggle(uint8_t& cached, bool value, unsigned int cap)
{
    if (!Changed(cached, value))
        return;
    if (value)
        m_pGL->enable(cap);
    else
        m_pGL->disable(cap);
}

void BKDrawContext::SetSmoothShading(bool value)
{
    if (Changed(m_ucSmoothShading, value))
        m_pGL->shadeModel(value ? GL_SMOOTH : GL_FLAT);
}

void BKDrawContext::SetLighting(bool value)
{
    Toggle(m_ucLighting, value, GL_LIGHTING);
}
void BKDrawContext::SetNormalize(bool value)
{
    Toggle(m_ucNormalize, value, GL_NORMALIZE);
}

void BKDrawContext::SetTwoSidedLighting(bool value)
{
    if (Changed(m_ucTwoSidedLighting, value))
        m_pGL->lightModeli(GL_LIGHT_MODEL_TWO_SIDE, value ? 1 : 0);
}

void BKDrawContext::SetColorMaterial(bool value)
{
    Toggle(m_ucColorMaterial, value, GL_COLOR_MATERIAL);
}

void BKDrawContext::SetDither(bool value)
{
    Toggle(m_ucDither, value, GL_DITHER);
}
void BKDrawContext::SetDepthTest(bool value)
{
    Toggle(m_ucDepthTest, value, GL_DEPTH_TEST);
}

void BKDrawContext::SetDepthMask(bool value)
{
    if (Changed(m_ucDepthMask, value))
        m_pGL->depthMask(value ? GL_TRUE : GL_FALSE);
}

void BKDrawContext::SetColorMask(bool value)
{
    if (!Changed(m_ucColorMask, value))
        return;
    const unsigned char v = value ? GL_TRUE : GL_FALSE;
    m_pGL->colorMask(v, v, v, v);
}

// Smooth lines and blending share the one GL_BLEND switch, so each turns it off only when the
// other is not cached as on. With both on, SetLineSmooth(false) leaves GL_BLEND enabled because
// m_ucBlending is 1; SetBlending(false) then finds m_ucLineSmooth at 0 and disables it. Both use
// the same blend function, so the order of switching on does not matter.
void BKDrawContext::SetLineSmooth(bool value)
{
    if (!Changed(m_ucLineSmooth, value))
        return;
    if (value)
    {
        m_pGL->enable(GL_LINE_SMOOTH);
        m_pGL->blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_pGL->enable(GL_BLEND);
    }
    else
    {
        m_pGL->disable(GL_LINE_SMOOTH);
        if (m_ucBlending != 1)
            m_pGL->disable(GL_BLEND);
    }
}

void BKDrawContext::SetBlending(bool value)
{
    if (!Changed(m_ucBlending, value))
        return;
    if (value)
    {
        m_pGL->blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        m_pGL->enable(GL_BLEND);
    }
    else if (m_ucLineSmooth != 1)
        m_pGL->disable(GL_BLEND);
}

void BKDrawContext::SetFog(bool value)
{
    Toggle(m_ucFog, value, GL_FOG);
}

// The offset pushes filled polygons slightly back in depth, so that lines drawn in the same plane
// are not hidden by them.
void BKDrawContext::SetPolygonOffsetFill(bool value)
{
    if (!Changed(m_ucPolygonOffsetFill, value))
        return;
    if (value)
    {
        m_pGL->enable(GL_POLYGON_OFFSET_FILL);
        m_pGL->polygonOffset(1.0f, 1.0f);
    }
    else
        m_pGL->disable(GL_POLYGON_OFFSET_FILL);
}

void BKDrawContext::SetTexture2D(bool value)
{
    Toggle(m_ucTexture2D, value, GL_TEXTURE_2D);
}

void BKDrawContext::SetSphereMapping(bool value)
{
    if (!Changed(m_ucSphereMapping, value))
        return;
    if (value)
    {
        // texGeniv reads the mode through a pointer, so the constant needs an address.
        static const int sphereMap = GL_SPHERE_MAP;
        m_pGL->enable(GL_TEXTURE_GEN_S);
        m_pGL->enable(GL_TEXTURE_GEN_T);
        m_pGL->texGeniv(GL_S, GL_TEXTURE_GEN_MODE, &sphereMap);
        m_pGL->texGeniv(GL_T, GL_TEXTURE_GEN_MODE, &sphereMap);
    }
    else
    {
        m_pGL->disable(GL_TEXTURE_GEN_S);
        m_pGL->disable(GL_TEXTURE_GEN_T);
    }
}

// Modulate multiplies the texture with the lit colour, so shading shows through; decal puts the
// texture over it.
void BKDrawContext::SetTextureModulate(bool value)
{
    if (Changed(m_ucTextureModulate, value))
        m_pGL->texEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE,
                       static_cast<float>(value ? GL_MODULATE : GL_DECAL));
}

void BKDrawContext::SetSeparateSpecularColor(bool value)
{
    // Compared by hand instead of with Changed, which would store the value before it is known
    // whether GL can take it. With support missing, a request for "on" leaves 0 in the cache, so
    // the next "on" gets past this test while "off" returns here.
    if (static_cast<uint8_t>(value) == m_ucSeparateSpecular)
        return;
    // Without OpenGL 1.2 (or without a render context) "off" is cached, so that a later
    // request for "on" tries again.
    const BKOGLExtensions* ext = m_pRenderContext ? m_pRenderContext->GetExtensions() : nullptr;
    if (!BKOGLExtensions::HasGL12(ext))
    {
        m_ucSeparateSpecular = 0;
        return;
    }
    m_pGL->lightModeli(GL_LIGHT_MODEL_COLOR_CONTROL,
                       value ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
    m_ucSeparateSpecular = static_cast<uint8_t>(value);
}

void BKDrawContext::SetFrontFaceClockwise(bool value)
{
    if (Changed(m_ucFrontFaceCW, value))
        m_pGL->frontFace(value ? GL_CW : GL_CCW);
}

void BKDrawContext::SetPointSize(int value)
{
    if (value == m_iPointSize)
        return;
    m_iPointSize = value;
    m_pGL->pointSize(static_cast<float>(value));
}

void BKDrawContext::SetLineWidth(int value)
{
    if (value == m_iLineWidth)
        return;
    m_iLineWidth = value;
    m_pGL->lineWidth(static_cast<float>(value));
}

void BKDrawContext::SetColorMaterialMode(unsigned int mode)
{
    if (mode == m_eColorMaterialMode)
        return;
    m_eColorMaterialMode = mode;
    m_pGL->colorMaterial(GL_FRONT_AND_BACK, mode);
}

// The cache starts at 0, which is no GL comparison function, so a valid one is sent on the first
// call.
void BKDrawContext::SetDepthFunc(unsigned int func)
{
    if (func == m_eDepthFunc)
        return;
    m_eDepthFunc = func;
    m_pGL->depthFunc(func);
}

void BKDrawContext::SetLineStipple(int index)
{
    // Indices come from result files: one outside the table means "off".
    if (index < 0 || index >= BK_LINE_STIPPLE_COUNT)
        index = 0;
    if (index == m_iLineStipple)
        return;
    m_iLineStipple = index;
    if (index == 0)
    {
        m_pGL->disable(GL_LINE_STIPPLE);
        return;
    }
    m_pGL->enable(GL_LINE_STIPPLE);
    m_pGL->lineStipple(g_aBKLineStipples[index].factor, g_aBKLineStipples[index].pattern);
}

void BKDrawContext::SetPolygonStipple(int index)
{
    // As for line stipples, an index outside the masks means "off".
    const uint8_t* mask = BKGetPolygonStippleMask(index);
    // Normalised before the comparison, so different indices without a mask all share the one
    // "off" value in the cache.
    if (!mask)
        index = BK_POLYGON_STIPPLE_OFF;
    if (index == m_iPolygonStipple)
        return;
    if (index == BK_POLYGON_STIPPLE_OFF)
    {
        m_iPolygonStipple = index;
        m_pGL->disable(GL_POLYGON_STIPPLE);
        return;
    }
    m_iPolygonStipple = index;
    m_pGL->enable(GL_POLYGON_STIPPLE);
    m_pGL->polygonStipple(mask);
}

// True resets the cached values as well as setting the flag; false only clears the flag and keeps
// them. No GL call is made for the cached switches, so GL keeps its state until the setters run
// again.
void BKDrawContext::SetStateCacheInvalid(bool invalid)
{
    m_bStateInvalid = invalid;
    if (!invalid)
        return;
    SetViewportInvalid(true);
    SetProjectionInvalid(true);
    for (int k = 0; k < 16; ++k)
    {
        m_afModelview[k] = 0.0f;
        m_adModelview[k] = 0.0;
        m_afInverseModelview[k] = 0.0f;
    }
    m_vEye.Set(0.0f, 0.0f, 0.0f);
    m_fZoomFactor = FLT_MAX;
    m_fSavedZoomFactor = FLT_MAX;
    // Open overlays and pushed viewports are forgotten, so this must not run between a Begin or
    // Push and its counterpart.
    m_iOverlayDepth = 0;
    m_iViewportPushDepth = 0;
    // 255 stands for "not set" in the switches. The values below do the same for their types: 0
    // for sizes and GL enums, -1 for stipple indices.
    m_ucSmoothShading = m_ucLighting = m_ucNormalize = m_ucTwoSidedLighting = 255;
    m_ucColorMaterial = m_ucDither = m_ucDepthTest = m_ucDepthMask = m_ucColorMask = 255;
    m_ucLineSmooth = m_ucBlending = m_ucFog = m_ucPolygonOffsetFill = m_ucTexture2D = 255;
    m_ucSphereMapping = m_ucTextureModulate = m_ucSeparateSpecular = m_ucFrontFaceCW = 255;
    m_iPointSize = 0;
    m_iLineWidth = 0;
    m_eColorMaterialMode = 0;
    m_eDepthFunc = 0;
    m_iLineStipple = -1;
    m_iPolygonStipple = -1;
    m_TexProjection.Reset();
    ResetBoundTexture();
}

void BKDrawContext::ResetTextureState()
{
    // The separate specular switch is forgotten along with the texture ones, so all four are sent
    // again when next set.
    m_ucTexture2D = m_ucSphereMapping = m_ucTextureModulate = m_ucSeparateSpecular = 255;
    m_TexProjection.Reset();
    ResetBoundTexture();
}

void BKDrawContext::ApplyDefaultMaterial()
{
    // A default-constructed BKMaterial supplies the values, so changing its defaults changes this
    // state too. Its front values are applied to both faces.
    static constexpr BKMaterial material;
    m_pGL->materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.m_afFrontAmbient);
    m_pGL->materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.m_afFrontDiffuse);
    m_pGL->materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.m_afFrontSpecular);
    m_pGL->materialfv(GL_FRONT_AND_BACK, GL_EMISSION, material.m_afFrontEmission);
    m_pGL->materialf(GL_FRONT_AND_BACK, GL_SHININESS, material.m_ucFrontShininess);
}

// Runs through the cached setters, so only differing values reach GL; call
// SetStateCacheInvalid(true) first to force them all. The render context must be current. The
// invalid flag is not cleared here, and there is no direct call for normalising, fog or polygon
// offset.
bool BKDrawContext::SetDefaultState()
{
    SetSmoothShading(false);
    SetLighting(false);
    SetTwoSidedLighting(false);
    SetColorMaterial(false);
    SetDither(true);
    SetDepthTest(true);
    SetDepthMask(true);
    SetColorMask(true);
    SetLineSmooth(false);
    SetBlending(false);
    SetTexture2D(false);
    SetSphereMapping(false);
    SetTextureModulate(false);
    SetFringeTexture(false, -1);
    SetFrontFaceClockwise(false);
    SetPointSize(1);
    SetLineWidth(1);
    SetColorMaterialMode(GL_AMBIENT_AND_DIFFUSE);
    SetDepthFunc(GL_LESS);
    SetLineStipple(0);
    SetPolygonStipple(BK_POLYGON_STIPPLE_OFF);
    m_TexProjection.Reset();
    // Comes after SetColorMaterial(false): while GL_COLOR_MATERIAL is on, the tracked material
    // colours follow the current colour and the values set here would not hold.
    ApplyDefaultMaterial();
    m_iCurrentFont = 0;
    return true;
}
