#include "BKOTimerControl.h"

#include <atomic>

namespace
{
std::atomic<BKTimerPostHook> g_postHook{nullptr};
}

void BKSetTimerPostHook(BKTimerPostHook hook)
{
    g_postHook.store(hook);
}

BKTimerControl::BKTimerControl() : m_uTimerId(0), m_hWindow(nullptr), m_uDelay(0), m_uResolution(0)
{
    SetClassName("BKTimerControl");
    SetDelay(20);
    SetResolution(10);
}

BKTimerControl::~BKTimerControl()
{
    Stop();
}

void BKTimerControl::SetWindow(BKWindowHandle window)
{
    m_hWindow = window;
}

bool BKTimerControl::SetDelay(uint32_t ms)
{
    uint32_t minimum = KavTimer::GetMinimumPeriodMs();
    if (ms < minimum)
    {
        m_uDelay = minimum;
        return false;
    }
    m_uDelay = ms;
    return true;
}

bool BKTimerControl::SetResolution(uint32_t ms)
{
    uint32_t minimum = KavTimer::GetMinimumPeriodMs();
    if (ms < minimum)
    {
        m_uResolution = minimum;
        return false;
    }
    m_uResolution = ms;
    return true;
}

bool BKTimerControl::StartOneShot()
{
    return Start(KavTimerMode::OneShot);
}

bool BKTimerControl::StartPeriodic()
{
    return Start(KavTimerMode::Periodic);
}

// The resolution has no use here: the worker waits on a steady clock to the millisecond.
bool BKTimerControl::Start(KavTimerMode mode)
{
    if (!m_hWindow)
        return false;
    if (m_uTimerId != 0)
        Stop();
    m_uTimerId = m_Timer.Start(m_uDelay, mode, TimerProc, m_hWindow);
    return m_uTimerId != 0;
}

bool BKTimerControl::Stop()
{
    if (m_uTimerId == 0)
        return true;
    bool killed = m_Timer.Cancel(m_uTimerId);
    m_uTimerId = 0;
    return killed;
}

void BKTimerControl::TimerProc(uint32_t timerId, void* user)
{
    if (BKTimerPostHook hook = g_postHook.load())
        hook(static_cast<BKWindowHandle>(user), BK_TIMER_MESSAGE);
}
