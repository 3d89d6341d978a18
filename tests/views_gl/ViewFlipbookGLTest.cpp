// The flipbook road of the view's draw: while an animation runs, each step is drawn once into
// its cached image and replayed from then on, until the view or its frame set takes a new
// stamp; navigation draws live.
#include "ViewGLFixture.h"

#include "BKODrawContext.h"
#include "BKOFlipbook.h"

namespace
{
// Frames with nothing in them; the frame set counts the draws of each.
class CountingFrameSet : public BKFrameSet
{
public:
    explicit CountingFrameSet(int frames) : draws(static_cast<size_t>(frames), 0)
    {
        SetID(9);
        SetNumFrames(frames);
        for (int i = 0; i < frames; ++i)
            SetFrame(i, new BKFrame);
    }
    bool Draw(BKDrawContext&, BKView*, const BKFrameDrawRequest& request, bool, bool) override
    {
        ++draws[static_cast<size_t>(request.currentFrame->frameIndex)];
        return true;
    }
    std::vector<int> draws;
};

class ViewFlipbookGL : public viewtest::ViewGL
{
protected:
    void TearDown() override
    {
        CloseView();
        if (m_frameSet)
            BKRefCountClass::Release(m_frameSet);
        ViewGL::TearDown();
    }
    // Draws every step once; the scene draws of each step in that pass.
    std::vector<int> Pass()
    {
        const std::vector<int> before = m_frameSet->draws;
        BKAnimationControl& animation = *m_view->GetAnimationControl();
        for (int s = 0; s < animation.GetNumAnimationSteps(); ++s)
        {
            EXPECT_TRUE(animation.SetCurrentAnimationStep(s));
            EXPECT_TRUE(m_view->Draw(true, true));
        }
        std::vector<int> drawn = m_frameSet->draws;
        for (size_t i = 0; i < drawn.size(); ++i)
            drawn[i] -= before[i];
        return drawn;
    }
    CountingFrameSet* m_frameSet = nullptr;
};

TEST_F(ViewFlipbookGL, StepsAreRecordedOnceAndReplayedUntilAStampChanges)
{
    OpenView(64, 48);
    m_view->DetachRenderContext();
    m_view->SetUseFlipbookAnimation(true);
    m_view->SetRenderContext(m_context.get());
    if (!m_view->GetDrawContext()->GetFlipbookAnimation().IsEnabled())
        GTEST_SKIP() << "no flipbook in this context";
    m_frameSet = new CountingFrameSet(3);
    BKRefCountClass::AddRef(m_frameSet);
    m_view->AddFrameSet(m_frameSet);
    BKAnimationControl& animation = *m_view->GetAnimationControl();
    ASSERT_TRUE(animation.SetupAnimation());
    ASSERT_TRUE(m_view->Draw(true, true)) << "a first, live draw";

    const std::vector<int> once{1, 1, 1};
    const std::vector<int> none{0, 0, 0};
    EXPECT_EQ(Pass(), once) << "not running: live";
    animation.SetAnimationRunning(true);
    EXPECT_EQ(Pass(), once) << "recorded";
    EXPECT_EQ(Pass(), none) << "replayed";
    m_view->GetBackground()->SetColor(BKRGBColor(1, 2, 3));
    EXPECT_EQ(Pass(), once) << "a view setting changed";
    EXPECT_EQ(Pass(), none);
    m_frameSet->UpdateStamp();
    EXPECT_EQ(Pass(), once) << "the frame set changed";
    m_view->GetNavigationHandler()->SetNavigating(true);
    EXPECT_EQ(Pass(), once) << "navigating: live";
    m_view->GetNavigationHandler()->SetNavigating(false);
    EXPECT_EQ(Pass(), none);
}

// Steps whose images would take more than the flipbook's memory budget: the set-up is refused
// as a failed allocation, and the steps are drawn live from then on.
TEST_F(ViewFlipbookGL, StepsBeyondTheMemoryBudgetAreDrawnLive)
{
    OpenView(64, 48);
    m_view->DetachRenderContext();
    m_view->SetUseFlipbookAnimation(true);
    m_view->SetRenderContext(m_context.get());
    BKFlipbookAnimation& flipbook = m_view->GetDrawContext()->GetFlipbookAnimation();
    if (!flipbook.IsEnabled())
        GTEST_SKIP() << "no flipbook in this context";
    m_frameSet = new CountingFrameSet(3);
    BKRefCountClass::AddRef(m_frameSet);
    m_view->AddFrameSet(m_frameSet);
    BKAnimationControl& animation = *m_view->GetAnimationControl();
    ASSERT_TRUE(animation.SetupAnimation());
    ASSERT_TRUE(m_view->Draw(true, true));
    animation.SetAnimationRunning(true);
    ASSERT_EQ(Pass(), std::vector<int>({1, 1, 1})) << "recorded within the budget";

    const int64_t image = int64_t(64) * 48 * BK_FLIPBOOK_BYTES_PER_PIXEL;
    const int64_t steps = BK_FLIPBOOK_MEMORY_BUDGET / image + 1;
    for (int64_t i = 3; i < steps; ++i)
        ASSERT_GE(animation.AddAnimationFrame(BKAnimationFrame(0, static_cast<int>(i % 3))), 0);
    EXPECT_FALSE(m_view->Draw(true, true));
    EXPECT_EQ(animation.GetErrorCode(true), 1002);
    EXPECT_FALSE(flipbook.IsEnabled());
    EXPECT_EQ(flipbook.GetFrameCount(), 0) << "nothing kept";

    std::vector<int> live;
    for (int s = 0; s < 3; ++s)
    {
        const std::vector<int> before = m_frameSet->draws;
        ASSERT_TRUE(animation.SetCurrentAnimationStep(s));
        EXPECT_TRUE(m_view->Draw(true, true));
        live.push_back(m_frameSet->draws[static_cast<size_t>(s)] - before[static_cast<size_t>(s)]);
    }
    EXPECT_EQ(live, std::vector<int>({1, 1, 1}));
    EXPECT_FALSE(animation.HasError());
}
} // namespace
