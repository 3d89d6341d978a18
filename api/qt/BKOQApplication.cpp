#include "BKOQApplication.h"

#include "BKODisplayManager.h"
#include "BKODisplayServices.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKOTimerControl.h"
#include "BKOViewManager.h"
#include "KavX11.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <climits>
#include <dlfcn.h>
#include <new>

QEvent::Type BKQGetTimerEventType()
{
    // registerEventType gives the hint itself while it is free; the clock's events must
    // carry exactly that number.
    static const QEvent::Type s_type =
        static_cast<QEvent::Type>(QEvent::registerEventType(static_cast<int>(BK_TIMER_MESSAGE)));
    return s_type;
}

namespace
{
// Qt's X connection queues what the server sends on a reader thread until the GUI thread
// takes it; the xcb platform plugin lets its queue be looked through without taking
// anything (peekEventQueue, static, from the start of the queue with option 0 and no peeker
// id). It is looked up in the plugin's library, loaded with the platform.
using XcbPeeker = bool (*)(void* event, void* data);
using XcbPeekEventQueue = bool (*)(XcbPeeker peeker, void* data, int option, int peekerId);

XcbPeekEventQueue FindXcbPeekEventQueue()
{
    void* library = dlopen("libQt6XcbQpa.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library)
        return nullptr;
    void* symbol = dlsym(library, "_ZN19QXcbNativeInterface14peekEventQueueEPFbP19xcb_generic_"
                                  "event_tPvES2_6QFlagsIN14QXcbEventQueue10PeekOptionEEi");
    // The library stays loaded with the platform plugin; this handle only counted it.
    dlclose(library);
    return reinterpret_cast<XcbPeekEventQueue>(symbol);
}

bool IsQueuedInput(void* event, void* xinputOpcode)
{
    return KavX11IsInputEvent(event, *static_cast<const int*>(xinputOpcode));
}
} // namespace

bool BKQIsInputPending()
{
    const auto* app = qobject_cast<const QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return false;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return false;
    static const XcbPeekEventQueue s_peek = FindXcbPeekEventQueue();
    static int s_xinputOpcode = KavX11GetExtensionOpcode(x11->display(), "XInputExtension");
    return s_peek && s_peek(&IsQueuedInput, &s_xinputOpcode, 0, -1);
}

namespace
{
// The watched modifiers and what was last reported of them, for the whole library.
int s_iWatchedModifiers = 0;
int s_iReportedModifiers = 0;

// Runs on the clock's thread: postEvent is thread-safe and the tick runs on the GUI thread.
// The window only named the target; every tick goes to the application object.
void PostTimerMessage(BKWindowHandle, unsigned int message)
{
    if (message != BK_TIMER_MESSAGE)
        return;
    if (QCoreApplication* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(BKQGetTimerEventType()));
}
} // namespace

BKQApplication::BKQApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      m_sApplicationDirectory(BKQFromQString(QCoreApplication::applicationDirPath()))
{
    BKQGetTimerEventType();
    BKSetTimerPostHook(&PostTimerMessage);
    BKSetInputPendingQuery(&BKQIsInputPending);
}

BKQApplication::~BKQApplication()
{
    BKSetInputPendingQuery(nullptr);
    BKSetTimerPostHook(nullptr);
}

bool BKQApplication::event(QEvent* e)
{
    if (e->type() == BKQGetTimerEventType())
    {
        OnAnimationTimer();
        e->accept();
        return true;
    }
    return QApplication::event(e);
}

bool BKQApplication::InitKavrioAPI()
{
    if (m_pKavrioAPIInstance)
        return m_bInitialised;
    // A creator installed before (a test's own) is kept.
    if (!BKGetDisplayManagerCreator())
        BKInstallDisplayManager();
    BKKavrioAPIInstance* instance = new (std::nothrow) BKKavrioAPIInstance(0);
    if (!instance)
        return false;
    if (!instance->Init())
    {
        delete instance;
        return false;
    }
    m_pKavrioAPIInstance = instance;
    m_bInitialised = true;
    UpdateEventFilter();
    return true;
}

void BKQApplication::ExitKavrioAPI()
{
    delete m_pKavrioAPIInstance;
    m_pKavrioAPIInstance = nullptr;
    m_bInitialised = false;
}

void BKQApplication::SetMainWindowHandle(QWidget* window)
{
    if (!window || !m_pKavrioAPIInstance)
        return;
    m_pKavrioAPIInstance->SetMainWindowHandle(reinterpret_cast<BKWindowHandle>(window->winId()));
}

void BKQApplication::OnAnimationTimer()
{
    BKDisplayManagerServices* display =
        m_pKavrioAPIInstance ? m_pKavrioAPIInstance->GetDisplayManager() : nullptr;
    if (BKViewManagerServices* views = display ? display->GetViewManagerServices() : nullptr)
        views->UpdateAnimation();
}

bool BKQApplication::OnIdle(int)
{
    return false;
}

bool BKQApplication::IsUserInputEvent(QEvent* e) const
{
    if (!e->spontaneous())
        return false;
    switch (e->type())
    {
    case QEvent::Timer:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::Paint:
    case QEvent::NonClientAreaMouseMove:
        return false;
    default:
        return true;
    }
}

void BKQApplication::UpdateEventFilter()
{
    const bool wanted = m_bIdleProcessing || s_iWatchedModifiers != 0;
    if (wanted == m_bEventFilterInstalled)
        return;
    // Installed on the application object, the filter sees the events of every object.
    if (wanted)
        installEventFilter(this);
    else
        removeEventFilter(this);
    m_bEventFilterInstalled = wanted;
}

bool BKQApplication::eventFilter(QObject* watched, QEvent* e)
{
    if (m_bIdleProcessing && IsUserInputEvent(e))
    {
        // Input begins the idle steps anew.
        m_iIdleStep = 0;
        if (!m_bIdleStepScheduled)
            ScheduleIdleStep();
    }
    if (s_iWatchedModifiers != 0)
        WatchModifiers(e);
    return QApplication::eventFilter(watched, e);
}

void BKQApplication::SetIdleProcessing(bool on)
{
    m_bIdleProcessing = on;
    if (!on)
        m_iIdleStep = 0;
    UpdateEventFilter();
}

void BKQApplication::SetWatchedModifiers(int mask)
{
    s_iWatchedModifiers = mask;
    if (mask == 0)
        s_iReportedModifiers = 0;
    if (BKQApplication* app = GetInstance())
        app->UpdateEventFilter();
}

int BKQApplication::GetWatchedModifiers()
{
    return s_iWatchedModifiers;
}

int BKQApplication::GetReportedModifiers()
{
    return s_iReportedModifiers;
}

void BKQApplication::slotIdleTimerReceived()
{
    m_bIdleStepScheduled = false;
    if (!m_bIdleProcessing)
        return;
    const int step = m_iIdleStep;
    const bool more = OnIdle(step);
    // Input during the step has scheduled the first step already.
    if (m_bIdleStepScheduled)
        return;
    if (!more || !m_bIdleProcessing)
    {
        m_iIdleStep = 0;
        return;
    }
    m_iIdleStep = step < INT_MAX ? step + 1 : step;
    ScheduleIdleStep();
}

void BKQApplication::ScheduleIdleStep()
{
    m_bIdleStepScheduled = true;
    QTimer::singleShot(0, this, &BKQApplication::slotIdleTimerReceived);
}

void BKQApplication::WatchModifiers(QEvent* e)
{
    int held = 0;
    switch (e->type())
    {
    case QEvent::MouseMove:
        held = static_cast<QMouseEvent*>(e)->modifiers().toInt();
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        held = static_cast<QKeyEvent*>(e)->modifiers().toInt();
        break;
    default:
        return;
    }
    const int watched = s_iWatchedModifiers & held;
    if (watched == s_iReportedModifiers)
        return;
    s_iReportedModifiers = watched;
    emit signalKeyboardModifiersChanged();
}

BKQApplication* BKQApplication::GetInstance()
{
    return qobject_cast<BKQApplication*>(QCoreApplication::instance());
}
