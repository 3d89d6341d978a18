// The view's drawing: one draw with its flipbook step, the scene in its fixed order, the
// superimposed cases with their joint legends, the overlays and the active border; and the
// render context the view draws into.
#include "BKOView.h"

#include "BKOBitmapFont.h"
#include "BKOColorLegend.h"
#include "BKOColorLegendHandler.h"
#include "BKODataState.h"
#include "BKODrawContext.h"
#include "BKODropShadow.h"
#include "BKOFrameSet.h"
#include "BKOInfoHandler.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOLight.h"
#include "BKOMetaData.h"
#include "BKONavigationCube.h"
#include "BKOPlot.h"
#include "BKORenderContextWin.h"
#include "BKOShapes.h"
#include "BKOStereo.h"
#include "BKOUtils.h"
#include "BKOViewTextManager.h"
#include "KavClock.h"

#include <GL/gl.h>

#include <cfloat>
#include <memory>
#include <new>

namespace
{
// Lowers the nesting count on every way out of a draw.
class NestingGuard
{
public:
    explicit NestingGuard(int32_t& count) : m_count(count) { ++m_count; }
    ~NestingGuard() { --m_count; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    int32_t& m_count;
};

int Elapsed(unsigned int since)
{
    return static_cast<int>(KavMonotonicMs() - since);
}

bool IsFullView(const BKPlot& plot, const int* viewport)
{
    if (plot.IsRelativePlacement())
    {
        const float* r = plot.GetRelativeRect();
        return BKIsEqualRelative(r[0], -1.0f) && BKIsEqualRelative(r[1], -1.0f) &&
               BKIsEqualRelative(r[2], 1.0f) && BKIsEqualRelative(r[3], 1.0f);
    }
    const BKIntRect& p = plot.GetPixelRect();
    return p.x0 == 0 && p.y0 == 0 && p.x1 == viewport[2] && p.y1 == viewport[3];
}
} // namespace

BKRenderContext* BKView::SetRenderContext(BKRenderContext* rc)
{
    if (!m_pDrawContext)
        return nullptr;
    BKRenderContext* previous = m_pDrawContext->SetRenderContext(rc);
    if (rc)
    {
        BKRenderSettings* settings = m_ViewSettings.GetRenderSettings();
        if (settings->GetAutoDetectRenderer() && rc->MakeCurrent())
            settings->AutoDetect(*rc);
        m_pDrawContext->GetFlipbookAnimation().SetEnabled(rc, m_bUseFlipbookAnimation &&
                                                                  BKIsFlipbookPossible(rc));
    }
    return previous;
}

BKRenderContext* BKView::DetachRenderContext()
{
    return m_pDrawContext ? m_pDrawContext->DetachRenderContext() : nullptr;
}

bool BKView::Draw(bool noSwap, bool strict)
{
    if (m_iDrawNesting > 0)
        return false;
    NestingGuard nesting(m_iDrawNesting);
    const unsigned int t0 = KavMonotonicMs();
    if (m_aiViewport[2] == 0 || m_aiViewport[3] == 0)
    {
        m_iLastDrawTime = 0;
        m_iLastSceneTime = 0;
        ++m_iDrawCount;
        return true;
    }
    BKRenderContext* rc = m_pDrawContext ? m_pDrawContext->GetRenderContext() : nullptr;
    if (!rc)
        return false;
    BKDrawContext& dc = *m_pDrawContext;
    BKFrameSet* frameSet = GetCurrentFrameSet();
    // The info box prints its ranges in the number format too.
    if (m_pViewManager)
        dc.SetNumberFormat(m_pViewManager->GetNumberFormat());
    BKInfoBox* infoBox = m_ViewSettings.GetInfoBox();
    if (infoBox->GetShow())
        infoBox->UpdateTexts(*this);
    if (frameSet)
    {
        if (frameSet->IsDrawingBlocked())
        {
            BKKavrioAPIInstance* instance = BKKavrioAPIInstance::GetCurrentInstance();
            BKInfoHandler::DebugInfo(instance ? instance->GetInfoHandler() : nullptr,
                                     u"Drawing of frame set was blocked");
            return true;
        }
        frameSet->PrepareFrame(m_CurrentFrame);
        PrepareSuperimposedFrames(m_CurrentFrame);
        if (m_bAutoClip)
            ComputeAutoClipPlanes(frameSet);
    }
    const bool doubleBuffered = rc->IsDoubleBuffered();
    if (!dc.MakeCurrent())
        return false;
    dc.SetDefaultState();
    BKBoundingBox box;
    if (ComputeBoundingBox(box, true, true, false))
    {
        dc.SetSceneExtent(box.IsValid() ? box.GetMaxExtent() : FLT_MAX);
        if (!m_bAutoClip)
            ExtendFarPlaneToBox(box);
    }
    const bool stale = dc.IsAnyCacheInvalid() || (m_pLighting && m_pLighting->IsDirty());
    SetupProjection(dc, false);
    dc.SetStateCacheInvalid(false);
    if (frameSet && !PrepareFrameSetContext(dc, *frameSet))
        return false;
    bool replayed = false;
    if (!BeginFlipbookFrame(replayed, stale))
        return false;
    BKFlipbookAnimation& flipbook = dc.GetFlipbookAnimation();
    int sceneTime = 0;
    if (!replayed)
    {
        BKDropShadow* shadow = m_ViewSettings.GetDropShadow();
        if (shadow && shadow->GetShow())
            shadow->Render(*this);
        BKStereo* stereo = m_ViewSettings.GetStereo();
        if (!rc->IsStereo() || flipbook.IsEnabled() || !stereo)
        {
            if (!DrawScene(dc, strict, sceneTime))
            {
                if (flipbook.IsRenderingFrame())
                    flipbook.EndRenderFrameDirty(rc);
                return false;
            }
        }
        else if (!DrawStereoPair(dc, *stereo, strict, sceneTime))
        {
            return false;
        }
    }
    ++m_iDrawCount;
    if (!doubleBuffered || m_ViewSettings.GetRenderSettings()->GetFinishAfterDrawing())
        glFinish();
    if (!noSwap)
        rc->SwapBuffers(false);
    if (flipbook.IsRenderingFrame() && m_AnimationControl.GetNumAnimationSteps() > 1)
    {
        flipbook.EndRenderFrame(rc, false);
        if (!flipbook.DrawFrame(rc, m_AnimationControl.GetCurrentAnimationStep(),
                                m_AnimationControl.IsAnimationRunning()))
            return false;
    }
    m_iLastDrawTime = Elapsed(t0);
    m_iLastSceneTime = sceneTime;
    return true;
}

bool BKView::DrawStereoPair(BKDrawContext& dc, BKStereo& stereo, bool strict, int& sceneTime)
{
    BKFrameSet* frameSet = GetCurrentFrameSet();
    for (const bool rightEye : {false, true})
    {
        stereo.BeginEye(rightEye, *this, dc, stereo.IsEnabled());
        int eyeTime = 0;
        const bool drawn = DrawScene(dc, strict, eyeTime);
        stereo.End(dc);
        if (!drawn)
            return false;
        // The superimposed cases made their own display lists the current ones.
        if (frameSet && m_apSuperimposedFrameSets.GetCount() > 0)
            PrepareFrameSetContext(dc, *frameSet);
        sceneTime += eyeTime;
    }
    glFlush();
    BKRenderContext* rc = dc.GetRenderContext();
    rc->SetDrawBuffer(rc->IsDoubleBuffered() ? GL_BACK : GL_FRONT);
    return true;
}

bool BKView::InputCheck::IsInputPending()
{
    BKViewManagerLink* manager = m_view.GetViewManager();
    return manager && manager->IsInputPending();
}

BKFrameDrawRequest BKView::MakeDrawRequest()
{
    BKFrameDrawRequest request;
    request.viewSettings = &m_PartSettings;
    request.navigating = m_pNavigationHandler && m_pNavigationHandler->IsNavigating();
    request.inputCheck = &m_InputCheck;
    request.hiddenLineObscure = m_ViewSettings.GetDrawSettings()->GetHiddenLineObscure();
    request.fastTransparent = m_ViewSettings.GetRenderSettings()->GetFastTransparency();
    request.polygonOffset = m_ViewSettings.GetRenderSettings()->GetPolygonOffset();
    request.frustumCulling = m_ViewSettings.GetViewFrustumCulling();
    request.distanceCulling = m_ViewSettings.GetDistanceCulling();
    request.pixelSizeCulling = m_ViewSettings.GetPartPixelSizeCulling();
    request.twoSidedLighting = GetTwoSidedLighting();
    request.showLegends = m_ViewSettings.GetShowLegend();
    request.animationRunning = m_AnimationControl.IsAnimationRunning();
    request.animationControl = &m_AnimationControl;
    request.legendMargins = GetLegendMargins(*m_pDrawContext);
    return request;
}

BKLegendMargins BKView::GetLegendMargins(BKDrawContext& dc) const
{
    BKLegendMargins margins;
    const BKAxisCross* axisCross = m_ViewSettings.GetAxisCross();
    if (axisCross->GetShowFixed())
        margins.bottom[0] = margins.bottom[1] =
            static_cast<float>(axisCross->GetFixedSize().second) + 20.0f;
    // A cube in a corner keeps the legends of that column clear of it.
    const int corner = IsNavigationCubeEnabled() ? m_pNavigationCube->GetAnchor() : -1;
    if (corner >= BKNavigationCube::TOP_LEFT && corner <= BKNavigationCube::BOTTOM_RIGHT)
    {
        const float clear =
            static_cast<float>(static_cast<int64_t>(m_pNavigationCube->GetAnchorOffset().second) +
                               m_pNavigationCube->GetViewportSize().second + 10);
        const int side =
            corner == BKNavigationCube::TOP_LEFT || corner == BKNavigationCube::BOTTOM_LEFT ? 0 : 1;
        if (corner == BKNavigationCube::TOP_LEFT || corner == BKNavigationCube::TOP_RIGHT)
            margins.top[side] = clear;
        else
            margins.bottom[side] = clear;
    }
    // The title line takes its height off the legends' column.
    if (m_ViewSettings.GetShowTitle() && !GetTitle().IsBlank())
        if (BKBitmapFont* bold = dc.GetFont(5))
            for (float& top : margins.top)
                top += static_cast<float>(bold->GetTextHeight(BKString(u"ViewTitle")));
    return margins;
}

bool BKView::PrepareFrameSetContext(BKDrawContext& dc, BKFrameSet& frameSet)
{
    return frameSet.PrepareDisplayLists(dc, false) && frameSet.PrepareContextObject(dc);
}

bool BKView::BeginFlipbookFrame(bool& replayed, bool invalidateAll)
{
    replayed = false;
    BKFlipbookAnimation& flipbook = m_pDrawContext->GetFlipbookAnimation();
    if ((m_pNavigationHandler && m_pNavigationHandler->IsNavigating()) || !flipbook.IsEnabled() ||
        !m_AnimationControl.IsAnimationRunning() ||
        m_AnimationControl.GetNumAnimationSteps() <= 1 || m_iDrawCount == 0)
        return true;
    if (!m_AnimationControl.UpdateFlipbookAnimation(invalidateAll, false))
        return false;
    const int step = m_AnimationControl.GetCurrentAnimationStep();
    unsigned int stamp = m_uStamp;
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    if (frameSet && frameSet->GetStamp() > stamp)
        stamp = frameSet->GetStamp();
    BKRenderContext* rc = m_pDrawContext->GetRenderContext();
    if (flipbook.IsFrameReady(step, stamp))
    {
        if (!flipbook.DrawFrame(rc, step, false))
            return false;
        replayed = true;
        return true;
    }
    if (!flipbook.BeginRenderFrame(rc, step, stamp))
        return false;
    m_pDrawContext->ResetBoundTexture();
    return true;
}

void BKView::EndModelScaling(BKDrawContext& dc, bool normalizeWasOn)
{
    glPopMatrix();
    dc.SetNormalize(normalizeWasOn);
    dc.UpdateModelviewMatrix();
    dc.SetSceneMatrix(nullptr);
}

bool BKView::DrawScene(BKDrawContext& dc, bool strict, int& sceneTime)
{
    sceneTime = 0;
    BKFrameSet* frameSet = GetCurrentFrameSet();
    BKBackground* background = m_ViewSettings.GetBackground();
    if (!frameSet && m_apPlots.GetCount() == 0)
    {
        background->Clear(dc, true);
        return true;
    }
    if (background->IsSingleColor())
    {
        background->Clear(dc, false);
    }
    else
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        background->Draw(dc);
    }
    BKViewLogo* logo = m_ViewSettings.GetLogo();
    if (logo->GetPosition() == 4)
        logo->Draw(dc);
    bool covered = false;
    for (int i = 0; i < m_apPlots.GetCount(); ++i)
    {
        const BKPlot* plot = m_apPlots[i];
        if (plot && plot->IsVisible() && plot->GetBackgroundAlpha() == 255)
        {
            covered = IsFullView(*plot, m_aiViewport);
            break;
        }
    }
    const BKRGBColor textColor = m_ViewSettings.GetDrawSettings()->GetTextColor();
    if (!covered)
    {
        if (frameSet)
        {
            if (m_pLighting)
            {
                m_pLighting->ApplyLightModel(&dc);
                m_pLighting->ApplyLights(&dc, false);
            }
            glMatrixMode(GL_MODELVIEW);
            glPushMatrix();
            SetupModelView(dc);
            const bool scaling = HasModelScaling();
            const bool normalizeWasOn = dc.IsNormalizeOn();
            if (scaling)
            {
                dc.SetNormalize(true);
                BKMatrix4 scale;
                GetModelScaleMatrix(scale);
                glPushMatrix();
                glMultMatrixf(scale.GetData());
                dc.UpdateModelviewMatrix();
                dc.SetSceneMatrix(&scale);
            }
            if (m_pLighting)
                m_pLighting->ApplyLights(&dc, true);
            m_ViewSettings.GetFog()->Apply(dc, m_fFar, background);
            const unsigned int sceneStart = KavMonotonicMs();
            BKDropShadow* shadow = m_ViewSettings.GetDropShadow();
            const bool shadowShown = shadow && shadow->GetShow();
            if (shadowShown)
                shadow->DrawShadowQuad(dc);
            BKFrameDrawRequest request = MakeDrawRequest();
            request.currentFrame = &m_CurrentFrame;
            const bool drawn =
                frameSet->Draw(dc, this, request, m_apSuperimposedFrameSets.GetCount() > 0, strict);
            DrawSuperimposedFrameSets(dc, m_CurrentFrame, strict);
            dc.SetFog(false);
            if (strict && !drawn)
            {
                if (scaling)
                    EndModelScaling(dc, normalizeWasOn);
                glPopMatrix();
                return false;
            }
            sceneTime = Elapsed(sceneStart);
            const bool clipModel = shadowShown && shadow->GetClipModel();
            if (clipModel)
                shadow->SetupClipPlane(BK_DROP_SHADOW_MODEL_PLANE, dc, true);
            if (m_ViewSettings.GetShowRotationPoint() && m_pNavigationHandler)
            {
                dc.SetLighting(true);
                dc.SetColorMaterial(true);
                const uint8_t white[3] = {255, 255, 255};
                dc.SetColor3ub(white);
                BKDrawSphereConstantSize(dc, m_pNavigationHandler->GetRotationPoint(), 0.01f, 12,
                                         true);
            }
            m_ViewSettings.GetAxisCross()->DrawOrigin(dc, textColor);
            if (clipModel)
                shadow->SetupClipPlane(BK_DROP_SHADOW_MODEL_PLANE, dc, false);
            if (scaling)
                EndModelScaling(dc, normalizeWasOn);
            // After the model scaling: the cube turns with the camera alone, as its clicks
            // assume.
            if (IsNavigationCubeEnabled())
                m_pNavigationCube->Draw(dc);
            // The draw context keeps the scene's model-view matrix: pick rays and navigation
            // read the camera of the last draw from it.
            glPopMatrix();
            m_ViewSettings.GetAxisCross()->DrawFixed(dc, textColor);
        }
        if (m_pViewTextManager)
            m_pViewTextManager->Draw(dc);
        if (logo->GetPosition() != 4)
            logo->Draw(dc);
        DrawOverlays(dc);
    }
    bool plotted = false;
    for (int i = 0; i < m_apPlots.GetCount(); ++i)
    {
        BKPlot* plot = m_apPlots[i];
        if (plot && plot->IsVisible())
        {
            plot->Draw(dc, this);
            plotted = true;
        }
    }
    if (plotted)
        SetupProjection(dc, true);
    if (m_bShowActiveBorder)
        DrawActiveBorder(dc);
    return true;
}

bool BKView::DrawSuperimposedFrameSets(BKDrawContext& dc, const BKFrameReference& frame,
                                       bool strict)
{
    if (m_apSuperimposedFrameSets.GetCount() == 0)
        return true;
    BKFrameDrawRequest request = MakeDrawRequest();
    for (int i = 0; i < m_apSuperimposedFrameSets.GetCount(); ++i)
    {
        BKFrameSet* frameSet = m_apSuperimposedFrameSets[i];
        if (!frameSet || frameSet->IsDrawingBlocked() || frameSet->GetNumFrames() == 0)
            continue;
        if (!PrepareFrameSetContext(dc, *frameSet))
            continue;
        // Each case clamps the frame asked for to its own frame count.
        BKFrameReference own = frame;
        if (own.frameIndex >= frameSet->GetNumFrames())
            own.frameIndex = frameSet->GetNumFrames() - 1;
        request.currentFrame = &own;
        frameSet->Draw(dc, this, request, true, strict);
    }
    DrawLegends(dc);
    return true;
}

bool BKView::DrawLegends(BKDrawContext& dc)
{
    BKFrameSet* current = GetCurrentFrameSet();
    if (!current || !m_ViewSettings.GetShowLegend())
        return true;
    const int n = m_apSuperimposedFrameSets.GetCount();
    BKOArray<BKColorLegend*> currentLegends;
    current->GetAutoPlacedLegends(currentLegends);
    std::unique_ptr<BKOArray<BKColorLegend*>[]> superimposed(
        new (std::nothrow) BKOArray<BKColorLegend*>[static_cast<size_t>(n)]);
    if (!superimposed)
        return false;
    int total = currentLegends.GetCount();
    for (int i = 0; i < n; ++i)
        if (m_apSuperimposedFrameSets[i])
        {
            m_apSuperimposedFrameSets[i]->GetAutoPlacedLegends(superimposed[i]);
            total += superimposed[i].GetCount();
        }
    DrawLegendList(dc, currentLegends, *current, 0, total);
    int first = currentLegends.GetCount();
    for (int i = 0; i < n; ++i)
        if (m_apSuperimposedFrameSets[i])
        {
            DrawLegendList(dc, superimposed[i], *m_apSuperimposedFrameSets[i], first, total);
            first += superimposed[i].GetCount();
        }
    return true;
}

void BKView::DrawLegendList(BKDrawContext& dc, const BKOArray<BKColorLegend*>& legends,
                            BKFrameSet& frameSet, int firstIndex, int total)
{
    if (!dc.BeginOverlayPixels())
        return;
    dc.SetCurrentFrameSetDisplayLists(frameSet.GetID());
    const BKRGBColor text = m_ViewSettings.GetDrawSettings()->GetTextColor();
    auto settingsOf = [&](const BKColorLegend& legend)
    {
        return legend.GetLegendType() == 0 ? frameSet.GetScalarSettings(legend.GetResultID())
                                           : nullptr;
    };
    BKIntPair viewport;
    dc.GetViewportSize(viewport);
    const BKLegendMargins margins = GetLegendMargins(dc);
    for (int i = 0; i < legends.GetCount(); ++i)
    {
        BKColorLegend* legend = legends[i];
        BKFloatRect rect;
        bool left = true;
        if (!legend ||
            !frameSet.ComputeLegendLayout(viewport, firstIndex + i, total, rect, &left, margins))
            continue;
        legend->DrawLegend(dc, rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0,
                           settingsOf(*legend), text, left);
    }
    const BKColorLegendHandler* handler = frameSet.GetColorLegendHandler();
    for (int i = 0; handler && i < handler->GetNumLegends(); ++i)
    {
        BKColorLegend* legend = handler->GetLegend(i);
        if (legend && !legend->GetAutoPlacement())
            legend->Draw(dc, settingsOf(*legend), text);
    }
    dc.EndOverlay();
}

void BKView::DrawOverlays(BKDrawContext& dc)
{
    const BKViewSettings& vs = m_ViewSettings;
    const BKInfoBox* infoBox = vs.GetInfoBox();
    if (!vs.GetShowTitle() && !vs.GetShowDescription() && !vs.GetShowStateInfo() &&
        !vs.GetShowFrameNumber() && !infoBox->GetShow())
        return;
    if (infoBox->GetShow())
        infoBox->Draw(dc);
    if (!dc.BeginOverlayPixels())
        return;
    dc.SetDepthTest(false);
    dc.SetDepthMask(false);
    const BKRGBColor text = vs.GetDrawSettings()->GetTextColor();
    const uint8_t rgb[3] = {text.r, text.g, text.b};
    dc.SetColor3ub(rgb);
    dc.SetLighting(false);
    const BKString title = GetTitle();
    const BKString description = GetDescription();
    const bool showTitle = !title.IsBlank() && vs.GetShowTitle();
    const bool showDescription = !description.IsBlank() && vs.GetShowDescription();
    BKBitmapFont* bold = dc.GetFont(5);
    if ((showTitle || showDescription) && bold)
    {
        float y = static_cast<float>(m_aiViewport[3] - 10);
        if (showTitle)
        {
            bold->DrawTextAligned(15.0f, y, title, 1, 1, -1, nullptr, false, false);
            y -= static_cast<float>(bold->GetTextHeight(u" "));
        }
        if (showDescription)
            bold->DrawTextAligned(15.0f, y, description, 1, 1, -1, nullptr, false, false);
    }
    if ((vs.GetShowStateInfo() || vs.GetShowFrameNumber()) && GetCurrentFrameSet() &&
        GetCurrentFrame())
        DrawStateInfo(dc);
    dc.SetDepthTest(true);
    dc.SetDepthMask(true);
    dc.EndOverlay();
}

void BKView::DrawStateInfo(BKDrawContext& dc)
{
    BKBitmapFont* font = dc.GetFont(2);
    if (!font)
        return;
    const BKViewSettings& vs = m_ViewSettings;
    const float h = static_cast<float>(font->GetTextHeight(u"A"));
    float x = 15.0f;
    if (vs.GetAxisCross()->GetShowFixed())
        x = static_cast<float>(vs.GetAxisCross()->GetFixedSize().first + 15);
    if (IsNavigationCubeEnabled() &&
        m_pNavigationCube->GetAnchor() == BKNavigationCube::BOTTOM_LEFT)
        x = static_cast<float>(static_cast<int64_t>(m_pNavigationCube->GetAnchorOffset().first) +
                               m_pNavigationCube->GetViewportSize().first + 15);
    float y = 10.0f;
    const BKDataState* state = GetCurrentFrame()->GetDataState();
    const BKDataStateInfo* info = state ? state->GetStateInfo() : nullptr;
    if (vs.GetShowStateInfo() && info)
    {
        const int t = vs.GetStateInfoType();
        bool named = false;
        if ((t == 1 || t == 3 || t == 4) && !info->GetName().IsBlank())
        {
            font->DrawTextAt(x, 10.0f, info->GetName());
            y = h + 2.0f + 10.0f;
            named = true;
        }
        if ((t == 2 || t == 4 || (t == 1 && !named)) && info->m_fRefValue <= 2.99e38f &&
            info->m_stateType != 3)
        {
            font->DrawTextAt(x, y,
                             BKString::Formatted(u"%s: %g  ", info->GetTypeName().GetText(),
                                                 static_cast<double>(info->m_fRefValue)));
            y += h + 2.0f;
        }
    }
    const int n = m_AnimationControl.GetNumAnimationSteps();
    const int s = m_AnimationControl.GetCurrentAnimationStep();
    if (vs.GetShowFrameNumber() && n > 1 && s >= 0)
    {
        const BKString label(u"Frame: ");
        font->DrawTextAt(x, y, label);
        x += static_cast<float>(font->GetTextWidth(label) +
                                font->GetTextWidth(u"0") * BKGetNumDigits(n));
        font->DrawTextAligned(x, y, BKString::Formatted(u"%d", s + 1), 3, 3, -1, nullptr, false,
                              false);
        font->DrawTextAt(x, y, BKString::Formatted(u"/%d", n));
    }
}

void BKView::DrawActiveBorder(BKDrawContext& dc)
{
    if (!dc.BeginOverlayPixels())
        return;
    dc.SetLineWidth(m_iBorderLineWidth);
    const uint8_t rgb[3] = {m_BorderColor.r, m_BorderColor.g, m_BorderColor.b};
    dc.SetColor3ub(rgb);
    dc.SetDepthTest(false);
    const int d = m_iBorderLineWidth / 2;
    BKIntPair size;
    dc.GetViewportSize(size);
    const int w = size.first;
    const int h = size.second;
    glBegin(GL_LINES);
    glVertex2i(0, d);
    glVertex2i(w, d);
    glVertex2i(w - d, 0);
    glVertex2i(w - d, h);
    glVertex2i(0, h - d);
    glVertex2i(w, h - d);
    glVertex2i(d, 0);
    glVertex2i(d, h);
    glEnd();
    dc.SetDepthTest(true);
    dc.EndOverlay();
}
