#include "XKViewports.h"

#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationHandler.h"
#include "BKOQApplication.h"
#include "BKOViewManager.h"
#include "XKAPIViewWidget.h"
#include "XKApplication.h"
#include "XKPreferences.h"
#include "XKView.h"

#include <QList>

#include <algorithm>

namespace
{
XKView* ViewWithID(BKViewManager* manager, int id)
{
    return manager ? dynamic_cast<XKView*>(manager->GetViewById(id)) : nullptr;
}
} // namespace

XKViewports::XKViewports(QWidget* parent) : BKQViewports(parent, QStringLiteral("viewports"))
{
    m_spinTimer.setSingleShot(true);
    connect(&m_spinTimer, &QTimer::timeout, this, &XKViewports::slotSpinTimer);
    SetLayoutType(1, viewManager(), false);
}

XKViewports::~XKViewports()
{
    clearViews();
}

BKViewManager* XKViewports::viewManager()
{
    BKQApplication* app = BKQApplication::GetInstance();
    BKKavrioAPIInstance* instance = app ? app->GetKavrioAPIInstance() : nullptr;
    auto* display =
        instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    return display ? display->GetViewManager() : nullptr;
}

XKAPIViewWidget* XKViewports::viewWidget(int index) const
{
    return qobject_cast<XKAPIViewWidget*>(GetViewWidget(index));
}

XKAPIViewWidget* XKViewports::viewWidgetOfView(const BKView* view) const
{
    if (!view)
        return nullptr;
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i);
            widget && widget->GetView() && widget->GetView()->GetID() == view->GetID())
            return widget;
    return nullptr;
}

XKView* XKViewports::view(int index) const
{
    XKAPIViewWidget* widget = viewWidget(index);
    return widget ? widget->view() : nullptr;
}

void XKViewports::clearViews()
{
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i))
        {
            widget->DeleteView();
            widget->update();
        }
}

void XKViewports::setViewportLayout(int layout, bool force)
{
    if (layout == 0 || (layout == GetLayoutType() && !force))
        return;
    BKViewManager* manager = viewManager();
    BKIntArray recent;
    if (manager)
        recent = manager->GetViewIdsByActivation();
    SetLayoutType(layout, manager, false);
    // The most recently used views stay on screen, in the order the views were made: a layout
    // that grows leaves every shown view where it was.
    if (manager)
        AssignViews(manager, nullptr, &recent);
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i))
            widget->setSyncNavigation(m_bSyncNavigation);
    resetMouseActions();
    if (manager)
        manager->RedrawAllViews(false);
}

void XKViewports::setupFromViewportConfig(const JRFxAccess::ViewportConfiguration& config)
{
    XKApplication* app = XKApplication::instance();
    if (!app)
        return;
    const QMap<int, XKCaseInfo>& cases = app->cases();
    switch (config.m_iVPCID)
    {
    case 0:
        if (cases.isEmpty())
            return;
        setViewportLayout(1, true);
        if (XKAPIViewWidget* widget = viewWidget(0))
            widget->assignCase(cases.firstKey(), cases.first().m_iDatabaseID, false);
        return;
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 8:
        setViewportLayout(config.m_iVPCID, true);
        break;
    case 5:
        setViewportLayout(4, true);
        break;
    case 7:
        setViewportLayout(6, true);
        break;
    case 9:
        setViewportLayout(8, true);
        break;
    default:
        break;
    }
    for (int slot = 0; slot < 4 && slot < GetNumViewports(); ++slot)
    {
        XKAPIViewWidget* widget = viewWidget(slot);
        const int assigned = config.m_aiAssignedCaseID[slot];
        if (!widget || assigned == -1 || !cases.contains(assigned))
            continue;
        widget->assignCase(assigned, cases.value(assigned).m_iDatabaseID, false);
        const BKIntArray& superimposed = config.m_aSuperimposedCaseIDs[slot];
        for (int i = 0; i < superimposed.GetCount(); ++i)
            if (superimposed[i] != -1 && cases.contains(superimposed[i]))
                widget->assignCase(superimposed[i], cases.value(superimposed[i]).m_iDatabaseID,
                                   true);
    }
}

void XKViewports::setSyncNavigation(bool on, bool syncNow)
{
    m_bSyncNavigation = on;
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i))
            widget->setSyncNavigation(on);
    BKViewManager* manager = viewManager();
    if (on && syncNow && manager && manager->GetActiveView())
        manager->SyncNavigationFromView(manager->GetActiveView());
}

void XKViewports::resetMouseActions()
{
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i))
            widget->resetMouseAction();
}

BKQAPIViewWidget* XKViewports::CreateViewWidget(QWidget* parent, int index)
{
    XKAPIViewWidget* widget;
    if (XKPreferences::useSoftwareOpenGL)
    {
        widget = new XKAPIViewWidget(false, parent);
        widget->CreateRenderContext(true);
    }
    else
        widget = new XKAPIViewWidget(true, parent);
    widget->setObjectName(QStringLiteral("viewportWidget_%1").arg(index));
    connect(widget, &XKAPIViewWidget::signalSpecialMouseActionFinished, this,
            &XKViewports::slotSpecialMouseActionFinished);
    connect(widget, &BKQAPIViewWidget::signalActiveViewChanged, this,
            &XKViewports::slotActiveViewChanged);
    if (!widget->GetRenderContext() && !m_bContextErrorShown)
    {
        m_bContextErrorShown = true;
        XKApplication::showErrorMessage(
            tr("A view widget was unable to create an OpenGL render context, most likely due to "
               "hardware or graphics driver problems.\n\nPlease contact the application vendor "
               "and ask for support."));
    }
    return widget;
}

void XKViewports::slotActiveViewChanged()
{
    RefreshActiveViewState();
    BKViewManager* manager = viewManager();
    const BKView* active = manager ? manager->GetActiveView() : nullptr;
    const BKFrameSet* frameSet = active ? active->GetCurrentFrameSet() : nullptr;
    emit signalActiveCaseChanged(frameSet ? frameSet->GetID() : -1);
}

void XKViewports::slotSpecialMouseActionFinished(XKUIMouseActionType code, int viewID)
{
    const int index = FindViewIndex(viewID);
    XKAPIViewWidget* finished = index >= 0 ? viewWidget(index) : nullptr;
    XKView* view = finished ? finished->view() : nullptr;
    const XKUIMouseAction followUp = XKUIMouseAction(code).followUpAction();
    switch (code)
    {
    case XKMA_RUBBERBAND_ZOOM:
        if (finished)
            finished->update();
        if (view && m_bSyncNavigation && viewManager())
            viewManager()->SyncNavigationFromView(view);
        break;
    case XKMA_SELECT_PART:
    case XKMA_SELECT_NODE:
    case XKMA_SELECT_ELEMENT:
        if (view && view->GetCurrentFrameSet())
        {
            emit signalSelectionFinished(view->GetCurrentFrameSet()->GetID());
            view->repaintLinkedViews(false);
        }
        break;
    case XKMA_HIDE_PART:
        if (view)
            view->repaintLinkedViews(false);
        break;
    case XKMA_MEASURE_SECOND:
        emit signalAnnotationFinished();
        break;
    case XKMA_NONE:
        return;
    default:
        break;
    }
    // After the first measuring point the same widget waits for the second.
    for (int i = 0; i < GetNumViewports(); ++i)
        if (XKAPIViewWidget* widget = viewWidget(i))
        {
            if (widget == finished && followUp.m_ePrimary != XKMA_NONE)
                widget->setMouseAction(followUp);
            else
                widget->resetMouseAction();
        }
}

void XKViewports::spinView(int viewID)
{
    if (XKView* spinning = ViewWithID(viewManager(), viewID))
        spinning->setSpinning(true);
    slotSpinTimer();
}

XKView* XKViewports::stopSpinningView(int viewID)
{
    XKView* spinning = ViewWithID(viewManager(), viewID);
    if (spinning)
        spinning->setSpinning(false);
    return spinning;
}

void XKViewports::slotSpinTimer()
{
    QList<XKView*> spinning;
    for (int i = 0; i < GetNumViewports(); ++i)
    {
        XKAPIViewWidget* widget = viewWidget(i);
        if (!widget)
            continue;
        // The band draws over the picture that a spin step would redraw.
        if (widget->mouseAction().m_ePrimary == XKMA_RUBBERBAND_ZOOM)
        {
            m_spinTimer.start(100);
            return;
        }
        if (widget->view() && widget->view()->isSpinning())
            spinning.append(widget->view());
    }
    if (spinning.isEmpty())
        return;
    int interval;
    BKViewManager* manager = viewManager();
    if (m_bSyncNavigation)
    {
        XKView* first = spinning.first();
        if (first->GetNavigationHandler())
            first->GetNavigationHandler()->ApplySpin(true);
        if (manager)
            manager->SyncNavigationFromView(first);
        interval = 1000 / (std::max(1, GetNumViewports()) * 50);
    }
    else
    {
        int turned = 0;
        for (XKView* view : spinning)
        {
            BKNavigationHandler* navigation = view->GetNavigationHandler();
            if (!navigation)
                continue;
            const BKMatrix4 before = navigation->GetNavigationMatrix();
            navigation->ApplySpin(false);
            if (navigation->GetNavigationMatrix() != before)
            {
                view->RequestRedraw(false);
                ++turned;
            }
        }
        interval = 1000 / (std::max(turned, 1) * 50);
    }
    m_spinTimer.start(interval);
}
