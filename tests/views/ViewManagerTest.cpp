// The view manager without render contexts: the view list, the active view and the order of
// activation, the animation clock and the tick that makes synchronised views follow a master.
#include "BKOAnimationControl.h"
#include "BKOFrame.h"
#include "BKOFrameSet.h"
#include "BKOTimerControl.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Counts what the manager asks of the clock; it never fires.
class CountingTimer : public BKTimerControl
{
public:
    // The counter is optional and borrowed; tests that do not care about the timer's deletion
    // leave it null.
    explicit CountingTimer(int* deleted = nullptr) : m_pDeleted(deleted) {}
    ~CountingTimer() override
    {
        if (m_pDeleted)
            ++*m_pDeleted;
    }
    // Only counts and never calls back, so a test makes each tick itself by calling
    // UpdateAnimation.
    bool StartOneShot() override
    {
        ++starts;
        return true;
    }
    bool Stop() override
    {
        ++stops;
        return true;
    }
    int starts = 0;
    int stops = 0;

private:
    int* m_pDeleted;
};

// A view that tells when it is deleted.
class TrackedView : public BKView
{
public:
    TrackedView(int id, int* deleted) : BKView(id), m_pDeleted(deleted) {}
    // Adds one for each destroyed view, so the counter has to outlive the view and any manager
    // that holds it.
    ~TrackedView() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// SetClock is given a plain function, which cannot carry state, so the time it reports lives in
// this global. A test moves time by changing it.
unsigned int g_now = 0;
unsigned int TestClock()
{
    return g_now;
}

// Copies into a standard vector, which gtest can compare and print. An empty array gives an empty
// vector.
std::vector<int> Ids(const BKIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetCount());
}

// A manager holding views with the given ids, in that order.
struct Views
{
    // AddView takes over the new view when it returns an index of 0 or more. EXPECT is used
    // because the ASSERT macros return from the function, which a constructor does not allow.
    explicit Views(std::vector<int> ids)
    {
        for (int id : ids)
            EXPECT_GE(manager.AddView(new BKView(id)), 0) << id;
    }
    BKView* Id(int id) const { return manager.GetViewById(id); }
    // Which views carry the active flag.
    std::vector<int> ActiveFlags() const
    {
        std::vector<int> active;
        for (int i = 0; i < manager.GetNumViews(); ++i)
        {
            // Asks each view for its own flag instead of asking the manager for the active view,
            // so two flags set at once or a stale one would show.
            if (manager.GetView(i)->IsActive())
                active.push_back(manager.GetView(i)->GetID());
        }
        return active;
    }

    BKViewManager manager{nullptr};
};
} // namespace

TEST(ViewManagerTest, AddingNumbersAndFindsViews)
{
    BKViewManager manager(nullptr);
    EXPECT_EQ(manager.GetActiveView(), nullptr);
    EXPECT_EQ(manager.GetActiveViewId(), -1);
    EXPECT_EQ(manager.GetFreeViewId(), 0);
    EXPECT_EQ(manager.GetNumberFormat(), BKString(u"%g"));

    // Handed over as a raw pointer, because the manager owns the view once AddView succeeds.
    auto* first = new BKView(0);
    ASSERT_EQ(manager.AddView(first), 0);
    EXPECT_EQ(first->GetViewManager(), &manager);
    EXPECT_EQ(manager.GetActiveView(), first) << "the first view becomes active";
    EXPECT_TRUE(first->IsActive());
    ASSERT_EQ(manager.AddView(new BKView(1)), 1);
    ASSERT_EQ(manager.AddView(new BKView(3)), 2);
    EXPECT_EQ(manager.GetActiveView(), first) << "later views leave the active one";
    // The lowest unused id is given, not the one after the highest: 0, 1 and 3 are taken, so 2 is
    // free.
    EXPECT_EQ(manager.GetFreeViewId(), 2);

    // A taken id is refused and the caller keeps the view.
    auto duplicate = std::make_unique<BKView>(3);
    // A refused view still belongs to the unique_ptr. If the manager kept it as well, it would be
    // deleted twice.
    EXPECT_EQ(manager.AddView(duplicate.get()), -1);
    EXPECT_EQ(manager.GetNumViews(), 3);
    EXPECT_EQ(duplicate->GetViewManager(), nullptr);
    EXPECT_EQ(manager.AddView(nullptr), -1);

    // Ids and list positions are separate numbers: the view with id 3 stands at index 2.
    EXPECT_EQ(manager.GetViewIndex(3), 2);
    EXPECT_EQ(manager.GetViewIndex(2), -1);
    EXPECT_EQ(manager.GetViewById(1), manager.GetView(1));
    EXPECT_EQ(manager.GetViewById(7), nullptr);
}

// Removing a view keeps the active view where it is and, when it was the active one, leaves
// none active; the views behind it move down.
TEST(ViewManagerTest, RemovingAViewKeepsTheActiveView)
{
    struct Case
    {
        const char* name;
        int activeId;
        int removedId;
        int expectedActiveId;
    };
    const Case cases[] = {
        {"before the active one", 2, 0, 2},
        {"after the active one", 1, 3, 1},
        {"the active one in the middle", 1, 1, -1},
        {"the active last one", 3, 3, -1},
    };
    for (const Case& c : cases)
    {
        Views v({0, 1, 2, 3});
        ASSERT_TRUE(v.manager.SetActiveViewById(c.activeId, false));
        BKView* removed = v.Id(c.removedId);
        ASSERT_TRUE(v.manager.RemoveView(removed)) << c.name;
        // RemoveView gives the view back without deleting it, so the test has to take ownership
        // here or leak it.
        std::unique_ptr<BKView> owned(removed);
        EXPECT_EQ(v.manager.GetNumViews(), 3) << c.name;
        EXPECT_EQ(v.manager.GetViewIndex(c.removedId), -1) << c.name;
        // Compared by id because the index may move: with view 2 active, removing view 0 shifts it
        // from index 2 to 1, yet it stays the active view.
        EXPECT_EQ(v.manager.GetActiveViewId(), c.expectedActiveId) << c.name;
        EXPECT_FALSE(removed->IsActive()) << c.name;
        const std::vector<int> expectedFlags =
            c.expectedActiveId < 0 ? std::vector<int>{} : std::vector<int>{c.expectedActiveId};
        EXPECT_EQ(v.ActiveFlags(), expectedFlags) << c.name;
    }

    Views v({0, 1});
    // This view lives on the stack and was never added, so the manager must neither accept nor
    // delete it.
    BKView stranger(5);
    EXPECT_FALSE(v.manager.RemoveView(&stranger));
    EXPECT_FALSE(v.manager.RemoveView(nullptr));
    EXPECT_EQ(v.manager.GetNumViews(), 2);
}

TEST(ViewManagerTest, DeletingViews)
{
    int deleted = 0;
    BKViewManager manager(nullptr);
    auto* a = new TrackedView(0, &deleted);
    auto* b = new TrackedView(1, &deleted);
    ASSERT_EQ(manager.AddView(a), 0);
    ASSERT_EQ(manager.AddView(b), 1);
    ASSERT_TRUE(manager.SetActiveViewById(1, false));
    // Unlike RemoveView, this destroys the view at once. The active view b moves from index 1 to 0
    // and stays active.
    EXPECT_TRUE(manager.DeleteView(a));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(manager.GetActiveView(), b);
    // Destroyed at the end of the test, after the last check of the counter, so it is not part of
    // the counts below.
    TrackedView outside(4, &deleted);
    EXPECT_FALSE(manager.DeleteView(&outside));
    EXPECT_EQ(deleted, 1);

    ASSERT_EQ(manager.AddView(new TrackedView(2, &deleted)), 1);
    manager.DeleteAllViews();
    // The first view was counted before; view b and the view with id 2 bring the count to 3.
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(manager.GetNumViews(), 0);
    EXPECT_EQ(manager.GetActiveView(), nullptr);
    EXPECT_TRUE(manager.GetViewIdsByActivation().GetCount() == 0);
    // The manager deletes what it still holds.
    {
        BKViewManager holder(nullptr);
        holder.AddView(new TrackedView(0, &deleted));
    }
    EXPECT_EQ(deleted, 4);
}

TEST(ViewManagerTest, ViewsValidateTheirFramesAfterAFrameSetChanged)
{
    Views v({0, 1});
    auto* frameSet = new BKFrameSet;
    ASSERT_GE(v.Id(1)->AddFrameSet(frameSet), 0);
    // Both references name frames that do not exist, so validation has something to correct in
    // each view.
    v.Id(0)->SetCurrentFrame(BKFrameReference(2, 3));
    v.Id(1)->SetCurrentFrame(BKFrameReference(4, 5));
    // One call covers all the views, also view 0, which does not hold the frame set whose id is
    // passed.
    v.manager.ValidateCurrentFrames(frameSet->GetID());
    EXPECT_EQ(v.Id(0)->GetCurrentFrameRef().frameSetIndex, -1) << "no frame set: no frame";
    // The frame set index falls from 4 to 0, the only frame set there is.
    EXPECT_EQ(v.Id(1)->GetCurrentFrameRef().frameSetIndex, 0);
    EXPECT_EQ(v.Id(1)->GetCurrentFrameRef().frameIndex, -1) << "a frame set without frames";
}

TEST(ViewManagerTest, ActivationSetsOneFlagAndRemembersTheOrder)
{
    Views v({4, 7, 9});
    EXPECT_EQ(v.ActiveFlags(), std::vector<int>{4});
    // This takes a list index, while SetActiveViewById takes an id: index 2 is the view with id 9.
    EXPECT_TRUE(v.manager.SetActiveView(2, false)) << "a flag changed";
    EXPECT_EQ(v.ActiveFlags(), std::vector<int>{9});
    // Activating the view that is already active still returns true, so the result does not tell
    // whether the active view is a different one.
    EXPECT_TRUE(v.manager.SetActiveView(2, false)) << "the same index";
    EXPECT_TRUE(v.manager.SetActiveViewById(7, false));
    EXPECT_FALSE(v.manager.SetActiveViewById(8, false));
    EXPECT_EQ(v.manager.GetActiveViewId(), 7);
    // The latest activation comes first. View 4 is last because it became active on being added,
    // before 9 and 7.
    EXPECT_EQ(Ids(v.manager.GetViewIdsByActivation()), (std::vector<int>{7, 9, 4}));

    // A removed view drops out of the order; the views never activated follow in list order.
    BKView* nine = v.Id(9);
    ASSERT_TRUE(v.manager.DeleteView(nine));
    // With view 9 gone the list is 4, 7, so the new view lands at index 2.
    ASSERT_EQ(v.manager.AddView(new BKView(2)), 2);
    EXPECT_EQ(Ids(v.manager.GetViewIdsByActivation()), (std::vector<int>{7, 4, 2}));

    // An index that names no view clears every flag.
    EXPECT_TRUE(v.manager.SetActiveView(-1, false));
    EXPECT_TRUE(v.ActiveFlags().empty());
    EXPECT_EQ(v.manager.GetActiveView(), nullptr);
}

TEST(ViewManagerTest, TheMasterOfSynchronisedAnimation)
{
    struct Case
    {
        const char* name;
        std::vector<int> sync;
        int masterArgument;
        bool useActive;
        int activeId;
        int expectedMasterId;
        int expectedStoredMaster;
    };
    // The last two columns differ on purpose: one is the view that leads, the other the stored id.
    // With {0, 1} listed, master 0 and view 1 active, view 1 leads while 0 stays stored. An empty
    // list stores -1, whatever master was passed.
    const Case cases[] = {
        {"empty list: the active view", {}, 2, true, 1, 1, -1},
        {"empty list, active not used: none", {}, 2, false, 1, -1, -1},
        {"active view listed", {0, 1}, 0, true, 1, 1, 0},
        {"active view not listed: the master id", {0, 2}, 2, true, 1, 2, 2},
        {"master id -1 takes the first listed", {2, 0}, -1, true, 1, 2, 2},
        {"active not used", {0, 1}, 0, false, 1, 0, 0},
        {"master id without a view", {0, 1}, 5, false, 1, -1, 5},
    };
    for (const Case& c : cases)
    {
        Views v({0, 1, 2});
        BKIntArray sync;
        for (int id : c.sync)
            sync.Add(id);
        v.manager.SetAnimationSyncViews(sync, c.masterArgument);
        v.manager.SetUseActiveViewAsMaster(c.useActive);
        v.manager.SetActiveViewById(c.activeId, false);
        EXPECT_EQ(v.manager.GetAnimationMasterViewId(), c.expectedStoredMaster) << c.name;
        const BKView* master = v.manager.GetAnimationMasterView();
        // No master is written as -1. The stored id 5 is kept although no view has it, and then
        // nothing leads.
        EXPECT_EQ(master ? master->GetID() : -1, c.expectedMasterId) << c.name;
    }
}

TEST(ViewManagerTest, TheClockRunsWhileAViewAnimates)
{
    // Declared before the views, so that it still exists when their manager is destroyed along
    // with its timer.
    int timersDeleted = 0;
    Views v({0, 1});
    auto* timer = new CountingTimer(&timersDeleted);
    v.manager.SetTimerControl(timer);
    EXPECT_EQ(v.manager.GetTimerControl(), timer);
    // Setting the same timer again must not delete it, or the manager would be left with a
    // dangling pointer.
    v.manager.SetTimerControl(timer);
    EXPECT_EQ(timersDeleted, 0) << "the installed timer stays";

    // No views animate: a tick changes nothing and leaves the clock stopped.
    EXPECT_FALSE(v.manager.UpdateAnimation());
    EXPECT_EQ(timer->starts, 0);

    BKAnimationControl* control = v.Id(1)->GetAnimationControl();
    // No call to the manager is needed: the control's change reaches it and starts the clock.
    control->SetAnimationRunning(true);
    EXPECT_TRUE(v.manager.IsAnimationRunning());
    EXPECT_EQ(timer->starts, 1);
    v.manager.UpdateAnimationTimer();
    EXPECT_EQ(timer->starts, 1) << "no change, no start";
    // Every tick re-arms the one-shot clock while something runs.
    v.manager.UpdateAnimation();
    v.manager.UpdateAnimation();
    // One start from the control and one from each of the two ticks.
    EXPECT_EQ(timer->starts, 3);
    control->SetAnimationRunning(false);
    EXPECT_FALSE(v.manager.IsAnimationRunning());
    EXPECT_EQ(timer->stops, 1);
    v.manager.UpdateAnimation();
    EXPECT_EQ(timer->starts, 3);

    // Removing the running view stops the clock.
    control->SetAnimationRunning(true);
    BKView* running = v.Id(1);
    // This also destroys the view's control, so the control pointer must not be used from here on.
    ASSERT_TRUE(v.manager.DeleteView(running));
    EXPECT_FALSE(v.manager.IsAnimationRunning());
    EXPECT_EQ(timer->stops, 2);

    // Stops the timer even though nothing is running, which is why the count rises to 3.
    v.manager.StopAnimationTimer();
    EXPECT_EQ(timer->stops, 3);
    EXPECT_EQ(v.manager.GetTimerControl(), timer) << "stopping keeps the timer";
    // The manager deletes the old timer, so the timer pointer is invalid after this line.
    v.manager.SetTimerControl(new CountingTimer(&timersDeleted));
    EXPECT_EQ(timersDeleted, 1) << "a new timer replaces the old one";
}

TEST(ViewManagerTest, WithoutViewsTheTickDoesNothing)
{
    BKViewManager manager(nullptr);
    auto* timer = new CountingTimer;
    manager.SetTimerControl(timer);
    // With an empty list the tick neither starts nor stops the timer, and reports no change.
    EXPECT_FALSE(manager.UpdateAnimation());
    EXPECT_EQ(timer->starts, 0);
    EXPECT_EQ(timer->stops, 0);
}

// The master's control advances on the clock; the synchronised views take its step unless
// they have fewer animation frames than the master's current frame index.
TEST(ViewManagerTest, SynchronisedViewsFollowTheMastersStep)
{
    Views v({0, 1, 2, 3});
    const int frames[] = {4, 4, 2, 4};
    for (int id = 0; id < 4; ++id)
    {
        BKAnimationControl* control = v.Id(id)->GetAnimationControl();
        // Each control reads the test's time, so the steps depend on g_now and not on how fast the
        // test runs.
        control->SetClock(&TestClock);
        for (int f = 0; f < frames[id]; ++f)
            ASSERT_EQ(control->AddAnimationFrame(BKAnimationFrame(0, f)), f);
    }
    // View 3 is not synchronised.
    v.manager.SetAnimationSyncViews(BKIntArray(0, 1, 2), 0);
    auto* timer = new CountingTimer;
    v.manager.SetTimerControl(timer);
    g_now = 1000;
    BKAnimationControl* master = v.Id(0)->GetAnimationControl();
    master->SetAnimationRunning(true);

    // Reads the controls anew on each call, giving the current step of views 0 to 3 in id order.
    auto steps = [&]
    {
        std::vector<int> s;
        for (int id = 0; id < 4; ++id)
            s.push_back(v.Id(id)->GetAnimationControl()->GetCurrentAnimationStep());
        return s;
    };
    EXPECT_TRUE(v.manager.UpdateAnimation()) << "the delay has long passed";
    EXPECT_EQ(steps(), (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(v.Id(1)->GetCurrentFrameRef().frameIndex, 1) << "the step is applied to the view";
    // The time has not changed since the last tick, so no step is taken, but this tick still
    // re-arms the timer.
    EXPECT_FALSE(v.manager.UpdateAnimation()) << "within the delay nothing moves";
    g_now += 100;
    EXPECT_TRUE(v.manager.UpdateAnimation());
    // Step 2 does not exist in view 2, whose steps are 0 and 1, so it waits at 1 while the master
    // goes through 2 and 3.
    EXPECT_EQ(steps(), (std::vector<int>{2, 2, 1, 0})) << "view 2 has only two frames";
    g_now += 100;
    EXPECT_TRUE(v.manager.UpdateAnimation());
    g_now += 100;
    EXPECT_TRUE(v.manager.UpdateAnimation());
    // The master went from step 3 back to 0, a step that view 2 has too, so it is in line again.
    EXPECT_EQ(steps(), (std::vector<int>{0, 0, 0, 0})) << "the master wrapped, all follow";
    EXPECT_EQ(timer->starts, 6) << "started once, then re-armed by each of the five ticks";

    // Without a master the clock keeps running, so that a master found later picks it up.
    v.manager.SetUseActiveViewAsMaster(false);
    // No view has id 5, and the active view may not stand in, so no master is found.
    v.manager.SetAnimationSyncViews(BKIntArray(5), 5);
    g_now += 100;
    EXPECT_FALSE(v.manager.UpdateAnimation());
    // The seventh start comes from a tick that moved nothing: view 0's control is still running,
    // and that keeps the clock armed.
    EXPECT_EQ(timer->starts, 7);
    EXPECT_EQ(steps(), (std::vector<int>{0, 0, 0, 0}));
}
