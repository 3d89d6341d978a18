// Text in a frame on the software renderer: the full label budget of a frame set (233 labels)
// resolved by the depth probe and drawn in the overlay, and plain bitmap-font text.
#include "BKOBitmapFont.h"
#include "BKODrawContext.h"
#include "BKOLabel.h"
#include "BKORenderContextWin.h"

#include <benchmark/benchmark.h>

#include <GL/gl.h>

namespace
{
constexpr int kWidth = 800;
constexpr int kHeight = 600;

struct Scene
{
    BKRenderContextWin context;
    BKDrawContext dc;

    bool Setup()
    {
        if (!BKRenderContextWin::IsPBufferAvailable() ||
            !context.CreatePBuffer(BKIntPair(kWidth, kHeight)))
            return false;
        context.SetAutoDelete(false);
        dc.SetRenderContext(&context);
        if (!dc.MakeCurrent())
            return false;
        dc.SetDefaultState();
        dc.SetViewport(0, 0, kWidth, kHeight, 1);
        const float a = static_cast<float>(kWidth) / kHeight;
        dc.SetProjection(1, 100, true, BKFloatRect(-0.5f, -0.5f / a, 0.5f, 0.5f / a), 1);
        glTranslatef(0, 0, -20);
        dc.UpdateModelviewMatrix();
        dc.SetZoomFactor(1);
        dc.SetSceneExtent(20);
        return true;
    }
    ~Scene() { dc.DetachRenderContext(); }
};

void BM_DrawLabelBudget(benchmark::State& state)
{
    Scene scene;
    if (!scene.Setup())
    {
        state.SkipWithError("no p-buffer context");
        return;
    }
    BKDrawContext& dc = scene.dc;
    for (int i = 0; i < 233; ++i)
    {
        BKLabel label(BKString::Formatted(u"node %d", 1000 + i));
        label.SetPosition(BKVector(-8.0f + (i % 16), -6.0f + (i / 16) * 0.8f, 0.0f));
        dc.AddLabel(label);
    }
    // The first draw builds the glyph lists and the renderer's shaders.
    dc.DrawLabels();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        benchmark::DoNotOptimize(dc.DrawLabels());
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * 233);
}
BENCHMARK(BM_DrawLabelBudget)->Unit(benchmark::kMillisecond);

void BM_DrawTextLines(benchmark::State& state)
{
    Scene scene;
    if (!scene.Setup())
    {
        state.SkipWithError("no p-buffer context");
        return;
    }
    BKDrawContext& dc = scene.dc;
    dc.BeginOverlayPixels();
    dc.SetDepthTest(false);
    BKBitmapFont& font = *dc.GetFont(2);
    const BKString line(u"Displacement magnitude 1.234E-03 mm, state 17 of 40");
    font.DrawTextAt(10, 10, line);
    glFinish();
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int y = 10; y < kHeight; y += 15)
            font.DrawTextAt(10, static_cast<float>(y), line);
        glFinish();
    }
    dc.EndOverlay();
    state.SetItemsProcessed(state.iterations() * (kHeight / 15));
}
BENCHMARK(BM_DrawTextLines)->Unit(benchmark::kMillisecond);
} // namespace
