/*
 * Runs every timer of one object on a single worker thread that sleeps until the earliest due
 * time. Start adds an entry and creates the worker on first use, Cancel removes one, and both wake
 * the worker so that it picks its next deadline again. One mutex guards the shared state, but it
 * is released around each callback, so callbacks may call Start and Cancel themselves. Callbacks
 * run one after another, so a slow one delays the others.
 */
#include "KavTimer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Entry
{
    uint32_t id;
    Clock::time_point due;
    Clock::duration period; // zero for a one-shot timer
    KavTimerCallback callback;
    void* user;
};
} // namespace

// Shared by the owner and the worker, so that a worker left running by a destructor called
// from its own callback still has valid state to finish with.
struct KavTimerState
{
    std::mutex mutex;
    std::condition_variable wake;        // the worker: entries changed or stop
    std::condition_variable callbackEnd; // cancellers waiting for a running callback
    std::vector<Entry> entries;
    uint32_t nextId = 1;
    // Id of the callback now executing, 0 between callbacks. A fired one-shot has already left
    // entries, so this is the sole trace of it while it runs.
    uint32_t runningId = 0;
    bool stop = false;
    std::thread::id workerId;
};

namespace
{
void RunWorker(std::shared_ptr<KavTimerState> state)
{
    KavTimerState& s = *state;
    std::unique_lock<std::mutex> lock(s.mutex);
    while (!s.stop)
    {
        if (s.entries.empty())
        {
            // Both waits may end early or spuriously, so the loop starts over and checks stop and
            // the entries afresh.
            s.wake.wait(lock);
            continue;
        }
        auto next = s.entries.begin();
        for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
        {
            if (it->due < next->due)
                next = it;
        }
        Clock::time_point now = Clock::now();
        if (now < next->due)
        {
            s.wake.wait_until(lock, next->due);
            continue;
        }
        // A copy, because the callback runs unlocked and entries may be erased or reallocated
        // meanwhile.
        Entry fired = *next;
        if (fired.period == Clock::duration::zero())
        {
            s.entries.erase(next);
        }
        else
        {
            // Ticks missed while the machine was busy are dropped, not delivered in a burst.
            next->due += fired.period;
            // With a period of 10 ms and due at 100, waking at 104 keeps the rhythm with 110;
            // waking at 125 finds 110 already past and sets 135.
            if (next->due <= now)
                next->due = now + fired.period;
        }
        s.runningId = fired.id;
        lock.unlock();
        fired.callback(fired.id, fired.user);
        lock.lock();
        s.runningId = 0;
        s.callbackEnd.notify_all();
    }
}

bool IsInUse(const KavTimerState& s, uint32_t id)
{
    if (id == s.runningId)
        return true;
    for (const Entry& e : s.entries)
    {
        if (e.id == id)
            return true;
    }
    return false;
}
} // namespace

KavTimer::KavTimer()
{
    try
    {
        m_state = std::make_shared<KavTimerState>();
    }
    catch (const std::bad_alloc&)
    {
    }
}

KavTimer::~KavTimer()
{
    if (!m_state)
        return;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->stop = true;
        m_state->entries.clear();
    }
    m_state->wake.notify_all();
    if (!m_worker.joinable())
        return;
    // A thread cannot join itself; the detached worker keeps the state alive through its own
    // shared pointer.
    if (m_worker.get_id() == std::this_thread::get_id())
        m_worker.detach();
    else
        m_worker.join();
}

uint32_t KavTimer::Start(uint32_t delayMs, KavTimerMode mode, KavTimerCallback callback, void* user)
{
    if (!callback || !m_state)
        return 0;
    if (delayMs < GetMinimumPeriodMs())
        delayMs = GetMinimumPeriodMs();
    KavTimerState& s = *m_state;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.stop)
        return 0;
    try
    {
        // The worker is created under the lock, so concurrent first calls make only one.
        if (!m_worker.joinable())
        {
            m_worker = std::thread(RunWorker, m_state);
            s.workerId = m_worker.get_id();
        }
        // After the counter wraps, 0 and ids still pending or running are skipped.
        while (s.nextId == 0 || IsInUse(s, s.nextId))
            ++s.nextId;
        uint32_t id = s.nextId++;
        Clock::duration delay = std::chrono::milliseconds(delayMs);
        Clock::duration period = mode == KavTimerMode::Periodic ? delay : Clock::duration::zero();
        s.entries.push_back(Entry{id, Clock::now() + delay, period, callback, user});
        s.wake.notify_one();
        return id;
    }
    catch (const std::system_error&)
    {
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        return 0;
    }
}

bool KavTimer::Cancel(uint32_t timerId)
{
    if (timerId == 0 || !m_state)
        return false;
    KavTimerState& s = *m_state;
    std::unique_lock<std::mutex> lock(s.mutex);
    bool pending = false;
    for (auto it = s.entries.begin(); it != s.entries.end(); ++it)
    {
        if (it->id == timerId)
        {
            s.entries.erase(it);
            pending = true;
            break;
        }
    }
    if (pending)
        s.wake.notify_one();
    // On the worker this wait would never end, since runningId is cleared only after the callback
    // returns.
    if (std::this_thread::get_id() != s.workerId)
        s.callbackEnd.wait(lock, [&] { return s.runningId != timerId; });
    return pending;
}
