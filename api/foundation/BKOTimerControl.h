// The animation clock: a one-shot or periodic timer whose callback only posts the message
// BK_TIMER_MESSAGE to a window, so that all animation work happens on the GUI thread when
// the message arrives there.
#pragma once

#include "BKODefs.h"
#include "BKOObject.h"

#include "KavTimer.h"

#include <cstdint>

const unsigned int BK_TIMER_MESSAGE = 0x14AA;

// Delivers a message to a window's thread without waiting for it to be handled. It is
// called on the timer thread.
typedef void (*BKTimerPostHook)(BKWindowHandle window, unsigned int message);
// Null: posts go nowhere.
void BKSetTimerPostHook(BKTimerPostHook hook);

class BKTimerControl : public BKObject
{
public:
    BKTimerControl();
    // Stops the timer; no callback runs after it returns.
    ~BKTimerControl() override;

    // The caller stops the timer before the window goes away.
    virtual void SetWindow(BKWindowHandle window);
    // Below the minimum timer period: the minimum is stored and the result is false.
    virtual bool SetDelay(uint32_t ms);
    // Without a window: false. A stored timer id is stopped first.
    virtual bool StartOneShot();
    virtual bool StartPeriodic();
    // True when no timer is stored; otherwise whether the timer was still pending (false
    // after a one-shot fired). The id becomes 0 either way.
    virtual bool Stop();
    virtual bool SetResolution(uint32_t ms);

    // The timer callback: posts BK_TIMER_MESSAGE to the window given as user value.
    static void TimerProc(uint32_t timerId, void* user);

protected:
    uint32_t m_uTimerId;
    BKWindowHandle m_hWindow;
    uint32_t m_uDelay;
    uint32_t m_uResolution;

private:
    bool Start(KavTimerMode mode);

    KavTimer m_Timer;
};
