// The frame set's particle-trace pass: every trace of the manager drawn in the frame the view
// shows, a transient trace in every frame, with the legend and vector settings of its results
// and the view's particle animation.
#include "BKOFrameSet.h"

#include "BKOAnimationControl.h"
#include "BKODisplayFeatures.h"
#include "BKODrawContext.h"
#include "BKOFeatureManagers.h"
#include "BKOFrame.h"
#include "BKOPartDrawSettings.h"
#include "BKOParticleTraceSettings.h"

namespace
{
// Comets, drawn in their own pass before the transparent parts.
constexpr int kCometStyle = 4;
// Points stand in for every style while the view moves as something simpler.
constexpr int kReducedStyle = 2;
} // namespace

bool BKFrameSet::DrawParticleTraces(BKDrawContext& drawContext, const BKFrameDrawRequest& request,
                                    int pass)
{
    const BKParticleTraceManager* manager = m_pParticleTraceManager;
    const int n = manager ? manager->GetNumItems() : 0;
    if (n == 0)
        return true;
    const int shown = request.currentFrame ? request.currentFrame->frameIndex : -1;
    const BKFrame* shownFrame = shown >= 0 && shown < GetNumFrames() ? m_apFrames[shown] : nullptr;
    BKParticleTraceFrameInfo info;
    info.particleTime = request.currentFrame ? request.currentFrame->particleTime : FLT_MAX;
    info.managerDrawingFlag = manager->GetUseGLSLCylinders();
    if (const BKAnimationControl* animation = request.animationControl)
    {
        info.animationSteps = animation->GetNumAnimationSteps();
        info.currentAnimationStep = animation->GetCurrentAnimationStep();
        info.particleAnimation = animation->GetParticleAnimation();
        info.loopCount = animation->GetNumFinishedLoops();
    }
    if (shownFrame)
        shownFrame->GetParticleTraceTimeRange(info.timeRange);
    const bool reduced =
        request.navigating && request.viewSettings && request.viewSettings->GetMoveAsMode() != 0;
    for (int i = 0; i < n; ++i)
    {
        const BKParticleTraceSettings* definition = manager->GetItem(i);
        const BKParticleTraceAttributes* attributes = manager->GetAttributes(i);
        if (!definition || !attributes)
            continue;
        if (request.GiveUp())
        {
            BKEndParticleTraceShaderPrograms(drawContext);
            return false;
        }
        const bool comets = attributes->m_iDrawStyle == kCometStyle;
        if ((pass == BK_TRACE_PASS_OPAQUE && comets) || (pass == BK_TRACE_PASS_COMETS && !comets))
            continue;
        BKParticleTraceAttributes drawn(*attributes);
        if (reduced)
            drawn.SetDrawStyle(kReducedStyle);
        const BKIntPair& scalarIDs = definition->GetMapScalarResultID();
        info.colorLegend = scalarIDs.first >= 0
                               ? GetColorLegend(BK_LEGEND_TYPE_SCALAR_RESULT, scalarIDs)
                               : nullptr;
        info.fringeTexture = info.colorLegend ? GetFringeTextureIndex(*info.colorLegend) : -1;
        BKPartVectorSettings vectorSettings;
        const BKIntPair& vectorIDs = definition->GetMapVectorResultID();
        info.vectorSettings = vectorIDs.first >= 0 && GetVectorSettings(vectorIDs, vectorSettings)
                                  ? &vectorSettings
                                  : nullptr;
        const bool everyFrame = definition->GetTransient();
        for (int f = everyFrame ? 0 : shown; f >= 0 && f < GetNumFrames(); ++f)
        {
            BKFrame* frame = m_apFrames[f];
            BKDisplayParticleTrace* trace = frame && i < frame->GetNumDisplayParticleTraces()
                                                ? frame->GetDisplayParticleTrace(i)
                                                : nullptr;
            if (trace)
            {
                info.currentFrame = f == shown;
                trace->Draw(drawContext, drawn, info);
            }
            if (!everyFrame)
                break;
        }
    }
    BKEndParticleTraceShaderPrograms(drawContext);
    return true;
}
