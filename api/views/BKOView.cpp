#include "BKOView.h"

#include "BKODataState.h"
#include "BKODatabase.h"
#include "BKODrawContext.h"
#include "BKOFEMModel.h"
#include "BKOFrameGenerator.h"
#include "BKOFrameSet.h"
#include "BKOLight.h"
#include "BKOMetaData.h"
#include "BKONavigationCube.h"
#include "BKOPlot.h"
#include "BKORenderContextWin.h"
#include "BKOViewTextManager.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cfloat>
#include <cmath>
#include <new>
#include <utility>

namespace
{
// tan of half the default 40 degree vertical field of view.
const float kHalfFieldTan = std::tan(0.34906584f);
constexpr float kDefaultNear = 0.01f;
constexpr float kDefaultFar = 8.0f;

BKWindowRepaintHook s_pRepaintHook = nullptr;

template <class T> void ReleaseFrom(BKOArray<T*>& list, int first)
{
    for (int i = first; i < list.GetCount(); ++i)
        if (list[i])
            BKRefCountClass::Release(list[i]);
}

template <class T> int AppendWithReference(BKOArray<T*>& list, T* item)
{
    const int index = list.GetCount();
    if (!list.SetAtGrow(index, item))
        return -1;
    if (item)
        BKRefCountClass::AddRef(item);
    return index;
}
} // namespace

void BKSetWindowRepaintHook(BKWindowRepaintHook hook)
{
    s_pRepaintHook = hook;
}

BKView::BKView(int id)
    : m_iID(id), m_pViewManager(nullptr), m_pDrawContext(nullptr), m_pLighting(nullptr),
      m_pLightConfig(nullptr), m_iLastDrawTime(0), m_iLastSceneTime(0), m_iDrawCount(0),
      m_iDrawNesting(0), m_uStamp(0), m_aiViewport{0, 0, 0, 0}, m_bPerspective(true),
      m_fNear(kDefaultNear), m_fFar(kDefaultFar), m_bAutoClip(false),
      m_fFarNearRatioLimit(10000.0f), m_pNavigationHandler(nullptr), m_pNavigationCube(nullptr),
      m_pViewTextManager(nullptr), m_vModelScale(1.0f, 1.0f, 1.0f), m_bActive(false),
      m_bShowActiveBorder(false), m_BorderColor(0, 255, 0), m_iBorderLineWidth(2),
      m_bUseFlipbookAnimation(false), m_PartSettings(m_ViewSettings), m_InputCheck(*this)
{
    SetClassName("BKView");
    m_ViewSettings.SetView(this);
    m_pDrawContext = new (std::nothrow) BKDrawContext();
    m_pLighting = new (std::nothrow) BKOpenGLLighting();
    m_pLightConfig = new (std::nothrow) BKLightConfigBasicHeadlight();
    if (m_pLightConfig)
    {
        BKRefCountClass::AddRef(m_pLightConfig);
        if (m_pLighting)
            m_pLightConfig->Attach(m_pLighting);
    }
    m_AnimationControl.SetView(this);
    m_uStamp = BKNewModificationStamp();
    const float t = kHalfFieldTan * kDefaultNear;
    m_Frustum = BKFloatRect(-t, -t, t, t);
    m_pNavigationHandler = new (std::nothrow) BKNavigationHandler(this);
    m_pNavigationCube = new (std::nothrow) BKNavigationCube(this);
    m_pViewTextManager = new (std::nothrow) BKViewTextManager;
}

BKView::~BKView()
{
    ReleaseFrom(m_apPlots, 0);
    if (m_pLightConfig)
        BKRefCountClass::Release(m_pLightConfig);
    delete m_pLighting;
    delete m_pNavigationHandler;
    delete m_pNavigationCube;
    delete m_pViewTextManager;
    delete m_pDrawContext;
    RemoveAllSuperimposedFrameSets();
    m_apPlots.SetSize(0);
    ReleaseFrom(m_apFrameSets, 0);
    m_apFrameSets.SetSize(0);
}

BKString BKView::GetTitle() const
{
    return m_sTitle;
}

void BKView::SetDescription(const BKString& description)
{
    m_sDescription = description;
}

BKString BKView::GetDescription() const
{
    return m_sDescription;
}

void BKView::Invalidate()
{
    UpdateStamp();
}

unsigned int BKView::UpdateStamp()
{
    m_uStamp = BKNewModificationStamp();
    return m_uStamp;
}

bool BKView::HasRenderContext() const
{
    return m_pDrawContext && m_pDrawContext->GetRenderContext();
}

bool BKView::GetTwoSidedLighting() const
{
    return m_pLighting && m_pLighting->IsTwoSided();
}

void BKView::SetLightConfig(BKLightConfigBase* config)
{
    if (config)
        BKRefCountClass::AddRef(config);
    if (m_pLightConfig)
        BKRefCountClass::Release(m_pLightConfig);
    m_pLightConfig = config;
    if (m_pLightConfig && m_pLighting)
        m_pLightConfig->Attach(m_pLighting);
}

// Frame sets.

int BKView::AddFrameSet(BKFrameSet* frameSet)
{
    const int index = AppendWithReference(m_apFrameSets, frameSet);
    if (index >= 0)
        ValidateCurrentFrame();
    return index;
}

bool BKView::RemoveFrameSets(int first)
{
    const int count = m_apFrameSets.GetCount();
    if (first == count)
        return true;
    if (first < 0 || first > count)
        return false;
    ReleaseFrom(m_apFrameSets, first);
    m_apFrameSets.SetSize(first);
    ValidateCurrentFrame();
    return true;
}

int BKView::FindFrameSet(int id) const
{
    for (int i = 0; i < m_apFrameSets.GetCount(); ++i)
        if (m_apFrameSets[i] && m_apFrameSets[i]->GetID() == id)
            return i;
    return -1;
}

int BKView::GetNumFrames(int i) const
{
    const BKFrameSet* frameSet = m_apFrameSets[i];
    return frameSet ? frameSet->GetNumFrames() : 0;
}

BKFrame* BKView::GetFrame(int i, int j)
{
    return const_cast<BKFrame*>(std::as_const(*this).GetFrame(i, j));
}

const BKFrame* BKView::GetFrame(int i, int j) const
{
    // The animation asks with the indices a file gave its steps.
    if (i < 0 || i >= m_apFrameSets.GetCount() || !m_apFrameSets[i])
        return nullptr;
    const BKFrameSet* frameSet = m_apFrameSets[i];
    return j >= 0 && j < frameSet->GetNumFrames() ? frameSet->GetFrame(j) : nullptr;
}

bool BKView::AddSuperimposedFrameSet(BKFrameSet* frameSet)
{
    return AppendWithReference(m_apSuperimposedFrameSets, frameSet) >= 0;
}

bool BKView::RemoveSuperimposedFrameSet(int id)
{
    const int index = FindSuperimposedFrameSet(id);
    if (index < 0)
        return false;
    BKFrameSet* frameSet = m_apSuperimposedFrameSets[index];
    m_apSuperimposedFrameSets.RemoveAt(index);
    BKRefCountClass::Release(frameSet);
    return true;
}

bool BKView::RemoveAllSuperimposedFrameSets()
{
    ReleaseFrom(m_apSuperimposedFrameSets, 0);
    return m_apSuperimposedFrameSets.SetSize(0);
}

int BKView::FindSuperimposedFrameSet(int id) const
{
    for (int i = 0; i < m_apSuperimposedFrameSets.GetCount(); ++i)
        if (m_apSuperimposedFrameSets[i] && m_apSuperimposedFrameSets[i]->GetID() == id)
            return i;
    return -1;
}

// Current frame.

bool BKView::SetCurrentFrame(const BKFrameReference& frame)
{
    m_CurrentFrame = frame;
    return true;
}

BKFrameSet* BKView::GetCurrentFrameSet()
{
    return const_cast<BKFrameSet*>(std::as_const(*this).GetCurrentFrameSet());
}

const BKFrameSet* BKView::GetCurrentFrameSet() const
{
    const int i = m_CurrentFrame.frameSetIndex;
    return i >= 0 && i < m_apFrameSets.GetCount() ? m_apFrameSets[i] : nullptr;
}

BKFrame* BKView::GetCurrentFrame()
{
    return const_cast<BKFrame*>(std::as_const(*this).GetCurrentFrame());
}

const BKFrame* BKView::GetCurrentFrame() const
{
    const BKFrameReference& f = m_CurrentFrame;
    if (f.frameSetIndex == -1 || f.frameIndex == -1 || !GetCurrentFrameSet())
        return nullptr;
    return f.frameIndex < GetNumFrames(f.frameSetIndex) ? GetFrame(f.frameSetIndex, f.frameIndex)
                                                        : nullptr;
}

bool BKView::IsValidFrameRef(int frameSetIndex, int frameIndex) const
{
    if (frameSetIndex < -1 || frameIndex < -1)
        return false;
    if (frameSetIndex == -1)
        return frameIndex == -1;
    if (frameSetIndex >= m_apFrameSets.GetCount())
        return false;
    if (frameIndex == -1)
        return true;
    return m_apFrameSets[frameSetIndex] && frameIndex < GetNumFrames(frameSetIndex);
}

bool BKView::IsCurrentFrameSetBlocked() const
{
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    return frameSet && frameSet->IsDrawingBlocked();
}

bool BKView::ValidateCurrentFrame()
{
    const int count = m_apFrameSets.GetCount();
    if (count == 0)
    {
        m_CurrentFrame.Reset();
    }
    else
    {
        int& set = m_CurrentFrame.frameSetIndex;
        set = set < 0 ? 0 : (set >= count ? count - 1 : set);
        const int frames = GetNumFrames(set);
        int& frame = m_CurrentFrame.frameIndex;
        if (frames > 0)
            frame = frame < 0 ? 0 : (frame >= frames ? frames - 1 : frame);
        else
            frame = -1;
    }
    return m_AnimationControl.RemoveInvalidFrames();
}

bool BKView::PrepareSuperimposedFrames(const BKFrameReference& frame)
{
    BKFrameReference record = frame;
    for (int i = 0; i < m_apSuperimposedFrameSets.GetCount(); ++i)
    {
        BKFrameSet* frameSet = m_apSuperimposedFrameSets[i];
        if (!frameSet)
            continue;
        // Each frame set clamps the shown frame to its own count, from the frame asked for:
        // a short case must not hold a longer one after it to its last frame.
        const int frames = frameSet->GetNumFrames();
        if (frames == 0)
            continue;
        BKFrameReference own = record;
        if (own.frameIndex >= frames)
            own.frameIndex = frames - 1;
        frameSet->PrepareFrame(own);
    }
    return true;
}

// Plots.

int BKView::AddPlot(BKPlot* plot)
{
    if (plot)
        plot->SetViewport(m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]);
    return AppendWithReference(m_apPlots, plot);
}

bool BKView::RemovePlots(int first)
{
    if (first < 0 || first > m_apPlots.GetCount())
        return false;
    ReleaseFrom(m_apPlots, first);
    return m_apPlots.SetSize(first);
}

int BKView::FindPlotIndex(int plotID) const
{
    for (int i = 0; i < m_apPlots.GetCount(); ++i)
        if (m_apPlots[i] && m_apPlots[i]->GetID() == plotID)
            return i;
    return -1;
}

BKPlot* BKView::FindPlot(int plotID) const
{
    const int index = FindPlotIndex(plotID);
    return index >= 0 ? m_apPlots[index] : nullptr;
}

// Redraw.

void BKView::RequestRedraw(bool now)
{
    if (!HasRenderContext())
        return;
    const BKHWND window = m_pDrawContext->GetRenderContext()->GetHWND();
    if (window && s_pRepaintHook)
        s_pRepaintHook(window, now);
}

void BKView::SwapBuffers(bool finish)
{
    BKRenderContext* rc = m_pDrawContext ? m_pDrawContext->GetRenderContext() : nullptr;
    if (rc && rc->MakeCurrent())
        rc->SwapBuffers(finish);
}

void BKView::UpdateAnimation()
{
    m_AnimationControl.UpdateAnimation(nullptr);
}

void BKView::UpdateAnimationTimer()
{
    if (m_pViewManager)
        m_pViewManager->UpdateAnimationTimer();
}

void BKView::ResetFlipbookAnimation()
{
    m_AnimationControl.ResetFlipbookAnimation();
}

// The settings the parts read.

int BKView::PartSettings::GetPartDrawStyle() const
{
    return m_settings.GetViewPartAttributes()->GetDrawStyleOverride();
}

int BKView::PartSettings::GetMoveAsMode() const
{
    return m_settings.GetMoveAsMode();
}

bool BKView::PartSettings::GetUsePartLOD() const
{
    return m_settings.GetUsePartLOD();
}

bool BKView::PartSettings::GetSmoothLines() const
{
    return m_settings.GetDrawSettings()->GetSmoothLines();
}

float BKView::PartSettings::GetMeshFactor() const
{
    return m_settings.GetDrawSettings()->GetMeshFactor();
}

float BKView::PartSettings::GetLabelLiftFactor() const
{
    return m_settings.GetDrawSettings()->GetVecAndLabelLift();
}

float BKView::PartSettings::GetVisualPriorityFactor() const
{
    return m_settings.GetDrawSettings()->GetVisualPriorityFactor();
}

BKRGBColor BKView::PartSettings::GetMeshColor() const
{
    return m_settings.GetDrawSettings()->GetMeshColor();
}

BKRGBColor BKView::PartSettings::GetOutlineMeshColor() const
{
    return m_settings.GetDrawSettings()->GetOutlineMeshColor();
}

BKRGBColor BKView::PartSettings::GetTextColor() const
{
    return m_settings.GetDrawSettings()->GetTextColor();
}

bool BKView::PartSettings::GetPolygonOffset() const
{
    return m_settings.GetRenderSettings()->GetPolygonOffset();
}

bool BKView::PartSettings::GetDrawLinesOneAtATime() const
{
    return m_settings.GetRenderSettings()->GetDrawLinesOneAtATime();
}

bool BKView::PartSettings::GetByteNormals() const
{
    return m_settings.GetRenderSettings()->GetByteNormals();
}

bool BKView::PartSettings::GetFastSingleFrame() const
{
    return m_settings.GetRenderSettings()->GetFastSingleFrame();
}

void BKView::PartSettings::ApplyRenderSettings(BKDrawContext& dc) const
{
    m_settings.GetRenderSettings()->Apply(dc);
}

// What the navigation handler and the exporter read of the view.

BKVector BKView::GetEyePosition() const
{
    BKVector eye(0.0f, 0.0f, 0.0f);
    if (m_pDrawContext)
        m_pDrawContext->GetEyePosition(&eye);
    return eye;
}

float BKView::GetSceneExtent() const
{
    return m_pDrawContext ? m_pDrawContext->GetSceneExtent() : FLT_MAX;
}

bool BKView::ProjectToScreen(const BKVector& point, BKIntPair& out) const
{
    if (!m_pDrawContext)
        return false;
    const GLint viewport[4] = {m_aiViewport[0], m_aiViewport[1], m_aiViewport[2], m_aiViewport[3]};
    double x;
    double y;
    double z;
    if (gluProject(point.x, point.y, point.z, m_pDrawContext->GetModelviewMatrixD(),
                   m_pDrawContext->GetProjectionMatrixD(), viewport, &x, &y, &z) != GL_TRUE)
        return false;
    out.Set(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    return true;
}

void BKView::ResetFlipbookTexture()
{
    if (m_pDrawContext && m_pDrawContext->GetFlipbookAnimation().IsEnabled())
        m_pDrawContext->ResetBoundTexture();
}

bool BKView::IsNavigationCubeEnabled() const
{
    return m_pNavigationCube && m_pNavigationCube->IsEnabled();
}

bool BKView::IsInsideNavigationCube(int x, int y) const
{
    return m_pNavigationCube && m_pNavigationCube->IsInside(x, y);
}

void BKView::GetNavigationCubeViewport(int out[4]) const
{
    out[0] = out[1] = out[2] = out[3] = 0;
    if (m_pNavigationCube)
        m_pNavigationCube->GetViewport(out[0], out[1], out[2], out[3]);
}

BKRGBColor BKView::GetBackgroundColor() const
{
    return m_ViewSettings.GetBackground()->GetCenterColor();
}

BKRGBColor BKView::GetTextColor() const
{
    return m_ViewSettings.GetDrawSettings()->GetTextColor();
}

// What the info box shows of the current case.

BKString BKView::GetApplicationName() const
{
    return m_pViewManager ? m_pViewManager->GetApplicationName() : BKString();
}

bool BKView::HasDatabase() const
{
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    return frameSet && frameSet->GetNumFrames() > 0 && frameSet->GetDatabase();
}

BKString BKView::GetDatabaseName() const
{
    const BKFrameSet* frameSet = GetCurrentFrameSet();
    const BKDatabase* database = frameSet ? frameSet->GetDatabase() : nullptr;
    return database ? database->GetName() : BKString();
}

BKString BKView::GetAnalysisTitle() const
{
    return BKString();
}

int BKView::GetNumModels() const
{
    const BKFrame* frame = GetCurrentFrame();
    const BKDataState* state = frame ? frame->GetDataState() : nullptr;
    return state ? state->GetNumFEMModels() : 0;
}

BKInfoBoxModel BKView::GetModel(int index) const
{
    BKInfoBoxModel model;
    const BKDataState* state = GetCurrentFrame()->GetDataState();
    const BKDataFEMModel* femModel = state->GetFEMModelAt(index);
    if (!femModel)
        return model;
    model.id = femModel->GetID();
    const BKDatabase* database = GetCurrentFrameSet()->GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    const BKDataFEMModelInfo* info = meta ? meta->m_apFEMModelInfo.GetByID(model.id) : nullptr;
    if (info)
    {
        model.named = true;
        model.name = info->GetName();
    }
    return model;
}

namespace
{
// The fringe, contour, vector and displacement results the generator shows, in that order,
// with their ranges in the state printed in the number format.
void CollectResults(const BKFrameSet* frameSet, const BKDataState* state, const BKString& format,
                    BKOArray<BKInfoBoxResult>& out)
{
    const BKFrameGenerator* generator = frameSet ? frameSet->GetFrameGenerator() : nullptr;
    if (!generator)
        return;
    const BKDatabase* database = frameSet->GetDatabase();
    const BKDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    enum Source
    {
        SCALAR,
        VECTOR,
        DISPLACEMENT
    };
    auto add = [&](int kind, const BKIntPair& ids, Source source)
    {
        if (ids.first < 0)
            return;
        BKInfoBoxResult result;
        result.kind = kind;
        result.id = ids.first;
        const BKDataResultInfoINPArray* infos =
            !meta
                ? nullptr
                : (source == SCALAR
                       ? &meta->m_apScalarInfo
                       : (source == VECTOR ? &meta->m_apVectorInfo : &meta->m_apDisplacementInfo));
        const BKDataResultInfo* info = infos ? infos->GetByID(ids.first) : nullptr;
        if (info)
        {
            result.named = true;
            result.name = info->GetName();
            BKFloatRangeIndex range;
            const bool known =
                state &&
                (source == SCALAR
                     ? state->GetScalarRange(-1, ids, range, info->m_mapping)
                     : (source == VECTOR ? state->GetVectorRange(-1, ids, range)
                                         : state->GetDisplacementRange(-1, ids.first, range)));
            if (known)
            {
                result.hasRange = true;
                result.minimum =
                    BKString::Formatted(format.GetText(), static_cast<double>(range.minimum));
                result.maximum =
                    BKString::Formatted(format.GetText(), static_cast<double>(range.maximum));
            }
        }
        out.SetAtGrow(out.GetCount(), result);
    };
    add(BKInfoBoxResult::FRINGE, generator->GetFringeResultID(), SCALAR);
    add(BKInfoBoxResult::CONTOUR, generator->GetContourResultID(), SCALAR);
    BKIntPairArray vectors;
    if (generator->GetVectorResultIDs(vectors))
        for (int i = 0; i < vectors.GetCount(); ++i)
            add(BKInfoBoxResult::VECTOR, vectors.GetAt(i), VECTOR);
    add(BKInfoBoxResult::DISPLACEMENT, BKIntPair(generator->GetDisplacementResultID(), -1),
        DISPLACEMENT);
}
} // namespace

void BKView::CollectInfoBoxResults(BKOArray<BKInfoBoxResult>& out) const
{
    const BKFrame* frame = GetCurrentFrame();
    // The draw has given the draw context the view manager's format; only one that prints a
    // single number is used.
    CollectResults(GetCurrentFrameSet(), frame ? frame->GetDataState() : nullptr,
                   m_pDrawContext ? m_pDrawContext->GetSingleNumberFormat() : BKString(u"%g"), out);
}

int BKView::GetNumResults() const
{
    BKOArray<BKInfoBoxResult> results;
    CollectInfoBoxResults(results);
    return results.GetCount();
}

BKInfoBoxResult BKView::GetResult(int index) const
{
    BKOArray<BKInfoBoxResult> results;
    CollectInfoBoxResults(results);
    return index >= 0 && index < results.GetCount() ? results[index] : BKInfoBoxResult();
}
