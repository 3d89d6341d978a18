#include "BKOQAPIViewWidget.h"

#include "BKODisplayManager.h"
#include "BKOKavrioAPIInstance.h"
#include "BKONavigationCube.h"
#include "BKONavigationHandler.h"
#include "BKOQApplication.h"
#include "BKOQString.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPlatformSurfaceEvent>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <new>

namespace
{
// The X display of the application; null on a platform without X windows.
void* GetXDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

// The view's repaint requests reach the widget of its render context's window.
void RepaintViewWindow(unsigned long window, bool now)
{
    QWidget* widget = QWidget::find(static_cast<WId>(window));
    if (!widget)
        return;
    if (now)
        widget->repaint();
    else
        widget->update();
}

BKViewManager* ManagerOf(const BKView* view)
{
    return view ? dynamic_cast<BKViewManager*>(view->GetViewManager()) : nullptr;
}

BKIntPair OffscreenSize(const QWidget* widget)
{
    return BKIntPair(std::max(1, widget->width()), std::max(1, widget->height()));
}
} // namespace

BKQAPIViewWidget::BKQAPIViewWidget(bool createRenderContext, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_pRenderContext(nullptr), m_pView(nullptr),
      m_sNoViewText(u"No view"), m_bPressOnCube(false), m_OffscreenSize(0, 0)
{
    setAttribute(Qt::WA_PaintOnScreen);
    BKSetWindowRepaintHook(&RepaintViewWindow);
    if (createRenderContext)
        CreateRenderContext(false);
    setMouseTracking(true);
}

BKQAPIViewWidget::~BKQAPIViewWidget()
{
    SetView(nullptr);
    if (m_pRenderContext)
    {
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
    }
}

bool BKQAPIViewWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
        m_pRenderContext && !m_pRenderContext->IsOffscreen())
    {
        SetView(nullptr);
        m_pRenderContext->Destroy();
        delete m_pRenderContext;
        m_pRenderContext = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

QPaintEngine* BKQAPIViewWidget::paintEngine() const
{
    return nullptr;
}

bool BKQAPIViewWidget::CreateRenderContext(bool software)
{
    if (m_pRenderContext)
        return m_pRenderContext->IsCreated();
    BKRenderContextWin* rc = new (std::nothrow) BKRenderContextWin();
    if (!rc)
        return false;
    bool created;
    if (void* xDisplay = GetXDisplay())
    {
        BKNativeWindow window;
        window.xDisplay = xDisplay;
        window.window = static_cast<BKHWND>(winId());
        created = rc->Create(window, 24, 32, true, software, false);
        // The X window can go before the widget (a closing top-level takes its children's
        // windows along): the context is given up while the window still exists.
        if (created && windowHandle())
            windowHandle()->installEventFilter(this);
    }
    else
    {
        m_OffscreenSize = OffscreenSize(this);
        created = rc->CreatePBuffer(m_OffscreenSize);
    }
    if (!created)
    {
        delete rc;
        return false;
    }
    rc->SetEnabled(false);
    m_pRenderContext = rc;
    return true;
}

void BKQAPIViewWidget::ResizeOffscreenContext()
{
    const BKIntPair size = OffscreenSize(this);
    if (!m_pRenderContext || !m_pRenderContext->IsOffscreen() || size.IsEqual(m_OffscreenSize))
        return;
    BKView* view = m_pView;
    SetView(nullptr);
    m_OffscreenSize = size;
    // On failure (a size beyond what the driver holds) the widget keeps no usable context
    // and shows no view, as one whose context could not be made.
    if (m_pRenderContext->CreatePBuffer(size) && view)
        SetView(view);
}

bool BKQAPIViewWidget::SetView(BKView* view)
{
    if (m_pView)
    {
        m_pView->DetachRenderContext();
        m_pView = nullptr;
    }
    if (!view)
        return true;
    if (!m_pRenderContext || !m_pRenderContext->IsCreated())
        return false;
    m_pView = view;
    m_pView->SetRenderContext(m_pRenderContext);
    m_pView->SetViewport(0, 0, width(), height());
    return true;
}

bool BKQAPIViewWidget::CreateView(int viewId)
{
    BKViewManager* manager = GetViewManager();
    if (!manager)
        return false;
    BKView* view = new (std::nothrow) BKView(-1);
    if (!view)
        return false;
    if (viewId == -1)
        viewId = manager->GetFreeViewId();
    view->SetID(viewId);
    if (manager->AddView(view) == -1)
    {
        delete view;
        return false;
    }
    return SetView(view);
}

void BKQAPIViewWidget::DeleteView()
{
    BKView* view = m_pView;
    if (!view)
        return;
    SetView(nullptr);
    BKViewManager* manager = ManagerOf(view);
    if (!manager)
        manager = GetViewManager();
    if (manager)
        manager->DeleteView(view);
}

void BKQAPIViewWidget::ActivateView()
{
    BKViewManager* manager = ManagerOf(m_pView);
    if (!manager || m_pView->GetID() == manager->GetActiveViewId())
        return;
    manager->SetActiveViewById(m_pView->GetID(), true);
    emit signalActiveViewChanged();
}

BKKavrioAPIInstance* BKQAPIViewWidget::GetKavrioAPIInstance()
{
    BKQApplication* app = BKQApplication::GetInstance();
    return app ? app->GetKavrioAPIInstance() : nullptr;
}

BKViewManager* BKQAPIViewWidget::GetViewManager()
{
    BKKavrioAPIInstance* instance = GetKavrioAPIInstance();
    BKDisplayManager* display =
        instance ? dynamic_cast<BKDisplayManager*>(instance->GetDisplayManager()) : nullptr;
    return display ? display->GetViewManager() : nullptr;
}

int BKQAPIViewWidget::GetNavigationMode(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                                        bool allowWalk)
{
    int mode = BKNavigationHandler::MODE_NONE;
    if (buttons == Qt::LeftButton)
        mode = BKNavigationHandler::MODE_PAN;
    else if (buttons == Qt::RightButton)
        mode = BKNavigationHandler::MODE_ROTATE;
    else if (buttons == Qt::MiddleButton || buttons == (Qt::LeftButton | Qt::RightButton))
        mode = BKNavigationHandler::MODE_WALK;
    if (mode == BKNavigationHandler::MODE_WALK && ((modifiers & Qt::ShiftModifier) || !allowWalk))
        mode = BKNavigationHandler::MODE_ZOOM;
    return mode;
}

int BKQAPIViewWidget::GetWheelStep(int viewportHeight, int delta)
{
    const int step = viewportHeight / 5;
    return delta < 0 ? -step : step;
}

void BKQAPIViewWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_pView)
        return;
    ActivateView();
    if (!m_pView)
        return;
    const QPoint p = event->position().toPoint();
    const BKNavigationCube* cube = m_pView->GetNavigationCube();
    m_bPressOnCube = cube && cube->IsEnabled() && cube->IsInside(p.x(), p.y());
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    if (handler)
        handler->BeginNavigation(
            GetNavigationMode(event->buttons(), event->modifiers(), handler->GetAllowWalk()));
}

void BKQAPIViewWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pView)
        return;
    const QPoint p = event->position().toPoint();
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    BKNavigationCube* cube = m_pView->GetNavigationCube();
    if (cube && cube->IsEnabled())
    {
        if (handler && handler->IsNavigating())
            cube->ClearHighlight();
        else
            cube->UpdateHighlight(p.x(), p.y());
    }
    if (handler)
        handler->MouseMove(p.x(), p.y(), true);
}

void BKQAPIViewWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pView)
        return;
    const bool pressOnCube = m_bPressOnCube;
    m_bPressOnCube = false;
    BKNavigationCube* cube = m_pView->GetNavigationCube();
    if (pressOnCube && cube && cube->IsEnabled() && event->button() == Qt::LeftButton)
    {
        const QPoint p = event->position().toPoint();
        cube->Click(p.x(), p.y());
    }
    if (BKNavigationHandler* handler = m_pView->GetNavigationHandler())
        handler->EndNavigation(true);
}

void BKQAPIViewWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_pView)
        return;
    event->accept();
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    BKNavigationHandler* handler = m_pView->GetNavigationHandler();
    // A delta of 0 (a pixel-only scroll) has no direction and moves nothing.
    if (!handler || delta == 0)
        return;
    const QPoint p = event->position().toPoint();
    const int step = GetWheelStep(m_pView->GetViewportSize().second, delta);
    handler->BeginNavigationAt(handler->GetAllowZoom() ? BKNavigationHandler::MODE_ZOOM
                                                       : BKNavigationHandler::MODE_WALK,
                               p.x(), p.y());
    handler->MouseMove(p.x(), p.y() - step, true);
    handler->EndNavigation(true);
}

void BKQAPIViewWidget::paintEvent(QPaintEvent* /*event*/)
{
    if (m_pView)
    {
        m_pView->Draw(false, false);
        return;
    }
    // The placeholder needs a paint engine: one the widget lends, or the device Qt
    // redirects painting to (a grab).
    if (!paintEngine() && !redirected(nullptr))
        return;
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128, 255));
    if (!m_sNoViewText.IsEmpty())
    {
        painter.setPen(QColor(255, 255, 255, 255));
        painter.drawText(rect(), Qt::AlignCenter, BKQToQString(m_sNoViewText));
    }
}

void BKQAPIViewWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_pRenderContext)
        m_pRenderContext->NotifyWindowResized();
    ResizeOffscreenContext();
    if (m_pView)
        m_pView->SetViewport(0, 0, width(), height());
}
