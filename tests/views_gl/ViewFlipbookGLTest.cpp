// The flipbook road of the view's draw: while an animation runs, each step is drawn once into
// its cached image and replayed from then on, until the view or its frame set takes a new
// stamp; navigation draws live.
#include "../frames/FrameFixture.h"
#include "ViewGLFixture.h"

#include "BKODrawContext.h"
#include "BKOFlipbook.h"

namespace
{
// Frames with nothing in them; the frame set counts the draws of each.
class CountingFrameSet : public BKFrameSet
{
public:
    explicit CountingFrameSet(int frames, int id = 9) : draws(static_cast<size_t>(frames), 0)
    {
        SetID(id);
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
    // A 64 x 48 view with the flipbook preference on; whether its context holds a flipbook.
    bool OpenWithFlipbook()
    {
        OpenView(64, 48);
        m_view->DetachRenderContext();
        m_view->SetUseFlipbookAnimation(true);
        m_view->SetRenderContext(m_context.get());
        return m_view->GetDrawContext()->GetFlipbookAnimation().IsEnabled();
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
    if (!OpenWithFlipbook())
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
    if (!OpenWithFlipbook())
        GTEST_SKIP() << "no flipbook in this context";
    BKFlipbookAnimation& flipbook = m_view->GetDrawContext()->GetFlipbookAnimation();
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

// In particle mode every particle step has its image: a frame set that changes makes the
// images of its own frames' steps stale, and only those.
TEST_F(ViewFlipbookGL, ParticleStepsKeepTheirOwnImages)
{
    if (!OpenWithFlipbook())
        GTEST_SKIP() << "no flipbook in this context";
    BKFlipbookAnimation& flipbook = m_view->GetDrawContext()->GetFlipbookAnimation();
    m_frameSet = new CountingFrameSet(2);
    BKRefCountClass::AddRef(m_frameSet);
    auto* second = new CountingFrameSet(1, 10);
    m_view->AddFrameSet(m_frameSet);
    m_view->AddFrameSet(second);
    for (BKFrameSet* frameSet :
         {static_cast<BKFrameSet*>(m_frameSet), static_cast<BKFrameSet*>(second)})
        for (int j = 0; j < frameSet->GetNumFrames(); ++j)
            frametest::AddParticleTrace(*frameSet->GetFrame(j), 0.0f, 1.0f);
    BKAnimationControl& animation = *m_view->GetAnimationControl();
    for (const auto& [set, frame] : {std::pair(0, 0), std::pair(0, 1), std::pair(1, 0)})
    {
        BKAnimationFrame step(set, frame);
        step.particleSteps = 2;
        ASSERT_GE(animation.AddAnimationFrame(step), 0);
    }
    animation.SetParticleAnimation(true);
    ASSERT_EQ(animation.GetNumAnimationSteps(), 6);
    ASSERT_TRUE(m_view->Draw(true, true)) << "a first, live draw";
    animation.SetAnimationRunning(true);
    for (int s = 0; s < 6; ++s)
    {
        ASSERT_TRUE(animation.SetCurrentAnimationStep(s));
        ASSERT_TRUE(m_view->Draw(true, true));
    }
    ASSERT_EQ(flipbook.GetFrameCount(), 6);
    const auto dirty = [&]
    {
        std::vector<bool> flags;
        for (int s = 0; s < 6; ++s)
            flags.push_back(flipbook.IsFrameDirty(s));
        return flags;
    };
    EXPECT_EQ(dirty(), std::vector<bool>(6, false)) << "every step recorded";
    second->UpdateStamp();
    ASSERT_TRUE(animation.RemoveInvalidFrames());
    EXPECT_EQ(dirty(), std::vector<bool>({false, false, false, false, true, true}));
}
} // namespace
