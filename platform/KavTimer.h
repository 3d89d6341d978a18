// One-shot and periodic timers on a worker thread of their own, the stand-in for the
// system's multimedia timers. Callbacks run on that worker thread; Cancel and the
// destructor wait for a running callback, so none runs after they return.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

typedef void (*KavTimerCallback)(uint32_t timerId, void* user);

enum class KavTimerMode
{
    OneShot,
    Periodic
};

struct KavTimerState;

class KavTimer
{
public:
    KavTimer();
    // Cancels every timer and ends the worker. Called from a callback it does not wait
    // for that callback (the worker then ends once the callback returns).
    ~KavTimer();
    KavTimer(const KavTimer&) = delete;
    KavTimer& operator=(const KavTimer&) = delete;

    // Arms a timer that calls back after delayMs (raised to the minimum period) and, when
    // periodic, every delayMs after that. Returns its id, never 0; 0 when nothing was armed.
    uint32_t Start(uint32_t delayMs, KavTimerMode mode, KavTimerCallback callback, void* user);
    // True when the timer was still pending (a periodic one always is until cancelled);
    // false for an expired one-shot, 0 or an unknown id. Waits for a running callback of
    // this id unless called from the callback thread itself.
    bool Cancel(uint32_t timerId);

    static uint32_t GetMinimumPeriodMs() { return 1; }

private:
    std::shared_ptr<KavTimerState> m_state;
    std::thread m_worker;
};
