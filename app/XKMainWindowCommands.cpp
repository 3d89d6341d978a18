// The main window's Animation, Case and Panels commands and the refreshes of those menus,
// which run through refreshMenus after opens, closes, case and animation changes.
#include "XKMainWindow.h"

#include "BKOAnimationControl.h"
#include "BKOFrameSet.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKCasePanel.h"
#include "XKView.h"
#include "XKViewManager.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDockWidget>
#include <QToolBar>

namespace
{
// Counts as 0 while there is no application object, so callers that require one or two cases also
// know that the instance exists once they pass that test.
int NumCases()
{
    const XKApplication* app = XKApplication::instance();
    return app ? static_cast<int>(app->cases().size()) : 0;
}

// The case a view shows: the id of its current frame set.
int CaseOfView(const BKView& view)
{
    // A view without a frame set yields -1, which the callers pass on to the case lookups like any
    // other id.
    const BKFrameSet* frameSet = view.GetCurrentFrameSet();
    return frameSet ? frameSet->GetID() : -1;
}

// Builds the animation of the views that can animate unless every view already has one.
void PrepareAnimation(XKViewManager& manager)
{
    if (!manager.canAnimateAll())
        manager.setupAnimation(manager.animatedViewIds());
}
} // namespace

// Brings the animation actions in line with the active view: the control's state decides which
// action is checked, and without a control the group is disabled and its check mark stays where it
// was.
void XKMainWindow::slotAnimationMenu_R()
{
    if (!m_pActGrpAnimation)
        return;
    const XKView* view = activeView();
    const BKAnimationControl* control = view ? view->GetAnimationControl() : nullptr;
    m_pActGrpAnimation->setEnabled(control && control->GetNumAnimationSteps() >= 1);
    if (control)
    {
        // Both branches assign an action, so the pointer is set when it is used. While running,
        // direction 0 checks Play and any other value Play Backward. At rest, the frame count
        // decides: 1 frame checks Stop, 10 frames check Pause.
        QAction* checked = nullptr;
        if (control->IsAnimationRunning())
            checked = control->GetAnimationDirection() != 0 ? m_pActAnimationPlayBackward
                                                            : m_pActAnimationPlay;
        else
            checked =
                control->GetNumAnimationFrames() < 2 ? m_pActAnimationStop : m_pActAnimationPause;
        // setChecked does not emit triggered, so moving the mark here is not itself a playback
        // command.
        checked->setChecked(true);
    }
    // Depends on the number of cases alone, so it is updated even with no active view.
    m_pActSetupMultiCaseAnimation->setEnabled(NumCases() >= 2);
}

void XKMainWindow::slotAnimationActTriggered(QAction* action)
{
    XKViewManager* manager = XKApplication::viewManager();
    if (!manager || !action)
        return;
    // Runs before the action is examined, so Stop and Pause also build a missing animation.
    PrepareAnimation(*manager);
    const bool backward =
        action == m_pActAnimationPlayBackward || action == m_pActAnimationStepBackward;
    if (action == m_pActAnimationPlay || action == m_pActAnimationPlayBackward)
    {
        // Mode 1 plays backward and 0 forward; it is set before playback starts.
        manager->setAnimationMode(backward ? 1 : 0);
        manager->playAnimation();
    }
    else if (action == m_pActAnimationStepForward || action == m_pActAnimationStepBackward)
    {
        manager->setAnimationMode(backward ? 1 : 0);
        // A step first halts running playback, with the same argument as Pause; Stop is the one
        // command that passes true.
        manager->stopAnimation(false);
        manager->stepAnimation();
        m_pActAnimationPause->setChecked(true);
    }
    else if (action == m_pActAnimationStop)
        manager->stopAnimation(true);
    else if (action == m_pActAnimationPause)
        manager->stopAnimation(false);
    refreshMenus(false, false, true, false, false);
}

void XKMainWindow::slotSetupMultiCaseAnimationActTriggered()
{
    slotShowTip(tr("Setting up multi case animation..."));
    if (XKViewManager* manager = XKApplication::viewManager())
        manager->setupMultiCaseAnimation();
}

// The step box counts from 1 and frames from 0, so step 5 goes to frame 4. Zero and negative
// values are ignored.
void XKMainWindow::slotSpBAnimationStepChanged(int n)
{
    XKViewManager* manager = XKApplication::viewManager();
    if (n <= 0 || !manager)
        return;
    PrepareAnimation(*manager);
    manager->gotoFrame(n - 1);
}

void XKMainWindow::slotCaseMenu_R()
{
    if (!m_pActCaseLoadNext)
        return;
    QToolBar* caseToolBar = m_apToolBars[s_iCaseToolBar];
    // With fewer than two cases there is nothing to switch to, so the controls are disabled and
    // the tool bar hidden, whether or not a view is active.
    if (NumCases() < 2)
    {
        m_pActCaseLoadNext->setEnabled(false);
        m_pActCaseLoadPrevious->setEnabled(false);
        m_pCmbCases->setEnabled(false);
        caseToolBar->setVisible(false);
        return;
    }
    const XKView* view = activeView();
    if (!view)
        return;
    // Needs no null check: NumCases has returned at least 2, which it cannot do without an
    // instance.
    const XKApplication* app = XKApplication::instance();
    const int caseID = CaseOfView(*view);
    XKCaseInfo info;
    // Only the returned flag matters here; the neighbour's data written to info is not used.
    m_pActCaseLoadNext->setEnabled(app->nextCaseInfo(caseID, info));
    m_pActCaseLoadPrevious->setEnabled(app->previousCaseInfo(caseID, info));
    m_pCmbCases->setEnabled(true);
    bool found = false;
    const XKCaseInfo& current = app->caseInfo(caseID, found);
    // Index -1 leaves the box without a selection when the view's case is unknown; findData also
    // gives -1 if the box has no such entry.
    m_pCmbCases->setCurrentIndex(
        found ? m_pCmbCases->findData(current.m_iCaseID, Qt::UserRole, Qt::MatchExactly) : -1);
    caseToolBar->setVisible(true);
}

// Steps from the case of the active view, not from the combo box selection. If there is no
// neighbour in that direction, the view keeps its case and the menus are refreshed instead.
void XKMainWindow::loadNeighbourCase(bool next)
{
    if (NumCases() < 2)
        return;
    XKAPIViewWidget* widget = activeViewWidget();
    const XKView* view = widget ? widget->view() : nullptr;
    if (!view)
        return;
    const XKApplication* app = XKApplication::instance();
    XKCaseInfo info;
    const int caseID = CaseOfView(*view);
    if (next ? app->nextCaseInfo(caseID, info) : app->previousCaseInfo(caseID, info))
        widget->assignCase(info.m_iCaseID, info.m_iDatabaseID, false);
    else
        refreshMenus(false, false, false, true, false);
}

void XKMainWindow::slotCaseLoadNext()
{
    loadNeighbourCase(true);
}

void XKMainWindow::slotCaseLoadPrevious()
{
    loadNeighbourCase(false);
}

void XKMainWindow::slotCaseActivated(int index)
{
    const XKApplication* app = XKApplication::instance();
    if (!app || !m_pCmbCases)
        return;
    const int caseID = m_pCmbCases->itemData(index, Qt::UserRole).toInt();
    XKAPIViewWidget* widget = activeViewWidget();
    // The item supplies just the case id, so the database id is taken from the case list. An id no
    // longer listed there changes nothing.
    const auto found = app->cases().constFind(caseID);
    if (found != app->cases().constEnd() && widget)
        widget->assignCase(caseID, found->m_iDatabaseID, false);
}

void XKMainWindow::slotPanelsMenu_R()
{
    if (m_pActGrpPanels)
        m_pActGrpPanels->setEnabled(NumCases() > 0);
}

QDockWidget* XKMainWindow::dockOfPanelAction(const QAction* action) const
{
    // Built on each call, so it holds the current action and dock pointers.
    const std::pair<const QAction*, QDockWidget*> docks[] = {
        {m_pActPanelsCases, m_pDockCases},
        {m_pActPanelsSelection, m_pDockSelection},
        {m_pActPanelsSettings, m_pDockSettings},
        {m_pActPanelsResults, m_pDockResults},
        {m_pActPanelsMarlo, m_pDockViewpoints}};
    for (const auto& [panelAction, dock] : docks)
        if (action && panelAction == action)
            return dock;
    return nullptr;
}

void XKMainWindow::slotPanelsActTriggered(QAction* action)
{
    QDockWidget* dock = dockOfPanelAction(action);
    if (!dock)
        return;
    // A checkable action has already toggled when triggered arrives, so checked means the dock is
    // to be shown. A null action never gets here, because it has no dock.
    if (action->isChecked())
        showDock(dock);
    else
        dock->hide();
}

void XKMainWindow::slotActiveCaseChanged(int caseID)
{
    if (m_pCasePanel)
    {
        // The selection moves before the repaint, so the rows are drawn with the new case
        // selected.
        m_pCasePanel->selectCase(caseID);
        m_pCasePanel->m_pTWCases->repaintRows();
    }
    refreshMenus(false, true, true, true, true);
}
