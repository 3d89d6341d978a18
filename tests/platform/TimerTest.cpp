/*
 * Exercises KavTimer on real threads: one-shot and periodic firing, cancelling, re-arming and
 * destruction, including from inside a callback. The helper structs are passed as the user
 * pointer; their static callbacks record what happened under a mutex or in atomics, and the test
 * thread waits on that state for at most kWaitLimit. After a cancel or a destruction, short sleeps
 * give a stray callback time to show up. An object passed as user must outlive the timer or its
 * last callback, so most tests declare it before the KavTimer and locals are destroyed in reverse
 * order.
 */
#include "KavTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Generous: the suite runs on a loaded 2-core machine.
constexpr auto kWaitLimit = 5s;

// Records callbacks; the test thread waits on it with a timeout.
struct Recorder
{
    // Guards ids and times, which the callback thread appends to while the test thread reads them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<uint32_t> ids;
    std::vector<Clock::time_point> times;

    // Appends the id and its time under one lock, so ids[i] and times[i] belong to the same firing
    // once the waiter sees the new size.
    static void Callback(uint32_t id, void* user)
    {
        auto* self = static_cast<Recorder*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->ids.push_back(id);
        self->times.push_back(Clock::now());
        self->changed.notify_all();
    }

    // Returns false on timeout instead of hanging the suite. The predicate is checked before
    // sleeping as well, so callbacks that ran before the call are counted too.
    bool WaitForCount(size_t n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, kWaitLimit, [&] { return ids.size() >= n; });
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return ids.size();
    }
};

// A callback that stays inside for a while, to catch Cancel or the destructor returning early.
struct SlowCallback
{
    std::atomic<bool> entered{false};
    std::atomic<bool> finished{false};
    std::atomic<int> calls{0};

    // The order of the stores matters: finished is cleared before entered is set, so a test that
    // has seen entered knows finished stays false until the sleep of 100 ms ends. A periodic timer
    // may come through here again, which is why finished is reset on entry.
    static void Callback(uint32_t, void* user)
    {
        auto* self = static_cast<SlowCallback*>(user);
        self->calls++;
        self->finished = false;
        self->entered = true;
        std::this_thread::sleep_for(100ms);
        self->finished = true;
    }

    // Polls in steps of 1 ms, well below the 100 ms the callback stays inside, so the test
    // normally goes on while the callback is still running.
    bool WaitEntered()
    {
        auto end = Clock::now() + kWaitLimit;
        while (!entered && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return entered;
    }
};

TEST(KavTimer, OneShotFiresOnceNotBeforeItsDelay)
{
    Recorder rec;
    KavTimer timer;
    // Taken before Start, so the measured span includes the whole delay; a stamp taken afterwards
    // could make a correct 30 ms timer look early.
    Clock::time_point armed = Clock::now();
    uint32_t id = timer.Start(30, KavTimerMode::OneShot, Recorder::Callback, &rec);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(rec.WaitForCount(1));
    EXPECT_EQ(rec.ids[0], id);
    EXPECT_GE(rec.times[0] - armed, 30ms);
    // Twice the delay: a one-shot that wrongly repeated would have fired again by now.
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(rec.Count(), 1u);
    EXPECT_FALSE(timer.Cancel(id)) << "an expired one-shot is no longer pending";
}

TEST(KavTimer, CancelOfUnknownIdsFails)
{
    KavTimer timer;
    EXPECT_FALSE(timer.Cancel(0));
    EXPECT_FALSE(timer.Cancel(12345));
    Recorder rec;
    // A minute is far longer than the test runs, so the timer is still pending when the cancels
    // below look for it.
    uint32_t id = timer.Start(60000, KavTimerMode::OneShot, Recorder::Callback, &rec);
    ASSERT_NE(id, 0u);
    EXPECT_FALSE(timer.Cancel(id + 1));
    EXPECT_TRUE(timer.Cancel(id));
    EXPECT_FALSE(timer.Cancel(id)) << "a second cancel finds nothing";
}

TEST(KavTimer, NullCallbackArmsNothing)
{
    KavTimer timer;
    EXPECT_EQ(timer.Start(10, KavTimerMode::OneShot, nullptr, nullptr), 0u);
}

TEST(KavTimer, CancelledOneShotNeverFires)
{
    // The recorder comes before the timer and so is destroyed after it; a late callback would
    // still find it alive.
    Recorder rec;
    KavTimer timer;
    uint32_t id = timer.Start(80, KavTimerMode::OneShot, Recorder::Callback, &rec);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(timer.Cancel(id));
    // Waits well past the 80 ms at which the cancelled timer was due.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(rec.Count(), 0u);
}

TEST(KavTimer, PeriodicRepeatsUntilCancelled)
{
    Recorder rec;
    KavTimer timer;
    uint32_t id = timer.Start(5, KavTimerMode::Periodic, Recorder::Callback, &rec);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(rec.WaitForCount(3));
    EXPECT_TRUE(timer.Cancel(id)) << "a periodic timer stays pending";
    // Cancel has returned, so this count is final; ten more periods of 5 ms must not change it.
    size_t atCancel = rec.Count();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(rec.Count(), atCancel) << "no callback after Cancel returned";
    // Read without the mutex, which is allowed because no callback can append after Cancel
    // returned.
    for (uint32_t fired : rec.ids)
        EXPECT_EQ(fired, id);
}

TEST(KavTimer, TimersOfOneObjectFireInOrderOfDueTime)
{
    Recorder rec;
    KavTimer timer;
    // Armed in the order 90, 10, 50 ms, so neither the order of the Start calls nor its reverse
    // matches the expected 10, 50, 90.
    uint32_t late = timer.Start(90, KavTimerMode::OneShot, Recorder::Callback, &rec);
    uint32_t early = timer.Start(10, KavTimerMode::OneShot, Recorder::Callback, &rec);
    uint32_t middle = timer.Start(50, KavTimerMode::OneShot, Recorder::Callback, &rec);
    ASSERT_TRUE(late && early && middle);
    EXPECT_NE(late, early);
    EXPECT_NE(early, middle);
    EXPECT_NE(late, middle);
    ASSERT_TRUE(rec.WaitForCount(3));
    EXPECT_EQ(rec.ids, (std::vector<uint32_t>{early, middle, late}));
}

TEST(KavTimer, CancelWaitsForTheRunningCallback)
{
    SlowCallback slow;
    KavTimer timer;
    uint32_t id = timer.Start(1, KavTimerMode::Periodic, SlowCallback::Callback, &slow);
    ASSERT_TRUE(slow.WaitEntered());
    // True because a periodic timer stays pending while its callback runs. The call has to block
    // until that callback is through, or finished would still be false on the next line.
    EXPECT_TRUE(timer.Cancel(id));
    EXPECT_TRUE(slow.finished);
    // With a period of 1 ms, a timer that was still armed would raise this count many times during
    // the sleep.
    int calls = slow.calls;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(slow.calls, calls);
}

TEST(KavTimer, CancelOfExpiredOneShotStillWaitsForItsCallback)
{
    SlowCallback slow;
    KavTimer timer;
    uint32_t id = timer.Start(1, KavTimerMode::OneShot, SlowCallback::Callback, &slow);
    ASSERT_TRUE(slow.WaitEntered());
    // Two separate results: nothing is pending any more, so Cancel returns false, yet it must
    // still have waited for the running callback. Callers can therefore free the user data after
    // Cancel whatever it returns.
    EXPECT_FALSE(timer.Cancel(id));
    EXPECT_TRUE(slow.finished);
}

TEST(KavTimer, DestructorWaitsForTheRunningCallback)
{
    SlowCallback slow;
    {
        KavTimer timer;
        ASSERT_NE(timer.Start(1, KavTimerMode::Periodic, SlowCallback::Callback, &slow), 0u);
        ASSERT_TRUE(slow.WaitEntered());
    }
    EXPECT_TRUE(slow.finished);
    int calls = slow.calls;
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(slow.calls, calls);
}

// The callback thread may cancel its own timer, re-arm, or destroy the timer object,
// without deadlocking.
struct SelfService
{
    KavTimer* timer = nullptr;
    uint32_t periodicId = 0;
    std::atomic<int> calls{0};
    // Starts at -1 to tell a callback that has not run from a Cancel that returned false (0) or
    // true (1).
    std::atomic<int> cancelResult{-1};
    std::atomic<uint32_t> rearmedId{0};
    std::atomic<bool> done{false};

    // Cancels from the callback thread itself. Waiting for the running callback, as Cancel does on
    // other threads, would here mean waiting for itself.
    static void CancelSelf(uint32_t id, void* user)
    {
        auto* self = static_cast<SelfService*>(user);
        self->calls++;
        self->cancelResult = self->timer->Cancel(id) ? 1 : 0;
        self->done = true;
    }

    // The first call arms a second one-shot with the same user pointer, the second call ends the
    // chain, so calls ends at 2.
    static void Rearm(uint32_t, void* user)
    {
        auto* self = static_cast<SelfService*>(user);
        if (++self->calls == 1)
            self->rearmedId = self->timer->Start(1, KavTimerMode::OneShot, Rearm, user);
        else
            self->done = true;
    }

    // Runs inside a callback of the timer it deletes, so the destructor must not wait for this
    // callback. done is stored last, after the delete has returned.
    static void DeleteTimer(uint32_t, void* user)
    {
        auto* self = static_cast<SelfService*>(user);
        self->calls++;
        delete self->timer;
        self->timer = nullptr;
        self->done = true;
    }

    bool WaitDone()
    {
        auto end = Clock::now() + kWaitLimit;
        while (!done && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        return done;
    }
};

TEST(KavTimer, CallbackCancelsItsOwnPeriodicTimer)
{
    SelfService svc;
    KavTimer timer;
    // Set before Start, because the callback can run 1 ms later and uses this pointer.
    svc.timer = &timer;
    ASSERT_NE(timer.Start(1, KavTimerMode::Periodic, SelfService::CancelSelf, &svc), 0u);
    ASSERT_TRUE(svc.WaitDone());
    EXPECT_EQ(svc.cancelResult, 1);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(svc.calls, 1);
}

TEST(KavTimer, CallbackRearmsAOneShot)
{
    SelfService svc;
    KavTimer timer;
    svc.timer = &timer;
    ASSERT_NE(timer.Start(1, KavTimerMode::OneShot, SelfService::Rearm, &svc), 0u);
    ASSERT_TRUE(svc.WaitDone());
    EXPECT_NE(svc.rearmedId, 0u);
    EXPECT_EQ(svc.calls, 2);
}

TEST(KavTimer, CallbackDestroysTheTimerObject)
{
    SelfService svc;
    // On the heap because the callback deletes it; the test itself must not.
    svc.timer = new KavTimer;
    ASSERT_NE(svc.timer->Start(1, KavTimerMode::Periodic, SelfService::DeleteTimer, &svc), 0u);
    ASSERT_TRUE(svc.WaitDone());
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(svc.calls, 1);
}

TEST(KavTimer, MinimumPeriodIsOneMillisecond)
{
    EXPECT_EQ(KavTimer::GetMinimumPeriodMs(), 1u);
    Recorder rec;
    KavTimer timer;
    // A nonzero id shows that the delay of 0 was accepted, and two firings show that the timer
    // really repeats.
    ASSERT_NE(timer.Start(0, KavTimerMode::Periodic, Recorder::Callback, &rec), 0u)
        << "a zero delay is raised to the minimum period";
    EXPECT_TRUE(rec.WaitForCount(2));
}
} // namespace
