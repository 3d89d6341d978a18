// The View menu's commands on the active view and the viewports, and the refresh of the
// menu's enabled and check states from the active view.
#include "XKMainWindow.h"

#include "BKOAnnotation.h"
#include "BKOAnnotationManager.h"
#include "BKOBackground.h"
#include "BKODrawSettings.h"
#include "BKODropShadow.h"
#include "BKOFeatureManagers.h"
#include "BKOFrameSet.h"
#include "BKOInfoBox.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOPartAttributes.h"
#include "BKOViewManager.h"
#include "BKOViewSettings.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKSelectionPanel.h"
#include "XKUIHintManager.h"
#include "XKView.h"
#include "XKViewports.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

#include <vector>

namespace
{
// The central stack stays frozen this long after a viewport layout change.
const int s_iCentralUpdatesDelayMs = 200;
const int s_iOutlineMoveAsMode = 4;

// One row per viewport action: the layout type it stands for.
struct ViewportRow
{
    QAction* action;
    int layout;
};
} // namespace

void XKMainWindow::slotViewInfo(bool on)
{
    if (XKView* view = activeView())
    {
        view->GetViewSettings()->GetInfoBox()->SetShow(on);
        view->RequestRedraw(false);
    }
}

void XKMainWindow::slotViewText(bool on)
{
    if (XKView* view = activeView())
    {
        BKViewSettings* settings = view->GetViewSettings();
        settings->SetShowFrameNumber(on);
        settings->SetShowStateInfo(on);
        settings->SetShowTitle(on);
        view->RequestRedraw(false);
    }
}

void XKMainWindow::slotViewLegend(bool on)
{
    if (XKView* view = activeView())
    {
        view->GetViewSettings()->SetShowLegend(on);
        view->RequestRedraw(false);
    }
}

void XKMainWindow::slotViewNavCube(bool on)
{
    XKView* view = activeView();
    BKNavigationCube* cube = view ? view->GetNavigationCube() : nullptr;
    if (!cube)
        return;
    cube->SetEnabled(on);
    view->RequestRedraw(false);
}

void XKMainWindow::slotViewDropShadow(bool on)
{
    XKView* view = activeView();
    BKDropShadow* shadow = view ? view->GetViewSettings()->GetDropShadow() : nullptr;
    if (!shadow)
        return;
    shadow->SetShow(on);
    view->RequestRedraw(false);
}

void XKMainWindow::slotViewWhiteBackground()
{
    if (XKView* view = activeView())
    {
        view->GetBackground()->SetColor(BKRGBColor(255, 255, 255));
        view->GetViewSettings()->GetDrawSettings()->SetTextColor(BKRGBColor(0, 0, 0));
        view->RequestRedraw(false);
    }
}

void XKMainWindow::slotViewFringes(bool on)
{
    XKView* view = activeView();
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    if (!frameSet)
        return;
    frameSet->SetPartAttributeBool(BK_PB_PA_DRAW_FRINGE_COLORS, on, 0, -1);
    view->RequestRedraw(false);
}

void XKMainWindow::slotViewMoveAsOutline(bool on)
{
    // The draw mode while the view is navigated: nothing to redraw now.
    if (XKView* view = activeView())
        view->GetViewSettings()->SetMoveAsMode(on ? s_iOutlineMoveAsMode : 0);
}

void XKMainWindow::slotViewModifyActTriggered(QAction* action)
{
    if (!action)
        return;
    XKView* view = activeView();
    if (view && action == m_pActViewReset)
    {
        view->ResetView(true);
        m_pViewports->setSyncNavigation(m_pViewports->isSyncNavigation(), true);
    }
    else if (view && action == m_pActViewFrameModel)
    {
        if (BKNavigationHandler* navigation = view->GetNavigationHandler())
            navigation->FrameModel(navigation->GetAllowZoom(), 1.0f);
        view->RequestRedraw(false);
        m_pViewports->setSyncNavigation(m_pViewports->isSyncNavigation(), true);
    }
    // The toolbar button repeats this choice next time.
    m_pMenuModify->setIcon(action->icon());
    m_pMenuModify->menuAction()->setStatusTip(action->statusTip());
}

void XKMainWindow::slotSubMenuViewModifyActTriggered()
{
    const QString tip = m_pMenuModify->menuAction()->statusTip();
    for (QAction* action : m_pActGrpViewModify->actions())
        if (action->statusTip() == tip)
        {
            slotViewModifyActTriggered(action);
            return;
        }
}

void XKMainWindow::slotViewPerspective(bool on)
{
    // Walking needs a perspective camera.
    if (!on)
        slotViewNavigationActTriggered(m_pActViewZoomNavigation);
    m_pActViewWalkNavigation->setEnabled(on);
    if (XKView* view = activeView())
        view->setPerspective(on, true);
}

void XKMainWindow::slotViewNavigationActTriggered(QAction* action)
{
    XKView* active = activeView();
    if (!active || (action != m_pActViewZoomNavigation && action != m_pActViewWalkNavigation))
        return;
    std::vector<XKView*> views;
    if (m_pViewports->isSyncNavigation())
    {
        for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
            if (XKView* view = m_pViewports->view(i))
                views.push_back(view);
    }
    else
        views.push_back(active);
    const bool walk = action == m_pActViewWalkNavigation;
    for (XKView* view : views)
    {
        if (view->navigationMode() == (walk ? 1 : 0))
            continue;
        view->setNavigationMode(walk ? 1 : 0);
        BKNavigationHandler* navigation = view->GetNavigationHandler();
        if (!navigation)
            continue;
        navigation->SetAllowWalk(walk);
        navigation->SetAllowZoom(!walk);
        // Walking may have taken the eye into the model.
        if (!walk)
            navigation->MoveEyeOutsideModel(1.0f);
    }
}

void XKMainWindow::slotViewSyncNavigation(bool on)
{
    m_pViewports->setSyncNavigation(on, true);
}

void XKMainWindow::slotViewAutomaticRotationPoint(bool on)
{
    if (XKView* view = activeView())
        view->setAutomaticRotationPoint(on);
}

void XKMainWindow::slotViewSpinModel(bool on)
{
    XKView* view = activeView();
    if (!view)
        return;
    if (on)
        m_pViewports->spinView(view->GetID());
    else
        m_pViewports->stopSpinningView(view->GetID());
}

void XKMainWindow::setViewWidgetsMouseAction(const XKUIMouseAction& action)
{
    for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = m_pViewports->viewWidget(i))
            widget->setMouseAction(action);
}

void XKMainWindow::slotViewRubberbandZoom()
{
    setViewWidgetsMouseAction(XKUIMouseAction(XKMA_RUBBERBAND_ZOOM));
}

void XKMainWindow::slotViewSetRotationPoint()
{
    setViewWidgetsMouseAction(XKUIMouseAction(XKMA_SET_ROTATION_POINT));
}

void XKMainWindow::slotViewMeasureDistance()
{
    setViewWidgetsMouseAction(XKUIMouseAction(XKMA_MEASURE_FIRST));
}

void XKMainWindow::slotViewSelectActTriggered(QAction* action)
{
    XKUIMouseActionType code;
    if (action == m_pActViewSelectPart)
        code = XKMA_SELECT_PART;
    else if (action == m_pActViewSelectElement)
        code = XKMA_SELECT_ELEMENT;
    else if (action == m_pActViewSelectNode)
        code = XKMA_SELECT_NODE;
    else
        return;
    if (m_pSelectionPanel)
        m_pSelectionPanel->m_pTabWidget->setCurrentIndex(XKSelectionPanel::tabOfSelectAction(code));
    m_pMenuSelection->setIcon(action->icon());
    m_pMenuSelection->menuAction()->setStatusTip(action->statusTip());
    setViewWidgetsMouseAction(XKUIMouseAction(code));
}

void XKMainWindow::slotSubMenuViewSelectActTriggered()
{
    if (QAction* checked = m_pActGrpViewSelect->checkedAction())
        slotViewSelectActTriggered(checked);
}

void XKMainWindow::slotViewDeleteDistanceMeasurement()
{
    XKView* view = activeView();
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    BKAnnotationManager* annotations = frameSet ? frameSet->GetAnnotationManager() : nullptr;
    if (!annotations)
        return;
    for (int i = annotations->GetNumAnnotations() - 1; i >= 0; --i)
    {
        const BKAnnotation* annotation = annotations->GetAnnotation(i);
        if (annotation && annotation->GetType() == BK_ANNOTATION_DISTANCE)
        {
            annotations->RemoveByID(annotation->GetID());
            view->repaintLinkedViews(false);
            break;
        }
    }
    m_pActViewDeleteDistanceMeasurement->setEnabled(
        annotations->GetCount(BK_ANNOTATION_DISTANCE, -1) > 0);
}

void XKMainWindow::slotViewFullscreen(bool on)
{
    if (on)
    {
        m_bWasMaximized = isMaximized();
        const QRect normal = geometry();
        m_iNormalX = normal.x();
        m_iNormalY = normal.y();
        m_iNormalWidth = normal.width();
        m_iNormalHeight = normal.height();
        menuBar()->hide();
        statusBar()->hide();
        if (!m_pEscapeShortcut)
        {
            // Escape anywhere in the window leaves full screen; the shortcut lives only
            // while the window is full screen, so Escape keeps its other uses.
            m_pEscapeShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
            connect(m_pEscapeShortcut, &QShortcut::activated, this,
                    [this] { m_pActViewFullscreen->setChecked(false); });
        }
        m_pEscapeShortcut->setEnabled(true);
        showFullScreen();
        // Without a window manager nothing else gives the window the whole screen.
        if (const QScreen* shown = screen())
            setGeometry(shown->geometry());
        return;
    }
    if (m_pEscapeShortcut)
        m_pEscapeShortcut->setEnabled(false);
    menuBar()->show();
    statusBar()->show();
    if (m_bWasMaximized)
        showMaximized();
    else
    {
        showNormal();
        setGeometry(m_iNormalX, m_iNormalY, m_iNormalWidth, m_iNormalHeight);
    }
}

int XKMainWindow::viewportLayoutOfAction(const QAction* action) const
{
    const ViewportRow rows[] = {{m_pActViewViewport1, 1},    {m_pActViewViewport2H, 3},
                                {m_pActViewViewport2V, 2},   {m_pActViewViewport3H12, 6},
                                {m_pActViewViewport3V12, 4}, {m_pActViewViewport4, 8}};
    for (const ViewportRow& row : rows)
        if (action && row.action == action)
            return row.layout;
    return 0;
}

void XKMainWindow::slotViewViewportActTriggered(QAction* action)
{
    const int layout = viewportLayoutOfAction(action);
    if (layout == 0)
        return;
    m_pMenuViewports->setIcon(action->icon());
    // The logo page covers the re-layout; the stack stays frozen until the views settled.
    showLogoView();
    m_pCentralStack->repaint();
    m_pCentralStack->setUpdatesEnabled(false);
    m_pViewports->setViewportLayout(layout, false);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    showViewports();
    QTimer::singleShot(s_iCentralUpdatesDelayMs, this,
                       &XKMainWindow::slotEnableCentralWidgetUpdates);
}

void XKMainWindow::slotViewViewFromActTriggered(QAction* action)
{
    struct Direction
    {
        QAction* action;
        BKVector direction;
    };
    const Direction rows[] = {{m_pActViewFromPosX, BKVector(1.0f, 0.0f, 0.0f)},
                              {m_pActViewFromNegX, BKVector(-1.0f, 0.0f, 0.0f)},
                              {m_pActViewFromPosY, BKVector(0.0f, 1.0f, 0.0f)},
                              {m_pActViewFromNegY, BKVector(0.0f, -1.0f, 0.0f)},
                              {m_pActViewFromPosZ, BKVector(0.0f, 0.0f, 1.0f)},
                              {m_pActViewFromNegZ, BKVector(0.0f, 0.0f, -1.0f)}};
    XKView* view = activeView();
    BKNavigationHandler* navigation = view ? view->GetNavigationHandler() : nullptr;
    if (!navigation)
        return;
    for (const Direction& row : rows)
        if (action && row.action == action)
        {
            navigation->SetViewDirection(row.direction, nullptr);
            navigation->FrameModel(false, 1.0f);
            m_pViewports->setSyncNavigation(m_pViewports->isSyncNavigation(), true);
            view->RequestRedraw(false);
            return;
        }
}

void XKMainWindow::slotViewMenu_R()
{
    if (!m_pMenuView || !m_pViewports)
        return;
    XKApplication* app = XKApplication::instance();
    const bool anyCase = app && !app->cases().isEmpty();
    XKView* view = activeView();
    const bool active = view != nullptr;
    bool viewShown = false;
    for (int i = 0; i < m_pViewports->GetNumViewports(); ++i)
        viewShown = viewShown || m_pViewports->view(i);
    BKFrameSet* frameSet = view ? view->GetCurrentFrameSet() : nullptr;
    const BKAnnotationManager* annotations = frameSet ? frameSet->GetAnnotationManager() : nullptr;

    const auto enable = [](QAction* action, bool on)
    {
        if (action)
            action->setEnabled(on);
    };
    for (QAction* action :
         {m_pActViewInfo, m_pActViewText, m_pActViewLegend, m_pActViewNavCube, m_pActViewDropShadow,
          m_pActViewWhiteBackground, m_pActViewFringes, m_pActViewRubberbandZoom,
          m_pActViewPerspective, m_pActViewMoveAsOutline, m_pActViewAutomaticRotationPoint,
          m_pActViewSetRotationPoint, m_pActViewSpinModel})
        enable(action, active);
    for (QMenu* menu : {m_pMenuModify, m_pMenuNavigationMode, m_pMenuViewFrom})
        menu->setEnabled(active);
    m_pMenuViewports->setEnabled(anyCase);
    enable(m_pActViewSyncNavigation, anyCase && viewShown);
    m_pMenuSelection->setEnabled(anyCase && viewShown);
    enable(m_pActViewMeasureDistance, anyCase && viewShown);
    enable(m_pActViewDeleteDistanceMeasurement,
           annotations && annotations->GetCount(BK_ANNOTATION_DISTANCE, -1) > 0);

    if (view)
    {
        // Set with the signals live: an action whose state changes brings the view in line
        // (a view showing only its title gets all three texts).
        const BKViewSettings* settings = view->GetViewSettings();
        const auto check = [](QAction* action, bool on)
        {
            if (action)
                action->setChecked(on);
        };
        const bool anyText = settings->GetShowTitle() || settings->GetShowStateInfo() ||
                             settings->GetShowFrameNumber();
        check(m_pActViewText, anyText);
        // Text stands for all three: a view that shows some gets the rest, also when the
        // action was checked already for the view active before.
        if (anyText && !(settings->GetShowTitle() && settings->GetShowStateInfo() &&
                         settings->GetShowFrameNumber()))
            slotViewText(true);
        check(m_pActViewInfo, settings->GetInfoBox()->GetShow());
        check(m_pActViewLegend, settings->GetShowLegend());
        check(m_pActViewPerspective, view->IsPerspective());
        check(m_pActViewMoveAsOutline, settings->GetMoveAsMode() == s_iOutlineMoveAsMode);
        check(m_pActViewAutomaticRotationPoint, view->isAutomaticRotationPoint());
        if (view->navigationMode() == 1)
            check(m_pActViewWalkNavigation, true);
        else if (view->navigationMode() == 0)
            check(m_pActViewZoomNavigation, true);
        check(m_pActViewSpinModel, view->isSpinning());
        const BKNavigationCube* cube = view->GetNavigationCube();
        check(m_pActViewNavCube, cube && cube->IsEnabled());
        const BKDropShadow* shadow = settings->GetDropShadow();
        check(m_pActViewDropShadow, shadow && shadow->GetShow());
        if (m_pActViewFringes)
        {
            bool fringes = false;
            if (frameSet &&
                frameSet->GetPartAttributeBool(BK_PB_PA_DRAW_FRINGE_COLORS, &fringes, 0, -1))
                m_pActViewFringes->setChecked(fringes);
            else
            {
                const QSignalBlocker blocker(m_pActViewFringes);
                m_pActViewFringes->setChecked(false);
            }
        }
    }

    const int layout = m_pViewports->GetLayoutType();
    for (QAction* action : m_pActGrpViewViewport->actions())
        if (viewportLayoutOfAction(action) == layout)
        {
            action->setChecked(true);
            m_pMenuViewports->setIcon(action->icon());
        }

    XKUIInputHint* hint = XKUIHintManager::instance()->currentInputHint();
    if (hint && hint->mouseActionForModifiers().m_ePrimary == XKMA_SELECT)
        setSelectMouseAction(currentSelectMouseAction().m_ePrimary);
}
