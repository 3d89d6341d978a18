// The animation tick of one to four synchronised views at 512 x 384 on the software
// renderer, every view moving each tick, against drawing and swapping the same views one by
// one; and a tick in which no view's delay has passed.
#include "BKOAnimationControl.h"
#include "BKORenderContextWin.h"
#include "BKOView.h"
#include "BKOViewManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kWidth = 512;
constexpr int kHeight = 384;

// Each view is paired with its own p-buffer context. A failure in the constructor records a skip
// on the state and returns early, so callers must test ok before they touch the manager.
struct Views
{
    Views(benchmark::State& state, int count, int delay)
    {
        if (!BKRenderContextWin::IsPBufferAvailable())
        {
            state.SkipWithError("no off-screen p-buffer");
            return;
        }
        for (int i = 0; i < count; ++i)
        {
            auto* view = new BKView(i);
            manager.AddView(view);
            contexts.push_back(std::make_unique<BKRenderContextWin>());
            // The unique_ptr in contexts owns the context, so it must not delete itself as well.
            contexts.back()->SetAutoDelete(false);
            if (!contexts.back()->CreatePBuffer(BKIntPair(kWidth, kHeight)))
            {
                state.SkipWithError("p-buffer creation failed");
                return;
            }
            view->SetRenderContext(contexts.back().get());
            view->SetViewport(0, 0, kWidth, kHeight);
            BKAnimationControl* control = view->GetAnimationControl();
            // Frame set index 0 with frames 0 to 7 gives every view the same eight-step sequence
            // to move through.
            for (int f = 0; f < 8; ++f)
                control->AddAnimationFrame(BKAnimationFrame(0, f));
            control->SetFrameChangeDelay(delay, true);
        }
        // Only the first view's control is started, and only after all views are set up. It also
        // means count must be at least 1, which the callers' 1 to 4 satisfies.
        manager.GetView(0)->GetAnimationControl()->SetAnimationRunning(true);
        ok = true;
    }
    ~Views()
    {
        // Views must let go of their contexts before the members are destroyed. After an early
        // return the loop also meets a view that was added but never given a context.
        for (int i = 0; i < manager.GetNumViews(); ++i)
            manager.GetView(i)->DetachRenderContext();
        BKReleaseCurrentRenderContext();
    }

    // Declared before manager because members are destroyed in reverse order: the manager goes
    // first, while the contexts still exist.
    std::vector<std::unique_ptr<BKRenderContextWin>> contexts;
    BKViewManager manager{nullptr};
    bool ok = false;
};

void BM_TickDrawingEveryView(benchmark::State& state)
{
    // The range argument is the number of views; a delay of 0 leaves no waiting time between
    // ticks.
    Views v(state, static_cast<int>(state.range(0)), 0);
    if (!v.ok)
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(v.manager.UpdateAnimation());
}
BENCHMARK(BM_TickDrawingEveryView)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_DrawEachViewAlone(benchmark::State& state)
{
    Views v(state, static_cast<int>(state.range(0)), 0);
    if (!v.ok)
        return;
    for (auto _ : state)
    {
        // Draws directly through each view without calling UpdateAnimation, so the manager's tick
        // is not part of this time.
        for (int i = 0; i < v.manager.GetNumViews(); ++i)
            benchmark::DoNotOptimize(v.manager.GetView(i)->Draw(false, false));
    }
}
BENCHMARK(BM_DrawEachViewAlone)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_TickWithinTheDelay(benchmark::State& state)
{
    Views v(state, 4, 1000000);
    if (!v.ok)
        return;
    // One tick outside the timing, so that the loop sees only later ticks, which fall within the
    // delay of 1000000.
    v.manager.UpdateAnimation();
    for (auto _ : state)
        benchmark::DoNotOptimize(v.manager.UpdateAnimation());
}
BENCHMARK(BM_TickWithinTheDelay);
} // namespace
