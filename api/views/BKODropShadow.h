// The drop shadow of a view: a soft shadow of the model on a plane below it. Before the scene
// the model is drawn flat in the shadow colour, seen from above the plane, into a texture
// (the silhouette pass, into a framebuffer object or copied from the frame buffer); the scene
// then starts with that texture on a quad in the shadow plane, blurred by a generated
// mean-filter shader when it came from a framebuffer object. Optional clip planes cut the
// shown model and the silhouettes at the shadow plane.
#pragma once

#include "BKOContextObject.h"
#include "BKOFlipbook.h"
#include "BKOFramebuffer.h"
#include "BKOMath.h"
#include "BKOString.h"
#include "BKOUtils.h"
#include "BKOValues.h"
#include "BKOViewSettingsItem.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <memory>

class BKClipPlaneManager;
class BKDrawContext;
class BKFrame;
class BKFrameSet;
class BKRenderContext;
class BKView;

// The two clip planes of the shadow: the one that cuts the shown model and the one that
// cuts the model of the silhouettes.
enum : int
{
    BK_DROP_SHADOW_MODEL_PLANE = 0,
    BK_DROP_SHADOW_SHADOW_MODEL_PLANE = 1,
};

// Render modes.
enum : int
{
    BK_DROP_SHADOW_MODE_COPY = 0,
    BK_DROP_SHADOW_MODE_FRAMEBUFFER = 1,
    BK_DROP_SHADOW_MODE_AUTO = 2,
};

// The id of the shadow's context object in a draw context and of its program.
enum : int
{
    BK_DROP_SHADOW_CONTEXT_ID = 1,
    BK_DROP_SHADOW_PROGRAM_ID = 10002,
};

// The GL objects of the shadow in one render context.
class BKDropShadowContext : public BKContextObject
{
public:
    explicit BKDropShadowContext(BKViewSettings* owner);

    // Makes rc current and deletes the framebuffer, depth buffer and texture (only forgotten
    // when rc cannot be made current), the texture parameters and the pixel buffer.
    void ReleaseResources(BKRenderContext* rc) override;
    int GetContextObjectType() const override { return BK_CTX_OBJ_TYPE_DROP_SHADOW; }

    // Deletes the plane from the manager (when there is one) and forgets its id.
    void RemoveClipPlane(int which, BKClipPlaneManager* manager);

    BKFlipbookAnimTexture* GetTexture() const { return m_pTexture.get(); }
    bool HasFrameBuffer() const { return m_pFrameBuffer != nullptr; }
    int GetKernelWidth() const { return m_iKernelWidth; }
    int GetClipPlaneID(int which) const { return m_aiClipPlaneIDs[which == 0 ? 0 : 1]; }

private:
    friend class BKDropShadow;

    BKViewSettings* m_pOwner;
    std::unique_ptr<BKFrameBufferObject> m_pFrameBuffer;
    std::unique_ptr<BKRenderBufferObject> m_pDepthBuffer;
    std::unique_ptr<BKFlipbookAnimTexture> m_pTexture;
    std::unique_ptr<BKTextureParameters> m_pTextureParameters;
    // The copy mode's read-back; grows, never shrinks.
    std::unique_ptr<uint8_t[]> m_pPixels;
    size_t m_nPixelBytes = 0;
    // Of the assembled mean filter; 0 none or out of date.
    int32_t m_iKernelWidth = 0;
    int32_t m_iBlurPercentage = 25;
    int32_t m_aiClipPlaneIDs[2] = {-1, -1};
};

class BKDropShadow : public BKViewSettingsItem
{
public:
    enum : int
    {
        FOLLOW_MODEL = 0,
        BELOW_MODEL = 1,
        BOTTOM = 2,
    };
    // Fills the date of the generated shader's header line.
    typedef void (*DateSource)(BKDateTime& date);

    BKDropShadow();

    // Each setter does nothing for an unchanged value, else stores it and stamps the view.
    // Switching the shadow off removes both clip planes, switching clip model off the
    // model plane.
    void SetShow(bool on);
    void SetShadowType(int type);
    void SetColor(const BKRGBColor& c);
    // Distance of the shadow plane below the rotation point (below model) or of the plane
    // z = -distance (follow model); FLT_MAX switches it off. Stored as its absolute value;
    // equal within the relative tolerance counts as unchanged.
    void SetFixedDistance(float distance);
    void SetClipModel(bool on);
    void SetClipShadowModel(bool on);
    void SetOverlayModelOnShadow(bool on);

    bool GetShow() const { return m_bShow; }
    int GetShadowType() const { return m_iShadowType; }
    const BKRGBColor& GetColor() const { return m_Color; }
    float GetFixedDistance() const { return m_fFixedDistance; }
    bool GetClipModel() const { return m_bClipModel; }
    bool GetClipShadowModel() const { return m_bClipShadowModel; }
    bool GetOverlayModelOnShadow() const { return m_bOverlayModelOnShadow; }
    int GetRenderMode() const { return m_iRenderMode; }
    int GetBlur() const { return m_iBlur; }
    int GetTextureSize() const { return m_iTextureSize; }
    // The corners of this frame's quad in world coordinates; undefined (FLT_MAX) when the
    // frame has no shadow.
    const BKVector& GetShadowQuadCorner(int k) const { return m_avQuad[k & 3]; }
    // Whether this frame's silhouette target had an alpha channel.
    bool IsAlphaAvailable() const { return m_bAlphaAvailable; }
    void SetDateSource(DateSource source) { m_pDateSource = source ? source : &LocalDate; }

    // Per frame, while shown: the silhouette texture before the scene (whether silhouettes
    // were drawn), the quad as the scene's first step, and the model plane added after the
    // frame sets and removed after the scene's overlays.
    bool Render(BKView& view);
    void DrawShadowQuad(BKDrawContext& dc);
    void SetupClipPlane(int which, BKDrawContext& dc, bool add);

    BKDropShadowContext* GetContext(const BKDrawContext& dc) const;
    BKDropShadowContext* CreateContext(BKDrawContext& dc, int id);
    // The mode in use for the owning view's render context: the set one, automatic as
    // framebuffer when possible there, else copy.
    int GetEffectiveMode() const;
    bool CanUseMode(int mode) const;

    // The mean filter's kernel width for a blur and percentage: at least 3 and odd.
    static int ComputeKernelWidth(int blur, int percentage);
    // The texture edge: the texture size for framebuffer mode; for copy mode the smallest of
    // viewport sides and texture size, down to a power of two.
    static int ComputeTextureEdge(int mode, int viewportWidth, int viewportHeight, int textureSize);
    // The mean filter's fragment source for the kernel width and the texel step.
    static BKString GenerateMeanFilterSource(int kernelWidth, float step, const BKDateTime& date);
    static void LocalDate(BKDateTime& date) { BKGetDateTime(date, true); }

private:
    // Where the silhouettes are seen from and the box they come from.
    struct Camera
    {
        BKVector eye, reference, up;
        float nearDist = 0.0f;
        float farDist = 0.0f;
        float radius = 0.0f;
        float aspect = 1.0f;
    };

    template <class T> void StoreChanged(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        Notify();
    }
    BKView* GetOwnerView() const;
    BKRenderContext* GetOwnerRenderContext() const;
    static int EffectiveMode(int mode, BKRenderContext* rc);
    static bool CanUseMode(int mode, BKRenderContext* rc);
    // The owning view's current frame set's clip planes, or null.
    static BKClipPlaneManager* ClipPlanesOf(BKView* view);
    void SetupClipPlane(int which, BKView* view, BKDrawContext& dc, bool add);
    void RemoveClipPlanes(bool modelPlaneOnly);

    bool ComputeCamera(const BKView& view, Camera& camera);
    bool BeginSilhouettePass(BKView& view, BKDrawContext& dc, BKDropShadowContext& context,
                             int mode, int& edge);
    bool PrepareTexture(BKDropShadowContext& context, BKRenderContext* rc, int edge,
                        bool framebuffer);
    bool DrawSilhouettes(BKView& view, BKDrawContext& dc);
    void EndSilhouettePass(BKDrawContext& dc, BKDropShadowContext& context, int mode, int edge);
    bool BeginMeanFilter(BKDrawContext& dc, BKDropShadowContext& context);
    bool IsQuadDefined() const;

    bool m_bShow = false;
    int32_t m_iShadowType = BOTTOM;
    int32_t m_iRenderMode = BK_DROP_SHADOW_MODE_AUTO;
    int32_t m_iBlur = 50;
    float m_fDistanceFactor = 0.5f;
    float m_fFixedDistance = FLT_MAX;
    BKRGBColor m_Color{64, 64, 64};
    int32_t m_iTextureSize = 512;
    float m_fSilhouetteScale = 0.75f;
    bool m_bClipModel = false;
    bool m_bClipShadowModel = true;
    bool m_bOverlayModelOnShadow = false;
    BKVector m_avQuad[4];
    bool m_bAlphaAvailable = false;
    DateSource m_pDateSource = &LocalDate;
};
