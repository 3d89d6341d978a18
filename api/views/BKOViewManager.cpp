#include "BKOViewManager.h"

#include "BKOAnimationControl.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationHandler.h"
#include "BKOPlot.h"
#include "BKOTimerControl.h"
#include "BKOView.h"
#include "BKOViewSettings.h"

BKViewManager::BKViewManager(BKDisplayManager* displayManager)
    : m_apViews(this), m_pDisplayManager(displayManager), m_sNumberFormat(u"%g")
{
    SetClassName("BKViewManager");
}

BKViewManager::~BKViewManager()
{
    delete m_pTimer;
    m_pTimer = nullptr;
    m_apViews.DeleteItemsFrom(0, -1);
}

bool BKViewManager::SetActiveView(int index, bool redraw)
{
    (void)redraw;
    const bool same = index == m_iActiveView;
    m_iActiveView = index;
    bool changed = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        BKView* view = GetView(i);
        if (!view)
            continue;
        const bool active = i == index;
        if (view->IsActive() != active)
        {
            view->SetActive(active);
            changed = true;
        }
    }
    if (index >= 0 && index < GetNumViews() && GetView(index))
    {
        const int id = GetView(index)->GetID();
        const int at = m_aiActivationOrder.Find(id);
        if (at >= 0)
            m_aiActivationOrder.Remove(at);
        m_aiActivationOrder.Insert(0, id);
    }
    return same || changed;
}

void BKViewManager::ValidateCurrentFrames(int frameSetID)
{
    (void)frameSetID;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        if (BKView* view = GetView(i))
            view->ValidateCurrentFrame();
    }
}

namespace
{
BKInputPendingQuery s_inputPendingQuery = nullptr;
} // namespace

void BKSetInputPendingQuery(BKInputPendingQuery query)
{
    s_inputPendingQuery = query;
}

bool BKViewManager::IsInputPendingDefault()
{
    return s_inputPendingQuery && s_inputPendingQuery();
}

BKString BKViewManager::GetApplicationName() const
{
    const BKKavrioAPIInstance* instance =
        m_pDisplayManager ? m_pDisplayManager->GetInstance() : nullptr;
    return instance ? instance->GetName() : BKString();
}

void BKViewManager::SetTimerControl(BKTimerControl* timer)
{
    if (timer == m_pTimer)
        return;
    StopAnimationTimer();
    delete m_pTimer;
    m_pTimer = timer;
}

void BKViewManager::StopAnimationTimer()
{
    if (m_pTimer)
        m_pTimer->Stop();
}

int BKViewManager::AddView(BKView* view)
{
    if (!view || GetViewIndex(view->GetID()) >= 0)
        return -1;
    if (!m_apViews.Add(view))
        return -1;
    view->SetViewManager(this);
    const int index = GetNumViews() - 1;
    if (m_iActiveView < 0)
        SetActiveView(0, false);
    UpdateAnimationTimer();
    return index;
}

bool BKViewManager::RemoveView(BKView* view)
{
    const int index = view ? GetViewIndex(view->GetID()) : -1;
    if (index < 0)
        return false;
    m_apViews.RemoveRange(index, 1, false);
    // The active index follows its view; the removed view leaves none active.
    if (index == m_iActiveView)
    {
        m_iActiveView = -1;
        view->SetActive(false);
    }
    else if (index < m_iActiveView)
        --m_iActiveView;
    UpdateAnimationTimer();
    return true;
}

bool BKViewManager::DeleteView(BKView* view)
{
    if (!RemoveView(view))
        return false;
    delete view;
    return true;
}

void BKViewManager::DeleteAllViews()
{
    m_apViews.DeleteItemsFrom(0, -1);
    m_iActiveView = -1;
    m_aiActivationOrder.Free();
    UpdateAnimationTimer();
}

int BKViewManager::GetViewIndex(int id) const
{
    return m_apViews.FindIndexByID(id);
}

BKView* BKViewManager::GetViewById(int id) const
{
    return m_apViews.GetByID(id);
}

int BKViewManager::GetFreeViewId() const
{
    return m_apViews.GetLowestFreeID();
}

void BKViewManager::ClearViewContents()
{
    for (int i = 0; i < GetNumViews(); ++i)
    {
        if (BKView* view = GetView(i))
        {
            view->RemoveFrameSets(0);
            view->RemovePlots(0);
        }
    }
}

BKView* BKViewManager::GetActiveView() const
{
    return m_iActiveView >= 0 && m_iActiveView < GetNumViews() ? GetView(m_iActiveView) : nullptr;
}

int BKViewManager::GetActiveViewId() const
{
    const BKView* view = GetActiveView();
    return view ? view->GetID() : -1;
}

bool BKViewManager::SetActiveViewById(int id, bool redraw)
{
    const int index = GetViewIndex(id);
    if (index < 0)
        return false;
    SetActiveView(index, redraw);
    return true;
}

const BKIntArray& BKViewManager::GetViewIdsByActivation()
{
    BKIntArray order;
    for (int i = 0; i < m_aiActivationOrder.GetCount(); ++i)
    {
        const int id = m_aiActivationOrder[i];
        if (GetViewIndex(id) >= 0)
            order.AddUnique(id);
    }
    for (int i = 0; i < GetNumViews(); ++i)
    {
        if (const BKView* view = GetView(i))
            order.AddUnique(view->GetID());
    }
    m_aiActivationOrder = order;
    return m_aiActivationOrder;
}

bool BKViewManager::IsSyncView(int id) const
{
    return m_aiSyncViews.GetCount() == 0 || m_aiSyncViews.Find(id) >= 0;
}

void BKViewManager::SetAnimationSyncViews(const BKIntArray& ids, int masterID)
{
    m_aiSyncViews = ids;
    if (m_aiSyncViews.GetCount() == 0)
        m_iMasterViewID = -1;
    else
        m_iMasterViewID = masterID >= 0 ? masterID : m_aiSyncViews[0];
}

BKView* BKViewManager::GetAnimationMasterView() const
{
    BKView* active = GetActiveView();
    if (m_bUseActiveViewAsMaster && active && IsSyncView(active->GetID()))
        return active;
    return m_iMasterViewID < 0 ? nullptr : GetViewById(m_iMasterViewID);
}

bool BKViewManager::UpdateAnimation()
{
    if (GetNumViews() == 0)
        return false;
    BKIntArray changed;
    if (!changed.Alloc(GetNumViews()))
        return false;
    BKView* master = GetAnimationMasterView();
    if (!master)
    {
        // A master that appears later (a synchronised view activated) picks the clock up.
        if (m_bAnimationRunning && m_pTimer)
            m_pTimer->StartOneShot();
        return false;
    }
    BKAnimationControl& control = *master->GetAnimationControl();
    int frame = 0;
    if (control.UpdateAnimation(&frame))
        changed.Add(GetViewIndex(master->GetID()));
    const int step = control.GetCurrentAnimationStep();
    bool navigating = false;
    for (int i = 0; i < GetNumViews(); ++i)
    {
        BKView* view = GetView(i);
        if (!view || view == master || !IsSyncView(view->GetID()))
            continue;
        BKAnimationControl& follower = *view->GetAnimationControl();
        if (follower.GetCurrentAnimationStep() != step && frame < follower.GetNumAnimationFrames())
        {
            follower.SetCurrentAnimationStep(step);
            changed.Add(i);
        }
        else
        {
            for (int p = 0; p < view->GetNumPlots(); ++p)
            {
                const BKPlot* plot = view->GetPlot(p);
                if (plot && plot->GetShowMarkerLines())
                {
                    changed.Add(i);
                    break;
                }
            }
        }
        const BKNavigationHandler* handler = view->GetNavigationHandler();
        if (handler && handler->IsNavigating())
            navigating = true;
    }
    if (navigating)
        RedrawViews(&changed, false, false);
    else
        DrawViews(&changed, false, true, true, false);
    if (m_bAnimationRunning && m_pTimer)
        m_pTimer->StartOneShot();
    return changed.GetCount() > 0;
}

void BKViewManager::UpdateAnimationTimer()
{
    bool running = false;
    for (int i = 0; i < GetNumViews() && !running; ++i)
    {
        BKView* view = GetView(i);
        running = view && view->GetAnimationControl()->IsAnimationRunning();
    }
    if (running == m_bAnimationRunning)
        return;
    if (m_pTimer)
    {
        if (running)
            m_pTimer->StartOneShot();
        else
            m_pTimer->Stop();
    }
    m_bAnimationRunning = running;
}

bool BKViewManager::ResolveViews(const BKIntArray* list, bool ids, BKIntArray& indices) const
{
    if (!list)
    {
        for (int i = 0; i < GetNumViews(); ++i)
            indices.Add(i);
        return true;
    }
    for (int k = 0; k < list->GetCount(); ++k)
    {
        const int index = ids ? GetViewIndex((*list)[k]) : (*list)[k];
        if (index >= 0 && index < GetNumViews())
            indices.Add(index);
    }
    return !ids || indices.GetCount() > 0;
}

void BKViewManager::RedrawViews(const BKIntArray* list, bool ids, bool immediate)
{
    BKIntArray indices;
    if (!ResolveViews(list, ids, indices))
        return;
    for (int k = 0; k < indices.GetCount(); ++k)
    {
        if (BKView* view = GetView(indices[k]))
            view->RequestRedraw(immediate);
    }
}

bool BKViewManager::DrawViews(const BKIntArray* list, bool ids, bool draw, bool swap,
                              bool stopOnFailure)
{
    BKIntArray indices;
    if (!ResolveViews(list, ids, indices))
        return true;
    if (draw)
    {
        for (int k = 0; k < indices.GetCount(); ++k)
        {
            BKView* view = GetView(indices[k]);
            if (view && view->HasRenderContext() && !view->Draw(true, stopOnFailure) &&
                stopOnFailure)
                return false;
        }
    }
    if (swap)
    {
        for (int k = 0; k < indices.GetCount(); ++k)
        {
            BKView* view = GetView(indices[k]);
            if (view && view->HasRenderContext() && !view->IsCurrentFrameSetBlocked())
                view->SwapBuffers(false);
        }
    }
    return true;
}

void BKViewManager::SyncNavigationFromView(BKView* source)
{
    if (!source || !source->GetNavigationHandler())
        return;
    const BKNavigationHandler* from = source->GetNavigationHandler();
    const bool navigating = from->IsNavigating();
    const int moveAs = source->GetViewSettings()->GetMoveAsMode();
    for (int i = 0; i < GetNumViews(); ++i)
    {
        BKView* view = GetView(i);
        if (!view || view == source || !view->HasRenderContext() || !view->GetNavigationHandler())
            continue;
        BKNavigationHandler* to = view->GetNavigationHandler();
        BKViewSettings& settings = *view->GetViewSettings();
        const int ownMoveAs = settings.GetMoveAsMode();
        const bool ownNavigating = to->IsNavigating();
        // The other views paint in the source's moving style during a drag and keep their
        // own settings afterwards.
        settings.SetMoveAsMode(moveAs);
        to->SetNavigating(navigating);
        to->SetNavigationMatrix(from->GetNavigationMatrix());
        to->SetZoomFactor(from->GetZoomFactor());
        view->RequestRedraw(true);
        settings.SetMoveAsMode(ownMoveAs);
        to->SetNavigating(ownNavigating);
    }
}
