#include "BKOKavrioAPIInstance.h"

#include "BKODataManager.h"
#include "BKODisplayServices.h"
#include "BKOInfoHandler.h"
#include "BKOSystem.h"
#include "BKOTimerControl.h"

#include <new>

namespace
{
BKKavrioAPIInstance* g_currentInstance = nullptr;
// Every new instance becomes the current one; nothing changes this.
const bool g_usesCurrentInstance = true;
BKDisplayManagerCreator g_displayManagerCreator = nullptr;
} // namespace

void BKSetDisplayManagerCreator(BKDisplayManagerCreator creator)
{
    g_displayManagerCreator = creator;
}

BKDisplayManagerCreator BKGetDisplayManagerCreator()
{
    return g_displayManagerCreator;
}

BKKavrioAPIInstance::BKKavrioAPIInstance(int value) : m_iValue(value), m_sName(u"KavrioAPI")
{
    SetClassName("BKKavrioAPIInstance");
    if (g_usesCurrentInstance)
        g_currentInstance = this;
}

BKKavrioAPIInstance::~BKKavrioAPIInstance()
{
    if (m_pDisplayManager)
    {
        if (BKViewManagerServices* views = m_pDisplayManager->GetViewManagerServices())
            views->StopTimer();
    }
    // Another instance made later stays current.
    if (g_currentInstance == this)
        g_currentInstance = nullptr;
    m_bInitialised = false;
    delete m_pDataManager;
    m_pDataManager = nullptr;
    delete m_pDisplayManager;
    m_pDisplayManager = nullptr;
    delete m_pInfoHandler;
    m_pInfoHandler = nullptr;
    m_hMainWindow = nullptr;
}

bool BKKavrioAPIInstance::Init()
{
    // A second call would orphan the managers of the first.
    if (m_bInitialised)
        return true;
    m_bInitialised = true;
    m_pDataManager = new (std::nothrow) BKDataManager(this);
    bool displayOk = true;
    if (m_pDataManager && g_displayManagerCreator)
    {
        m_pDisplayManager = g_displayManagerCreator(this);
        displayOk = m_pDisplayManager != nullptr;
    }
    if (m_pDataManager && displayOk)
        m_pInfoHandler = new (std::nothrow) BKInfoHandler;
    if (m_pDataManager && displayOk && m_pInfoHandler)
        return true;
    m_bInitialised = false;
    delete m_pDataManager;
    m_pDataManager = nullptr;
    delete m_pDisplayManager;
    m_pDisplayManager = nullptr;
    delete m_pInfoHandler;
    m_pInfoHandler = nullptr;
    return BKReportAllocError("BKKavrioAPIInstance::Init()", __FILE__, __LINE__);
}

uint64_t BKKavrioAPIInstance::GetModelMemoryBudget() const
{
    return m_iModelMemoryBudget ? m_iModelMemoryBudget : BKGetDefaultModelMemoryBudget();
}

void BKKavrioAPIInstance::SetInfoHandler(BKInfoHandler* handler)
{
    if (!handler || handler == m_pInfoHandler)
        return;
    delete m_pInfoHandler;
    m_pInfoHandler = handler;
}

void BKKavrioAPIInstance::SetMainWindowHandle(BKWindowHandle window)
{
    m_hMainWindow = window;
    if (!window)
        return;
    BKViewManagerServices* views =
        m_pDisplayManager ? m_pDisplayManager->GetViewManagerServices() : nullptr;
    // Without a view manager nobody would own or stop the clock.
    if (!views)
        return;
    BKTimerControl* timer = new (std::nothrow) BKTimerControl;
    if (!timer)
    {
        BKReportAllocError("BKKavrioAPIInstance::SetMainWindowHandle()", __FILE__, __LINE__);
        return;
    }
    timer->SetWindow(window);
    views->SetTimerControl(timer);
}

BKKavrioAPIInstance* BKKavrioAPIInstance::GetCurrentInstance()
{
    return g_currentInstance;
}

bool BKKavrioAPIInstance::UsesCurrentInstance()
{
    return g_usesCurrentInstance;
}

int BKGetAPIVersion(int* major, int* minor, BKString* text, int* build)
{
    if (major)
        *major = 2;
    if (minor)
        *minor = 4;
    if (build)
        *build = 12;
    if (text)
        *text = BKString::Formatted(u"%s.%s%s", u"2", u"4", u"");
    return 2;
}
