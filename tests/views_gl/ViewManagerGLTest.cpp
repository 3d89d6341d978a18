// The view manager with views that have off-screen render contexts: which views a tick and
// DrawViews draw, stopping at a failed draw, and synchronised navigation.
#include "BKOAnimationControl.h"
#include "BKONavigationHandler.h"
#include "BKOPlot.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "BKOViewManager.h"
#include "BKOViewSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A view whose draw can be made to fail; it counts its draws.
class ScriptedView : public BKView
{
public:
    explicit ScriptedView(int id) : BKView(id) {}
    bool Draw(bool noSwap, bool strict) override
    {
        ++draws;
        lastNoSwap = noSwap;
        return fail ? false : BKView::Draw(noSwap, strict);
    }
    int draws = 0;
    bool lastNoSwap = false;
    bool fail = false;
};

unsigned int g_now = 0;
unsigned int TestClock()
{
    return g_now;
}

class ViewManagerGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
            GTEST_SKIP() << "no surfaceless EGL display with p-buffer configs";
    }
    void TearDown() override
    {
        for (int i = 0; i < manager.GetNumViews(); ++i)
            manager.GetView(i)->DetachRenderContext();
    }

    // Views 0 .. n-1; those flagged get a render context.
    void MakeViews(std::vector<bool> withContext)
    {
        for (size_t i = 0; i < withContext.size(); ++i)
        {
            auto* view = new ScriptedView(static_cast<int>(i));
            ASSERT_EQ(manager.AddView(view), static_cast<int>(i));
            views.push_back(view);
            if (!withContext[i])
                continue;
            contexts.push_back(std::make_unique<BKRenderContextWin>());
            contexts.back()->SetAutoDelete(false);
            ASSERT_TRUE(contexts.back()->CreatePBuffer(BKIntPair(16, 12)));
            view->SetRenderContext(contexts.back().get());
            view->SetViewport(0, 0, 16, 12);
        }
    }
    std::vector<int> Draws() const
    {
        std::vector<int> d;
        for (const ScriptedView* view : views)
            d.push_back(view->draws);
        return d;
    }

    std::vector<std::unique_ptr<BKRenderContextWin>> contexts;
    BKViewManager manager{nullptr};
    std::vector<ScriptedView*> views;
};
} // namespace

TEST_F(ViewManagerGL, DrawViewsDrawsTheListedViewsThatHaveAContext)
{
    MakeViews({true, false, true});
    EXPECT_TRUE(manager.DrawViews(nullptr, false, true, true, false));
    EXPECT_EQ(Draws(), (std::vector<int>{1, 0, 1}));
    EXPECT_TRUE(views[0]->lastNoSwap) << "swapped later, all together";
    EXPECT_EQ(views[0]->GetDrawCount(), 1);

    struct Case
    {
        const char* name;
        std::vector<int> list;
        bool ids;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"indices", {2}, false, {1, 0, 2}},
        {"ids, unknown ones dropped", {9, 0}, true, {2, 0, 2}},
        {"ids that name no view draw nothing", {7, 8}, true, {2, 0, 2}},
        {"an index past the list is skipped", {5}, false, {2, 0, 2}},
    };
    for (const Case& c : cases)
    {
        BKIntArray list;
        for (int k : c.list)
            list.Add(k);
        EXPECT_TRUE(manager.DrawViews(&list, c.ids, true, true, false)) << c.name;
        EXPECT_EQ(Draws(), c.expected) << c.name;
    }
    // Swapping alone draws nothing.
    EXPECT_TRUE(manager.DrawViews(nullptr, false, false, true, false));
    EXPECT_EQ(Draws(), (std::vector<int>{2, 0, 2}));
}

TEST_F(ViewManagerGL, AFailedDrawStopsOnlyWhenAsked)
{
    MakeViews({true, true, true});
    views[1]->fail = true;
    EXPECT_FALSE(manager.DrawViews(nullptr, false, true, true, true));
    EXPECT_EQ(Draws(), (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(manager.DrawViews(nullptr, false, true, true, false));
    EXPECT_EQ(Draws(), (std::vector<int>{2, 2, 1}));
}

// A tick draws the views whose step changed, and those whose plot shows the moving marker
// line; while a synchronised view is dragged it only asks for repaints.
TEST_F(ViewManagerGL, TheTickDrawsOnlyTheChangedViews)
{
    MakeViews({true, true, true, true, true});
    // Views 3 and 4 have a single frame, fewer than the master's frame index after a tick.
    const int frames[] = {3, 3, 3, 1, 1};
    for (int i = 0; i < 5; ++i)
    {
        BKAnimationControl* control = views[i]->GetAnimationControl();
        control->SetClock(&TestClock);
        for (int f = 0; f < frames[i]; ++f)
            control->AddAnimationFrame(BKAnimationFrame(0, f));
    }
    auto* marker = new BKPlot;
    marker->SetShowMarkerLines(true);
    ASSERT_GE(views[3]->AddPlot(marker), 0);
    auto* plain = new BKPlot;
    plain->SetShowMarkerLines(false);
    ASSERT_GE(views[4]->AddPlot(plain), 0);
    // View 2 already shows the master's next step.
    views[2]->GetAnimationControl()->SetCurrentAnimationStep(1);
    g_now = 1000;
    views[0]->GetAnimationControl()->SetAnimationRunning(true);
    EXPECT_TRUE(manager.UpdateAnimation());
    EXPECT_EQ(Draws(), (std::vector<int>{1, 1, 0, 1, 0}));
    EXPECT_EQ(views[3]->GetAnimationControl()->GetCurrentAnimationStep(), 0);

    views[1]->GetNavigationHandler()->SetNavigating(true);
    g_now += 100;
    EXPECT_TRUE(manager.UpdateAnimation());
    EXPECT_EQ(Draws(), (std::vector<int>{1, 1, 0, 1, 0})) << "repaints requested, nothing drawn";
    EXPECT_EQ(views[2]->GetAnimationControl()->GetCurrentAnimationStep(), 2);
}

TEST_F(ViewManagerGL, SyncNavigationCopiesTheCameraAndKeepsEachViewsOwnSettings)
{
    MakeViews({true, true, false});
    BKView* source = views[0];
    BKMatrix4 turned;
    turned.Translate(1, 2, 3);
    source->GetNavigationHandler()->SetNavigationMatrix(turned);
    source->GetNavigationHandler()->SetZoomFactor(2.5f);
    source->GetNavigationHandler()->SetNavigating(true);
    source->GetViewSettings()->SetMoveAsMode(2);
    views[1]->GetViewSettings()->SetMoveAsMode(1);
    const unsigned int sourceStamp = source->GetStamp();

    manager.SyncNavigationFromView(source);
    const BKNavigationHandler* copy = views[1]->GetNavigationHandler();
    EXPECT_TRUE(copy->GetNavigationMatrix() == turned);
    EXPECT_EQ(copy->GetZoomFactor(), 2.5f);
    EXPECT_FALSE(copy->IsNavigating()) << "its own flag comes back";
    EXPECT_EQ(views[1]->GetViewSettings()->GetMoveAsMode(), 1);
    // Without a render context a view keeps its camera.
    EXPECT_TRUE(views[2]->GetNavigationHandler()->GetNavigationMatrix().IsIdentity());
    EXPECT_EQ(views[2]->GetNavigationHandler()->GetZoomFactor(), 1.0f);
    // The source is untouched.
    EXPECT_TRUE(source->GetNavigationHandler()->IsNavigating());
    EXPECT_EQ(source->GetStamp(), sourceStamp);
}
