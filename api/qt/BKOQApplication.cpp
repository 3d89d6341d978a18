#include "BKOQApplication.h"

#include "BKODisplayManager.h"
#include "BKODisplayServices.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOQString.h"
#include "BKOTimerControl.h"

#include <QWidget>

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
}

BKQApplication::~BKQApplication()
{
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

BKQApplication* BKQApplication::GetInstance()
{
    return qobject_cast<BKQApplication*>(QCoreApplication::instance());
}
