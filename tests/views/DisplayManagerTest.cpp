// The display manager: what the library instance creates, replacing the view manager and
// emptying the display, and the plot manager it owns.
#include "BKOAnimationControl.h"
#include "BKODisplayManager.h"
#include "BKOFrameSet.h"
#include "BKOKavrioAPIInstance.h"
#include "BKOPlot.h"
#include "BKOPlotManager.h"
#include "BKOTimerControl.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <gtest/gtest.h>

namespace
{
// Objects that count their deletions.
template <class BASE> class Tracked : public BASE
{
public:
    template <class... ARGS>
    explicit Tracked(int* deleted, ARGS... args) : BASE(args...), m_pDeleted(deleted)
    {
    }
    // Overriding the base destructor makes a delete through a plain BASE pointer, as the library
    // does it, arrive here and be counted.
    ~Tracked() override { ++*m_pDeleted; }

private:
    int* m_pDeleted;
};

// Each test gets a new instance with its display manager. A failed assertion in SetUp keeps the
// test body from running, so the tests use the managers without checking them for null again.
class DisplayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The creator has to be in place before Init, because the display manager is expected to
        // exist as soon as Init returns.
        BKInstallDisplayManager();
        ASSERT_TRUE(instance.Init());
        display = dynamic_cast<BKDisplayManager*>(instance.GetDisplayManager());
        ASSERT_NE(display, nullptr);
        ASSERT_NE(display->GetViewManager(), nullptr);
        ASSERT_NE(display->GetPlotManager(), nullptr);
        ASSERT_NE(display->GetFrameSetManager(), nullptr);
    }
    // The creator is set through a free function and not on the instance, so it would stay set for
    // later tests in the same program.
    void TearDown() override { BKSetDisplayManagerCreator(nullptr); }

    // A frame set listed by the frame-set manager and assigned to the view; both hold the
    // only references.
    void AddFrameSet(BKView* view, int id, int* deleted)
    {
        auto* frameSet = new Tracked<BKFrameSet>(deleted);
        frameSet->SetID(id);
        // A failed ASSERT leaves just this helper; the calling test goes on, and its later counts
        // fail as well.
        ASSERT_TRUE(display->GetFrameSetManager()->AddFrameSet(frameSet));
        ASSERT_GE(view->AddFrameSet(frameSet), 0);
    }

    BKKavrioAPIInstance instance{1};
    // Borrowed from the instance, which creates it during Init; the tests never delete it.
    BKDisplayManager* display = nullptr;
};
} // namespace

TEST_F(DisplayManagerTest, TheInstanceCreatesItAndEveryManagerReachesTheOthers)
{
    // The expected text ends without the last letter of the type's name. Wrapping it in a string
    // view compares characters and not pointers.
    EXPECT_EQ(std::u16string_view(display->GetClassName()), u"BKDisplayManage");
    EXPECT_EQ(display->GetInstance(), &instance);
    BKViewManager* views = display->GetViewManager();
    EXPECT_EQ(views->GetDisplayManager(), display);
    EXPECT_EQ(display->GetFrameSetManager()->GetDisplayManager(), display);
    EXPECT_EQ(display->GetFrameSetManager()->GetInstance(), &instance);
    EXPECT_EQ(display->GetFrameSetManager()->GetDataManager(), instance.GetDataManager());
    // The name is set after the view manager was created, so a name copied at creation would not
    // pass.
    instance.SetName(u"Kavrio Test");
    EXPECT_EQ(views->GetApplicationName(), BKString(u"Kavrio Test"));

    // The data side sees the frame sets through the display manager.
    auto* frameSet = new BKFrameSet;
    frameSet->SetID(4);
    ASSERT_TRUE(display->GetFrameSetManager()->AddFrameSet(frameSet));
    ASSERT_EQ(display->GetNumFrameSets(), 1);
    // The cast matters: a base part may lie at another address than the whole object, and the
    // comparison is between pointers.
    EXPECT_EQ(display->GetFrameSetUsage(0), static_cast<const BKFrameSetUsage*>(frameSet));

    // The main window's clock goes to the view manager, whichever it is now.
    auto* replacement = new BKViewManager(display);
    display->SetViewManager(replacement);
    // No window stands behind 0x1; the value is just a handle that is not null.
    instance.SetMainWindowHandle(reinterpret_cast<BKWindowHandle>(0x1));
    EXPECT_NE(replacement->GetTimerControl(), nullptr);
}

namespace
{
unsigned int g_now = 0;
unsigned int TestClock()
{
    return g_now;
}
} // namespace

// The clock's message reaches the view manager in place through the instance's services.
TEST_F(DisplayManagerTest, TheClocksTickRunsTheViewManagersAnimation)
{
    auto* replacement = new BKViewManager(display);
    display->SetViewManager(replacement);
    ASSERT_EQ(replacement->AddView(new BKView(0)), 0);
    BKAnimationControl* control = replacement->GetView(0)->GetAnimationControl();
    control->SetClock(&TestClock);
    control->AddAnimationFrame(BKAnimationFrame(0, 0));
    control->AddAnimationFrame(BKAnimationFrame(0, 1));
    // The clock stands at 500 for the start and for the tick, so no time passes between them. Step
    // 1 is the second of the two frames added above.
    g_now = 500;
    control->SetAnimationRunning(true);
    BKViewManagerServices* services = instance.GetDisplayManager()->GetViewManagerServices();
    ASSERT_NE(services, nullptr);
    services->UpdateAnimation();
    EXPECT_EQ(control->GetCurrentAnimationStep(), 1);
}

TEST_F(DisplayManagerTest, ANewViewManagerReplacesTheOldOneWithItsViews)
{
    int deleted = 0;
    BKViewManager* old = display->GetViewManager();
    ASSERT_GE(old->AddView(new Tracked<BKView>(&deleted, 0)), 0);
    // The view and the new manager share one counter, while the old manager is not tracked. A
    // count of 1 therefore means that the view is gone and the replacement is alive.
    auto* replacement = new Tracked<BKViewManager>(&deleted, display);
    display->SetViewManager(replacement);
    EXPECT_EQ(deleted, 1) << "the old manager's view";
    EXPECT_EQ(display->GetViewManager(), replacement);
    // Deleting the manager in place before comparing it with the new one would destroy the
    // replacement here and raise the count.
    display->SetViewManager(replacement);
    EXPECT_EQ(display->GetViewManager(), replacement) << "handing over the same one keeps it";
    EXPECT_EQ(deleted, 1);
}

TEST_F(DisplayManagerTest, RemoveAllEmptiesTheViewsAndDeletesEachFrameSetOnce)
{
    // An empty display stays as it is.
    display->RemoveAll();
    EXPECT_EQ(display->GetNumFrameSets(), 0);
    EXPECT_EQ(display->GetPlotManager()->GetNumPlots(), 0);

    int deletedFrameSets = 0;
    int deletedPlots = 0;
    BKViewManager* views = display->GetViewManager();
    ASSERT_EQ(views->AddView(new BKView(0)), 0);
    ASSERT_EQ(views->AddView(new BKView(1)), 1);
    BKView* first = views->GetView(0);
    BKView* second = views->GetView(1);
    // The ids 10 and 11 differ from the list indices 0 and 1, so mixing up id and index would
    // show.
    AddFrameSet(first, 10, &deletedFrameSets);
    AddFrameSet(second, 11, &deletedFrameSets);
    // One frame set shown in both views.
    ASSERT_GE(second->AddFrameSet(display->GetFrameSetManager()->GetFrameSet(0)), 0);
    auto* plot = new Tracked<BKPlot>(&deletedPlots);
    ASSERT_EQ(display->GetPlotManager()->Add(plot), 0);
    ASSERT_GE(first->AddPlot(plot), 0);
    // The view must point at a frame set first, or the -1 expected after clearing would prove
    // nothing.
    ASSERT_EQ(first->GetCurrentFrameRef().frameSetIndex, 0);

    // What closing a file asks.
    display->Clear();
    // Three view entries refer to two frame sets. Deleting once per view entry would count 3.
    EXPECT_EQ(deletedFrameSets, 2);
    EXPECT_EQ(deletedPlots, 1);
    EXPECT_EQ(display->GetNumFrameSets(), 0);
    EXPECT_EQ(display->GetPlotManager()->GetNumPlots(), 0);
    ASSERT_EQ(views->GetNumViews(), 2) << "the views stay";
    for (BKView* view : {first, second})
    {
        EXPECT_EQ(view->GetNumFrameSets(), 0);
        EXPECT_EQ(view->GetNumPlots(), 0);
        EXPECT_EQ(view->GetCurrentFrameSet(), nullptr);
        EXPECT_EQ(view->GetCurrentFrameRef().frameSetIndex, -1);
    }
}

TEST(PlotManagerTest, PlotsWithoutAnIdGetAFreeOneAndAReference)
{
    BKPlotManager plots;
    EXPECT_EQ(plots.Add(nullptr), -1);
    auto* named = new BKPlot;
    named->SetID(1);
    auto* unnamed = new BKPlot;
    ASSERT_LT(unnamed->GetID(), 0);
    auto* third = new BKPlot;
    // The test's own reference keeps this plot alive after the manager lets go of it, so its count
    // can still be read.
    BKRefCountClass::AddRef(third);
    EXPECT_EQ(plots.GetNextFreeID(), 0);
    ASSERT_EQ(plots.Add(named), 0);
    // Id 1 is taken, so the lowest free id is 0; the next plot skips 0 and 1 and gets 2.
    ASSERT_EQ(plots.Add(unnamed), 1);
    ASSERT_EQ(plots.Add(third), 2);
    EXPECT_EQ(named->GetID(), 1);
    EXPECT_EQ(unnamed->GetID(), 0);
    EXPECT_EQ(third->GetID(), 2);
    EXPECT_EQ(plots.GetNextFreeID(), 3);
    EXPECT_EQ(plots.FindPlot(2), third);
    EXPECT_EQ(BKRefCountClass::GetRefCount(third), 2);
    EXPECT_FALSE(plots.RemovePlotsFrom(4)) << "no plots from there";
    EXPECT_EQ(plots.GetNumPlots(), 3);
    // The argument is an index and not an id: the plots at 1 and 2 go, and the one with id 1 stays
    // at index 0. That frees id 0 again.
    EXPECT_TRUE(plots.RemovePlotsFrom(1));
    EXPECT_EQ(plots.GetNumPlots(), 1);
    EXPECT_EQ(BKRefCountClass::GetRefCount(third), 1) << "released, not deleted";
    EXPECT_EQ(plots.GetNextFreeID(), 0);
    BKRefCountClass::Release(third);
}
