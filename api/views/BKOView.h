// BKView, one 3D view of the library: the cases assigned to it as frame sets, the frame
// shown, the camera (projection here, the navigation matrix in its navigation handler), the
// settings block with the overlays, the lighting, the animation control, embedded plots and
// the draw context it draws through. The view manager owns the views; a view widget gives a
// view its render context and viewport and calls its draw.
#pragma once

#include "BKOAnimationControl.h"
#include "BKOError.h"
#include "BKOExportableView.h"
#include "BKOFrame.h"
#include "BKOInfoBox.h"
#include "BKOMath.h"
#include "BKONavigationHandler.h"
#include "BKOObject.h"
#include "BKOPartServices.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOValues.h"
#include "BKOViewSettings.h"

#include <cstdint>

class BKColorLegend;
class BKDataInterface;
class BKDrawContext;
class BKFrameSet;
class BKLightConfigBase;
class BKNavigationCube;
class BKOpenGLLighting;
class BKPickResult;
class BKPlot;
class BKPropertyGroup;
class BKPropertyGroupAPI;
class BKRenderContext;
class BKStereo;
class BKViewTextManager;
struct BKPickRay;

// The properties of class 101 that the view itself holds; the others are its settings
// block's (BKOViewSettings.h).
enum : int
{
    BK_PS_VS_VIEW_TITLE = 1001,
    BK_PB_VS_PERSPECTIVE_PROJECTION = 1003,
    BK_PB_VS_AUTO_CLIP = 1004,
    BK_PF_VS_CLIP_FRONT = 1005,
    BK_PF_VS_CLIP_BACK = 1006,
    BK_PV_VS_MODEL_SCALE_FACTORS = 1008,
    BK_PS_VS_VIEW_DESCRIPTION = 1018,
};

// What a view needs of the view manager that holds it. The library's view manager implements
// it; a view that has none (tests, tools) uses the defaults.
class BKViewManagerLink
{
public:
    virtual ~BKViewManagerLink() = default;
    // The printf-style format of numbers drawn in the views.
    virtual BKString GetNumberFormat() const = 0;
    // The name the info box shows as the application's.
    virtual BKString GetApplicationName() const = 0;
    // True while user input waits; an abortable draw then gives up.
    virtual bool IsInputPending() = 0;
    // Starts or stops the animation clock to match the views' running animations.
    virtual void UpdateAnimationTimer() = 0;
};

using BKFrameSetIPArray = BKOArray<BKFrameSet*>;
using BKPlotIPArray = BKOArray<BKPlot*>;

class BKView : public BKObject,
               public BKErrorBase,
               public BKViewSettingsOwner,
               public BKNavigationView,
               public BKExportableView,
               public BKAnimatedView,
               public BKInfoBoxSource
{
public:
    explicit BKView(int id);
    ~BKView() override;
    BKView(const BKView&) = delete;
    BKView& operator=(const BKView&) = delete;

    int GetID() const override { return m_iID; }
    void SetID(int id) { m_iID = id; }
    virtual BKString GetTitle() const;
    void SetTitle(const BKString& title) { m_sTitle = title; }
    virtual void SetDescription(const BKString& description);
    virtual BKString GetDescription() const;
    // Takes a new view stamp.
    void Invalidate() override;
    // The home camera: the whole model in front of the eye, zoom 1, clipping reset.
    virtual void ResetView(bool redraw);
    // Union of the boxes of the assigned and the superimposed frame sets; false (box
    // untouched) when no frame set is assigned or none gave a box.
    bool ComputeBoundingBox(BKBoundingBox& box, bool option, bool applyModelScale,
                            bool withMirrorCopies) const override;
    // Clamps the current frame into the assigned frame sets and trims the animation.
    virtual bool ValidateCurrentFrame();
    // One complete draw into the view's render context.
    bool Draw(bool noSwap, bool strict) override;
    // One image of the scene into the current buffer; the scene's drawing time goes to
    // sceneTime.
    virtual bool DrawScene(BKDrawContext& dc, bool strict, int& sceneTime);
    virtual void SetupProjection(BKDrawContext& dc, bool force);
    virtual void SetupModelView(BKDrawContext& dc);
    virtual bool ComputeAutoClipPlanes(BKFrameSet* frameSet);
    // Prepares the record's frame in every superimposed frame set, each clamping the frame
    // index to its own frame count.
    virtual bool PrepareSuperimposedFrames(const BKFrameReference& frame);
    virtual bool DrawSuperimposedFrameSets(BKDrawContext& dc, const BKFrameReference& frame,
                                           bool strict);

    // Owned and embedded parts.
    BKDrawContext* GetDrawContext() override { return m_pDrawContext; }
    const BKDrawContext* GetDrawContext() const { return m_pDrawContext; }
    BKNavigationHandler* GetNavigationHandler() const { return m_pNavigationHandler; }
    BKNavigationCube* GetNavigationCube() const { return m_pNavigationCube; }
    BKViewTextManager* GetViewTextManager() const { return m_pViewTextManager; }
    BKViewSettings* GetViewSettings() { return &m_ViewSettings; }
    const BKViewSettings* GetViewSettings() const { return &m_ViewSettings; }
    BKAnimationControl* GetAnimationControl() { return &m_AnimationControl; }
    const BKAnimationControl* GetAnimationControl() const { return &m_AnimationControl; }
    BKBackground* GetBackground() { return m_ViewSettings.GetBackground(); }
    const BKBackground* GetBackground() const { return m_ViewSettings.GetBackground(); }
    BKRenderSettings* GetRenderSettings() { return m_ViewSettings.GetRenderSettings(); }
    BKIntPair GetViewportSize() const override
    {
        return BKIntPair(m_aiViewport[2], m_aiViewport[3]);
    }
    BKFrameReference& GetCurrentFrameRef() override { return m_CurrentFrame; }
    bool HasRenderContext() const;
    BKRenderContext* SetRenderContext(BKRenderContext* rc) override;
    BKRenderContext* DetachRenderContext();
    bool GetTwoSidedLighting() const;
    BKOpenGLLighting* GetLighting() const { return m_pLighting; }
    BKLightConfigBase* GetLightConfig() const { return m_pLightConfig; }
    void SetLightConfig(BKLightConfigBase* config);

    BKViewManagerLink* GetViewManager() const { return m_pViewManager; }
    void SetViewManager(BKViewManagerLink* viewManager) { m_pViewManager = viewManager; }

    // The assigned frame sets.
    int AddFrameSet(BKFrameSet* frameSet);
    bool RemoveFrameSets(int first);
    int GetNumFrameSets() const override { return m_apFrameSets.GetCount(); }
    BKFrameSet* GetFrameSet(int i) const override { return m_apFrameSets[i]; }
    int FindFrameSet(int id) const override;
    int GetNumFrames(int i) const override;
    BKFrame* GetFrame(int i, int j);
    const BKFrame* GetFrame(int i, int j) const override;

    // Superimposed frame sets.
    bool AddSuperimposedFrameSet(BKFrameSet* frameSet);
    bool RemoveSuperimposedFrameSet(int id);
    bool RemoveAllSuperimposedFrameSets();
    int GetNumSuperimposedFrameSets() const { return m_apSuperimposedFrameSets.GetCount(); }
    BKFrameSet* GetSuperimposedFrameSet(int i) const { return m_apSuperimposedFrameSets[i]; }
    int FindSuperimposedFrameSet(int id) const;

    // Current frame.
    bool SetCurrentFrame(const BKFrameReference& frame) override;
    BKFrameSet* GetCurrentFrameSet();
    const BKFrameSet* GetCurrentFrameSet() const;
    BKFrame* GetCurrentFrame();
    const BKFrame* GetCurrentFrame() const;
    bool IsValidFrameRef(int frameSetIndex, int frameIndex) const override;
    bool IsCurrentFrameSetBlocked() const;

    // Embedded plots.
    int AddPlot(BKPlot* plot);
    bool RemovePlots(int first);
    int GetNumPlots() const { return m_apPlots.GetCount(); }
    BKPlot* GetPlot(int i) const { return m_apPlots[i]; }
    int FindPlotIndex(int plotID) const;
    BKPlot* FindPlot(int plotID) const;

    // Redraw, stamps and state.
    void RequestRedraw(bool now) override;
    void SwapBuffers(bool finish);
    unsigned int UpdateStamp() override;
    unsigned int GetStamp() const override { return m_uStamp; }
    int GetDrawCount() const override { return m_iDrawCount; }
    int GetLastDrawTime(bool scene) const { return scene ? m_iLastSceneTime : m_iLastDrawTime; }
    bool IsActive() const { return m_bActive; }
    void SetActive(bool active) { m_bActive = active; }
    bool GetShowActiveBorder() const { return m_bShowActiveBorder; }
    void SetShowActiveBorder(bool show) { m_bShowActiveBorder = show; }
    void SetUseFlipbookAnimation(bool use) { m_bUseFlipbookAnimation = use; }
    bool GetUseFlipbookAnimation() const { return m_bUseFlipbookAnimation; }

    // Projection and clipping.
    void SetViewport(int x, int y, int width, int height) override;
    const int* GetViewport() const { return m_aiViewport; }
    float GetAspectRatio() const override;
    void SetPerspective(bool perspective, bool redraw);
    bool IsPerspective() const override { return m_bPerspective; }
    // x0 left, y0 bottom, x1 right, y1 top, at zoom factor 1.
    BKFloatRect GetFrustum() const override { return m_Frustum; }
    float GetFieldOfView(float* horizontal) const override;
    bool SetClipPlanes(float nearDist, float farDist);
    void GetClipPlanes(float* nearDist, float* farDist) const override;
    bool HasDefaultClipPlanes() const;
    // Moves the far plane out so that the whole box lies before it as seen from the current
    // eye (and the near plane with it when the far/near ratio limit asks), so that a camera
    // placed far from the model never loses it; the planes never move in. True when they
    // moved. Every draw runs it while automatic clipping is off.
    bool ExtendFarPlaneToBox(const BKBoundingBox& box);
    void SetAutoClip(bool on) { m_bAutoClip = on; }
    bool GetAutoClip() const { return m_bAutoClip; }
    void UpdateClippingAndFrustum(bool redraw, bool resetClipping);
    bool ZoomToRectangle(int x0, int y0, int x1, int y1);
    // A factor of 0 (or any factor that is not a finite positive number) is refused: the
    // scaling would flatten the model and its matrix could not be inverted for picking.
    bool SetModelScaleFactors(const BKVector& factors);
    BKVector GetModelScaleFactors() const { return m_vModelScale; }
    bool HasModelScaling() const;
    BKMatrix4 GetModelScaleMatrix(BKMatrix4& out) const;
    void SetRotationPoint(const BKVector& point);

    // Property groups. A class 101 group's values go to the view and its settings block;
    // classes above 499 are refused here and left to an application's override.
    virtual bool ApplyViewSettings(const BKPropertyGroup& group);
    bool GetViewSettingsGroup(BKPropertyGroupAPI& group) const;
    // Every child of the tree to the view's object it names (settings, background,
    // navigation, texts, plots, lighting, animation); false at the first that fails, the
    // children before it staying applied.
    bool ApplyAllPropertyGroups(const BKPropertyGroup& tree);
    // Appends the view's groups as children of the tree; false at the first that fails.
    bool GetAllPropertyGroups(BKPropertyGroup& tree);

    // Picking; window points in pixels with y downward.
    bool ComputePickRay(int x, int y, BKPickRay& ray) const;
    bool Pick(const BKPickRay& ray, BKPickResult* result, bool select, int pickMode);
    bool PickAtPoint(int x, int y, BKPickResult* result, bool select, int pickMode);

    // Drawing steps.
    bool DrawLegends(BKDrawContext& dc);
    void DrawLegendList(BKDrawContext& dc, const BKOArray<BKColorLegend*>& legends,
                        BKFrameSet& frameSet, int firstIndex, int total);
    void DrawOverlays(BKDrawContext& dc);
    void DrawActiveBorder(BKDrawContext& dc);
    bool BeginFlipbookFrame(bool& replayed, bool invalidateAll);

    // BKNavigationView.
    int GetMoveAsMode() const override { return m_ViewSettings.GetMoveAsMode(); }
    void UpdateAnimation() override;
    BKVector GetEyePosition() const override;
    float GetSceneExtent() const override;
    bool ProjectToScreen(const BKVector& point, BKIntPair& out) const override;
    void ResetFlipbookTexture() override;
    bool IsNavigationCubeEnabled() const override;
    bool IsInsideNavigationCube(int x, int y) const override;
    void GetNavigationCubeViewport(int out[4]) const override;

    // BKAnimatedView.
    void UpdateAnimationTimer() override;

    // BKExportableView.
    void ResetFlipbookAnimation() override;
    BKRGBColor GetBackgroundColor() const override;
    BKRGBColor GetTextColor() const override;

    // BKInfoBoxSource.
    BKString GetViewTitle() const override { return GetTitle(); }
    BKString GetApplicationName() const override;
    bool HasDatabase() const override;
    BKString GetDatabaseName() const override;
    BKString GetAnalysisTitle() const override;
    int GetNumModels() const override;
    BKInfoBoxModel GetModel(int index) const override;
    int GetNumResults() const override;
    BKInfoBoxResult GetResult(int index) const override;

    // What the parts read of the view's settings while they draw.
    const BKPartViewSettings& GetPartViewSettings() const { return m_PartSettings; }

protected:
    // Stores the projection kind and marks the draw context's projection invalid, leaving
    // camera, clipping and frustum as they are.
    void SetPerspectiveFlag(bool perspective);

private:
    class PartSettings : public BKPartViewSettings
    {
    public:
        explicit PartSettings(const BKViewSettings& settings) : m_settings(settings) {}
        int GetPartDrawStyle() const override;
        int GetMoveAsMode() const override;
        bool GetUsePartLOD() const override;
        bool GetSmoothLines() const override;
        float GetMeshFactor() const override;
        float GetVisualPriorityFactor() const override;
        BKRGBColor GetMeshColor() const override;
        BKRGBColor GetOutlineMeshColor() const override;
        BKRGBColor GetTextColor() const override;
        float GetLabelLiftFactor() const override;
        bool GetPolygonOffset() const override;
        bool GetDrawLinesOneAtATime() const override;
        bool GetByteNormals() const override;
        bool GetFastSingleFrame() const override;
        void ApplyRenderSettings(BKDrawContext& dc) const override;

    private:
        const BKViewSettings& m_settings;
    };

    // Asks the view manager whether user input waits.
    class InputCheck : public BKFrameInputCheck
    {
    public:
        explicit InputCheck(const BKView& view) : m_view(view) {}
        bool IsInputPending() override;

    private:
        const BKView& m_view;
    };

    // The text item of a class 122 group, made when missing.
    bool ApplyViewTextGroup(const BKPropertyGroup& group);
    // The plot of a class 125 group, made and registered when missing.
    bool ApplyPlotGroup(const BKPropertyGroup& group);
    // The curve of a class 126 group in its plot, made when missing, with the data the
    // reader gives for its block.
    bool ApplyPlotCurveGroup(const BKPropertyGroup& group);
    bool GetPlotGroups(BKPropertyGroup& tree) const;
    // The reader of the current frame set's database, which holds the 2D plot blocks.
    BKDataInterface* GetPlotDataReader() const;

    // What the info box lists of the results shown.
    void CollectInfoBoxResults(BKOArray<BKInfoBoxResult>& out) const;
    // The request of a frame-set draw, but for the frame.
    BKFrameDrawRequest MakeDrawRequest();
    // What the title and the fixed axis cross keep free of the legends' columns.
    BKLegendMargins GetLegendMargins(BKDrawContext& dc) const;
    // Restores the matrix and the normalisation state the model scaling changed.
    void EndModelScaling(BKDrawContext& dc, bool normalizeWasOn);
    void DrawStateInfo(BKDrawContext& dc);
    // The left and then the right eye's scene into their buffers of a stereo context; the
    // scene times of both eyes go to sceneTime.
    bool DrawStereoPair(BKDrawContext& dc, BKStereo& stereo, bool strict, int& sceneTime);
    // Brings the frame set's display lists, legend textures and per-context part buffers up
    // to date in the draw context and makes its lists the current ones.
    static bool PrepareFrameSetContext(BKDrawContext& dc, BKFrameSet& frameSet);

    int32_t m_iID;
    BKString m_sTitle;
    BKString m_sDescription;
    BKViewManagerLink* m_pViewManager;
    BKViewSettings m_ViewSettings;
    BKDrawContext* m_pDrawContext;
    BKAnimationControl m_AnimationControl;
    BKOpenGLLighting* m_pLighting;
    BKLightConfigBase* m_pLightConfig;
    BKFrameReference m_CurrentFrame;
    int32_t m_iLastDrawTime;
    int32_t m_iLastSceneTime;
    int32_t m_iDrawCount;
    int32_t m_iDrawNesting;
    unsigned int m_uStamp;
    // x, y, width, height.
    int32_t m_aiViewport[4];
    bool m_bPerspective;
    float m_fNear;
    float m_fFar;
    BKFloatRect m_Frustum;
    bool m_bAutoClip;
    float m_fFarNearRatioLimit;
    BKNavigationHandler* m_pNavigationHandler;
    BKNavigationCube* m_pNavigationCube;
    BKViewTextManager* m_pViewTextManager;
    BKVector m_vModelScale;
    BKFrameSetIPArray m_apFrameSets;
    BKPlotIPArray m_apPlots;
    BKFrameSetIPArray m_apSuperimposedFrameSets;
    bool m_bActive;
    bool m_bShowActiveBorder;
    BKRGBColor m_BorderColor;
    int32_t m_iBorderLineWidth;
    bool m_bUseFlipbookAnimation;
    PartSettings m_PartSettings;
    InputCheck m_InputCheck;
};

// Repaints a window; the Qt glue installs it. Null: repaint requests go nowhere.
typedef void (*BKWindowRepaintHook)(unsigned long window, bool now);
void BKSetWindowRepaintHook(BKWindowRepaintHook hook);
