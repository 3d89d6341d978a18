// The per-view drawing state: caches of GL state, viewport, projection and model-view of the
// attached render context, and the drawing services every drawer uses.
#pragma once

#include "BKOBoundingBox.h"
#include "BKOContextObject.h"
#include "BKODisplayList.h"
#include "BKOFlipbook.h"
#include "BKOMath.h"
#include "BKOObject.h"
#include "BKOShaderProgram.h"
#include "BKOString.h"
#include "BKOTextureBinding.h"
#include "BKOValues.h"

#include <cstdint>

struct BKAngleMeasureStyle;
struct BKDistanceMeasureStyle;
struct BKGLCallTable;
struct BKGLListCallTable;
struct BKPlane;
class BKPartitionerPlanes;
class BKRenderContext;

// Resources owned by the draw context that belong to its render context.
class BKBitmapFont;
class BKLabel;
class BKLabelDrawer;

enum : int
{
    BK_DC_NUM_FONTS = 10,
};

class BKDrawContext : public BKObject
{
public:
    BKDrawContext();
    ~BKDrawContext() override;
    BKDrawContext(const BKDrawContext&) = delete;
    BKDrawContext& operator=(const BKDrawContext&) = delete;

    // GL calls go through these tables; null restores the real entry points. The display-list
    // table reaches frame-set display lists made from now on. The tables must outlive their use.
    void SetGLCallTable(const BKGLCallTable* table, const BKGLListCallTable* listTable = nullptr);

    // Render context and lifetime.
    BKRenderContext* SetRenderContext(BKRenderContext* rc);
    BKRenderContext* DetachRenderContext();
    BKRenderContext* GetRenderContext() const { return m_pRenderContext; }
    bool MakeCurrent();

    // Values set by the view for everybody.
    void SetNumberFormat(const BKString& format) { m_sNumberFormat = format; }
    BKString GetNumberFormat() const { return m_sNumberFormat; }
    // The number format when it prints exactly one floating-point value, else "%g".
    BKString GetSingleNumberFormat() const;
    BKString GetVectorNumberFormat() const;
    void SetSceneExtent(float extent) { m_fSceneExtent = extent; }
    float GetSceneExtent() const { return m_fSceneExtent; }
    void SetHighlightActive(bool active) { m_bHighlightActive = active; }
    bool IsHighlightActive() const { return m_bHighlightActive; }
    BKShaderProgramINPArray& GetShaderPrograms() { return m_ShaderPrograms; }
    const BKShaderProgramINPArray& GetShaderPrograms() const { return m_ShaderPrograms; }
    bool IsGLSLSupported() const { return BKIsGLSLSupported(m_pRenderContext); }
    BKFlipbookAnimation& GetFlipbookAnimation() { return m_Flipbook; }
    const BKFlipbookAnimation& GetFlipbookAnimation() const { return m_Flipbook; }

    // Text: the current font draws at the current raster position. Font indices may come
    // from result files; one outside 0 to 9 stands for font 0.
    bool SetCurrentFont(int n)
    {
        m_iCurrentFont = n;
        return true;
    }
    int GetCurrentFont() const { return m_iCurrentFont; }
    BKBitmapFont* GetFont(int n) const;
    bool DrawText2D(float x, float y, const BKString& text);
    bool DrawText3D(const float position[3], const BKString& text);

    // Labels, collected while the scene draws and drawn over it together.
    bool AddLabel(const BKLabel& label);
    // The colour, when given, becomes the text colour.
    bool AddTextLabel(const BKString& text, const BKVector& position, const BKRGBColor* color);
    // The value printed with the number format; a format that is not one floating-point
    // conversion prints as "%g".
    bool AddNumberLabel(float value, const BKVector& position, const BKRGBColor* color);
    bool DrawLabels();
    bool ClearLabels();
    BKLabelDrawer* GetLabelDrawer() const { return m_pLabelDrawer; }

    // Composite drawings (BKOAxes.h). Value labels along start to end, growing from the start
    // value by the value per length per unit of length, at the nice step for the tick count;
    // format is a printf format of one double. False (nothing added) for a zero-length segment.
    bool DrawTickLabels(const BKVector& start, const BKVector& end, const BKRGBColor& color,
                        int tickCount, float startValue, float valuePerLength,
                        const char16_t* format, bool skipZero);
    // The same value labelling of a segment, in the terms of a dimension: n intervals, the
    // start value and the value scale per unit of length.
    bool DrawDimensionLine(const BKVector& start, const BKVector& end, const BKRGBColor& color,
                           int intervals, float startValue, float valueScale,
                           const char16_t* format, bool skipZero)
    {
        return DrawTickLabels(start, end, color, intervals, startValue, valueScale, format,
                              skipZero);
    }
    // A lit arrow of a shaft and a cone head, sizes as fractions of the length; the text at the
    // tip and tick labels from 0 along the shaft, moved towards the eye by the shaft radius.
    // The direction is normalised in place and, with ticks, the origin moved in place.
    void DrawShadedArrow(BKVector& origin, BKVector& direction, float length,
                         const BKRGBColor& arrowColor, const BKRGBColor& labelColor,
                         const BKString* text, bool textAsLabel, int tickCount, bool ballAtOrigin,
                         float shaftRadiusFraction, float headRadiusFraction,
                         float headLengthFraction, bool textDepthTested);
    // A rectangle in the plane through the centre, filled (two-sided, front and back colours
    // RGBA) or as an outline, with an optional arrow along the normal. Without an up vector
    // one perpendicular to the normal is taken.
    void DrawPlaneSymbol(const BKVector& centre, const BKVector& normal, const BKVector* up,
                         float width, float height, bool normalArrow, float arrowSize,
                         const float* frontColor, bool filled, const float* backColor,
                         bool noDepthWritesWhenTransparent);
    // Undefined points draw no marker; with any undefined, no line, arc or label either.
    void DrawDistanceMeasure(const BKVector& first, const BKVector& second,
                             const BKDistanceMeasureStyle& style);
    void DrawAngleMeasure(const BKVector& first, const BKVector& vertex, const BKVector& third,
                          const BKAngleMeasureStyle& style);

    // Immediate-mode calls, not cached.
    void SetColor3ub(const uint8_t rgb[3]);
    void SetColor3f(const float rgb[3]);
    void SetColor4f(const float rgba[4]);
    void SetNormal(const float normal[3]);
    void DrawPoint(const BKVector& p);
    void DrawLine(const BKVector& a, const BKVector& b);
    void Clear(const BKRGBColor* color);
    void SetClipPlane(int n, const BKPlane* plane);

    // GL state cache: each setter reaches GL only when the value differs from the cached one.
    void SetSmoothShading(bool value);
    void SetLighting(bool value);
    void SetNormalize(bool value);
    // The cached GL_NORMALIZE switch: 0 off, 1 on, 255 not set.
    uint8_t GetNormalize() const { return m_ucNormalize; }
    void SetTwoSidedLighting(bool value);
    void SetColorMaterial(bool value);
    void SetDither(bool value);
    void SetDepthTest(bool value);
    void SetDepthMask(bool value);
    void SetColorMask(bool value);
    void SetLineSmooth(bool value);
    void SetBlending(bool value);
    void SetFog(bool value);
    void SetPolygonOffsetFill(bool value);
    void SetTexture2D(bool value);
    void SetSphereMapping(bool value);
    void SetTextureModulate(bool value);
    void SetSeparateSpecularColor(bool value);
    void SetFrontFaceClockwise(bool value);
    void SetPointSize(int value);
    void SetLineWidth(int value);
    void SetColorMaterialMode(unsigned int mode);
    void SetDepthFunc(unsigned int func);
    // 0 off, 1 to 8 the line stipple table.
    void SetLineStipple(int index);
    // 0 to 16 the screen-door masks, 99 off.
    void SetPolygonStipple(int index);

    // Whether the cached state is on (false also while not set).
    bool IsLightingOn() const { return m_ucLighting == 1; }
    bool IsSmoothShadingOn() const { return m_ucSmoothShading == 1; }
    bool IsColorMaterialOn() const { return m_ucColorMaterial == 1; }
    bool IsBlendingOn() const { return m_ucBlending == 1; }
    bool IsTexture2DOn() const { return m_ucTexture2D == 1; }
    bool IsTwoSidedLightingOn() const { return m_ucTwoSidedLighting == 1; }
    bool IsNormalizeOn() const { return m_ucNormalize == 1; }
    bool IsDepthTestOn() const { return m_ucDepthTest == 1; }
    bool IsDepthMaskOn() const { return m_ucDepthMask == 1; }

    void SetStateCacheInvalid(bool invalid);
    bool IsStateCacheInvalid() const { return m_bStateInvalid; }
    bool IsAnyCacheInvalid() const
    {
        return m_bStateInvalid || m_bViewportInvalid || m_bProjectionInvalid;
    }
    bool SetDefaultState();

    // Viewport. Mode 0 skips an unchanged viewport, 255 only reads GL's viewport, any other
    // mode always sets it.
    bool SetViewport(int x, int y, int width, int height, uint8_t mode);
    // Saved viewports form a stack: each pop returns to the viewport of its push.
    bool PushViewport(int x, int y, int width, int height);
    bool PopViewport();
    int GetViewportPushDepth() const { return m_iViewportPushDepth; }
    const int* GetViewport() const { return m_aiViewport; }
    void GetViewportOrigin(BKIntPair& out) const;
    void GetViewportSize(BKIntPair& out) const;
    void SetViewportInvalid(bool invalid);
    bool IsViewportInvalid() const { return m_bViewportInvalid; }

    // Projection; modes as for SetViewport.
    bool SetProjection(float nearDist, float farDist, bool perspective, const BKFloatRect& box,
                       uint8_t mode);
    bool ReapplyViewportAndProjection();
    void SetProjectionInvalid(bool invalid);
    bool IsProjectionInvalid() const { return m_bProjectionInvalid; }
    // 255 not set, 1 frustum, 0 orthographic.
    uint8_t GetPerspective() const { return m_ucPerspective; }
    void GetNearFar(float* nearDist, float* farDist) const;
    const BKFloatRect* GetProjectionBox(BKFloatRect* out) const;
    void UpdateProjectionMatrix();
    const double* GetProjectionMatrixD() const { return m_adProjection; }
    void SetZoomFactor(float zoom) { m_fZoomFactor = zoom; }
    float GetZoomFactor() const { return m_fZoomFactor; }

    // Orthographic overlays for 2D drawing; they do not nest: a Begin while one is open is
    // refused (false, nothing changed).
    bool BeginOverlayNormalized();
    bool BeginOverlayPixels();
    bool BeginOverlayAspect(float nearDist, float farDist, float h);
    bool BeginOverlay(float nearDist, float farDist, bool perspective, const BKFloatRect& box);
    bool EndOverlay();
    int GetOverlayDepth() const { return m_iOverlayDepth; }

    // Model-view and derived values.
    void UpdateModelviewMatrix();
    void GetModelviewMatrix(float out[16]) const;
    const double* GetModelviewMatrixD() const { return m_adModelview; }
    const BKVector* GetEyePosition(BKVector* out) const;
    bool GetViewDirection(BKVector& out) const;
    bool GetViewUpVector(BKVector& out) const;
    void SetSceneMatrix(const BKMatrix4* matrix);
    bool HasSceneMatrix() const { return m_bSceneMatrixSet; }
    const BKMatrix4* GetSceneMatrix() const { return &m_mScene; }
    void SetModelMatrix(const BKMatrix4* matrix);
    const BKMatrix4* GetModelMatrix() const { return m_bModelMatrixSet ? &m_mModel : nullptr; }

    // Display lists and textures of the frame sets, released with the render context.
    bool AddFrameSetDisplayLists(int frameSetID)
    {
        return m_FrameSetLists.AddFrameSetDisplayLists(frameSetID);
    }
    BKFrameSetDisplayLists* FindFrameSetDisplayLists(int frameSetID) const
    {
        return m_FrameSetLists.FindFrameSetDisplayLists(frameSetID);
    }
    bool SetCurrentFrameSetDisplayLists(int frameSetID)
    {
        return m_FrameSetLists.SetCurrentFrameSetDisplayLists(frameSetID);
    }
    BKFrameSetDisplayLists* GetCurrentFrameSetDisplayLists() const
    {
        return m_FrameSetLists.GetCurrentFrameSetDisplayLists();
    }
    // deleteGL: delete the GL objects too (the render context must be current).
    bool RemoveAllFrameSetDisplayLists(bool deleteGL)
    {
        return m_FrameSetLists.RemoveAllFrameSetDisplayLists(deleteGL);
    }

    // Per-context objects of other components; added objects are owned from then on.
    bool AddContextObject(BKContextObject* object);
    // First object with the id and, when type is not negative, of that type; or -1.
    int FindContextObject(int id, int type) const;
    BKContextObject* GetContextObject(int id, int type) const;
    const BKContextObjectINPArray& GetContextObjects() const { return m_ContextObjects; }

    // Frame-set context objects, deleted with their buffers when the render context goes.
    bool AddFrameSetCtxObj(BKFrameSetCtxObj* object);
    BKFrameSetCtxObj* GetFrameSetCtxObj(int frameSetID) const
    {
        return m_FrameSetCtxObjs.GetByID(frameSetID);
    }
    int GetNumFrameSetCtxObjs() const { return m_FrameSetCtxObjs.GetCount(); }
    void ReleaseFrameSetCtxObjs(BKRenderContext* rc);

    // The texture bound last, so that consecutive parts with the same texture do not rebind.
    void ResetBoundTexture() { m_FrameSetLists.ResetBoundTexture(); }
    void SetBoundTexture(uint32_t name, bool listMode)
    {
        m_FrameSetLists.SetBoundTexture(name, listMode);
    }
    bool IsTextureBindNeeded(uint32_t name, bool listMode) const
    {
        return m_FrameSetLists.IsTextureBindNeeded(name, listMode);
    }
    // Forgets the cached texture switches, the projection and the bound texture, for code
    // that changed texture state behind the cache.
    void ResetTextureState();

    bool SetFringeTexture(bool on, int index)
    {
        return BKSetFringeTexture(*this, m_FrameSetLists, on, index);
    }
    bool ApplyTexture(const BKTextureRequest& request)
    {
        return BKApplyTexture(*this, m_FrameSetLists, request);
    }

    // Texture-coordinate projection of image textures.
    void SetTextureProjectionMode(int mode) { m_TexProjection.SetTextureProjectionMode(mode); }
    void SetTextureProjectionScale(const BKVector& scale)
    {
        m_TexProjection.SetTextureProjectionScale(scale);
    }
    void SetTextureUVScale(float u, float v) { m_TexProjection.SetTextureUVScale(u, v); }
    void SetTextureProjectionBox(const BKBoundingBox& box)
    {
        m_TexProjection.SetTextureProjectionBox(box);
    }
    const BKTextureProjection& GetTextureProjection() const { return m_TexProjection; }
    void EmitTextureCoordinate(const BKVectorArray& vertices, int i, const BKNormals& first, int a,
                               const BKNormals* second, int b) const
    {
        m_TexProjection.EmitTextureCoordinate(*m_pGLList, vertices, i, first, a, second, b);
    }

    // Services over the cached values.
    bool ProjectToScreen(const BKVector& point, BKIntPair& out, double* depth) const;
    bool GetNearFarPlane(BKPlane& out, bool farPlane) const;
    bool GetFrustumPlanes(BKPartitionerPlanes& planes, bool modelSpace) const;
    void GetDepthOffsetVector(float factor, BKVector& out) const;
    float ComputeDepthForScreenSize(float worldSize, float pixelSize) const;

private:
    // Stores the low byte; whether it differs from the cached one.
    static bool Changed(uint8_t& cached, bool value)
    {
        const uint8_t byte = static_cast<uint8_t>(value);
        if (cached == byte)
            return false;
        cached = byte;
        return true;
    }
    void Toggle(uint8_t& cached, bool value, unsigned int cap);
    bool IsRenderContextCurrent() const;
    void ApplyDefaultMaterial();
    bool TransformByInverseRotation(BKVector v, BKVector& out) const;

    enum : int
    {
        MAX_VIEWPORT_STACK = 16,
    };

    const BKGLCallTable* m_pGL;
    const BKGLListCallTable* m_pGLList;

    int m_aiViewport[4];
    double m_adProjection[16];
    uint8_t m_ucPerspective;
    float m_fNear;
    float m_fFar;
    BKFloatRect m_rProjectionBox;
    float m_afModelview[16];
    double m_adModelview[16];
    float m_afInverseModelview[16];
    BKVector m_vEye;
    float m_fZoomFactor;
    BKMatrix4 m_mScene;
    bool m_bSceneMatrixSet;
    // m_aiSavedViewports[k] is the viewport before push k + 1; pushes beyond the stack's
    // size overwrite its last entry.
    int m_aiSavedViewports[MAX_VIEWPORT_STACK][4];
    uint8_t m_ucSavedPerspective;
    float m_fSavedNear;
    float m_fSavedFar;
    BKFloatRect m_rSavedBox;
    float m_fSavedZoomFactor;
    int32_t m_iOverlayDepth;
    int32_t m_iViewportPushDepth;
    BKMatrix4 m_mModel;
    bool m_bModelMatrixSet;

    uint8_t m_ucSmoothShading;
    uint8_t m_ucLighting;
    uint8_t m_ucNormalize;
    uint8_t m_ucTwoSidedLighting;
    uint8_t m_ucColorMaterial;
    uint8_t m_ucDither;
    uint8_t m_ucDepthTest;
    uint8_t m_ucDepthMask;
    uint8_t m_ucColorMask;
    uint8_t m_ucLineSmooth;
    uint8_t m_ucBlending;
    uint8_t m_ucFog;
    uint8_t m_ucPolygonOffsetFill;
    uint8_t m_ucTexture2D;
    uint8_t m_ucSphereMapping;
    uint8_t m_ucTextureModulate;
    uint8_t m_ucSeparateSpecular;
    uint8_t m_ucFrontFaceCW;
    int32_t m_iPointSize;
    int32_t m_iLineWidth;
    unsigned int m_eColorMaterialMode;
    unsigned int m_eDepthFunc;
    int32_t m_iLineStipple;
    int32_t m_iPolygonStipple;

    float m_fSceneExtent;
    BKString m_sNumberFormat;
    bool m_bHighlightActive;

    BKTextureProjection m_TexProjection;

    BKRenderContext* m_pRenderContext;
    BKLabelDrawer* m_pLabelDrawer;
    BKBitmapFont* m_pFonts; // BK_DC_NUM_FONTS in one allocation
    int32_t m_iCurrentFont;
    BKFrameSetDisplayListsArray m_FrameSetLists;
    BKShaderProgramINPArray m_ShaderPrograms;
    BKFlipbookAnimation m_Flipbook;
    // Destroyed in reverse order: frame-set context objects before the context objects.
    BKContextObjectINPArray m_ContextObjects;
    BKFrameSetCtxObjIPArray m_FrameSetCtxObjs;

    bool m_bStateInvalid;
    bool m_bViewportInvalid;
    bool m_bProjectionInvalid;
};
