// BKViewManager, the list of all 3D views of one library instance: ids, the active view and
// the order of activation, the animation clock that turns timer ticks into frames of the
// synchronised views, drawing and swapping several views together, synchronised navigation
// and the input check of long draws.
#pragma once

#include "BKOArray.h"
#include "BKOObject.h"
#include "BKOString.h"
#include "BKOTemplateArray.h"
#include "BKOView.h"

#include <cstdint>

class BKDisplayManager;
class BKTimerControl;
// Answers whether the window system has user input waiting; the GUI glue installs one that
// looks at its event queue (null: none).
using BKInputPendingQuery = bool (*)();
void BKSetInputPendingQuery(BKInputPendingQuery query);

class BKViewManager;

using BKViewIPArray = BKAIP<BKView, BKANRC, BKViewManager, BKANP>;

class BKViewManager : public BKObject, public BKViewManagerLink
{
public:
    explicit BKViewManager(BKDisplayManager* displayManager);
    // Deletes the timer first, then the views.
    ~BKViewManager() override;
    BKViewManager(const BKViewManager&) = delete;
    BKViewManager& operator=(const BKViewManager&) = delete;

    // Activates the view at index (-1 or an index without a view: none); true when the index
    // is the previous one or an active flag changed. The base does not redraw.
    virtual bool SetActiveView(int index, bool redraw);
    // Every view checks its current frame after a frame set was rebuilt.
    virtual void ValidateCurrentFrames(int frameSetID);
    // Whether user input waits, as the query installed with BKSetInputPendingQuery answers
    // (false without one).
    virtual bool IsInputPendingDefault();

    BKDisplayManager* GetDisplayManager() const { return m_pDisplayManager; }

    // Keeps the timer; an installed one that differs is stopped and deleted.
    void SetTimerControl(BKTimerControl* timer);
    BKTimerControl* GetTimerControl() const { return m_pTimer; }
    void StopAnimationTimer();

    // -1 for a taken id or a list that cannot grow; the caller then keeps the view.
    int AddView(BKView* view);
    // Takes the view out of the list without deleting it.
    bool RemoveView(BKView* view);
    bool DeleteView(BKView* view);
    void DeleteAllViews();
    int GetNumViews() const { return m_apViews.GetCount(); }
    BKView* GetView(int index) const { return m_apViews.Get(index); }
    int GetViewIndex(int id) const;
    BKView* GetViewById(int id) const;
    int GetFreeViewId() const;
    // Every view drops its frame sets and its embedded plots.
    void ClearViewContents();

    BKView* GetActiveView() const;
    int GetActiveViewId() const;
    int GetActiveViewIndex() const { return m_iActiveView; }
    bool SetActiveViewById(int id, bool redraw);
    // Remembered ids whose views still exist, then the other views in list order.
    const BKIntArray& GetViewIdsByActivation();

    bool UpdateAnimation();
    void UpdateAnimationTimer() override;
    bool IsAnimationRunning() const { return m_bAnimationRunning; }
    // An empty list lets every view follow; a master id below 0 takes the first listed id.
    void SetAnimationSyncViews(const BKIntArray& ids, int masterID);
    const BKIntArray& GetAnimationSyncViews() const { return m_aiSyncViews; }
    int GetAnimationMasterViewId() const { return m_iMasterViewID; }
    void SetUseActiveViewAsMaster(bool use) { m_bUseActiveViewAsMaster = use; }
    bool GetUseActiveViewAsMaster() const { return m_bUseActiveViewAsMaster; }
    BKView* GetAnimationMasterView() const;

    // list null: every view. With ids the entries are view ids, else indices.
    void RedrawViews(const BKIntArray* list, bool ids, bool immediate);
    void RedrawAllViews(bool immediate) { RedrawViews(nullptr, false, immediate); }
    // Draws every listed view with a render context into its back buffer, then swaps them
    // together (a view whose frame set blocks drawing keeps its front buffer).
    bool DrawViews(const BKIntArray* list, bool ids, bool draw, bool swap, bool stopOnFailure);

    // Gives every other view with a render context the source's camera and redraws it.
    void SyncNavigationFromView(BKView* source);
    // Long draws ask it between parts when they may be abandoned.
    bool IsInputPending() override { return IsInputPendingDefault(); }
    BKString GetNumberFormat() const override { return m_sNumberFormat; }
    // The library instance's name.
    BKString GetApplicationName() const override;

private:
    bool IsSyncView(int id) const;
    // The listed views as indices into the list; false when none remains of a list of ids.
    bool ResolveViews(const BKIntArray* list, bool ids, BKIntArray& indices) const;

    int32_t m_iActiveView = -1;
    BKIntArray m_aiActivationOrder;
    BKViewIPArray m_apViews;
    BKDisplayManager* m_pDisplayManager;
    BKTimerControl* m_pTimer = nullptr;
    bool m_bAnimationRunning = false;
    int32_t m_iMasterViewID = -1;
    BKIntArray m_aiSyncViews;
    bool m_bUseActiveViewAsMaster = true;
    BKString m_sNumberFormat;
};
