#include "BKOTimerControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace std::chrono_literals;

struct Post
{
    BKWindowHandle window;
    unsigned int message;
};

// What the post hook received; the hook runs on the timer thread.
struct PostLog
{
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Post> posts;
};
PostLog g_log;

void RecordPost(BKWindowHandle window, unsigned int message)
{
    std::lock_guard<std::mutex> lock(g_log.mutex);
    g_log.posts.push_back(Post{window, message});
    g_log.changed.notify_all();
}

// Exposes the stored state.
class ProbeControl : public BKTimerControl
{
public:
    uint32_t TimerId() const { return m_uTimerId; }
    BKWindowHandle Window() const { return m_hWindow; }
    uint32_t Delay() const { return m_uDelay; }
    uint32_t Resolution() const { return m_uResolution; }
};

class TimerControlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::lock_guard<std::mutex> lock(g_log.mutex);
        g_log.posts.clear();
        BKSetTimerPostHook(RecordPost);
    }
    void TearDown() override { BKSetTimerPostHook(nullptr); }

    // Generous limit for a loaded CI machine.
    static bool WaitForPosts(size_t n)
    {
        std::unique_lock<std::mutex> lock(g_log.mutex);
        return g_log.changed.wait_for(lock, 5s, [&] { return g_log.posts.size() >= n; });
    }
    static size_t PostCount()
    {
        std::lock_guard<std::mutex> lock(g_log.mutex);
        return g_log.posts.size();
    }

    char m_windowObject = 0;
    BKWindowHandle m_window = reinterpret_cast<BKWindowHandle>(&m_windowObject);
};

TEST_F(TimerControlTest, StartsWithoutTimerAndWithDefaultPeriods)
{
    ProbeControl control;
    EXPECT_EQ(std::u16string(control.GetClassName()), u"BKTimerControl");
    EXPECT_EQ(control.TimerId(), 0u);
    EXPECT_EQ(control.Window(), nullptr);
    EXPECT_EQ(control.Delay(), 20u);
    EXPECT_EQ(control.Resolution(), 10u);
}

TEST_F(TimerControlTest, DelayAndResolutionAreRaisedToTheMinimumPeriod)
{
    struct Case
    {
        uint32_t ms;
        uint32_t stored;
        bool accepted;
    };
    const Case cases[] = {
        {0u, 1u, false},
        {1u, 1u, true},
        {20u, 20u, true},
        {0xFFFFFFFFu, 0xFFFFFFFFu, true},
    };
    for (const Case& c : cases)
    {
        ProbeControl control;
        EXPECT_EQ(control.SetDelay(c.ms), c.accepted) << c.ms;
        EXPECT_EQ(control.Delay(), c.stored) << c.ms;
        EXPECT_EQ(control.SetResolution(c.ms), c.accepted) << c.ms;
        EXPECT_EQ(control.Resolution(), c.stored) << c.ms;
    }
}

TEST_F(TimerControlTest, NothingStartsWithoutAWindow)
{
    ProbeControl control;
    EXPECT_FALSE(control.StartOneShot());
    EXPECT_EQ(control.TimerId(), 0u);
    EXPECT_FALSE(control.StartPeriodic());
    EXPECT_EQ(control.TimerId(), 0u);
    EXPECT_TRUE(control.Stop()) << "stopping a stopped control succeeds";
    EXPECT_TRUE(control.Stop());
}

TEST_F(TimerControlTest, OneShotPostsOnceAndCanBeRearmedAfterFiring)
{
    ProbeControl control;
    control.SetWindow(m_window);
    control.SetDelay(5);
    ASSERT_TRUE(control.StartOneShot());
    EXPECT_NE(control.TimerId(), 0u);
    ASSERT_TRUE(WaitForPosts(1));
    {
        std::lock_guard<std::mutex> lock(g_log.mutex);
        EXPECT_EQ(g_log.posts[0].window, m_window);
        EXPECT_EQ(g_log.posts[0].message, 0x14AAu);
    }
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(PostCount(), 1u);
    EXPECT_NE(control.TimerId(), 0u) << "the id of a fired one-shot stays stored";

    // The re-arm after a message: the expired timer is stopped first, then a new one runs.
    ASSERT_TRUE(control.StartOneShot());
    ASSERT_TRUE(WaitForPosts(2));
    EXPECT_FALSE(control.Stop()) << "the fired timer was no longer pending";
    EXPECT_EQ(control.TimerId(), 0u);
    EXPECT_TRUE(control.Stop());
}

TEST_F(TimerControlTest, RearmingAPendingOneShotReplacesIt)
{
    ProbeControl control;
    control.SetWindow(m_window);
    control.SetDelay(150);
    ASSERT_TRUE(control.StartOneShot());
    uint32_t first = control.TimerId();
    control.SetDelay(1);
    ASSERT_TRUE(control.StartOneShot());
    EXPECT_NE(control.TimerId(), first);
    ASSERT_TRUE(WaitForPosts(1));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(PostCount(), 1u) << "the first timer was cancelled";
}

TEST_F(TimerControlTest, StoppedOneShotNeverPosts)
{
    ProbeControl control;
    control.SetWindow(m_window);
    control.SetDelay(60);
    ASSERT_TRUE(control.StartOneShot());
    EXPECT_TRUE(control.Stop());
    EXPECT_EQ(control.TimerId(), 0u);
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(PostCount(), 0u);
}

TEST_F(TimerControlTest, PeriodicPostsUntilStopped)
{
    ProbeControl control;
    control.SetWindow(m_window);
    control.SetDelay(2);
    ASSERT_TRUE(control.StartPeriodic());
    ASSERT_TRUE(WaitForPosts(3));
    EXPECT_TRUE(control.Stop());
    size_t atStop = PostCount();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(PostCount(), atStop);
}

TEST_F(TimerControlTest, NoPostAfterDestruction)
{
    auto* control = new ProbeControl;
    control->SetWindow(m_window);
    control->SetDelay(1);
    ASSERT_TRUE(control->StartPeriodic());
    ASSERT_TRUE(WaitForPosts(2));
    delete control;
    size_t atDelete = PostCount();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(PostCount(), atDelete);
}

TEST_F(TimerControlTest, WithoutHookPostsGoNowhere)
{
    BKSetTimerPostHook(nullptr);
    ProbeControl control;
    control.SetWindow(m_window);
    control.SetDelay(1);
    ASSERT_TRUE(control.StartPeriodic());
    std::this_thread::sleep_for(20ms);
    BKSetTimerPostHook(RecordPost);
    EXPECT_TRUE(WaitForPosts(1)) << "a hook installed later receives the next posts";
}
} // namespace
